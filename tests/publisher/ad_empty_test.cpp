// The ad facade: platform rules, the one facade per run, the reward and
// loop dialogs, the host's answers and their time-out, the loading panels.
#include "publisher/ad_empty.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "platform/ui/ui.h"
#include "publisher/advertising_system.h"
#include "publisher_fixture.h"

namespace publisher {
namespace {

using platform::Engine;
using platform::HostCall;
using Platform = AdEmpty::platformName;

// Adds the host's side of the conversation to the shared fixture: Answer plays its replies, while
// the tests read the calls it received. Start makes a new engine and facade, so a table test calls
// it once per case and nothing carries over from the case before.
class AdEmptyTest : public testing::PublisherTest {
 protected:
  // Delivers the host's answer as the host does: a message to the object the
  // game names as the receiver, which must be the facade's.
  void Answer(const std::string& text) {
    engine->PostMessage(app::kHostAnswerReceiver, "ReceiveRewardFromAndroid", text);
    // The message is posted, not called directly, so a frame has to run before its effect, or its
    // place in the undelivered list, can be checked.
    Frames(1);
    EXPECT_TRUE(engine->TakeUndeliveredMessages().empty()) << text;
  }
  // An action that counts its runs.
  std::function<void()> Counting(int& runs) {
    // Holds the counter by reference, so the counter must outlive the time the action spends
    // stored in the facade.
    return [&runs] { ++runs; };
  }
  bool RewardDialogShown() { return Shown("CustomCanvas/Panel/RewardDialog"); }
  bool LoopDialogShown() { return Shown("CustomCanvas/Panel/LoopDialog"); }
};

// ---------------------------------------------------------------- platform

TEST_F(AdEmptyTest, RequestsFollowThePlatformTable) {
  struct Case {
    const char* platform;
    const char* request;
    std::vector<std::string> methods;
    std::vector<std::string> log;
  };
  // Log lines the facade must write word for word: the first says that native ads are off because
  // the platform is not MI, the second that OPPO turns an interstitial into a native ad.
  const std::string off = "非小米平台，原生已禁用";
  const std::string oppo = "OPPO平台插屏自动转化为原生";
  // A plain native request reaches the host only on MI, and passing true lifts that rule on the
  // other two. An OPPO interstitial goes out as ADShowNative, with the method logged before the
  // note about the change.
  const Case cases[] = {
      {"VIVO", "native", {}, {off}},
      {"MI", "native", {"ADShowNative"}, {"ADShowNative"}},
      {"OPPO", "native", {}, {off}},
      {"VIVO", "native applied", {"ADShowNative"}, {"ADShowNative"}},
      {"MI", "native applied", {"ADShowNative"}, {"ADShowNative"}},
      {"OPPO", "native applied", {"ADShowNative"}, {"ADShowNative"}},
      {"VIVO", "interstitial", {"ADShowChaPing"}, {"ADShowChaPing"}},
      {"MI", "interstitial", {"ADShowChaPing"}, {"ADShowChaPing"}},
      {"OPPO", "interstitial", {"ADShowNative"}, {"ADShowNative", oppo}},
  };
  for (const Case& c : cases) {
    Start(c.platform);
    // Start has already logged the facade's waking, so those lines are taken away first. No frame
    // may run before the request either: the facade's first frame silences the log, and the
    // expected lines would be missing.
    engine->log().TakeLines();
    const std::string request = c.request;
    if (request == "native") facade().ADShowNative(false);
    if (request == "native applied") facade().ADShowNative(true);
    if (request == "interstitial") facade().ADShowChaPing();
    EXPECT_EQ(TakeMethods(), c.methods) << c.platform << " " << c.request;
    EXPECT_EQ(engine->log().TakeLines(), c.log) << c.platform << " " << c.request;
  }
}

TEST_F(AdEmptyTest, ThePlatformIsOneOfTheThreeNamesOrStaysVivo) {
  struct Case {
    std::optional<std::string> field;
    Platform expected;
  };
  // The name must match exactly. Lower case, a trailing space, an unknown name, an empty text and
  // a missing field all end at VIVO.
  const Case cases[] = {
      {"MI", Platform::MI},         {"VIVO", Platform::VIVO},  {"OPPO", Platform::OPPO},
      {"mi", Platform::VIVO},       {"OPPO ", Platform::VIVO}, {"HUAWEI", Platform::VIVO},
      {"", Platform::VIVO},         {std::nullopt, Platform::VIVO},
  };
  for (const Case& c : cases) {
    Start(c.field);
    EXPECT_EQ(facade().CurrentPlatform(), c.expected) << c.field.value_or("(no field)");
    // The static lookup by engine has to agree with the facade's own answer.
    EXPECT_EQ(AdEmpty::PlatformOf(*engine), c.expected);
  }
}

TEST_F(AdEmptyTest, TheFirstFacadeStaysAndALaterCopyRemovesItselfUnread) {
  // The builder passed here makes a second facade when scene 2 is loaded, which sets up the clash.
  Start("MI", {[](Engine& e) { BuildAdFacade(e); }});
  AdEmpty* first = &facade();
  platform::SceneObject* firstLoading = first->Loading1.get();
  // The second line says that the object set itself as the instance. The copy logs 销毁自身 in its
  // place, that it destroys itself.
  EXPECT_EQ(engine->log().TakeLines(), (std::vector<std::string>{"awake()...", "赋值自身instance"}));
  EXPECT_EQ(AdEmpty::Instance(), first);

  host->SetStaticString("platformName", "OPPO");  // a second read would see this
  // The log is read straight after this load and before any frame, since the first facade's first
  // frame would silence it.
  ASSERT_TRUE(engine->LoadSceneNow(2));
  EXPECT_EQ(engine->log().TakeLines(), (std::vector<std::string>{"awake()...", "销毁自身"}));
  // Objects are counted after a frame, so that a removal put off until the frame runs is finished
  // by then.
  Frames(1);
  EXPECT_EQ(AdEmpty::Instance(*engine), first);
  EXPECT_EQ(first->Loading1.get(), firstLoading);
  EXPECT_EQ(facade().CurrentPlatform(), Platform::MI);
  long facades = std::count_if(engine->objects().begin(), engine->objects().end(),
                               [](const auto& o) { return o->name() == "AdEmpty"; });
  EXPECT_EQ(facades, 1);

  ASSERT_TRUE(engine->LoadSceneNow(1));  // and it survives plain loads too
  Frames(1);
  EXPECT_EQ(AdEmpty::Instance(*engine), first);
}

TEST_F(AdEmptyTest, EnginesSideBySideEachKeepTheirOwnFacade) {
  Start("OPPO");
  // Moving the engine out keeps it alive while Start builds another; otherwise Start would replace
  // it and only one facade would be left.
  auto firstEngine = std::move(engine);
  Start("MI");
  EXPECT_NE(AdEmpty::Instance(*firstEngine), nullptr);
  EXPECT_NE(AdEmpty::Instance(*firstEngine), AdEmpty::Instance(*engine));
  EXPECT_EQ(AdEmpty::PlatformOf(*firstEngine), Platform::OPPO);
  EXPECT_EQ(AdEmpty::PlatformOf(*engine), Platform::MI);
  firstEngine.reset();
  // Without an engine argument the lookup must not keep pointing at a destroyed facade: it finds
  // the remaining one here, and null once both engines are gone.
  EXPECT_EQ(AdEmpty::Instance(), AdEmpty::Instance(*engine));
  engine.reset();
  EXPECT_EQ(AdEmpty::Instance(), nullptr);  // gone with its object
}

TEST_F(AdEmptyTest, TheLogFallsSilentOnTheFacadesFirstFrame) {
  Start();
  EXPECT_TRUE(engine->log().Enabled());
  Frames(1);
  EXPECT_FALSE(engine->log().Enabled());
  // Clears what was logged up to the end of that frame, so the empty log below speaks for
  // ADShowChaPing alone.
  engine->log().TakeLines();
  facade().ADShowChaPing();
  EXPECT_TRUE(engine->log().TakeLines().empty());
  EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowChaPing"});  // requests still go out
}

TEST_F(AdEmptyTest, EveryHostCallUsesOneOfTheFourteenMethodNames) {
  // MI is the platform where both ADShowNative(false) and ADShowChaPing go out under their own
  // names. On OPPO the interstitial would become ADShowNative, and ADShowChaPing would be missing
  // from the set.
  Start("MI");
  AdEmpty& f = facade();
  f.ADShowKaiPing();
  f.ADShowBanner();
  f.ADShowReward("Reward");
  f.ADShowNative(false);
  f.ADShowNative_IntervalTime();
  f.ADShowNative_IntervalNumber();
  f.ADShowChaPing();
  f.ADShowQuit();
  f.ADShowMoreExciting();
  f.ADShowMobileType();
  f.YinSiZhengCe();
  f.Btn_DisableShowBanner();
  f.Btn_EnableShowBanner();
  f.Btn_CloseNativeAd();
  const std::vector<std::string> methods = TakeMethods();
  // Comparing sets ignores order and repeats but works both ways: a name outside the list fails,
  // and so does a listed name that no call uses.
  EXPECT_EQ(std::set<std::string>(methods.begin(), methods.end()),
            std::set<std::string>(AdvertisingSystem::kHostMethods.begin(), AdvertisingSystem::kHostMethods.end()));
  const std::vector<std::string> log = engine->log().TakeLines();
  // The three button calls stand last above, so their lines are the last three of the log; a
  // request added after them would shift this range.
  const std::vector<std::string> buttons(log.end() - 3, log.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"DisableShowBanner", "EnableShowBanner", "CloseNativeAd"}));
}

