// Household figures: first-start defaults, loading, the level cap, renaming.
#include "care/main.h"

#include <gtest/gtest.h>

#include "care/visit_link.h"
#include "care_room.h"

namespace care {
namespace {

using room::MainPrefs;
using testing::CareRoom;

// The expected figures of a row. Each is compared twice, with the field in Main and with the text
// of its label, so a figure that loads but is not shown fails too.
struct Figures {
  int level, money, milk, diaper;
  std::string name;
};

struct StartCase {
  const char* what;
  // Fills the empty store before the room starts, so a row describes what the start finds.
  std::function<void(platform::PreferenceStore&)> stored;
  Figures shown;
};

// The flag decides between two paths. Without it the defaults 1, 0, 2, 2 and "Baby" win over
// whatever is stored. With it each key is read by itself: an absent count gives 0, an absent name
// gives an empty one, the level is held within 1 to 99 and the counts within 0 to kFigureMax.
TEST(HouseholdStartTest, FiguresComeFromDefaultsOnceThenFromTheStore) {
  const StartCase cases[] = {
      {"first start", [](auto&) {}, {1, 0, 2, 2, "Baby"}},
      {"second start keeps what was stored",
       [](auto& p) {
         p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
         p.SetInt(MainPrefs::PREFS_LEVEL, 7);
         p.SetInt(MainPrefs::PREFS_MONEY, 250);
         p.SetInt(MainPrefs::PREFS_MILK, 0);
         p.SetInt(MainPrefs::PREFS_DIAPER, 5);
         p.SetString(MainPrefs::PREFS_NAME, "Mia");
       },
       {7, 250, 0, 5, "Mia"}},
      {"a stored level of 150 shows 99",
       [](auto& p) {
         p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
         p.SetInt(MainPrefs::PREFS_LEVEL, 150);
       },
       {99, 0, 0, 0, ""}},
      {"a stored level below 1 shows 1",
       [](auto& p) {
         p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
         p.SetInt(MainPrefs::PREFS_LEVEL, -5);
         p.SetInt(MainPrefs::PREFS_MILK, 3);
       },
       {1, 0, 3, 0, ""}},
      {"the first-start flag without a level shows level 1",
       [](auto& p) { p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1); },
       {1, 0, 0, 0, ""}},
      {"negative counts show 0",
       [](auto& p) {
         p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
         p.SetInt(MainPrefs::PREFS_LEVEL, 3);
         // The lowest int has no positive counterpart, so a bound built on negating the value
         // would overflow here.
         p.SetInt(MainPrefs::PREFS_MONEY, INT32_MIN);
         p.SetInt(MainPrefs::PREFS_MILK, -1);
         p.SetInt(MainPrefs::PREFS_DIAPER, -20);
       },
       {3, 0, 0, 0, ""}},
      {"counts beyond the top show the top",
       [](auto& p) {
         p.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
         p.SetInt(MainPrefs::PREFS_LEVEL, 3);
         p.SetInt(MainPrefs::PREFS_MONEY, INT32_MAX);
         p.SetInt(MainPrefs::PREFS_MILK, INT32_MAX);
         // One past the limit, the smallest value that has to be cut; the two INT32_MAX above
         // cover the far end.
         p.SetInt(MainPrefs::PREFS_DIAPER, Main::kFigureMax + 1);
       },
       {3, Main::kFigureMax, Main::kFigureMax, Main::kFigureMax, ""}},
      {"values without the first-start flag are replaced by the defaults",
       [](auto& p) {
         // The flag is left out on purpose: 900 coins and level 40 must give way to 0 and 1.
         p.SetInt(MainPrefs::PREFS_MONEY, 900);
         p.SetInt(MainPrefs::PREFS_LEVEL, 40);
       },
       {1, 0, 2, 2, "Baby"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    CareRoom room;
    // Has to run before Start, because the figures are loaded there.
    c.stored(room.prefs());
    room.Start();
    const Main& main = room.main();
    EXPECT_EQ(main.level, c.shown.level);
    EXPECT_EQ(main.money, c.shown.money);
    EXPECT_EQ(main.milk, c.shown.milk);
    EXPECT_EQ(main.diaper, c.shown.diaper);
    EXPECT_EQ(main.babyName, c.shown.name);
    EXPECT_EQ(room.Shown("Level_Text"), std::to_string(c.shown.level));
    EXPECT_EQ(room.Shown("Money_Text"), std::to_string(c.shown.money));
    EXPECT_EQ(room.Shown("Milk_Text"), std::to_string(c.shown.milk));
    EXPECT_EQ(room.Shown("Diaper_Text"), std::to_string(c.shown.diaper));
    EXPECT_EQ(room.Shown("Name_Text"), c.shown.name);
    // Holds on both paths. The first start sets the flag itself, which is what keeps the defaults
    // from being applied a second time.
    EXPECT_EQ(room.prefs().GetInt(MainPrefs::PREFS_FIRST_STRAT), 1);
  }
}

TEST(HouseholdStartTest, TheCapOfTheLevelIsNotWrittenBackAndDefaultsWaitForTheNextFlush) {
  CareRoom room;
  room.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
  room.prefs().SetInt(MainPrefs::PREFS_LEVEL, 150);
  room.Start();
  // The cap applies to the loaded copy, so showing 99 leaves the 150 in the store untouched.
  EXPECT_EQ(room.prefs().GetInt(MainPrefs::PREFS_LEVEL), 150);

  CareRoom fresh;
  fresh.Start();
  // The start has written the defaults to the preferences by now, but has not asked the store to
  // flush them.
  EXPECT_EQ(fresh.store().FlushCount(), 0) << "the first-start defaults are flushed by the next save";
}

// The result is held within 0 to kFigureMax, even when the exact sum does not fit an int: twice
// INT32_MAX is 4294967294 and must give kFigureMax. A figure already out of range is pulled in as
// well, so INT32_MIN plus 0 gives 0.
TEST(HouseholdFigureTest, AddingToACountSaturatesInsteadOfOverflowing) {
  struct Case {
    int figure, delta, sum;
  };
  const Case cases[] = {
      {5, 3, 8},
      {0, -1, 0},
      {Main::kFigureMax, 1, Main::kFigureMax},
      {INT32_MAX, INT32_MAX, Main::kFigureMax},
      {INT32_MIN, INT32_MIN, 0},
      {INT32_MIN, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::AddToFigure(c.figure, c.delta), c.sum) << c.figure << " + " << c.delta;
}

TEST(HouseholdStartTest, TurnsTheScreenToLandscapeLeftAndHidesTheLoadingCover) {
  CareRoom room;
  // Begins from another orientation, so the landscape found later must have been set by the start.
  room.engine().screen().SetOrientation(platform::ScreenOrientation::Portrait);
  room.Start();
  EXPECT_EQ(room.engine().screen().orientation(), platform::ScreenOrientation::LandscapeLeft);
  // Checked with ASSERT because the next line goes through this reference.
  ASSERT_TRUE(room.main().loading);
  EXPECT_FALSE(room.main().loading->activeSelf());
}

TEST(HouseholdSaveTest, TheStockIsStoredUnderItsOwnKeysAndFlushed) {
  CareRoom room;
  room.Start();
  room.main().milk = 7;
  room.main().diaper = 4;
  // Taken after the start and right before the save, so the difference counts the flushes of the
  // save alone.
  const int flushes = room.store().FlushCount();
  room.main().SaveMilkDiaper();
  EXPECT_EQ(room.prefs().GetInt(MainPrefs::PREFS_MILK), 7);
  EXPECT_EQ(room.prefs().GetInt(MainPrefs::PREFS_DIAPER), 4);
  // Both keys go out with one flush, not one each.
  EXPECT_EQ(room.store().FlushCount(), flushes + 1);

  CareRoom again;
  // Nothing is carried over from the first room: the stock is put under the same keys by hand, and
  // the flag keeps the start from replacing 7 and 4 with the default 2 and 2.
  again.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
  again.prefs().SetInt(MainPrefs::PREFS_MILK, 7);
  again.prefs().SetInt(MainPrefs::PREFS_DIAPER, 4);
  again.Start();
  EXPECT_EQ(again.Shown("Milk_Text"), "7");
  EXPECT_EQ(again.Shown("Diaper_Text"), "4");
}

// The visit's network session, as the visit will carry it.
class SessionProbe : public platform::ComponentOf<SessionProbe, VisitSession> {
 public:
  static constexpr std::string_view kTypeName = "SessionProbe";
  // Empty because the test compares the identity of the session and never relies on a call to it.
  void SetPlayersOffline() override {}
};

TEST(HouseholdVisitTest, TakesTheVisitsSessionOfItsOwnObjectByType) {
  CareRoom alone;
  alone.Start();
  EXPECT_FALSE(alone.main().invite) << "no visit in the scene";

  CareRoom room;
  // The scene is loaded directly instead of through Start, so the probe can be added to the Main
  // object before the first frame, in which Main picks up its session.
  ASSERT_TRUE(room.engine().LoadSceneNow(MainPrefs::SCENE_MAIN));
  auto& session = room.Object("Main").Add<SessionProbe>();
  room.Frame(0.0f);
  // Compares addresses: it must be this very component, not just some session.
  EXPECT_EQ(room.main().invite.get(), &session);
}

TEST(HouseholdVisitTest, TheDisconnectPanelsAreShownAndHiddenTogether) {
  CareRoom room;
  room.Start();
  Main& main = room.main();
  platform::SceneObject& first = room.engine().CreateObject("Disconnect_A");
  platform::SceneObject& second = room.engine().CreateObject("Disconnect_B");
  // One panel starts active and the other inactive, so the first call has to bring both to the
  // same state instead of flipping each.
  second.SetActive(false);
  // The empty entry sits in the middle, so a loop that stopped there would leave the second panel
  // unchanged.
  main.disconnectForms = {&first, {}, &second};  // an empty entry is skipped
  main.SetDisconnectFormActivity(true);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  main.SetDisconnectFormActivity(false);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
}

struct RenameCase {
  const char* typed;
  const char* name;
};

// Renaming runs over several frames: SetNewName opens the keyboard, the frames that follow watch
// its text, and the name changes in the frame that finds it done. The limit counts characters, not
// bytes: "Zoë123" is six characters in seven bytes.
TEST(HouseholdRenameTest, ConfirmedNamesAreCutToSixCharactersOrFallBackToBaby) {
  const RenameCase cases[] = {
      {"Alexandra", "Alexan"},
      {"Lucy", "Lucy"},
      {"", "Baby"},
      {"小宝宝乖乖宝贝", "小宝宝乖乖宝"},  // seven characters, three bytes each
      {"Zoë123456", "Zoë123"},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    CareRoom room;
    room.Start();
    room.main().SetNewName();
    auto keyboard = room.engine().input().keyboard();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->text, "Baby") << "the keyboard opens with the current name";
    EXPECT_FALSE(keyboard->options.multiline);
    keyboard->text = c.typed;
    // A frame with the text typed but not confirmed; it must leave the name alone.
    room.Frame(0.1f);
    EXPECT_EQ(room.main().babyName, "Baby") << "nothing changes before the player confirms";
    keyboard->done = true;
    // Read after the unconfirmed frame, so a flush counted later belongs to the confirmation.
    const int flushes = room.store().FlushCount();
    room.Frame(0.1f);
    EXPECT_EQ(room.main().babyName, c.name);
    EXPECT_EQ(room.Shown("Name_Text"), c.name);
    EXPECT_EQ(room.prefs().GetString(MainPrefs::PREFS_NAME), c.name);
    EXPECT_GT(room.store().FlushCount(), flushes);
    EXPECT_FALSE(room.main().isSettingName);
  }
}

// A name from the host or a script is outside data: it passes the keyboard's
// rule (six characters of well-formed UTF-8, "Baby" when empty), and so does
// one that reaches the keyboard's text unchecked.
TEST(HouseholdRenameTest, EveryWayInKeepsSixCharactersOfCleanUtf8) {
  // The table keeps a bare pointer into this string, so it must stay alive and unchanged until the
  // loop is over.
  const std::string huge(100000, 'x');
  const RenameCase cases[] = {
      {huge.c_str(), "xxxxxx"},
      {"", "Baby"},
      {"\xff\xfe"
       "Anna",
       "Anna"},          // bytes that start no character
      {"Li\xc3", "Li"},  // a sequence cut short at the end
      {"Li\xe5\xae"
       "Mo",
       "LiMo"},  // ... and inside
      {"\xc0\xaf"
       "Ed\xe0\x80\xaf",
       "Ed"},  // overlong forms
      {"\xed\xa0\x80"
       "Ida\xf4\x90\x80\x80",
       "Ida"},                         // a surrogate, a code point past U+10FFFF
      {"\x80\xbf\xff", "Baby"},        // nothing left
      {"Mi\na\t\x7f\xc2\x85", "Mia"},  // control characters
      {"\xf0\x9f\x91\xb6"
       "Zoë12345",
       "\xf0\x9f\x91\xb6"
       "Zoë12"},  // four bytes are one character
  };
  for (const RenameCase& c : cases) {
    // Escapes the broken bytes for the log and cuts the text to 20 bytes, or the name of 100000
    // characters would fill it.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.typed).substr(0, 20)));
    CareRoom host;
    host.Start();
    // The host reaches the method by the names of object and method, so renaming either breaks
    // this way in without a compile error.
    host.engine().PostMessage("Main", "ApplyNewName", c.typed);
    host.Frame(0.1f);
    EXPECT_EQ(host.main().babyName, c.name) << "from the host";
    EXPECT_EQ(host.prefs().GetString(MainPrefs::PREFS_NAME), c.name);
    EXPECT_EQ(host.Shown("Name_Text"), c.name);

    // A second room, so a name accepted from the host cannot make the keyboard's check pass.
    CareRoom typed;
    typed.Start();
    typed.main().SetNewName();
    auto keyboard = typed.engine().input().keyboard();
    ASSERT_TRUE(keyboard);
    keyboard->text = c.typed;
    // Text and confirmation arrive in the same frame: no earlier frame has trimmed the text, so
    // the confirmation has to apply the whole rule itself.
    keyboard->done = true;
    typed.Frame(0.1f);
    EXPECT_EQ(typed.prefs().GetString(MainPrefs::PREFS_NAME), c.name) << "from the keyboard";
  }
}

TEST(HouseholdRenameTest, AnUnfinishedOrDismissedRenameKeepsTheOldName) {
  CareRoom room;
  room.Start();
  room.main().SetNewName();
  auto keyboard = room.engine().input().keyboard();
  keyboard->text = "Bobbyyyy";
  room.Frame(0.1f);
  // The trimming is written back to the keyboard itself, so the player sees the limit before
  // confirming.
  EXPECT_EQ(keyboard->text, "Bobbyy") << "cut while typing";
  keyboard->canceled = true;
  keyboard->active = false;
  room.Frame(0.1f);
  EXPECT_EQ(room.main().babyName, "Baby");
  EXPECT_EQ(room.prefs().GetString(MainPrefs::PREFS_NAME), "Baby");
  // Unlike a confirmation, a dismissal leaves this flag set.
  EXPECT_TRUE(room.main().isSettingName);
}

TEST(HouseholdRenameTest, TouchingTheNameLabelOpensTheKeyboard) {
  CareRoom room;
  room.Start();
  auto& ui = room.engine().Use<platform::UiSystem>();
  const auto center = ui.ScreenCenterOf(room.Object("Name_Text"));
  ASSERT_TRUE(center);
  room.engine().input().FeedPointerDown(*center);
  // Press and release are fed in separate frames, so a frame runs while the pointer is down.
  room.Frame(0.1f);
  room.engine().input().FeedPointerUp();
  room.Frame(0.1f);
  EXPECT_TRUE(room.main().isSettingName);
  ASSERT_TRUE(room.engine().input().keyboard());
  EXPECT_EQ(room.engine().input().keyboard()->text, "Baby");
}

}  // namespace
}  // namespace care
