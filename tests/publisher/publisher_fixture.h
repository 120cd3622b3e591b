#pragma once
// A small game for the publisher tests: the real loader scene at index 0, a
// plain stand-in room "Main" at index 1, and scenes of the test's own from
// index 2; a recording host whose "platformName" the test chooses.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "publisher/loader_scene.h"

namespace publisher::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class PublisherTest : public ::testing::Test {
 public:
  // A new engine whose host reports `platform` (no field when nullopt),
  // started in the loader scene. No frame has run yet, so the log still keeps lines.
  void Start(std::optional<std::string> platform = std::nullopt,
             std::vector<std::function<void(platform::Engine&)>> extraScenes = {},
             std::string assetsRoot = BABYCARE_ASSETS_DIR) {
    platform::EngineSetup setup;
    auto recording = std::make_unique<platform::RecordingHost>();
    host = recording.get();
    if (platform) host->SetStaticString("platformName", *platform);
    setup.host = std::move(recording);
    setup.assetsRoot = std::move(assetsRoot);
    engine = std::make_unique<platform::Engine>(std::move(setup));
    std::vector<platform::SceneEntry> scenes = {
        {0, "Loader", BuildLoaderScene},
        {1, "Main", [](platform::Engine& e) { e.CreateObject("RoomStandIn"); }},
    };
    for (std::size_t i = 0; i < extraScenes.size(); ++i)
      scenes.push_back({static_cast<int>(i) + 2, "Extra" + std::to_string(i + 2), extraScenes[i]});
    engine->SetSceneList(std::move(scenes));
    ASSERT_TRUE(engine->LoadSceneNow(0));
  }

  AdEmpty& facade() { return *AdEmpty::Instance(*engine); }

  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }

  // Presses and releases the pointer at the centre of the interface object
  // `path` (it must be shown on screen), one frame each, as a player would.
  void Tap(const std::string& path) {
    platform::SceneObject* object = engine->FindAny(path);
    ASSERT_NE(object, nullptr) << path;
    const auto centre = engine->Use<platform::UiSystem>().ScreenCenterOf(*object);
    ASSERT_TRUE(centre.has_value()) << path << " is not on screen";
    engine->input().FeedPointerDown(*centre);
    Frames(1);
    engine->input().FeedPointerUp();
    Frames(1);
  }

  bool Shown(const std::string& path) {
    platform::SceneObject* object = engine->FindAny(path);
    return object && object->activeInHierarchy();
  }

  // Host method names called since the last take.
  std::vector<std::string> TakeMethods() {
    std::vector<std::string> methods;
    for (const auto& call : host->TakeCalls()) methods.push_back(call.method);
    return methods;
  }

  float timeScale() { return engine->time().timeScale(); }

  std::unique_ptr<platform::Engine> engine;
  platform::RecordingHost* host = nullptr;  // owned by the engine
};

}  // namespace publisher::testing
