// The mixer's voices pulled by hand: what plays, overlaps, stops, loops,
// which voice goes when the pool is full, mute and master volume, unknown
// names, and the device-less mixer that stays silent.
#include "platform/desktop/sound_mixer.h"
#include "temp_folder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using ::testing::Test;

// Sounds and mixer output share this rate unless a test changes it, so one output frame is one
// sample and frame numbers serve as sample numbers.
constexpr int kRate = 8000;

// A flat value makes each mixed frame the plain sum of value times volume, wherever the voices
// stand. Length 0 gives a buffer that exists but holds no samples.
SharedPcm Constant(float value, std::size_t length, int rate = kRate) {
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sampleRate = rate;
  pcm->samples.assign(length, value);
  return pcm;
}

// 0, 0.01, 0.02, ...: a position in the sound reads back as its value.
SharedPcm Ramp(std::size_t length, int rate = kRate) {
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sampleRate = rate;
  // Sample 100 is 1.0, so a ramp longer than 101 samples would run past full scale and no longer
  // read back as its position.
  for (std::size_t i = 0; i < length; ++i) pcm->samples.push_back(0.01f * static_cast<float>(i));
  return pcm;
}

AudioEvent Event(AudioEvent::Kind kind, std::uint64_t source, const std::string& name, float volume = 1.0f,
                 bool loop = false) {
  AudioEvent e;
  e.kind = kind;
  e.sourceId = source;
  e.clip = {name, 0.0};
  e.volume = volume;
  e.loop = loop;
  return e;
}
AudioEvent Play(std::uint64_t source, const std::string& name, float volume = 1.0f, bool loop = false) {
  return Event(AudioEvent::Kind::Play, source, name, volume, loop);
}
AudioEvent OneShot(std::uint64_t source, const std::string& name, float volume = 1.0f) {
  return Event(AudioEvent::Kind::OneShot, source, name, volume);
}
// The name is empty because the source id alone picks the voices to end.
AudioEvent Stop(std::uint64_t source) { return Event(AudioEvent::Kind::Stop, source, ""); }

class VoiceMixerTest : public Test {
 protected:
  VoiceMixerTest() { Make({}); }

  // A new mixer starts without voices, but reports and lookups carry over from the one before.
  void Make(MixerSettings settings) {
    settings.sampleRate = kRate;
    // The lookup reads the map when a sound is asked for, so a test may add sounds after the mixer
    // is built.
    mixer = std::make_unique<VoiceMixer>(
        [this](std::string_view name) -> SharedPcm {
          ++lookups;
          auto it = sounds.find(std::string(name));
          return it == sounds.end() ? nullptr : it->second;
        },
        settings, [this](const std::string& line) { reports.push_back(line); });
    mixer->SetOutput(kRate, 1);
  }
  void Apply(std::vector<AudioEvent> events) { mixer->Apply(events); }
  std::vector<float> Pull(std::size_t frames) {
    // 99 can't come out of a mix clamped to 1, so a frame that Render leaves unwritten shows up
    // instead of passing for silence.
    std::vector<float> out(frames * static_cast<std::size_t>(mixer->channels()), 99.0f);
    mixer->Render(out, frames);
    return out;
  }

  // The values are chosen so that a sum tells which voices sound: of tenth, fifth and two_fifths,
  // 0.3, 0.5 and 0.6 each fit just one pair.
  std::map<std::string, SharedPcm> sounds{
      {"quarter", Constant(0.25f, 100)}, {"eighth", Constant(0.125f, 50)}, {"ramp", Ramp(100)},
      {"tenth", Constant(0.1f, 400)},    {"fifth", Constant(0.2f, 400)},   {"two_fifths", Constant(0.4f, 400)},
      {"empty", Constant(0.5f, 0)}};
  std::unique_ptr<VoiceMixer> mixer;
  std::vector<std::string> reports;
  int lookups = 0;
};

TEST_F(VoiceMixerTest, PlayGivesTheSoundAtItsVolumeThenSilence) {
  Apply({Play(1, "quarter", 0.5f)});
  EXPECT_EQ(mixer->activeVoices(), 1);
  const std::vector<float> out = Pull(150);
  for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[i], 0.125f) << "frame " << i;
  for (int i = 100; i < 150; ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
  EXPECT_EQ(mixer->activeVoices(), 0);
}

