/*
 * Saves the care state by asking each bar, then the experience, then the baby to save itself, when
 * the app pauses or quits. Empty references are skipped.
 */
#include "room/progress_save.h"

#include "care/expiriance.h"
#include "care/progress.h"
#include "platform/fields.h"
#include "room/main_baby.h"
#include "room/main_prefs.h"

namespace room {

// Starts with one empty slot per need bar, to be filled by index.
ProgressSave::ProgressSave() : progress(MainPrefs::PROGRESS_COUNT) {}

void ProgressSave::SaveProgress() {
  for (const auto& bar : progress)
    if (bar) bar->SaveProgress();
  if (expiriance) expiriance->SaveProgress();
  if (mainBabay) mainBabay->SaveProgress();
}

void ProgressSave::OnAppPause(bool paused) {
  // Coming back from a pause saves nothing.
  if (paused) SaveProgress();
}

void ProgressSave::OnAppQuit() { SaveProgress(); }

void ProgressSave::Describe(platform::Fields& out) const {
  int set = 0;
  for (const auto& bar : progress) set += bar ? 1 : 0;
  out.Add("progress", set);
  out.Add("expiriance", static_cast<bool>(expiriance));
  out.Add("mainBabay", static_cast<bool>(mainBabay));
}

}  // namespace room
