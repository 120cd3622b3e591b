// The baby's state machine in the whole room scene: crawling to touched
// points, standing walks, going to bed and waking, drinking and the blanket.
#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "care/expiriance.h"
#include "care/main.h"
#include "care/progress.h"
#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "platform/physics/shapes3d.h"
#include "room/baby/camera_movement.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/hud/click_effect_button_action.h"
#include "room/hud/hud_layer.h"
#include "room/hud/progress_status_click_effect.h"
#include "room/main_prefs.h"
#include "room/views/coverlet_hint.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

using testing::kDt;

// Loads the room and leaves the baby free to be touched. The baby belongs to the scene; the
// pointer is borrowed and is valid for the scene loaded in SetUp.
class MainBabyTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    LoadRoom(kDt);
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    ASSERT_NE(baby, nullptr);
    // The player closes the day's reward form, which covers the room.
    ASSERT_NE(baby->forms.get(), nullptr);
    baby->forms->HideForms();
  }

  // Presses where the room camera shows `world`, for one frame, then lets go.
  void TapWorld(glm::vec3 world) {
    // Main gives null while a close-up view hides the room camera, so a tap needs the room view.
    // The assertion leaves this helper only; the calling test runs on.
    platform::Camera* camera = platform::Camera::Main(*engine);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // Press and release fall in separate frames so that the room sees the finger down for one
    // whole frame. A tap therefore costs two frames, which tests that count time have to include.
    engine->input().FeedPointerDown({screen.x, screen.y});
    engine->RunFrame(kDt);
    engine->input().FeedPointerUp();
    engine->RunFrame(kDt);
  }
  glm::vec3 BabyPosition() const { return baby->transform().position(); }
  void TapFloorNear(glm::vec3 offset) { TapWorld(BabyPosition() + offset); }
  void TapBody() { TapWorld(engine->Find(MainPrefs::GAMEOBJECT_BABY_BODY)->transform().position()); }

  // What the room's sleep button does.
  void SleepCommand() {
    // Works as a toggle. A free baby gets the bed as its destination, loses canMove so that floor
    // touches cannot redirect it, and the camera is told to swing. In any other state the command
    // just clears goSleep, which wakes a sleeping baby and changes nothing for a walking one.
    if (!baby->goSleep && !baby->isMilking && !baby->isWalking && !baby->isChangingDiapers) {
      baby->agent->SetDestination(baby->sleepTarget->transform().position());
      baby->goSleep = true;
      baby->cameraMovement->swapCamera = true;
      baby->cameraMovement->cameraDirection = true;
      baby->canMove = false;
    } else {
      baby->goSleep = false;
    }
  }
  // Runs frames until `done` holds, at most `seconds` of game time.
  template <class Done>
  bool RunUntil(Done done, float seconds) {
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last frame so that its effect still counts.
    for (float t = 0.0f; t < seconds; t += kDt) {
      if (done()) return true;
      engine->RunFrame(kDt);
    }
    return done();
  }
  const platform::ClipPlayer& clips() const { return *baby->myAnimation; }

  MainBaby* baby = nullptr;
};

TEST_F(MainBabyTest, StartsSeatedInTheRoomView) {
  EXPECT_TRUE(baby->IsSeated());
  EXPECT_TRUE(engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA) != nullptr);
  // Find passes over hidden objects, so null here means switched off, not absent: the drinking
  // test finds this same camera once the baby drinks.
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_MILKING_CAMERA), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_DIAPERS_CAMERA), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_BOTTLE), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_SLEEPING_Z), nullptr);
  EXPECT_FLOAT_EQ(clips().Speed("Idle_2"), 0.1f);
  EXPECT_FLOAT_EQ(clips().Speed("Milking"), 0.6f);
  EXPECT_FLOAT_EQ(clips().Speed("Movement"), 1.0f);
}