TEST_F(VoiceMixerTest, PlayAgainRestartsTheSourcesOwnVoice) {
  Apply({Play(1, "ramp")});
  // Sample 60 comes next, so a voice that merely went on would give 0.6 in the first frame below.
  Pull(60);
  Apply({Play(1, "ramp")});
  EXPECT_EQ(mixer->activeVoices(), 1);
  const std::vector<float> out = Pull(100);
  EXPECT_FLOAT_EQ(out[0], 0.0f);   // from the start again
  EXPECT_FLOAT_EQ(out[99], 0.99f);  // and the whole sound, not the 40 frames that were left
}

TEST_F(VoiceMixerTest, OneShotsOverlapEachOtherAndTheOwnClip) {
  // 0.25 + 0.125 + 0.125 = 0.5 for the first 50 frames, then the clip's 0.25 alone.
  Apply({Play(1, "quarter"), OneShot(1, "eighth"), OneShot(1, "eighth")});
  EXPECT_EQ(mixer->activeVoices(), 3);
  const std::vector<float> out = Pull(100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[49], 0.5f);
  EXPECT_FLOAT_EQ(out[50], 0.25f);  // the one-shots ran out, the clip goes on
  // A new Play replaces the own clip but leaves one-shots playing.
  Apply({OneShot(1, "eighth"), Play(1, "quarter")});
  EXPECT_EQ(mixer->activeVoices(), 2);
}

TEST_F(VoiceMixerTest, StopEndsEveryVoiceOfThatSourceOnly) {
  Apply({Play(1, "quarter"), OneShot(1, "eighth"), OneShot(2, "eighth")});
  // Source 1 loses both its clip and its one-shot; source 2's 50 samples play on, which is why
  // frame 55 is silent again.
  Apply({Stop(1)});
  EXPECT_EQ(mixer->activeVoices(), 1);
  const std::vector<float> out = Pull(60);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_EQ(out[55], 0.0f);
}

TEST_F(VoiceMixerTest, EventsOfOneBatchApplyInOrder) {
  // With Stop applied first the frame would be 0.375, and with Stop applied last it would be
  // silent.
  Apply({Play(1, "quarter"), Stop(1), OneShot(1, "eighth")});
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f);
  // The one-shot still has 49 samples left, so without the Stop taking effect before the Play the
  // sum would be 0.375.
  Apply({Stop(1), Play(1, "quarter")});
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
}

TEST_F(VoiceMixerTest, ALoopRepeatsUntilStoppedAndOneShotsNeverLoop) {
  Apply({Play(1, "ramp", 1.0f, true), OneShot(2, "ramp")});
  // The loop wraps every 100 samples: frame 130 is sample 30 again, 0.3, where a looping one-shot
  // would have made it 0.6.
  const std::vector<float> out = Pull(250);
  EXPECT_FLOAT_EQ(out[30], 0.6f);    // both at sample 30
  EXPECT_FLOAT_EQ(out[130], 0.3f);   // the loop again at 30, the one-shot over
  EXPECT_FLOAT_EQ(out[230], 0.3f);
  EXPECT_EQ(mixer->activeVoices(), 1);
  Apply({Stop(1)});
  EXPECT_EQ(mixer->activeVoices(), 0);
  EXPECT_EQ(Pull(10)[0], 0.0f);
}

TEST_F(VoiceMixerTest, AFullPoolStealsTheOldestVoiceThatDoesNotLoop) {
  MixerSettings settings;
  settings.voices = 2;
  Make(settings);
  // 0.2 + 0.4 = 0.6 remains. Refusing the newest sound would give 0.3, and stealing the second
  // voice 0.5.
  Apply({OneShot(1, "tenth"), OneShot(2, "fifth"), OneShot(3, "two_fifths")});
  EXPECT_EQ(mixer->activeVoices(), 2);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.6f);  // the tenth went

  // A loop is kept over an older one-shot; with only loops left the new sound is dropped.
  Make(settings);
  Apply({OneShot(1, "tenth"), Play(2, "fifth", 1.0f, true), OneShot(3, "two_fifths")});
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.6f);
  // The looping fifth is now the oldest voice, yet the younger one-shot has to go: 0.2 + 0.1 =
  // 0.3. Stealing purely by age would leave 0.4 + 0.1 = 0.5.
  Apply({Play(3, "tenth", 1.0f, true)});
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.3f);  // two loops now
  Apply({OneShot(4, "two_fifths")});
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.3f);
  EXPECT_EQ(mixer->activeVoices(), 2);
}

