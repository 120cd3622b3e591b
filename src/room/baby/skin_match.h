#pragma once
// SkinMatch: keeps the colour of the baby's other skin parts (head, ears,
// hands, feet, lids...) equal to the body's, which is the part the shop
// colours, so a new skin colour covers the whole baby; and the picture and
// colour of the hair's extra pieces equal to the hair's, which is the part
// the shop dresses. Checked every frame; a part that is gone is skipped.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/rendering.h"

namespace room {

class SkinMatch : public platform::ComponentOf<SkinMatch> {
 public:
  static constexpr std::string_view kTypeName = "SkinMatch";

  platform::Ref<platform::Renderer> body;                  // the part whose colour leads
  std::vector<platform::Ref<platform::Renderer>> others;   // the parts that follow it
  platform::Ref<platform::Renderer> hair;                  // the part whose material leads the hair
  std::vector<platform::Ref<platform::Renderer>> hairPieces;  // the pieces that wear it too

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
