#pragma once
// Small sound synthesis: oscillators, envelopes, pitch sweeps, one-pole
// filters, and mixing into a mono float PCM buffer. Everything is a pure
// function of its arguments (noise included, through a seeded generator), so
// a recipe gives the same samples on every run and machine.
//
// Times are seconds, frequencies hertz, levels linear amplitude (1 = full
// scale). Nothing here allocates except MakePcm().
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::desktop {

// Mono float samples at a sample rate; the unit the mixer plays.
struct PcmBuffer {
  int sampleRate = 48000;      // > 0
  std::vector<float> samples;  // nominally within [-1, 1]

  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
using SharedPcm = std::shared_ptr<const PcmBuffer>;

namespace synth {

// White noise from a seed: xorshift64*, the same numbers everywhere.
class Noise {
 public:
  explicit Noise(std::uint64_t seed = 1) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  // Uniform in [-1, 1).
  float Next();

 private:
  std::uint64_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sample of `wave` at `phase` in cycles (any real; only the fraction
// counts). Noise ignores the phase and draws from `noise`.
float Oscillator(Wave wave, double phase, Noise& noise);

// Attack-decay-sustain-release envelope. Times >= 0 (negative ones count as
// 0); sustain is a level in 0..1. The release starts `release` seconds
// before the sound's end, so a sound of any length fades out to 0.
struct Adsr {
  double attack = 0.005;
  double decay = 0.05;
  float sustain = 0.7f;
  double release = 0.05;

  // The level at `t` seconds into a sound of `length` seconds: 0 outside
  // [0, length], at most 1.
  float Level(double t, double length) const;
};

// How a tone's pitch moves from startHz to endHz over its length.
enum class Sweep { Linear, Exponential };

// One voice of a recipe: a waveform with a pitch sweep, vibrato, an
// envelope and optional one-pole filters, placed at `start` in the buffer.
struct Tone {
  Wave wave = Wave::Sine;
  double start = 0.0;        // seconds into the buffer, >= 0
  double length = 0.1;       // seconds, > 0 (the part past the buffer's end is cut)
  double startHz = 440.0;    // > 0 (ignored for noise)
  double endHz = 440.0;      // > 0
  Sweep sweep = Sweep::Exponential;
  double vibratoHz = 0.0;    // 0: none
  double vibratoDepth = 0.0; // fraction of the pitch, 0..0.5
  Adsr envelope;
  float gain = 0.5f;         // linear, >= 0
  double lowPassHz = 0.0;    // 0: off; else the cutoff, applied to this tone only
  double highPassHz = 0.0;   // 0: off
  std::uint64_t seed = 1;    // noise seed of this tone
};

// Silence of `seconds` (clamped to 0..60) at `sampleRate` (clamped to 8000..192000).
PcmBuffer MakePcm(double seconds, int sampleRate);

// Adds `tone` into `out` (samples at `sampleRate`).
void AddTone(std::span<float> out, int sampleRate, const Tone& tone);

// One-pole filters over the whole span, in place; a cutoff <= 0 or at or
// above the Nyquist frequency leaves the samples as they are.
void LowPass(std::span<float> samples, int sampleRate, double cutoffHz);
void HighPass(std::span<float> samples, int sampleRate, double cutoffHz);

// Linear fades at the ends, so a cut never clicks; lengths in seconds.
void FadeEdges(std::span<float> samples, int sampleRate, double fadeIn, double fadeOut);

// Largest absolute sample; 0 for an empty span. Not-finite samples count as 0.
float Peak(std::span<const float> samples);

// Scales the samples so the peak becomes `peak` (0..1); silence stays silent,
// not-finite samples become 0.
void Normalize(std::span<float> samples, float peak);

}  // namespace synth
}  // namespace platform::desktop