TEST_F(AdEmptyTest, TheHostMayAskForAdsByOperationName) {
  struct Case {
    const char* platform;
    const char* method;
    const char* arg;
    std::vector<std::string> methods;
  };
  // ADShowNative reads its argument as text, and only the exact "true" lifts the platform rule:
  // "True" and an empty text count as false. The operation asked for and the method sent may
  // differ, as ADShowMoreExciting becomes MoreExciting and Btn_CloseNativeAd becomes
  // DestroyNativeAd.
  const Case cases[] = {
      {"VIVO", "ADShowNative", "", {}},
      {"VIVO", "ADShowNative", "true", {"ADShowNative"}},
      {"VIVO", "ADShowNative", "True", {}},
      {"MI", "ADShowNative", "", {"ADShowNative"}},
      {"OPPO", "ADShowChaPing", "", {"ADShowNative"}},
      {"VIVO", "ADShowMoreExciting", "", {"MoreExciting"}},
      {"VIVO", "Btn_CloseNativeAd", "", {"DestroyNativeAd"}},
  };
  for (const Case& c : cases) {
    Start(c.platform);
    engine->PostMessage("AdEmpty", c.method, c.arg);
    Frames(1);
    EXPECT_EQ(TakeMethods(), c.methods) << c.platform << " " << c.method << " " << c.arg;
  }
  engine->PostMessage("AdEmpty", "Btn_Yes", "");  // not a request: not taken
  Frames(1);
  EXPECT_EQ(engine->TakeUndeliveredMessages().size(), 1u);
}

