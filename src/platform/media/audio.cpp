/*
 * Keeps sound as bookkeeping: a source counts down the seconds left of its own clip and of its
 * one-shots. Becoming live registers the source with the Audio system, whose animation stage then
 * advances it once per frame. Play, PlayOneShot and Stop change the source's state at once and go
 * through Emit to Push, which queues an event for whoever calls TakeEvents.
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace platform {

namespace {
float Clamp01(float v, float fallback) {
  // Tested before the clamp because NaN compares false with both limits and std::clamp would hand
  // it back. Infinity takes the fallback too, not the nearer limit.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, 0.0f, 1.0f);
}

double SafeLength(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }
}  // namespace

std::uint64_t AudioSource::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

// The id and the play state are not in the list, so they take their member defaults: the copy
// draws its own number from NextId() and starts silent.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      volume_(other.volume_) {}

void AudioSource::SetVolume(float volume) { volume_ = Clamp01(volume, 1.0f); }

void AudioSource::Emit(AudioEvent::Kind kind, const AudioClip& sound, float volumeScale) {
  AudioEvent e;
  e.kind = kind;
  e.sourceId = id_;
  e.source = Ref<AudioSource>(this);
  e.objectName = object().name();
  e.clip = sound;
  e.loop = kind == AudioEvent::Kind::Play && loop;
  // Fixed when the event is made: volume 0.5 with scale 0.5 sends 0.25, and a later SetVolume or
  // mute does not alter an event already queued.
  e.volume = mute ? 0.0f : volume_ * volumeScale;
  engine().Use<Audio>().Push(std::move(e));
}

bool AudioSource::Play() {
  if (!isLive() || clip.empty()) return false;
  clipPlaying_ = true;
  clipVoice_ = Voice{SafeLength(clip.lengthSeconds), engine().time().frameCount()};
  Emit(AudioEvent::Kind::Play, clip, 1.0f);
  return true;
}

bool AudioSource::PlayOneShot(const AudioClip& sound, float volumeScale) {
  if (!isLive() || sound.empty()) return false;
  oneShots_.push_back(Voice{SafeLength(sound.lengthSeconds), engine().time().frameCount()});
  Emit(AudioEvent::Kind::OneShot, sound, Clamp01(volumeScale, 1.0f));
  return true;
}

void AudioSource::Stop() {
  // Read before the state is cleared, so that stopping a silent source queues nothing.
  const bool wasPlaying = isPlaying();
  clipPlaying_ = false;
  oneShots_.clear();
  if (wasPlaying && created()) Emit(AudioEvent::Kind::Stop, clip, 1.0f);
}

void AudioSource::Advance(double unscaledSeconds, std::uint64_t frame) {
  // A sound started during this frame runs from the next one.
  auto runOut = [&](Voice& v) {
    // Returns before subtracting, so a sound started in frame 10 first loses time in frame 11.
    if (v.startFrame == frame) return false;
    v.remaining -= unscaledSeconds;
    return v.remaining <= 0.0;
  };
  // While loop is set the countdown is skipped, so clearing loop during play lets the clip run for
  // the time it had left.
  if (clipPlaying_ && !loop && runOut(clipVoice_)) clipPlaying_ = false;
  std::erase_if(oneShots_, runOut);
}

void AudioSource::OnEnable() {
  engine().Use<Audio>().Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stopping discards the time left, so a source enabled again starts its clip afresh through
  // playOnAwake or stays silent.
  Stop();
  if (Audio* audio = engine().FindSystem<Audio>()) audio->Unregister(*this);
}

void AudioSource::VisitFields(FieldVisitor& v) {
  v.ReadOnly("clip", [&] { return clip.name; });
  v.ReadOnly("clipLength", [&] { return clip.lengthSeconds; });
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.ReadOnly("volume", volume_);
  v.Field("mute", mute);
  v.ReadOnly("isPlaying", [&] { return isPlaying(); });
  v.ReadOnly("oneShots", [&] { return static_cast<int>(oneShots_.size()); });
}

// ---------------------------------------------------------------- system

void Audio::Register(AudioSource& source) {
  Ref<AudioSource> ref(&source);
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void Audio::Unregister(AudioSource& source) { std::erase(sources_, Ref<AudioSource>(&source)); }

void Audio::Push(AudioEvent event) {
  // At the limit the oldest event makes room, so a late reader may find a Stop whose Play is gone.
  if (events_.size() >= kMaxPendingAudioEvents) events_.erase(events_.begin());
  events_.push_back(std::move(event));
}

std::vector<AudioEvent> Audio::TakeEvents() {
  std::vector<AudioEvent> out;
  out.swap(events_);
  return out;
}

void Audio::AnimationStage(Engine& engine) {
  // Expired references go first because the loop below dereferences the rest without a test.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  const double dt = engine.time().unscaledFrameTime();
  const std::uint64_t frame = engine.time().frameCount();
  for (const Ref<AudioSource>& s : sources_) s->Advance(dt, frame);
}

}  // namespace platform
