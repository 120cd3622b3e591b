#include "platform/core/random.h"

#include <cmath>

namespace platform {

namespace {

constexpr std::uint32_t kValueSteps = 1u << 24;  // float's 24-bit significand

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields four zero words in a row, which xoshiro forbids.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::Next() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

std::uint32_t Random::Below(std::uint64_t bound) {
  // Lemire's method on the top 32 bits: the high half of x * bound is the
  // result; low halves under 2^32 mod bound are redrawn to remove the bias.
  const std::uint64_t threshold = ((1ull << 32) - bound) % bound;
  for (;;) {
    const std::uint64_t x = Next() >> 32;
    const std::uint64_t m = x * bound;
    if ((m & 0xFFFFFFFFull) >= threshold) return static_cast<std::uint32_t>(m >> 32);
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::int64_t span = static_cast<std::int64_t>(maxExclusive) - minInclusive;  // 1 .. 2^32 - 1
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(span))));
}

float Random::Value() { return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps); }

float Random::Range(float minInclusive, float maxInclusive) {
  if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive) || maxInclusive < minInclusive) {
    return minInclusive;
  }
  // In double both products are exact (24-bit by 25-bit significands) and
  // nothing overflows for finite bounds, so t = 0 and t = 1 give the bounds
  // exactly; rounding to float cannot pass a bound, as both are floats.
  const double t = Value();
  return static_cast<float>(static_cast<double>(minInclusive) * (1.0 - t) + static_cast<double>(maxInclusive) * t);
}

}  // namespace platform
