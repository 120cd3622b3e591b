// babycare-sim: plays the game headless from a script and prints JSON lines.
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "sim_runner.h"

int main(int argc, char** argv) {
  sim::SimOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::string script;
  std::string screen = "1280x720";

  CLI::App cli{"babycare-sim: runs the game without a window from a script and prints JSON lines."};
  cli.add_option("--prefs", options.prefsFile, "preference store file (SQLite); default: a fresh in-memory store");
  cli.add_option("--seed", options.seed, "seed of the random numbers (default 0)");
  cli.add_option("--clock", options.clock, "device clock at start, \"YYYY-MM-DD HH:MM:SS\"; advances with frame time")
      ->capture_default_str();
  cli.add_option("--platform", options.platform, "the host's platformName field (absent when not given)");
  cli.add_option("--screen", screen, "screen size in pixels, WxH")->capture_default_str();
  cli.add_option("--orientation", options.orientation,
                 "portrait|portrait-upside-down|landscape-left|landscape-right|auto")
      ->capture_default_str();
  cli.add_option("--script", script, "script file; default: standard input");
  cli.add_option("--dt", options.dt, "default frame time in seconds (default 1/60)");
  cli.add_option("--assets", options.assetsRoot, "folder of the game's data files")->capture_default_str();
  cli.footer(sim::SimRunner::CommandHelp());
  CLI11_PARSE(cli, argc, argv);

  int w = 0, h = 0;
  char x = 0;
  if (std::sscanf(screen.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0) {
    std::cerr << "babycare-sim: bad --screen \"" << screen << "\", expected WxH\n";
    return 2;
  }
  options.screenWidth = w;
  options.screenHeight = h;

  sim::SimRunner runner(options, std::cout, std::cerr);
  if (platform::Status s = runner.Start(); !s) {
    std::cerr << "babycare-sim: " << s.message() << "\n";
    return 2;
  }
  if (script.empty()) {
    runner.RunScript(std::cin);
  } else {
    std::ifstream in(script);
    if (!in) {
      std::cerr << "babycare-sim: cannot read script " << script << "\n";
      return 2;
    }
    runner.RunScript(in);
  }
  return runner.errorCount() == 0 ? 0 : 1;
}
