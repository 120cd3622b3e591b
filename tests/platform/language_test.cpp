// Text tables: a key shows in the current language, as itself where that
// language has no entry.
#include "platform/ui/language.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Language, AKeyShowsInTheCurrentLanguageOrAsItIs) {
  Engine engine;
  Language& language = engine.Use<Language>();
  EXPECT_EQ(language.code(), "zh") << "a new engine speaks the game's own language";
  language.AddTable("en", {{"开始", "Start"}, {"返回", "Back"}});
  language.AddTable("zh", {{"Shop", "商店"}});
  language.AddTable("en", {{"返回", "Go back"}});  // a later entry replaces the earlier
  struct Case {
    const char* code;
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"zh", "开始", "开始"},    {"zh", "Shop", "商店"}, {"en", "开始", "Start"}, {"en", "Shop", "Shop"},
      {"en", "返回", "Go back"}, {"fr", "开始", "开始"}, {"", "Shop", "商店"},
  };
  for (const Case& c : cases) {
    language.SetCode(c.code);
    EXPECT_EQ(Say(engine, c.key), c.shown) << c.code << " " << c.key;
  }
  EXPECT_EQ(language.code(), "zh") << "an empty code is the default";
}

}  // namespace
}  // namespace platform
