// On a phone held landscape at 640x360 CSS pixels (a 1280x720 screen at
// twice the density) a text the player reads is at least 12 CSS pixels
// tall (24 screen pixels, interface labels and texts in the world alike),
// and an interface button at least 44 CSS pixels each way.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/scene/scene_json.h"
#include "platform/ui/ui.h"
#include "script_run.h"

namespace sim {
namespace text_size_test {  // named: the program compiles several files as one

constexpr float kSmallestLine = 24.0f;    // screen pixels at 1280x720
constexpr float kSmallestTarget = 88.0f;  // 44 CSS pixels: a finger's width

const platform::UiCanvas* CanvasOf(const platform::SceneObject& object) {
  for (const platform::SceneObject* at = &object; at; at = at->parent())
    if (const auto* canvas = at->Get<platform::UiCanvas>()) return canvas;
  return nullptr;
}

// The line height of a text in the world, in screen pixels, through the
// camera that shows it; 0 when none does.
float SeenLineHeight(platform::Engine& engine, const platform::SceneObject& object, float lineHeight) {
  const glm::vec3 at = object.transform().position();
  const platform::Camera* camera = platform::CameraShowing(engine, at);
  if (!camera) return 0.0f;
  const glm::vec3 up =
      object.transform().TransformDirection({0.0f, 1.0f, 0.0f}) * lineHeight * object.transform().lossyScale().y;
  return glm::length(glm::vec2(camera->WorldToScreenPoint(at + up)) - glm::vec2(camera->WorldToScreenPoint(at)));
}

// Every shown text under kSmallestLine, one line each.
std::string SmallTexts(platform::Engine& engine) {
  std::ostringstream small;
  for (const auto& owned : engine.objects()) {
    const platform::SceneObject& object = *owned;
    if (object.isTemplate() || !object.activeInHierarchy()) continue;
    float line = -1.0f;
    std::string text;
    if (const auto* label = object.Get<platform::Label>(); label && label->enabled() && !label->text.empty()) {
      const platform::UiCanvas* canvas = CanvasOf(object);
      line = label->fontSize * (canvas ? canvas->ScaleFactor(1280, 720) : 1.0f);
      text = label->text;
    } else if (const auto* text3d = object.Get<platform::Text3D>();
               text3d && text3d->enabled() && !text3d->text.empty()) {
      line = SeenLineHeight(engine, object, text3d->characterSize);
      text = text3d->text;
      if (line == 0.0f) continue;  // off screen
    }
    if (line >= 0.0f && line < kSmallestLine)
      small << "  " << object.name() << " \"" << text.substr(0, 24) << "\": " << line << " px\n";
  }
  return small.str();
}

// Every shown interface button narrower or lower than kSmallestTarget.
std::string SmallTargets(platform::Engine& engine) {
  std::ostringstream small;
  for (const auto& owned : engine.objects()) {
    const platform::SceneObject& object = *owned;
    if (object.isTemplate() || !object.activeInHierarchy()) continue;
    const auto* button = object.Get<platform::Button>();
    if (!button || !button->enabled() || !button->interactable || !object.Get<platform::UiRect>()) continue;
    const platform::Rect rect = platform::ScreenRect(object);
    if (std::min(rect.w, rect.h) < kSmallestTarget)
      small << "  " << object.name() << ": " << rect.w << " x " << rect.h << " px\n";
  }
  return small.str();
}

TEST(PhoneSizes, EveryShownTextAndButtonFitsAFinger) {
  struct Case {
    const char* what;
    const char* script;  // from the loader
  };
  // Into the room past the day's reward and the first-run hint, then a form.
#define ROOM "set-pref First_Run_Hint int 3\nload 1\nframes 120\ntap Form_Daily/Button_Form_Ok\nframes 90\n"
  const Case cases[] = {
      {"the loader", "frames 120\n"},
      {"the day's reward", "load 1\nframes 120\n"},
      {"the room", ROOM},
      {"the games form", ROOM "tap Button_Fun\nframes 60\n"},
      {"the shop", ROOM "tap Button_Shop\nframes 60\n"},
      {"the look preview", ROOM "tap Button_Shop\nframes 60\ntap Item_Hair_1\nframes 60\n"},
      {"the invite form", ROOM "tap Button_Invitation\nframes 60\n"},
      {"the invite form's join step", ROOM "tap Button_Invitation\nframes 60\ntap Button_Join\nframes 60\n"},
      {"the about page", ROOM "tap Button_About\nframes 60\n"},
      {"the shooter", "load 2\nframes 120\n"},
      {"the soccer table", "load 3\nframes 120\n"},
      {"the minefield", "load 4\nframes 120\n"},
      {"the jumper", "load 5\nframes 120\n"},
  };
#undef ROOM
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    testing::Session game(options);
    ASSERT_TRUE(game.started());
    game.Run(c.script);
    EXPECT_EQ(game.errors(), 0);
    EXPECT_EQ(SmallTexts(game.runner().engine()), "");
    EXPECT_EQ(SmallTargets(game.runner().engine()), "") << "buttons a finger can hit";
  }
}

}  // namespace text_size_test
}  // namespace sim
