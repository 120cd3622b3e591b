/*
 * Checks calendar arithmetic on whole-second date-times and the two clocks that hand them out.
 * Dates are mostly written as text and turned into values by one helper, so the arithmetic tests
 * rely on the parser that the earlier tests pin down. The manual clock is driven by fractional
 * seconds and read in whole ones, so its tests look at what happens to the part of a second left
 * over between calls. The system clock can only be checked for plausibility, since its value
 * changes from run to run.
 */
#include "platform/core/device_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

DateTime At(std::string_view text) {
  std::optional<DateTime> t = DateTime::Parse(text);
  EXPECT_TRUE(t.has_value()) << text;
  // A text that does not parse is reported above and replaced by the default date, so the test
  // goes on to its other cases instead of reading an empty optional.
  return t.value_or(DateTime{});
}

struct MakeCase {
  int y, mo, d, h, mi, s;
  bool valid;
};

TEST(DateTimeTest, MakeValidatesEveryField) {
  const MakeCase cases[] = {
      {2024, 2, 29, 0, 0, 0, true},    // leap year
      {2023, 2, 29, 0, 0, 0, false},   // not a leap year
      {2000, 2, 29, 0, 0, 0, true},    // divisible by 400
      {1900, 2, 29, 0, 0, 0, false},   // divisible by 100 only
      {2024, 4, 31, 0, 0, 0, false},   // 30-day month
      {2024, 12, 31, 23, 59, 59, true},
      {2024, 1, 0, 0, 0, 0, false},    // day 0
      {2024, 0, 1, 0, 0, 0, false},    // month 0
      {2024, 13, 1, 0, 0, 0, false},   // month 13
      {2024, 1, 1, 24, 0, 0, false},   // 24:00
      {2024, 1, 1, -1, 0, 0, false},
      {2024, 1, 1, 0, 60, 0, false},
      {2024, 1, 1, 0, 0, 60, false},   // no leap seconds
      {1, 1, 1, 0, 0, 0, true},
      {9999, 12, 31, 23, 59, 59, true},
      {0, 1, 1, 0, 0, 0, false},
      {10000, 1, 1, 0, 0, 0, false},
  };
  for (const MakeCase& c : cases) {
    std::optional<DateTime> t = DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.has_value(), c.valid) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    if (t) {
      // Comparing with a directly built value shows that Make keeps the fields as given and does
      // not normalize them.
      EXPECT_EQ(*t, (DateTime{c.y, c.mo, c.d, c.h, c.mi, c.s}));
    }
  }
}

TEST(DateTimeTest, FormatIsZeroPaddedAndParseReadsItBack) {
  const DateTime t = DateTime::Make(987, 3, 1, 9, 5, 7).value();
  EXPECT_EQ(t.Format(), "0987-03-01 09:05:07");
  EXPECT_EQ(DateTime::Parse(t.Format()), t);
  EXPECT_EQ(DateTime::Make(2024, 12, 31, 23, 59, 59)->Format(), "2024-12-31 23:59:59");
  // A default DateTime is the Unix epoch, a valid date and not an all-zero one.
  EXPECT_EQ(DateTime{}.Format(), "1970-01-01 00:00:00");
}

TEST(DateTimeTest, ParseRejectsAnythingButTheExactFormat) {
  // Several of these are exactly 19 characters long, like a good text, so a length check alone
  // would let them in. "+024" and "-1" would also get past a number reader that accepts signs.
  const char* bad[] = {
      "",
      "2024-03-01",
      "2024-03-01 10:00",
      "2024-03-01 10:00:00 ",
      " 2024-03-01 10:00:00",
      "2024-03-01T10:00:00",
      "2024/03/01 10:00:00",
      "2024-3-01 10:00:00 ",
      "2024-03-01 10:0a:00",
      "+024-03-01 10:00:00",
      "2024-03-01 -1:00:00",
      "2023-02-29 10:00:00",  // well-formed, not a date
      "2024-03-01 24:00:00",
      "2024-03-01 10:00:00\n",
  };
  for (const char* text : bad) EXPECT_EQ(DateTime::Parse(text), std::nullopt) << '"' << text << '"';
  // The explicit length of 20 keeps the NUL after the 19 good characters, which a plain C string
  // would drop.
  EXPECT_EQ(DateTime::Parse(std::string_view("2024-03-01 10:00:00\0", 20)), std::nullopt);
}

struct SpanCase {
  const char* from;
  const char* to;
  // A double holds every span here exactly: the longest, 315537897599 s, is far below 2^53 but
  // would overflow a 32-bit integer.
  double seconds;
};

