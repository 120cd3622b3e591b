// The desktop host: each ad request shows its placeholder, which a click
// closes; the rewarded placeholder answers the facade once per request; the
// privacy request opens the game's privacy menu; presses on a host panel
// never reach the game's input.
#include "desktop_host.h"

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop_app_fixture.h"
#include "platform/core/component.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "publisher/advertising_system.h"
#include "publisher/extra_info_module.h"

namespace desktop_app {
namespace {

using platform::EngineMessage;
using platform::SceneObject;
using testing::DesktopAppTest;
using ::testing::HasSubstr;

using testing::kBare;

// Messages as "object.method(arg)", to compare them as a whole.
std::vector<std::string> Texts(const std::vector<EngineMessage>& messages) {
  // Delivery order is kept, so comparing the whole list checks the number, the order and the text
  // of the messages at once.
  std::vector<std::string> out;
  for (const EngineMessage& m : messages) out.push_back(m.objectName + "." + m.method + "(" + m.arg + ")");
  return out;
}

// Has to build the same "object.method(arg)" shape as Texts, since the two are compared as plain
// strings.
std::string Answer(std::string_view text) {
  return std::string(publisher::AdEmpty::kObjectName) + "." + std::string(publisher::AdEmpty::kAnswerMethod) + "(" +
         std::string(text) + ")";
}

// Counts the frames in which the game would see a fresh primary press.
class PressProbe : public platform::ComponentOf<PressProbe> {
 public:
  static constexpr std::string_view kTypeName = "PressProbe";
  void OnFrame() override {
    // A fresh press shows for one frame, so a button held over many frames adds one. A full click
    // therefore raises the count by exactly 1.
    if (engine().input().GetButtonDown("Fire1")) ++presses;
  }
  int presses = 0;
};

// ---------------------------------------------------------------- placeholders

// Whether `text` holds a character of the CJK blocks (UTF-8 lead bytes
// 0xE3..0xE9 start the kana, CJK ideographs and the full-width forms).
bool HasChinese(std::string_view text) {
  // The bytes are read as unsigned: where plain char is signed, 0xE4 would be negative and never
  // match. "中" is E4 B8 AD and matches on its first byte; "é" is C3 A9 and does not, and
  // continuation bytes (0x80 to 0xBF) lie below the range.
  for (unsigned char c : text)
    if (c >= 0xE3 && c <= 0xE9) return true;
  return false;
}

// Every text of the host's panels is in the player's language alone: in
// English none leads with Chinese, in Chinese every panel title is Chinese.
TEST_F(DesktopAppTest, TheHostsPanelsSpeakThePlayersLanguageOnly) {
  for (const char* code : {"en", "zh"}) {
    SCOPED_TRACE(code);
    // Must be set before Start, which applies the language before it attaches the host. Each pass
    // builds a new engine and host, so nothing kept from the first pass may be used in the second.
    language = code;
    Start({kBare});
    ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
    Frames(1);
    int texts = 0, chinese = 0;
    for (const auto& o : engine->objects()) {
      const auto* label = o->Get<platform::Label>();
      // Only labels with text whose path contains "Host" are counted.
      if (!label || label->text.empty() || o->path().find("Host") == std::string::npos) continue;
      ++texts;
      // Adds 1 for a label with Chinese in it and 0 otherwise.
      chinese += HasChinese(label->text);
      if (std::string_view(code) == "en") {
        EXPECT_FALSE(HasChinese(label->text)) << o->path() << ": " << label->text;
      }
    }
    // The floors on both counts stop the test from passing when the scan finds few or no host
    // labels, for example after the host's objects are renamed.
    EXPECT_GT(texts, 15);
    if (std::string_view(code) == "zh") {
      EXPECT_GT(chinese, 10);
    }
  }
}

// Pairs a host method with the panel it has to open.
struct PlaceholderCase {
  const char* method;
  HostPanel panel;
};
// GoogleTest finds this overload through the type's namespace and prints the method name for a
// failing case instead of the struct's raw bytes.
void PrintTo(const PlaceholderCase& c, std::ostream* out) { *out << c.method; }

// The fixture already derives from GoogleTest's Test class, so the parameter comes in through the
// interface class rather than TestWithParam, which would bring in a second Test base.
class PlaceholderTest : public DesktopAppTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(PlaceholderTest, OpensLabelledAndClosesOnItsCloseControlOrAnywhereElse) {
  language = "en";  // the labels read below
  Start();
  const PlaceholderCase& c = GetParam();
  ASSERT_FALSE(host->IsShown(c.panel));
  ASSERT_TRUE(engine->host().Call(c.method, {}));
  Frames(1);
  ASSERT_TRUE(host->IsShown(c.panel));
  const SceneObject* title = Child(c.panel, "Card/Title");
  ASSERT_NE(title, nullptr);
  // The first letter is left out so that both "Placeholder" and "placeholder" match.
  EXPECT_THAT(title->Get<platform::Label>()->text, HasSubstr("laceholder"));

