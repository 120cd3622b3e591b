#pragma once
// The headless runner: plays the game without a window from a script and
// prints what a test needs as JSON lines. The command language is one table
// in sim_runner.cpp, listed by CommandHelp() and in the README; it only ever
// grows.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "number_words.h"
#include "platform/core/engine.h"

namespace sim {

struct SimOptions {
  std::string prefsFile;          // empty: a fresh in-memory store
  std::uint64_t seed = 0;
  std::string clock = "2024-01-01 00:00:00";
  std::optional<std::string> platform;  // the host's "platformName" field
  int screenWidth = 1280, screenHeight = 720;
  std::string orientation = "landscape-left";
  double dt = 1.0 / 60.0;  // default frame time, seconds, > 0 and <= SimRunner::kMaxFrameSeconds
  std::string assetsRoot;
  std::string language;  // the player's language ("zh", "en"); empty: the game's own Chinese
  // The network link of a visit, only when asked for (--visit-port or
  // --visit-listen): a run without them has an in-memory link that can host
  // but never reaches a peer, so no script or soak sends a packet anywhere.
  bool visitNetwork = false;
  int visitPort = 25000;    // UDP port a visit hosts on and joins (1..65535)
  std::string visitListen;  // IPv4 address a hosting visit listens on; empty: every address
  bool visitAnyAddress = false;  // a hosting visit lets in peers from any address, not only neighbours
};

class SimRunner {
 public:
  // The most frames one command runs (frames, wait, key, drag).
  static constexpr long kMaxFramesPerCommand = 10'000'000;
  // The longest frame, seconds (--dt, frames N DT): an hour, far inside a
  // float, whose frame time the game's figures are computed in.
  static constexpr double kMaxFrameSeconds = 3600.0;

  // Output lines go to `out`; diagnostics (store recovery, the first failed
  // save of the run) to `diagnostics`.
  SimRunner(SimOptions options, std::ostream& out, std::ostream& diagnostics);
  ~SimRunner();

  // Sets up the engine and loads scene 0. An error here means no run.
  platform::Status Start();
  // Runs one script line; a bad line prints an error line and counts.
  void RunLine(const std::string& line);
  // Runs lines until the end or `quit`.
  void RunScript(std::istream& in);

  int errorCount() const { return errors_; }
  bool quitRequested() const { return quit_; }
  platform::Engine& engine() { return *engine_; }

  // The command language, one command per line, for --help.
  static std::string CommandHelp();

 private:
  using Words = std::vector<std::string>;
  using Handler = void (SimRunner::*)(const Words&);
  // One command of the script language, listed once: --help, dispatch and
  // the answer to a wrong number of words all read it.
  struct Command {
    std::string_view name;
    int minArguments, maxArguments;  // words after the name
    std::string_view usage;          // "frames N [DT]"
    std::string_view help;
    Handler run;
  };
  static std::span<const Command> Commands();

  void Error(const std::string& text);
  // "usage: ..." of the command being run, for arguments that do not read.
  void UsageError();
  void Print(const platform::Json& line);
  void RunFrames(long count, double dt);
  void ReportUndelivered();

  void CmdLoad(const Words&);
  void CmdFrames(const Words&);
  void CmdWait(const Words&);
  void CmdWaitReal(const Words&);
  void CmdPress(const Words&);
  void CmdMove(const Words&);
  void CmdRelease(const Words&);
  void CmdKey(const Words&);
  void CmdKeyboard(const Words&);
  void CmdHostAnswer(const Words&);
  void CmdHostMessage(const Words&);
  void CmdClock(const Words&);
  void CmdPause(const Words&);
  void CmdResume(const Words&);
  void CmdQuit(const Words&);
  void CmdSetPref(const Words&);
  void CmdPrefs(const Words&);
  void CmdSave(const Words&);
  void CmdGet(const Words&);
  void CmdDump(const Words&);
  void CmdScene(const Words&);
  void CmdLog(const Words&);
  void CmdHostCalls(const Words&);
  void CmdTap(const Words&);
  void CmdTapAt(const Words&);
  void CmdDrag(const Words&);
  void TapPixel(glm::vec2 pixel);

  SimOptions options_;
  std::ostream& out_;
  std::ostream& diagnostics_;
  std::unique_ptr<platform::Engine> engine_;
  platform::ManualClock* clock_ = nullptr;     // owned by the engine
  platform::RecordingHost* host_ = nullptr;    // owned by the engine
  const Command* running_ = nullptr;
  int errors_ = 0;
  bool quit_ = false;
};

}  // namespace sim
