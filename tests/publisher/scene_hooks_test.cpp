// The small scene hooks: plat, SceneAwake, GameOver, ChangePosition and the
// stored ad switch ShowAds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "publisher/change_position.h"
#include "publisher/game_over.h"
#include "publisher/plat.h"
#include "publisher/scene_awake.h"
#include "publisher/show_ads.h"
#include "publisher_fixture.h"

namespace publisher {
namespace {

using platform::Engine;
using platform::SceneObject;

// Checks small components that act on their own when their scene or object comes up. Each test
// places one hook in an extra scene, which the fixture puts at index 2, and reads the result from
// object visibility, transforms, log lines or the calls kept by the recording host. The loader
// scene must run first because the hooks reach the host through the facade created there. Loading
// a scene runs no frame, so a test can tell what happens at creation from what happens in the
// first frame.
class SceneHooksTest : public testing::PublisherTest {
 protected:
  // Starts at the loader (so the facade exists), then opens `scene` as scene 2.
  void Open(std::optional<std::string> platform, std::function<void(Engine&)> scene) {
    // The platform name has to be given here, since each Start() builds a new engine with a new
    // host.
    Start(std::move(platform), {std::move(scene)});
    Frames(1);
    // Drops the calls made while the loader ran, so a later TakeMethods() sees only what scene 2
    // caused.
    host->TakeCalls();
    ASSERT_TRUE(engine->LoadSceneNow(2));
  }
};

TEST_F(SceneHooksTest, PlatHidesItsObjectOnEveryPlatformButOppo) {
  struct Case {
    std::optional<std::string> platform;
    bool visible;
  };
  // The last case reports no platform field at all, which must hide the object just like a foreign
  // platform name.
  const Case cases[] = {{"VIVO", false}, {"MI", false}, {"OPPO", true}, {std::nullopt, false}};
  for (const Case& c : cases) {
    Open(c.platform, [](Engine& e) { e.CreateObject("OppoOnly").Add<plat>(); });
    EXPECT_TRUE(Shown("OppoOnly"));  // decided when the scene starts
    Frames(1);
    EXPECT_EQ(Shown("OppoOnly"), c.visible) << c.platform.value_or("(no field)");
  }
}

TEST_F(SceneHooksTest, SceneAwakeAsksForANativeAdOnEveryPlatformAtCreation) {
  for (const char* name : {"VIVO", "MI", "OPPO"}) {
    Open(name, [](Engine& e) { e.CreateObject("Hook").Add<SceneAwake>(); });
    // No frame has run since the load, so the request must come from creation itself; the three
    // frames below prove it is not repeated.
    EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowNative"}) << name;
    Frames(3);
    EXPECT_TRUE(TakeMethods().empty()) << name;
  }
}

TEST_F(SceneHooksTest, GameOverAsksForAnInterstitialEachTimeItsObjectShows) {
  struct Case {
    const char* platform;
    const char* method;
  };
  const Case cases[] = {{"VIVO", "ADShowChaPing"}, {"MI", "ADShowChaPing"}, {"OPPO", "ADShowNative"}};
  for (const Case& c : cases) {
    Open(c.platform, [](Engine& e) {
      SceneObject& form = e.CreateObject("GameOverForm");
      form.Add<GameOver>();
      // Hidden while the scene is still being built, so adding the component must not send a
      // request; the empty call list below checks this.
      form.SetActive(false);
    });
    Frames(1);
    EXPECT_TRUE(TakeMethods().empty());
    SceneObject& form = *engine->FindAny("GameOverForm");
    for (int shown = 0; shown < 2; ++shown) {
      form.SetActive(true);
      // The form needs a frame while active for its hook to run; two rounds of showing must give
      // exactly two requests.
      Frames(1);
      form.SetActive(false);
    }
    EXPECT_EQ(TakeMethods(), (std::vector<std::string>{c.method, c.method})) << c.platform;
  }
}

TEST_F(SceneHooksTest, ChangePositionMovesAndScalesOnceOneSecondAfterTheStart) {
  Open(std::nullopt, [](Engine& e) {
    SceneObject& row = e.CreateObject("ButtonRow");
    row.transform().SetLocalPosition({3.0f, -2.0f, 1.0f});
    row.Add<ChangePosition>();
  });
  SceneObject& row = *engine->FindAny("ButtonRow");
  // At 0.9 s the row still has its own place and scale; two more frames reach 1.1 s, past the one
  // second delay.
  Frames(9, 0.1f);  // 0.9 s
  EXPECT_EQ(row.transform().localPosition(), glm::vec3(3.0f, -2.0f, 1.0f));
  EXPECT_EQ(row.transform().localScale(), glm::vec3(1.0f));
  Frames(2, 0.1f);
  EXPECT_EQ(row.transform().localPosition(), glm::vec3(-0.01f, 0.22f, -0.15f));
  EXPECT_EQ(row.transform().localScale(), glm::vec3(1.2933f, 1.437f, 1.437f));

  // A position unlike both earlier ones, so a second run of the hook during the next 2 s would
  // show.
  row.transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  Frames(20, 0.1f);
  EXPECT_EQ(row.transform().localPosition(), glm::vec3(5.0f));  // once per scene start
}

// The hooks' log lines are read by people watching the device log: their
// texts are part of what each hook promises.
TEST_F(SceneHooksTest, EachHookWritesItsOwnLogLine) {
  struct Case {
    const char* hook;
    std::function<void(Engine&)> scene;
    std::vector<std::string> lines;
  };
  // Lines are compared in order, and on VIVO the requested method's name follows the hook's own
  // line. The plat case logs although its object gets hidden there.
  const Case cases[] = {
      {"plat", [](Engine& e) { e.CreateObject("OppoOnly").Add<plat>(); }, {"成功设置"}},
      {"SceneAwake", [](Engine& e) { e.CreateObject("Hook").Add<SceneAwake>(); }, {"点击三个益智游戏", "ADShowNative"}},
      {"GameOver", [](Engine& e) { e.CreateObject("GameOverForm").Add<GameOver>(); }, {"游戏结束", "ADShowChaPing"}},
      {"ChangePosition",
       [](Engine& e) { e.CreateObject("ButtonRow").Add<ChangePosition>(); },
       {"已调整游戏内下面一排按钮的位置"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    Start("VIVO", {c.scene});
    Frames(1);  // the facade's first frame switches the log off; listen again
    engine->log().SetEnabled(true);
    // Clears lines left from the loader, so the comparison holds only what scene 2 writes.
    engine->log().TakeLines();
    ASSERT_TRUE(engine->LoadSceneNow(2));
    // 70 frames of 1/60 s are about 1.17 s.
    Frames(70);  // past ChangePosition's second
    EXPECT_EQ(engine->log().TakeLines(), c.lines);
  }
}

TEST_F(SceneHooksTest, ShowAdsHoldsTheStoredSwitchAndAdsGoOutWhateverItHolds) {
  for (int stored : {0, 1, 7}) {
    Start("MI", {[](Engine& e) { e.CreateObject("Switch").Add<ShowAds>(); }});
    // For 0 nothing is written, so that round covers a missing key, which must read as 0; 7 shows
    // that the number comes back unchanged, not reduced to on or off.
    if (stored != 0) engine->prefs().SetInt("PREF_HIDE_ADS", stored);
    ASSERT_TRUE(engine->LoadSceneNow(2));
    EXPECT_EQ(engine->FindAny("Switch")->Get<ShowAds>()->Show(), stored);
    facade().ADShowNative(false);
    // Nothing cleared the host's calls after Start(), so this also requires that neither scene
    // load sent a request of its own.
    EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowNative"}) << stored;
  }
}

}  // namespace
}  // namespace publisher
