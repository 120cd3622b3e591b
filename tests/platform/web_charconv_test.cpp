// The browser build's floating-point to_chars (its libc++ has none) must
// print exactly what the standard library prints here: the runner's output
// and the stored texts are compared across the two builds.
#include "platform/web/compat/charconv"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Standard gives the reference text and Ours the text under test, and the tests compare the two as
// strings. With no format or precision, std::to_chars writes the shortest text that reads back as
// the same value. It adds no terminator, so the string ends at result.ptr. The 64 bytes leave
// ample room: a long double-precision case such as -1.7976931348623157e+308 takes 24 characters.
template <class T>
std::string Standard(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class T>
std::string Ours(T value) {
  char buffer[64];
  // 9 and 17 are max_digits10 of float and double, the significant digits that are enough to tell
  // any two values apart.
  const auto result =
      babycare_compat::ShortestToChars(buffer, buffer + sizeof buffer, value, std::is_same_v<T, float> ? 9 : 17);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(buffer, result.ptr);
}

TEST(WebCharconvTest, ChosenValuesPrintAsTheStandardLibraryPrintsThem) {
  // Several values sit where fixed and scientific notation compete on length. 1e-5 is shorter as
  // 1e-05 than as 0.00001, while 0.000123 and 1.23e-04 both take eight characters and the tie goes
  // to fixed. 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so the literal is
  // already rounded to ...992.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.1,
                           0.5,
                           100.0,
                           1234.5,
                           1e21,
                           1e22,
                           123456789.0,
                           1e-5,
                           1e-7,
                           0.3,
                           2.0 / 3.0,
                           1e300,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           9007199254740993.0,
                           0.000123,
                           1e16,
                           1e15};
  for (double v : values) {
    EXPECT_EQ(Ours(v), Standard(v)) << "double " << Standard(v);
    // Narrowing adds new cases: with IEEE floats 1e300 becomes infinity and 5e-324 becomes zero.
    const float f = static_cast<float>(v);
    EXPECT_EQ(Ours(f), Standard(f)) << "float " << Standard(f);
  }
  EXPECT_EQ(Ours(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(Ours(-std::numeric_limits<float>::quiet_NaN()), "-nan");
}

// Every bit pattern is as likely as any other: all exponents, both signs.
TEST(WebCharconvTest, RandomBitPatternsPrintAsTheStandardLibraryPrintsThem) {
  // The fixed seed repeats the same values on each run, so a mismatch can be reproduced.
  std::mt19937_64 random(20240101);
  int floatMismatches = 0, doubleMismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    const auto bits = random();
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const double d = std::bit_cast<double>(bits);
    // The counter goes up only after the texts differ, so the first five mismatches are printed
    // and later ones are merely counted for the totals below.
    if (std::isfinite(f) && Ours(f) != Standard(f) && ++floatMismatches <= 5)
      ADD_FAILURE() << "float " << Standard(f) << " printed as " << Ours(f);
    if (std::isfinite(d) && Ours(d) != Standard(d) && ++doubleMismatches <= 5)
      ADD_FAILURE() << "double " << Standard(d) << " printed as " << Ours(d);
  }
  EXPECT_EQ(floatMismatches, 0);
  EXPECT_EQ(doubleMismatches, 0);
}

TEST(WebCharconvTest, ATooSmallBufferIsReportedNotOverrun) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // 1234.5 needs six characters but the range ends after three. The fourth byte lies outside it as
  // a guard, and a failed call must return the end of the range as ptr.
  const auto result = babycare_compat::ShortestToChars(buffer, buffer + 3, 1234.5, 17);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + 3);
  EXPECT_EQ(buffer[3], 'x');
}

}  // namespace
