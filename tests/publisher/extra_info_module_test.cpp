// The privacy panel: its menu, the three texts, the scroll reset, names it
// does not know, missing texts and the one module per run.
#include "publisher/extra_info_module.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher_fixture.h"
#include "temp_folder.h"

namespace publisher {
namespace {

// Drives the panel by taps on named buttons or by direct calls on the module, and reads the result
// from its live objects. The helpers look the module up on each use, so they stay right after
// Start has made a new engine or a scene has been loaded.
class ExtraInfoModuleTest : public testing::PublisherTest {
 protected:
  ExtraInfoModule& module() { return *ExtraInfoModule::Instance(*engine); }
  const std::string& content() { return module().txtContent->text; }
  platform::ScrollBar& scroll() { return *module().sbContentScrollbar; }
  bool MenuShown() { return module().extraInfoPanel()->activeInHierarchy(); }
  bool TextShown() { return module().showInfoPanel()->activeInHierarchy(); }
  platform::ScrollView& View() { return *engine->FindAny("TextFrame")->Get<platform::ScrollView>(); }
};

TEST_F(ExtraInfoModuleTest, EachMenuButtonShowsItsOwnTextAndBackReturnsToTheMenu) {
  struct Case {
    const char* button;
    const char* resource;
    const char* title;  // the text's own first line
    const char* english;
  };
  const Case cases[] = {
      {"btnPermissionList", "隐私政策清单文本/权限清单", "权限清单", "Permissions"},
      {"btnPersonalInfo", "隐私政策清单文本/个人信息收集", "个人信息收集", "Personal information collected"},
      {"btnInfoList", "隐私政策清单文本/第三方共享个人信息清单", "第三方共享个人信息清单",
       "Personal information shared with third parties"},
  };
  // The whole table runs on this one engine, so each round must end with both panels shut for the
  // next tap on Loader_Privacy to start from the same state.
  Start();
  Frames(1);
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(TextShown());
  for (const Case& c : cases) {
    Tap("Loader_Privacy");
    EXPECT_TRUE(MenuShown()) << c.button;
    Tap(std::string("ExtraInfoPanel/") + c.button);
    EXPECT_FALSE(MenuShown()) << c.button;
    EXPECT_TRUE(TextShown()) << c.button;
    const auto text = engine->texts().Load(c.resource);
    ASSERT_TRUE(text.has_value()) << c.resource;
    EXPECT_EQ(content(), *text);
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // searching the whole text.
    EXPECT_EQ(content().rfind(c.title, 0), 0u) << c.button;
    EXPECT_EQ(content().find(c.english), std::string::npos) << c.button << ": one language at a time";

    Tap("btnCloseShowInfoPanel");
    EXPECT_TRUE(MenuShown()) << c.button;
    EXPECT_FALSE(TextShown()) << c.button;
    // Going back empties the text, so the next one opened cannot show the old words first.
    EXPECT_EQ(content(), "");
    Tap("btnCloseExtraInfoPanel");
    EXPECT_FALSE(MenuShown()) << c.button;
  }
}

// In English each text is its English resource (the path + ".en"); a
// language without its own shows the game's Chinese.
TEST_F(ExtraInfoModuleTest, TheTextsComeInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* button;
    const char* title;
  };
  const Case cases[] = {
      {"en", "btnPermissionList", "Permissions"},
      {"en", "btnPersonalInfo", "Personal information collected"},
      {"en", "btnInfoList", "Personal information shared with third parties"},
      {"fr", "btnInfoList", "第三方共享个人信息清单"},
  };
  for (const Case& c : cases) {
    Start();
    engine->Use<platform::Language>().SetCode(c.language);
    Frames(1);
    module().ShowExtraInfoPanel();
    // The module picks a text by the button's name, so passing that name takes the same choice as
    // a tap.
    module().OpenShowInfoPanel(c.button);
    EXPECT_EQ(content().rfind(c.title, 0), 0u) << c.language << " " << c.button << ": " << content().substr(0, 40);
  }
}

TEST_F(ExtraInfoModuleTest, TheNextTextStartsAtTheTopOfTheScrollView) {
  Start();
  Frames(1);
  module().ShowExtraInfoPanel();
  Tap("ExtraInfoPanel/btnPersonalInfo");
  // The bar counts from 1 at the top to 0 at the bottom. Both values are moved away from 1 so that
  // the reset on closing can be seen.
  scroll().SetValue(0.2f);  // the player has scrolled down
  scroll().SetSize(0.35f);
  Tap("btnCloseShowInfoPanel");
  EXPECT_EQ(scroll().value(), 1.0f);
  EXPECT_EQ(scroll().size(), 1.0f);
  Tap("ExtraInfoPanel/btnInfoList");
  EXPECT_EQ(scroll().value(), 1.0f);
  // The view's offset runs the other way from the bar: 0 is the top and it grows downwards.
  EXPECT_EQ(View().offset(), 0.0f) << "at the top";
  EXPECT_EQ(content(), *engine->texts().Load(ExtraInfoModule::kInfoListText));
}

// A text longer than its view is clipped to it and scrolls by the wheel, by
// a drag inside the view and by a drag along the bar, never past its ends.
TEST_F(ExtraInfoModuleTest, ALongTextIsClippedToItsViewAndScrolls) {
  Start();
  Frames(1);
  module().ShowExtraInfoPanel();
  Tap("ExtraInfoPanel/btnPersonalInfo");
  std::string longText;
  for (int line = 0; line < 60; ++line) longText += "Line " + std::to_string(line) + " of a long privacy text.\n";
  module().SetContentString(longText);
  Frames(1);  // the view fits its text at its frame step
  platform::ScrollView& view = View();
  // Fatal, because the steps below need room to scroll: with less than 90 units the drag would
  // stop at the end of the text and its check would fail.
  ASSERT_GT(view.maxOffset(), 100.0f) << "the text is taller than its view";
  const platform::Rect frame = platform::ScreenRect(view.object());
  const auto clip = platform::ClipRectOf(module().txtContent->object());
  ASSERT_TRUE(clip.has_value());
  // The clip belongs to the text object but must equal the frame of the view. The text's own
  // rectangle stays taller, so the clip alone keeps it inside.
  EXPECT_EQ(*clip, frame);
  EXPECT_GT(platform::ScreenRect(module().txtContent->object()).h, frame.h) << "drawn only within the view";

  platform::Input& input = engine->input();
  const glm::vec2 inside = frame.center();
  input.FeedPointerMove(inside);
  input.FeedScroll(-2.0f);  // two notches down the page
  Frames(1);
  EXPECT_FLOAT_EQ(view.offset(), 2.0f * view.wheelStep);
  EXPECT_LT(scroll().value(), 1.0f);
  // Ten notches up from two notches down would land eight steps above the start, so an offset of
  // exactly 0 proves the clamp.
  input.FeedScroll(10.0f);
  Frames(1);
  EXPECT_EQ(view.offset(), 0.0f) << "not past the top";

  // Dragging the text up scrolls down, by the pointer's travel.
  input.FeedPointerDown(inside);
  // Press, move and release each get a frame of their own, so the view sees a drag and not a
  // single jump.
  Frames(1);
  // Screen pixels per layout unit. The pointer moves in pixels and the offset counts units: a view
  // 400 units high drawn 800 pixels high gives 2, and a drag of 90 units is then 180 pixels.
  const float scale = frame.h / view.object().Get<platform::UiRect>()->size.y;
  input.FeedPointerMove(inside + glm::vec2(0.0f, 90.0f * scale));
  Frames(1);
  input.FeedPointerUp();
  Frames(1);
  EXPECT_NEAR(view.offset(), 90.0f, 0.5f);

  // The bar's handle pulled to the bottom of its track shows the end.
  const platform::Rect bar = platform::ScreenRect(scroll().object());
  input.FeedPointerDown(bar.center());
  Frames(1);
  // Screen y grows upwards, so bar.y is the lower edge of the track.
  input.FeedPointerMove({bar.center().x, bar.y});
  Frames(1);
  input.FeedPointerUp();
  Frames(1);
  EXPECT_FLOAT_EQ(view.offset(), view.maxOffset());
  EXPECT_EQ(scroll().value(), 0.0f);
}

TEST_F(ExtraInfoModuleTest, ANameOfNoTextLogsAndShowsTheTextPanelAsItWas) {
  // Names must match exactly: an unknown name, a lower-case one, one with a trailing space and an
  // empty one all count as no text.
  for (const char* name : {"btnOther", "btnpersonalinfo", "btnInfoList ", ""}) {
    Start();
    module().ShowExtraInfoPanel();
    // Known content is put in first, so that "unchanged" can be told apart from "emptied".
    module().SetContentString("上次的内容");
    engine->log().TakeLines();
    module().OpenShowInfoPanel(name);
    EXPECT_EQ(engine->log().TakeLines(), std::vector<std::string>{"未找到文本"}) << '"' << name << '"';
    EXPECT_EQ(content(), "上次的内容");
    // The panels switch even though nothing was found; only the content and the log line tell this
    // case from a good one.
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(TextShown());
  }
}

TEST_F(ExtraInfoModuleTest, AMissingTextLeavesTheViewAsItWas) {
  const test_support::TempFolder empty("babycare-no-texts");
  // The third argument makes the empty folder the source of the texts, so a button name the module
  // does know still finds nothing to load.
  Start(std::nullopt, {}, empty.path().string());
  module().SetContentString("旧文本");
  module().OpenShowInfoPanel("btnPermissionList");
  EXPECT_EQ(content(), "旧文本");
  // A missing text does not stop the panel from opening, and the earlier content stays in it.
  EXPECT_TRUE(TextShown());
}

TEST_F(ExtraInfoModuleTest, ALaterModuleRemovesItselfAndTheFirstKeepsWorking) {
  // The builder makes a second module when scene 2 is loaded, and that later one has to give way.
  Start(std::nullopt, {[](platform::Engine& e) { BuildExtraInfoModule(e); }});
  ExtraInfoModule* first = &module();
  ASSERT_TRUE(engine->LoadSceneNow(2));
  Frames(1);
  EXPECT_EQ(ExtraInfoModule::Instance(*engine), first);
  long modules = 0;
  // The comparison adds 1 for each object with that name, so a copy that stayed would make the
  // total 2.
  for (const auto& o : engine->objects()) modules += o->name() == "ExtraInfoModule";
  EXPECT_EQ(modules, 1);

  // The form that takes an engine must reach the surviving module, and the tap after it shows that
  // its buttons still work once the copy is gone.
  ExtraInfoModule::ShowExtraInfoPanel(*engine);
  Tap("ExtraInfoPanel/btnPermissionList");
  EXPECT_TRUE(TextShown());
  EXPECT_FALSE(content().empty());
}

}  // namespace
}  // namespace publisher
