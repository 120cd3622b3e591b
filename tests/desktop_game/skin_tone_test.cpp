// The three skin choices tint the baby's skin picture: they must read as
// light, medium and dark skin, not as white and two greys.
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/game_scenes.h"
#include "art/game_pictures.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "room/main_prefs.h"

namespace {

using room::MainPrefs;

glm::vec3 Tinted(const platform::desktop::Picture& skin, int choice) {
  const glm::u8vec4 p = skin.At(skin.width / 2, skin.height / 4);  // away from the cheeks
  const glm::vec4 tint = MainPrefs::SKINS_COLOR[static_cast<std::size_t>(choice)];
  return glm::vec3(p.r / 255.0f * tint.r, p.g / 255.0f * tint.g, p.b / 255.0f * tint.b);
}

TEST(SkinChoices, ReadAsLightMediumAndDarkSkin) {
  const platform::desktop::Picture skin = art::PaintGamePicture("baby_skin");
  float lastLightness = 2.0f;
  for (int choice : {MainPrefs::SKINS_WHITE, MainPrefs::SKINS_MULAT, MainPrefs::SKINS_BLACK}) {
    SCOPED_TRACE("skin " + std::to_string(choice));
    const glm::vec3 c = Tinted(skin, choice);
    // Warm: red over green over blue, clearly apart (a grey has them equal).
    EXPECT_GT(c.r - c.g, 0.05f);
    EXPECT_GT(c.g - c.b, 0.04f);
    const float lightness = (c.r + c.g + c.b) / 3.0f;
    EXPECT_LT(lightness, lastLightness - 0.1f) << "each choice clearly darker than the one before";
    lastLightness = lightness;
  }
  EXPECT_LT(Tinted(skin, MainPrefs::SKINS_WHITE).b, 0.8f) << "the light choice is skin, not white";
}

// The dashed target of the diaper change, as the room tints it, stands out
// from every skin choice.
TEST(SkinChoices, TheDiaperTargetShowsOnEverySkin) {
  platform::Engine engine;
  engine.SetSceneList(app::GameScenes());
  ASSERT_TRUE(engine.LoadSceneNow(app::kRoomScene));
  const platform::SceneObject* target = engine.FindAny(MainPrefs::GAMEOBJECT_DIAPER_MAIN);
  ASSERT_NE(target, nullptr);
  const platform::Material& material = target->Get<platform::Renderer>()->material;
  const platform::desktop::Picture ring = art::PaintGamePicture(material.mainTexture);
  glm::u8vec4 dash{0};  // the most opaque pixel: a dash of the ring
  for (int y = 0; y < ring.height; ++y)
    for (int x = 0; x < ring.width; ++x)
      if (ring.At(x, y).a > dash.a) dash = ring.At(x, y);
  const glm::vec3 drawn = glm::vec3(dash) / 255.0f * glm::vec3(material.color);
  const platform::desktop::Picture skin = art::PaintGamePicture("baby_skin");
  for (int choice : {MainPrefs::SKINS_WHITE, MainPrefs::SKINS_MULAT, MainPrefs::SKINS_BLACK})
    EXPECT_GT(glm::distance(drawn, Tinted(skin, choice)), 0.4f) << "skin " << choice;
}

}  // namespace
