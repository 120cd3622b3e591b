/*
 * Measures the time between the stored date and the creation of the scene, and stores a new date
 * on leaving. OnCreate() measures once and leaves the result in totalSeconds for the need bars.
 * SaveThisTime() and LoadSavedTime() share six keys, so a change to one must be matched in the
 * other.
 */
#include "care/time_span_algorithm.h"

#include <cmath>

#include "care/store.h"
#include "platform/core/engine.h"

namespace care {

void TimeSpanAlgorithm::OnCreate() { LoadSavedTime(); }

void TimeSpanAlgorithm::LoadSavedTime() {
  if (CheckForFirstStart()) return;
  const auto& prefs = engine().prefs();
  // Make() takes the year first while SaveThisTime() takes the seconds first; all are ints, so a
  // swapped pair would still compile.
  const auto saved = platform::DateTime::Make(prefs.GetInt(TIME_PARSE_YEAR), prefs.GetInt(TIME_PARSE_MONTH),
                                              prefs.GetInt(TIME_PARSE_DAY), prefs.GetInt(TIME_PARSE_HOUR),
                                              prefs.GetInt(TIME_PARSE_MIN), prefs.GetInt(TIME_PARSE_SEC));
  if (!saved) return;  // no usable record: nothing to charge
  SpanTheTime(*saved, engine().clock().Now());
}

bool TimeSpanAlgorithm::CheckForFirstStart() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt(FIRST_START) != 0) return false;
  prefs.SetInt(FIRST_START, 1);
  return true;
}

void TimeSpanAlgorithm::SpanTheTime(const platform::DateTime& oldDate, const platform::DateTime& newDate) {
  const double seconds = newDate.SecondsSince(oldDate);
  // Rounded to whole seconds before scaling: 90 seconds give 900,000,000 ticks. A record 60
  // seconds ahead gives -600,000,000 here but 0 in totalSeconds.
  mTimeSpan = static_cast<std::int64_t>(std::llround(seconds)) * kTicksPerSecond;
  // A clock set back would otherwise raise every bar (and drain a sleeping
  // baby's sleep bar); the time away counts as none instead.
  totalSeconds = seconds > 0.0 ? seconds : 0.0;
}

void TimeSpanAlgorithm::SaveTimeData() {
  // Separate readings could straddle midnight and store a mixed date.
  const platform::DateTime now = engine().clock().Now();
  SaveThisTime(now.second, now.minute, now.hour, now.day, now.month, now.year);
}

void TimeSpanAlgorithm::SaveThisTime(int sec, int min, int hour, int day, int month, int year) {
  auto& prefs = engine().prefs();
  prefs.SetInt(TIME_PARSE_SEC, sec);
  prefs.SetInt(TIME_PARSE_MIN, min);
  prefs.SetInt(TIME_PARSE_HOUR, hour);
  prefs.SetInt(TIME_PARSE_DAY, day);
  prefs.SetInt(TIME_PARSE_MONTH, month);
  prefs.SetInt(TIME_PARSE_YEAR, year);
  FlushStore(engine());
}

void TimeSpanAlgorithm::SaveOnLeave() {
  SaveTimeData();
  auto& prefs = engine().prefs();
  prefs.SetInt(LOADING_INFO_PREF, 0);
  // SaveTimeData() flushed before this key was set, so the 0 needs a flush of its own.
  FlushStore(engine());
}

void TimeSpanAlgorithm::OnAppPause(bool paused) {
  if (paused) SaveOnLeave();
}

void TimeSpanAlgorithm::OnAppQuit() { SaveOnLeave(); }

void TimeSpanAlgorithm::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("mTimeSpan", [&] { return static_cast<long long>(mTimeSpan); });
  v.Field("totalSeconds", totalSeconds);
}

}  // namespace care
