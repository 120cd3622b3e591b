#pragma once
// The loader scene (build index 0): the ad facade with its dialogs and
// loading panels, the privacy module, a title, the start control and the
// privacy control. The facade and the module are built first, so that both
// exist before anything else of the game asks for them, and both stay for
// the whole run.
//
// Interfaces are laid out in reference pixels of a 1280 x 720 screen.
#include <string_view>

#include "platform/core/engine.h"

namespace publisher {

// Object carrying the `load` component; the host may send it "MainScene".
inline constexpr std::string_view kLoadObject = "Load";
// The start control: a button that calls load.MainScene.
inline constexpr std::string_view kStartButton = "Loader_Start";
// The privacy control: a button that opens the privacy module's menu.
inline constexpr std::string_view kPrivacyButton = "Loader_Privacy";

// Scene builder for the engine's scene list.
void BuildLoaderScene(platform::Engine& engine);

// The facade object "AdEmpty" (AdEmpty, ShowAds) with its canvas, the reward
// and loop dialogs (hidden) and the loading panels Loading1..4 (hidden).
// Any scene may build one; only the engine's first stays.
platform::SceneObject& BuildAdFacade(platform::Engine& engine);

// The privacy module's object "ExtraInfoModule" with its menu and text
// panels (both hidden). Any scene may build one; only the engine's first stays.
platform::SceneObject& BuildExtraInfoModule(platform::Engine& engine);

}  // namespace publisher