TEST_F(VoiceMixerTest, MuteSilencesWhileTimeGoesOnAndMasterScales) {
  Apply({Play(1, "ramp")});
  mixer->SetMuted(true);
  for (float v : Pull(40)) ASSERT_EQ(v, 0.0f);
  mixer->SetMuted(false);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.4f);  // where it would be after 40 frames
  // The next frame is sample 41, so half volume gives 0.41 * 0.5 = 0.205.
  mixer->SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.205f);
  // The volume was 0.5 before, so reading 1.0 shows that a NaN resets it to full instead of being
  // ignored.
  mixer->SetMasterVolume(std::nanf(""));
  EXPECT_EQ(mixer->masterVolume(), 1.0f);
  mixer->SetMasterVolume(3.0f);
  EXPECT_EQ(mixer->masterVolume(), 1.0f);
}

TEST_F(VoiceMixerTest, MixedOutputIsClampedToFullScale) {
  sounds["loud"] = Constant(0.9f, 10);
  sounds["negative"] = Constant(-0.9f, 10);
  Apply({OneShot(1, "loud"), OneShot(2, "loud")});
  EXPECT_EQ(Pull(1)[0], 1.0f);
  // The loud voices have 9 samples left; without the two Stops they would cancel the negative ones
  // to 0.
  Apply({Stop(1), Stop(2), OneShot(1, "negative"), OneShot(2, "negative")});
  EXPECT_EQ(Pull(1)[0], -1.0f);
}

TEST_F(VoiceMixerTest, UnknownNamesAreSilentAndReportedOnceEachWhenVerbose) {
  Apply({Play(1, "nothing"), OneShot(1, "empty")});
  EXPECT_EQ(mixer->activeVoices(), 0);
  EXPECT_TRUE(reports.empty());  // not verbose

  // The check above that nothing was reported yet matters here, since the count below includes
  // lines from both mixers.
  MixerSettings settings;
  settings.verbose = true;
  Make(settings);
  Apply({Play(1, "quarter")});
  // Four events give two lines: "nothing" is asked for twice but reported once, and the empty name
  // isn't reported at all.
  Apply({Play(1, "nothing"), OneShot(2, "nothing"), OneShot(2, "empty"), OneShot(3, "")});
  EXPECT_EQ(mixer->activeVoices(), 0);  // the unknown Play still replaced the own clip
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("\"nothing\""), std::string::npos);
  EXPECT_NE(reports[1].find("\"empty\""), std::string::npos);
  EXPECT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(VoiceMixerTest, EveryChannelGetsTheSoundAndOtherRatesAreResampled) {
  // This has to come before Pull, which sizes its buffer by the channel count. Samples are
  // interleaved, so frame f of channel c is at 2 * f + c.
  mixer->SetOutput(kRate * 2, 2);
  Apply({OneShot(1, "ramp")});
  const std::vector<float> out = Pull(200);
  EXPECT_FLOAT_EQ(out[2 * 20], 0.1f);  // frame 20 of 16 kHz is sample 10 at 8 kHz
  EXPECT_FLOAT_EQ(out[2 * 20 + 1], 0.1f);
  // Frame 21 falls at sample 10.5, and (0.10 + 0.11) / 2 = 0.105.
  EXPECT_FLOAT_EQ(out[2 * 21], 0.105f);  // halfway between samples
  EXPECT_EQ(mixer->activeVoices(), 0);   // 100 samples last 200 frames
}

TEST_F(VoiceMixerTest, RenderWritesOnlyTheFramesAskedForAndStopAllEndsEverything) {
  Apply({Play(1, "quarter", 1.0f, true), OneShot(2, "eighth")});
  std::vector<float> out(10, 99.0f);
  // The buffer holds 10 mono frames but 4 are asked for, so index 4 must keep its 99.
  mixer->Render(out, 4);
  EXPECT_FLOAT_EQ(out[3], 0.375f);
  EXPECT_EQ(out[4], 99.0f);
  mixer->Render(out, 1000);  // more than fits: only what fits
  // The looping voice would never run out, so only StopAll can bring the count to zero.
  mixer->StopAll();
  EXPECT_EQ(mixer->activeVoices(), 0);
}

// ---------------------------------------------------------------- device

