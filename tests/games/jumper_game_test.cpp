// The jumper's controller and records: start, scoring by the day's factor,
// the best score, the pay-out on replay and exit, the one records manager
// across loads, and the leaderboard through the social service.
#include <string>

#include <gtest/gtest.h>

#include "jumper_fixture.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace jumper::testing {
namespace {

using JumperGameTest = JumperFixture;

// The object must be findable and have a label, since neither lookup is checked.
std::string LabelText(platform::Engine& e, std::string_view name) {
  return e.Find(name)->GetInChildren<platform::Label>()->text;
}

// Positions are compared exactly, so each slide has to end on its target and not merely near it.
// The 0.7 s wait is 42 frames, enough for the title and start button to arrive; after StartGame a
// full second lets the intro pieces leave again.
TEST_F(JumperGameTest, TheInterfaceWaitsOffScreenAndSlidesToItsRestingPlaces) {
  LoadGame();
  GameManager& m = manager();
  EXPECT_EQ(engine->time().targetFrameRate(), 60);
  EXPECT_EQ(engine->Find("RankBoard")->transform().localPosition(), glm::vec3(700, 0, 0));
  EXPECT_EQ(engine->Find("GameOver")->transform().localPosition(), glm::vec3(0, 700, 0));
  Seconds(0.7f);
  EXPECT_EQ(engine->Find("GameTitle")->transform().localPosition(), m.posTitleLabel);
  EXPECT_EQ(engine->Find("StartButton")->transform().localPosition(), m.posStartButton);
  EXPECT_EQ(LabelText(*engine, "GameScore"), "0$");
  m.StartGame();
  Seconds(1.0f);
  EXPECT_EQ(engine->Find("GameTitle")->transform().localPosition(), glm::vec3(0, 700, 0));
  EXPECT_EQ(engine->Find("TapToJump")->transform().localPosition(), glm::vec3(700, 0, 0));
  EXPECT_EQ(engine->Find("AreYouReady")->transform().localPosition(), glm::vec3(0, -700, 0));
}

// StartHovering has already started a game, so the score of 3 is a marker that a second start must
// leave alone. The reload then gives a fresh manager whose flyer is taken away; for the last
// press, getting through the frame is the whole check.
TEST_F(JumperGameTest, ASecondStartDoesNothingAndAMissingFlyerCannotStart) {
  StartHovering();
  manager().score = 3;
  manager().StartGame();
  EXPECT_EQ(manager().score, 3);
  LoadGame();
  manager().player = nullptr;
  manager().StartGame();
  EXPECT_FALSE(manager().isGameStart);
  engine->input().FeedPointerDown({10.0f, 10.0f});
  Frames(1);  // no flyer to jump
}

TEST_F(JumperGameTest, APressOrSpaceJumpsOnlyWhileTheGameRuns) {
  const struct {
    bool space, start, over, jumps;
  } cases[] = {
      {false, true, false, true}, {true, true, false, true}, {false, false, false, false}, {true, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.space << c.start << c.over);
    StartHovering();
    body().gravityScale = 1.0f;
    // Gravity pulls for ten frames first, so the flyer is falling when the input arrives.
    Frames(10);
    // The flags are set directly, which varies the jump condition without the other effects of
    // starting or stopping a game.
    manager().isGameStart = c.start;
    manager().isGameOver = c.over;
    const float before = body().velocity().y;
    if (c.space) {
      engine->input().FeedKeyDown(platform::Key::Space);
    } else {
      engine->input().FeedPointerDown({20.0f, 20.0f});
    }
    Frames(1);
    // Gravity alone can only lower the speed, so a gain of more than 1 has to come from a jump.
    EXPECT_EQ(body().velocity().y > before + 1.0f, c.jumps) << before << " -> " << body().velocity().y;
    // Both inputs are let go whichever was used, because the cases share one engine and a held key
    // would carry over.
    engine->input().FeedKeyUp(platform::Key::Space);
    engine->input().FeedPointerUp();
  }
}

// A missing or zero Money_Gift doubles the coins, any other tested value counts them singly. With
// factor 2, two pillars give 4 and both labels read "4$", as no higher best is stored.
TEST_F(JumperGameTest, EachPillarCountsTheDaysFactor) {
  const struct {
    int gift;  // -1: not stored
    int factor;
  } cases[] = {{-1, 2}, {0, 2}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gift);
    // The store outlives each reload, so the gift of the previous case has to be cleared before
    // the next start.
    store->DeleteAll();
    if (c.gift >= 0) store->SetInt("Money_Gift", c.gift);
    StartHovering();
    EXPECT_EQ(manager().daily, c.factor);
    manager().AddScore();
    manager().AddScore();
    EXPECT_EQ(manager().score, 2 * c.factor);
    EXPECT_EQ(LabelText(*engine, "GameScore"), std::to_string(2 * c.factor) + "$");
    EXPECT_EQ(LabelText(*engine, "BestScore"), std::to_string(2 * c.factor) + "$");
  }
}

