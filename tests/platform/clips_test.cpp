// Clip players: playing by name, replacing, per-clip speed and game time.
#include "platform/media/clips.h"
#include "frame_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/scene_json.h"

namespace platform {
namespace {

using test_steps::kExactFrame;

// Frames of 1/64 s add up exactly in binary, so clip times are exact sums.

class ClipPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder stores the player's address in the fixture, so `player` is set only once the
    // scene has loaded. A failed ASSERT inside the lambda leaves just the lambda, and SetUp
    // carries on from there.
    engine.SetSceneList({{0, "Room", [this](Engine& e) {
                            player = &e.CreateObject("Baby").Add<ClipPlayer>();
                            ASSERT_TRUE(player->AddClip("Idle_0", 1.0));
                            ASSERT_TRUE(player->AddClip("Milking", 2.0));
                            ASSERT_TRUE(player->AddClip("Movement", 0.5, /*loop=*/true));
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void RunSeconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, where plain truncation could
    // lose a frame. At 1/64 s a frame, 0.75 s gives 48 frames and 5 s gives 320.
    for (int i = 0, n = static_cast<int>(seconds / kExactFrame + 0.5); i < n; ++i) engine.RunFrame(kExactFrame);
  }

  Engine engine;
  ClipPlayer* player = nullptr;
};

struct SpeedCase {
  float speed;
  // The quotient is only nominal for 0.2, which has no exact float, so the test checks one frame
  // either side of the end and leaves the end frame itself open.
  double playsFor;  // length / speed: 1 s clip
};

TEST_F(ClipPlayerTest, ClipStopsAfterItsLengthDividedByItsSpeed) {
  for (const SpeedCase c : {SpeedCase{1.0f, 1.0}, SpeedCase{0.5f, 2.0}, SpeedCase{2.0f, 0.5}, SpeedCase{0.2f, 5.0}}) {
    SCOPED_TRACE(c.speed);
    ASSERT_TRUE(player->SetSpeed("Idle_0", c.speed));
    ASSERT_TRUE(player->Play("Idle_0"));
    // At speed 0.5 the clip plays for 2 s, or 128 frames: 127 frames here leave it playing, and
    // two more make 129, one past its end.
    RunSeconds(c.playsFor - kExactFrame);
    EXPECT_TRUE(player->IsPlaying("Idle_0")) << "one frame before its end";
    RunSeconds(2 * kExactFrame);
    EXPECT_FALSE(player->IsPlaying("Idle_0")) << "one frame after its end";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentClip(), "");
  }
}

TEST_F(ClipPlayerTest, SpeedZeroAndTimeScaleZeroHoldAClipPlaying) {
  // Length divided by speed has no value at zero, so this clip must count as playing without ever
  // reaching an end.
  ASSERT_TRUE(player->SetSpeed("Idle_0", 0.0f));
  player->Play("Idle_0");
  RunSeconds(10.0);
  EXPECT_TRUE(player->IsPlaying("Idle_0"));
  EXPECT_EQ(player->normalizedTime(), 0.0f);

  player->SetSpeed("Idle_0", 1.0f);
  // Playing again puts the clip back at its start, so the 0.5 checked below comes only from the
  // half second run after the time scale returns.
  player->Play("Idle_0");
  engine.time().SetTimeScale(0.0f);
  RunSeconds(10.0);
  EXPECT_TRUE(player->IsPlaying("Idle_0")) << "game time stood still";
  engine.time().SetTimeScale(1.0f);
  RunSeconds(0.5);
  EXPECT_TRUE(player->IsPlaying("Idle_0"));
  EXPECT_FLOAT_EQ(player->normalizedTime(), 0.5f) << "resumes where it stood";
  // The clip stands at 0.5 of its 1 s, so another half second reaches the end and the extra frame
  // goes past it.
  RunSeconds(0.5 + kExactFrame);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, PlayReplacesTheClipBeforeAndRestartsFromTheStart) {
  player->Play("Milking");
  RunSeconds(1.0);
  // "Milking" is halfway through its 2 s here, so a time of 0 afterwards shows that the new clip
  // takes nothing over from the old one.
  ASSERT_TRUE(player->Play("Idle_0"));
  EXPECT_FALSE(player->IsPlaying("Milking"));
  EXPECT_TRUE(player->IsPlaying("Idle_0"));
  EXPECT_EQ(player->normalizedTime(), 0.0f);

  RunSeconds(0.75);
  player->Play("Idle_0");  // the same clip again starts over
  RunSeconds(0.75);
  EXPECT_TRUE(player->IsPlaying("Idle_0")) << "1.5 s after the first play, 0.75 s after the second";
  EXPECT_FLOAT_EQ(player->normalizedTime(), 0.75f);

  EXPECT_FALSE(player->Play("Sleep_Phase_0")) << "unknown clip";
  EXPECT_TRUE(player->IsPlaying("Idle_0")) << "an unknown name changes nothing";
}

TEST_F(ClipPlayerTest, AnyClipPlayingCoversLoopsAndStop) {
  EXPECT_FALSE(player->isPlaying());
  player->Play("Movement");
  RunSeconds(1.25);
  EXPECT_TRUE(player->isPlaying()) << "a loop never runs out";
  // 1.25 s is two and a half passes of the loop, and only the fraction of the current pass is
  // reported.
  EXPECT_FLOAT_EQ(player->normalizedTime(), 0.5f) << "wraps: 1.25 s into a 0.5 s loop";
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->IsPlaying("Movement"));
}

// Plays "Idle_0" on its target in its first frame step.
struct PlayOnFrame : ComponentOf<PlayOnFrame> {
  static constexpr std::string_view kTypeName = "PlayOnFrame";
  ClipPlayer* target = nullptr;
  bool done = false;
  void OnFrame() override {
    // Without the flag each frame would call Play again and put the clip back to 0, and the time
    // checked after the second frame would never move.
    if (!done) target->Play("Idle_0");
    done = true;
  }
};

TEST_F(ClipPlayerTest, ClipPlayedDuringAFrameStartsRunningInTheNext) {
  player->object().Add<PlayOnFrame>().target = player;
  engine.RunFrame(kExactFrame);  // plays during the frame steps
  EXPECT_EQ(player->clipTime(), 0.0);
  engine.RunFrame(kExactFrame);
  EXPECT_EQ(player->clipTime(), kExactFrame);
}

TEST_F(ClipPlayerTest, HiddenPlayerHoldsItsClipAndPlaysAutomaticallyWhenShown) {
  player->Play("Idle_0");
  player->object().SetActive(false);
  // Five times the clip's length, so a single hidden second counted as playing time would already
  // have ended it.
  RunSeconds(5.0);
  player->object().SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Idle_0")) << "not advanced while hidden";

  // Stopped first, because the automatic clip starts only when no clip is playing, as the
  // "Milking" case below shows.
  player->Stop();
  player->playAutomatically = "Movement";
  player->object().SetActive(false);
  player->object().SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Movement"));

  player->Play("Milking");
  player->object().SetActive(false);
  player->object().SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Milking")) << "a clip already playing is kept";
}

TEST_F(ClipPlayerTest, BadClipDataGetsAStatusOrADefault) {
  EXPECT_FALSE(player->AddClip("", 1.0).ok());
  EXPECT_FALSE(player->SetSpeed("Idle_0", -1.0f));
  // NaN compares false with every number, so a check for speeds below zero would not catch it.
  EXPECT_FALSE(player->SetSpeed("Idle_0", std::nanf("")));
  EXPECT_FALSE(player->SetSpeed("Nope", 1.0f));
  EXPECT_EQ(player->Speed("Idle_0"), 1.0f) << "rejected speeds change nothing";

  // A negative length is accepted and handled as zero, unlike the empty name above, which is
  // refused.
  ASSERT_TRUE(player->AddClip("Blink", -3.0));
  player->Play("Blink");
  EXPECT_TRUE(player->IsPlaying("Blink")) << "a zero-length clip plays until the next animation stage";
  engine.RunFrame(kExactFrame);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, TemplateCopyKeepsClipsAndSpeedsButPlaysNothing) {
  player->SetSpeed("Idle_0", 0.2f);
  player->Play("Idle_0");
  // The copy is made while the original plays, so the checks tell what is carried over (clips and
  // speeds) from what is not (the clip playing).
  SceneObject& copy = engine.Copy(player->object(), {}, {});
  auto* copied = copy.Get<ClipPlayer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clips().size(), 3u);
  EXPECT_EQ(copied->Speed("Idle_0"), 0.2f);
  EXPECT_FALSE(copied->isPlaying());
}

TEST_F(ClipPlayerTest, InspectionShowsTheClipPlaying) {
  player->Play("Milking");
  std::string error;
  EXPECT_EQ(ResolveFieldPath(engine, "Baby.ClipPlayer.currentClip", error), Json("Milking")) << error;
  EXPECT_EQ(ResolveFieldPath(engine, "Baby.ClipPlayer.isPlaying", error), Json(true)) << error;
  // List entries are addressed by a zero-based index: 2 is "Movement", the third clip added in
  // SetUp and the only looping one.
  EXPECT_EQ(ResolveFieldPath(engine, "Baby.ClipPlayer.clips.2.loop", error), Json(true)) << error;
}

}  // namespace
}  // namespace platform
