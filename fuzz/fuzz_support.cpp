/*
 * Gives a fuzz target its runner, a price in frames for a script line, and a way to stop on a
 * broken rule. FramesOfLine works from the split words alone, so a line can be priced before it is
 * run. RequireFigures hands whatever CheckFigures finds to Fail, which prints it with the input
 * and aborts.
 */
#include "fuzz_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "invariants.h"
#include "script.h"

namespace harness {

FreshRunner::FreshRunner(const std::string& prefsFile) {
  sim::SimOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  options.prefsFile = prefsFile;
  runner = std::make_unique<sim::SimRunner>(options, out, diagnostics);
  if (platform::Status s = runner->Start(); !s) {
    std::fprintf(stderr, "the runner does not start: %s\n", s.message().c_str());
    std::abort();
  }
}

// A final '\n' adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

// A whole word as a number (the budget only needs a fair reading, not the runner's).
std::optional<double> WordNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" fails the end test; infinities and
  // NaN are refused as well.
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

long FramesOfLine(const std::string& line) {
  const sim::SplitResult split = sim::SplitScriptLine(line);
  const auto& w = split.words;
  if (!split.error.empty() || w.empty()) return 0;
  auto count = [](const std::string& word) -> long {
    auto n = WordNumber(word);
    // The range is tested before the cast, because converting a double that does not fit a long is
    // undefined. A fraction is cut: 2.7 counts as 2.
    return n && *n >= 0 && *n <= kFrameBudget ? static_cast<long>(*n) : -1;
  };
  if (w[0] == "frames" && w.size() >= 2) return count(w[1]);
  if (w[0] == "key") return w.size() >= 3 ? count(w[2]) : 1;
  if (w[0] == "drag" && w.size() == 6) {
    const long n = count(w[5]);
    return n < 0 ? -1 : n + 2;
  }
  if (w[0] == "wait" && w.size() == 2) {
    auto seconds = WordNumber(w[1]);
    if (!seconds) return 0;
    // A part frame counts as a whole one: 0.51 s is 30.6 frames, so 31.
    const double frames = std::ceil(*seconds * 60.0);
    return frames >= 0 && frames <= kFrameBudget ? static_cast<long>(frames) : -1;
  }
  if (w[0] == "tap" || w[0] == "tap-at") return 2;
  return 0;
}

void Fail(const std::vector<std::string>& broken, std::string_view input) {
  std::fprintf(stderr, "==== broken invariant after input of %zu bytes:\n", input.size());
  for (const auto& line : broken) std::fprintf(stderr, "  %s\n", line.c_str());
  // A string_view need not end in a NUL, so its length goes in as the precision.
  std::fprintf(stderr, "---- input:\n%.*s\n----\n", static_cast<int>(input.size()), input.data());
  std::abort();
}

void RequireFigures(platform::Engine& engine, std::string_view input) {
  if (auto broken = CheckFigures(engine); !broken.empty()) Fail(broken, input);
}

}  // namespace harness