TEST_F(JumperGameTest, TheBestScoreIsStoredFlushedAndReportedOnlyWhenBeaten) {
  const struct {
    int stored, score, best;
    bool written;
  } cases[] = {{5, 3, 5, false}, {5, 5, 5, false}, {5, 7, 7, true}, {-1, 1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // The records manager survives scene loads, so only a new engine reads the stored best again.
    // NewRun also replaces the store, which is why the values are written after it.
    NewRun();  // the records are read at the start of a run
    if (c.stored >= 0) store->SetInt("Score", c.stored);
    store->SetInt("Money_Gift", 1);
    StartHovering();
    EXPECT_EQ(manager().oldScore, c.stored < 0 ? 0 : c.stored);
    // Counted after the start, so that only flushes made by StopGame matter. Equalling the best, 5
    // against 5, must not write.
    const int flushes = store->FlushCount();
    manager().score = c.score;
    manager().StopGame();
    EXPECT_EQ(store->GetInt("Score"), c.best);
    EXPECT_EQ(store->FlushCount() > flushes, c.written);
    // Each case has a new engine and with it a new social service, so 0 means nothing was
    // reported.
    EXPECT_EQ(social().BestScoreOf("velmarook.rank"), c.written ? c.best : 0);
    EXPECT_EQ(LabelText(*engine, "ResultScore"), std::to_string(c.score) + "$");
    EXPECT_EQ(LabelText(*engine, "ResultBestScore"), "High Score:" + std::to_string(c.best) + "$");
  }
}

// Coins go to the money and to the fun in full: 12 coins turn 5 into 17 and 20 into 32, while
// experience rises from 10 to 12. Experience and fun stop at 100, and a score of 0 changes none of
// the three.
TEST_F(JumperGameTest, ReplayAndExitPayTheCoinsOutOnce) {
  const struct {
    bool exit;
    int score;
    float experience, fun;
    int money;
    float experienceAfter, funAfter;
  } cases[] = {{false, 12, 10.0f, 20.0f, 5, 12.0f, 32.0f},
               {true, 12, 10.0f, 20.0f, 5, 12.0f, 32.0f},
               {true, 7, 99.0f, 100.0f, 0, 100.0f, 100.0f},
               {false, 0, 50.0f, 50.0f, 3, 50.0f, 50.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    store->DeleteAll();
    store->SetFloat("Expiriance_0", c.experience);
    store->SetFloat("Progress_2", c.fun);
    store->SetInt("Money_Pref", c.money);
    StartHovering();
    manager().score = c.score;
    manager().StopGame();
    // StopGame can flush for a new best score, so the count is taken after it to isolate the
    // pay-out.
    const int flushes = store->FlushCount();
    if (c.exit) {
      manager().ExitGame();
      // Both calls fall before the next frame, while the old scene and its manager are still
      // there.
      manager().ExitGame();  // a double click banks once
      EXPECT_TRUE(engine->Find("Loading")->activeSelf());
      EXPECT_EQ(engine->Find("Backdrop"), nullptr) << "the scene is hidden behind the loading screen";
    } else {
      manager().ReloadGame();
      manager().ReloadGame();
    }
    EXPECT_GT(store->FlushCount(), flushes);
    EXPECT_EQ(store->GetInt("Money_Pref"), c.money + c.score);
    EXPECT_FLOAT_EQ(store->GetFloat("Expiriance_0"), c.experienceAfter);
    EXPECT_FLOAT_EQ(store->GetFloat("Progress_2"), c.funAfter);
    // The scene change asked for above happens in this frame.
    Frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), c.exit ? 1 : kJumper);
  }
}