TEST_F(MainBabyTest, TouchOnTheFloorSendsTheSeatedBabyThereAndItCrawls) {
  // The offset has no height, so the point stays on the floor's surface and the touch ray meets
  // the floor at the target itself. Just x and z are compared below.
  const glm::vec3 target = BabyPosition() + glm::vec3(1.0f, 0.0f, 0.5f);  // on the floor's top
  TapWorld(target);
  EXPECT_NEAR(baby->agent->destination().x, target.x, 1e-3f);
  EXPECT_NEAR(baby->agent->destination().z, target.z, 1e-3f);
  engine->RunFrame(kDt);
  EXPECT_TRUE(clips().IsPlaying("Movement"));
  // The crawl puts the fun bar on its quick setting, 1000 and 1, against 12 and 40 when idle. The
  // pair is checked at both ends, since a bar left on the quick setting would keep filling after
  // the crawl.
  const care::Progress& fun = *baby->progress[MainPrefs::PROGRESS_FUN];
  EXPECT_TRUE(fun.progressMultiply);
  EXPECT_FLOAT_EQ(fun.expirianceConst, 1000.0f);
  EXPECT_FLOAT_EQ(fun.secMul, 1.0f);
  EXPECT_TRUE(baby->progressEffect[MainPrefs::PROGRESS_FUN]->playAnim);
  EXPECT_TRUE(baby->progressEffect[MainPrefs::PROGRESS_EXP]->playAnim);
  // Arrival alone does not end the quick filling, so the test first waits for the position and
  // then separately for the bar.
  ASSERT_TRUE(RunUntil([&] { return glm::distance(BabyPosition(), baby->agent->destination()) < 1e-4f; }, 10.0f));
  // The fun bar fills until the crawl clip has run out; an idle clip then
  // puts it back to its slow pace.
  ASSERT_TRUE(RunUntil([&] { return !fun.progressMultiply; }, 3.0f));
  EXPECT_FLOAT_EQ(fun.expirianceConst, 12.0f);
  EXPECT_FLOAT_EQ(fun.secMul, 40.0f);
  // Which of the four idle clips follows is left open, so the check accepts any of them.
  EXPECT_TRUE(clips().IsPlaying("Idle_0") || clips().IsPlaying("Idle_1") || clips().IsPlaying("Idle_2") ||
              clips().IsPlaying("Idle_3"));
  EXPECT_TRUE(baby->IsSeated());
}

// Puts the baby in one of the busy states.
enum class Busy { Drinking, Changing, ToBed, Asleep };

// Runs the same touches against each busy state, so a new state needs a value in Busy, a case in
// the switch and an entry in the list of values.
class MainBabyBusyTest : public MainBabyTest, public ::testing::WithParamInterface<Busy> {};

TEST_P(MainBabyBusyTest, TouchesOnFloorAndBodyNeitherMoveNorRaiseIt) {
  switch (GetParam()) {
    case Busy::Drinking: baby->StartMilking(); break;
    case Busy::Changing: baby->StartChangeDiaper(); break;
    case Busy::ToBed: SleepCommand(); break;
    case Busy::Asleep:
      SleepCommand();
      // Sleep cannot be switched on directly here: the baby has to reach the bed first, hence the
      // wait of up to 20 s of game time.
      ASSERT_TRUE(RunUntil([&] { return baby->isSleeping; }, 20.0f));
      break;
  }
  engine->RunFrame(kDt);
  // Read after the state has begun, because going to bed sets a destination of its own; what
  // matters is that touches leave it alone.
  const glm::vec3 before = baby->agent->destination();
  // The close-up views hide the room camera, so touches there hit nothing;
  // in the room view the baby ignores them.
  if (platform::Camera::Main(*engine)) {
    TapFloorNear({1.5f, 0.0f, -0.8f});
    EXPECT_EQ(baby->agent->destination(), before);
    TapBody();
  }
  // Calling the handler directly also covers the close-up states, in which the block above sends
  // no tap.
  baby->TouchScreenClick();
  EXPECT_EQ(baby->agent->destination(), before);
  EXPECT_FALSE(baby->isWalking);
}

INSTANTIATE_TEST_SUITE_P(States, MainBabyBusyTest,
                         ::testing::Values(Busy::Drinking, Busy::Changing, Busy::ToBed, Busy::Asleep));

