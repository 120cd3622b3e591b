// The pay-out rule the mini-games bank their results by, on a bare engine:
// no scene and nothing of the room.
#include "care/pay_out.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "care/care_prefs.h"
#include "care/main.h"
#include "platform/core/engine.h"

namespace care {
namespace {

// An engine with an in-memory store and no scene. The engine owns the store, while the fixture
// keeps a plain pointer to it for counting flushes.
struct Bare {
  Bare() {
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    // Must be read before the move below, after which the unique_ptr is empty.
    store = memory.get();
    platform::EngineSetup setup;
    setup.prefs = std::move(memory);
    engine = std::make_unique<platform::Engine>(std::move(setup));
  }
  platform::PreferenceStore& prefs() { return engine->prefs(); }
  std::unique_ptr<platform::Engine> engine;
  // Not owned; valid as long as the engine lives.
  platform::MemoryPreferenceStore* store = nullptr;
};

// The amount feeds the bars and the coins feed the money. Fun gains the amount, experience a fifth
// of it in whole points: 14 with 7 coins gives 14 fun, 14 / 5 = 2 experience and 7 money. A bar
// below 100 takes its full gain and may pass the top, so 99.5 with 50 becomes 109.5; from 100 on
// it is left unchanged.
TEST(PayOutTest, RaisesExperienceFunAndCoinsOnlyBelowTheTop) {
  struct Case {
    const char* what;
    std::optional<float> experience, fun;  // stored before; nullopt: absent
    int money, amount, coins;
    float wantExperience, wantFun;
    int wantMoney;
  };
  const Case cases[] = {
      {"nine coins", 10.0f, 20.0f, 5, 9, 9, 11.0f, 29.0f, 14},
      {"four coins add no experience", 10.0f, 20.0f, 0, 4, 4, 10.0f, 24.0f, 4},
      {"score twice the coins", 0.0f, 0.0f, 0, 14, 7, 2.0f, 14.0f, 7},
      {"absent keys count as 0", std::nullopt, std::nullopt, 0, 10, 10, 2.0f, 10.0f, 10},
      {"a full experience bar takes nothing", 100.0f, 50.0f, 0, 10, 10, 100.0f, 60.0f, 10},
      {"no clamping just below the top", 99.5f, 99.0f, 0, 50, 50, 109.5f, 149.0f, 50},
      {"fun at the top takes nothing", 30.0f, 100.9f, 0, 5, 5, 31.0f, 100.9f, 5},
      {"99.5 and 12 coins pass the top", 99.5f, 99.5f, 0, 12, 12, 101.5f, 111.5f, 12},
      {"exactly 100 is unchanged", 100.0f, 100.0f, 3, 12, 12, 100.0f, 100.0f, 15},
      {"no coins still flushes", 40.0f, 40.0f, 3, 0, 0, 40.0f, 40.0f, 3},
      {"coins saturate", 0.0f, 0.0f, Main::kFigureMax - 1, 5, 5, 1.0f, 5.0f, Main::kFigureMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bare bare;
    auto& p = bare.prefs();
    // Written only if the row has a value, so nullopt really leaves the key absent instead of
    // storing 0.
    if (c.experience) p.SetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS, *c.experience);
    if (c.fun) p.SetFloat(CarePrefs::PREFS_FUN_PROGRESS, *c.fun);
    p.SetInt(CarePrefs::PREFS_MONEY, c.money);
    const int flushes = bare.store->FlushCount();

    PayOutToken run;
    EXPECT_TRUE(PayOut(*bare.engine, run, c.amount, c.coins));

    EXPECT_FLOAT_EQ(p.GetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS), c.wantExperience);
    EXPECT_FLOAT_EQ(p.GetFloat(CarePrefs::PREFS_FUN_PROGRESS), c.wantFun);
    EXPECT_EQ(p.GetInt(CarePrefs::PREFS_MONEY), c.wantMoney);
    // One flush for the whole pay-out, also when the amount and the coins are 0.
    EXPECT_EQ(bare.store->FlushCount(), flushes + 1);
  }
}

TEST(PayOutTest, DamagedBarValueStaysAsItIs) {
  Bare bare;
  bare.prefs().SetFloat(CarePrefs::PREFS_FUN_PROGRESS, std::nanf(""));
  PayOutToken run;
  PayOut(*bare.engine, run, 10, 10);
  // NaN compares unequal even to itself, so an equality check could never pass here.
  EXPECT_TRUE(std::isnan(bare.prefs().GetFloat(CarePrefs::PREFS_FUN_PROGRESS)));
  // A damaged bar does not hold back the coins.
  EXPECT_EQ(bare.prefs().GetInt(CarePrefs::PREFS_MONEY), 10);
}

// The token carries the state of being paid, not the engine: the first call spends it, a repeated
// call with it returns false, and a new token is paid in full again.
TEST(PayOutTest, ARunIsPaidOnceAndAFreshRunAgain) {
  Bare bare;
  auto& p = bare.prefs();
  p.SetFloat(CarePrefs::PREFS_FUN_PROGRESS, 10.0f);
  PayOutToken run;
  EXPECT_FALSE(run.spent());
  EXPECT_TRUE(PayOut(*bare.engine, run, 10, 5));
  EXPECT_TRUE(run.spent());
  const int flushes = bare.store->FlushCount();
  EXPECT_FALSE(PayOut(*bare.engine, run, 10, 5)) << "a second leave command of the same run";
  EXPECT_EQ(p.GetInt(CarePrefs::PREFS_MONEY), 5);
  EXPECT_FLOAT_EQ(p.GetFloat(CarePrefs::PREFS_FUN_PROGRESS), 20.0f);
  // 10 / 5 = 2 points, counted once; a second payment would show 4.
  EXPECT_FLOAT_EQ(p.GetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS), 2.0f);
  EXPECT_EQ(bare.store->FlushCount(), flushes) << "a spent run writes nothing";
  PayOutToken next;
  EXPECT_TRUE(PayOut(*bare.engine, next, 10, 5)) << "the next run (a replay) is paid";
  EXPECT_EQ(p.GetInt(CarePrefs::PREFS_MONEY), 10);
}

TEST(PayOutTest, GameOfTheDayPaysDouble) {
  Bare bare;
  EXPECT_EQ(DailyCoinFactor(bare.prefs(), CarePrefs::GAME_PENGUIN), 2) << "an absent gift reads as the first game";
  EXPECT_EQ(DailyCoinFactor(bare.prefs(), CarePrefs::GAME_PING_PONG), 1);
  // Naming another game moves the double pay: ping-pong goes from 1 to 2 and the penguin drops
  // back to 1, so one game at a time is doubled.
  bare.prefs().SetInt(CarePrefs::PREFS_MONEY_GIFT, CarePrefs::GAME_PING_PONG);
  EXPECT_EQ(DailyCoinFactor(bare.prefs(), CarePrefs::GAME_PING_PONG), 2);
  EXPECT_EQ(DailyCoinFactor(bare.prefs(), CarePrefs::GAME_PENGUIN), 1);
  EXPECT_EQ(DailyCoinFactor(bare.prefs(), CarePrefs::GAME_PIG), 1);
}

}  // namespace
}  // namespace care
