/*
 * Runs the address entry in a small room: text goes in through the engine's keyboard, and the
 * labels, button and hint panel are read back. Entry's constructor only lists the scene; Start
 * loads it and runs one frame. A preference that the room reads as it starts must therefore be set
 * between the two.
 */
#include "visit/connect.h"

#include <gtest/gtest.h>

#include "care/care_prefs.h"
#include "platform/core/engine.h"
#include "visit/invite.h"

namespace visit {
namespace {

struct Entry {
  Entry() {
    engine.SetSceneList(
        {{0, "Room", [](platform::Engine& e) {
            auto& main = e.CreateObject("Main");
            main.Add<Invite>();
            auto& c = main.Add<Connect>();
            c.adressText = {&e.CreateObject("A").Add<platform::Label>(), &e.CreateObject("B").Add<platform::Label>()};
            auto& button = e.CreateObject("Connect_Button");
            // Hidden from the start, so a row that expects the button proves that confirming the
            // text showed it.
            button.SetActive(false);
            c.connectButton = &button;
            auto& hint = e.CreateObject("Hint");
            hint.Add<NetworkHint>();
            hint.SetActive(false);
            c.errorHint = &hint;
            c.errorText = &e.CreateObject("HintText", &hint).Add<platform::Label>();
          }}});
  }
  void Start() {
    engine.LoadSceneNow(0).ExpectOk("the room is in the list");
    engine.RunFrame(0.02f);
  }
  Connect& connect() { return *engine.FindAny("Main")->Get<Connect>(); }
  bool shown(const char* name) { return engine.FindAny(name)->activeSelf(); }
  platform::Engine engine;
};

TEST(AddressEntry, TypedTextTable) {
  const struct {
    const char* typed;
    const char* shown;
    bool button;
  } cases[] = {
      {"", "ex. 0.123", false}, {"ex. 0.123", "ex. 0.123", false},
      {"0.123", "0.123", true}, {"192.168.1.2", "192.168.1.2", true},
      {"junk", "junk", true},  // the button shows; connecting then says it names nothing
  };
  for (const auto& c : cases) {
    // A new engine for each row, so no text or shown button carries over from the row before.
    Entry e;
    e.Start();
    e.connect().SetAdress();
    auto keyboard = e.engine.input().keyboard();
    ASSERT_TRUE(keyboard);
    EXPECT_FALSE(keyboard->options.multiline || keyboard->options.autocorrection || keyboard->options.secure);
    keyboard->text = c.typed;
    // A frame with text but without `done` must leave the entry open; the labels are checked only
    // after the confirming frame.
    e.engine.RunFrame(0.02f);
    EXPECT_TRUE(e.connect().isSettingAdress) << c.typed;  // still typing until confirmed
    keyboard->done = true;
    e.engine.RunFrame(0.02f);
    EXPECT_EQ(e.connect().address, c.shown);
    for (const char* label : {"A", "B"}) EXPECT_EQ(e.engine.FindAny(label)->Get<platform::Label>()->text, c.shown);
    EXPECT_EQ(e.shown("Connect_Button"), c.button) << c.typed;
    EXPECT_FALSE(e.connect().isSettingAdress);
  }
}

TEST(AddressEntry, DisconnectNoticeShowsOnceForThreeSeconds) {
  Entry e;
  e.engine.prefs().SetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED, 1);
  e.Start();
  EXPECT_TRUE(e.shown("Hint"));
  EXPECT_EQ(e.engine.FindAny("HintText")->Get<platform::Label>()->text, kHintDisconnected);
  // Showing the notice also clears the stored flag, which is what keeps it to one showing.
  EXPECT_EQ(e.engine.prefs().GetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED), 0);
  for (int i = 0; i < 140; ++i) e.engine.RunFrame(0.02f);  // 2.8 s
  EXPECT_TRUE(e.shown("Hint"));
  // Start's frame plus 140 makes 2.82 s, still under three; 15 more reach 3.12 s, just past it.
  for (int i = 0; i < 15; ++i) e.engine.RunFrame(0.02f);
  EXPECT_FALSE(e.shown("Hint"));

  Entry next;  // the next start shows nothing
  next.engine.prefs().SetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED, 0);
  next.Start();
  EXPECT_FALSE(next.shown("Hint"));
}

}  // namespace
}  // namespace visit