class SoundMixerDeviceTest : public Test {
 protected:
  // Any name yields the same 4800 samples at 48 kHz, a tenth of a second, so lookups counts
  // requests whatever the events ask for.
  std::unique_ptr<SoundMixer> Open(const std::string& driver) {
    MixerSettings settings;
    settings.driver = driver;
    return SoundMixer::Open(
        [this](std::string_view) -> SharedPcm {
          ++lookups;
          return Constant(0.25f, 4800, 48000);
        },
        settings, [this](const std::string& line) { reports.push_back(line); });
  }
  std::vector<std::string> reports;
  int lookups = 0;
};

TEST_F(SoundMixerDeviceTest, WithoutADriverItSaysSoOnceAndDoesNothing) {
  auto mixer = Open("no_such_driver");
  ASSERT_FALSE(mixer->hasDevice());
  ASSERT_EQ(reports.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix of the line.
  EXPECT_EQ(reports[0].rfind("no sound: ", 0), 0u) << reports[0];
  EXPECT_FALSE(mixer->problem().empty());
  EXPECT_EQ(mixer->driverName(), "");
  const std::vector<AudioEvent> events{Play(1, "a"), OneShot(1, "b")};
  mixer->Apply(events);
  mixer->SetPaused(true);
  mixer->SetMuted(true);
  EXPECT_TRUE(mixer->muted());  // the switch is kept for the player even without sound
  // Without a device the events are dropped before any sound is fetched.
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SoundMixerDeviceTest, TheDummyDriverPlaysAndPausesWithoutASoundCard) {
  auto mixer = Open("dummy");
  if (!mixer->hasDevice()) GTEST_SKIP() << "this SDL has no dummy audio driver: " << mixer->problem();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(mixer->driverName(), "dummy");
  EXPECT_GE(mixer->sampleRate(), 8000);
  EXPECT_GE(mixer->channels(), 1);
  const std::vector<AudioEvent> events{Play(1, "a", 1.0f, true), OneShot(2, "b")};
  mixer->Apply(events);
  // Both sounds must have been looked up by the time Apply returns, one lookup per event.
  EXPECT_EQ(lookups, 2);
  mixer->SetPaused(true);
  EXPECT_TRUE(mixer->paused());
  mixer->SetPaused(false);
  mixer->StopAll();
}

// The device's own thread pulls the mix: with the disk driver the output
// lands in a file, where the one-shot must appear once, whole, on every channel.
TEST_F(SoundMixerDeviceTest, TheDeviceThreadPlaysASoundOnceAndWhole) {
  const test_support::TempFolder folder("babycare-sound-mixer");
  const std::filesystem::path file = folder / "device.raw";
  // SDL reads these variables when it opens the disk device, so they must be set before Open.
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // no need to wait in real time
  int channels = 0;
  {
    auto mixer = Open("disk");
    if (!mixer->hasDevice()) GTEST_SKIP() << "this SDL has no disk audio driver: " << mixer->problem();
    // The sound is made at 48 kHz; at any other rate resampling would change the number of frames
    // counted at the end.
    ASSERT_EQ(mixer->sampleRate(), 48000);
    // Kept in a local because the mixer is gone at the end of this block, before the file is read.
    channels = mixer->channels();
    const std::vector<AudioEvent> events{OneShot(1, "quarter")};
    mixer->Apply(events);
    // Polls while the device thread pulls, and gives up after 2000 waits of 5 ms, about 10
    // seconds.
    for (int i = 0; i < 2000 && mixer->activeVoices() > 0; ++i) SDL_Delay(5);
    ASSERT_EQ(mixer->activeVoices(), 0) << "the device thread never played the sound";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  std::ifstream in(file, std::ios::binary);
  std::vector<float> written;
  // Reads raw 32-bit floats in host byte order; an incomplete value at the end fails the read and
  // is left out.
  for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) written.push_back(v);
  std::filesystem::remove(file);
  // 0.25 is exact in binary, so equality is sound here. On two channels 9600 samples are expected:
  // fewer means a cut sound, more a repeated one.
  EXPECT_EQ(std::count(written.begin(), written.end(), 0.25f), 4800 * channels);
  // Two overlapping copies would show up as 0.5, and any scaling or interpolation as some other
  // value.
  EXPECT_EQ(std::count_if(written.begin(), written.end(), [](float v) { return v != 0.0f && v != 0.25f; }), 0);
}

}  // namespace
}  // namespace platform::desktop
