// babycare-monkey: random play for a stretch of game time with the figures
// and the store checked as it goes (see monkey.h). Prints its seed first,
// so that a failing run can be played again, and a JSON summary last.
// Exit status: 0 when every invariant held, 1 when one broke, 2 for bad options.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "monkey.h"

int main(int argc, char** argv) {
  harness::MonkeyOptions options;
  // The options are bound by reference below, so a value set here or in MonkeyOptions stands
  // unless its flag is given.
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::string prefs;
  CLI::App cli{"babycare-monkey: random play with invariant checks"};
  cli.add_option("--seconds", options.gameSeconds, "game time to play, seconds")->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "seed of the random play (and of the game)");
  cli.add_option("--dt", options.dt, "frame time, seconds")->check(CLI::Range(0.001, 0.1));
  cli.add_option("--turn", options.turnSeconds, "game time per scene turn, seconds")->check(CLI::PositiveNumber);
  cli.add_option("--store-check", options.storeCheckSeconds, "game time between store checks, seconds")
      ->check(CLI::PositiveNumber);
  cli.add_option("--prefs", prefs, "store file (default: a fresh one in the temporary folder)");
  cli.add_option("--assets", options.assetsRoot, "folder of the game's data files");
  cli.add_flag("--trace", options.trace, "print every step as a runner script line");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a help request as an exception too, with exit code 0; every other parse error
    // becomes 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // Without --prefs, the folder name joins seed and process id, such as babycare-monkey-7-4321,
  // which keeps parallel runs apart. Clearing it first drops what an earlier process with the same
  // id left, so play starts on an empty store. A file named by --prefs is not cleared and keeps
  // its contents.
  if (prefs.empty()) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("babycare-monkey-" + std::to_string(options.seed) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    prefs = (folder / "prefs.sqlite").string();
  }
  options.prefsFile = prefs;
  // Progress, trace and violations go to stderr, which leaves stdout to the JSON summary alone.
  std::cerr << "monkey: seed " << options.seed << ", " << options.gameSeconds << " s of game time, dt " << options.dt
            << ", store " << prefs << "\n"
            << "monkey: replay with --seed " << options.seed << " --seconds " << options.gameSeconds << " --dt "
            << options.dt << "\n";
  // The steady clock is unaffected by changes to the system time, so the difference is real
  // elapsed time, unlike game_seconds, which adds up frame times.
  const auto start = std::chrono::steady_clock::now();
  const harness::MonkeyReport report = harness::RunMonkey(options, std::cerr);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  nlohmann::json summary = {
      {"seed", options.seed},
      {"game_seconds", report.gameSeconds},
      {"steps", report.steps},
      {"frames", report.frames},
      {"sessions", report.sessions},
      {"store_checks", report.storeChecks},
      {"runner_refusals", report.runnerErrors},
      {"violations", report.violationCount},
      {"first_violations", report.violations},
      {"wall_seconds", wall},
      {"max_rss_kb", usage.ru_maxrss},
  };
  // With an indent of -1 the summary is a single line. Violation texts can carry arbitrary bytes,
  // and dump throws on invalid UTF-8 by default; the replace handler substitutes those bytes so
  // the summary still gets printed.
  std::cout << nlohmann::json{{"monkey", summary}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
  // Only violations decide the status; lines the runner refused are reported but do not fail the
  // run.
  return report.violationCount == 0 ? 0 : 1;
}
