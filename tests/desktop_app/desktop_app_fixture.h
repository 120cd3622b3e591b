#pragma once
// The desktop host and overlay without a window: an engine with the game's
// scenes (or a test's own) and a DesktopHost, started in the first scene.
// Panels are engine interface objects, so clicks go through the engine's
// interface system exactly as the window's would reach it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "desktop_host.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"

namespace desktop_app::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
// A scene with nothing in it, for tests of the host alone.
inline const platform::SceneEntry kBare{0, "Bare", [](platform::Engine&) {}};

class DesktopAppTest : public ::testing::Test {
 public:
  // A new engine with a DesktopHost reporting `platform`, on `scenes`
  // (default: the game's), loaded at scene 0 and run one frame.
  void Start(std::vector<platform::SceneEntry> scenes = app::GameScenes(),
             std::unique_ptr<platform::PreferenceStore> prefs = nullptr,
             std::optional<std::string> platform = std::nullopt) {
    platform::EngineSetup setup;
    auto desktop = std::make_unique<DesktopHost>(std::move(platform));
    host = desktop.get();
    setup.host = std::move(desktop);
    setup.prefs = std::move(prefs);
    setup.assetsRoot = BABYCARE_ASSETS_DIR;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    if (!language.empty()) engine->Use<platform::Language>().SetCode(language);  // as the front-end does
    host->Attach(*engine);
    engine->SetSceneList(std::move(scenes));
    ASSERT_TRUE(engine->LoadSceneNow(0));
    Frames(1);
  }

  // A one-scene list built by `build`.
  static std::vector<platform::SceneEntry> OnlyScene(std::function<void(platform::Engine&)> build) {
    return {{0, "Bare", std::move(build)}};
  }

  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  // Frames of kFrame until `seconds` of real time have passed.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  // Presses and releases the engine's pointer at `pixel`, a frame each.
  void TapAt(glm::vec2 pixel) {
    engine->input().FeedPointerDown(pixel);
    Frames(1);
    engine->input().FeedPointerUp();
    Frames(1);
  }
  // The same at the centre of `object`, which must be on screen.
  void Tap(const platform::SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const auto centre = engine->Use<platform::UiSystem>().ScreenCenterOf(*object);
    ASSERT_TRUE(centre.has_value()) << object->path() << " is not on screen";
    TapAt(*centre);
  }
  glm::vec2 CentreOf(const platform::SceneObject* object) {
    const auto centre = object ? engine->Use<platform::UiSystem>().ScreenCenterOf(*object) : std::nullopt;
    EXPECT_TRUE(centre.has_value());
    return centre.value_or(glm::vec2(0.0f));
  }

  platform::SceneObject* Child(HostPanel panel, std::string_view path) {
    platform::SceneObject* object = host->PanelObject(panel);
    return object ? object->FindChild(path) : nullptr;
  }

  std::unique_ptr<platform::Engine> engine;
  DesktopHost* host = nullptr;  // owned by the engine
  std::string language;         // chosen before the host is attached; empty: the engine's default
};

}  // namespace desktop_app::testing
