/*
 * Turns the command line into a DesktopOptions, and holds the start-up helpers that pick the
 * language, append the log to a file and word the no-display message. ParseOptions first declares
 * the options, then lets the CLI library parse them straight into the struct, and last converts
 * and cross-checks what the library was not asked to judge. The first check that fails ends the
 * parse with a message and an exit status. ChooseLanguage works on the parsed result, so it comes
 * after ParseOptions and needs a preference store.
 */
#include "desktop_options.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "number_words.h"
#include "sim_runner.h"

namespace desktop_app {

namespace {

// Returns the status in the optional type of ParseOptions, so a failed check can report and leave
// in one return statement.
std::optional<int> BadOption(const std::string& message) {
  std::cerr << "babycare: " << message << "\n";
  return kExitFailure;
}

}  // namespace

std::string NoDisplayMessage(const std::string& why) {
  return "babycare: no display to open a window on (" + why +
         "); play headless with build/release/apps/sim/babycare-sim, or take pictures with --screenshot";
}

std::string ChooseLanguage(const DesktopOptions& options, platform::PreferenceStore& prefs) {
  if (!options.language.empty()) {
    prefs.SetString(kLanguagePref, options.language);
    return options.language;
  }
  const std::string stored = prefs.GetString(kLanguagePref);
  // Any other stored text is ignored and the environment decides, so a stored "fr" never becomes
  // the language.
  if (stored == "zh" || stored == "en") return stored;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset: with LC_ALL="" and LANG=zh_CN.UTF-8 the
    // answer is "zh".
    if (!value || !*value) continue;
    // The first non-empty variable settles it, even when a later one differs: LC_ALL=C with
    // LANG=zh_CN.UTF-8 gives "en". Only the first two characters count, and a one-character value
    // such as "C" is simply compared whole.
    return std::string_view(value).substr(0, 2) == "zh" ? "zh" : "en";
  }
  return "zh";
}

bool AppendLogTo(platform::Log& log, const std::string& file) {
  // The stream is shared with the lambda below, which keeps the file open after this function
  // returns; an ofstream cannot be copied into a lambda that must itself be copyable.
  auto out = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*out) return false;
  log.SetEcho([out](const std::string& line) { *out << line << std::endl; });
  return true;
}

// Options that are not given leave their fields as the caller set them. After an error the struct
// may be partly filled, so it is only meaningful when nullopt comes back.
std::optional<int> ParseOptions(int argc, char** argv, DesktopOptions* options) {
  std::string screen = "1280x720";
  std::string gl = "auto";
  std::optional<std::string> seed, frames;  // numbers, read below for a clear message
  CLI::App cli{"babycare: the virtual-baby game in a window. Mouse or touch to play; Escape is the back key, M mutes, F3 shows the developer overlay."};
  cli.add_option("--screen", screen, "window size in pixels, WxH (landscape by default)")->capture_default_str();
  cli.add_flag("--fullscreen", options->fullscreen, "fill the screen");
  cli.add_option("--prefs", options->prefsFile,
                 "preference store file (SQLite); default: the XDG data folder (~/.local/share/babycare/prefs.sqlite); "
                 "screenshots use a fresh in-memory store unless given");
  // The option is kept so that its count can be read after parsing; the port's value alone cannot
  // tell an explicit 25000 from the default.
  CLI::Option* visitPort =
      cli.add_option("--visit-port", options->visitPort,
                     "UDP port a visit hosts on and joins, 1 to 65535 (two copies on one computer: give one the "
                     "other's); with --screenshot the visit uses the network only when this is given")
          ->check(CLI::Range(1, 65535))
          ->capture_default_str();
  cli.add_flag("--visit-any-address", options->visitAnyAddress,
               "a hosting visit lets in guests from any address; default: only this computer's neighbours "
               "(loopback, link-local and private addresses)");
  cli.add_option("--platform", options->platform, "the host's platformName field (absent when not given)");
  cli.add_option("--seed", seed,
                 "seed of the random numbers, 0 to 18446744073709551615; default: taken from the clock at start");
  cli.add_option("--screenshot", options->screenshot,
                 "run without showing a window, then write the screen as a PNG file; the run is the headless "
                 "runner's (manual clock at 2024-01-01 00:00:00, 1/60 s frames)");
  cli.add_option("--frames", frames, "frames run before the screenshot, 0 to 10000000 (default 1)");
  cli.add_option("--script", options->script, "with --screenshot: a babycare-sim script run before those frames");
  cli.add_option("--gl", gl, "OpenGL flavour: auto (3.3 core, else ES 3.0), core or es")->capture_default_str();
  cli.add_flag("--verbose", options->verbose, "print the host calls, frame times and sound state on stderr");
  // The membership check means only "zh" or "en" reaches options->language, which ChooseLanguage
  // stores without looking at it again.
  cli.add_option("--lang", options->language,
                 "play in this language, zh or en, and keep it as the setting; default: "
                 "the setting, else the system's language")
      ->check(CLI::IsMember({"zh", "en"}));
  cli.add_flag("--room", options->startInRoom,
               "in the window: enter the room at once, as the loader's start control does");
  cli.add_option("--log", options->logFile, "append the game's log lines to this file (they never go to the terminal)");
  cli.add_option("--assets", options->assetsRoot, "folder of the game's data files")->capture_default_str();
  // Fills every variable bound above, so all options must be declared before it and no bound value
  // may be read earlier.
  if (auto exit = sim::ParseCommandLine(cli, argc, argv, "babycare", std::cout, std::cerr)) return *exit;
  if (platform::Status s = sim::ParseScreenSize(screen, &options->width, &options->height); !s)
    return BadOption(s.message());
  options->visitPortGiven = visitPort->count() > 0;
  if (seed) {
    // Gives the optional a value first, because ParseSeed writes through a pointer to its content.
    // Without --seed it stays empty, which stands for a seed from the clock.
    options->seed = 0;
    if (platform::Status s = sim::ParseSeed(*seed, &*options->seed); !s) return BadOption(s.message());
  }
  if (gl == "auto") options->gl = platform::desktop::GlRequest::CoreThenEs;
  else if (gl == "core") options->gl = platform::desktop::GlRequest::CoreOnly;
  else if (gl == "es") options->gl = platform::desktop::GlRequest::EsOnly;
  else
    return BadOption("bad --gl \"" + gl + "\", expected auto, core or es");
  if (frames) {
    const std::optional<long long> n = sim::ParseInteger(*frames);
    // The range is checked while the number is still a long long, since long has only 32 bits on
    // some platforms. Both 0 and the maximum itself are accepted.
    if (!n || *n < 0 || *n > sim::SimRunner::kMaxFramesPerCommand)
      return BadOption("bad --frames \"" + *frames + "\", expected a whole number from 0 to " +
                       std::to_string(sim::SimRunner::kMaxFramesPerCommand));
    options->frames = static_cast<long>(*n);
  }
  // Tested before the script file is looked at, so --script without --screenshot gets this message
  // even when the file is missing.
  if (!options->script.empty() && options->screenshot.empty())
    return BadOption("--script needs --screenshot (the window is played by hand)");
  if (!options->script.empty())
    if (platform::Status s = sim::CheckScriptFile(options->script); !s) return BadOption(s.message());
  // Runs whether or not --assets was given; without it the folder the caller put into the options
  // is checked.
  if (platform::Status s = sim::CheckAssetsFolder(options->assetsRoot); !s) return BadOption(s.message());
  return std::nullopt;
}

}  // namespace desktop_app