// The walk timer adds up standing time and pauses while the baby moves. The test keeps its own sum
// by the same rule and compares the two at the end, with a second touch and a trip across the
// floor in between.
TEST_F(MainBabyTest, TheWalkEndsAfterTwoAndAHalfSecondsOfStandingOverAllStops) {
  TapBody();
  ASSERT_TRUE(baby->isWalking);
  EXPECT_TRUE(clips().IsPlaying("Walking_Phase_0"));
  EXPECT_FLOAT_EQ(baby->agent->speed, baby->walkUpSpeed);
  EXPECT_EQ(baby->shadow->transform().localScale(), baby->shadowUpWalkScale);
  // Standing time as the baby sees it: frames without motion in x.
  float standing = 0.0f;
  auto step = [&](int frames) {
    // Stops as soon as the walk ends, so a generous frame count cannot add standing time from
    // after it.
    for (int i = 0; i < frames && baby->isWalking; ++i) {
      engine->RunFrame(kDt);
      if (baby->agent->velocity().x == 0.0f) standing += kDt;
    }
  };
  // 100 frames are 1.67 s: enough for the timer to pass 1 s, yet short of the 2.5 s that end the
  // walk.
  step(100);
  ASSERT_TRUE(baby->isWalking);
  ASSERT_GT(standing, 1.0f);
  // Touching the body again does not restart the walk or its count.
  TapBody();
  // A restarted walk would have put the timer back near 0.
  EXPECT_GT(baby->walkTimer, 1.0f);
  // A walk in between does not reset the count.
  TapFloorNear({1.5f, 0.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return baby->agent->velocity().x != 0.0f; }, 1.0f));
  const float beforeWalking = baby->walkTimer;
  // Half a second on the move must leave the timer exactly where it was, while the walk state
  // itself goes on.
  step(30);
  EXPECT_TRUE(baby->isWalking);
  EXPECT_TRUE(clips().IsPlaying("Walking_Phase_2") || clips().IsPlaying("Walking_Phase_0"));
  EXPECT_FLOAT_EQ(baby->walkTimer, beforeWalking);
  // Ten seconds is an upper limit; the loop ends at the frame in which the baby sits down.
  step(600);
  ASSERT_FALSE(baby->isWalking);
  // The two tapped frames stood too.
  EXPECT_NEAR(standing, baby->walkTime, 0.1f);
  EXPECT_TRUE(clips().IsPlaying("Walking_Phase_3"));
  EXPECT_FLOAT_EQ(baby->agent->speed, baby->walkDownSpeed);
  EXPECT_EQ(baby->shadow->transform().localScale(), baby->shadowDownWalkScale);
  // Back at zero, so the next walk gets its full standing time.
  EXPECT_EQ(baby->walkTimer, 0.0f);
}

// Follows one full round: to bed, asleep, woken, up and back to the wake-up point. canMove stays
// false from the first command to the arrival, so no touch can break the sequence.
TEST_F(MainBabyTest, TheSleepCommandTwiceSendsToBedThenWakesAndTheCameraTurnsBackAtTheWakeupPoint) {
  SleepCommand();
  ASSERT_TRUE(RunUntil([&] { return baby->isSleeping; }, 20.0f));
  EXPECT_TRUE(clips().IsPlaying("Sleep_Phase_0"));
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_SLEEPING_Z), nullptr);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_SLEEP), 1);
  EXPECT_TRUE(baby->sleepProgress->progressMultiply);
  EXPECT_TRUE(baby->coverletHint->isActivated);
  ASSERT_TRUE(RunUntil([&] { return clips().IsPlaying("Sleep_Phase_1"); }, 5.0f));

  // goSleep is still true while the baby sleeps, so this second command takes the clearing branch;
  // the baby notices it in the next frame.
  SleepCommand();
  engine->RunFrame(kDt);
  EXPECT_FALSE(baby->isSleeping);
  EXPECT_TRUE(clips().IsPlaying("Sleep_Phase_2"));
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_SLEEPING_Z), nullptr);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_SLEEP), 0);
  EXPECT_FALSE(baby->sleepProgress->progressMultiply);
  // Waking: it gets up first, then walks to the wake-up point.
  const glm::vec3 wake = baby->wakeupTarget->transform().position();
  EXPECT_FALSE(baby->canMove);
  // The get-up clip has to run out before the agent sets off. The ten frames after it show that
  // the camera still holds the bed side during the walk.
  ASSERT_TRUE(RunUntil([&] { return !clips().IsPlaying("Sleep_Phase_2"); }, 5.0f));
  Frames(10, kDt);
  EXPECT_TRUE(baby->cameraMovement->cameraDirection);
  EXPECT_FALSE(baby->canMove);
  ASSERT_TRUE(RunUntil([&] { return baby->canMove; }, 20.0f));
  // Compared exactly: the baby must end on the point itself, not merely near it. Height is left
  // out.
  EXPECT_EQ(BabyPosition().x, wake.x);
  EXPECT_EQ(BabyPosition().z, wake.z);
  EXPECT_FALSE(baby->cameraMovement->cameraDirection);
  EXPECT_TRUE(baby->IsSeated());
}

