// The minefield's menus: the forms, the score and best score, the pay-out
// on replay and exit, "GamePlayed" across visits, the back key in every
// state, the buttons' press effect and the general forwarder.
#include <cmath>
#include <string>
#include <vector>

#include "care/care_prefs.h"
#include "minefield_fixture.h"
#include "platform/ui/language.h"

namespace minefield::testing {
namespace {

using platform::SceneObject;

// An emptied store has no "GamePlayed", so the scene opens paused on the start form. The command
// behind "Button_Start" runs only once the button has grown back, hence the half second before the
// second round of checks.
TEST_F(MinefieldFixture, TheFirstVisitWaitsOnTheStartFormAndStartBeginsPlay) {
  engine->prefs().DeleteAll();
  LoadGame();
  EXPECT_TRUE(FormShown("Form_Start"));
  EXPECT_TRUE(main().gamePaused);
  EXPECT_FALSE(engine->Find("Main Camera")->Get<platform::AudioSource>()->isClipPlaying());
  Tap("Button_Start");
  Seconds(0.5f);
  EXPECT_FALSE(FormShown("Form_Start"));
  EXPECT_FALSE(main().gamePaused);
  EXPECT_EQ(engine->prefs().GetInt("GamePlayed"), 1);
  EXPECT_TRUE(engine->Find("Main Camera")->Get<platform::AudioSource>()->isClipPlaying()) << "the music";
}

// The score is twice the coins, and the best is the larger of that score and the stored best.
struct OverCase {
  int coins, storedBest;
  int wantScore, wantBest;
};

TEST_F(MinefieldFixture, TheGameOverFormShowsCoinsScoreAndTheBetterBest) {
  // With 7 coins the score is 14: equal to the stored best, above 13 (so 14 is stored), then below
  // 20 (which stays). The last row is a game with nothing collected.
  const OverCase cases[] = {{7, 14, 14, 14}, {7, 13, 14, 14}, {7, 20, 14, 20}, {0, 0, 0, 0}};
  for (const OverCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, best " + std::to_string(c.storedBest));
    StartGame();
    // Set after StartGame, which empties the store.
    engine->prefs().SetInt("Land_Mines_High_Score", c.storedBest);
    main().coins = c.coins;
    // Called directly: no frame runs before the checks, so EndGame itself must fill the captions
    // and store the best.
    main().EndGame();
    EXPECT_EQ(main().score, c.wantScore);
    EXPECT_EQ(Text(*engine, "Form_GameOver/Coin_Text"), std::to_string(c.coins));
    EXPECT_EQ(Text(*engine, "Form_GameOver/Score_Text"), std::to_string(c.wantScore));
    EXPECT_EQ(Text(*engine, "Form_GameOver/High_Score_Text"), std::to_string(c.wantBest));
    EXPECT_EQ(engine->prefs().GetInt("Land_Mines_High_Score"), c.wantBest);
  }
}

TEST_F(MinefieldFixture, TheBestScoreIsWrittenToDiskWhenBeaten) {
  StartGame();
  main().coins = 4;
  // Read after StartGame, so that only flushes made by EndGame count. The fresh store has no best
  // score, so the 8 points from 4 coins beat it.
  const int writes = store->FlushCount();
  main().EndGame();
  EXPECT_GT(store->FlushCount(), writes);
}

// Leaving or replaying banks the game into the room's keys.
struct PayCase {
  const char* what;
  // The way out matters: from the pause form only the coins are paid, while fun and experience
  // stay as they were.
  bool gameOver;  // from the game-over form, else from the pause form
  const char* button;
  float fun, experience;  // stored before
  int coins;
  int wantMoney;
  float wantFun, wantExperience;
};

// Coins always go into the money one for one. After a game over fun also gains twice the coins, up
// to 100: 50 + 14 = 64, and 20 + 10 = 30. Experience gains 2 for 7 coins and 2 for 5, so it does
// not grow in step with them; a value already at 100.5 is left alone.
TEST_F(MinefieldFixture, ReplayAndExitPayOutByTheRule) {
  const PayCase cases[] = {
      {"exit after a game over", true, "Button_Exit", 50.0f, 10.0f, 7, 107, 64.0f, 12.0f},
      {"exit with full bars", true, "Button_Exit", 100.0f, 100.5f, 7, 107, 100.0f, 100.5f},
      {"exit from the pause form", false, "Button_Exit", 50.0f, 10.0f, 7, 107, 50.0f, 10.0f},
      {"replay after a game over", true, "Button_Reply", 20.0f, 30.0f, 5, 105, 30.0f, 32.0f},
  };
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    platform::PreferenceStore& prefs = engine->prefs();
    // These also have to follow StartGame, or its DeleteAll would wipe the amounts stored before
    // the pay-out.
    prefs.SetInt("Money_Pref", 100);
    prefs.SetFloat("Progress_2", c.fun);
    prefs.SetFloat("Expiriance_0", c.experience);
    main().coins = c.coins;
    if (c.gameOver) {
      main().EndGame();
    } else {
      Key(platform::Key::Escape);
      ASSERT_TRUE(FormShown("Form_Pause"));
    }
    Tap(c.button);
    Seconds(0.5f);
    EXPECT_EQ(prefs.GetInt("Money_Pref"), c.wantMoney);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Progress_2"), c.wantFun);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Expiriance_0"), c.wantExperience);
    const bool replay = std::string(c.button) == "Button_Reply";
    EXPECT_EQ(engine->activeSceneIndex(), replay ? kMinefieldIndex : 1);
    // The flag decides how the next visit opens: 1 lets a replay skip the start form, 0 after an
    // exit brings it back.
    EXPECT_EQ(prefs.GetInt("GamePlayed"), replay ? 1 : 0);
    if (replay) {
      EXPECT_FALSE(FormShown("Form_Start")) << "a replay starts at once";
      EXPECT_FALSE(main().gamePaused);
      // main() looks the component up again, so this reads the reloaded scene's own count and not
      // the old one.
      EXPECT_EQ(main().coins, 0);
    }
  }
}

