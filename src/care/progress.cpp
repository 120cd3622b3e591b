/*
 * Keeps one bar's value moving: the scene start loads it and charges the time away, then each
 * frame fills or drains it, clamps it and refreshes the display. The charge reads totalSeconds,
 * which the clock sets in its OnCreate(), so that has to run before OnSceneStart() here. Pause and
 * quit store the value under the object's name, the key LoadProgress() reads.
 */
#include "care/progress.h"

#include <cmath>
#include <cstdint>

#include "care/bar_display.h"
#include "care/care_prefs.h"
#include "care/expiriance.h"
#include "care/main.h"
#include "care/store.h"
#include "care/time_span_algorithm.h"
#include "platform/core/engine.h"

namespace care {

void Progress::OnSceneStart() { InitProgress(); }

void Progress::InitProgress() { LoadProgress(); }

bool Progress::IsSleepBar() const {
  return object().name() == CarePrefs::Indexed(CarePrefs::PREFS_PROGRESS, CarePrefs::PROGRESS_SLEEP);
}

void Progress::LoadProgress() {
  const auto& prefs = engine().prefs();
  progress = prefs.GetFloat(object().name());
  if (std::isnan(progress)) progress = 0.0f;  // a damaged value would never clamp
  const TimeSpanAlgorithm* clock = span.get();
  // Single precision before the division, as the bar's own arithmetic is.
  const float elapsed = clock ? static_cast<float>(clock->totalSeconds) : 0.0f;
  // The negated test also catches NaN, which secSpan <= 0 would let through to the division.
  if (!(secSpan > 0.0f)) return;
  // With secSpan 72, an hour away is 3600 / 72 = 50 points: a stored 80 becomes 30, or 130 on the
  // bar of a sleeping baby until the first frame clamps it.
  if (IsSleepBar() && prefs.GetInt(CarePrefs::PREFS_SLEEP) == 1)
    progress += elapsed / secSpan;
  else
    progress -= elapsed / secSpan;
}

void Progress::ProgressAction() {
  const float dt = engine().time().frameTime();
  if (progressMultiply) {
    progress += dt * secMul;
    if (Expiriance* bar = expiriance.get()) bar->progress += dt * CalculateExpiriance();
  } else if (secSpan > 0.0f) {
    progress -= dt / secSpan;
  }
}

void Progress::CheckForMaxMinProgress(bool devide) {
  if (devide) {
    if (progress < minProgress) progress = minProgress;
  } else if (progress > maxProgress) {
    progress = maxProgress;
    // Passing the upper bound ends the fill, so the next frame decays.
    progressMultiply = false;
  }
}

float Progress::CalculateExpiriance() const {
  const Main* stats = main.get();
  if (!stats || !(expirianceConst > 0.0f)) return 0.0f;
  // Whole levels left, in integers (64-bit: a damaged stored level cannot overflow).
  const std::int64_t levelsLeft = std::int64_t{CarePrefs::BABY_LEVEL_MAX} - stats->level;
  // At level 39 with the default divisor 12 this gives 60 / 12 = 5 per second.
  return static_cast<float>(levelsLeft) / expirianceConst;
}

void Progress::OnFrame() {
  ProgressAction();
  // One call checks one bound only, so both are needed before the value is shown.
  CheckForMaxMinProgress(true);
  CheckForMaxMinProgress(false);
  const int shown = ShownPercent(progress);
  if (!shownBar_.Changes(shown)) return;
  ShowBarPicture(object(), progressBar, shown);
  UpdateProgressInfo(shown);
}

void Progress::UpdateProgressInfo(int intProgress) { ShowBarPercent(progressText, progressTextContour, intProgress); }

void Progress::SaveProgress() {
  engine().prefs().SetFloat(object().name(), progress);
  // Flushed at once, since a paused app may be ended without reaching OnAppQuit().
  FlushStore(engine());
}

void Progress::OnAppPause(bool paused) {
  if (paused) SaveProgress();
}

void Progress::OnAppQuit() { SaveProgress(); }

void Progress::VisitFields(platform::FieldVisitor& v) {
  v.Field("progress", progress);
  v.Field("secSpan", secSpan);
  v.Field("secMul", secMul);
  v.Field("maxProgress", maxProgress);
  v.Field("minProgress", minProgress);
  v.Field("progressMultiply", progressMultiply);
  v.Field("progressBar", progressBar);
  v.Field("expirianceConst", expirianceConst);
  v.Field("progressText", progressText);
  v.Field("progressTextContour", progressTextContour);
  v.Field("span", span);
  v.Field("main", main);
  v.Field("expiriance", expiriance);
}

}  // namespace care
