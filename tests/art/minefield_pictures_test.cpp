// The minefield's pictures: every texture its scene shows (templates
// included) is painted by a family of its own, and no two look alike.
#include "art/minefield_pictures.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "games/minefield/minefield_scene.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace art {
namespace {

TEST(MinefieldPictures, EveryTextureTheSceneShowsHasAMinefieldFamily) {
  platform::Engine engine;
  // The scene list holds this one scene alone, and its index 4 has to match the one loaded below.
  engine.SetSceneList({{4, "minefield", minefield::BuildMinefieldScene}});
  ASSERT_TRUE(engine.LoadSceneNow(4));
  engine.RunFrame(0.0f);
  std::set<std::string> textures;
  for (const auto& object : engine.objects())
    for (const platform::Renderer* r : object->GetAll<platform::Renderer>())
      if (!r->material.mainTexture.empty()) textures.insert(r->material.mainTexture);
  // Expects one shown texture per family. A family the scene never shows makes the left side
  // smaller; a wildcard family that paints two shown names makes it larger.
  EXPECT_EQ(textures.size(), MinefieldPictureFamilies().size()) << "every family is used";
  std::set<std::vector<std::uint8_t>> looks;
  for (const std::string& name : textures) {
    const auto* family = FindGamePictureFamily(name);
    ASSERT_NE(family, nullptr) << name;
    EXPECT_TRUE(std::string(family->pattern).starts_with("minefield_")) << name << " is painted by " << family->pattern;
    const auto picture = PaintGamePicture(name);
    EXPECT_GT(picture.width, 0) << name;
    looks.insert(picture.rgba);
  }
  // The set keeps one copy of equal pixel data, so two textures painted alike leave it smaller
  // than the names. Only identical bytes count as alike.
  EXPECT_EQ(looks.size(), textures.size()) << "two names share a look";
}

}  // namespace
}  // namespace art
