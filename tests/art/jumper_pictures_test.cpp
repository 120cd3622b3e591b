// The jumper's pictures: every name its scene uses is painted by a family of
// its own, the flap's frames differ, and the backdrop layers join at their
// seams (a layer's left and right edge columns match).
#include "art/jumper_pictures.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "games/jumper/jumper_scene.h"

namespace art {
namespace {

using platform::desktop::Picture;

TEST(JumperPictures, EveryNameTheSceneUsesHasAJumperFamily) {
  for (const std::string& name : jumper::JumperPictureNames()) {
    const auto* family = FindGamePictureFamily(name);
    ASSERT_NE(family, nullptr) << name;
    EXPECT_TRUE(std::string(family->pattern).starts_with("jumper_")) << name << " is painted by " << family->pattern;
  }
}

TEST(JumperPictures, TheFlapFramesDifferAndTheLayersJoinAtTheirSeams) {
  const Picture up = PaintGamePicture("jumper_flyer_0"), down = PaintGamePicture("jumper_flyer_1");
  ASSERT_EQ(up.rgba.size(), down.rgba.size());
  int d = 0;
  for (std::size_t i = 0; i < up.rgba.size(); ++i)
    d += std::abs(static_cast<int>(up.rgba[i]) - static_cast<int>(down.rgba[i]));
  EXPECT_GT(d, up.width * up.height);
  for (const char* layer : {"jumper_sky", "jumper_hills", "jumper_ground"}) {
    const Picture p = PaintGamePicture(layer);
    int seam = 0;
    for (int y = 0; y < p.height; ++y)
      for (int c = 0; c < 4; ++c) {
        const auto at = [&](int x) {
          return static_cast<int>(p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + c]);
        };
        seam += std::abs(at(0) - at(p.width - 1));
      }
    EXPECT_LT(seam, p.height * 4 * 8) << layer;
  }
}

}  // namespace
}  // namespace art