// Guards the case where the baby is sent to bed while it still sits on the wake-up point. Being
// there is also what ends a waking, so the arrival step must not fire again and hand back canMove
// or turn the camera.
TEST_F(MainBabyTest, SentToBedAgainFromTheWakeupPointTheBabyStaysOnItsWayAndTheCameraOnTheBedtimeSide) {
  SleepCommand();
  ASSERT_TRUE(RunUntil([&] { return baby->isSleeping; }, 20.0f));
  SleepCommand();
  ASSERT_TRUE(RunUntil([&] { return baby->canMove; }, 30.0f));
  ASSERT_FALSE(baby->cameraMovement->swapCamera && baby->cameraMovement->cameraDirection);
  // Still sitting on the wake-up point, it is sent to bed once more.
  SleepCommand();
  // A few frames are enough for a wrong arrival to show, as the baby has hardly left the point.
  Frames(3, kDt);
  EXPECT_TRUE(baby->goSleep);
  EXPECT_FALSE(baby->canMove) << "a baby on its way to bed takes no walk targets";
  EXPECT_TRUE(baby->cameraMovement->cameraDirection) << "the camera holds the bedtime side";
  TapFloorNear({1.0f, 0.0f, 0.5f});
  EXPECT_TRUE(baby->goSleep) << "a touch on the floor does not call it back";
  ASSERT_TRUE(RunUntil([&] { return baby->isSleeping; }, 20.0f));
  EXPECT_FALSE(baby->canMove);
  EXPECT_TRUE(baby->cameraMovement->swapCamera);
  // The correction at its negative limit means that the camera has swung all the way to the bed
  // side.
  EXPECT_FLOAT_EQ(baby->cameraMovement->xCorrection, -baby->cameraMovement->maxXcameraTransform);
}

TEST_F(MainBabyTest, TheSleepCommandWhileWalkingOnlyClearsGoSleep) {
  TapBody();
  ASSERT_TRUE(baby->isWalking);
  // isWalking sends the command into its clearing branch, so no destination is set and the camera
  // gets no order; goSleep was false already.
  SleepCommand();
  Frames(5, kDt);
  EXPECT_FALSE(baby->goSleep);
  EXPECT_TRUE(baby->canMove);
  EXPECT_FALSE(baby->cameraMovement->swapCamera);
}

// The room camera goes off while the bottle and its camera come on, and the clip's end reverses
// all three. If one stayed behind, the room would be left without its view or with a stray bottle.
TEST_F(MainBabyTest, DrinkingShowsTheBottleViewUntilTheMilkingClipEnds) {
  baby->StartMilking();
  engine->RunFrame(kDt);
  EXPECT_TRUE(baby->isMilking);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA), nullptr);
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_MILKING_CAMERA), nullptr);
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_BOTTLE), nullptr);
  EXPECT_TRUE(baby->progress[MainPrefs::PROGRESS_MILK]->progressMultiply);
  // A second command, or a diaper change, while drinking does nothing.
  baby->StartChangeDiaper();
  EXPECT_FALSE(baby->isChangingDiapers);
  ASSERT_TRUE(RunUntil([&] { return !baby->isMilking; }, 10.0f));
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_MILKING_CAMERA), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_BOTTLE), nullptr);
}

// No frame runs between the command and the checks, so the refusal has to happen inside the two
// calls.
TEST_F(MainBabyTest, CommandsWaitWhileTheBabyIsOnItsWayToBed) {
  SleepCommand();
  baby->StartMilking();
  baby->StartChangeDiaper();
  EXPECT_FALSE(baby->isMilking);
  EXPECT_FALSE(baby->isChangingDiapers);
}

