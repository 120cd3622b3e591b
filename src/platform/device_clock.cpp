/*
 * Turns calendar dates into a count of seconds from 1970-01-01 and back, so that date arithmetic
 * is integer arithmetic on one number. Make checks the ranges of the fields, and Parse ends in it;
 * SecondsSince and PlusSeconds go through ToSeconds, and PlusSeconds returns through FromSeconds.
 * ManualClock moves its time with PlusSeconds and carries the part of a second that a DateTime
 * cannot hold. SystemClock takes local time from the C library instead.
 */
#include "platform/device_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Fractions this close to a whole second count as whole: summing 1/60 sixty
// times in double falls short of 1 by about 1e-16.
constexpr double kSnapSeconds = 1e-9;

constexpr bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before a month counted from March: 0 for March, (153 + 2) / 5 = 31 for April, (306 + 2) /
  // 5 = 61 for May.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: era 4, yoe 369, doy 306, doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; both must keep the same constants.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, doe 146096, gives
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give 400, a year too many.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr std::int64_t ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime FromSeconds(std::int64_t s) {
  std::int64_t days = s / kSecondsPerDay;
  std::int64_t rest = s % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need a floor: -1 becomes day -1 with
  // 86399 seconds left, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// The ends of the range Make accepts; PlusSeconds stops at them.
constexpr std::int64_t kFirstSecond = ToSeconds({1, 1, 1, 0, 0, 0});
constexpr std::int64_t kLastSecond = ToSeconds({9999, 12, 31, 23, 59, 59});

// Reads `count` decimal digits at `at`; -1 if any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Does no bounds check: Parse has fixed the text's length before it calls this.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
  // The month is checked before DaysInMonth uses it as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return DateTime{year, month, day, hour, minute, second};
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // A '0' marks a place for a digit; the other characters must match exactly.
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  const int fields[6] = {Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                         Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  for (int f : fields) {
    if (f < 0) return std::nullopt;
  }
  // Make refuses well-formed text that names no real date, such as 2023-02-29.
  return Make(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

std::string DateTime::Format() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

DateTime DateTime::AtMidnight() const { return DateTime{year, month, day, 0, 0, 0}; }

// Negative when `earlier` is in fact the later one.
double DateTime::SecondsSince(const DateTime& earlier) const {
  return static_cast<double>(ToSeconds(*this) - ToSeconds(earlier));
}

DateTime DateTime::PlusSeconds(std::int64_t seconds) const {
  const std::int64_t from = ToSeconds(*this);
  // Clamp the offset first so the sum cannot overflow.
  const std::int64_t offset = std::clamp(seconds, kFirstSecond - from, kLastSecond - from);
  return FromSeconds(from + offset);
}

DeviceClock::~DeviceClock() = default;

void ManualClock::Set(DateTime now) {
  now_ = now;
  // A leftover fraction would make the next whole second come early.
  fraction_ = 0;
}

void ManualClock::Advance(double seconds) {
  if (!std::isfinite(seconds)) return;
  // Beyond this the clock is pinned at an end of the calendar anyway; the
  // clamp keeps the conversion to integer defined.
  constexpr double kLimit = 1e12;
  const double total = std::clamp(fraction_ + seconds, -kLimit, kLimit);
  // After sixty steps of 1/60 the total may be just under 1; the snap still counts a whole second,
  // and the tiny negative remainder is set to 0 below. Going back 0.25 from a zero fraction gives
  // whole -1 and fraction 0.75.
  const double whole = std::floor(total + kSnapSeconds);
  fraction_ = total - whole;
  if (fraction_ < kSnapSeconds) fraction_ = 0;
  now_ = now_.PlusSeconds(static_cast<std::int64_t>(whole));
}

DateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return DateTime{};
  // The C library counts years from 1900 and months from 0.
  DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
             std::min(local.tm_sec, 59)};  // tm_sec is 60 during a leap second
  return t;
}

}  // namespace platform
