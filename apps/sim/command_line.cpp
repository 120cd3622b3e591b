/*
 * Checks command-line values before anything is started. ParseCommandLine() turns CLI11's
 * exceptions into an optional exit status, and the other functions return a Status whose message
 * names the option and the bad value. Callers print that message and choose the exit status
 * themselves.
 */
#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "number_words.h"

namespace sim {

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv, std::string_view program, std::ostream& out,
                                    std::ostream& err) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with the exit code for success; cli.exit() then prints
    // the help text.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e, out, err);  // --help
    // CLI11's own exit codes (104, 109...) would tell a caller nothing: one status for every bad option.
    err << program << ": " << e.what() << " (see --help)\n";
    return kExitBadCommandLine;
  }
  return std::nullopt;
}

platform::Status ParseScreenSize(std::string_view text, int* width, int* height) {
  const auto bad = [&] {
    return platform::Status::Error("bad --screen \"" + std::string(text) + "\", expected WxH with sides from 1 to " +
                                   std::to_string(kMaxScreenSide) + " pixels");
  };
  // Splits at the first x: "1280x720" gives 1280 and 720, while "640x480x2" leaves "480x2", which
  // is no integer. Both halves must parse before their first characters are looked at below, so
  // neither can be empty there.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return bad();
  const std::optional<long long> w = ParseInteger(text.substr(0, x));
  const std::optional<long long> h = ParseInteger(text.substr(x + 1));
  // Signs are no part of a size: "+640x480" is as wrong as "-640x480".
  if (!w || !h || text[0] == '+' || text[x + 1] == '+' || *w < 1 || *h < 1 || *w > kMaxScreenSide ||
      *h > kMaxScreenSide)
    return bad();
  *width = static_cast<int>(*w);
  *height = static_cast<int>(*h);
  return platform::Status::Ok();
}

platform::Status ParseSeed(std::string_view text, std::uint64_t* seed) {
  // One leading plus passes, so "+7" is seed 7; "-1" is refused rather than wrapped round to a
  // huge value.
  const std::optional<std::uint64_t> value = ParseUnsigned(text);
  if (!value)
    return platform::Status::Error("bad --seed \"" + std::string(text) +
                                   "\", expected a whole number from 0 to 18446744073709551615");
  *seed = *value;
  return platform::Status::Ok();
}

platform::Status CheckScriptFile(const std::string& path) {
  std::error_code ec;
  // Tested first because some systems open a folder as a stream without complaint. With an error
  // code, a missing path gives false instead of throwing and falls through to the open below.
  if (std::filesystem::is_directory(path, ec))
    return platform::Status::Error("--script " + path + " is a folder, not a script file");
  // Opened only to see that it can be; nothing is read, which keeps a pipe's contents for the real
  // run.
  std::ifstream in(path);
  if (!in) return platform::Status::Error("cannot read script " + path + ": " + std::strerror(errno));
  return platform::Status::Ok();
}

platform::Status CheckAssetsFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return platform::Status::Ok();
  // Only picks the wording; the path is refused either way.
  const bool exists = std::filesystem::exists(path, ec);
  return platform::Status::Error("--assets " + path + (exists ? " is not a folder" : ": no such folder"));
}

}  // namespace sim
