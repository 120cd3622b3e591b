// The shooter's pictures: every name its scene uses is painted by a family
// of its own (no labelled placeholder), and animation frames differ.
#include "art/shooter_pictures.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "games/shooter/shooter_scene.h"
#include "picture_difference.h"

namespace art {
namespace {

using platform::desktop::Picture;
using testing::Difference;

// Looks up the shooter's picture names among the families by the prefix of the matching pattern,
// then paints chosen pairs and measures how far apart their pixels are. The size check on the name
// list keeps the first test from passing on an empty or shortened list.
TEST(ShooterPictures, EveryNameTheSceneUsesHasAShooterFamily) {
  const auto names = shooter::ShooterPictureNames();
  ASSERT_GT(names.size(), 30u);
  for (const std::string& name : names) {
    const auto* family = FindGamePictureFamily(name);
    ASSERT_NE(family, nullptr) << name;
    EXPECT_TRUE(std::string(family->pattern).starts_with("shooter_")) << name << " is painted by " << family->pattern;
  }
}

TEST(ShooterPictures, AnimationFramesAndBackdropsDiffer) {
  const char* pairs[][2] = {
      {"shooter_ship_0", "shooter_ship_2"},           {"shooter_enemy_0", "shooter_enemy_1"},
      {"shooter_explosion_0", "shooter_explosion_8"}, {"shooter_space_0", "shooter_space_1"},
      {"shooter_asteroid_1", "shooter_asteroid_2"},   {"shooter_power_rocket", "shooter_power_shield"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair[0]) + " vs " + pair[1]);
    const Picture a = PaintGamePicture(pair[0]), b = PaintGamePicture(pair[1]);
    // Asks for more than 2 per pixel on average, summed over the channels: a 64 by 64 picture
    // needs over 8192.
    EXPECT_GT(Difference(a, b), a.width * a.height * 2);
  }
}

}  // namespace
}  // namespace art
