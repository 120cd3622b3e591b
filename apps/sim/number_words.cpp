/*
 * Reads a word as a number only if the parser consumes all of it. The integer readers share one
 * template over std::from_chars, while floating point uses from_chars or strtod depending on the
 * standard library. Both routes strip one plus sign first and drop non-finite results last, and
 * the strtod route refuses beforehand what from_chars would not take.
 */
#include "number_words.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace sim {

namespace {

// std::from_chars takes no "+"; one is allowed before a digit or a point.
std::string_view WithoutPlus(std::string_view word) {
  // "+58" becomes "58". "+-5" stays whole and fails later; stripped, it would pass as -5. A lone
  // "+" stays too.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
  return word;
}

template <class T>
std::optional<T> ParseWhole(std::string_view word) {
  word = WithoutPlus(word);
  T value{};
  // The end pointer shows where reading stopped: for "12a" it points at the "a", so the word is
  // refused. Values too large for T set ec.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Needed because from_chars and strtod both accept "inf" and "nan".
std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<long long> ParseInteger(std::string_view word) { return ParseWhole<long long>(word); }

std::optional<std::uint64_t> ParseUnsigned(std::string_view word) { return ParseWhole<std::uint64_t>(word); }

std::optional<double> ParseNumber(std::string_view word) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  word = WithoutPlus(word);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return Finite(value);
#else
  return ParseNumberByStrtod(word);
#endif
}

std::optional<double> ParseNumberByStrtod(std::string_view word) {
  word = WithoutPlus(word);
  // strtod also skips leading blanks, takes a second "+" and reads
  // hexadecimal; from_chars does none of these.
  if (word.empty() || std::isspace(static_cast<unsigned char>(word[0])) || word[0] == '+' ||
      word.find_first_of("xX") != std::string_view::npos)
    return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string text(word);
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would spoil a good
  // number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return Finite(value);
}

}  // namespace sim
