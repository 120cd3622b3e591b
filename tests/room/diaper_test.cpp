// The diaper change in the room: the drag, its bounds, the release on and
// off the target, and the baby's change clips around it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "care/main.h"
#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"
#include "room/views/diaper.h"
#include "room_fixture.h"

namespace room {
namespace {

using testing::kDt;

class DiaperTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    LoadRoom(kDt);
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    baby->StartChangeDiaper();
    engine->RunFrame(kDt);  // the change view starts
    ASSERT_NE(engine->Find("Diaper"), nullptr);
    diaper = engine->Find("Diaper")->Get<Diaper>();
    start = diaper->transform().localPosition();
    stock = baby->mainStats->diaper;
  }

  // Press at `from`, move by `step` pixels per frame for `frames` frames,
  // hold one frame, and let go.
  void Drag(glm::vec2 from, glm::vec2 step, int frames) {
    engine->input().FeedPointerDown(from);
    engine->RunFrame(kDt);
    glm::vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      engine->input().FeedPointerMove(at);
      engine->RunFrame(kDt);
    }
    engine->RunFrame(kDt);
    engine->input().FeedPointerUp();
    engine->RunFrame(kDt);
  }
  glm::vec3 DiaperAt() const { return diaper->transform().localPosition(); }

  MainBaby* baby = nullptr;
  Diaper* diaper = nullptr;
  glm::vec3 start{0.0f};
  int stock = 0;
};

TEST_F(DiaperTest, TheDiaperFollowsTheFingersMovementWithinItsBounds) {
  struct Case {
    glm::vec2 step;
    glm::vec2 expected;  // local x and y; z stays the starting z
  };
  // From the start beside the baby (0.105, -0.1), 2000 px is far past every bound.
  const Case cases[] = {
      {{50.0f, 0.0f}, {0.105f, -0.1f}},
      {{-50.0f, 0.0f}, {-0.105f, -0.1f}},
      {{0.0f, 50.0f}, {0.105f, 0.12f}},
      {{-50.0f, -50.0f}, {-0.105f, -0.12f}},
  };
  for (const Case& c : cases) {
    diaper->CheckForMaxPosition(start);
    Drag({640.0f, 360.0f}, c.step, 40);
    const glm::vec3 at = DiaperAt();
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.step.x << "," << c.step.y;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.step.x << "," << c.step.y;
    EXPECT_FLOAT_EQ(at.z, start.z);
  }
}

TEST_F(DiaperTest, TheDiaperStartsBesideTheBabyClearOfTheTarget) {
  EXPECT_FLOAT_EQ(start.x, diaper->maxX) << "at the edge of its reach, not on the face";
  EXPECT_LT(start.y, 0.0f);
  EXPECT_FALSE(diaper->diaperSeted);
}

// At 60 frames a second the diaper keeps under the pointer, in a window of any size.
TEST_F(DiaperTest, TheDiaperStaysUnderThePointerInAnyWindow) {
  const platform::Camera* view = engine->Find(MainPrefs::GAMEOBJECT_DIAPERS_CAMERA)->Get<platform::Camera>();
  const glm::ivec2 windows[] = {{1280, 720}, {800, 600}, {1920, 1080}, {2560, 1080}, {720, 1280}};
  for (const glm::ivec2 size : windows) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    engine->screen().SetSize(size.x, size.y);
    diaper->CheckForMaxPosition(start);  // beside the baby: the short drag stays clear of the target
    const glm::vec3 before = view->WorldToScreenPoint(diaper->transform().position());
    Drag({size.x / 2.0f, size.y / 2.0f}, {-2.0f, 1.5f}, 20);  // 40 px left, 30 px up
    const glm::vec3 after = view->WorldToScreenPoint(diaper->transform().position());
    EXPECT_NEAR(after.x - before.x, -40.0f, 2.0f);
    EXPECT_NEAR(after.y - before.y, 30.0f, 2.0f);
  }
}

TEST_F(DiaperTest, CheckForMaxPositionKeepsTheStartingDepth) {
  diaper->CheckForMaxPosition({0.05f, -0.3f, 9.0f});
  EXPECT_EQ(DiaperAt(), glm::vec3(0.05f, -0.12f, start.z));
}

TEST_F(DiaperTest, ReleasedOffTheTargetItStaysAndTheNextPressGoesOnFromThere) {
  // 10 px per frame for 12 frames: 120 px x dt x 0.015 = 0.03 up, scaled
  // from the reference screen to this 720-pixel-high one; the diaper stays
  // at the side, clear of the target.
  const float up = 0.03f * diaper->referenceScreenHeight / 720.0f;
  Drag({640.0f, 300.0f}, {0.0f, 10.0f}, 12);
  EXPECT_NEAR(DiaperAt().y, start.y + up, 1e-4f);
  EXPECT_FALSE(diaper->diaperSeted);
  EXPECT_EQ(baby->mainStats->diaper, stock);
  EXPECT_TRUE(baby->isChangingDiapers);
  // A new press elsewhere does not jump: only the motion counts.
  Drag({100.0f, 100.0f}, {0.0f, 10.0f}, 12);
  EXPECT_NEAR(DiaperAt().y, start.y + 2.0f * up, 1e-4f);
  EXPECT_EQ(baby->mainStats->diaper, stock);
}

TEST_F(DiaperTest, ReleasedOnTheTargetTheChangeCompletes) {
  EXPECT_TRUE(baby->myAnimation->IsPlaying("Change_Diapers_Phase_0"));
  // From beside the baby (0.105, -0.1) onto the target at (0, -0.05): the
  // diaper keeps under the pointer, 228 px left and 108 px up at 720 pixels high.
  engine->input().FeedPointerDown({800.0f, 200.0f});
  engine->RunFrame(kDt);
  for (int i = 1; i <= 20; ++i) {
    engine->input().FeedPointerMove({800.0f - 11.4f * i, 200.0f + 5.4f * i});
    engine->RunFrame(kDt);
  }
  engine->RunFrame(kDt);
  EXPECT_TRUE(diaper->diaperSeted);
  engine->input().FeedPointerUp();
  engine->RunFrame(kDt);

  EXPECT_EQ(baby->mainStats->diaper, stock - 1);
  EXPECT_TRUE(baby->myAnimation->IsPlaying("Change_Diapers_Phase_2"));
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA), nullptr);
  EXPECT_EQ(engine->Find(MainPrefs::GAMEOBJECT_DIAPERS_CAMERA), nullptr);
  EXPECT_EQ(diaper->transform().localPosition(), start);
  EXPECT_TRUE(baby->isChangingDiapers);
  // The flag clears once the last change clip has played (0.4 s at speed 0.2).
  Frames(150, kDt);
  EXPECT_FALSE(baby->isChangingDiapers);
  EXPECT_TRUE(baby->IsSeated());
  EXPECT_EQ(baby->mainStats->diaper, stock - 1);
}

TEST_F(DiaperTest, TheBabyWrigglesAfterTheFirstChangeClip) {
  Frames(130, kDt);  // "Change_Diapers_Phase_0" lasts 2 s
  EXPECT_TRUE(baby->myAnimation->IsPlaying("Change_Diapers_Phase_1"));
  EXPECT_TRUE(baby->isChangingDiapers);
}

}  // namespace
}  // namespace room
