/*
 * Advances a stored counter at scene start and opens the rating form when the counter is due.
 */
#include "room/forms/rating.h"

#include "care/store.h"
#include "platform/core/engine.h"
#include "room/main_prefs.h"

namespace room {

void Rating::CheckForRate() {
  auto& prefs = engine().prefs();
  const int r = prefs.GetInt(MainPrefs::PREFS_RATE);
  if (r == showRateOnEnterNumber + 1) return;
  // From 0 the first start stores 1; the next finds 1, stores 0 and opens the form.
  if (r < showRateOnEnterNumber) {
    prefs.SetInt(MainPrefs::PREFS_RATE, r + 1);
  } else {
    prefs.SetInt(MainPrefs::PREFS_RATE, 0);
    CallRateForm();
  }
  care::FlushStore(engine());
}

void Rating::CallRateForm() {
  if (Forms* f = forms.get()) engine().log().IfFailed(f->ShowForm(MainPrefs::FORM_RATING), "showing the rating form");
}

void Rating::OnSceneStart() {
  // Taken before the counter runs, since that may open a form. Forms hides its root in its own
  // OnSceneStart, so the form stays up only if that ran earlier.
  forms = object().Get<Forms>();
  CheckForRate();
}

void Rating::VisitFields(platform::FieldVisitor& v) {
  v.Field("showRateOnEnterNumber", showRateOnEnterNumber);
  v.Field("forms", forms);
}

}  // namespace room
