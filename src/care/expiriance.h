// Expiriance: the experience bar on "Expiriance_0".
//
// Filling need bars add to `progress` every frame, mini-games add to its
// stored value. Every frame the bar checks for a level-up, then shows
// picture progressBar[whole percent / 5] on its own Renderer and the whole
// percent + "%" in its number text and the four outline texts.
//
// Level-up: only when progress > maxProgress (strictly; 100.9 itself does not
// level). Below level 99 the level rises by one and the bar restarts at 0
// (experience beyond the top is dropped, so one level per frame at most); at
// 99 the bar stays full and the level stays 99. Either way the level texts
// refresh, onLevelUp runs (the room binds it to its level-up form) and the
// reward (0 coins) is paid and shown.
//
// The level and coins live in the household stats `main`; this bar raises the
// level and saves both, with its own value under its own object name
// ("Expiriance_0"), on entering pause, on quit, and whenever a saver asks.
// Without `main` the check does nothing and a save stores only the bar's own
// value. A stored value that is not a number, or below 0, loads as 0; one
// above the top is kept and levels up once at the first frame.
//
// The scene's builder hands in the partners: the household stats, the
// number text and its outlines, the reward texts and onLevelUp. The bar
// looks nothing up by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "care/bar_display.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {

class Main;

class Expiriance : public platform::ComponentOf<Expiriance> {
 public:
  static constexpr std::string_view kTypeName = "Expiriance";
  using ObjectRef = platform::Ref<platform::SceneObject>;

  Expiriance() = default;
  Expiriance(const Expiriance&) = default;

  // ---- State and settings ----
  float progress = 0.0f;                         // experience toward the next level, loaded at creation
  static constexpr float maxProgress = 100.9f;  // top of the bar
  static constexpr float minProgress = 0.0f;    // value after a level-up
  // Picture names by step of 5 points: [0] for 0..4, [20] for 100. A step
  // beyond the list leaves the picture as it is.
  std::vector<std::string> progressBar;
  ObjectRef progressText;                      // the number text (scene data)
  std::vector<ObjectRef> progressTextContour;  // its four outline texts (scene data)
  platform::Ref<Main> main;                    // the household stats (scene data)
  std::function<void()> onLevelUp;             // runs at each level-up (scene data; may be empty)
  std::vector<ObjectRef> rewardText;         // reward figures on the level-up form (scene data)

  // ---- Operations ----
  // Loads progress (LoadProgress()).
  void InitProgress();
  // progress = the float stored under the own object name (0 if none).
  void LoadProgress();
  // The level-up check (see above).
  void CheckForMaxProgress();
  // Writes intProgress + "%" into the number text and each outline text.
  void UpdateProgressInfo(int intProgress);
  // Pays the level-up reward (0 coins): refreshes the coins, shows "0" in every rewardText.
  void CalculateReward();
  // Stores Main's money ("Money_Pref") and level ("Level_Pref") and progress
  // (own name) and flushes.
  void SaveProgress();

  // The reward of one level-up, in coins.
  static constexpr int kLevelUpReward = 0;

  void OnCreate() override;               // InitProgress()
  void OnFrame() override;                // check, picture, texts
  void OnAppPause(bool paused) override;  // entering pause: SaveProgress()
  void OnAppQuit() override;              // SaveProgress()
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  ShownBar shownBar_;  // what the picture and texts show now (not a field: derived each frame)
};

}  // namespace care
