// The diaper change in the room: the drag, its bounds, the release on and
// off the target, and the baby's change clips around it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "care/main.h"
#include "platform/clips.h"
#include "room/diaper.h"
#include "room/main_baby.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {


constexpr float kDt = 1.0f / 60.0f;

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
  // From the start (0, 0.09), 2000 px is far past every bound.
  const Case cases[] = {
      {{50.0f, 0.0f}, {0.105f, 0.09f}},
      {{-50.0f, 0.0f}, {-0.105f, 0.09f}},
      {{0.0f, 50.0f}, {0.0f, 0.12f}},
      {{50.0f, -50.0f}, {0.105f, -0.12f}},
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

TEST_F(DiaperTest, CheckForMaxPositionKeepsTheStartingDepth) {
  diaper->CheckForMaxPosition({0.05f, -0.3f, 9.0f});
  EXPECT_EQ(DiaperAt(), glm::vec3(0.05f, -0.12f, start.z));
}

TEST_F(DiaperTest, ReleasedOffTheTargetItStaysAndTheNextPressGoesOnFromThere) {
  // 10 px per frame for 12 frames: 120 px x dt x 0.015 = 0.03 down.
  Drag({640.0f, 500.0f}, {0.0f, -10.0f}, 12);
  EXPECT_NEAR(DiaperAt().y, start.y - 0.03f, 1e-4f);
  EXPECT_FALSE(diaper->diaperSeted);
  EXPECT_EQ(baby->mainStats->diaper, stock);
  EXPECT_TRUE(baby->isChangingDiapers);
  // A new press elsewhere does not jump: only the motion counts.
  Drag({100.0f, 100.0f}, {0.0f, -10.0f}, 12);
  EXPECT_NEAR(DiaperAt().y, start.y - 0.06f, 1e-4f);
  EXPECT_EQ(baby->mainStats->diaper, stock);
}

TEST_F(DiaperTest, ReleasedOnTheTargetTheChangeCompletes) {
  EXPECT_TRUE(baby->myAnimation->IsPlaying("Change_Diapers_Phase_0"));
  // 450 px down: from 0.09 to about -0.02, over the target at -0.05.
  engine->input().FeedPointerDown({640.0f, 600.0f});
  engine->RunFrame(kDt);
  for (int i = 1; i <= 45; ++i) {
    engine->input().FeedPointerMove({640.0f, 600.0f - 10.0f * i});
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
