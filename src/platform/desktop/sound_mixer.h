#pragma once
// Plays the engine's sound events (audio.h) on the desktop: a fixed pool of
// voices mixed by our own code into an SDL2 audio device.
//
// The engine only names its sounds; a SoundProvider turns a name into mono
// PCM (or nothing: that sound is silent). Events map onto voices as
//   Play    restarts the source's own voice (looping if the event says so),
//   OneShot adds a voice for the source, leaving its others playing,
//   Stop    ends every voice of the source,
// sources being told apart by AudioEvent::sourceId.
//
// When every voice is busy a new sound steals the voice that started
// longest ago among those that do not loop; when all of them loop, the new
// sound is dropped (a looping ambience would otherwise vanish for a click).
//
// Threads: Apply(), the volume, mute and pause calls come from the game's
// thread; rendering runs on SDL's audio thread. They meet under a mutex held
// for one event batch or one device buffer. Rendering never allocates or
// frees: a finished voice keeps its buffer until the game thread reuses the
// voice.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/sound_synth.h"
#include "platform/media/audio.h"

namespace platform::desktop {

// The sound for a name, or null for none. Called on the game's thread only;
// it may build the sound on first use.
using SoundProvider = std::function<SharedPcm(std::string_view name)>;
// Receives one line for the player (no trailing newline).
using SoundReporter = std::function<void(const std::string& line)>;

struct MixerSettings {
  int voices = 32;            // size of the voice pool, 1..256
  float masterVolume = 1.0f;  // 0..1
  bool muted = false;
  bool verbose = false;       // also report each unknown sound name, once
  int sampleRate = 48000;     // asked of the device, 8000..192000; the device may give another
  int bufferFrames = 1024;    // device buffer, 64..8192 frames (a power of two is asked for)
  std::string driver;         // SDL audio driver to use ("dummy", "disk"...); empty: SDL's choice
};

// The device-free part: voices, events, mixing. Usable on its own (tests
// pull frames from it by hand).
class VoiceMixer {
 public:
  VoiceMixer(SoundProvider provider, const MixerSettings& settings, SoundReporter reporter = {});

  // The format Render() writes: frames per second (8000..192000) and
  // interleaved channels (1..8; mono sound goes to every channel).
  void SetOutput(int sampleRate, int channels);
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  // Turns a batch of engine events into voice starts and stops, in order.
  void Apply(std::span<const AudioEvent> events);
  // Ends every voice (a scene change the engine did not report, shutdown).
  void StopAll();

  // 0..1 (out-of-range clamped, not finite taken as 1).
  void SetMasterVolume(float volume);
  float masterVolume() const;
  // Muted output is silence; voices go on advancing, so unmuting resumes
  // sounds where they would be.
  void SetMuted(bool muted);
  bool muted() const;

  // Writes `frames` interleaved frames of channels() samples into `out`
  // (fewer when `out` holds fewer whole frames; samples past them are left
  // untouched), clamped to [-1, 1], and advances the voices by as many
  // frames. Silence when nothing plays. Called from the audio thread.
  void Render(std::span<float> out, std::size_t frames);

  // Voices that are sounding now; for tests and diagnostics.
  int activeVoices() const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    SharedPcm pcm;               // kept after the end; released on the game thread
    double position = 0.0;       // in source samples
    double step = 1.0;           // source samples per output frame
    float volume = 1.0f;
    std::uint64_t sourceId = 0;
    std::uint64_t order = 0;     // start order, for stealing
    bool own = false;            // the source's own clip (Play), not a one-shot
    bool loop = false;
    bool active = false;
  };

  void Start(const AudioEvent& event, bool own);
  SharedPcm Resolve(const std::string& name);
  Voice* FreeVoice();
  float Sample(Voice& voice);
  double StepFor(const PcmBuffer& pcm) const;

  SoundProvider provider_;
  SoundReporter reporter_;
  bool verbose_ = false;
  std::set<std::string, std::less<>> unknown_;  // names reported once
  std::vector<SharedPcm> resolved_;             // one batch's sounds; kept for its capacity

  mutable std::mutex mutex_;  // guards everything below
  std::vector<Voice> voices_;
  std::uint64_t nextOrder_ = 0;
  int sampleRate_ = 48000;
  int channels_ = 2;
  float master_ = 1.0f;
  bool muted_ = false;
};

// The VoiceMixer on an SDL audio device. Without a device (no sound card,
// no audio driver) it is silent: it reports "no sound: <reason>" once and
// every call does nothing, which is no error for the game.
class SoundMixer {
 public:
  // Opens the device and starts it playing. Never null.
  static std::unique_ptr<SoundMixer> Open(SoundProvider provider, const MixerSettings& settings,
                                          SoundReporter reporter = {});
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // True when a device plays; else problem() says why.
  bool hasDevice() const { return device_ != 0; }
  const std::string& problem() const { return problem_; }
  // The device's format (the requested one without a device).
  int sampleRate() const { return voices_.sampleRate(); }
  int channels() const { return voices_.channels(); }
  // The SDL audio driver in use, "" without a device.
  std::string driverName() const;

  void Apply(std::span<const AudioEvent> events);
  void StopAll() { voices_.StopAll(); }
  void SetMasterVolume(float volume) { voices_.SetMasterVolume(volume); }
  void SetMuted(bool muted) { voices_.SetMuted(muted); }
  bool muted() const { return voices_.muted(); }
  // Paused, the device plays silence and no voice advances (an app away in
  // the background).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Voices sounding now (0 without a device).
  int activeVoices() const { return voices_.activeVoices(); }

 private:
  SoundMixer(SoundProvider provider, const MixerSettings& settings, SoundReporter reporter);
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  VoiceMixer voices_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID, 0: none
  bool subsystem_ = false;    // SDL's audio subsystem was started by us
  bool paused_ = false;
  std::string problem_;
};

}  // namespace platform::desktop