TEST_F(MainBabyTest, TheBlanketPullsOnlyWhileAsleep) {
  // Noted while the room view is at rest; the blanket's object stays in place, and pulling it
  // changes just a blend shape weight.
  const glm::vec3 blanket = baby->coverlet->transform().position();
  // Awake: the toggle is undone as the weight is already at rest.
  baby->setCoverlet = true;
  engine->RunFrame(kDt);
  EXPECT_FALSE(baby->setCoverlet);
  // Weight 100 is the blanket at rest and 0 is fully pulled.
  EXPECT_FLOAT_EQ(baby->coverletRenderer->GetBlendShapeWeight(0), 100.0f);

  SleepCommand();
  ASSERT_TRUE(RunUntil([&] { return baby->isSleeping; }, 20.0f));
  Frames(120, kDt);  // the camera has swung to the bedtime side
  TapWorld(blanket);
  EXPECT_TRUE(baby->setCoverlet);
  // 61 frames are just over a second, in which the weight has to cover the whole way from 100 to
  // 0.
  Frames(61, kDt);
  EXPECT_FLOAT_EQ(baby->coverletRenderer->GetBlendShapeWeight(0), 0.0f);
  // Waking returns the blanket to rest.
  SleepCommand();
  Frames(61, kDt);
  EXPECT_FLOAT_EQ(baby->coverletRenderer->GetBlendShapeWeight(0), 100.0f);
  EXPECT_FALSE(baby->setCoverlet);
}

// One SaveProgress call has to reach the stock, the bars, the experience and the time stamp, so
// each part gets a distinct value that a mix-up of keys would reveal.
TEST_F(MainBabyTest, SavingTheRoomStoresEveryPart) {
  baby->mainStats->milk = 7;
  baby->mainStats->diaper = 5;
  baby->progress[MainPrefs::PROGRESS_DIAPER]->progress = 42.0f;
  baby->expiriance->progress = 17.0f;
  baby->SaveProgress();
  platform::PreferenceStore& prefs = engine->prefs();
  EXPECT_EQ(prefs.GetInt(MainPrefs::PREFS_MILK), 7);
  EXPECT_EQ(prefs.GetInt(MainPrefs::PREFS_DIAPER), 5);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Progress_1"), 42.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS), 17.0f);
  // The save also stamps the time; this holds only while the engine's clock stands in that year.
  EXPECT_EQ(prefs.GetInt("Time_Parse_Year"), 2024);
}

TEST_F(MainBabyTest, TheRoomSaverSavesTheStockOnEnteringPauseOnly) {
  baby->mainStats->milk = 7;
  engine->SendAppPause(true);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MILK), 7);
  // The second value tells the two events apart: a save on resuming would store 9 at once, but 7
  // stays until the quit.
  baby->mainStats->milk = 9;
  engine->SendAppPause(false);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MILK), 7);
  engine->SendAppQuit();
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MILK), 9);
}

TEST_F(MainBabyTest, ATouchOnARoomButtonPressesItAndDoesNotMoveTheBaby) {
  const SceneObject& camera = platform::Camera::Main(*engine)->object();
  SceneObject& button = engine->CreateObject("Button_Test");
  // Placed 1.5 units straight ahead of the room camera, in front of the scene behind it, so the
  // ray meets the button first.
  button.transform().SetPosition(camera.transform().position() + camera.transform().forward() * 1.5f);
  button.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  button.Add<platform::BoxShape>();
  auto& press = button.Add<ClickEffectButtonAction>();  // a name without a command: the press effect only
  baby->click = {"button_click", 0.2};
  // Gives the new component a frame in the scene before it is touched, and the check after it
  // shows that it starts unpressed.
  engine->RunFrame(kDt);
  ASSERT_FALSE(press.isClicked);
  const glm::vec3 before = baby->agent->destination();
  TapWorld(button.transform().position());
  EXPECT_TRUE(press.isClicked);
  EXPECT_LT(button.transform().localScale().x, 0.3f) << "the button collapsed";
  EXPECT_EQ(baby->agent->destination(), before);
  // Exactly one sound: the touch was handled once, and nothing else in the room answered it with a
  // click.
  EXPECT_EQ(baby->myAudio->oneShotCount(), 1u);
}

TEST_F(MainBabyTest, ATouchOnABarsNumberStartsItsEffect) {
  SceneObject* text = engine->Find("Progress_1_Text");
  ASSERT_NE(text, nullptr);
  auto* effect = text->Get<ProgressStatusClickEffect>();
  // The start-up show also sets playAnim, so the test waits ten seconds for it to end; otherwise
  // the final check would pass without any touch.
  Frames(600, kDt);  // the start-up show is over
  ASSERT_FALSE(effect->playAnim);
  // The number lies on the heads-up layer, seen by its own camera.
  platform::Camera* hud = engine->Find(HudLayer::kObjectName)->Get<platform::Camera>();
  // TapWorld would project through the room camera and miss, so the press is placed with the
  // layer's own camera.
  const glm::vec3 screen = hud->WorldToScreenPoint(text->transform().position());
  engine->input().FeedPointerDown({screen.x, screen.y});
  engine->RunFrame(kDt);
  engine->input().FeedPointerUp();
  engine->RunFrame(kDt);
  EXPECT_TRUE(effect->playAnim);
  EXPECT_TRUE(baby->IsSeated());
}

