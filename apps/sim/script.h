#pragma once
// Splitting of runner script lines into words.
//
// Words are separated by blanks. A word in double quotes may hold blanks;
// inside quotes \" is a quote and \\ a backslash. A '#' outside quotes starts
// a comment that runs to the end of the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct SplitResult {
  std::vector<std::string> words;
  std::string error;  // empty when the line is well formed
};

SplitResult SplitScriptLine(std::string_view line);

}  // namespace sim
