// Fuzz target: runner script lines, in process, against a fresh engine.
// Each input is a script; every line goes through the runner's parser and
// commands (up to the frame budget), and the figures are checked after each line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "invariants.h"

namespace {

// How many of the lines one input runs: none for inputs that would only
// show a known fault again (see known_faults.txt), else the lines up to the
// first that would pass the frame budget, so a long script (a scene's whole
// runner script as a seed) still plays its start.
std::size_t RunnableLines(const std::string& text, const std::vector<std::string>& lines) {
  if (harness::IsKnownFault("invalid-utf8") && !harness::IsValidUtf8(text)) return 0;
  long frames = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (harness::IsKnownFault("quadratic-get") && line.size() > 256 && line.rfind("get", 0) == 0) return 0;
    const long n = harness::FramesOfLine(line);
    if (n < 0 || (frames += n) > harness::kFrameBudget) return i;
  }
  return lines.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = harness::SplitLines(text);
  const std::size_t runnable = RunnableLines(text, lines);
  if (runnable == 0) return -1;
  harness::FreshRunner fresh;
  sim::SimRunner& runner = *fresh.runner;
  for (std::size_t i = 0; i < runnable; ++i) {
    runner.RunLine(lines[i]);
    harness::RequireFigures(runner.engine(), text);
    if (runner.quitRequested()) break;
  }
  return 0;
}