TEST(DateTimeTest, SecondsBetweenDates) {
  const SpanCase cases[] = {
      {"2024-03-01 10:00:00", "2024-03-01 12:00:30", 7230},
      {"2024-03-01 23:59:50", "2024-03-02 00:00:10", 20},           // midnight
      {"2024-02-28 12:00:00", "2024-03-01 12:00:00", 2 * 86400},    // leap February
      {"2023-02-28 12:00:00", "2023-03-01 12:00:00", 86400},
      {"2023-12-31 23:59:59", "2024-01-01 00:00:00", 1},            // year end
      {"2024-01-01 00:00:00", "2025-01-01 00:00:00", 366 * 86400.0},
      {"1969-12-31 23:59:59", "1970-01-01 00:00:01", 2},            // before the epoch
      {"0001-01-01 00:00:00", "9999-12-31 23:59:59", 315537897599.0},
  };
  for (const SpanCase& c : cases) {
    EXPECT_EQ(At(c.to).SecondsSince(At(c.from)), c.seconds) << c.from << " -> " << c.to;
    // Each span is checked in both directions, and adding it back must lead from either end to the
    // other, so one table covers subtraction and addition.
    EXPECT_EQ(At(c.from).SecondsSince(At(c.to)), -c.seconds) << "signed";
    EXPECT_EQ(At(c.from).PlusSeconds(static_cast<std::int64_t>(c.seconds)), At(c.to)) << c.from << " + " << c.seconds;
    EXPECT_EQ(At(c.to).PlusSeconds(-static_cast<std::int64_t>(c.seconds)), At(c.from));
    EXPECT_LT(At(c.from), At(c.to));
  }
}

TEST(DateTimeTest, PlusSecondsStopsAtTheEndsOfTheCalendar) {
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(At("2024-03-01 10:00:00").PlusSeconds(huge), At("9999-12-31 23:59:59"));
  // -huge - 1 is the smallest 64-bit value. Both calls ask for a date far outside years 1 to 9999
  // and get the nearest end of the calendar.
  EXPECT_EQ(At("2024-03-01 10:00:00").PlusSeconds(-huge - 1), At("0001-01-01 00:00:00"));
}

TEST(DateTimeTest, AtMidnightAndOrdering) {
  EXPECT_EQ(At("2024-03-01 23:59:59").AtMidnight(), At("2024-03-01 00:00:00"));
  EXPECT_LT(At("2024-02-29 23:59:59"), At("2024-03-01 00:00:00"));
  EXPECT_GT(At("2024-03-01 00:00:01"), At("2024-03-01 00:00:00"));
  EXPECT_LT(At("2023-12-31 23:59:59"), At("2024-01-01 00:00:00"));
}

// Summing 1/n n times in double lands a hair off 1 for most n (below it for
// 30, 90 or 144 fps, above it for 60): neither may cost or gain a second.
TEST(ManualClockTest, FrameAdvancesAddUpToWholeSeconds) {
  for (int fps : {10, 24, 30, 60, 90, 120, 144}) {
    // Starting one second before midnight makes the first full second roll the day over as well.
    ManualClock clock(At("2024-03-01 23:59:59"));
    const double frame = 1.0 / fps;
    for (int i = 0; i < fps - 1; ++i) clock.Advance(frame);
    EXPECT_EQ(clock.Now(), At("2024-03-01 23:59:59")) << fps << " fps: one frame short of a second";
    clock.Advance(frame);
    EXPECT_EQ(clock.Now(), At("2024-03-02 00:00:00")) << fps << " fps";

    for (int i = 0; i < fps * 3600; ++i) clock.Advance(frame);
    EXPECT_EQ(clock.Now(), At("2024-03-02 01:00:00")) << fps << " fps: an hour of frames does not drift";
    // One second back from 01:00:00 must give 00:59:59; a sum landing a hair too far would show
    // 00:59:58.
    for (int i = 0; i < fps; ++i) clock.Advance(-frame);
    EXPECT_EQ(clock.Now(), At("2024-03-02 00:59:59")) << fps << " fps: a second of frames backwards";
  }
}

TEST(ManualClockTest, NegativeAdvanceAndSet) {
  ManualClock clock(At("2024-01-01 00:00:00"));
  clock.Advance(-0.5);
  EXPECT_EQ(clock.Now(), At("2023-12-31 23:59:59")) << "half a second back is inside the previous second";
  clock.Advance(0.5);
  EXPECT_EQ(clock.Now(), At("2024-01-01 00:00:00"));
  clock.Advance(-90061);  // a day, an hour, a minute and a second
  // One day back from January 1 is December 31 at 00:00:00, and a further 1:01:01 back is 22:58:59
  // on the 30th.
  EXPECT_EQ(clock.Now(), At("2023-12-30 22:58:59"));

  // Had Set kept this 0.75, the 0.5 added after it would make 1.25 and the clock would read
  // 12:00:01.
  clock.Advance(0.75);
  clock.Set(At("2024-06-01 12:00:00"));
  clock.Advance(0.5);
  EXPECT_EQ(clock.Now(), At("2024-06-01 12:00:00")) << "Set forgets the fraction";
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  // NaN and infinity leave the clock as it was, so one bad frame time cannot spoil the sum for
  // good.
  clock.Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.Now(), At("2024-06-01 12:00:00"));
}

TEST(SystemClockTest, GivesAValidDateTime) {
  const DateTime now = SystemClock().Now();
  // Passing the fields back through Make applies the same range checks as for any other date.
  const std::optional<DateTime> valid = DateTime::Make(now.year, now.month, now.day, now.hour, now.minute, now.second);
  ASSERT_TRUE(valid.has_value()) << now.Format();
  EXPECT_GE(now.year, 2024);
}

}  // namespace
}  // namespace platform