TEST_F(JumperGameTest, LeavingFromTheIntroPaysNothingButFlushes) {
  store->SetInt("Money_Pref", 40);
  LoadGame();
  // No game was started, so there are no coins to bank, yet leaving still has to flush the store.
  const int flushes = store->FlushCount();
  manager().ExitGame();
  EXPECT_EQ(store->GetInt("Money_Pref"), 40);
  EXPECT_GT(store->FlushCount(), flushes);
}

TEST_F(JumperGameTest, OneRecordsManagerSurvivesReloadsAndTheRoom) {
  LoadGame();
  GlobalVarManager* first = GlobalVarManager::Instance(*engine);
  ASSERT_NE(first, nullptr);
  for (int scene : {kJumper, 1, kJumper}) {
    SCOPED_TRACE(scene);
    // LoadScene only asks for the scene; the first of the two frames carries it out. The same
    // pointer and a count of one show that returning to the jumper leaves no second manager.
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(2);
    EXPECT_EQ(GlobalVarManager::Instance(*engine), first);
    EXPECT_EQ(LiveCount("GlobalVarManager"), 1);
  }
}

TEST_F(JumperGameTest, TheRecordsReadTheirStoredValuesAndTheScreensNeedASignedInPlayer) {
  // Only a stored 1 mutes; 2 is treated like 0 or a missing value.
  const struct {
    int mute;  // -1: not stored
    bool muted;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    store->DeleteAll();
    if (c.mute >= 0) store->SetInt("Mute", c.mute);
    platform::SceneObject& o = engine->CreateObject("records_probe");
    GlobalVarManager& r = o.Add<GlobalVarManager>();
    // No game is loaded yet, so the probe's flag is read and assigned by hand.
    r.muteValue = r.LoadMuteFlag();
    EXPECT_EQ(r.GetMuteValue(), c.muted) << c.mute;
    EXPECT_EQ(r.LoadScoreRecord(), 0);
    // Each probe is removed, with a frame to carry that out, so none is left beside the game's own
    // manager later.
    engine->Remove(o);
    Frames(1);
  }
  // Refusal is set before the load, so a sign-in tried while the game starts fails too. The three
  // requests may then leave nothing but SignIn calls in the log.
  social().SetSignInResult(false);
  LoadGame();
  GlobalVarManager& r = *GlobalVarManager::Instance(*engine);
  r.ShowLeaderboard();
  r.ShowAchievements();
  r.ReportProgress("first_flight", 50.0);
  for (const auto& call : social().Calls()) EXPECT_EQ(call.method, "SignIn");
  social().SetSignInResult(true);
  social().SignIn([](bool) {});
  // Emptying the log drops the sign-in, so the single call expected next can only come from
  // ShowLeaderboard.
  social().TakeCalls();
  r.ShowLeaderboard();
  ASSERT_EQ(social().Calls().size(), 1u);
  EXPECT_EQ(social().Calls()[0].method, "ShowLeaderboard");
}

TEST_F(JumperGameTest, TheLeaderboardButtonOpensTheBoard) {
  LoadGame();
  // Calls made while loading are discarded, so the one counted below belongs to the click.
  social().TakeCalls();
  engine->Find("LeaderboardButton")->Get<platform::Button>()->Click();
  ASSERT_EQ(social().Calls().size(), 1u);
  EXPECT_EQ(social().Calls()[0].method, "ShowLeaderboard");
}

}  // namespace
}  // namespace jumper::testing
