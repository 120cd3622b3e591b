// Time away: what the offline clock charges when the room is created again.
#include "care/time_span_algorithm.h"

#include <gtest/gtest.h>

#include "care_room.h"

namespace care {
namespace {

using testing::CareRoom;

// Checks how many seconds away the room finds at its start, given six stored date and time numbers
// and the test clock. Each case writes the numbers first and then starts a new room, because the
// span is worked out during Start. A saved time that is impossible or later than the clock counts
// as 0 seconds.
struct Fields6 {
  int year, month, day, hour, minute, second;
};

// Writes the numbers unchecked, so that impossible dates such as the 30th of February can be
// stored.
void Store(platform::PreferenceStore& p, const Fields6& f) {
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_YEAR, f.year);
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_MONTH, f.month);
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_DAY, f.day);
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_HOUR, f.hour);
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_MIN, f.minute);
  p.SetInt(TimeSpanAlgorithm::TIME_PARSE_SEC, f.second);
}

struct SpanCase {
  const char* what;
  bool createdBefore;
  Fields6 saved;
  const char* now;
  double seconds;
};

// Impossible fields are refused, not rolled over: hour 24 of 1 March read as the next midnight
// would give 43230 seconds instead of 0.
TEST(OfflineTimeTest, SecondsAwayFromTheLastSavedLocalTime) {
  const SpanCase cases[] = {
      {"two hours and thirty seconds", true, {2024, 3, 1, 10, 0, 0}, "2024-03-01 12:00:30", 7230},
      {"across midnight only the seconds between", true, {2024, 3, 1, 23, 59, 50}, "2024-03-02 00:00:10", 20},
      {"across the new year", true, {2023, 12, 31, 23, 0, 0}, "2024-01-01 01:00:00", 7200},
      {"across a leap day", true, {2024, 2, 28, 12, 0, 0}, "2024-03-01 12:00:00", 2 * 86400},
      {"very first creation charges nothing", false, {2024, 3, 1, 10, 0, 0}, "2024-03-01 12:00:30", 0},
      {"day and month 0 (never saved)", true, {0, 0, 0, 0, 0, 0}, "2024-03-01 12:00:30", 0},
      {"day 0 of a real month", true, {2024, 3, 0, 10, 0, 0}, "2024-03-01 12:00:30", 0},
      {"the 30th of February", true, {2024, 2, 30, 10, 0, 0}, "2024-03-01 12:00:30", 0},
      {"hour 24", true, {2024, 3, 1, 24, 0, 0}, "2024-03-02 12:00:30", 0},
      {"a clock set back counts as no time away", true, {2024, 3, 1, 14, 0, 0}, "2024-03-01 12:00:30", 0},
      {"saved this very second", true, {2024, 3, 1, 12, 0, 30}, "2024-03-01 12:00:30", 0},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.what);
    CareRoom room(c.now);
    // Without this flag the start counts as the very first and charges nothing, even with a valid
    // saved time two hours back.
    if (c.createdBefore) room.prefs().SetInt(TimeSpanAlgorithm::FIRST_START, 1);
    Store(room.prefs(), c.saved);
    room.Start();
    EXPECT_DOUBLE_EQ(room.span().totalSeconds, c.seconds);
    EXPECT_EQ(room.prefs().GetInt(TimeSpanAlgorithm::FIRST_START), 1);
  }
}

}  // namespace
}  // namespace care
