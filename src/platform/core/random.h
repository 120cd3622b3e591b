#pragma once
// Random: a small seeded random number generator that gives the same numbers
// for the same seed on every platform, compiler and standard library
// (xoshiro256** seeded through splitmix64; the mappings to ranges are this
// file's own, no std:: distributions). Replays and tests rely on that.
// Not for secrets. One generator per thread.
#include <cstdint>

namespace platform {

class Random {
 public:
  // Same as Seed(seed).
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }

  // Restarts the sequence; equal seeds give equal sequences.
  void Seed(std::uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive), without bias; returns
  // minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);

  // Uniform float in [minInclusive, maxInclusive], both ends reachable
  // (Value() hitting 0 or 1). Returns minInclusive when
  // maxInclusive < minInclusive or either bound is not finite.
  float Range(float minInclusive, float maxInclusive);

  // Uniform float in [0, 1], both ends included: one of the 2^24 + 1 values
  // k / 2^24, so every result is exact and 0 and 1 come up like any other.
  float Value();

 private:
  std::uint64_t Next();
  // Uniform in [0, bound), bound >= 1, by multiply-shift with rejection.
  std::uint32_t Below(std::uint64_t bound);

  std::uint64_t state_[4];
};

}  // namespace platform
