// A visiting baby's walking state and clips, on a bare object (no session:
// a copy of the peer's baby, which only its owner's word takes out of a walk).
#include "visit/baby_movement.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/clips.h"
#include "platform/physics/navigation.h"

namespace visit {
namespace {

struct Visitor {
  Visitor() {
    engine.SetSceneList({{0, "Room", [](platform::Engine& e) {
                            auto& baby = e.CreateObject("Baby_Guest");
                            auto& clips = baby.Add<platform::ClipPlayer>();
                            for (const char* prefix : {"Idle_", "Walking_Phase_"})
                              for (int i = 0; i < 4; ++i)
                                clips.AddClip(prefix + std::to_string(i), 0.5).ExpectOk("a clip name");
                            clips.AddClip("Movement", 0.5).ExpectOk("a clip name");
                            baby.Add<platform::NavAgent>();
                            auto& movement = baby.Add<BabyMovement>();
                            movement.shadow = &e.CreateObject("Shadow", &baby);
                            movement.babyObj = &e.CreateObject("Touch", &baby);
                          }}});
    engine.LoadSceneNow(0).ExpectOk("the scene is in the list");
    engine.RunFrame(0.02f);
  }
  BabyMovement& baby() { return *engine.FindAny("Baby_Guest")->Get<BabyMovement>(); }
  platform::Engine engine;
};

TEST(VisitingBaby, TagsItsTouchShapeAndSetsItsIdleSpeeds) {
  Visitor v;
  EXPECT_EQ(v.engine.FindAny("Touch")->tag(), kTagNetworkBaby);
  const platform::ClipPlayer& clips = *v.baby().myAnimation;
  EXPECT_FLOAT_EQ(clips.Speed("Idle_0"), 0.2f);
  EXPECT_FLOAT_EQ(clips.Speed("Idle_2"), 0.1f);
  EXPECT_FLOAT_EQ(clips.Speed("Idle_3"), 0.3f);
  EXPECT_NE(clips.currentClip().rfind("Idle_", 0), std::string::npos) << "a standing-still baby idles";
}

TEST(VisitingBaby, WalkingStateSwitch) {
  Visitor v;
  BabyMovement& b = v.baby();
  b.SetWalking(true);
  EXPECT_TRUE(b.isWalking);
  EXPECT_FLOAT_EQ(b.agent->speed, 0.2f);
  EXPECT_EQ(b.myAnimation->currentClip(), "Walking_Phase_0");
  EXPECT_EQ(b.shadow->transform().localPosition(), b.shadowUpWalkPos);
  EXPECT_EQ(b.shadow->transform().localScale(), b.shadowUpWalkScale);

  // A peer's copy stands still past its owner's walk time and keeps walking.
  for (int i = 0; i < 200; ++i) v.engine.RunFrame(0.02f);
  EXPECT_TRUE(b.isWalking);
  EXPECT_GT(b.walkTimer, 3.0f);
  EXPECT_EQ(b.myAnimation->currentClip(), "Walking_Phase_1");
  const float timer = b.walkTimer;
  b.SetWalking(true);  // entering twice keeps the first state
  EXPECT_FLOAT_EQ(b.walkTimer, timer);

  for (int twice = 0; twice < 2; ++twice) {
    b.walkTimer = 1.0f;
    b.SetWalking(false);  // leaving resets every time
    EXPECT_FALSE(b.isWalking);
    EXPECT_FLOAT_EQ(b.walkTimer, 0.0f);
    EXPECT_FLOAT_EQ(b.agent->speed, 0.5f);
    EXPECT_EQ(b.myAnimation->currentClip(), "Walking_Phase_3");
    EXPECT_EQ(b.shadow->transform().localScale(), b.shadowDownWalkScale);
  }
}

}  // namespace
}  // namespace visit
