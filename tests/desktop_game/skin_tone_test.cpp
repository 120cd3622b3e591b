// The three skin choices tint the baby's skin picture: they must read as
// light, medium and dark skin, not as white and two greys.
#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "care/main_prefs.h"
#include "platform/desktop/texture_generator.h"

namespace {

using care::MainPrefs;

glm::vec3 Tinted(const platform::desktop::Picture& skin, int choice) {
  const glm::u8vec4 p = skin.At(skin.width / 2, skin.height / 4);  // away from the cheeks
  const glm::vec4 tint = MainPrefs::SKINS_COLOR[static_cast<std::size_t>(choice)];
  return glm::vec3(p.r / 255.0f * tint.r, p.g / 255.0f * tint.g, p.b / 255.0f * tint.b);
}

TEST(SkinChoices, ReadAsLightMediumAndDarkSkin) {
  const platform::desktop::Picture skin = platform::desktop::GeneratePicture("baby_skin");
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

}  // namespace
