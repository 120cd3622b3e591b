#pragma once
// The game's scene list: build index, name and builder of every scene. The
// front-ends (window and headless runner) hand it to the engine.
#include <vector>

#include "platform/core/engine.h"

namespace app {

// Build indices of the scenes.
inline constexpr int kLoaderScene = 0;
inline constexpr int kRoomScene = 1;

// Name of the scene object that receives the host's answers to rewarded
// videos (the ad facade's object in the loader scene).
inline constexpr const char* kHostAnswerReceiver = "AdEmpty";

std::vector<platform::SceneEntry> GameScenes();

}  // namespace app