TEST_F(MainBabyTest, TheBackKeyQuitsAndTheRoomIsSaved) {
  baby->mainStats->milk = 6;
  engine->input().FeedKeyDown(platform::Key::Back);
  engine->RunFrame(kDt);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MILK), 6);
  EXPECT_TRUE(engine->quitRequested());
  const auto& lines = engine->log().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "退出"), lines.end());
}

class SleepyStartTest : public testing::RoomFixture {};

TEST_F(SleepyStartTest, ABabyStoredAsleepStartsInBed) {
  // Must come before LoadRoom, because the baby takes up its stored state as the room starts.
  engine->prefs().SetInt(MainPrefs::PREFS_SLEEP, 1);
  LoadRoom(kDt);
  auto* baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
  Frames(30, kDt);
  const glm::vec3 at = baby->transform().position();
  // The baby is put straight into bed with its sleeping pose, without the walk; goSleep is set
  // too, so that clearing it later wakes the baby as usual.
  EXPECT_NEAR(at.x, -4.2f, 1e-4f);
  EXPECT_NEAR(at.y, 1.05f, 1e-4f);
  EXPECT_NEAR(at.z, 2.3f, 1e-4f);
  EXPECT_NEAR(baby->transform().eulerAngles().y, 14.0f, 1e-3f);
  EXPECT_TRUE(baby->isSleeping);
  EXPECT_TRUE(baby->goSleep);
  EXPECT_FALSE(baby->canMove);
  EXPECT_TRUE(baby->myAnimation->IsPlaying("Sleep_Phase_0"));
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_SLEEPING_Z), nullptr);
  EXPECT_TRUE(baby->sleepProgress->progressMultiply);
  EXPECT_TRUE(baby->cameraMovement->swapCamera);
  EXPECT_TRUE(baby->cameraMovement->cameraDirection);

  // Woken, it climbs down and walks to the wake-up point.
  baby->goSleep = false;
  // A flat 30 s covers the get-up clip and the walk, after which the baby has to be at rest on the
  // point.
  Frames(30 * 60, kDt);
  EXPECT_TRUE(baby->canMove);
  const glm::vec3 wake = baby->wakeupTarget->transform().position();
  EXPECT_EQ(baby->transform().position().x, wake.x);
  EXPECT_EQ(baby->transform().position().z, wake.z);
  EXPECT_FALSE(baby->cameraMovement->cameraDirection);
}

}  // namespace
}  // namespace room

namespace room {
namespace {

class StandingCareTest : public testing::RoomFixture {};

// A standing baby asked to drink or be changed sits down and stays in the
// close-up view: its walk no longer takes the clip back after one frame.
TEST_F(StandingCareTest, AStandingBabySitsDownForAFeedingOrAChange) {
  struct Case {
    const char* command;
    const char* clip;
  };
  // The room is loaded anew for each command, so the second case does not inherit the first one's
  // close-up view.
  for (const Case c : {Case{"StartMilking", "Milking"}, Case{"StartChangeDiaper", "Change_Diapers_Phase_0"}}) {
    SCOPED_TRACE(c.command);
    LoadRoom(1.0f / 60.0f);
    auto* baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    baby->forms->HideForms();
    // Set directly, without a touch on the body, so the standing state is in place at the moment
    // the command arrives.
    baby->isWalking = true;
    baby->OnMessage(c.command, "");
    EXPECT_FALSE(baby->isWalking);
    // A third of a second, well past the single frame after which a leftover walk would take the
    // clip back.
    Frames(20, 1.0f / 60.0f);
    EXPECT_TRUE(std::string(c.command) == "StartMilking" ? baby->isMilking : baby->isChangingDiapers);
    EXPECT_FALSE(baby->isWalking);
    const std::string playing = baby->myAnimation->currentClip();
    // The diaper change runs through several clips and may have moved on by now, so any of its
    // phases counts.
    EXPECT_TRUE(playing == c.clip || playing.starts_with("Change_Diapers_Phase_")) << playing;
    EXPECT_FALSE(baby->mainCamera->activeSelf()) << "still in the close-up view";
  }
}

}  // namespace
}  // namespace room
