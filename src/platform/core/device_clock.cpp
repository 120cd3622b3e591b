/*
 * Converts civil date-times to a count of seconds from 1970 and back, so that differences and
 * shifts become integer arithmetic. Make is the gate for valid values, and Parse ends in it once
 * the text has the right shape. ManualClock moves by PlusSeconds and carries the part of a second
 * that a DateTime cannot hold, while SystemClock reads the platform's local time on each call.
 */
#include "platform/core/device_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Fractions this close to a whole second count as whole: summing 1/60 sixty
// times in double falls short of 1 by about 1e-16.
constexpr double kSnapSeconds = 1e-9;

namespace chrono = std::chrono;

// The calendar day of `t`; ok() when the date exists.
constexpr chrono::year_month_day CalendarDay(const DateTime& t) {
  return chrono::year{t.year} / chrono::month{static_cast<unsigned>(t.month)} /
         chrono::day{static_cast<unsigned>(t.day)};
}

// Needs a date that exists. 1970-01-02 00:01:00 gives 1 * 86400 + 60 = 86460; dates before 1970
// give negative counts.
constexpr std::int64_t ToSeconds(const DateTime& t) {
  const std::int64_t days = chrono::sys_days{CalendarDay(t)}.time_since_epoch().count();
  return days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime FromSeconds(std::int64_t s) {
  const chrono::sys_seconds at{chrono::seconds{s}};
  // floor, not a truncating cast, keeps `rest` non-negative before 1970: s = -1 gives day -1 and
  // rest 86399, which is 1969-12-31 23:59:59.
  const chrono::sys_days day = chrono::floor<chrono::days>(at);
  const chrono::year_month_day date{day};
  const std::int64_t rest = (at - day).count();  // 0..86399
  DateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

constexpr std::int64_t kFirstSecond = ToSeconds({1, 1, 1, 0, 0, 0});
constexpr std::int64_t kLastSecond = ToSeconds({9999, 12, 31, 23, 59, 59});

// Reads `count` decimal digits at `at`; -1 if any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
  // Ranges come first because chrono's month and day are defined just for small unsigned values;
  // ok() then has to settle the length of the month alone.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (!CalendarDay({year, month, day, 0, 0, 0}).ok()) return std::nullopt;  // Feb 30, Apr 31...
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return DateTime{year, month, day, hour, minute, second};
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  // Digits indexes without a bounds check, so the length must be settled before it is called.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    // A '0' in the shape marks a digit place, left to Digits; other places must match exactly, so
    // a 'T' at index 10 is refused.
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  const int fields[6] = {Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                         Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  for (int f : fields) {
    if (f < 0) return std::nullopt;
  }
  return Make(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

std::string DateTime::Format() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

DateTime DateTime::AtMidnight() const { return DateTime{year, month, day, 0, 0, 0}; }

double DateTime::SecondsSince(const DateTime& earlier) const {
  return static_cast<double>(ToSeconds(*this) - ToSeconds(earlier));
}

DateTime DateTime::PlusSeconds(std::int64_t seconds) const {
  // The limits move with `from`: at the last second of 9999 the largest offset allowed is 0.
  const std::int64_t from = ToSeconds(*this);
  // Clamp the offset first so the sum cannot overflow.
  const std::int64_t offset = std::clamp(seconds, kFirstSecond - from, kLastSecond - from);
  return FromSeconds(from + offset);
}

DeviceClock::~DeviceClock() = default;

void ManualClock::Set(DateTime now) {
  now_ = now;
  fraction_ = 0;
}

void ManualClock::Advance(double seconds) {
  if (!std::isfinite(seconds)) return;
  // Beyond this the clock is pinned at an end of the calendar anyway; the
  // clamp keeps the conversion to integer defined.
  constexpr double kLimit = 1e12;
  const double total = std::clamp(fraction_ + seconds, -kLimit, kLimit);
  // floor also serves backward steps: fraction 0.25 advanced by -0.5 totals -0.25, so whole is -1
  // and the fraction becomes 0.75.
  const double whole = std::floor(total + kSnapSeconds);
  fraction_ = total - whole;
  // Also catches the tiny negative remainder left when the snap rounded up to the next whole
  // second, which keeps fraction_ in [0, 1).
  if (fraction_ < kSnapSeconds) fraction_ = 0;
  now_ = now_.PlusSeconds(static_cast<std::int64_t>(whole));
}

DateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // When the conversion fails, the result is the default DateTime, 1970-01-01 00:00:00.
  if (localtime_r(&now, &local) == nullptr) return DateTime{};
  DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
             std::min(local.tm_sec, 59)};  // tm_sec is 60 during a leap second
  return t;
}

}  // namespace platform
