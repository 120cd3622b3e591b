// The loader scene: its entry into the room behind Loading1, and the layout
// of every control of the publisher layer on screens of several shapes.
#include "publisher/loader_scene.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "publisher/extra_info_module.h"
#include "publisher/load.h"
#include "publisher_fixture.h"

namespace publisher {
namespace {

using platform::Engine;
using platform::SceneObject;

// Drives the loader scene through the publisher fixture, frame by frame, and judges it by what is
// shown, which scene is active and what a press at a given point would hit. Start builds a new
// engine in the loader scene, so a test that calls it again inside a loop carries no panel,
// message or clock over from the case before. Input, messages and scene changes are checked after
// at least one frame has run.
class LoaderSceneTest : public testing::PublisherTest {};

TEST_F(LoaderSceneTest, TheEntryOpensTheRoomBehindLoading1ForOneSecond) {
  struct Case {
    const char* entry;
    std::function<void(LoaderSceneTest&)> invoke;
  };
  const Case cases[] = {
      {"host message", [](LoaderSceneTest& t) {
         t.engine->PostMessage("Load", "MainScene", "");
         t.Frames(1);
       }},
      {"start button", [](LoaderSceneTest& t) { t.Tap("Loader_Start"); }},
  };
  for (const Case& c : cases) {
    Start();
    Frames(1);
    c.invoke(*this);
    EXPECT_EQ(engine->activeSceneName(), "Main") << c.entry;
    EXPECT_TRUE(Shown("Loading1")) << c.entry;
    EXPECT_NE(engine->FindAny("RoomStandIn"), nullptr);
    EXPECT_FALSE(Shown("Loader_Start"));  // the loader's own objects are gone
    // Entry took one or two frames of 1/60 s, so these nine bring the time since it to at most
    // about 0.93 s, still inside the second. The next two pass 1.1 s, by when the panel must be
    // gone.
    Frames(9, 0.1f);
    EXPECT_TRUE(Shown("Loading1")) << c.entry;
    Frames(2, 0.1f);
    EXPECT_FALSE(Shown("Loading1")) << c.entry;
    // An empty list shows that the posted MainScene message found its receiver.
    EXPECT_TRUE(engine->TakeUndeliveredMessages().empty());
  }
}

TEST_F(LoaderSceneTest, WithoutAFacadeTheEntryOpensTheRoomDirectly) {
  // Replaces Start, because the fixture's loader scene would bring the facade along. This scene
  // holds nothing but the load component.
  engine = std::make_unique<Engine>();
  engine->SetSceneList({{0, "Bare", [](Engine& e) { e.CreateObject("Load").Add<load>(); }},
                        {1, "Main", [](Engine& e) { e.CreateObject("RoomStandIn"); }}});
  ASSERT_TRUE(engine->LoadSceneNow(0));
  Frames(1);
  engine->FindAny("Load")->Get<load>()->MainScene();
  Frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
}

TEST_F(LoaderSceneTest, TheEntryAnswersOnlyItsOwnMessage) {
  Start();
  Frames(1);
  engine->PostMessage("Load", "OtherScene", "");
  Frames(2);
  EXPECT_EQ(engine->activeSceneIndex(), 0);
  // The message is counted as undelivered rather than dropped silently, and the loader scene stays
  // active.
  EXPECT_EQ(engine->TakeUndeliveredMessages().size(), 1u);
}

TEST_F(LoaderSceneTest, EveryControlIsOnScreenAndTakesItsOwnPress) {
  struct Case {
    const char* opened;
    std::function<void(LoaderSceneTest&)> open;
    std::vector<std::string> controls;
  };
  const Case cases[] = {
      {"loader", [](LoaderSceneTest&) {}, {"Loader_Start", "Loader_Privacy"}},
      {"reward dialog", [](LoaderSceneTest& t) { t.facade().ShowRewardPanel("想让宝宝睡觉吗?", false, [] {}); },
       {"RewardDialog/Button_Yes", "RewardDialog/Button_No"}},
      {"loop dialog",
       [](LoaderSceneTest& t) {
         // This dialog is checked over the room, so scene 1 is loaded and given a frame before it
         // opens.
         ASSERT_TRUE(t.engine->LoadSceneNow(1));
         t.Frames(1);
         t.facade().ShowLoopDialog();
       },
       {"LoopDialog/Button_Yes", "LoopDialog/Button_No"}},
      {"privacy menu", [](LoaderSceneTest& t) { ExtraInfoModule::ShowExtraInfoPanel(*t.engine); },
       {"btnPermissionList", "btnPersonalInfo", "btnInfoList", "btnCloseExtraInfoPanel"}},
      {"privacy text",
       [](LoaderSceneTest& t) { ExtraInfoModule::Instance(*t.engine)->OpenShowInfoPanel("btnPersonalInfo"); },
       {"btnCloseShowInfoPanel"}},
  };
  // Width to height runs from 1.33 (1024x768) to 2.17 (2340x1080), so anchoring mistakes show at
  // either end.
  const glm::ivec2 screens[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {800, 480}};
  for (const glm::ivec2 size : screens) {
    for (const Case& c : cases) {
      Start();
      // Set before the first frame and before the panel opens, so that both meet the final size.
      engine->screen().SetSize(size.x, size.y);
      Frames(1);
      c.open(*this);
      auto& ui = engine->Use<platform::UiSystem>();
      for (const std::string& path : c.controls) {
        SceneObject* control = engine->FindAny(path);
        ASSERT_NE(control, nullptr) << path;
        const auto centre = ui.ScreenCenterOf(*control);
        ASSERT_TRUE(centre.has_value()) << path << " off a " << size.x << "x" << size.y << " screen";
        // Being on screen is not enough: the hit test must return this very object, which fails if
        // another one lies over its centre.
        EXPECT_EQ(ui.HitTest(*centre).get(), control) << c.opened << ": " << path << " covered";
      }
    }
  }
}

// In the loader, as in the room, the back key closes what is open, top
// first, and quits only when nothing is.
TEST_F(LoaderSceneTest, TheBackKeyClosesTheTopmostPanelThenQuits) {
  Start();
  Frames(1);
  ExtraInfoModule::ShowExtraInfoPanel(*engine);
  ExtraInfoModule::Instance(*engine)->OpenShowInfoPanel("btnPersonalInfo");
  bool ran = false;
  facade().ShowRewardPanel("想让宝宝睡觉吗?", false, [&ran] { ran = true; });
  // Down and up each get their own frame, so every call counts as a separate press.
  const auto back = [this] {
    engine->input().FeedKeyDown(platform::Key::Back);
    Frames(1);
    engine->input().FeedKeyUp(platform::Key::Back);
    Frames(1);
  };
  back();
  EXPECT_FALSE(Shown("CustomCanvas/Panel/RewardDialog")) << "the dialog, on top, goes first";
  EXPECT_FALSE(ran) << "as No";
  EXPECT_TRUE(Shown("ExtraInfoModule/ShowInfoPanel"));
  back();
  EXPECT_FALSE(Shown("ExtraInfoModule/ShowInfoPanel"));
  EXPECT_TRUE(Shown("ExtraInfoModule/ExtraInfoPanel")) << "the text goes back to the menu";
  back();
  EXPECT_FALSE(Shown("ExtraInfoModule/ExtraInfoPanel"));
  // Three presses have closed dialog, text and menu; only the fourth, with nothing open, may quit.
  EXPECT_FALSE(engine->quitRequested());
  back();
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(LoaderSceneTest, ALoadingPanelCoversTheWholeScreenAndTakesEveryPress) {
  Start();
  Frames(1);
  SceneObject& panel = *facade().Loading2;
  panel.SetActive(true);
  const platform::Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
  EXPECT_EQ(platform::ScreenRect(panel), screen);
  auto& ui = engine->Use<platform::UiSystem>();
  const SceneObject* start = engine->FindAny("Loader_Start");
  // The start button still has a centre on screen, but a press there must land on the panel.
  EXPECT_EQ(ui.HitTest(*ui.ScreenCenterOf(*start)).get(), &panel);
}

}  // namespace
}  // namespace publisher
