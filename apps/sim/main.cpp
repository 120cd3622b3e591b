// babycare-sim: plays the game headless from a script and prints JSON lines.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "sim_runner.h"

namespace {

int BadOption(const std::string& message) {
  std::cerr << "babycare-sim: " << message << "\n";
  return sim::kExitBadCommandLine;
}

}  // namespace

// Values are parsed and checked before the runner exists, so a bad one ends the run before any
// script line is played. The exit status is 0 for a run without errors, 1 when the script had
// errors, and 2 for a bad option or a failed start.
int main(int argc, char** argv) {
  sim::SimOptions options;
  // Set before the options are declared, so that --help can show it as the default and --assets
  // can replace it.
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::string script;
  std::string screen = "1280x720";
  std::optional<std::string> seed, dt;  // numbers, read below for a clear message

  CLI::App cli{"babycare-sim: runs the game without a window from a script and prints JSON lines."};
  cli.add_option("--prefs", options.prefsFile, "preference store file (SQLite); default: a fresh in-memory store");
  cli.add_option("--seed", seed, "seed of the random numbers, 0 to 18446744073709551615 (default 0)");
  cli.add_option("--clock", options.clock, "device clock at start, \"YYYY-MM-DD HH:MM:SS\"; advances with frame time")
      ->capture_default_str();
  cli.add_option("--platform", options.platform, "the host's platformName field (absent when not given)");
  cli.add_option("--screen", screen, "screen size in pixels, WxH")->capture_default_str();
  cli.add_option("--orientation", options.orientation,
                 "portrait|portrait-upside-down|landscape-left|landscape-right|auto")
      ->capture_default_str();
  cli.add_option("--script", script, "script file; default: standard input");
  cli.add_option("--dt", dt, "default frame time in seconds, > 0 and <= 3600 (default 1/60)");
  cli.add_option("--lang", options.language, "the player's language, zh or en; default: the game's own Chinese texts");
  cli.add_option("--assets", options.assetsRoot, "folder of the game's data files")->capture_default_str();
  // The returned option is kept because its count, read after parsing, tells a port that was given
  // from the default one.
  auto* visitPort = cli.add_option("--visit-port", options.visitPort,
                                   "UDP port a visit hosts on and joins, 1 to 65535; with it (or --visit-listen) a "
                                   "visit uses the network, without it the link stays in memory")
                        ->check(CLI::Range(1, 65535))
                        ->capture_default_str();
  auto* visitListen =
      cli.add_option("--visit-listen", options.visitListen,
                     "IPv4 address a hosting visit listens on (127.0.0.1: this computer only); default: every address");
  cli.add_flag("--visit-any-address", options.visitAnyAddress,
               "a hosting visit lets in guests from any address; default: only this computer's neighbours "
               "(loopback, link-local and private addresses)");
  cli.footer(sim::SimRunner::CommandHelp());
  if (auto exit = sim::ParseCommandLine(cli, argc, argv, "babycare-sim", std::cout, std::cerr)) return *exit;

  // The default "1280x720" takes the same path as a typed size, giving width 1280 and height 720.
  if (platform::Status s = sim::ParseScreenSize(screen, &options.screenWidth, &options.screenHeight); !s)
    return BadOption(s.message());
  // Without --seed the value already in the options stays.
  if (seed)
    if (platform::Status s = sim::ParseSeed(*seed, &options.seed); !s) return BadOption(s.message());
  if (dt) {
    const std::optional<double> seconds = sim::ParseNumber(*dt);
    // The empty result is tested first, since the later tests read the number. With 0.02 the run
    // goes on; 0, -1 and 4000 are refused.
    if (!seconds || !(*seconds > 0.0) || *seconds > sim::SimRunner::kMaxFrameSeconds)
      return BadOption("bad --dt \"" + *dt + "\", expected a number of seconds > 0 and <= 3600");
    options.dt = *seconds;
  }
  // Empty passes, as it stands for the game's own texts.
  if (!options.language.empty() && options.language != "zh" && options.language != "en")
    return BadOption("bad --lang \"" + options.language + "\", expected zh or en");
  if (platform::Status s = sim::CheckAssetsFolder(options.assetsRoot); !s) return BadOption(s.message());
  // An empty name means standard input, so there is no file to check.
  if (!script.empty())
    if (platform::Status s = sim::CheckScriptFile(script); !s) return BadOption(s.message());

  // What counts is that an option was given, not its value: --visit-port with the default number
  // still turns the network on.
  options.visitNetwork = visitPort->count() > 0 || visitListen->count() > 0;
  sim::SimRunner runner(options, std::cout, std::cerr);
  if (platform::Status s = runner.Start(); !s) return BadOption(s.message());
  if (script.empty()) {
    runner.RunScript(std::cin);
  } else {
    std::ifstream in(script);
    // Tested again at opening, because the file may have changed since the earlier check.
    if (!in) return BadOption("cannot read script " + script);
    runner.RunScript(in);
  }
  return runner.errorCount() == 0 ? 0 : 1;
}
