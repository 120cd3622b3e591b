#pragma once
// Sound sources and the sound events a front-end turns into sound.
//
// Headless, sound is state only: a source knows whether it is playing and for
// how long it still plays. Sound time runs in unscaled (real) time, so a time
// scale of 0 (a paused game, a rewarded video) does not hold sound: a clip
// started before the pause plays out during it.
//
// Every start and stop is also queued as an AudioEvent on the Audio system;
// the desktop front-end takes them after each frame and plays the named
// sounds. Events are kept until taken, at most kMaxPendingAudioEvents.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

// A sound as scene data: a name the front-end resolves to a sound file, and
// its length.
struct AudioClip {
  std::string name;            // empty: no sound
  double lengthSeconds = 0.0;  // >= 0; below 0 or not finite is taken as 0

  bool empty() const { return name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource;

// What started or stopped, in call order. Play (re)starts the source's own
// clip, replacing its sound if it was playing; OneShot adds a sound; Stop ends
// every sound of the source (own clip and one-shots). Sounds that run out by
// themselves send no event.
struct AudioEvent {
  enum class Kind { Play, OneShot, Stop };
  Kind kind = Kind::Play;
  std::uint64_t sourceId = 0;
  Ref<AudioSource> source;  // empty once the source is removed
  std::string objectName;   // the source's object at the time of the event
  AudioClip clip;           // Play, OneShot: the sound; Stop: the own clip
  bool loop = false;        // Play: the own clip repeats
  float volume = 1.0f;      // effective: volume x volumeScale, 0 when muted
};

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  AudioClip clip;           // the source's own clip, played by Play()
  bool loop = false;        // the own clip repeats until stopped
  bool playOnAwake = true;  // the own clip starts each time the source becomes live
  bool mute = false;        // a muted source still plays (silently); its events say so

  AudioSource() = default;
  // Copies the settings; the copy plays nothing.
  AudioSource(const AudioSource& other);

  // 0..1 (out-of-range values are clamped, not finite ones taken as 1).
  float volume() const { return volume_; }
  void SetVolume(float volume);

  // Plays the own clip from its start, replacing it if it was playing.
  // One-shots keep playing. False (nothing happens) without a clip or when
  // the source is not live.
  bool Play();
  // Plays `sound` once on top of whatever plays; overlapping one-shots each
  // run their full length. `volumeScale` (0..1, clamped) multiplies the
  // volume. False when the sound is empty or the source is not live.
  bool PlayOneShot(const AudioClip& sound, float volumeScale = 1.0f);
  // Stops the own clip and every one-shot.
  void Stop();
  // True while the own clip or any one-shot plays.
  bool isPlaying() const { return clipPlaying_ || !oneShots_.empty(); }
  // True while the own clip plays (one-shots not counted).
  bool isClipPlaying() const { return clipPlaying_; }
  std::size_t oneShotCount() const { return oneShots_.size(); }

  // Unique per source for the engine's lifetime, so a front-end can match
  // stop events to the sounds it started.
  std::uint64_t sourceId() const { return id_; }

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the Audio system once per frame with the frame's real seconds.
  void Advance(double unscaledSeconds, std::uint64_t frame);

 private:
  struct Voice {
    double remaining = 0.0;
    std::uint64_t startFrame = 0;
  };
  void Emit(AudioEvent::Kind kind, const AudioClip& sound, float volumeScale);

  float volume_ = 1.0f;
  bool clipPlaying_ = false;
  Voice clipVoice_;
  std::vector<Voice> oneShots_;
  std::uint64_t id_ = NextId();
  static std::uint64_t NextId();
};

inline constexpr std::size_t kMaxPendingAudioEvents = 256;  // older ones are dropped

// Advances every live source in the animation stage (in unscaled time) and
// collects the sound events. Sources register when they become live.
class Audio : public EngineSystem {
 public:
  explicit Audio(Engine&) {}
  void AnimationStage(Engine& engine) override;

  // The events since the last take, oldest first; forgets them.
  std::vector<AudioEvent> TakeEvents();
  const std::vector<AudioEvent>& events() const { return events_; }

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Push(AudioEvent event);

 private:
  std::vector<Ref<AudioSource>> sources_;
  std::vector<AudioEvent> events_;
};

}  // namespace platform
