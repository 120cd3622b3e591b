/*
 * Mixes sound events into an SDL audio stream. SoundMixer::Apply hands the game's events to
 * VoiceMixer, which resolves their names to PCM and assigns them to a fixed set of voices; SDL's
 * audio thread calls Callback, and Render sums those voices into the device's buffer. Both sides
 * meet at mutex_, which guards the voices and the output format. Open sets the real device format
 * before it starts playback, and the destructor closes the device before the voices go.
 */
#include "platform/desktop/sound_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace platform::desktop {

namespace {

// NaN would pass straight through std::clamp, hence the separate test.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

}  // namespace

// ---------------------------------------------------------------- voices

VoiceMixer::VoiceMixer(SoundProvider provider, const MixerSettings& settings, SoundReporter reporter)
    : provider_(std::move(provider)),
      reporter_(std::move(reporter)),
      verbose_(settings.verbose),
      voices_(static_cast<std::size_t>(std::clamp(settings.voices, 1, 256))),
      master_(Clamp01(settings.masterVolume)),
      muted_(settings.muted) {
  SetOutput(settings.sampleRate, 2);
}

void VoiceMixer::SetOutput(int sampleRate, int channels) {
  std::lock_guard lock(mutex_);
  const int rate = std::clamp(sampleRate, 8000, 192000);
  if (rate != sampleRate_) {
    // Voices already playing keep their pitch: a 44100 Hz sound steps by 0.91875 at 48000 and by 1
    // at 44100. Positions are in source samples, so they need no change.
    for (Voice& v : voices_)
      if (v.pcm) v.step = static_cast<double>(v.pcm->sampleRate) / rate;
  }
  sampleRate_ = rate;
  channels_ = std::clamp(channels, 1, 8);
}

double VoiceMixer::StepFor(const PcmBuffer& pcm) const {
  // Reads sampleRate_, so the caller holds the mutex. A 24000 Hz sound at 48000 output advances
  // half a sample per frame.
  return static_cast<double>(pcm.sampleRate > 0 ? pcm.sampleRate : sampleRate_) / sampleRate_;
}

SharedPcm VoiceMixer::Resolve(const std::string& name) {
  SharedPcm pcm = provider_ ? provider_(name) : nullptr;
  // Empty or rateless buffers count as unknown, so Sample can rely on a voice having at least one
  // sample.
  if (pcm && !pcm->samples.empty() && pcm->sampleRate > 0) return pcm;
  // insert() is reached only when a report can be made, and its second is true just for the first
  // sighting of a name.
  if (verbose_ && reporter_ && unknown_.insert(name).second) reporter_("no sound named \"" + name + "\"");
  return nullptr;
}

void VoiceMixer::Apply(std::span<const AudioEvent> events) {
  if (events.empty()) return;
  // Sounds are looked up before taking the lock: a provider may build one.
  std::vector<SharedPcm>& resolved = resolved_;
  resolved.clear();
  for (const AudioEvent& e : events)
    resolved.push_back(e.kind == AudioEvent::Kind::Stop || e.clip.empty() ? nullptr : Resolve(e.clip.name));

  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AudioEvent& e = events[i];
    if (e.kind == AudioEvent::Kind::Stop || e.kind == AudioEvent::Kind::Play) {
      // Stop clears all the source's voices, Play only its own one. This comes before the check
      // for a missing sound, so a Play that resolves to nothing still ends the old clip.
      for (Voice& v : voices_)
        if (v.sourceId == e.sourceId && (e.kind == AudioEvent::Kind::Stop || v.own)) v = Voice{};
    }
    if (e.kind == AudioEvent::Kind::Stop || !resolved[i]) continue;
    Voice* voice = FreeVoice();
    if (!voice) continue;
    Voice& v = *voice;
    // Clearing a stolen or finished voice drops its buffer here, on the game's thread.
    v = Voice{};
    v.pcm = std::move(resolved[i]);
    v.step = StepFor(*v.pcm);
    v.volume = Clamp01(e.volume);
    v.sourceId = e.sourceId;
    v.order = nextOrder_++;
    v.own = e.kind == AudioEvent::Kind::Play;
    // A one-shot never loops, whatever its event says, so it can always be stolen.
    v.loop = v.own && e.loop;
    v.active = true;
  }
  resolved.clear();
}

VoiceMixer::Voice* VoiceMixer::FreeVoice() {
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    // Idle voices win at once; otherwise the lowest order among those that do not loop. Null means
    // all of them loop.
    if (!v.active) return &v;
    if (!v.loop && (!oldest || v.order < oldest->order)) oldest = &v;
  }
  return oldest;
}

void VoiceMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v = Voice{};
}

void VoiceMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = Clamp01(volume);
}

float VoiceMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void VoiceMixer::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

bool VoiceMixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

int VoiceMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

// The voice's sample at its position, by linear interpolation, then one
// output frame further on.
float VoiceMixer::Sample(Voice& v) {
  const std::vector<float>& s = v.pcm->samples;
  const double size = static_cast<double>(s.size());
  const auto index = static_cast<std::size_t>(v.position);
  const float frac = static_cast<float>(v.position - static_cast<double>(index));
  // The last sample blends into the first when looping, which hides the seam, and into silence
  // otherwise.
  const float next = index + 1 < s.size() ? s[index + 1] : (v.loop ? s[0] : 0.0f);
  // At position 1.5, between samples of 0.2 and 0.6, this gives 0.4.
  const float value = s[index] + (next - s[index]) * frac;
  v.position += v.step;
  if (v.position >= size) {
    if (v.loop) {
      // fmod keeps the overshoot, so the loop stays in time: 100.5 in a buffer of 100 resumes at
      // 0.5. It also copes with a step longer than the buffer.
      v.position = std::fmod(v.position, size);
    } else {
      v.active = false;  // the buffer stays referenced until the game thread reuses the voice
    }
  }
  return value;
}

void VoiceMixer::Render(std::span<float> out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  const auto channels = static_cast<std::size_t>(channels_);
  frames = std::min(frames, out.size() / channels);
  std::fill_n(out.begin(), frames * channels, 0.0f);
  const float master = muted_ ? 0.0f : master_;
  for (Voice& v : voices_) {
    // Checks active on each frame, because Sample clears it when the sound ends partway through
    // the buffer.
    for (std::size_t f = 0; f < frames && v.active; ++f) {
      const float value = Sample(v) * v.volume * master;
      for (std::size_t c = 0; c < channels; ++c) out[f * channels + c] += value;
    }
  }
  // Clamped only after all voices are summed: two at 0.7 make 1.4, which goes out as 1.
  for (std::size_t i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// ---------------------------------------------------------------- device

SoundMixer::SoundMixer(SoundProvider provider, const MixerSettings& settings, SoundReporter reporter)
    : voices_(std::move(provider), settings, reporter) {}

std::unique_ptr<SoundMixer> SoundMixer::Open(SoundProvider provider, const MixerSettings& settings,
                                             SoundReporter reporter) {
  // Lives on the heap from the start, since SDL keeps its address as the callback's userdata.
  std::unique_ptr<SoundMixer> mixer(new SoundMixer(std::move(provider), settings, reporter));
  SoundMixer& m = *mixer;
  if (!settings.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.c_str());
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // The hint is needed only while the subsystem starts, so it does not linger for later starts.
  if (!settings.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) {
    m.problem_ = std::string("cannot start SDL audio: ") + SDL_GetError();
  } else {
    m.subsystem_ = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = std::clamp(settings.sampleRate, 8000, 192000);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Rounds up to a power of two, 1000 to 1024; the cap of 8192 fits Uint16.
    want.samples = static_cast<Uint16>(std::bit_ceil(static_cast<unsigned>(std::clamp(settings.bufferFrames, 64, 8192))));
    want.callback = &SoundMixer::Callback;
    want.userdata = &m;
    // SDL converts the sample format; rate and channels we follow ourselves.
    m.device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (m.device_ == 0) {
      m.problem_ = std::string("no audio device: ") + SDL_GetError();
    } else {
      // SDL opens devices paused, so the format is in place before the first callback.
      m.voices_.SetOutput(have.freq, have.channels);
      SDL_PauseAudioDevice(m.device_, 0);
    }
  }
  if (!m.problem_.empty() && reporter) reporter("no sound: " + m.problem_);
  return mixer;
}

SoundMixer::~SoundMixer() {
  // Closing the device ends the callbacks, which must happen before voices_ is destroyed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundMixer::driverName() const {
  const char* name = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

void SoundMixer::Apply(std::span<const AudioEvent> events) {
  // Without a device no sound is even looked up, so the provider builds nothing.
  if (device_ != 0) voices_.Apply(events);
}

void SoundMixer::SetPaused(bool paused) {
  paused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SoundMixer::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto& mixer = *static_cast<SoundMixer*>(self);
  // For 1024 stereo frames SDL passes 8192 bytes, or 2048 floats. That count is given as the frame
  // limit too, and Render cuts it to 1024.
  const auto samples = static_cast<std::size_t>(bytes > 0 ? bytes : 0) / sizeof(float);
  // SDL hands a float buffer for the AUDIO_F32SYS format asked for; Render
  // fills as many whole frames as it holds.
  mixer.voices_.Render(std::span<float>(reinterpret_cast<float*>(stream), samples), samples);
}

}  // namespace platform::desktop
