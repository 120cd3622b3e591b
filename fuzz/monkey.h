#pragma once
// The monkey: random play for a given stretch of game time, with the
// figures and the store checked as it goes.
//
// The game time is shared out over every scene of the scene list (the
// loader, the room, each mini-game scene) in turns of `turnSeconds`; each
// turn loads its scene and then plays random input there: taps on random
// buttons and shapes, button storms (two menu buttons tapped within each
// other's grow-back, then one long frame), long frames of up to 5 s (now
// and then one of 1e9 s), taps
// at random points, drags, the back key,
// pause/resume, host messages and answers, clock jumps, typed names, frames,
// now and then a scene load or a relaunch (a fresh runner on the same store
// file, as when the app is closed and opened again). When the game quits
// itself (the room's back key), the next step relaunches it.
//
// After every step the figures are checked (CheckFigures, and the game
// runs' pay-outs and game-over figures by GameRunWatch); every
// `storeCheckSeconds` of game time, and at every relaunch, also the stored
// figures and the store file (integrity_check). Broken invariants are
// counted and reported with their step, never stop the run.
//
// Deterministic: the same seed, options and build play the same steps.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace harness {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  double gameSeconds = 60.0;        // total game time to play, > 0
  double dt = 1.0 / 30.0;           // frame time, seconds, 0.001 .. 0.1
  double turnSeconds = 20.0;        // game time per scene turn, > 0
  double storeCheckSeconds = 10;    // game time between store checks, > 0
  std::filesystem::path prefsFile;  // the store file; created when missing
  std::string assetsRoot;
  bool trace = false;  // print every step as a runner script line
};

struct MonkeyReport {
  long steps = 0;
  long frames = 0;
  double gameSeconds = 0;
  int sessions = 0;  // runners started (1 + relaunches)
  long storeChecks = 0;
  std::vector<std::string> violations;  // "step N: what", the first 100
  long violationCount = 0;
  long runnerErrors = 0;  // script lines the runner refused (expected: hidden targets)
};

// Plays; `log` receives the trace (when asked) and the violations as they come.
MonkeyReport RunMonkey(const MonkeyOptions& options, std::ostream& log);

}  // namespace harness
