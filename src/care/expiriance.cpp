/*
 * Runs the experience bar: loads its value at creation, checks for a level-up each frame, redraws
 * when the whole percent changes, and saves on pause and quit. Level and coins belong to the
 * household stats, which this code changes and stores alongside its own value.
 */
#include "care/expiriance.h"

#include <cmath>

#include "care/bar_display.h"
#include "care/care_prefs.h"
#include "care/main.h"
#include "care/store.h"
#include "care/texts.h"
#include "platform/core/engine.h"

namespace care {

void Expiriance::OnCreate() { InitProgress(); }

void Expiriance::InitProgress() { LoadProgress(); }

void Expiriance::LoadProgress() {
  // The object's name is the storage key, here and in SaveProgress, so renaming the object cuts it
  // off from its saved value.
  progress = engine().prefs().GetFloat(object().name());
  // A damaged value would never level up, a negative one never show.
  if (std::isnan(progress) || progress < minProgress) progress = minProgress;
}

void Expiriance::OnFrame() {
  // Checking before drawing lets a level-up show the restarted bar in the same frame.
  CheckForMaxProgress();
  const int shown = ShownPercent(progress);
  if (!shownBar_.Changes(shown)) return;
  ShowBarPicture(object(), progressBar, shown);
  UpdateProgressInfo(shown);
}

void Expiriance::CheckForMaxProgress() {
  if (!(progress > maxProgress)) return;
  Main* stats = main.get();
  if (!stats) return;
  if (stats->level < CarePrefs::BABY_LEVEL_MAX) {
    progress = minProgress;
    stats->level += 1;
  } else {
    // Resting exactly on the maximum does not pass the strict test above, but any further gain
    // does, so at the top level the callback and reward run again each time.
    progress = maxProgress;
    stats->level = CarePrefs::BABY_LEVEL_MAX;
  }
  stats->UpdateLevelInfo();
  // The callback runs before the reward is added and its text written, so it still sees the old
  // coin figure.
  if (onLevelUp) onLevelUp();
  CalculateReward();
}

void Expiriance::UpdateProgressInfo(int intProgress) { ShowBarPercent(progressText, progressTextContour, intProgress); }

void Expiriance::CalculateReward() {
  const int reward = kLevelUpReward;
  if (Main* stats = main.get()) {
    stats->money = Main::AddToFigure(stats->money, reward);
    stats->UpdateMoneyInfo();
  }
  SetShownText(rewardText, std::to_string(reward));
}

void Expiriance::SaveProgress() {
  auto& prefs = engine().prefs();
  if (Main* stats = main.get()) {
    prefs.SetInt(CarePrefs::PREFS_MONEY, stats->money);
    prefs.SetInt(CarePrefs::PREFS_LEVEL, stats->level);
  }
  prefs.SetFloat(object().name(), progress);
  FlushStore(engine());
}

void Expiriance::OnAppPause(bool paused) {
  if (paused) SaveProgress();
}

void Expiriance::OnAppQuit() { SaveProgress(); }

void Expiriance::VisitFields(platform::FieldVisitor& v) {
  v.Field("progress", progress);
  v.Field("maxProgress", maxProgress);
  v.Field("minProgress", minProgress);
  v.Field("progressBar", progressBar);
  v.Field("progressText", progressText);
  v.Field("progressTextContour", progressTextContour);
  v.Field("main", main);
  // Only whether a callback is bound can be shown; the function itself is not an editable value.
  v.ReadOnly("onLevelUp", static_cast<bool>(onLevelUp));
  v.Field("rewardText", rewardText);
}

}  // namespace care
