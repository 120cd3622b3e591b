// The soccer table's pictures: every name its scene uses is painted by a
// family of its own (no labelled placeholder), and animation frames differ.
#include "art/soccer_pictures.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "games/soccer/soccer_scene.h"
#include "picture_difference.h"

namespace art {
namespace {

using platform::desktop::Picture;
using testing::Difference;

TEST(SoccerPictures, EveryNameTheSceneUsesHasASoccerFamily) {
  const auto names = soccer::SoccerPictureNames();
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    const auto* family = FindGamePictureFamily(name);
    ASSERT_NE(family, nullptr) << name;
    EXPECT_TRUE(std::string(family->pattern).starts_with("soccer_")) << name << " is painted by " << family->pattern;
  }
}

TEST(SoccerPictures, KickAndFlashFramesAndThePaddlesDiffer) {
  const char* pairs[][2] = {{"soccer_kick_left_0", "soccer_kick_left_2"},
                            {"soccer_kick_right_0", "soccer_kick_right_2"},
                            {"soccer_kick_left_0", "soccer_kick_right_0"},
                            {"soccer_hit_0", "soccer_hit_8"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair[0]) + " vs " + pair[1]);
    const Picture a = PaintGamePicture(pair[0]), b = PaintGamePicture(pair[1]);
    EXPECT_GT(Difference(a, b), a.width * a.height * 2);
  }
}

}  // namespace
}  // namespace art
