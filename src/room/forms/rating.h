#pragma once
// Rating: the rating prompt counter, on the controller object "Main" beside
// the form switcher. At each scene start it advances the int under
// "Rate_Pref" (0 when absent; stored and flushed):
//   2 (showRateOnEnterNumber + 1)  nothing: the prompt is never shown again
//   below 1 (0, or negative)       stores the value + 1
//   otherwise (1, or above 2)      stores 0 and opens the rating form
// From a fresh install the form opens at every second start (the second,
// the fourth, ...) until the rate button stores 2.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "room/forms/forms.h"

namespace room {

class Rating : public platform::ComponentOf<Rating> {
 public:
  static constexpr std::string_view kTypeName = "Rating";
  static constexpr int showRateOnEnterNumber = 1;

  // The form switcher on this object, taken at scene start; may be empty
  // (then the counter still advances and no form opens).
  platform::Ref<Forms> forms;

  // One step of the counter (above).
  void CheckForRate();
  // Opens the rating form (MainPrefs::FORM_RATING).
  void CallRateForm();

  void OnSceneStart() override;  // takes forms, CheckForRate()
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
