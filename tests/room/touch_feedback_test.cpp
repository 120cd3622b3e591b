// Touch feedback: a bar's percentage text that shows for six seconds, spins
// away and hides; the touch-point marker that grows on the floor and restarts.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "room/baby/circle_point.h"
#include "room/hud/progress_status_click_effect.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;
using platform::Text3D;

class BarTouchEffectTest : public testing::RoomFixture {
 protected:
  // The bar text with its four outlines as children, as the room builds it.
  void SetUp() override {
    Load([this](platform::Engine& e) {
      SceneObject& text = e.CreateObject("Progress_0_Text");
      texts.push_back(&text.Add<Text3D>());
      for (int j = 0; j < 4; ++j)
        texts.push_back(&e.CreateObject("Progress_0_Text_Contour_" + std::to_string(j), &text).Add<Text3D>());
      effect = &text.Add<ProgressStatusClickEffect>();
    });
  }
  // Whether every part is shown (1), every part hidden (0), or a mix (-1).
  int Shown() const {
    int on = 0;
    for (const Text3D* t : texts) on += t->enabled();
    return on == 5 ? 1 : on == 0 ? 0 : -1;
  }
  float Width() const { return effect->transform().localScale().x; }

  std::vector<Text3D*> texts;
  ProgressStatusClickEffect* effect = nullptr;
};

TEST_F(BarTouchEffectTest, SceneStartShowsTheTextAndItsFourOutlines) {
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(effect->playAnim);
  for (const auto& outline : effect->progressRenderer) EXPECT_TRUE(outline);
}

TEST_F(BarTouchEffectTest, ShowsSixSecondsCountedFromTheFirstRequestThenSpinsOneSecondAndHides) {
  // Frames of 0.5 s: the wait ends in the frame in which it exceeds 6 s.
  Frames(6, 0.5f);
  effect->StartAnim();  // a second touch at 3 s does not prolong the wait
  Frames(6, 0.5f);
  EXPECT_FALSE(effect->showAnim) << "exactly 6 s is not past the wait";
  EXPECT_EQ(Shown(), 1);
  Frames(1, 0.5f);
  EXPECT_TRUE(effect->showAnim);
  EXPECT_FALSE(effect->playAnim);
  EXPECT_FLOAT_EQ(Width(), 0.5f);
  EXPECT_NE(effect->transform().localEulerAngles().z, 0.0f) << "spinning about its own z axis";
  Frames(1, 0.5f);
  EXPECT_TRUE(effect->showAnim) << "width 0 is not below 0";
  Frames(1, 0.5f);
  EXPECT_FALSE(effect->showAnim);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FLOAT_EQ(Width(), 1.0f);
  EXPECT_EQ(effect->transform().localRotation(), platform::Euler(effect->defaultRot));
}

// The figure tips as it narrows away but never turns past maxTilt: a full
// spin at this speed stood it on its head.
TEST_F(BarTouchEffectTest, TheSpinTipsTheTextWithoutTurningItUpsideDown) {
  Frames(361, 1.0f / 60.0f);  // the wait is over
  ASSERT_TRUE(effect->showAnim);
  float most = 0.0f;
  for (int i = 0; i < 60 && effect->showAnim; ++i) {
    const glm::vec3 up = effect->transform().localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    most = std::max(most, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_GT(most, 10.0f) << "it tips";
  EXPECT_LE(most, effect->maxTilt + 0.01f) << "no further";
  EXPECT_EQ(effect->transform().localRotation(), platform::Euler(effect->defaultRot));
}

TEST_F(BarTouchEffectTest, ARequestDuringTheSpinIsHiddenByItAndItsOwnSpinRunsUnseen) {
  Frames(13, 0.5f);  // the spin has started
  ASSERT_TRUE(effect->showAnim);
  effect->StartAnim();
  Frames(2, 0.5f);  // the spin ends
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(effect->playAnim) << "the new wait keeps running";
  Frames(12, 0.5f);
  EXPECT_TRUE(effect->showAnim);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(BarTouchEffectTest, RequestsEveryFrameSpinTheTextOnceEverySixSeconds) {
  int spins = 0;
  bool wasSpinning = false;
  for (int frame = 0; frame < 200; ++frame) {  // 20 s of a crawling baby
    effect->StartAnim();
    Frames(1, 0.1f);
    if (effect->showAnim && !wasSpinning) ++spins;
    wasSpinning = effect->showAnim;
  }
  EXPECT_EQ(spins, 3);  // at about 6, 12 and 18 s: the next wait runs during the spin
}

class BarTouchEffectWithoutOutlinesTest : public testing::RoomFixture {};

TEST_F(BarTouchEffectWithoutOutlinesTest, RunsOnItsOwnText) {
  ProgressStatusClickEffect* effect = nullptr;
  Text3D* text = nullptr;
  Load([&](platform::Engine& e) {
    SceneObject& o = e.CreateObject("Expiriance_0_Text");
    text = &o.Add<Text3D>();
    effect = &o.Add<ProgressStatusClickEffect>();
  });
  ASSERT_EQ(effect->progressRenderer.size(), 4u);
  for (const auto& outline : effect->progressRenderer) EXPECT_FALSE(outline);
  Frames(15, 0.5f);
  EXPECT_FALSE(text->enabled());
}

class TouchPointMarkerTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      SceneObject& o = e.CreateObject("Circle_Point");
      o.transform().SetLocalScale({1.0f, 1.0f, 0.3f});
      marker = &o.Add<CirclePoint>();
    });
  }
  glm::vec3 Scale() const { return marker->transform().localScale(); }
  CirclePoint* marker = nullptr;
};

TEST_F(TouchPointMarkerTest, StartsInvisibleKeepingItsOwnDepth) {
  EXPECT_EQ(Scale(), glm::vec3(0.0f, 0.0f, 0.3f));
  EXPECT_FALSE(marker->showPoint);
}

TEST_F(TouchPointMarkerTest, GrowsOnTheFloorAtTheTouchedPointAndVanishes) {
  marker->ShowPoint(1.5f, -2.0f);
  EXPECT_EQ(marker->transform().position(), glm::vec3(1.5f, -0.42f, -2.0f));
  Frames(3, 0.1f);
  EXPECT_NEAR(Scale().x, 0.21f, 1e-5f);
  EXPECT_EQ(Scale().y, Scale().x);
  EXPECT_EQ(Scale().z, 0.3f);
  Frames(1, 0.1f);  // 0.28 is past 0.25
  EXPECT_FALSE(marker->showPoint);
  EXPECT_EQ(Scale(), glm::vec3(0.0f, 0.0f, 0.3f));
  Frames(5, 0.1f);
  EXPECT_EQ(Scale().x, 0.0f) << "stays hidden until the next touch";
}

TEST_F(TouchPointMarkerTest, ASecondTouchRestartsAtTheNewPointFromZero) {
  marker->ShowPoint(1.0f, 1.0f);
  Frames(3, 0.1f);
  marker->ShowPoint(-2.0f, 0.5f);
  EXPECT_EQ(marker->transform().position(), glm::vec3(-2.0f, -0.42f, 0.5f));
  EXPECT_EQ(Scale().x, 0.0f);
  Frames(3, 0.1f);
  EXPECT_TRUE(marker->showPoint) << "a full new growth, not the rest of the old one";
  EXPECT_NEAR(Scale().x, 0.21f, 1e-5f);
}

}  // namespace
}  // namespace room
