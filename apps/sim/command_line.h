#pragma once
// What the command lines of babycare-sim and babycare share. Every bad option
// is one line on stderr, "PROGRAM: what is wrong", and exit status 2; --help
// prints the options on stdout and exits 0.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace CLI {
class App;
}

namespace sim {

inline constexpr int kExitBadCommandLine = 2;
// The largest --screen side accepted, in pixels (a 16384-pixel GL texture is
// the most a desktop driver promises to draw into).
inline constexpr int kMaxScreenSide = 16384;

// Parses argv into `cli`'s options. Nullopt to go on; else the exit status:
// 0 after --help (printed on `out`), kExitBadCommandLine after one line on
// `err` naming `program` and what is wrong.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv, std::string_view program, std::ostream& out,
                                    std::ostream& err);

// "WxH": two whole numbers from 1 to kMaxScreenSide joined by "x", nothing
// else. Writes the size only on success.
platform::Status ParseScreenSize(std::string_view text, int* width, int* height);
// --seed: a whole number from 0 to 2^64 - 1.
platform::Status ParseSeed(std::string_view text, std::uint64_t* seed);
// A --script that can be read: an error for a folder, a missing file or one
// that cannot be opened. Pipes and devices are fine ("--script /dev/stdin").
platform::Status CheckScriptFile(const std::string& path);
// An --assets folder: an error unless it names a folder.
platform::Status CheckAssetsFolder(const std::string& path);

}  // namespace sim
