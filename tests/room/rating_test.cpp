// The rating prompt counter: advanced once per room start, opening the rating
// form every second start until the rate button stops it for good.
#include "room/forms/rating.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::Engine;
using platform::SceneObject;

class RatingTest : public testing::RoomFixture {
 protected:
  // One room start; true when the rating form shows afterwards.
  bool StartRoom(bool withForms = true) {
    Load([withForms](Engine& e) {
      SceneObject& root = e.CreateObject("Forms");
      SceneObject& main = e.CreateObject("Main");
      if (withForms) {
        auto& forms = main.Add<Forms>();
        forms.forms.clear();
        for (int i = 0; i < MainPrefs::FORM_COUNT; ++i)
          forms.forms.emplace_back(&e.CreateObject("Form_" + std::to_string(i), &root));
      }
      main.Add<Rating>();
    });
    SceneObject* panel = engine->FindAny("Form_" + std::to_string(MainPrefs::FORM_RATING));
    return panel && panel->activeInHierarchy();
  }
  int Stored() { return engine->prefs().GetInt(MainPrefs::PREFS_RATE); }
};

TEST_F(RatingTest, FromAFreshInstallTheFormOpensEverySecondStart) {
  const std::pair<int, bool> starts[] = {{1, false}, {0, true}, {1, false}, {0, true}};
  int n = 0;
  for (auto [stored, opens] : starts) {
    SCOPED_TRACE("start " + std::to_string(++n));
    EXPECT_EQ(StartRoom(), opens);
    EXPECT_EQ(Stored(), stored);
  }
}

TEST_F(RatingTest, AStoredCounterDecidesTheNextStart) {
  struct Case {
    int before;
    int after;
    bool opens;
  };
  const Case cases[] = {
      {2, 2, false},   // rated: never again
      {1, 0, true},
      {3, 0, true},    // above 2 counts like 1
      {-1, 0, false},  // a negative value only counts up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.before));
    engine->prefs().SetInt(MainPrefs::PREFS_RATE, c.before);
    EXPECT_EQ(StartRoom(), c.opens);
    EXPECT_EQ(Stored(), c.after);
  }
}

TEST_F(RatingTest, RatedStaysRatedOverManyStarts) {
  engine->prefs().SetInt(MainPrefs::PREFS_RATE, 2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(StartRoom());
  EXPECT_EQ(Stored(), 2);
}

TEST_F(RatingTest, WithoutAFormSwitcherTheCounterStillAdvances) {
  engine->prefs().SetInt(MainPrefs::PREFS_RATE, 1);
  EXPECT_FALSE(StartRoom(/*withForms=*/false));
  EXPECT_EQ(Stored(), 0);
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// In the whole room on a new day: the day's reward form and a due rating
// prompt both open at the start, and the rating shows over the reward.
class RoomRatingTest : public testing::RoomFixture {};

TEST_F(RoomRatingTest, ADueRatingShowsOverTheDaysRewardForm) {
  engine->prefs().SetInt(room::MainPrefs::PREFS_RATE, 1);
  LoadRoom(1.0f / 60.0f);
  platform::SceneObject* rating = engine->FindAny("Form_Rating");
  platform::SceneObject* daily = engine->FindAny("Form_Daily");
  ASSERT_NE(rating, nullptr);
  ASSERT_NE(daily, nullptr);
  EXPECT_TRUE(rating->activeInHierarchy());
  EXPECT_FALSE(daily->activeInHierarchy());
  EXPECT_EQ(engine->prefs().GetString(room::MainPrefs::PREFS_DAILY_DATE).empty(), false) << "the day was drawn";
}

}  // namespace
}  // namespace room
