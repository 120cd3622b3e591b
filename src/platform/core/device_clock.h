#pragma once
// Device clock: the calendar date and wall-clock time of the device, for
// things that follow real days (daily rewards, "last visited"). Plain civil
// time with no time zone: two DateTimes are compared and subtracted as
// written, every day has 86400 seconds.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A civil date and time, years 1..9999. Make() and Parse() only give valid
// values; fields written by hand are the caller's to keep valid.
struct DateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..days in the month (Feb 29 in leap years)
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (no leap seconds)

  // The value when every field is in range, nullopt otherwise.
  static std::optional<DateTime> Make(int year, int month, int day, int hour, int minute, int second);
  // Reads exactly "YYYY-MM-DD HH:MM:SS" (the Format() text); nullopt for
  // anything else: other lengths, signs, spaces, or out-of-range fields.
  static std::optional<DateTime> Parse(std::string_view text);

  // The device's date-and-time text of this program: "YYYY-MM-DD HH:MM:SS",
  // zero-padded, 24-hour, e.g. "2024-03-01 09:05:00".
  std::string Format() const;

  // The same day at 00:00:00.
  DateTime AtMidnight() const;
  // Seconds from `earlier` to this; negative when `earlier` is later.
  double SecondsSince(const DateTime& earlier) const;
  // This moved by `seconds` (either sign), clamped to
  // 0001-01-01 00:00:00 .. 9999-12-31 23:59:59.
  DateTime PlusSeconds(std::int64_t seconds) const;

  // Chronological order.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class DeviceClock {
 public:
  virtual ~DeviceClock();
  // The current date and time, to the whole second.
  virtual DateTime Now() const = 0;
};

// A clock that only moves when told: tests and the headless runner.
class ManualClock final : public DeviceClock {
 public:
  explicit ManualClock(DateTime start = {}) : now_(start) {}
  DateTime Now() const override { return now_; }

  // Jumps to `now` and forgets any fraction of a second advanced so far.
  void Set(DateTime now);
  // Moves by `seconds` (either sign, e.g. one frame's delta). Fractions add
  // up: sixty advances of 1/60 s make exactly one second. Now() shows the
  // whole seconds passed; not-finite values are ignored.
  void Advance(double seconds);

 private:
  DateTime now_;
  double fraction_ = 0;  // seconds past now_, in [0, 1)
};

// The device's local time (the system time zone's wall clock).
class SystemClock final : public DeviceClock {
 public:
  DateTime Now() const override;
};

}  // namespace platform
