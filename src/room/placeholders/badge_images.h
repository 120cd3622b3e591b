#pragma once
// BadgeImages: makes two blank badge pictures at scene start, which nothing
// reads.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace room {

// A picture held in memory: 32-bit ARGB pixels, row by row from the bottom.
struct BlankTexture {
  int width = 4;
  int height = 4;
  bool mipmaps = false;
  std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(16, 0u);
};

class BadgeImages : public platform::ComponentOf<BadgeImages> {
 public:
  static constexpr std::string_view kTypeName = "BadgeImages";
  static constexpr int kBadgeCount = 2;

  std::vector<BlankTexture> badges;  // filled at scene start

  void OnSceneStart() override;  // two blank 4 x 4 pictures, no mipmaps
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
