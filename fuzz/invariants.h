#pragma once
// What must hold after every step of any run, whatever the input: the
// checks shared by the fuzz targets and the monkey soak.
//
// Figures in memory (checked on every live, started component):
//   need bars and the experience bar   0 .. 100.9 (the experience bar may run
//                                       over its top by less than kExperienceSlack
//                                       until its next frame's level check)
//   level                               1 .. 99
//   coins, milk and diaper stock        never negative
//   the soccer ball's coins             2 x the day's factor per player goal
//   the soccer ball                     on its table (tableMin .. tableMax)
//   the jumper                          score never negative, coin factor 1 or 2,
//                                       over only after a start, one records manager
// Figures in the store (CheckStoredFigures; only for runs that never write
// the store by hand): "Money_Pref", "Milk_Pref", "Diaper_Pref" never
// negative, "Level_Pref" 1 .. 99 once "PREFS_FIRST_STRAT" is 1.
// A store file (CheckStoreFile): SQLite's integrity_check answers "ok".
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace harness {

// How far the experience bar may stand above its top between the bars'
// filling and its own level check of the next frame, in points.
inline constexpr float kExperienceSlack = 1.0f;

// One line per broken invariant; empty when all hold.
std::vector<std::string> CheckFigures(platform::Engine& engine);
std::vector<std::string> CheckStoredFigures(const platform::PreferenceStore& prefs);
// Opens `file` read-only beside the program's own connection.
std::vector<std::string> CheckStoreFile(const std::filesystem::path& file);

// Names listed in fuzz/known_faults.txt (one a line, '#' starts a comment):
// faults that are known and mended on other branches; the harness steers
// around each while it is listed. The lead empties the list after merging.
const std::vector<std::string>& KnownFaults();
bool IsKnownFault(const std::string& name);

// True when `text` is well-formed UTF-8 (the JSON output takes it as it is).
bool IsValidUtf8(const std::string& text);

}  // namespace harness
