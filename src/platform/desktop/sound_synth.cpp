/*
 * Renders sounds as mono float samples. MakePcm gives a silent buffer, AddTone mixes one voice
 * after another into it, and the filters, FadeEdges and Normalize then rework the finished mix in
 * place. Within AddTone each sample passes from the oscillator through the low-pass, the
 * high-pass, the gain and the envelope before it is added. Oscillator phase, pitch, filter and
 * noise state start afresh in each call, so tones don't influence one another.
 */
#include "platform/desktop/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::desktop::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Infinity counts as 0 as well as NaN, so an infinite time drops out instead of reaching a cast to
// a sample count.
double NonNegative(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

// Smoothing factor of a one-pole low-pass; 0 when the cutoff means "off".
float OnePoleFactor(int sampleRate, double cutoffHz) {
  // The negated comparison also catches NaN. A sample rate of 0 or less ends here too, since any
  // positive cutoff is then above half of it, which keeps the division below valid.
  if (!(cutoffHz > 0.0) || !std::isfinite(cutoffHz) || cutoffHz >= 0.5 * sampleRate) return 0.0f;
  // For example 1000 Hz at 48000 gives 1 - exp(-0.131), about 0.123: each sample moves the output
  // 12.3% of the way to the input.
  return static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
}

// The pitch moves by a fixed step (linear) or ratio (exponential) per
// sample, so a sweep costs no power function per sample.
struct Pitch {
  // Both ends are forced positive, since the exponential ratio needs that. From 440 to 880 Hz over
  // 4 samples the step is +110 Hz (linear) or x1.189 (exponential); the end pitch is reached after
  // the last sample.
  Pitch(const Tone& tone, std::size_t samples) {
    const double from = tone.startHz > 0.0 && std::isfinite(tone.startHz) ? tone.startHz : 1.0;
    const double to = tone.endHz > 0.0 && std::isfinite(tone.endHz) ? tone.endHz : from;
    const double n = static_cast<double>(std::max<std::size_t>(samples, 1));
    hz = from;
    exponential = tone.sweep == Sweep::Exponential;
    step = exponential ? std::pow(to / from, 1.0 / n) : (to - from) / n;
  }
  void Advance() { hz = exponential ? hz * step : hz + step; }
  double hz;
  double step;
  bool exponential;
};

}  // namespace

// The state must never be 0, because the shifts would keep it there; the constructor replaces a
// zero seed. The 24 bits fit a float exactly, so the largest result stays just below 1.
float Noise::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
  return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

float Oscillator(Wave wave, double phase, Noise& noise) {
  // Using floor keeps the fraction in 0..1 for negative phases too: -0.25 becomes 0.75.
  const double frac = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * frac));
    case Wave::Square: return frac < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(frac - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * frac - 1.0);
    case Wave::Noise: return noise.Next();
  }
  return 0.0f;
}

// A zero attack, decay or release skips its branch, so nothing divides by 0. With the defaults and
// a length of 0.1, t = 0.03 is halfway through the decay and gives 0.85.
float Adsr::Level(double t, double length) const {
  if (!(t >= 0.0) || !(t <= length)) return 0.0f;
  const double a = NonNegative(attack), d = NonNegative(decay), r = NonNegative(release);
  const double s = std::clamp(static_cast<double>(sustain), 0.0, 1.0);
  double level;
  if (t < a) {
    level = t / a;
  } else if (t < a + d) {
    level = 1.0 - (1.0 - s) * (t - a) / d;
  } else {
    level = s;
  }
  const double untilEnd = length - t;
  // The release scales the level instead of replacing it, so a sound too short for its attack or
  // decay still ends at 0 without a jump.
  if (untilEnd < r) level *= untilEnd / r;
  return static_cast<float>(std::clamp(level, 0.0, 1.0));
}

PcmBuffer MakePcm(double seconds, int sampleRate) {
  PcmBuffer pcm;
  pcm.sampleRate = std::clamp(sampleRate, 8000, 192000);
  // An infinite length becomes 0 and gives an empty buffer, not one of 60 seconds.
  const double length = std::clamp(NonNegative(seconds), 0.0, 60.0);
  pcm.samples.assign(static_cast<std::size_t>(std::llround(length * pcm.sampleRate)), 0.0f);
  return pcm;
}