  Tap(Child(c.panel, "Card/Close"));
  EXPECT_FALSE(host->IsShown(c.panel));

  ASSERT_TRUE(engine->host().Call(c.method, {}));
  Frames(1);
  TapAt({3.0f, 3.0f});  // a corner: the backdrop, or the splash's full-screen card
  EXPECT_FALSE(host->IsShown(c.panel));
}

// Only panels with a Card/Title and a Card/Close that also close on a click elsewhere fit this
// test. The rewarded video, for one, ignores clicks on its backdrop, and it has tests of its own
// below, as do the banner and the native strip.
INSTANTIATE_TEST_SUITE_P(EveryAdKind, PlaceholderTest,
                         ::testing::Values(PlaceholderCase{"ADShowKaiPing", HostPanel::Splash},
                                           PlaceholderCase{"ADShowChaPing", HostPanel::Interstitial},
                                           PlaceholderCase{"ADShowQuit", HostPanel::Exit},
                                           PlaceholderCase{"MoreExciting", HostPanel::MoreExciting},
                                           PlaceholderCase{"ADShowMobileType", HostPanel::MobileType}));

// A native ad is a small labelled strip beside the game: the game's controls
// stay reachable and playable, and a click on the strip closes it.
TEST_F(DesktopAppTest, ANativeAdIsASmallStripThatBlocksNothingAndClosesOnAClick) {
  language = "en";  // the labels read below
  Start();
  // All three requests share the one Native panel. Each pass closes it at the end, so the next
  // pass shows that its own method opened it.
  for (const char* method : {"ADShowNative", "ADShowNative_IntervalTime", "ADShowNative_IntervalNumber"}) {
    SCOPED_TRACE(method);
    ASSERT_TRUE(engine->host().Call(method, {}));
    Frames(1);
    ASSERT_TRUE(host->IsShown(HostPanel::Native));
    const SceneObject* strip = host->PanelObject(HostPanel::Native);
    EXPECT_THAT(strip->FindChild("Text")->Get<platform::Label>()->text, HasSubstr("Ad: native"));
    const platform::Rect r = platform::ScreenRect(*strip);
    // The limit is a twentieth of the screen's area: on 1280 x 720 that is 46,080 of 921,600
    // square pixels.
    EXPECT_LT(r.w * r.h, 0.05f * engine->screen().width() * engine->screen().height()) << "small";
    // Asks the interface system what a click at the button's centre would hit. The path is matched
    // by substring below, so hitting a child of the button counts too.
    const platform::Ref<SceneObject> start =
        engine->Use<platform::UiSystem>().HitTest(CentreOf(engine->Find("Loader_Start")));
    ASSERT_TRUE(start);
    EXPECT_THAT(start->path(), HasSubstr("Loader_Start")) << "the game's controls stay reachable";
    TapAt(r.center());
    EXPECT_FALSE(host->IsShown(HostPanel::Native));
  }
  ASSERT_TRUE(engine->host().Call("ADShowNative", {}));
  Frames(1);
  // This time the strip is left open and the game's own button is tapped, so the scene change has
  // to happen without the ad being dismissed first.
  TapAt(CentreOf(engine->Find("Loader_Start")));
  Frames(3);
  EXPECT_EQ(engine->activeSceneIndex(), app::kRoomScene) << "play goes on under the strip";
}

// Interstitials within the cap show nothing: one every few minutes, none
// close after a rewarded video.
TEST_F(DesktopAppTest, InterstitialsKeepAFrequencyCapAndStayAwayFromRewardedVideos) {
  Start();
  // Makes one request and reports whether it was shown. A shown panel is closed before returning,
  // otherwise the next call would see the old panel and take a refused request for a shown one.
  const auto interstitial = [&] {
    EXPECT_TRUE(engine->host().Call("ADShowChaPing", {}));
    Frames(1);
    const bool shown = host->IsShown(HostPanel::Interstitial);
    if (shown) Tap(Child(HostPanel::Interstitial, "Card/Close"));
    return shown;
  };
  EXPECT_TRUE(interstitial()) << "the first";
  EXPECT_FALSE(interstitial()) << "straight after another";
  // One long frame stands in for minutes of play. The third request comes about 0.93 s before the
  // gap is over: the gap less 1 s, plus four short frames from the two calls above.
  Frames(1, static_cast<float>(DesktopHost::kInterstitialGapSeconds) - 1.0f);
  EXPECT_FALSE(interstitial()) << "still within the gap";
  // Now about 1.08 s past the gap, counted from the first request. The refused request was only
  // some 2 s ago, so this also shows that refusals do not restart the gap.
  Frames(1, 2.0f);
  EXPECT_TRUE(interstitial()) << "after the gap";

  // Waits out the gap since the last shown interstitial, so the refusals that follow can only come
  // from the rewarded video.
  Frames(1, static_cast<float>(DesktopHost::kInterstitialGapSeconds));
  host->SetRewardSeconds(1.0);
  ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
  EXPECT_FALSE(interstitial()) << "while the rewarded video plays";
  // Three frames of 0.5 s make 1.5 s, more than the 1 s video.
  Frames(3, 0.5f);                             // the video ends and pays
  // The same control skips a running video and closes a finished one; which of the two it does
  // depends on whether the video has ended.
  Tap(Child(HostPanel::Reward, "Card/Skip"));  // its close control now
  ASSERT_FALSE(host->IsShown(HostPanel::Reward));
  EXPECT_FALSE(interstitial()) << "straight after the rewarded video";
  Frames(1, static_cast<float>(DesktopHost::kQuietAfterRewardSeconds) + 1.0f);
  EXPECT_TRUE(interstitial());
  // Counts requests, not panels: of the seven, three were shown and four refused, and all seven
  // must be in the record.
  int requests = 0;
  for (const auto& call : host->Calls()) requests += call.method == "ADShowChaPing";
  EXPECT_EQ(requests, 7) << "every request is still recorded";
}

TEST_F(DesktopAppTest, TheSplashCardCoversScreensOfEveryShape) {
  Start();
  ASSERT_TRUE(engine->host().Call("ADShowKaiPing", {}));
  Frames(1);
  const SceneObject* card = Child(HostPanel::Splash, "Card");
  ASSERT_NE(card, nullptr);
  // The first entry spells out std::pair so that the type of the list can be deduced; the bare
  // braces after it convert to that type.
  for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}, {720, 1520}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    // The size changes while the splash is open and no frame runs before the check, so the card's
    // rectangle has to follow the current screen size without waiting for an update.
    engine->screen().SetSize(width, height);
    const platform::Rect want{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    EXPECT_EQ(platform::ScreenRect(*card), want);
  }
}

TEST_F(DesktopAppTest, AnOpenPlaceholderTakesTheClickMeantForTheGameBelow) {
  Start();
  const SceneObject* start = engine->Find("Loader_Start");
  ASSERT_NE(start, nullptr);
  // Both taps below use this one pixel, so the open panel is the only thing that differs between
  // them.
  const glm::vec2 onStart = CentreOf(start);
  ASSERT_TRUE(engine->host().Call("ADShowChaPing", {}));
  Frames(1);
  TapAt(onStart);
  // The same wait as after the second tap. Checking sooner could miss a click that had leaked
  // through and whose scene change was still to come.
  Frames(3);
  EXPECT_FALSE(host->IsShown(HostPanel::Interstitial));
  EXPECT_EQ(engine->activeSceneIndex(), app::kLoaderScene);
  TapAt(onStart);  // now the game's own control answers
  Frames(3);
  EXPECT_EQ(engine->activeSceneIndex(), app::kRoomScene);
}

TEST_F(DesktopAppTest, BannerFollowsDisableEnableAndItsCloseControlWithoutCoveringTheGame) {
  Start();
  // Runs a frame after every request, so each check below sees the banner's settled state.
  auto call = [&](const char* method) {
    ASSERT_TRUE(engine->host().Call(method, {}));
    Frames(1);
  };
  call("ADShowBanner");
  EXPECT_TRUE(host->IsShown(HostPanel::Banner));
  const platform::Ref<SceneObject> start =
      engine->Use<platform::UiSystem>().HitTest(CentreOf(engine->Find("Loader_Start")));
  ASSERT_TRUE(start);
  EXPECT_THAT(start->path(), HasSubstr("Loader_Start")) << "the banner leaves the game's controls reachable";
  call("DisableShowBanner");
  EXPECT_FALSE(host->IsShown(HostPanel::Banner));
  call("ADShowBanner");
  EXPECT_FALSE(host->IsShown(HostPanel::Banner)) << "a disabled banner stays hidden";
  // No new ADShowBanner is needed here: enabling alone brings the banner back, because it was
  // asked for and the player has not closed it.
  call("EnableShowBanner");
  EXPECT_TRUE(host->IsShown(HostPanel::Banner));
  Tap(Child(HostPanel::Banner, "Close"));
  EXPECT_FALSE(host->IsShown(HostPanel::Banner));
  // The player's close outlasts a plain enable; only a new ADShowBanner request, as below,
  // overrides it.
  call("EnableShowBanner");
  EXPECT_FALSE(host->IsShown(HostPanel::Banner)) << "enabling does not bring back a banner the player closed";
  call("ADShowBanner");
  EXPECT_TRUE(host->IsShown(HostPanel::Banner));
}

TEST_F(DesktopAppTest, DestroyNativeAdClosesTheNativePanel) {
  Start();
  ASSERT_TRUE(engine->host().Call("ADShowNative", {}));
  // No frame runs between the request, this call and the check, so the panel has to be closed by
  // the call itself.
  ASSERT_TRUE(engine->host().Call("DestroyNativeAd", {}));
  EXPECT_FALSE(host->IsShown(HostPanel::Native));
}

TEST_F(DesktopAppTest, EveryCallIsRecordedAndAnUnknownMethodIsAnError) {
  Start({kBare}, nullptr, "OPPO");
  EXPECT_EQ(engine->host().StaticString("platformName"), "OPPO");
  // A name the host has no value for gives nullopt, which callers can tell from an empty string.
  EXPECT_EQ(engine->host().StaticString("privacyUrl"), std::nullopt);
  // Drops whatever was recorded during the start, so the list compared below holds this test's two
  // calls alone.
  host->TakeCalls();
  EXPECT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
  // The unknown method fails but still goes into the record, in call order and with its arguments.
  EXPECT_FALSE(engine->host().Call("OpenSettings", {}));
  const std::vector<platform::HostCall> calls = host->TakeCalls();
  EXPECT_EQ(calls, (std::vector<platform::HostCall>{{"ADShowReward", {"Reward"}}, {"OpenSettings", {}}}));
  // Taking the calls empties the record.
  EXPECT_TRUE(host->TakeCalls().empty());
}

TEST_F(DesktopAppTest, EveryMethodTheGameCallsIsOneTheHostHas) {
  Start();
  // Every method gets the same argument, including those called without one elsewhere in these
  // tests, so the host must accept an argument it has no use for. A failure does not end the loop,
  // so one run names each method that is missing.
  for (std::string_view method : publisher::AdvertisingSystem::kHostMethods)
    EXPECT_TRUE(engine->host().Call(method, {"Reward"})) << method;
}

// ---------------------------------------------------------------- rewarded video

struct RewardCase {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  int requests;         // requests made at the start, one frame apart
  double skipAfter;     // seconds of play before the skip; < 0: watched to the end
  // The answer expected for each request, so two requests must yield it twice.
  std::string_view answer;
};
void PrintTo(const RewardCase& c, std::ostream* out) { *out << c.name; }

class RewardAnswerTest : public DesktopAppTest, public ::testing::WithParamInterface<RewardCase> {};

// Without a facade in the scene the answers stay undelivered, so each one can be counted.
TEST_P(RewardAnswerTest, AnswersOncePerRequest) {
  Start({kBare});
  const RewardCase& c = GetParam();
  // A second request arrives while the first one's panel is still open. One play then serves both,
  // and its single outcome must be answered once for each of them.
  for (int i = 0; i < c.requests; ++i) {
    ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
    Frames(1);
  }
  // With game time stopped, only a countdown that runs on real time can reach its end; one on game
  // time would leave the watched cases without an answer.
  engine->time().SetTimeScale(0.0f);  // as the facade holds game time while it waits
  EXPECT_GT(host->rewardSecondsLeft(), DesktopHost::kDefaultRewardSeconds - 0.1);
  // A skip after 0 seconds runs no frames at all, so "SkippedAtOnce" presses the control straight
  // away; 2 seconds are 120 frames.
  if (c.skipAfter >= 0.0) {
    RunSeconds(c.skipAfter);
    EXPECT_TRUE(engine->TakeUndeliveredMessages().empty()) << "no answer before the skip";
    Tap(Child(HostPanel::Reward, "Card/Skip"));
    EXPECT_FALSE(host->IsShown(HostPanel::Reward));
  } else {
    // This wait and the 0.4 s one below straddle the end of the video: first about 0.2 s short of
    // it, then about 0.2 s past it. An early answer fails the first check and a late end fails the
    // label check.
    RunSeconds(DesktopHost::kDefaultRewardSeconds - 0.2);
    EXPECT_TRUE(engine->TakeUndeliveredMessages().empty()) << "no answer before the end";
    RunSeconds(0.4);
    // No language is chosen in this test, so the text is the one shown in the engine's default
    // language. It says that the reward has been paid out.
    EXPECT_THAT(Child(HostPanel::Reward, "Card/Body")->Get<platform::Label>()->text, HasSubstr("奖励已发放"));
    Tap(Child(HostPanel::Reward, "Card/Skip"));  // now the close control
    EXPECT_FALSE(host->IsShown(HostPanel::Reward));
  }
  // Runs for longer than a whole further play, so that a late or repeated answer would turn up in
  // the list. In the watched cases, closing the finished panel must not add a "skipped" answer
  // either.
  RunSeconds(DesktopHost::kDefaultRewardSeconds + 1.0);
  EXPECT_EQ(Texts(engine->TakeUndeliveredMessages()), std::vector<std::string>(c.requests, Answer(c.answer)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RewardAnswerTest,
    ::testing::Values(RewardCase{"Watched", 1, -1.0, DesktopHost::kWatchedAnswer},
                      RewardCase{"Skipped", 1, 2.0, DesktopHost::kSkippedAnswer},
                      RewardCase{"SkippedAtOnce", 1, 0.0, DesktopHost::kSkippedAnswer},
                      RewardCase{"TwoRequestsWatched", 2, -1.0, DesktopHost::kWatchedAnswer},
                      RewardCase{"TwoRequestsSkipped", 2, 1.0, DesktopHost::kSkippedAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAppTest, AFinishedRewardedPanelStartsOverForTheNextRequest) {
  Start({kBare});
  host->SetRewardSeconds(1.0);
  ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
  // Half a second past the end of the 1 s video, so its answer is already out while the panel
  // stays open.
  RunSeconds(1.5);
  EXPECT_EQ(engine->TakeUndeliveredMessages().size(), 1u);
  ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));  // the panel was never closed
  Frames(1);
  // One frame into the new play about 0.983 s are left. A countdown still at its old end would
  // read zero or less.
  EXPECT_GT(host->rewardSecondsLeft(), 0.9);
  Tap(Child(HostPanel::Reward, "Card/Skip"));
  Frames(1);
  // The skip must count as a skip of the new play, so the "watched" state of the one before has to
  // be gone.
  EXPECT_EQ(Texts(engine->TakeUndeliveredMessages()), std::vector<std::string>{Answer(DesktopHost::kSkippedAnswer)});
}

TEST_F(DesktopAppTest, RewardLengthIsClampedToItsLimits) {
  Start({kBare});
  // Lengths are held between 0.5 s and 600 s: 0 and -3 become 0.5, 1e9 becomes 600, and 2 stays 2.
  // NaN compares false against either limit, so it needs a rule of its own and gives the default
  // length.
  const struct {
    double asked, used;
  } kCases[] = {{0.0, 0.5}, {-3.0, 0.5}, {2.0, 2.0}, {1e9, 600.0}, {std::nan(""), DesktopHost::kDefaultRewardSeconds}};
  for (const auto& c : kCases) {
    host->SetRewardSeconds(c.asked);
    ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
    // No frame has run since the request, so the full length is still left and an exact comparison
    // holds.
    EXPECT_DOUBLE_EQ(host->rewardSecondsLeft(), c.used) << c.asked;
    // Closes the panel so that the next length is tried on a fresh play.
    Tap(Child(HostPanel::Reward, "Card/Skip"));
  }
}

struct PayCase {
  const char* name;
  bool watch;
  // How many times the reward callback has to run in all.
  int paid;
};
void PrintTo(const PayCase& c, std::ostream* out) { *out << c.name; }

class RewardPayTest : public DesktopAppTest, public ::testing::WithParamInterface<PayCase> {};

// The whole path: the facade's offer, its Yes, the placeholder, the answer.
TEST_P(RewardPayTest, TheFacadePaysOnlyForAWatchedVideo) {
  Start();
  publisher::AdEmpty* facade = publisher::AdEmpty::Instance(*engine);
  ASSERT_NE(facade, nullptr);
  int paid = 0;
  // The callback holds a reference to the local counter, which outlives every frame this test
  // runs.
  facade->ShowRewardPanel("看视频得金币 Watch for coins", true, [&paid] { ++paid; });
  Frames(1);
  Tap(facade->RewardDialog()->FindChild("Button_Yes"));
  ASSERT_TRUE(host->IsShown(HostPanel::Reward));
  // The facade stops game time while it waits for the answer; the check further down makes sure it
  // is running again afterwards, whether the video was watched or skipped.
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
  if (GetParam().watch) {
    RunSeconds(DesktopHost::kDefaultRewardSeconds + 0.5);
    Tap(Child(HostPanel::Reward, "Card/Skip"));
  } else {
    RunSeconds(1.0);
    Tap(Child(HostPanel::Reward, "Card/Skip"));
  }
  Frames(2);
  EXPECT_FALSE(host->IsShown(HostPanel::Reward));
  EXPECT_EQ(paid, GetParam().paid);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(facade->waitingForAnswer());
  // Waits for longer than another full video, so that a second payment, or a late one after a
  // skip, would be noticed.
  RunSeconds(DesktopHost::kDefaultRewardSeconds + 1.0);
  EXPECT_EQ(paid, GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardPayTest,
                         ::testing::Values(PayCase{"Watched", true, 1}, PayCase{"Skipped", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- privacy

TEST_F(DesktopAppTest, PrivacyRequestOpensTheGamesPrivacyMenuInEveryScene) {
  Start();
  // Fetched once and used after both scene loads, so the module has to survive a change of scene.
  publisher::ExtraInfoModule* module = publisher::ExtraInfoModule::Instance(*engine);
  ASSERT_NE(module, nullptr);
  for (int scene : {app::kLoaderScene, app::kRoomScene}) {
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    Frames(2);
    // Closes the menu left open by the pass before, so that finding it open below is the work of
    // this request.
    module->CloseExtraInfoPanel();
    publisher::AdEmpty::Instance(*engine)->YinSiZhengCe();
    EXPECT_TRUE(module->extraInfoPanel()->activeInHierarchy()) << "scene " << scene;
    // This panel is the host's fallback for a scene without a privacy menu, so it must stay hidden
    // here.
    EXPECT_FALSE(host->IsShown(HostPanel::PrivacyMissing));
  }
}

TEST_F(DesktopAppTest, PrivacyRequestWithoutAPrivacyPanelSaysSoAndClosesOnAClick) {
  language = "en";  // the labels read below
  Start({kBare});
  ASSERT_TRUE(engine->host().Call("YinSiZhengCe", {}));
  Frames(1);
  ASSERT_TRUE(host->IsShown(HostPanel::PrivacyMissing));
  EXPECT_THAT(Child(HostPanel::PrivacyMissing, "Card/Body")->Get<platform::Label>()->text,
              HasSubstr("no privacy panel"));
  TapAt({640.0f, 360.0f});
  EXPECT_FALSE(host->IsShown(HostPanel::PrivacyMissing));
}

// ---------------------------------------------------------------- pointer and keys

class HostPointerTest : public DesktopAppTest {
 protected:
  void SetUp() override {
    // The scene's builder sets the probe, so loading the scene again makes a new probe, counting
    // from 0, and moves the pointer to it.
    Start({{0, "Probe", [this](platform::Engine& e) { probe = &e.CreateObject("Probe").Add<PressProbe>(); }}});
  }
  // A press and release handed to the host first, as the window does; what
  // it does not take goes on to the engine.
  void Click(glm::vec2 down, glm::vec2 up) {
    // The host is asked separately about the press and the release, and the engine gets only what
    // the host turns down. TapAt, by contrast, feeds the engine directly. The frame after each
    // half lets the probe see a press before it is released.
    if (!host->PointerDown(down)) engine->input().FeedPointerDown(down);
    Frames(1);
    if (!host->PointerUp(up)) engine->input().FeedPointerUp();
    Frames(1);
  }
  PressProbe* probe = nullptr;
};

// The sound switch shows in every scene once the window gives it its
// toggle; a click on it toggles and never reaches the game, and its
// picture says whether the sound is off.
TEST_F(HostPointerTest, TheSoundSwitchTogglesWithoutTouchingTheGame) {
  SceneObject* speaker = host->soundSwitch();
  ASSERT_NE(speaker, nullptr);
  EXPECT_FALSE(speaker->activeInHierarchy()) << "hidden until the window gives it a toggle";
  int toggles = 0;
  host->SetSoundSwitch([&] { ++toggles; });
  Frames(1);
  ASSERT_TRUE(speaker->activeInHierarchy());
  const glm::vec2 at = CentreOf(speaker);
  Click(at, at);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(probe->presses, 0) << "the game never sees the press";
  // The argument says whether the sound is off: true shows the muted picture.
  host->ShowSound(true);
  EXPECT_EQ(speaker->Get<platform::Image>()->sprite, "icon_mute");
  host->ShowSound(false);
  EXPECT_EQ(speaker->Get<platform::Image>()->sprite, "icon_sound");
  ASSERT_TRUE(engine->LoadSceneNow(0));  // another scene: the switch stays
  Frames(1);
  EXPECT_TRUE(speaker->activeInHierarchy());
}

TEST_F(HostPointerTest, PressesOnAHostPanelNeverReachTheGame) {
  ASSERT_TRUE(engine->host().Call("ADShowChaPing", {}));
  Frames(1);
  Click({640.0f, 360.0f}, {640.0f, 360.0f});  // on the card: closes, as anywhere on the panel
  EXPECT_FALSE(host->IsShown(HostPanel::Interstitial));
  EXPECT_EQ(probe->presses, 0);
  // The same click again with the panel gone. It shows that the probe does count presses at this
  // spot, so the zero above means the panel took the click.
  Click({640.0f, 360.0f}, {640.0f, 360.0f});  // nothing of the host's is there now
  EXPECT_EQ(probe->presses, 1);
}

TEST_F(HostPointerTest, AButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
  Frames(1);
  const glm::vec2 skip = CentreOf(Child(HostPanel::Reward, "Card/Skip"));
  // Pressed on the button but let go elsewhere, then the other way round below: neither is a
  // click, so the video plays on.
  Click(skip, {100.0f, 100.0f});
  EXPECT_TRUE(host->IsShown(HostPanel::Reward));
  Click({100.0f, 100.0f}, skip);
  EXPECT_TRUE(host->IsShown(HostPanel::Reward)) << "the backdrop of a rewarded video does not close it";
  // The release ends the host's hold on the pointer even when nothing was clicked.
  EXPECT_FALSE(host->ownsPointer());
  Click(skip, skip);
  EXPECT_FALSE(host->IsShown(HostPanel::Reward));
  EXPECT_EQ(probe->presses, 0);
  // One answer in all: the two half clicks must not have sent any.
  EXPECT_EQ(Texts(engine->TakeUndeliveredMessages()), std::vector<std::string>{Answer(DesktopHost::kSkippedAnswer)});
}

TEST_F(HostPointerTest, WindowEventsOnAPanelAreTakenAndOthersPassOn) {
  // Mouse events arrive in window units while panels are laid out in pixels. The factor here is 2,
  // so an event at (320, 180) lands on pixel (640, 360), the middle of the screen.
  const platform::desktop::WindowMetrics metrics{{640, 360}, {1280, 720}};  // a high-density screen
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    return host->TakesPointerEvent(event, metrics);
  };
  // With no panel open both halves pass on to the game.
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, 320, 180));
  EXPECT_FALSE(mouse(SDL_MOUSEBUTTONUP, 320, 180));
  ASSERT_TRUE(engine->host().Call("MoreExciting", {}));
  EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, 320, 180));
  // Once a press is taken, the motion and release that follow belong to the host as well, until
  // the button is let go. After that, as the last check shows, motion passes on again.
  EXPECT_TRUE(mouse(SDL_MOUSEMOTION, 330, 180));
  EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, 330, 180));
  EXPECT_FALSE(host->IsShown(HostPanel::MoreExciting));
  EXPECT_FALSE(mouse(SDL_MOUSEMOTION, 320, 180));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives touch positions as shares of the window, so 0.5 is the middle whatever the pixel
  // density.
  finger.tfinger.x = finger.tfinger.y = 0.5f;
  ASSERT_TRUE(engine->host().Call("ADShowQuit", {}));
  EXPECT_TRUE(host->TakesPointerEvent(finger, metrics));
  finger.type = SDL_FINGERUP;
  finger.tfinger.fingerId = 8;
  // The host remembers which finger pressed. Taking any release would close the panel while that
  // finger was still down.
  EXPECT_FALSE(host->TakesPointerEvent(finger, metrics)) << "another finger's release is not the host's";
  finger.tfinger.fingerId = 7;
  EXPECT_TRUE(host->TakesPointerEvent(finger, metrics));
  EXPECT_FALSE(host->IsShown(HostPanel::Exit));
}

