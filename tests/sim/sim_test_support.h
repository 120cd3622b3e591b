#pragma once
// Helpers shared by the runner's test files: reading JSON output lines and
// running the babycare-sim program on a script.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "temp_folder.h"

namespace sim::testing {

// Every non-empty line of the runner's output, parsed.
inline std::vector<platform::Json> JsonLines(const std::string& text) {
  std::vector<platform::Json> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(platform::Json::parse(line));
  return lines;
}

// The values of the `get` lines among `lines`, in order.
inline std::vector<platform::Json> GetValues(const std::vector<platform::Json>& lines) {
  std::vector<platform::Json> values;
  for (const platform::Json& line : lines)
    if (line.contains("get")) values.push_back(line["value"]);
  return values;
}

struct ProgramRun {
  std::vector<platform::Json> lines;
  int exitCode = -1;
};

// Runs babycare-sim with `arguments` on `script` (written to a temporary
// file) and collects its output lines and exit status.
inline ProgramRun RunProgram(const std::string& arguments, const std::string& script) {
  const test_support::TempFolder folder("babycare-sim-script");
  const std::filesystem::path file = folder / "script.sim";
  std::ofstream(file) << script;
  const std::string command = std::string(BABYCARE_SIM_PATH) + " " + arguments + " --script " + file.string();
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.lines = JsonLines(output);
  return run;
}

struct CommandLineRun {
  int exitCode = -1;
  std::string out, err;  // what the program wrote on stdout and stderr
};

// Runs babycare-sim with `arguments` and an empty standard input.
inline CommandLineRun RunCommandLine(const std::string& arguments) {
  static int counter = 0;
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() /
      ("babycare-sim-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".txt");
  const std::string command = std::string(BABYCARE_SIM_PATH) + " " + arguments + " </dev/null 2>" + errFile.string();
  CommandLineRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace sim::testing
