#pragma once
// The command line of babycare, parsed into settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/preference_store.h"
#include "platform/desktop/window.h"
#include "platform/store/sqlite_preference_store.h"

namespace desktop_app {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptErrors = 1;  // a --script line failed
inline constexpr int kExitNotWritten = 1;    // the --screenshot picture could not be written
inline constexpr int kExitFailure = 2;       // bad arguments, or the game could not start
inline constexpr int kExitNoDisplay = 3;     // no windowing system to show the game

// The game is laid out for a landscape 16:9 screen: a window of another
// shape shows it whole, letterboxed (platform/desktop/game_area.h).
inline constexpr float kGameAspect = 16.0f / 9.0f;

struct DesktopOptions {
  int width = 1280, height = 720;       // window (or screenshot) size
  bool fullscreen = false;
  std::optional<std::string> prefsFile;  // default: platform::DefaultStorePath()
  int visitPort = 25000;                 // UDP port a visit hosts on and joins (1..65535)
  bool visitPortGiven = false;           // --visit-port was given: a screenshot's visit uses the network
  bool visitAnyAddress = false;          // a hosting visit lets in peers from any address, not only neighbours
  std::optional<std::string> platform;   // the host's "platformName" field
  std::optional<std::uint64_t> seed;     // default: from the clock at start
  std::string screenshot;                // non-empty: screenshot mode
  long frames = 1;                       // frames run before the screenshot
  std::string script;                    // runner script run before those frames
  platform::desktop::GlRequest gl = platform::desktop::GlRequest::CoreThenEs;
  bool verbose = false;  // host calls, frame times and sound state on stderr
  std::string logFile;   // non-empty: the engine's log lines are appended there
  std::string language;  // "zh" or "en" from --lang; empty: the stored or the system's
  bool startInRoom = false;  // --room: past the loader at once, as its start control leads
  std::string assetsRoot;
};

// The player's language setting in the store (a string, "zh" or "en").
inline constexpr std::string_view kLanguagePref = "Language_Pref";

// The language to play in: `options.language` when given (then also set
// under kLanguagePref; the caller saves the store), else the stored setting,
// else the system's: "zh" for a Chinese locale (LC_ALL, LC_MESSAGES, LANG,
// first set wins), "en" for any other, "zh" with none set.
std::string ChooseLanguage(const DesktopOptions& options, platform::PreferenceStore& prefs);

// Appends every line `log` keeps from now on to `file`, one per line,
// flushed as written. False (nothing changes) when the file cannot be opened.
bool AppendLogTo(platform::Log& log, const std::string& file);

// Parses argv. Returns an exit status when the program should stop at once
// (0 after --help; kExitFailure after one line on stderr for any bad option,
// a missing --assets folder or an unreadable --script), nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, DesktopOptions* options);

// The one line printed when there is no display; `why` says what is missing.
std::string NoDisplayMessage(const std::string& why);

}  // namespace desktop_app