// ---------------------------------------------------------------- answers

TEST_F(AdEmptyTest, OnlyTheExactAnswerRewardPaysAndEveryAnswerRestartsTime) {
  struct Case {
    const char* answer;
    bool pending;
    int runs;
  };
  // The answer is compared whole, so a prefix, other letter case, or a stray space or newline does
  // not pay. The second row gives the right answer with no action stored, which must do nothing,
  // and the last holds format characters to show that the text is treated as plain text.
  const Case cases[] = {
      {"Reward", true, 1},         {"Reward", false, 0},        {"fail", true, 0},
      {"Rewardfail", true, 0},     {"Reward fail", true, 0},    {"ad_failed_to_load", true, 0},
      {"reward", true, 0},         {"REWARD", true, 0},         {"Reward ", true, 0},
      {" Reward", true, 0},        {"", true, 0},               {"Rewarded", true, 0},
      {"Reward\n", true, 0},       {"%s%n{}", true, 0},
  };
  for (const Case& c : cases) {
    Start();
    int runs = 0;
    if (c.pending) facade().onReward = Counting(runs);
    // Time is stopped first, so a scale of 1 afterwards can only come from the answer.
    engine->time().SetTimeScale(0.0f);
    Answer(c.answer);
    EXPECT_EQ(runs, c.runs) << '"' << c.answer << '"';
    EXPECT_EQ(timeScale(), 1.0f) << '"' << c.answer << '"';
    // The slot is emptied whether or not the answer paid, so a failed video cannot be paid by a
    // later "Reward".
    EXPECT_FALSE(facade().onReward) << '"' << c.answer << "\" leaves the reward armed";
  }
}

