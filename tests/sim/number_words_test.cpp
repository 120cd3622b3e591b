// Number words of scripts and command lines: the whole word is the number.
#include "number_words.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace sim {
namespace {

// Both readers run over one table, so neither can accept a word the other refuses. An empty
// optional means refused. Plain strtod skips leading space, reads hex, inf and nan, and stops
// quietly at the x of "1x", so those rows pin what its wrapper has to reject.
TEST(NumberWordsTest, DecimalNumbersReadTheSameThroughBothReaders) {
  struct Case {
    const char* word;
    std::optional<double> value;
  };
  // "1e999" is too large for a double and must come back empty, not as infinity.
  const Case cases[] = {
      {"1.5", 1.5},     {"-2", -2.0},    {"+58", 58.0}, {"1e-3", 0.001}, {".5", 0.5}, {"5.", 5.0},      {"0", 0.0},
      {"-0.25", -0.25}, {"1E3", 1000.0}, {"", {}},      {"+", {}},       {"-", {}},   {".", {}},        {"1x", {}},
      {" 1", {}},       {"1 ", {}},      {"+-1", {}},   {"++1", {}},     {"--1", {}}, {"0x10", {}},     {"inf", {}},
      {"-inf", {}},     {"nan", {}},     {"1e999", {}}, {"1e", {}},      {"1,5", {}}, {"\xd9\xa1", {}},
  };
  for (const Case& c : cases) {
    // Comparing optionals checks presence and value together: a refused "5." fails just as a wrong
    // 5.0 would.
    EXPECT_EQ(ParseNumber(c.word), c.value) << '"' << c.word << '"';
    EXPECT_EQ(ParseNumberByStrtod(c.word), c.value) << '"' << c.word << "\" through strtod";
  }
}

TEST(NumberWordsTest, WholeNumbersFitTheirTypeOrAreRefused) {
  // Each limit is paired with its neighbour: 9223372036854775807 fits, one more is refused instead
  // of wrapping.
  const std::pair<const char*, std::optional<long long>> integers[] = {
      {"42", 42},
      {"+7", 7},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", {}},
      {"1.5", {}},
      {"1e3", {}},
      {"", {}},
      {"+", {}},
      {"7 ", {}},
      {"0x1", {}},
  };
  for (const auto& [word, value] : integers) EXPECT_EQ(ParseInteger(word), value) << '"' << word << '"';

  // "-1" matters because strtoull would turn it into UINT64_MAX without an error.
  const std::pair<const char*, std::optional<std::uint64_t>> seeds[] = {
      {"0", 0u}, {"18446744073709551615", UINT64_MAX}, {"18446744073709551616", {}}, {"-1", {}}, {"+3", 3u},
  };
  for (const auto& [word, value] : seeds) EXPECT_EQ(ParseUnsigned(word), value) << '"' << word << '"';
}

}  // namespace
}  // namespace sim
