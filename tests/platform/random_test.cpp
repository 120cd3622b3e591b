/*
 * Pins down the behaviour of Random: equal seeds give equal sequences, the numbers for a given
 * seed are fixed, and results stay within the bounds asked for. Each test seeds its own
 * generators, so repeated runs draw the same numbers and the statistical limits do not fail by
 * chance. Integer ranges leave out their upper end, while Value() and float ranges can return
 * theirs. Draws advance the generator's state, so the order and number of calls matter wherever
 * two generators or literal results are compared.
 */
#include "platform/core/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace platform {
namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(0, 1000000);
    ASSERT_EQ(x, b.Range(0, 1000000)) << "draw " << i;
    // Once a difference is found, || stops drawing from c. Only a and b must stay in step, so a
    // draw added to one needs its twin on the other.
    differs = differs || x != c.Range(0, 1000000);
    ASSERT_EQ(a.Value(), b.Value());
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
  }
  EXPECT_TRUE(differs) << "another seed gives another sequence";

  a.Seed(42);
  Random fresh(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 100), fresh.Range(0, 100));
}

// Fixed numbers for fixed seeds: they must not change with the compiler,
// the standard library or the platform, or replays and saved games diverge.
TEST(RandomTest, SequenceIsFixedForAllPlatforms) {
  Random r(2024);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(r.Range(0, 1000));
  EXPECT_THAT(ints, ::testing::ElementsAre(55, 782, 72, 159, 773, 244));
  // Hex float literals give the value exactly, so no decimal rounding enters the comparison.
  EXPECT_EQ(r.Value(), 0x1.93ccc4p-2f);
  EXPECT_EQ(r.Range(-10.0f, 10.0f), -0x1.3707dep+2f);

  Random zero;  // the default seed is 0
  EXPECT_EQ(zero.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), 434921269);
}

TEST(RandomTest, IntegerRangeCoversEveryValueAndNeverTheExclusiveEnd) {
  Random r(7);
  std::map<int, int> counts;
  const int draws = 70000;
  for (int i = 0; i < draws; ++i) ++counts[r.Range(-3, 4)];
  // Seven distinct keys with -3 lowest and 3 highest leave no gap. Each is expected 70000 / 7 =
  // 10000 times, give or take 1000.
  ASSERT_EQ(counts.size(), 7u);
  EXPECT_EQ(counts.begin()->first, -3);
  EXPECT_EQ(counts.rbegin()->first, 3);
  for (const auto& [value, count] : counts) {
    EXPECT_NEAR(count, draws / 7, draws / 7 / 10) << "value " << value;
  }
}

TEST(RandomTest, IntegerRangeHandlesTheWidestAndNarrowestSpans) {
  Random r(11);
  const int lo = std::numeric_limits<int>::min();
  const int hi = std::numeric_limits<int>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span hi - lo is 2^32 - 1, too large for an int.
    const int x = r.Range(lo, hi);
    ASSERT_LT(x, hi);
    negative = negative || x < 0;
    positive = positive || x > 0;
    ASSERT_EQ(r.Range(hi - 1, hi), hi - 1);
    ASSERT_EQ(r.Range(5, 6), 5);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, DegenerateRangesReturnTheMinimum) {
  Random r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.Range(3.0f, 1.0f), 3.0f);
  EXPECT_EQ(r.Range(1.0f, std::nanf("")), 1.0f);
  EXPECT_EQ(r.Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(RandomTest, ValueIsOnTheGridInsideZeroToOne) {
  Random r(5);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // Scaling by 2^24 changes only the exponent, so the product is exact and floor() reveals any
    // finer fraction.
    const float scaled = v * 16777216.0f;
    ASSERT_EQ(scaled, std::floor(scaled)) << "a multiple of 2^-24";
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 1e-4f);
  EXPECT_GT(highest, 1 - 1e-4f);
}

// Seeds whose first Value() is exactly 0 or exactly 1: both ends occur, and
// the float range maps them exactly onto its bounds.
TEST(RandomTest, BothEndsOfTheFloatRangeAreReached) {
  constexpr std::uint64_t kSeedForZero = 15115159;
  constexpr std::uint64_t kSeedForOne = 8280086;
  EXPECT_EQ(Random(kSeedForZero).Value(), 0.0f);
  EXPECT_EQ(Random(kSeedForOne).Value(), 1.0f);
  EXPECT_EQ(Random(kSeedForZero).Range(0.1f, 0.3f), 0.1f);
  EXPECT_EQ(Random(kSeedForOne).Range(0.1f, 0.3f), 0.3f);
  // The width of this range, 2 * big, overflows a float to infinity, yet both bounds must come out
  // exactly.
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(Random(kSeedForZero).Range(-big, big), -big);
  EXPECT_EQ(Random(kSeedForOne).Range(-big, big), big);
}

TEST(RandomTest, FloatRangeStaysInside) {
  Random r(9);
  const float big = std::numeric_limits<float>::max();
  for (int i = 0; i < 100000; ++i) {
    const float x = r.Range(-2.5f, 7.0f);
    ASSERT_GE(x, -2.5f);
    ASSERT_LE(x, 7.0f);
    const float wide = r.Range(-big, big);
    ASSERT_TRUE(std::isfinite(wide));
    // No float lies between these neighbours, so rounding must land on one of the two.
    const float tiny = r.Range(1.0f, std::nextafter(1.0f, 2.0f));
    ASSERT_TRUE(tiny == 1.0f || tiny == std::nextafter(1.0f, 2.0f));
  }
}

}  // namespace
}  // namespace platform
