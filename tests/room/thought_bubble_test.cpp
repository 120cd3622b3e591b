// The thought bubble over the baby's head names its lowest need under the
// limit, and hides while the baby sleeps, drinks, is changed or previewed.
#include <string>

#include <gtest/gtest.h>

#include "care/progress.h"
#include "platform/media/rendering.h"
#include "room/baby/main_baby.h"
#include "room/baby/thought_bubble.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using testing::kDt;

// Each test saves four bar values, loads the room from them and then watches the bubble the room
// built. The values go into the prefs before the load, because the loaded room takes its bars from
// there.
class ThoughtBubbleTest : public testing::RoomFixture {
 protected:
  void Start(float milk, float diaper, float fun, float sleep) {
    const float bars[] = {milk, diaper, fun, sleep};
    for (int i = 0; i < 4; ++i)
      engine->prefs().SetFloat(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i), bars[i]);
    LoadRoom(kDt);
    bubble = engine->FindAny("Thought_Bubble")->Get<ThoughtBubble>();
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    // A failed ASSERT leaves only this helper, so callers wrap Start in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(bubble && baby);
  }
  // Both conditions count: a bubble still enabled but faded to alpha 0 is hidden.
  bool Shown() const { return bubble->picture->enabled() && bubble->alpha > 0.0f; }
  std::string Picture() const { return bubble->picture->material.mainTexture; }

  ThoughtBubble* bubble = nullptr;
  MainBaby* baby = nullptr;
};

TEST_F(ThoughtBubbleTest, ItShowsTheLowestNeedUnderTheLimit) {
  struct Case {
    const char* name;
    float bars[4];
    const char* picture;  // "" none
  };
  // In the third case three bars are low, 20, 5 and 15, and the 5 in second place picks the
  // diaper.
  const Case cases[] = {
      {"all fine", {80, 80, 80, 80}, ""},
      {"hungry", {10, 80, 80, 80}, "thought_milk"},
      {"the lowest wins", {20, 5, 80, 15}, "thought_diaper"},
      {"bored", {90, 90, 3, 90}, "thought_fun"},
      {"sleepy", {90, 90, 90, 1}, "thought_sleep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine, so what the previous room saved is wiped before the next bars
    // are written.
    engine->prefs().DeleteAll();
    ASSERT_NO_FATAL_FAILURE(Start(c.bars[0], c.bars[1], c.bars[2], c.bars[3]));
    Frames(60, kDt);
    EXPECT_EQ(Shown(), *c.picture != '\0');
    if (*c.picture) EXPECT_EQ(Picture(), c.picture);
  }
}

TEST_F(ThoughtBubbleTest, ItHidesWhileTheBabyIsBusyAndAboveItsHeadOtherwise) {
  ASSERT_NO_FATAL_FAILURE(Start(10, 80, 80, 80));
  Frames(60, kDt);
  ASSERT_TRUE(Shown());
  const platform::SceneObject* head = engine->Find("Baby_Head");
  // The margin of 0.3 rules out a bubble that sits inside the head.
  EXPECT_GT(bubble->transform().position().y, head->transform().position().y + 0.3f) << "over the head";

  Forms* forms = engine->Find("Main")->Get<Forms>();
  forms->ShowPreview(true);
  Frames(60, kDt);
  EXPECT_FALSE(Shown()) << "the preview shows the face alone";
  forms->ShowPreview(false);
  Frames(60, kDt);
  EXPECT_TRUE(Shown());

  baby->StartMilking();
  Frames(60, kDt);
  EXPECT_FALSE(Shown()) << "drinking";
}

}  // namespace
}  // namespace room
