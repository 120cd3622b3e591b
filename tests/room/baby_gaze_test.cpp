// How the room baby holds its head for the eye: the shop's preview stands
// it up face on with open eyes and puts it back afterwards; idle, its head
// turns toward the room camera, within limits. Neither changes the baby's
// flags, its transform or its clips.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "platform/media/rendering.h"
#include "room/baby/baby_face.h"
#include "room/baby/baby_gaze.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

using testing::kDt;

class BabyGazeTest : public testing::RoomFixture {
 protected:
  void Start(bool asleep) {
    if (asleep) engine->prefs().SetInt(MainPrefs::PREFS_SLEEP, 1);
    LoadRoom(kDt);
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY);
    ASSERT_NE(baby, nullptr);
    main = baby->Get<MainBaby>();
    face = baby->Get<BabyFace>();
    forms = engine->Find("Main")->Get<Forms>();
    ASSERT_TRUE(main && face && forms);
    head = baby->FindChild("Baby_Head");
    ASSERT_NE(head, nullptr);
  }
  bool EyesClosed() const {
    for (const auto& lid : face->eyelids)
      if (lid && lid->enabled()) return true;
    return false;
  }
  // How squarely the face (the head's +z) looks at `viewer`: 1 face on.
  float FacingOf(const SceneObject& viewer) const {
    const glm::vec3 toViewer = glm::normalize(viewer.transform().position() - head->transform().position());
    return glm::dot(glm::normalize(head->transform().forward()), toViewer);
  }
  void TapBody() {
    platform::Camera* camera = platform::Camera::Main(*engine);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen =
        camera->WorldToScreenPoint(engine->Find(MainPrefs::GAMEOBJECT_BABY_BODY)->transform().position());
    engine->input().FeedPointerDown({screen.x, screen.y});
    engine->RunFrame(kDt);
    engine->input().FeedPointerUp();
    engine->RunFrame(kDt);
  }
  float HeadUp() const { return glm::dot(glm::normalize(head->transform().up()), glm::vec3(0.0f, 1.0f, 0.0f)); }

  SceneObject* baby = nullptr;
  SceneObject* head = nullptr;
  MainBaby* main = nullptr;
  BabyFace* face = nullptr;
  Forms* forms = nullptr;
};

// Asleep the baby lies on its back, eyes shut; giggling its eyes are
// happy arcs. The preview shows an upright face with open eyes either way.
TEST_F(BabyGazeTest, ThePreviewShowsTheFaceUprightWithOpenEyesAndPutsTheBabyBack) {
  struct Case {
    const char* name;
    bool asleep;
    const char* clip;  // played before the preview ("" none)
  };
  const Case cases[] = {{"asleep in bed", true, ""}, {"giggling", false, "Idle_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->prefs().DeleteAll();
    ASSERT_NO_FATAL_FAILURE(Start(c.asleep));
    Frames(200, kDt);
    if (*c.clip) ASSERT_TRUE(main->myAnimation->Play(c.clip));
    Frames(2, kDt);
    ASSERT_TRUE(EyesClosed()) << "the eyes are shut before the preview";
    const glm::vec3 where = baby->transform().position();
    const glm::quat facing = baby->transform().rotation();
    const float headUpBefore = HeadUp();

    forms->ShowPreview(true);
    Frames(1, kDt);
    SceneObject* camera = engine->Find("Preview_Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(EyesClosed());
    EXPECT_EQ(face->mood, "content");
    EXPECT_GT(HeadUp(), 0.95f) << "the head stands upright";
    EXPECT_GT(FacingOf(*camera), 0.95f) << "and faces the preview camera";
    Frames(300, kDt);  // no blink while previewed
    EXPECT_FALSE(EyesClosed());
    EXPECT_EQ(main->isSleeping, c.asleep) << "the baby's state is as it was";
    EXPECT_EQ(baby->transform().position(), where);
    EXPECT_EQ(baby->transform().rotation(), facing);

    forms->ShowPreview(false);
    Frames(3, kDt);
    if (c.asleep) {
      EXPECT_TRUE(EyesClosed()) << "asleep again";
      EXPECT_NEAR(HeadUp(), headUpBefore, 0.05f) << "and lying as before";
    }
  }
}

TEST_F(BabyGazeTest, AnIdleBabyTurnsItsHeadTowardTheRoomCameraWithinItsLimit) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  auto* gaze = baby->Get<BabyGaze>();
  ASSERT_NE(gaze, nullptr);
  SceneObject* camera = engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  ASSERT_NE(camera, nullptr);
  Frames(60, kDt);
  // The camera looks at the baby's back: the head turns as far as it may.
  const glm::vec3 seen = baby->transform().InverseTransformPoint(camera->transform().position());
  const float toward = glm::degrees(std::atan2(seen.x, seen.z));
  ASSERT_GT(std::abs(toward), gaze->maxTurn) << "the room camera stands behind the baby";
  const glm::vec3 where = baby->transform().position();
  Frames(180, kDt);
  EXPECT_NEAR(std::abs(gaze->turn), gaze->maxTurn, 1.0f);
  EXPECT_GT(gaze->turn * toward, 0.0f) << "toward the camera's side";
  const float turned = glm::degrees(std::atan2(head->transform().forward().x, head->transform().forward().z)) -
                       glm::degrees(std::atan2(baby->transform().forward().x, baby->transform().forward().z));
  EXPECT_LT(std::abs(std::remainder(turned, 360.0f)), gaze->maxTurn + 15.0f) << "limited (the idle clips add a little)";
  EXPECT_EQ(baby->transform().position(), where) << "the baby itself does not move";

  // Sent to bed, it stops looking and the head comes back to its clips.
  main->goSleep = true;
  Frames(180, kDt);
  EXPECT_EQ(gaze->turn, 0.0f);
}

// A care action that ends, or a touch on the standing baby, makes it hop
// for a moment: its parts rise over the clips' pose and come back, while
// the baby itself stays where it is.
TEST_F(BabyGazeTest, TheBabyHopsAfterADrinkAndGigglesWhenTouchedStanding) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  main->forms->HideForms();
  Frames(30, kDt);
  auto* gaze = baby->Get<BabyGaze>();
  const glm::vec3 where = baby->transform().position();
  const auto highest = [&](int frames) {
    float most = -1.0f;
    for (int i = 0; i < frames; ++i) {
      Frames(1, kDt);
      most = std::max(most, baby->FindChild("Baby_Body")->transform().localPosition().y);
    }
    return most;
  };
  const float resting = highest(30);

  main->StartMilking();
  for (int i = 0; i < 600 && main->isMilking; ++i) Frames(1, kDt);
  ASSERT_FALSE(main->isMilking);
  EXPECT_GT(highest(30), resting + 0.02f) << "a hop when the drink is over";
  Frames(120, kDt);
  EXPECT_EQ(gaze->bounceTimer, 0.0f);
  EXPECT_NEAR(highest(30), resting, 0.01f) << "and back to the clips' pose";
  EXPECT_EQ(baby->transform().position(), where);

  TapBody();  // stands up: no giggle yet
  ASSERT_TRUE(main->isWalking);
  EXPECT_EQ(gaze->giggles, 0);
  Frames(30, kDt);
  main->myAudio->Stop();
  TapBody();  // touched while standing
  EXPECT_EQ(gaze->giggles, 1);
  EXPECT_EQ(face->mood, "giggle");
  EXPECT_TRUE(main->myAudio->isPlaying()) << "a laugh";
  EXPECT_GT(gaze->faceTimer, 0.0f) << "it faces the player";
}

}  // namespace
}  // namespace room
