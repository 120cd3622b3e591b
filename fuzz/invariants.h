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
// Across steps (GameRunWatch, below): a mini-game's run pays at most once,
// and after its game over its score and coins do not change.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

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

// GameRunWatch: what must hold for the mini-games across steps, which the
// stateless CheckFigures cannot see. An engine system (engine.Use<>()),
// made once a runner's engine exists; a run is one load of a mini-game
// scene, from the building of its scene to the removal of its objects.
//
//   a run pays at most once: while a run lives nothing but its own pay-out
//     changes the room's "Money_Pref" and "Progress_2"; when the run's
//     controller is removed, both are as the run found them (no pay-out) or
//     as one pay-out of its results leaves them (care::PayOut's rule);
//   after game over, score and coins do not change: the shooter's score
//     and coins from its fatal hit, the minefield's coins from the burst or
//     the bottom (its score is 0 until the game-over form and then twice
//     the coins), the jumper's score from its crash, and the soccer table's
//     coins and goals from its pay-out (the table has no game over).
//
// Relaunches (a new engine) end a run unchecked: its engine goes with it.
class GameRunWatch : public platform::EngineSystem {
 public:
  explicit GameRunWatch(platform::Engine& engine);

  // Checks the live runs' game-over figures (call after every step) and
  // hands over what broke since the last call, pay-outs included.
  std::vector<std::string> Check(platform::Engine& engine);

  void SceneBuilt(platform::Engine& engine) override;
  void ObjectRemoved(platform::Engine& engine, platform::SceneObject& object) override;

 private:
  enum class Game { kShooter, kSoccer, kMinefield, kJumper };
  // What a run's controller holds at one moment.
  struct Results {
    bool over = false;  // the game is over (soccer: paid out)
    int score = 0;      // its score (the soccer table: goals)
    int coins = 0;      // the coins it banks
    int amount = 0;     // the pay-out amount (fun and experience)
  };
  struct Run {
    Game game;
    platform::Ref<platform::Component> controller;
    platform::Ref<platform::Component> partner;  // the soccer table's options form
    std::string name;                            // for the messages
    int money = 0;                               // stored "Money_Pref" when the run began
    float fun = 0.0f;                            // stored "Progress_2" when the run began
    bool seenOver = false;
    Results atOver{};  // the results when it was first seen over
  };

  static Results Read(const Run& run);
  void FindRuns(platform::Engine& engine);
  void CheckOver(Run& run);
  void CheckPaidOnce(platform::Engine& engine, const Run& run);

  std::vector<Run> runs_;
  std::vector<std::string> broken_;
};

// True when `text` is well-formed UTF-8 (the JSON output takes it as it is).
bool IsValidUtf8(const std::string& text);

}  // namespace harness
