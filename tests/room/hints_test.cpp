// The room's three hints: the diaper pointer and the blanket prompt over
// several room starts, and the message overlay's fade.
#include "platform/media/rendering.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"
#include "room/views/coverlet_hint.h"
#include "room/views/diaper_hint.h"
#include "room/views/hint.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

using testing::kDt;

class RoomHintsTest : public testing::RoomFixture {
 protected:
  MainBaby& Baby() const { return *engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>(); }
  // FindAny also reaches hidden objects, which matters here because the tests look at hints that
  // have switched themselves off. The name must exist, as the result is dereferenced unchecked.
  SceneObject& Object(std::string_view name) const { return *engine->FindAny(name); }
  float Alpha(std::string_view name) const { return Object(name).Get<platform::Renderer>()->material.color.a; }
};

TEST_F(RoomHintsTest, BothHintsRunOnTheFirstTwoRoomStartsOnly) {
  // The preferences outlive each reload, so the stored counts read 1, 2, 2: the third start
  // neither offers the hints nor counts further.
  for (int start = 1; start <= 3; ++start) {
    LoadRoom(kDt);
    Baby().StartChangeDiaper();
    engine->RunFrame(kDt);
    const bool offered = start <= 2;
    EXPECT_EQ(Object("Diaper_Hint").activeSelf(), offered) << "start " << start;
    EXPECT_EQ(Object("Coverlet_Hint").activeSelf(), offered) << "start " << start;
    EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_DIAPER_HINT), std::min(start, 2));
    EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_COVERLET_HINT), std::min(start, 2));
  }
}

TEST_F(RoomHintsTest, TheDiaperPointerWaitsThenStrokesTwiceAndFades) {
  LoadRoom(kDt);
  Baby().StartChangeDiaper();
  engine->RunFrame(kDt);
  SceneObject& pointer = Object("Diaper_Hint");
  auto& hint = *pointer.Get<DiaperHint>();
  EXPECT_FALSE(pointer.Get<platform::Renderer>()->enabled());
  // With the frame already run this makes 116 frames, or 1.93 s; the next ten reach 2.1 s, so the
  // activation has to fall between the two checks.
  Frames(115, kDt);  // just under 2 s
  EXPECT_FALSE(hint.isActivated);
  Frames(10, kDt);
  EXPECT_TRUE(hint.isActivated);
  EXPECT_TRUE(pointer.Get<platform::Renderer>()->enabled());
  Frames(72, kDt);  // one stroke down: 0.12 at 0.1 per second
  // The stroke runs from 0.06 to -0.06. The tolerance of 0.01 equals six frames of travel, for
  // those that passed between the activation and this count.
  EXPECT_NEAR(pointer.transform().localPosition().y, -0.06f, 0.01f);
  EXPECT_FLOAT_EQ(pointer.transform().localPosition().x, 0.01f);
  EXPECT_FALSE(hint.fadeOut);
  Frames(3 * 72 + 5, kDt);  // up, down, up
  EXPECT_TRUE(hint.fadeOut);
  EXPECT_FLOAT_EQ(pointer.transform().localPosition().y, 0.06f);
  EXPECT_TRUE(pointer.activeSelf());
  Frames(65, kDt);
  EXPECT_FALSE(pointer.activeSelf());
}

TEST_F(RoomHintsTest, TheBlanketPromptBlinksTwiceOnceTheBabySleeps) {
  LoadRoom(kDt);
  auto& hint = *Object("Coverlet_Hint").Get<CoverletHint>();
  Frames(120, kDt);
  EXPECT_FLOAT_EQ(Alpha("Coverlet_Hint"), 0.0f);  // waits for the baby to sleep
  // Set by hand to skip the walk to bed; in the full scene the flag is up once the baby sleeps.
  hint.isActivated = true;
  Frames(61, kDt);
  EXPECT_NEAR(Alpha("Coverlet_Hint"), 1.0f, 0.05f);
  Frames(60 + 120 + 120, kDt);  // up to 2, down to 0, up to 2 again
  EXPECT_EQ(hint.fadeTime, 1);
  EXPECT_TRUE(Object("Coverlet_Hint").activeSelf());
  // The fall from 2 to 0 takes 120 frames at one per second; five are spare.
  Frames(125, kDt);  // down to 0: gone
  EXPECT_FALSE(Object("Coverlet_Hint").activeSelf());
}

class HintTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      SceneObject& o = e.CreateObject("Hint");
      o.Add<platform::Renderer>();
      hint = &o.Add<Hint>();
      // The type given to ShowHint indexes this list, so 0 to 3 are valid and 4 is the first value
      // past the end.
      hint->hintType = {"money", "diaper", "milk", "no_video"};
    });
  }
  float alpha() const { return hint->hintRenderer->material.color.a; }
  const std::string& picture() const { return hint->hintRenderer->material.mainTexture; }
  Hint* hint = nullptr;
};

TEST_F(HintTest, FadesInHoldsUntilThreeSecondsAndFadesOut) {
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  ASSERT_TRUE(hint->ShowHint(Hint::HINT_TYPE_MILK).ok());
  EXPECT_EQ(picture(), "milk");
  struct Point {
    int frames;  // frames of 0.1 s since the last point
    bool running;
    float alpha;  // as shown: values above 1 are opaque
  };
  // The counts add up to 5, 25, 31, 36 and 42 frames. Alpha grows by 1 per second without a cap
  // while the hint holds, then drops to 1 so that the fade-out is visible at once.
  const Point points[] = {
      {5, true, 0.5f},   // 0.5 s: half in
      {20, true, 2.5f},  // 2.5 s: opaque
      {6, true, 1.0f},   // 3.1 s: past 3, the fade-out starts from 1
      {5, true, 0.5f},   // 3.6 s
      {6, false, 0.0f},  // 4.2 s: gone
  };
  for (const Point& p : points) {
    Frames(p.frames, 0.1f);
    EXPECT_EQ(hint->showHint, p.running);
    // One frame changes alpha by 0.1, so the tolerance allows a single frame of drift.
    EXPECT_NEAR(alpha(), p.alpha, 0.11f);
  }
}

TEST_F(HintTest, ASecondHintDuringTheFadeSwapsThePictureAndKeepsTheFade) {
  ASSERT_TRUE(hint->ShowHint(Hint::HINT_TYPE_MILK).ok());
  Frames(10, 0.1f);
  ASSERT_TRUE(hint->ShowHint(Hint::HINT_TYPE_DIAPER).ok());
  EXPECT_EQ(picture(), "diaper");
  EXPECT_NEAR(alpha(), 1.0f, 0.11f);  // not restarted from 0
  // Together with the ten frames above this is 4.2 s from the first hint. Had the swap restarted
  // the clock, the second would be at 3.2 s and still showing.
  Frames(32, 0.1f);
  EXPECT_FALSE(hint->showHint);
}

TEST_F(HintTest, AnUnknownTypeIsRefusedAndShowsNothing) {
  for (int type : {-1, 4, 99}) {
    EXPECT_FALSE(hint->ShowHint(type).ok()) << type;
    EXPECT_FALSE(hint->showHint) << type;
    EXPECT_EQ(picture(), "") << type;
  }
}

}  // namespace
}  // namespace room
