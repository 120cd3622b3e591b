// Tweens: easing, loops, completion, game time and targets that go away.
#include "platform/media/tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Runs each test on a freshly loaded scene with one object to move and one image to fade. Tests
// start tweens through the engine's Tweens, step frames by hand and read the targets directly.
class TweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs when the scene loads, so title and flash are null until LoadSceneNow returns in SetUp.
    engine.SetSceneList({{0, "Jumper", [this](Engine& e) {
                            title = &e.CreateObject("GameTitle");
                            flash = &e.CreateObject("DamageSprite").Add<Image>();
                            // Alpha starts at 0, so fades in the tests begin at fully transparent.
                            flash->color = {1, 1, 1, 0};
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  // Frames of `dt` (exact in binary for the values used here) for `seconds`.
  void Run(double seconds, float dt = 0.25f) {
    // Adding 0.5 before the cast rounds to the nearest whole number of frames: 0.5 s at 0.25 is
    // 2.5, cut to 2.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) engine.RunFrame(dt);
  }
  Tweens& tweens() { return engine.Use<Tweens>(); }

  Engine engine;
  SceneObject* title = nullptr;
  Image* flash = nullptr;
  int completions = 0;
};

TEST_F(TweensTest, TwoLoopsRestartFromTheStartValueAndCompleteOnce) {
  // The 1 s is the length of one loop, so two loops take eight frames of 0.25 s. Alpha rises by
  // 0.125 a frame; frame 4 closes loop one and already shows the start value 0, not 0.5. Frame 8
  // ends the tween, and the last two frames show that the value stays.
  tweens().TweenImageColor(Ref<Image>(flash), {1, 1, 1, 0.5f}, 1.0f, Ease::Linear, 2, [this] { ++completions; });
  std::vector<float> alphas;
  for (int frame = 0; frame < 10; ++frame) {
    engine.RunFrame(0.25f);
    alphas.push_back(flash->color.a);
  }
  const float e = 1e-4f;
  EXPECT_THAT(alphas, ElementsAre(FloatNear(0.125f, e), FloatNear(0.25f, e), FloatNear(0.375f, e),
                                  0.0f,  // loop two starts over
                                  FloatNear(0.125f, e), FloatNear(0.25f, e), FloatNear(0.375f, e),
                                  0.5f,  // the end value exactly
                                  0.5f, 0.5f));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, EachEaseEndsExactlyAtItsEndValueAndFollowsItsCurve) {
  struct Case {
    Ease ease;
    float halfway;  // share of the way covered at half the time
  };
  const glm::vec3 to{0.3f, 700.0f, -0.1f};
  // Halfway through, QuadraticOut gives 1 - 0.5 * 0.5 = 0.75. BounceOut is just past the low point
  // of its first rebound, at 0.75 + 0.015625.
  for (const Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::QuadraticOut, 0.75f}, Case{Ease::BounceOut, 0.765625f}}) {
    SCOPED_TRACE(EaseName(c.ease));
    // The case before left the title at the end value, and the halfway check counts on a start at
    // zero.
    title->transform().SetLocalPosition({0, 0, 0});
    tweens().TweenLocalPosition(Ref<SceneObject>(title), to, 0.5f, c.ease);
    Run(0.25, 0.0625f);
    EXPECT_NEAR(title->transform().localPosition().y, 700.0f * c.halfway, 0.05f);
    Run(0.25, 0.0625f);
    // Compared exactly on purpose: 0.3 and -0.1 have no exact float form, so an interpolated end
    // could be off by a rounding step. The end value itself has to be assigned.
    EXPECT_EQ(title->transform().localPosition(), to);
    EXPECT_EQ(tweens().runningCount(), 0u);
  }
}

TEST_F(TweensTest, TweenWhoseTargetIsRemovedEndsWithoutItsCallback) {
  const TweenId move = tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 700, 0}, 1.0f, Ease::QuadraticOut,
                                                   1, [this] { ++completions; });
  // -1 loops without end, so this tween can stop only because its target goes away.
  const TweenId fade = tweens().TweenImageColor(Ref<Image>(flash), {1, 1, 1, 1}, 1.0f, Ease::Linear, -1,
                                                [this] { ++completions; });
  Run(0.5);
  engine.Remove(*title);
  // From here on the test asks by id alone and leaves title and flash untouched, since what they
  // point to has been removed.
  engine.Remove(*flash);  // the component alone; its object stays
  // Long enough for the one-second move to have finished if it were still running.
  Run(2.0);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tweens().IsRunning(move));
  EXPECT_FALSE(tweens().IsRunning(fade));
  EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweensTest, TimeScaleZeroHoldsATween) {
  tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 100, 0}, 1.0f, Ease::Linear, 1, [this] { ++completions; });
  Run(0.5);
  // Frames still run at scale 0 but game time stands still, so the next 20 frames leave the tween
  // at its halfway 50.
  engine.time().SetTimeScale(0.0f);
  Run(5.0);
  EXPECT_NEAR(title->transform().localPosition().y, 50.0f, 0.01f);
  engine.time().SetTimeScale(1.0f);
  Run(0.5);
  EXPECT_EQ(title->transform().localPosition().y, 100.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, DurationsBeyondOneTweenySegmentRunTheirFullLength) {
  float value = 0.0f;
  // The setter writes to a local variable, so the tween has to end before this test returns; it
  // does at 100 s.
  tweens().TweenFloat(Ref<SceneObject>(title), 0.0f, 1.0f, [&value](float v) { value = v; }, 100.0f, Ease::Linear, 1,
                      [this] { ++completions; });
  Run(50.0, 0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  // Stops one frame short, at 99.5 s of 100. The value 0.995 and the missing callback show that a
  // long duration is neither cut short nor wrapped round.
  Run(49.5, 0.5f);
  EXPECT_NEAR(value, 0.995f, 1e-4f);
  EXPECT_EQ(completions, 0);
  Run(0.5, 0.5f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CancelledTweensStopWhereTheyStandWithoutCallback) {
  const TweenId one = tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 100, 0}, 1.0f, Ease::Linear, 1,
                                                  [this] { ++completions; });
  tweens().TweenImageColor(Ref<Image>(flash), {1, 1, 1, 1}, 1.0f, Ease::Linear, 1, [this] { ++completions; });
  Run(0.5);
  // The result tells whether a running tween was stopped, so the second call on the same id gives
  // false.
  EXPECT_TRUE(tweens().Cancel(one));
  EXPECT_FALSE(tweens().Cancel(one)) << "already ended";
  // This tween's target is the Image, not the object, so the search has to go from the component
  // to its owner.
  EXPECT_EQ(tweens().CancelAll(flash->object()), 1) << "tweens of the object's components count";
  // Without the cancels both tweens would finish within this second and call back.
  Run(1.0);
  EXPECT_NEAR(title->transform().localPosition().y, 50.0f, 0.01f);
  EXPECT_NEAR(flash->color.a, 0.5f, 0.001f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, ForeverLoopsNeverComplete) {
  const TweenId id =
      tweens().TweenImageColor(Ref<Image>(flash), {1, 1, 1, 1}, 0.5f, Ease::Linear, -1, [this] { ++completions; });
  // 800 frames make 200 loops of half a second, and none of the loop ends may call back.
  Run(100.0, 0.125f);
  EXPECT_TRUE(tweens().IsRunning(id));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, CallbackMayChainTheNextTweenOnTheSameTarget) {
  // The camera shake: a bounce back to rest, then placed exactly at rest.
  title->transform().SetLocalPosition({0.2f, 0, -10});
  // The callback starts a tween while Tweens is still in its step, so the step must cope with its
  // collection changing under it. The 0.4 s end inside the second frame of 0.25 s.
  tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 0, -10}, 0.4f, Ease::BounceOut, 1, [this] {
    ++completions;
    tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 5, -10}, 0.5f, Ease::Linear);
  });
  Run(0.5);
  EXPECT_EQ(completions, 1);
  // The finished tween has gone and only the chained one is left.
  EXPECT_EQ(tweens().runningCount(), 1u);
  Run(0.5);
  EXPECT_EQ(title->transform().localPosition(), glm::vec3(0, 5, -10));
}

