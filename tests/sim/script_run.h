#pragma once
// Running scripts through the runner in this process, for the runner's test
// files: a Session keeps one game between scripts, so a test reads each
// field by its path right where it matters.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim::testing {

// A runner in this process (assets from this repository unless set); each
// Run plays more lines on the same game.
class Session {
 public:
  explicit Session(SimOptions options = {}) {
    if (options.assetsRoot.empty()) options.assetsRoot = BABYCARE_ASSETS_DIR;
    runner_ = std::make_unique<SimRunner>(options, out_, diagnostics_);
    started_ = static_cast<bool>(runner_->Start());
  }
  bool started() const { return started_; }
  // Error lines so far, of every Run and Get.
  int errors() const { return runner_->errorCount(); }
  SimRunner& runner() { return *runner_; }

  // Runs the lines and returns what they printed.
  std::vector<platform::Json> Run(const std::string& script) {
    out_.str("");
    std::istringstream in(script);
    runner_->RunScript(in);
    return JsonLines(out_.str());
  }
  // The value at OBJECT.PART.FIELD now, or null (and a test failure with
  // the runner's answer) when there is none.
  platform::Json Get(const std::string& path) {
    const std::vector<platform::Json> lines = Run("get \"" + path + "\"\n");
    if (lines.size() != 1 || !lines[0].contains("value")) {
      ADD_FAILURE() << "get " << path << ": " << (lines.empty() ? platform::Json() : lines[0]).dump();
      return nullptr;
    }
    return lines[0]["value"];
  }

 private:
  std::ostringstream out_, diagnostics_;
  std::unique_ptr<SimRunner> runner_;
  bool started_ = false;
};

// A whole script's output, for tests of what the runner prints.
struct ScriptRun {
  std::vector<platform::Json> lines;   // every output line
  std::vector<platform::Json> values;  // the values of its `get` lines
  int errors = 0;                      // error lines
};

// Starts a runner with `options` (assets from this repository unless set),
// runs `script` and collects what it printed.
inline ScriptRun RunInProcess(const std::string& script, SimOptions options = {}) {
  Session session(std::move(options));
  EXPECT_TRUE(session.started());
  ScriptRun run{session.Run(script), {}, session.errors()};
  run.values = GetValues(run.lines);
  return run;
}

// The text of the repository's runner script assets/scripts/NAME (empty when absent).
inline std::string AssetScript(const std::string& name) {
  std::ifstream file(std::string(BABYCARE_ASSETS_DIR) + "/scripts/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The build indices that the `scene` lines among `lines` print, in order.
inline std::vector<int> ScenesOf(const std::vector<platform::Json>& lines) {
  std::vector<int> scenes;
  for (const platform::Json& line : lines)
    if (line.contains("scene")) scenes.push_back(line["scene"]["index"].get<int>());
  return scenes;
}

// The values of the `get PATH` lines among `lines`, in order (a script run
// by the program, where no Session can ask).
inline std::vector<platform::Json> ValuesOf(const std::vector<platform::Json>& lines, const std::string& path) {
  std::vector<platform::Json> values;
  for (const platform::Json& line : lines)
    if (line.contains("get") && line["get"] == path) values.push_back(line["value"]);
  return values;
}

}  // namespace sim::testing
