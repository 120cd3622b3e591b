// The privacy panel: its menu, the three texts, the scroll reset, names it
// does not know, missing texts and the one module per run.
#include "publisher/extra_info_module.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "publisher_fixture.h"
#include "temp_folder.h"

namespace publisher {
namespace {

class ExtraInfoModuleTest : public testing::PublisherTest {
 protected:
  ExtraInfoModule& module() { return *ExtraInfoModule::Instance(*engine); }
  const std::string& content() { return module().txtContent->text; }
  platform::ScrollBar& scroll() { return *module().sbContentScrollbar; }
  bool MenuShown() { return module().extraInfoPanel()->activeInHierarchy(); }
  bool TextShown() { return module().showInfoPanel()->activeInHierarchy(); }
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
    EXPECT_EQ(content().rfind(c.title, 0), 0u) << c.button;
    EXPECT_NE(content().find(c.english), std::string::npos) << c.button;

    Tap("btnCloseShowInfoPanel");
    EXPECT_TRUE(MenuShown()) << c.button;
    EXPECT_FALSE(TextShown()) << c.button;
    EXPECT_EQ(content(), "");
    Tap("btnCloseExtraInfoPanel");
    EXPECT_FALSE(MenuShown()) << c.button;
  }
}

TEST_F(ExtraInfoModuleTest, TheNextTextStartsAtTheTopOfTheScrollView) {
  Start();
  Frames(1);
  module().ShowExtraInfoPanel();
  Tap("ExtraInfoPanel/btnPersonalInfo");
  scroll().SetValue(0.2f);  // the player has scrolled down
  scroll().SetSize(0.35f);
  Tap("btnCloseShowInfoPanel");
  Tap("ExtraInfoPanel/btnInfoList");
  EXPECT_EQ(scroll().value(), 1.0f);
  EXPECT_EQ(scroll().size(), 1.0f);
  EXPECT_EQ(content(), *engine->texts().Load(ExtraInfoModule::kInfoListText));
}

TEST_F(ExtraInfoModuleTest, ANameOfNoTextLogsAndShowsTheTextPanelAsItWas) {
  for (const char* name : {"btnOther", "btnpersonalinfo", "btnInfoList ", ""}) {
    Start();
    module().ShowExtraInfoPanel();
    module().SetContentString("上次的内容");
    engine->log().TakeLines();
    module().OpenShowInfoPanel(name);
    EXPECT_EQ(engine->log().TakeLines(), std::vector<std::string>{"未找到文本"}) << '"' << name << '"';
    EXPECT_EQ(content(), "上次的内容");
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(TextShown());
  }
}

TEST_F(ExtraInfoModuleTest, AMissingTextLeavesTheViewAsItWas) {
  const test_support::TempFolder empty("babycare-no-texts");
  Start(std::nullopt, {}, empty.path().string());
  module().SetContentString("旧文本");
  module().OpenShowInfoPanel("btnPermissionList");
  EXPECT_EQ(content(), "旧文本");
  EXPECT_TRUE(TextShown());
}

TEST_F(ExtraInfoModuleTest, ALaterModuleRemovesItselfAndTheFirstKeepsWorking) {
  Start(std::nullopt, {[](platform::Engine& e) { BuildExtraInfoModule(e); }});
  ExtraInfoModule* first = &module();
  ASSERT_TRUE(engine->LoadSceneNow(2));
  Frames(1);
  EXPECT_EQ(ExtraInfoModule::Instance(*engine), first);
  long modules = 0;
  for (const auto& o : engine->objects()) modules += o->name() == "ExtraInfoModule";
  EXPECT_EQ(modules, 1);

  ExtraInfoModule::ShowExtraInfoPanel(*engine);
  Tap("ExtraInfoPanel/btnPermissionList");
  EXPECT_TRUE(TextShown());
  EXPECT_FALSE(content().empty());
}

}  // namespace
}  // namespace publisher