TEST_F(AdEmptyTest, ASecondAnswerFindsTheSlotEmpty) {
  Start();
  int runs = 0;
  // An empty text skips the dialog and asks for the video directly, so no tap is needed before the
  // answer.
  facade().ShowRewardPanel("", true, Counting(runs));
  Answer("Reward");
  Answer("Reward");
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(facade().onReward);
}

// ---------------------------------------------------------------- reward dialog

TEST_F(AdEmptyTest, ARewardOfferWaitsWithTimeStoppedUntilTheHostAnswers) {
  Start();
  Frames(1);
  int runs = 0;
  facade().ShowRewardPanel("看视频领取20金币?", true, Counting(runs));
  facade().ShowRewardPanel("看视频领取50金币?", true, Counting(runs));  // buttons stay wired once
  EXPECT_TRUE(RewardDialogShown());
  EXPECT_EQ(facade().DialogText()->text, "看视频领取50金币?");
  // A reward offer sends nothing to the host by being shown; the request waits for Yes.
  EXPECT_TRUE(TakeMethods().empty());

  Tap("RewardDialog/Button_Yes");
  EXPECT_FALSE(RewardDialogShown());
  EXPECT_EQ(timeScale(), 0.0f);
  // One call although the panel was shown twice. If each showing wired Button_Yes again, a single
  // tap would send two.
  EXPECT_EQ(host->TakeCalls(), (std::vector<HostCall>{{"ADShowReward", {"Reward"}}}));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(facade().waitingForAnswer());

  Answer("Reward");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(facade().waitingForAnswer());
}

TEST_F(AdEmptyTest, AConfirmationOnVivoAsksForANativeAdAndYesRunsTheActionAtOnce) {
  Start("VIVO");
  Frames(1);
  int runs = 0;
  facade().ShowRewardPanel("想让宝宝喝牛奶吗?", false, Counting(runs));
  // VIVO refuses a plain ADShowNative(false), yet this request goes out, so the dialog's native ad
  // is not held back by the platform rule.
  EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowNative"});
  EXPECT_TRUE(RewardDialogShown());
  EXPECT_FALSE(facade().isReward());

  Tap("RewardDialog/Button_Yes");
  EXPECT_EQ(runs, 1);
  // With isReward false no video is involved: Yes sends nothing, leaves time running and opens no
  // wait for an answer.
  EXPECT_TRUE(TakeMethods().empty());
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(RewardDialogShown());
  EXPECT_FALSE(facade().waitingForAnswer());
}

TEST_F(AdEmptyTest, NoKeepsTheActionUntilTheNextRequestReplacesIt) {
  Start();
  Frames(1);
  int oldRuns = 0, newRuns = 0;
  facade().ShowRewardPanel("看视频得奶瓶?", true, Counting(oldRuns));
  Tap("RewardDialog/Button_No");
  EXPECT_FALSE(RewardDialogShown());
  EXPECT_TRUE(TakeMethods().empty());
  // No closes the dialog but leaves the action stored. That does no harm to the next offer,
  // because the slot holds one action and a new request overwrites it.
  EXPECT_TRUE(facade().onReward);
  EXPECT_EQ(timeScale(), 1.0f);

  facade().ShowRewardPanel("看视频得尿布?", true, Counting(newRuns));
  Tap("RewardDialog/Button_Yes");
  Answer("Reward");
  EXPECT_EQ(oldRuns, 0);
  EXPECT_EQ(newRuns, 1);
}

TEST_F(AdEmptyTest, EmptyDialogTextRequestsTheVideoAtOnceWithTimeRunning) {
  // Without a text the flag makes no difference. False, which with a dialog would run the action
  // on Yes, asks for the video here just as true does.
  for (bool isReward : {false, true}) {
    Start();
    Frames(1);
    int runs = 0;
    facade().ShowRewardPanel("", isReward, Counting(runs));
    EXPECT_FALSE(RewardDialogShown());
    EXPECT_EQ(host->TakeCalls(), (std::vector<HostCall>{{"ADShowReward", {"Reward"}}})) << isReward;
    EXPECT_EQ(timeScale(), 1.0f);
    Answer("Reward");
    EXPECT_EQ(runs, 1) << isReward;
  }
}

