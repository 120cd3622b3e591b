#pragma once
// Log: the engine's debug log, with one global on/off switch.
//
// While enabled, every Debug() line is kept (for tests, the headless runner
// and an on-screen console to take) and handed to the echo, if one is set.
// While disabled, lines are dropped: neither kept nor echoed.
//
// Bounded: at most kMaxLines untaken lines are kept. When a new line would go
// past that, the oldest kDiscardBatch lines are discarded at once (so a log
// nobody takes costs constant time per line) and counted in DiscardedLines().
// One thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/status.h"

namespace platform {

class Log {
 public:
  // Most untaken lines kept.
  static constexpr std::size_t kMaxLines = 10000;
  // Oldest lines discarded together when the log is full (1..kMaxLines).
  static constexpr std::size_t kDiscardBatch = kMaxLines / 8;

  // Keeps and echoes `line` while enabled; does nothing while disabled.
  void Debug(std::string line);
  // Logs "`doing`: REASON" when `status` failed; for results the caller can
  // do nothing more about (the game goes on either way).
  void IfFailed(const Status& status, std::string_view doing);

  // The switch; a new Log is enabled.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // The lines kept since the last take, oldest first; empties the log and
  // resets DiscardedLines().
  std::vector<std::string> TakeLines();
  // The same lines without taking them; valid until the next Debug/Take.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines lost to the bound since the last take.
  std::size_t DiscardedLines() const { return discarded_; }

  // Called with each kept line as it is logged (e.g. to print it); an empty
  // function turns echoing off. The echo must not log to this Log.
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

 private:
  bool enabled_ = true;
  std::vector<std::string> lines_;
  std::size_t discarded_ = 0;
  std::function<void(const std::string&)> echo_;
};

}  // namespace platform
