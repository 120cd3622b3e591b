// Synthesis primitives: seeded noise, the waveforms, envelopes, pitch,
// filters and the level tools the recipes are made of.
#include "platform/desktop/sound_synth.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace platform::desktop::synth {
namespace {

// Checks the synthesis building blocks on short buffers made in memory, so no audio device or
// sound file is involved. Tones and filters are judged by measures taken over many samples, namely
// peak, RMS and zero crossings, while waveforms, envelopes and level tools are compared at points
// worked out by hand. Each test builds its own data and shares only the sample rate and three
// small helpers, so the tests can run in any order.
constexpr int kRate = 48000;

// Counts sign changes between neighbours, with zero taken as positive, so silence gives 0 and a
// sine gives about two per cycle.
int ZeroCrossings(std::span<const float> s) {
  int count = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++count;
  return count;
}

double Rms(std::span<const float> s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Computes the sine directly rather than through Oscillator, so the filter test does not depend on
// the code under test elsewhere.
std::vector<float> SineOf(double hz, double seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
  return s;
}

TEST(SoundSynthTest, NoiseIsSeededAndWithinRange) {
  Noise a(42), b(42), c(43), zero(0);
  bool differs = false;
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    if (x != c.Next()) differs = true;
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    ASSERT_TRUE(std::isfinite(zero.Next()));  // a zero seed does not stick at zero
    sum += x;
  }
  EXPECT_TRUE(differs);
  // The mean of 20000 evenly spread values strays by about 0.004, so 0.03 catches a bias without
  // being tight; the fixed seed makes the result repeat.
  EXPECT_NEAR(sum / 20000.0, 0.0, 0.03);
}

TEST(SoundSynthTest, WaveformsHaveTheirShape) {
  struct Case {
    Wave wave;
    double phase;
    float expected;
  };
  // Phase counts cycles and wraps both ways: 3.25 and -0.75 both land on 0.25, the top of the
  // sine.
  const Case cases[] = {
      {Wave::Sine, 0.0, 0.0f},       {Wave::Sine, 0.25, 1.0f},      {Wave::Sine, 0.75, -1.0f},
      {Wave::Sine, 3.25, 1.0f},      {Wave::Sine, -0.75, 1.0f},     {Wave::Square, 0.25, 1.0f},
      {Wave::Square, 0.75, -1.0f},   {Wave::Triangle, 0.0, 1.0f},   {Wave::Triangle, 0.5, -1.0f},
      {Wave::Triangle, 0.25, 0.0f},  {Wave::Saw, 0.0, -1.0f},       {Wave::Saw, 0.5, 0.0f},
      {Wave::Saw, 0.75, 0.5f},
  };
  Noise noise;
  for (const Case& c : cases)
    EXPECT_NEAR(Oscillator(c.wave, c.phase, noise), c.expected, 1e-6) << static_cast<int>(c.wave) << " at " << c.phase;
}

TEST(SoundSynthTest, EnvelopeRisesDecaysHoldsAndReleasesToZero) {
  const Adsr env{0.1, 0.2, 0.5f, 0.3};
  struct Case {
    double t;
    float expected;
  };
  // In a sound of 1.0 s the 0.3 s release starts at 0.7, so t = 0.85 is halfway down from 0.5,
  // giving 0.25. Likewise t = 0.2 is halfway through the decay from 1 to 0.5, giving 0.75.
  const Case cases[] = {
      {-0.01, 0.0f}, {0.0, 0.0f}, {0.05, 0.5f}, {0.1, 1.0f}, {0.2, 0.75f}, {0.3, 0.5f},
      {0.6, 0.5f},   {0.85, 0.25f}, {1.0, 0.0f}, {1.01, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(env.Level(c.t, 1.0), c.expected, 1e-5) << "t = " << c.t;
  // A sound shorter than its envelope still fades to zero and never passes 1.
  const Adsr longOne{0.5, 0.5, 1.0f, 0.5};
  for (double t = 0.0; t <= 0.4; t += 0.01) EXPECT_LE(longOne.Level(t, 0.4), 1.0f);
  EXPECT_NEAR(longOne.Level(0.4, 0.4), 0.0f, 1e-6);
  const Adsr broken{-1.0, std::numeric_limits<double>::quiet_NaN(), 7.0f, 0.0};
  EXPECT_TRUE(std::isfinite(broken.Level(0.5, 1.0)));
  EXPECT_LE(broken.Level(0.5, 1.0), 1.0f);
}

TEST(SoundSynthTest, ToneHasItsPitchPlaceAndSweep) {
  PcmBuffer pcm = MakePcm(1.0, kRate);
  ASSERT_EQ(pcm.samples.size(), static_cast<std::size_t>(kRate));
  // The all-zero times with a sustain of 1 give a flat envelope, so the tone fills samples 12000
  // to 36000 at full level and its edges are easy to locate.
  AddTone(pcm.samples, kRate, {.start = 0.25, .length = 0.5, .startHz = 440, .endHz = 440, .envelope = {0, 0, 1.0f, 0},
                               .gain = 1.0f});
  const std::span<const float> all(pcm.samples);
  EXPECT_EQ(Peak(all.first(kRate / 4)), 0.0f);  // nothing before its start
  EXPECT_EQ(Peak(all.last(kRate / 4 - 1)), 0.0f);  // nor after its end
  EXPECT_NEAR(ZeroCrossings(all.subspan(kRate / 4, kRate / 2)), 440, 2);  // two per cycle over half a second

  PcmBuffer sweep = MakePcm(1.0, kRate);
  AddTone(sweep.samples, kRate, {.length = 1.0, .startHz = 200, .endHz = 800, .envelope = {0, 0, 1.0f, 0}, .gain = 1.0f});
  const std::span<const float> s(sweep.samples);
  // A straight glide averages 350 Hz in the first half and 650 Hz in the second, about 350 and 650
  // crossings, and 350 * 1.5 = 525 is still below 650.
  EXPECT_LT(ZeroCrossings(s.first(kRate / 2)) * 1.5, ZeroCrossings(s.last(kRate / 2)));

  // A tone running past the buffer is cut; one starting past it adds nothing.
  PcmBuffer shortOne = MakePcm(0.1, kRate);
  AddTone(shortOne.samples, kRate, {.start = 0.05, .length = 5.0, .envelope = {}, .gain = 1.0f});
  AddTone(shortOne.samples, kRate, {.start = 7.0, .length = 1.0, .envelope = {}, .gain = 1.0f});
  // 1e300 seconds fits no integer sample index, and converting such a double is undefined
  // behaviour, so limits must be applied before the conversion.
  AddTone(shortOne.samples, kRate, {.start = 1e300, .length = 1e300, .envelope = {}, .gain = 1.0f});
  AddTone(shortOne.samples, kRate, {.length = 1e300, .startHz = -5, .endHz = 1e300, .envelope = {}, .gain = 1.0f});
  EXPECT_EQ(shortOne.samples.size(), static_cast<std::size_t>(kRate / 10));
  for (float v : shortOne.samples) ASSERT_TRUE(std::isfinite(v));
}

TEST(SoundSynthTest, FiltersPassTheirBandAndStopTheOther) {
  std::vector<float> low = SineOf(100, 0.5), high = SineOf(8000, 0.5);
  const double lowBefore = Rms(low), highBefore = Rms(high);
  LowPass(low, kRate, 1000);
  LowPass(high, kRate, 1000);
  EXPECT_GT(Rms(low) / lowBefore, 0.9);
  EXPECT_LT(Rms(high) / highBefore, 0.25);

  std::vector<float> dc(kRate / 2, 0.5f);
  HighPass(dc, kRate, 200);
  // Only the last sample is checked, because the filter needs time to settle after the jump from
  // nothing to 0.5.
  EXPECT_LT(std::abs(dc.back()), 1e-3f);

  // A cutoff that means nothing leaves the sound alone.
  std::vector<float> same = SineOf(440, 0.1);
  const std::vector<float> before = same;
  LowPass(same, kRate, 0.0);
  // A cutoff equal to the sample rate lies above the 24000 Hz that this rate can represent.
  LowPass(same, kRate, kRate);
  HighPass(same, kRate, -5.0);
  EXPECT_EQ(same, before);
}

TEST(SoundSynthTest, LevelToolsNormaliseFadeAndSurviveBadSamples) {
  std::vector<float> s{0.1f, -0.4f, std::numeric_limits<float>::quiet_NaN(), 0.2f,
                       std::numeric_limits<float>::infinity()};
  EXPECT_FLOAT_EQ(Peak(s), 0.4f);
  // The gain is 0.8 / 0.4 = 2, taken from the finite samples alone, so 0.1 becomes 0.2 while the
  // NaN and the infinity become 0.
  Normalize(s, 0.8f);
  EXPECT_FLOAT_EQ(Peak(s), 0.8f);
  EXPECT_EQ(s[2], 0.0f);
  EXPECT_EQ(s[4], 0.0f);
  EXPECT_FLOAT_EQ(s[0], 0.2f);

  std::vector<float> silence(10, 0.0f);
  // A peak of 0 offers nothing to scale by; dividing by it would fill the buffer with NaN.
  Normalize(silence, 1.0f);
  EXPECT_EQ(Peak(silence), 0.0f);
  EXPECT_EQ(Peak(std::span<const float>{}), 0.0f);

  std::vector<float> ones(kRate, 1.0f);
  // The fade-in covers 480 samples, so sample 240 is at half level; the fade-out covers the last
  // 4800, leaving the middle untouched.
  FadeEdges(ones, kRate, 0.01, 0.1);
  EXPECT_EQ(ones.front(), 0.0f);
  EXPECT_EQ(ones.back(), 0.0f);
  EXPECT_NEAR(ones[kRate / 200], 0.5f, 1e-3f);  // halfway through the fade-in
  EXPECT_EQ(ones[kRate / 2], 1.0f);

  // A length that is negative or not a number gives an empty buffer, and a rate of 0 is raised to
  // 8000.
  EXPECT_EQ(MakePcm(-1.0, kRate).samples.size(), 0u);
  EXPECT_EQ(MakePcm(std::numeric_limits<double>::quiet_NaN(), kRate).samples.size(), 0u);
  EXPECT_EQ(MakePcm(1.0, 0).sampleRate, 8000);
}

}  // namespace
}  // namespace platform::desktop::synth