TEST_F(AdEmptyTest, TheOneTextFormShowsTheDialogAndRequestsAVideoThatPaysNothing) {
  Start();
  Frames(1);
  int runs = 0;
  // Planted so the test can show that the one-text form clears an action left from before: a
  // "Reward" later on must not run it.
  facade().onReward = Counting(runs);
  // A scale of 0.5 differs from both the stopped and the normal value, so either a stop or a
  // restart by the panel would show.
  engine->time().SetTimeScale(0.5f);
  facade().ShowRewardPanel("谢谢支持!");
  EXPECT_TRUE(RewardDialogShown());
  EXPECT_EQ(facade().DialogText()->text, "谢谢支持!");
  EXPECT_EQ(host->TakeCalls(), (std::vector<HostCall>{{"ADShowReward", {"Reward"}}}));
  EXPECT_EQ(timeScale(), 0.5f);
  Answer("Reward");
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(RewardDialogShown());  // open until one of its buttons is pressed
}

TEST_F(AdEmptyTest, AnActionMayStoreTheNextOne) {
  Start();
  Frames(1);
  int runs = 0;
  // The first action runs inside the Yes press and fills the very slot it came from. The slot must
  // therefore be emptied before the action runs; emptying it afterwards would erase the new action
  // and runs would stay 0.
  facade().ShowRewardPanel("想给宝宝换尿布吗?", false, [this, &runs] {
    // The inner lambda refers to the test's own counter and not to the outer closure, so it stays
    // valid once the outer action is gone.
    facade().ShowRewardPanel("", true, [&runs] { ++runs; });
  });
  Tap("RewardDialog/Button_Yes");
  Answer("Reward");
  EXPECT_EQ(runs, 1);
}

// ---------------------------------------------------------------- loop dialog

TEST_F(AdEmptyTest, TheLoopDialogStaysShutInTheLoaderScene) {
  // MI sends ADShowNative with or without the applied flag, so the empty list below means that the
  // dialog asked for nothing, not that the platform refused.
  Start("MI");
  Frames(1);
  facade().ShowLoopDialog();
  EXPECT_FALSE(LoopDialogShown());
  EXPECT_TRUE(TakeMethods().empty());
}

TEST_F(AdEmptyTest, OutsideTheLoaderTheLoopDialogsButtonsAskForAVideoOrAnInterstitial) {
  struct Case {
    const char* platform;
    const char* button;
    std::vector<HostCall> calls;  // after the press
    float timeScale;
  };
  // Yes stops time, because a video answer is awaited. No asks for an interstitial, which follows
  // the platform rule and becomes ADShowNative on OPPO, and leaves time running.
  const Case cases[] = {
      {"VIVO", "Button_Yes", {{"ADShowReward", {"Reward"}}}, 0.0f},
      {"VIVO", "Button_No", {{"ADShowChaPing", {}}}, 1.0f},
      {"OPPO", "Button_No", {{"ADShowNative", {}}}, 1.0f},
  };
  for (const Case& c : cases) {
    Start(c.platform);
    ASSERT_TRUE(engine->LoadSceneNow(1));
    Frames(1);
    facade().ShowLoopDialog();
    EXPECT_TRUE(LoopDialogShown());
    // Showing the dialog sends a native request of its own. Taking it here leaves only the calls
    // of the button press for the comparison below.
    EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowNative"}) << c.platform;
    Tap(std::string("LoopDialog/") + c.button);
    EXPECT_FALSE(LoopDialogShown());
    EXPECT_EQ(host->TakeCalls(), c.calls) << c.platform << " " << c.button;
    EXPECT_EQ(timeScale(), c.timeScale) << c.platform << " " << c.button;
    // After No there is nothing to wait for, and the answer must then leave the scale at 1.
    Answer("Reward");
    EXPECT_EQ(timeScale(), 1.0f);
  }
}

// ---------------------------------------------------------------- no answer