TEST_F(TweensTest, BadArgumentsGetNoTweenOrADefault) {
  // An id of 0 means that no tween was made. An empty target or, further down, an empty setter
  // leads to it.
  EXPECT_EQ(tweens().TweenLocalPosition(Ref<SceneObject>(), {1, 1, 1}, 1.0f, Ease::Linear), 0u);
  EXPECT_EQ(tweens().TweenImageColor(Ref<Image>(), {1, 1, 1, 1}, 1.0f, Ease::Linear), 0u);
  EXPECT_EQ(tweens().TweenFloat(Ref<SceneObject>(title), 0, 1, {}, 1.0f, Ease::Linear), 0u);

  // Zero, negative and not-finite durations end at the first step; loops 0 is one loop.
  for (float seconds : {0.0f, -2.0f, std::nanf("")}) {
    // Reset on each pass, so that the count and the height belong to one duration only.
    completions = 0;
    title->transform().SetLocalPosition({0, 0, 0});
    // NaN needs care because each ordered comparison with it is false: a plain check for seconds
    // <= 0 would let it through.
    tweens().TweenLocalPosition(Ref<SceneObject>(title), {0, 9, 0}, seconds, Ease::Linear, 0, [this] { ++completions; });
    engine.RunFrame(0.25f);
    EXPECT_EQ(title->transform().localPosition().y, 9.0f) << seconds;
    EXPECT_EQ(completions, 1) << seconds;
  }
}

}  // namespace
}  // namespace platform
