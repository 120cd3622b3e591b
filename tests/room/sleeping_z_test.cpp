// The sleep marks: their grow-and-shrink cycle, the alpha that follows the
// size, the restart, the rise along the mark's own up axis.
#include "room/baby/sleeping_z.h"

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

class SleepingZTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      parent = &e.CreateObject("Sleeping_Z");
      SceneObject& z = e.CreateObject("Z_0", parent);
      text = &z.Add<platform::Text3D>();
      mark = &z.Add<SleepingZ>();
    });
  }
  float Alpha() const { return text->color.a; }
  glm::vec3 Scale() const { return mark->transform().localScale(); }

  SceneObject* parent = nullptr;
  platform::Text3D* text = nullptr;
  SleepingZ* mark = nullptr;
};

TEST_F(SleepingZTest, FirstFrameRestartsTheMarkGrowingWithASpeedInRange) {
  mark->transform().SetLocalPosition({0.3f, 0.7f, 0.0f});
  Frames(1, 0.1f);
  EXPECT_TRUE(mark->scaleUp);
  EXPECT_EQ(mark->newScale, 0.0f);
  EXPECT_EQ(mark->transform().localPosition(), mark->defaultPos);
  EXPECT_GE(mark->scaleSpeed, SleepingZ::kMinScaleSpeed);
  EXPECT_LE(mark->scaleSpeed, SleepingZ::kMaxScaleSpeed);
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(SleepingZTest, GrowsToHalfSizeFullyOpaqueThenShrinksAndRestartsInvisible) {
  Frames(1, 0.1f);
  mark->scaleSpeed = 0.3f;  // 0.03 per frame
  struct Step {
    int frames;  // of 0.1 s each, since the previous step
    float size;
    bool growing;
  };
  const Step steps[] = {
      {5, 0.15f, true},
      {12, 0.5f, false},  // 0.51 is past the top: held at 0.5, now shrinking
      {5, 0.35f, false},
  };
  for (const Step& s : steps) {
    Frames(s.frames, 0.1f);
    EXPECT_NEAR(mark->newScale, s.size, 1e-4f);
    EXPECT_EQ(mark->scaleUp, s.growing);
    EXPECT_FLOAT_EQ(Alpha(), 2.0f * mark->newScale);
    EXPECT_EQ(Scale(), glm::vec3(mark->newScale, mark->newScale, 1.0f));
  }
  Frames(12, 0.1f);  // 0.35 - 0.36 is below 0
  EXPECT_EQ(mark->newScale, 0.0f);
  EXPECT_TRUE(mark->scaleUp) << "restarted";
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(SleepingZTest, AlphaIsExactlyOneAtTheTop) {
  Frames(1, 0.1f);
  mark->scaleSpeed = 0.5f;
  Frames(2, 1.0f);  // 0.5 then 1.0, clamped
  EXPECT_EQ(mark->newScale, 0.5f);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(SleepingZTest, RisesAlongItsOwnUpAxis) {
  Frames(1, 0.1f);
  mark->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // its up is now the parent's -x
  const glm::vec3 start = mark->transform().localPosition();
  Frames(10, 0.1f);  // 1 s at 0.1 units per second, no restart
  const glm::vec3 moved = mark->transform().localPosition() - start;
  EXPECT_NEAR(moved.x, -0.1f, 1e-5f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
}

TEST_F(SleepingZTest, HiddenMarksFreeze) {
  Frames(5, 0.1f);
  const float size = mark->newScale;
  parent->SetActive(false);
  Frames(10, 0.1f);
  EXPECT_EQ(mark->newScale, size);
}

TEST_F(SleepingZTest, EachRestartDrawsANewSpeed) {
  Frames(1, 0.1f);
  float previous = mark->scaleSpeed;
  int changes = 0;
  for (int cycle = 0; cycle < 5; ++cycle) {
    mark->scaleUp = false;
    mark->newScale = 0.0f;
    Frames(1, 0.1f);  // shrinking past 0: a restart
    changes += mark->scaleSpeed != previous;
    previous = mark->scaleSpeed;
  }
  EXPECT_GE(changes, 4);
}

}  // namespace
}  // namespace room
