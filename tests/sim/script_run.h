#pragma once
// Running a script through the runner in this process, for the runner's
// test files.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim::testing {

struct ScriptRun {
  std::vector<platform::Json> lines;   // every output line
  std::vector<platform::Json> values;  // the values of its `get` lines
  int errors = 0;                      // error lines
};

// Starts a runner with `options` (assets from this repository unless set),
// runs `script` and collects what it printed.
inline ScriptRun RunInProcess(const std::string& script, SimOptions options = {}) {
  if (options.assetsRoot.empty()) options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::ostringstream out, diagnostics;
  SimRunner runner(options, out, diagnostics);
  EXPECT_TRUE(runner.Start());
  std::istringstream in(script);
  runner.RunScript(in);
  ScriptRun run{JsonLines(out.str()), {}, runner.errorCount()};
  run.values = GetValues(run.lines);
  return run;
}

}  // namespace sim::testing
