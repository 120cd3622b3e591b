// The room baby's face: its mood from the bars and the baby's state (the
// head's picture), the lids that close for sleep, a giggle and a blink, and
// the lingering smile.
// The baby's own steps are switched off, so each test sets the state it
// reads; the face must leave the eye pictures the shop chose alone.
#include <string>
#include <vector>

#include "care/progress.h"
#include "platform/media/clips.h"
#include "platform/media/rendering.h"
#include "room/baby/baby_face.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using testing::kDt;

class BabyFaceTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    LoadRoom(kDt);
    platform::SceneObject* object = engine->Find(MainPrefs::GAMEOBJECT_BABY);
    ASSERT_NE(object, nullptr);
    baby = object->Get<MainBaby>();
    face = object->Get<BabyFace>();
    ASSERT_NE(baby, nullptr);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->face.get(), nullptr);
    ASSERT_EQ(face->eyelids.size(), 2u);
    baby->SetEnabled(false);
    baby->myAnimation->Stop();
    SetBars(80.0f);
  }
  void SetBars(float value) {
    for (const auto& bar : baby->progress) bar->progress = value;
  }
  bool LidsClosed() const { return face->eyelids[0]->isLive() && face->eyelids[1]->isLive(); }
  std::string Face() const { return face->face->material.mainTexture; }

  MainBaby* baby = nullptr;
  BabyFace* face = nullptr;
};

TEST_F(BabyFaceTest, TheMoodFollowsTheBarsAndTheBabysState) {
  struct Case {
    const char* what;
    float bars;
    int lowBar;  // a bar set to 10, or -1
    bool sleeping, milking;
    const char* mood;
    bool lidsClosed;
  };
  const Case cases[] = {
      {"every bar high", 80.0f, -1, false, false, "content", false},
      {"bars in the middle", 40.0f, -1, false, false, "content", false},
      {"the sleep bar low", 80.0f, MainPrefs::PROGRESS_SLEEP, false, false, "sad", false},
      {"the milk bar low", 80.0f, MainPrefs::PROGRESS_MILK, false, false, "sad", false},
      {"drinking with a low bar", 80.0f, MainPrefs::PROGRESS_MILK, false, true, "smile", false},
      {"asleep with a low bar", 80.0f, MainPrefs::PROGRESS_SLEEP, true, false, "asleep", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetBars(c.bars);
    if (c.lowBar >= 0) baby->progress[static_cast<std::size_t>(c.lowBar)]->progress = 10.0f;
    baby->isSleeping = c.sleeping;
    baby->isMilking = c.milking;
    face->blinkTimer = 0.0f;  // no blink in the way
    engine->RunFrame(kDt);
    EXPECT_EQ(face->mood, c.mood);
    EXPECT_EQ(Face(), std::string("baby_face_") + c.mood);
    EXPECT_EQ(LidsClosed(), c.lidsClosed);
  }
}

TEST_F(BabyFaceTest, ATouchThatStandsTheBabyUpGigglesWithHappyLidsThenSettles) {
  baby->isWalking = true;  // what a touch on the body does
  engine->RunFrame(kDt);
  EXPECT_EQ(face->mood, "giggle");
  EXPECT_TRUE(LidsClosed());
  EXPECT_EQ(face->eyelids[0]->material.mainTexture, "baby_eyelid_happy");
  Frames(static_cast<int>(face->giggleSeconds / kDt) + 2, kDt);
  EXPECT_EQ(face->mood, "content") << "standing on, the giggle is over";
}

TEST_F(BabyFaceTest, TheSmileLastsAWhileAfterAChangeEnds) {
  baby->isChangingDiapers = true;
  engine->RunFrame(kDt);
  EXPECT_EQ(face->mood, "content") << "being changed is no treat yet";
  baby->isChangingDiapers = false;
  engine->RunFrame(kDt);
  EXPECT_EQ(face->mood, "smile");
  Frames(static_cast<int>((face->smileSeconds - 0.2f) / kDt), kDt);
  EXPECT_EQ(face->mood, "smile");
  Frames(static_cast<int>(0.4f / kDt), kDt);
  EXPECT_EQ(face->mood, "content");
}

// Blinks come after the listed gaps, last blinkSeconds, leave the eye
// pictures alone, and stop while the eyes are closed anyway.
TEST_F(BabyFaceTest, BlinksFollowTheGapListAndLeaveTheEyesAlone) {
  const platform::Renderer* eye = engine->FindAny("Baby_Eye_Left")->Get<platform::Renderer>();
  const std::string eyes = eye->material.mainTexture;
  face->blinkTimer = 0.0f;
  face->blinkIndex = 0;
  std::vector<int> closings;  // frames at which the lids shut
  int closedFrames = 0;
  bool wasClosed = false;
  const int frames = static_cast<int>((BabyFace::kBlinkGaps[0] + BabyFace::kBlinkGaps[1] + 1.0f) / kDt);
  for (int i = 1; i <= frames; ++i) {
    engine->RunFrame(kDt);
    if (LidsClosed() && !wasClosed) closings.push_back(i);
    closedFrames += LidsClosed() ? 1 : 0;
    wasClosed = LidsClosed();
    ASSERT_EQ(eye->material.mainTexture, eyes) << "frame " << i;
  }
  ASSERT_EQ(closings.size(), 2u);
  EXPECT_NEAR(closings[0] * kDt, BabyFace::kBlinkGaps[0], 2 * kDt);
  EXPECT_NEAR((closings[1] - closings[0]) * kDt, face->blinkSeconds + BabyFace::kBlinkGaps[1], 3 * kDt);
  EXPECT_NEAR(closedFrames * kDt, 2 * face->blinkSeconds, 4 * kDt);
  EXPECT_EQ(face->eyelids[0]->material.mainTexture, "baby_eyelid_closed");

  baby->isSleeping = true;
  Frames(static_cast<int>(10.0f / kDt), kDt);
  EXPECT_TRUE(LidsClosed());
  EXPECT_FALSE(face->blinking) << "no blink runs under closed lids";
}

}  // namespace
}  // namespace room
