#pragma once
// TileFlow: lays out a panel's tiles in rows, in the order of its list,
// skipping the hidden ones, so a tile that goes (a promotion badge once
// used) leaves no hole: the tiles after it move up one place. It places
// them when it is enabled (the form shows) and in any frame in which a
// tile has come or gone; it changes only their anchored positions.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class TileFlow : public platform::ComponentOf<TileFlow> {
 public:
  static constexpr std::string_view kTypeName = "TileFlow";

  std::vector<platform::Ref<platform::SceneObject>> tiles;  // in reading order; each carries a UiRect
  glm::vec2 first{0.0f};                                    // anchored position of the first place, reference pixels
  glm::vec2 step{190.0f, -120.0f};  // from one place to the next in a row (x) and to the next row (y)
  int columns = 4;                  // places in a row, >= 1

  // Places the shown tiles now.
  void Arrange();

  void OnEnable() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  std::vector<bool> shown_;  // which tiles were shown at the last arrangement
};

}  // namespace room
