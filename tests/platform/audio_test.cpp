// Sound sources: one-shots, looping sources, unscaled sound time and the
// events a front-end takes.
#include "platform/media/audio.h"
#include "frame_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using test_steps::kExactFrame;

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

class AudioSourceTest : public ::testing::Test {
 protected:
  // One source on "Ship", not playing on awake unless a test says so.
  void Load(std::function<void(AudioSource&)> configure) {
    engine.SetSceneList({{0, "Game", [this, configure](Engine& e) {
                            source = &e.CreateObject("Ship").Add<AudioSource>();
                            source->playOnAwake = false;
                            configure(*source);
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void RunSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kExactFrame + 0.5); i < n; ++i) engine.RunFrame(kExactFrame);
  }
  std::vector<AudioEvent> Events() { return engine.Use<Audio>().TakeEvents(); }

  Engine engine;
  AudioSource* source = nullptr;
};

const AudioClip kCoin{"pickCoin", 0.5};
const AudioClip kRocket{"rocket", 1.0};
const AudioClip kMusic{"music", 2.0};

TEST_F(AudioSourceTest, OneShotsOverlapAndEachRunsItsFullLength) {
  Load([](AudioSource&) {});
  EXPECT_FALSE(source->isPlaying());
  ASSERT_TRUE(source->PlayOneShot(kCoin));
  ASSERT_TRUE(source->PlayOneShot(kRocket, 0.5f));
  ASSERT_TRUE(source->PlayOneShot(kCoin));
  EXPECT_EQ(source->oneShotCount(), 3u);

  RunSeconds(0.5 + kExactFrame);
  EXPECT_TRUE(source->isPlaying()) << "the rocket is still sounding";
  EXPECT_EQ(source->oneShotCount(), 1u);
  RunSeconds(0.5);
  EXPECT_FALSE(source->isPlaying());

  EXPECT_THAT(Events(), ElementsAre(Field(&AudioEvent::clip, kCoin), Field(&AudioEvent::volume, 0.5f),
                                    Field(&AudioEvent::kind, AudioEvent::Kind::OneShot)));
}

TEST_F(AudioSourceTest, EnablingALoopingSourcePlaysItUntilDisabled) {
  Load([](AudioSource& s) {
    s.clip = kMusic;
    s.loop = true;
    s.playOnAwake = true;
    // Disabled while the scene is built, so playOnAwake makes no sound at load and the clip starts
    // when the source is enabled.
    s.SetEnabled(false);
  });
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  RunSeconds(10.0);
  EXPECT_TRUE(source->isClipPlaying()) << "a loop outlasts its clip";
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());

  const std::vector<AudioEvent> events = Events();
  // Ten seconds are five rounds of the 2 s clip, yet there are just two events: going round sends
  // none.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
  EXPECT_TRUE(events[0].loop);
  EXPECT_EQ(events[0].objectName, "Ship");
  EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
  // The shared id is what ties a stop to the play it ends.
  EXPECT_EQ(events[1].sourceId, events[0].sourceId);
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipAndLeavesOneShotsSounding) {
  Load([](AudioSource& s) { s.clip = kRocket; });
  source->Play();
  source->PlayOneShot(kMusic);
  // 0.75 s before and after the second Play make 1.5 s. The 1 s rocket would be over without the
  // restart, while the 2 s one-shot still has half a second to go.
  RunSeconds(0.75);
  source->Play();
  RunSeconds(0.75);
  EXPECT_TRUE(source->isClipPlaying()) << "restarted 0.75 s ago, 1 s long";
  EXPECT_EQ(source->oneShotCount(), 1u);
  source->Stop();
  EXPECT_FALSE(source->isPlaying()) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhileGameTimeStands) {
  Load([](AudioSource& s) { s.clip = kRocket; });
  engine.time().SetTimeScale(0.0f);
  source->Play();
  RunSeconds(1.0 + kExactFrame);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SourcesThatCannotPlayRefuseAndSendNothing) {
  Load([](AudioSource&) {});
  EXPECT_FALSE(source->Play()) << "no clip";
  EXPECT_FALSE(source->PlayOneShot(AudioClip{}));
  // The source gets a clip before it is disabled, so being disabled is the one reason left for the
  // next refusals.
  source->clip = kCoin;
  source->SetEnabled(false);
  EXPECT_FALSE(source->Play()) << "disabled";
  EXPECT_FALSE(source->PlayOneShot(kCoin));
  source->Stop();
  EXPECT_THAT(Events(), IsEmpty()) << "stopping a silent source sends no stop";
}

TEST_F(AudioSourceTest, EventVolumeIsClampedAndZeroWhenMuted) {
  Load([](AudioSource& s) { s.clip = kCoin; });
  // The source's volume is clamped before it is multiplied: 2.0 becomes 1.0 and the event carries
  // 0.25. Clamping the product instead would give 0.5.
  source->SetVolume(2.0f);
  source->PlayOneShot(kCoin, 0.25f);
  source->SetVolume(-1.0f);
  source->Play();
  // An audible volume again, so the zero in the third event comes from mute and not from the
  // volume of -1 before it.
  source->SetVolume(0.8f);
  source->mute = true;
  source->Play();
  EXPECT_THAT(Events(), ElementsAre(Field(&AudioEvent::volume, 0.25f), Field(&AudioEvent::volume, 0.0f),
                                    Field(&AudioEvent::volume, 0.0f)));
  EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
}

TEST_F(AudioSourceTest, UntakenEventsAreCappedKeepingTheNewest) {
  Load([](AudioSource&) {});
  // Ten more than the cap, so s0 to s9 are dropped: s10 is the oldest left and the last one made
  // is cap + 9.
  for (std::size_t i = 0; i < kMaxPendingAudioEvents + 10; ++i)
    source->PlayOneShot(AudioClip{"s" + std::to_string(i), 0.1});
  const std::vector<AudioEvent> events = Events();
  ASSERT_EQ(events.size(), kMaxPendingAudioEvents);
  EXPECT_EQ(events.front().clip.name, "s10");
  EXPECT_EQ(events.back().clip.name, "s" + std::to_string(kMaxPendingAudioEvents + 9));
}

TEST_F(AudioSourceTest, RemovedSourceStopsAndItsEventsOutliveIt) {
  Load([](AudioSource& s) {
    s.clip = kMusic;
    s.loop = true;
    s.playOnAwake = true;
  });
  engine.Remove(source->object());
  engine.RunFrame(kExactFrame);
  const std::vector<AudioEvent> events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
  EXPECT_FALSE(events[1].source) << "the ref knows the source is gone";
  EXPECT_EQ(events[1].objectName, "Ship");
}

}  // namespace
}  // namespace platform
