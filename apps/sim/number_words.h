#pragma once
// Numbers written as words: script arguments and command-line values. The
// whole word is the number, in decimal: no blanks around it, nothing after
// it. A leading "+" is allowed ("clock +58").
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

// A whole number that fits a long long; nullopt for anything else.
std::optional<long long> ParseInteger(std::string_view word);
// A whole number from 0 up to 2^64 - 1 (a seed); nullopt for anything else,
// a minus sign included.
std::optional<std::uint64_t> ParseUnsigned(std::string_view word);
// A finite number ("1.5", "-2", "1e-3", ".5"); nullopt for anything else,
// "inf", "nan", hexadecimal and numbers beyond the range of a double
// included. Read with std::from_chars where the standard library has it for
// floating point, else with ParseNumberByStrtod.
std::optional<double> ParseNumber(std::string_view word);
// ParseNumber's reading through the C library's strtod (in the "C" locale,
// which the programs never change), for standard libraries without a
// floating-point std::from_chars (the browser build's libc++ 13). It gives
// the same answers; the tests hold both to one table.
std::optional<double> ParseNumberByStrtod(std::string_view word);

}  // namespace sim