// "Button_Reply" and "Button_Exit" touched a frame apart, both grown back in
// one long frame: the run is paid once.
TEST_F(MinefieldFixture, PlayAgainAndToTheRoomInOneFramePayOnce) {
  StartGame();
  platform::PreferenceStore& prefs = engine->prefs();
  prefs.SetInt("Money_Pref", 10);
  prefs.SetFloat("Progress_2", 50.0f);
  prefs.SetFloat("Expiriance_0", 20.0f);
  main().coins = 3;
  main().EndGame();
  Frames(1);
  // Both commands come due in the same frame. One payment makes 10 + 3 = 13 money and 50 + 6 = 56
  // fun; a second would make 16 and 62.
  PressBothIntoOneFrame(*engine->Find("Button_Reply")->Get<LandminesButton>(),
                        *engine->Find("Button_Exit")->Get<LandminesButton>());
  Frames(2);
  EXPECT_EQ(prefs.GetInt("Money_Pref"), 13);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Progress_2"), 56.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Expiriance_0"), 21.0f);
}

TEST_F(MinefieldFixture, TheGameOfTheDayDoublesTheCoinsAndSoTheScore) {
  for (int gift : {care::CarePrefs::GAME_PIG, care::CarePrefs::GAME_PENGUIN}) {
    StartGame();
    engine->prefs().SetInt("Money_Gift", gift);
    // StartGame emptied the store, so the gift is written after it and the scene loaded again to
    // begin with the gift in place. LoadSceneNow is used since another StartGame would delete the
    // gift.
    ASSERT_TRUE(engine->LoadSceneNow(kMinefieldIndex));
    Frames(1);
    const int factor = gift == care::CarePrefs::GAME_PIG ? 2 : 1;
    HoldBalloon();
    SpawnOnBalloon("coin");
    Frames(3);
    EXPECT_EQ(main().coins, factor);
    EXPECT_EQ(Text(*engine, "Main Camera/Coins_Counter"), std::to_string(factor));
    main().EndGame();
    // The doubling happens once, when the coin is counted: with the pig's gift one coin counts 2
    // and scores 4, otherwise it counts 1 and scores 2.
    EXPECT_EQ(main().score, 2 * factor);
  }
}

// Were "GamePlayed" left at 1 by the quit, the next visit would take itself for a replay and skip
// the start form.
TEST_F(MinefieldFixture, QuittingInsideAGameBringsTheStartFormBackNextVisit) {
  StartGame();
  engine->SendAppQuit();
  EXPECT_EQ(engine->prefs().GetInt("GamePlayed"), 0);
  ASSERT_TRUE(engine->LoadSceneNow(kMinefieldIndex));
  Frames(1);
  EXPECT_TRUE(FormShown("Form_Start"));
  EXPECT_TRUE(main().gamePaused);
}

// A quit in the very frame "Button_Reply" reloads the scene (the new scene
// made, not started, so it hears no quit): the next visit still starts on
// the start form.
TEST_F(MinefieldFixture, QuittingInTheReplaysReloadFrameBringsTheStartFormBack) {
  StartGame();
  main().EndGame();
  Frames(1);
  // The reference turns null when the old scene's component is destroyed, which marks the reload
  // frame.
  platform::Ref<LandminesMain> before(&main());
  engine->Find("Button_Reply")->Get<LandminesButton>()->Press();
  // Stops right after the reload frame. One frame more would start the new scene, which could then
  // hear the quit, and the case would no longer be tested. The limit of 60 keeps a reload that
  // never comes from hanging the test.
  for (int i = 0; i < 60 && before; ++i) Frames(1);
  ASSERT_FALSE(before) << "the scene was reloaded";
  engine->SendAppQuit();
  EXPECT_EQ(store->GetInt("GamePlayed"), 0);
  ASSERT_TRUE(engine->LoadSceneNow(kMinefieldIndex));
  Frames(1);
  EXPECT_TRUE(FormShown("Form_Start"));
  EXPECT_TRUE(main().gamePaused);
}