TEST_F(AdEmptyTest, WithoutAnAnswerTimeRestartsAfterThirtySecondsAndTheActionIsDropped) {
  Start();
  Frames(1);
  int runs = 0;
  facade().ShowRewardPanel("看视频得金币?", true, Counting(runs));
  Tap("RewardDialog/Button_Yes");
  ASSERT_EQ(timeScale(), 0.0f);

  // The checks stand at 29.5 s and 30.5 s, one on each side of the limit: 29 frames of 1 s and one
  // of 0.5 s, then one more second.
  Frames(29, 1.0f);
  engine->RunFrame(0.5f);  // 29.5 s of real time with game time stopped
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(facade().waitingForAnswer());
  engine->RunFrame(1.0f);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(facade().waitingForAnswer());
  // The action is dropped together with the wait, which is why the late "Reward" below finds
  // nothing to pay.
  EXPECT_FALSE(facade().onReward);

  Answer("Reward");  // too late: nothing to pay
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(timeScale(), 1.0f);

  facade().ShowRewardPanel("再看一次?", true, Counting(runs));  // the next request works as before
  Tap("RewardDialog/Button_Yes");
  Answer("Reward");
  EXPECT_EQ(runs, 1);
}

TEST_F(AdEmptyTest, AnAnswerEndsTheWaitSoLaterPausesAreLeftAlone) {
  Start();
  Frames(1);
  facade().ShowRewardPanel("看视频得金币?", true, [] {});
  Tap("RewardDialog/Button_Yes");
  engine->RunFrame(10.0f);
  Answer("fail");
  engine->time().SetTimeScale(0.0f);  // say, a mini-game's pause menu
  // The request was 10 s old when it was answered. A wait left running would end after about 20 of
  // these 40 frames and restart time under the pause.
  Frames(40, 1.0f);
  EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(AdEmptyTest, EachRequestWaitsItsOwnThirtySeconds) {
  Start();
  Frames(1);
  int runs = 0;
  facade().ShowRewardPanel("", true, [] {});
  engine->RunFrame(20.0f);
  facade().ShowRewardPanel("", true, Counting(runs));  // a second request, still unanswered
  // Now 40 s have passed since the first request but only 20 s since the second. The open wait
  // shows that a new request replaces the old count.
  engine->RunFrame(20.0f);
  EXPECT_TRUE(facade().waitingForAnswer());
  Answer("Reward");
  EXPECT_EQ(runs, 1);
}

// ---------------------------------------------------------------- loading panels

TEST_F(AdEmptyTest, DelayLoadShowsThePanelForOneSecondOfGameTimeAcrossTheLoad) {
  Start();
  Frames(1);
  AdEmpty& f = facade();
  platform::SceneObject* panel = f.Loading3.get();
  // True means that the routine which hides the panel was started; the action itself is the scene
  // load, which the panel has to outlive.
  EXPECT_TRUE(f.DelayLoad(f.Loading3, [this] { (void)engine->LoadScene(1); }));
  EXPECT_TRUE(panel->activeInHierarchy());
  // Three frames make 0.75 s, still under the second. The four frames with time stopped add
  // nothing, and the last 0.3 s brings the total to 1.05 s and hides the panel.
  Frames(3, 0.25f);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_TRUE(panel->activeInHierarchy());
  engine->time().SetTimeScale(0.0f);  // game time, not real time
  Frames(4, 0.25f);
  EXPECT_TRUE(panel->activeInHierarchy());
  engine->time().SetTimeScale(1.0f);
  Frames(1, 0.3f);
  EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(AdEmptyTest, DelayLoadStillRunsTheActionWithoutPanelOrRoutine) {
  Start();
  Frames(1);
  int runs = 0;
  EXPECT_TRUE(facade().DelayLoad(nullptr, Counting(runs)));
  EXPECT_EQ(runs, 1);
  // Runs past the one-second delay, so that anything left over from a call without a panel would
  // show up here.
  Frames(2, 1.0f);

  facade().object().SetActive(false);  // a hidden facade runs no routines
  EXPECT_FALSE(facade().DelayLoad(facade().Loading1, Counting(runs)));
  EXPECT_EQ(runs, 2);
  // With no routine there would be nothing to hide the panel again, so it must not be shown at
  // all, although the action has still run.
  EXPECT_FALSE(facade().Loading1->activeSelf());
}

}  // namespace
}  // namespace publisher
