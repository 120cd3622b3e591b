/*
 * Turns the app's pause and quit events into one save pass; each partner writes its own state, and
 * this class only holds references to them.
 */
#include "room/scene/progress_save.h"

#include "care/expiriance.h"
#include "care/progress.h"
#include "platform/core/fields.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"

namespace room {

// The list starts at full length with empty refs, so slots are filled by index; a push_back would
// land after them.
ProgressSave::ProgressSave() : progress(MainPrefs::PROGRESS_COUNT) {}

void ProgressSave::SaveProgress() {
  for (const auto& bar : progress)
    if (bar) bar->SaveProgress();
  if (expiriance) expiriance->SaveProgress();
  if (mainBabay) mainBabay->SaveProgress();
}

void ProgressSave::OnAppPause(bool paused) {
  if (paused) SaveProgress();
}

void ProgressSave::OnAppQuit() { SaveProgress(); }

void ProgressSave::VisitFields(platform::FieldVisitor& v) {
  v.Field("progress", progress, platform::RefShown::SetCount);
  v.Field("expiriance", expiriance, platform::RefShown::IsSet);
  v.Field("mainBabay", mainBabay, platform::RefShown::IsSet);
}

}  // namespace room