// The back key pauses a running game and does nothing in any other state.
TEST_F(MinefieldFixture, TheBackKeyInEveryState) {
  struct Case {
    const char* state;
    void (*enter)(MinefieldFixture&);
    // Null fits the burst: the balloon is gone, but the game-over form follows about a second
    // later, after the few frames run here.
    const char* formAfter;  // the form shown after the key, or null for none
  };
  const Case cases[] = {
      {"waiting", [](MinefieldFixture&) {}, "Form_Start"},
      {"playing",
       [](MinefieldFixture& f) {
         f.Tap("Button_Start");
         f.Seconds(0.5f);
       },
       "Form_Pause"},
      {"paused",
       [](MinefieldFixture& f) {
         f.Tap("Button_Start");
         f.Seconds(0.5f);
         f.Tap("Button_Pause");
         f.Seconds(0.5f);
       },
       "Form_Pause"},
      {"burst",
       [](MinefieldFixture& f) {
         f.Tap("Button_Start");
         f.Seconds(0.5f);
         // Keeps the balloon in place so that the mine put on it is sure to meet it.
         f.HoldBalloon();
         f.SpawnOnBalloon("landmine");
         f.Frames(3);
       },
       nullptr},
      {"game over",
       [](MinefieldFixture& f) {
         f.Tap("Button_Start");
         f.Seconds(0.5f);
         f.main().EndGame();
       },
       "Form_GameOver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    engine->prefs().DeleteAll();
    LoadGame();
    c.enter(*this);
    (void)host->TakeCalls();
    // The second key acts on the state the first one left. In the "playing" case Escape pauses,
    // and Back must then keep the pause form up, not resume.
    for (platform::Key k : {platform::Key::Escape, platform::Key::Back}) {
      Key(k);
      for (const char* form : {"Form_Start", "Form_Pause", "Form_GameOver"})
        EXPECT_EQ(FormShown(form), c.formAfter && std::string(form) == c.formAfter) << form;
      EXPECT_TRUE(main().gamePaused);
    }
    // Unlike a pause by "Button_Pause", which does call the host, a pause by key leaves its record
    // empty.
    EXPECT_TRUE(host->TakeCalls().empty()) << "the key calls no ad";
  }
}

TEST_F(MinefieldFixture, PauseAndResumeCallTheFacadeAndPauseDoesNothingWhenPaused) {
  StartGame();
  (void)host->TakeCalls();
  Tap("Button_Pause");
  Seconds(0.5f);
  EXPECT_TRUE(FormShown("Form_Pause"));
  EXPECT_TRUE(main().gamePaused);
  // Taking the calls also clears the record, so the later check for an empty one sees only the
  // second pause.
  const auto calls = host->TakeCalls();
  EXPECT_FALSE(calls.empty()) << "the native ad";
  main().HideForms();  // paused with no form: a second pause must not bring one
  Tap("Button_Pause");
  Seconds(0.5f);
  EXPECT_FALSE(FormShown("Form_Pause"));
  EXPECT_TRUE(host->TakeCalls().empty());
  // Puts the pause form back up, so that "Button_Resume" is there to be touched.
  main().EnableForm(1);
  Tap("Button_Resume");
  Seconds(0.5f);
  EXPECT_FALSE(main().gamePaused);
  EXPECT_FALSE(FormShown("Form_Pause"));
}

// A press drops the scale to zero and lets it grow by 3 units a second, so one frame later it is 3
// * kDt. The second press must give that same value, not carry on from the six frames already
// grown.
TEST_F(MinefieldFixture, APressGrowsBackInAThirdOfASecondAndATouchAgainRestartsIt) {
  StartGame();
  SceneObject& pause = *engine->Find("Button_Pause");
  auto& button = *pause.Get<LandminesButton>();
  const float rest = button.mMaxX;
  button.Press();
  Frames(1);
  EXPECT_NEAR(pause.transform().localScale().x, 3.0f * kDt, 1e-4f);
  Frames(5);
  button.Press();  // again, midway
  Frames(1);
  EXPECT_NEAR(pause.transform().localScale().x, 3.0f * kDt, 1e-4f);
  // The frames a full growth takes, rounded up: a rest of 0.98 at 0.05 a frame would need 20. One
  // has run since the second press, so frames - 2 more stop one short, and the next one finishes.
  const int frames = static_cast<int>(std::ceil(rest / (3.0f * kDt)));
  Frames(frames - 2);
  EXPECT_TRUE(button.isClicked);
  EXPECT_FALSE(main().gamePaused);
  Frames(1);
  EXPECT_FALSE(button.isClicked);
  // Exact equality holds because the last step ends at the rest scale and does not overshoot it.
  EXPECT_EQ(pause.transform().localScale().x, rest);
  EXPECT_TRUE(main().gamePaused) << "the command ran once";
}

TEST_F(MinefieldFixture, ATouchOnAButtonPlaysTheClickAndDuringPlayAlsoPushes) {
  StartGame();
  SceneObject& pause = *engine->Find("Button_Pause");
  // The balloon near the button's line of sight on the field's plane.
  balloonObject().transform().SetPosition({3.0f, main().transform().position().y + 1.0f, 0.0f});
  body().SetVelocity({0.0f, 0.0f, 0.0f});
  auto* music = engine->Find("Main Camera")->Get<platform::AudioSource>();
  // One-shot sounds are counted from here, as starting the game has already played some button's
  // click.
  const std::size_t shots = music->oneShotCount();
  engine->input().FeedPointerDown(PixelOf(pause.transform().position()));
  Frames(1);
  engine->input().FeedPointerUp();
  EXPECT_TRUE(pause.Get<LandminesButton>()->isClicked);
  EXPECT_EQ(music->oneShotCount(), shots + 1);
  // The push is still pending after the touch frame, since physics applies it in the next one.
  // That is why it is read here as a force and not as a velocity.
  const glm::vec3 force = body().pendingForce();
  EXPECT_GT(glm::length(force), 0.0f) << "pushed too";
}

// A receiver for the forwarder.
class Receiver : public platform::ComponentOf<Receiver> {
 public:
  static constexpr std::string_view kTypeName = "TestReceiver";
  std::vector<std::string> heard;
  // Notes each message by name in order of arrival and accepts every name, so an unexpected one
  // shows up in the comparison.
  bool OnMessage(std::string_view method, const std::string&) override {
    heard.emplace_back(method);
    return true;
  }
};

TEST_F(MinefieldFixture, TheForwarderSendsItsMessagesOnPressAndRelease) {
  struct Case {
    std::string down, up;
    std::vector<std::string> heard;
  };
  // An empty message name means nothing is sent for that half of the touch.
  const Case cases[] = {
      {"OnClickDown", "OnClickUp", {"OnClickDown", "OnClickUp"}},
      {"", "OnClickUp", {"OnClickUp"}},
      {"Grow", "", {"Grow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down + "/" + c.up);
    StartGame();
    SceneObject& target = engine->CreateObject("Forward_Target");
    auto& receiver = target.Add<Receiver>();
    // A child of the camera, so the pad stays in view while the camera climbs.
    SceneObject& pad = engine->CreateObject("Forward_Pad", engine->Find("Main Camera"));
    pad.transform().SetLocalPosition({-3.0f, -1.0f, 5.0f});
    auto& shape = pad.Add<platform::BoxShape>();
    shape.size = {1.0f, 1.0f, 0.1f};
    shape.isTrigger = true;
    auto& forward = pad.Add<Button>();
    forward.target = platform::Ref<SceneObject>(&target);
    forward.downMessage = c.down;
    forward.upMessage = c.up;
    Frames(1);
    TouchAt(pad.transform().position());
    EXPECT_EQ(receiver.heard, c.heard);
    // With the target cleared, the list heard so far must stay exactly as it was.
    forward.target = {};
    TouchAt(pad.transform().position());  // no target: nothing, no error
    EXPECT_EQ(receiver.heard, c.heard);
  }
}

}  // namespace
}  // namespace minefield::testing

namespace minefield::testing {
namespace {

TEST_F(MinefieldFixture, CaptionsSpeakThePlayersLanguage) {
  const struct {
    const char* code;
    const char* start;
    const char* best;
  } cases[] = {{"zh", "开始", "最高分"}, {"en", "START", "BEST"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The language is chosen before the scene loads, so the captions are made in it.
    engine->Use<platform::Language>().SetCode(c.code);
    engine->prefs().DeleteAll();
    LoadGame();
    EXPECT_EQ(engine->FindAny("Form_Start/Button_Start/Button_Start_caption")->Get<platform::Text3D>()->text, c.start);
    // FindAny is needed here because the game-over form is still hidden.
    EXPECT_EQ(engine->FindAny("Form_GameOver/High_Score_Text_Label")->Get<platform::Text3D>()->text, c.best);
  }
}

}  // namespace
}  // namespace minefield::testing
