#pragma once
// Helpers of the fuzz targets: a fresh runner on an in-memory store, the
// frame budget of one input, and stopping with a message a human can act on.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim_runner.h"

namespace harness {

// Most frames one fuzz input may run, so that one input stays well under a
// second; inputs that ask for more are rejected, not run.
inline constexpr long kFrameBudget = 1200;

// A started runner on a fresh in-memory store (or on `prefsFile`), output
// kept in memory. Stops the process when the runner cannot start: the game
// itself is broken then, whatever the input.
struct FreshRunner {
  std::ostringstream out, diagnostics;
  std::unique_ptr<sim::SimRunner> runner;
  explicit FreshRunner(const std::string& prefsFile = {});
};

// The lines of `text` (split at '\n'; a '\r' before it is kept).
std::vector<std::string> SplitLines(std::string_view text);

// Frames the script line would run (0 for commands that run none); -1 when
// it asks for more than the budget or cannot be read (the runner rejects it).
long FramesOfLine(const std::string& line);

// Writes what broke and which input, then aborts so libFuzzer keeps the input.
[[noreturn]] void Fail(const std::vector<std::string>& broken, std::string_view input);

// CheckFigures, failing the input when one breaks.
void RequireFigures(platform::Engine& engine, std::string_view input);

}  // namespace harness
