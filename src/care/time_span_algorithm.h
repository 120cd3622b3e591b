// TimeSpanAlgorithm: how long the room was away, on the controller "Main".
//
// Whenever the room is saved it records the device's local date and time as
// six ints. When the room scene is created again it computes the seconds
// since that record, once; every need bar charges them when it loads.
//
//   * The very first creation records "Game_First_Start" = 1 and charges 0.
//   * Stored fields that do not form a valid date and time charge 0 (nothing
//     was saved yet, or the store was damaged).
//   * A record later than now (the device clock was set back) charges 0: the
//     bars neither gain nor lose, and the next save records the new time.
//
// Saves: on entering pause and on quit (SaveTimeData(), then "LoadedWhite" =
// 0, flushed), and whenever the baby saves the room.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/device_clock.h"

namespace care {

class TimeSpanAlgorithm : public platform::ComponentOf<TimeSpanAlgorithm> {
 public:
  static constexpr std::string_view kTypeName = "TimeSpanAlgorithm";

  // ---- Stored keys (ints) ----
  static constexpr std::string_view TIME_PARSE_SEC = "Time_Parse_Sec";      // 0..59
  static constexpr std::string_view TIME_PARSE_MIN = "Time_Parse_Min";      // 0..59
  static constexpr std::string_view TIME_PARSE_HOUR = "Time_Parse_Hour";    // 0..23
  static constexpr std::string_view TIME_PARSE_DAY = "Time_Parse_Day";      // 1..31
  static constexpr std::string_view TIME_PARSE_MONTH = "Time_Parse_Month";  // 1..12
  static constexpr std::string_view TIME_PARSE_YEAR = "Time_Parse_Year";    // four digits
  static constexpr std::string_view FIRST_START = "Game_First_Start";       // 1 once created
  static constexpr std::string_view LOADING_INFO_PREF = "LoadedWhite";      // 0 at every save

  // 100-nanosecond ticks per second, the unit of mTimeSpan.
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  // Time from the saved record to now, in 100 ns ticks; negative when the
  // record is later than now. 0 when nothing was charged.
  std::int64_t mTimeSpan = 0;
  // Seconds to charge to the bars, >= 0; fixed for the life of the scene.
  double totalSeconds = 0.0;

  // At creation: unless this is the first start, spans the stored record to now.
  void LoadSavedTime();
  // True (after storing 1 under "Game_First_Start") if it held 0.
  bool CheckForFirstStart();
  // mTimeSpan = newDate - oldDate; totalSeconds = that in seconds, or 0 when negative.
  void SpanTheTime(const platform::DateTime& oldDate, const platform::DateTime& newDate);
  // Records the device's current local date and time (read once) and flushes.
  void SaveTimeData();
  // Stores the six fields under their keys and flushes the store.
  void SaveThisTime(int sec, int min, int hour, int day, int month, int year);

  void OnCreate() override;               // LoadSavedTime()
  void OnAppPause(bool paused) override;  // entering pause: the save
  void OnAppQuit() override;              // the save
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void SaveOnLeave();
};

}  // namespace care