TEST_F(HostPointerTest, BackKeyClosesTheTopmostModalPanelInsteadOfReachingTheGame) {
  // Left at its defaults, since a key press carries no position to convert.
  const platform::desktop::WindowMetrics metrics;
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_TRUE(engine->host().Call("ADShowBanner", {}));
  EXPECT_FALSE(host->TakesPointerEvent(escape, metrics)) << "the banner is no modal panel";
  ASSERT_TRUE(engine->host().Call("ADShowNative", {}));
  EXPECT_FALSE(host->TakesPointerEvent(escape, metrics)) << "nor the native strip";
  ASSERT_TRUE(engine->host().Call("MoreExciting", {}));
  // Opened last, so it lies above the other modal panel and the first Escape must close this one
  // alone.
  ASSERT_TRUE(engine->host().Call("ADShowReward", {"Reward"}));
  EXPECT_TRUE(host->TakesPointerEvent(escape, metrics));
  EXPECT_FALSE(host->IsShown(HostPanel::Reward));
  EXPECT_TRUE(host->IsShown(HostPanel::MoreExciting));
  EXPECT_TRUE(host->TakesPointerEvent(escape, metrics));
  EXPECT_FALSE(host->IsShown(HostPanel::MoreExciting));
  // With only the banner and the strip left, the key goes on to the game and both stay open.
  EXPECT_FALSE(host->TakesPointerEvent(escape, metrics));
  EXPECT_TRUE(host->IsShown(HostPanel::Native));
  EXPECT_TRUE(host->IsShown(HostPanel::Banner));
  Frames(1);
  // Closing the rewarded video with the key counts as a skip and sends exactly one answer, so a
  // facade waiting for it is not left hanging.
  EXPECT_EQ(Texts(engine->TakeUndeliveredMessages()), std::vector<std::string>{Answer(DesktopHost::kSkippedAnswer)});
}

}  // namespace
}  // namespace desktop_app