void AddTone(std::span<float> out, int sampleRate, const Tone& tone) {
  if (sampleRate <= 0 || !(tone.length > 0.0) || !std::isfinite(tone.length) || !(tone.gain > 0.0f)) return;
  const double rate = sampleRate;
  // An hour bounds the sample counts, far beyond any buffer.
  const double length = std::min(tone.length, 3600.0);
  const auto first = static_cast<std::size_t>(std::llround(std::min(NonNegative(tone.start), 3600.0) * rate));
  // The count covers the whole tone even when the buffer cuts it, so sweep and envelope keep their
  // timing.
  const auto count = static_cast<std::size_t>(std::llround(length * rate));
  if (first >= out.size()) return;
  const std::size_t last = std::min(out.size(), first + count);
  const float lowFactor = OnePoleFactor(sampleRate, tone.lowPassHz);
  const float highFactor = OnePoleFactor(sampleRate, tone.highPassHz);
  const double depth = std::clamp(NonNegative(tone.vibratoDepth), 0.0, 0.5);
  Noise noise(tone.seed);
  Pitch pitch(tone, count);
  const bool vibrato = depth > 0.0 && tone.vibratoHz > 0.0;
  double phase = 0.0;
  float low = 0.0f, highBase = 0.0f;
  for (std::size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / rate;
    double hz = pitch.hz;
    pitch.Advance();
    if (vibrato) hz *= 1.0 + depth * std::sin(kTwoPi * tone.vibratoHz * t);
    float v = Oscillator(tone.wave, phase, noise);
    // Summing phase steps keeps the wave continuous while the pitch changes; wrapping it each time
    // keeps the precision even in long tones.
    phase += hz / rate;
    phase -= std::floor(phase);
    if (lowFactor > 0.0f) v = low += lowFactor * (v - low);
    if (highFactor > 0.0f) {
      // The high-pass is the signal minus its own low-passed part.
      highBase += highFactor * (v - highBase);
      v -= highBase;
    }
    // Adding lets tones overlap, so the sum may pass 1 until Normalize scales it.
    out[i] += v * tone.gain * tone.envelope.Level(t, length);
  }
}

void LowPass(std::span<float> samples, int sampleRate, double cutoffHz) {
  const float a = OnePoleFactor(sampleRate, cutoffHz);
  if (a <= 0.0f) return;
  float y = 0.0f;
  for (float& s : samples) s = y += a * (s - y);
}

void HighPass(std::span<float> samples, int sampleRate, double cutoffHz) {
  const float a = OnePoleFactor(sampleRate, cutoffHz);
  if (a <= 0.0f) return;
  float low = 0.0f;
  for (float& s : samples) {
    low += a * (s - low);
    s -= low;
  }
}

void FadeEdges(std::span<float> samples, int sampleRate, double fadeIn, double fadeOut) {
  if (sampleRate <= 0 || samples.empty()) return;
  const std::size_t n = samples.size();
  const auto in = std::min(n, static_cast<std::size_t>(NonNegative(fadeIn) * sampleRate));
  const auto out = std::min(n, static_cast<std::size_t>(NonNegative(fadeOut) * sampleRate));
  // A 4-sample fade multiplies by 0, 0.25, 0.5 and 0.75. Fades that overlap in a short span
  // multiply together.
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float Peak(std::span<const float> samples) {
  float peak = 0.0f;
  for (float s : samples)
    if (std::isfinite(s)) peak = std::max(peak, std::abs(s));
  return peak;
}

void Normalize(std::span<float> samples, float peak) {
  // Peak skips samples that are not finite, so they must be cleared here or they would survive the
  // scaling.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
  const float target = std::isfinite(peak) ? std::clamp(peak, 0.0f, 1.0f) : 1.0f;
  const float current = Peak(samples);
  if (current <= 0.0f) return;
  const float scale = target / current;
  for (float& s : samples) s *= scale;
}

}  // namespace platform::desktop::synth
