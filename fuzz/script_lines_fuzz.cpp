// Fuzz target: runner script lines, in process, against a fresh engine.
// Each input is a script; every line goes through the runner's parser and
// commands, and the figures are checked after each line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "invariants.h"

namespace {

// False for inputs that would only show a known fault again (see known_faults.txt)
// or that run more frames than one input may.
bool Runnable(const std::string& text, const std::vector<std::string>& lines) {
  if (harness::IsKnownFault("invalid-utf8") && !harness::IsValidUtf8(text)) return false;
  long frames = 0;
  for (const auto& line : lines) {
    if (harness::IsKnownFault("quadratic-get") && line.size() > 256 && line.rfind("get", 0) == 0) return false;
    const long n = harness::FramesOfLine(line);
    if (n < 0 || (frames += n) > harness::kFrameBudget) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = harness::SplitLines(text);
  if (!Runnable(text, lines)) return -1;
  harness::FreshRunner fresh;
  sim::SimRunner& runner = *fresh.runner;
  for (const auto& line : lines) {
    runner.RunLine(line);
    harness::RequireFigures(runner.engine(), text);
    if (runner.quitRequested()) break;
  }
  return 0;
}
