// Progress: one need bar ("Progress_0" milk, "_1" diaper, "_2" fun, "_3"
// sleep). The object's name is the bar's identity and its stored key.
//
// The scene's builder hands in the partners: the number text and its four
// outline texts, the offline-time clock, the household stats and the
// experience bar; the bar looks nothing up by name. When the scene starts it
// loads its stored value and charges the time away: elapsed / secSpan points
// off, or onto the sleep bar of a baby that was asleep ("Sleep_Pref" == 1).
// The charge is not limited; the first frame's clamping brings it into range.
//
// Every frame, in this order: fill (progressMultiply: + dt x secMul, and the
// experience bar gains dt x CalculateExpiriance()) or decay (- dt / secSpan);
// clamp below at minProgress; clamp above at maxProgress, which also stops
// filling; show picture progressBar[whole percent / 5] on the own Renderer
// and whole percent + "%" in the texts (a full bar reads "100%").
//
// Saves itself (float under its name, flushed) on entering pause and on quit.
//
// A stored value that is not a number loads as 0.
// Bad settings: a secSpan <= 0 (or not a number) means no decay and no
// charge; an expirianceConst <= 0 means no experience; a missing partner
// (the clock, the stats, the experience bar, a text) leaves its part undone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "care/bar_display.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {

class Main;
class Expiriance;
class TimeSpanAlgorithm;

class Progress : public platform::ComponentOf<Progress> {
 public:
  static constexpr std::string_view kTypeName = "Progress";
  using ObjectRef = platform::Ref<platform::SceneObject>;

  Progress() = default;
  Progress(const Progress&) = default;

  // ---- State and settings ----
  float progress = 0.0f;          // current value, minProgress..maxProgress after each frame; loaded
  float secSpan = 72.0f;          // seconds of play or absence per point of decay, > 0
  float secMul = 40.0f;           // points gained per second while filling, >= 0
  static constexpr float maxProgress = 100.9f;  // upper bound
  static constexpr float minProgress = 0.0f;    // lower bound
  bool progressMultiply = false;  // true while filling; false while decaying
  // Picture names by step of 5 points: [0] for 0..4, [20] for 100. A step
  // beyond the list leaves the picture as it is.
  std::vector<std::string> progressBar;
  float expirianceConst = 12.0f;  // divisor of the experience rate while filling, > 0
  ObjectRef progressText;         // the number text (scene data)
  std::vector<ObjectRef> progressTextContour;  // its four outline texts (scene data)
  platform::Ref<TimeSpanAlgorithm> span;       // the offline-time clock (scene data)
  platform::Ref<Main> main;                    // the household stats, for the level (scene data)
  platform::Ref<Expiriance> expiriance;        // the experience bar (scene data)

  // ---- Operations ----
  // LoadProgress().
  void InitProgress();
  // Loads the stored value and charges the time away (see above).
  void LoadProgress();
  // One frame of filling or decay (step 1 above).
  void ProgressAction();
  // devide true: raise to minProgress if below; false: lower to maxProgress
  // if above and stop filling.
  void CheckForMaxMinProgress(bool devide);
  // Writes intProgress + "%" into the number text and each outline text.
  void UpdateProgressInfo(int intProgress);
  // Experience per second while filling: (99 - level) / expirianceConst,
  // subtracted in integers, divided in floating point. 0 without Main.
  float CalculateExpiriance() const;
  // Stores progress as a float under the object's name and flushes.
  void SaveProgress();

  // True for the sleep bar ("Progress_3").
  bool IsSleepBar() const;

  void OnSceneStart() override;           // InitProgress()
  void OnFrame() override;                // the frame above
  void OnAppPause(bool paused) override;  // entering pause: SaveProgress()
  void OnAppQuit() override;              // SaveProgress()
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  ShownBar shownBar_;  // what the picture and texts show now (not a field: derived each frame)
};

}  // namespace care
