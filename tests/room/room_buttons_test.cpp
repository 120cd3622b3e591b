// The room's buttons in the whole game (loader, then room): the press
// effect and its timing, and every command of the button table with the
// platform's ad rules.
#include "room/hud/click_effect_button_action.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include "room_fixture.h"

#include "app/game_scenes.h"
#include "care/expiriance.h"
#include "care/main.h"
#include "care/press_effect.h"
#include "care/progress.h"
#include "care/visit_link.h"
#include "platform/core/host_bridge.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "room/baby/camera_movement.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/hud/first_run_hint.h"
#include "room/hud/hud_layer.h"
#include "room/hud/pulse.h"
#include "room/main_prefs.h"
#include "room/placeholders/badge.h"
#include "room/shop/shoping.h"
#include "room/views/hint.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

using testing::kDt;

// Enter has to run before the helpers are used: they reach the game through `engine`, `host` and
// `baby`, which are null until then. Each further Enter builds a new engine and destroys the one
// before, so references and pointers taken from the earlier game must not be used afterwards.
class RoomButtonsTest : public ::testing::Test {
 protected:
  // The game from the loader into the room, on `platform`, the day's form closed.
  void Enter(const std::string& platform = "VIVO", const std::string& language = "") {
    platform::EngineSetup setup;
    auto recording = std::make_unique<platform::RecordingHost>();
    // The setup takes over the host below and `recording` is empty after that move, so the raw
    // pointer is taken first. It stays usable for as long as the engine lives.
    host = recording.get();
    // The platform name is in place before the engine exists, so the loader and the room both run
    // under it. A test that needs another platform has to Enter again.
    host->SetStaticString("platformName", platform);
    setup.host = std::move(recording);
    setup.assetsRoot = BABYCARE_ASSETS_DIR;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    // The language is chosen before either scene loads, so that texts written while loading
    // already use it. An empty code leaves the engine's default.
    if (!language.empty()) engine->Use<platform::Language>().SetCode(language);
    engine->SetSceneList(app::GameScenes());
    ASSERT_TRUE(engine->LoadSceneNow(app::kLoaderScene));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(app::kRoomScene));
    engine->RunFrame(kDt);
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    ASSERT_NE(baby, nullptr);
    forms().HideForms();
    // Drops what the loader, the room's start and the closing of the form sent to the host, so a
    // test counts just the calls made after Enter.
    host->TakeCalls();
  }

  Forms& forms() { return *baby->forms; }
  // Shows a form and runs a frame, so that its buttons have started.
  void ShowForm(int index) {
    // Shows the form through the switcher and not through a room button, so no button command
    // takes part.
    EXPECT_TRUE(forms().ShowForm(index));
    engine->RunFrame(kDt);
  }
  care::Main& stats() { return *baby->mainStats; }
  Shoping& shop() { return *baby->shop; }
  publisher::AdEmpty& ads() { return *publisher::AdEmpty::Instance(*engine); }

  // Looks the path up with FindAny, which also reaches objects that are hidden, such as the parts
  // of a closed form. A path may be a bare name or include parents, as "Form_Shop/Button_Form_Ok"
  // does where several forms have a button of that name.
  ClickEffectButtonAction& Button(const std::string& path) {
    SceneObject* o = engine->FindAny(path);
    EXPECT_NE(o, nullptr) << path;
    auto* button = o ? o->Get<ClickEffectButtonAction>() : nullptr;
    EXPECT_NE(button, nullptr) << path;
    return *button;
  }
  // Presses `path` as a touch does and lets its growth run to the end.
  void Press(const std::string& path) {
    ClickEffectButtonAction& b = Button(path);
    b.OnMessage("Resize", "");
    // The growth lasts the rest scale divided by the speed: 1.0 at 1.0 a second takes 1 s. The
    // extra 0.05 s is about three frames, so that rounding of the frame times cannot leave the
    // command still waiting when Press returns.
    Seconds(b.mMaxX / b.mScaleSpeed + 0.05f);
  }
  // Runs whole frames until their summed time reaches `seconds`, so a length is rounded up: 0.07 s
  // takes five frames of 1/60 s. Zero runs none.
  void Seconds(float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) engine->RunFrame(kDt);
  }
  // Taking the calls empties the record, those of other methods included. A second Calls therefore
  // counts from the first one on, and a test that wants two methods from the same stretch must
  // take the list itself.
  int Calls(const std::string& method) {
    int n = 0;
    for (const auto& call : host->TakeCalls()) n += call.method == method;
    return n;
  }
  // False for a missing object as well as for one that is hidden itself or through a parent.
  bool Shown(const std::string& path) {
    SceneObject* o = engine->FindAny(path);
    return o && o->activeInHierarchy();
  }
  // The switcher's root is tested first: with "Forms" hidden no panel counts as shown, and the
  // index is not used.
  bool FormShown(int index) { return Shown("Forms") && forms().Panel(index)->activeInHierarchy(); }
  bool RewardDialogShown() { return Shown("CustomCanvas/Panel/RewardDialog"); }
  // Answers through the dialog's own handler, without a touch or a button's growth, then runs one
  // frame before the test looks at the result.
  void Yes() {
    ads().Btn_Yes();
    engine->RunFrame(kDt);
  }

  platform::Camera& Hud() { return *engine->Find(HudLayer::kObjectName)->Get<platform::Camera>(); }
  // Down and up get a frame each, so the game sees a complete press and a following BackKey counts
  // as a new one.
  void BackKey() {
    engine->input().FeedKeyDown(platform::Key::Back);
    engine->RunFrame(kDt);
    engine->input().FeedKeyUp(platform::Key::Back);
    engine->RunFrame(kDt);
  }

  std::unique_ptr<platform::Engine> engine;
  // `host` and `baby` own nothing: both point into what `engine` holds, and Enter sets them anew
  // together with it.
  platform::RecordingHost* host = nullptr;
  MainBaby* baby = nullptr;
};

// ---------------------------------------------------------------- press effect

// Records the x scale its button has when its command runs, then runs it.
struct RoomScaleProbe : platform::ComponentOf<RoomScaleProbe, ClickEffectButtonAction> {
  static constexpr std::string_view kTypeName = "RoomScaleProbe";
  void ButtonAction() override {
    // Recorded before the base command runs, since the command itself may hide or change the
    // button.
    seen.push_back(transform().localScale().x);
    ClickEffectButtonAction::ButtonAction();
  }
  std::vector<float> seen;
};
// The same on the shared press as the mini-games' menus have it.
struct MenuScaleProbe : platform::ComponentOf<MenuScaleProbe, care::PressEffect> {
  static constexpr std::string_view kTypeName = "MenuScaleProbe";
  // Records without passing the call on, so the press has no effect beyond its scale.
  void ButtonAction() override { seen.push_back(transform().localScale().x); }
  std::vector<float> seen;
};

// A room button is whole on screen when its command runs (a command that
// hides it leaves it whole for its next showing); a menu button takes its
// rest scale only after its command. Both run the command once, in the
// frame in which the growth reaches the rest scale, and end there.
TEST_F(RoomButtonsTest, ARoomCommandFindsItsButtonWholeAMenuCommandTheFrameBefore) {
  // At 0.1 a frame the scale runs 0.1, 0.2, 0.3, 0.4 and would reach 0.5 in the fifth frame, where
  // it is held at the rest scale of 0.45. The room button's command sees that 0.45, the menu
  // button's still sees the 0.4 of the fourth frame.
  Enter();
  constexpr float kRest = 0.45f, kSpeed = 6.0f;  // 0.1 a frame: whole again in the fifth
  // A generic lambda, because the two probes are different component types that share the press
  // members used here.
  const auto run = [&](auto& probe, float seenWhenRun) {
    engine->RunFrame(kDt);  // the new button has started
    probe.InitScale();
    probe.mScaleSpeed = kSpeed;
    probe.Press();
    int frames = 0;
    // The limit of 100 frames keeps a press that does not end from hanging the test; the count of
    // 5 below then fails.
    while (probe.isClicked && frames < 100) {
      engine->RunFrame(kDt);
      ++frames;
    }
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(probe.seen.size(), 1u) << "the command runs once";
    EXPECT_NEAR(probe.seen[0], seenWhenRun, 1e-5f);
    EXPECT_FLOAT_EQ(probe.transform().localScale().x, kRest);
    EXPECT_FLOAT_EQ(probe.transform().localScale().z, 2.0f) << "z keeps the object's own";
    // Twelve more frames, over twice the length of the whole growth, so that a command run a
    // second time would be seen.
    Seconds(0.2f);
    EXPECT_EQ(probe.seen.size(), 1u) << "nothing more after the press ended";
  };
  SceneObject& roomButton = engine->CreateObject("Button_Probe");
  roomButton.transform().SetLocalScale({kRest, kRest, 2.0f});
  run(roomButton.Add<RoomScaleProbe>(), kRest);
  SceneObject& menuButton = engine->CreateObject("Menu_Probe");
  menuButton.transform().SetLocalScale({kRest, kRest, 2.0f});
  run(menuButton.Add<MenuScaleProbe>(), 0.4f);  // four frames grown
}

// A press belongs to the form it was made on: a room button hidden while it
// grows back (its form closed by another button) forgets the press, so its
// command never runs at the form's next showing.
TEST_F(RoomButtonsTest, AButtonHiddenWhileItGrowsBackDropsThePress) {
  Enter();
  SceneObject& form = engine->CreateObject("Form_Probe");
  SceneObject& button = engine->CreateObject("Button_Probe", &form);
  button.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  auto& probe = button.Add<RoomScaleProbe>();
  engine->RunFrame(kDt);
  probe.InitScale();
  probe.Press();
  // One frame leaves the press under way, so the hiding below falls in the middle of the growth.
  engine->RunFrame(kDt);
  ASSERT_TRUE(probe.isClicked);
  // The parent is hidden, not the button, as when a form closes: the button has to notice that it
  // went inactive through its parent.
  form.SetActive(false);
  // Tested without running a frame: the press is dropped, and the scale restored, within SetActive
  // itself.
  EXPECT_FALSE(probe.isClicked);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.5f) << "whole for its next showing";
  // Time passes both while the form is hidden and after it is shown again, since a press that was
  // kept could run its command in either stretch.
  Seconds(2.0f);
  form.SetActive(true);
  Seconds(2.0f);
  EXPECT_TRUE(probe.seen.empty()) << "the command of a dropped press never runs";
}

// Measured in rest scales, as this button grows by 1 a second. The second press comes half a rest
// scale after the first. At 0.8 after it, 1.3 have passed since the first press, so the command
// would have run had the growth not restarted; at 1.2 it is due.
TEST_F(RoomButtonsTest, APressCollapsesTheButtonAndTheCommandRunsOnceWhenItIsRestored) {
  Enter();
  ClickEffectButtonAction& shopButton = Button("Room_Buttons/Button_Shop");
  const float rest = shopButton.mMaxX;
  ASSERT_GT(rest, 0.0f);
  shopButton.OnMessage("Resize", "");
  engine->RunFrame(kDt);
  EXPECT_TRUE(shopButton.isClicked);
  EXPECT_NEAR(shopButton.transform().localScale().x, kDt, 1e-5f) << "grows from 0";
  Seconds(rest / 2.0f);
  EXPECT_FALSE(FormShown(MainPrefs::FORM_SHOP)) << "the command waits for the growth";
  // A second press restarts the growth; the command still runs once.
  shopButton.OnMessage("Resize", "");
  Seconds(rest * 0.8f);
  EXPECT_FALSE(FormShown(MainPrefs::FORM_SHOP));
  // This count empties the record, so the one at the end covers what came from here on, which
  // includes the command's native ad.
  EXPECT_EQ(Calls("ADShowNative"), 0);
  Seconds(rest * 0.4f);
  EXPECT_TRUE(FormShown(MainPrefs::FORM_SHOP));
  EXPECT_FALSE(shopButton.isClicked);
  EXPECT_FLOAT_EQ(shopButton.transform().localScale().x, rest);
  EXPECT_FLOAT_EQ(shopButton.transform().localScale().y, rest);
  // Gives a command left over from the first press time to show itself as a second ad.
  Seconds(1.0f);
  EXPECT_EQ(Calls("ADShowNative"), 1) << "one command for two presses";
}

// At 0.9 s the button has not reached its rest scale and the form is still open; at 1.05 s the
// growth is over and the close command has hidden the whole switcher.
TEST_F(RoomButtonsTest, AnInterfaceButtonGrowsForASecondAtRestScaleOne) {
  Enter();
  ShowForm(MainPrefs::FORM_GAMES);
  ClickEffectButtonAction& close = Button("Form_Games/Button_Form_Ok");
  EXPECT_FLOAT_EQ(close.mMaxX, 1.0f);
  close.OnMessage("Resize", "");
  Seconds(0.9f);
  EXPECT_TRUE(FormShown(MainPrefs::FORM_GAMES));
  Seconds(0.15f);
  EXPECT_FALSE(Shown("Forms"));
}

TEST_F(RoomButtonsTest, ATouchOnTheHeadsUpLayerPressesARoomButton) {
  Enter();
  SceneObject* milk = engine->FindAny("Room_Buttons/Button_Milk");
  ASSERT_NE(milk, nullptr);
  // The heads-up camera gives the point to touch, because the buttons are drawn by that camera and
  // not by the room's.
  const glm::vec3 screen = Hud().WorldToScreenPoint(milk->transform().position());
  engine->input().FeedPointerDown({screen.x, screen.y});
  engine->RunFrame(kDt);
  engine->input().FeedPointerUp();
  // The press is already under way one frame after the touch; the command, here the milk dialog,
  // waits for the growth within the half second below.
  EXPECT_TRUE(milk->Get<ClickEffectButtonAction>()->isClicked);
  const glm::vec3 before = baby->transform().position();
  Seconds(0.5f);
  EXPECT_TRUE(RewardDialogShown());
  // An exact comparison: the touch must not have moved the baby even slightly.
  EXPECT_EQ(baby->transform().position(), before) << "a button is no walk target";
}

// Looks at the walking agent's destination and not at the baby's position: an order to walk
// changes the destination at once, while the position would need time to follow.
TEST_F(RoomButtonsTest, APressOnAnOpenFormDoesNotReachTheRoomBehindIt) {
  Enter();
  ShowForm(MainPrefs::FORM_ABOUT);
  engine->RunFrame(kDt);
  const glm::vec3 before = baby->agent->destination();
  engine->input().FeedPointerDown({640.0f, 200.0f});  // on the form, over the floor
  engine->RunFrame(kDt);
  engine->input().FeedPointerUp();
  Seconds(0.5f);
  EXPECT_EQ(baby->agent->destination(), before);
}

// ---------------------------------------------------------------- forms and ads

TEST_F(RoomButtonsTest, FormButtonsShowTheirFormWithThePlatformsNativeAd) {
  // The platform is part of each row because the same button differs by it: "Button_Fun" shows no
  // native ad on VIVO and one on MI, and the shop's close button brings an ad on MI but none on
  // VIVO or OPPO.
  struct Case {
    const char* button;
    const char* platform;
    int form;  // -1: the forms end hidden
    int nativeAds;
  };
  const Case cases[] = {
      {"Button_Shop", "VIVO", MainPrefs::FORM_SHOP, 1},
      {"Button_About", "OPPO", MainPrefs::FORM_ABOUT, 1},
      {"Button_Daily", "MI", MainPrefs::FORM_DAILY, 1},
      {"Button_Fun", "VIVO", MainPrefs::FORM_GAMES, 0},
      {"Button_Fun", "MI", MainPrefs::FORM_GAMES, 1},
      {"Button_Invitation", "MI", MainPrefs::FORM_INVITE, 0},
      {"Form_Shop/Button_Form_Ok", "VIVO", -1, 0},
      {"Form_Shop/Button_Form_Ok", "OPPO", -1, 0},
      {"Form_Shop/Button_Form_Ok", "MI", -1, 1},
  };
  for (const Case& c : cases) {
    Enter(c.platform);
    // The shop is open in every row, so its close button has something to close and the other
    // buttons must replace a form that is already up.
    ShowForm(MainPrefs::FORM_SHOP);
    Press(c.button);
    // The count runs from the end of Enter and so includes the ShowForm above. The rows that
    // expect 0 hold because showing a form by itself sends no ad; the ad comes from the button's
    // command.
    EXPECT_EQ(Calls("ADShowNative"), c.nativeAds) << c.button << " on " << c.platform;
    if (c.form < 0)
      EXPECT_FALSE(Shown("Forms")) << c.button;
    else
      EXPECT_TRUE(FormShown(c.form)) << c.button;
  }
}

// ---------------------------------------------------------------- game launches

// The fourth tile, "Button_Jumper", launches scene 5 the same way.
TEST_F(RoomButtonsTest, GameButtonsTwoToFourAndTheJumperTileLaunchBehindTheirLoadingPanel) {
  // A launch goes through stages: the growth, 0.1 s of waiting, then the save and the scene change
  // with the panel on top, and at last the panel's end. The short waits below are set to look into
  // each stage.
  struct Case {
    const char* button;
    int game;
    const char* panel;
    int nativeAds;
  };
  for (const Case c : {Case{"Game_2", 2, "Loading2", 0}, Case{"Game_3", 3, "Loading3", 0},
                       Case{"Game_4", 4, "Loading4", 1}, Case{"Button_Jumper", 5, "Loading5", 0}}) {
    Enter();
    ShowForm(MainPrefs::FORM_GAMES);
    const std::string name = c.button;
    const std::string panel = c.panel;
    baby->mainStats->loading->SetActive(true);
    // The key is removed so that finding it later proves a save made by this launch and not by an
    // earlier one.
    engine->prefs().DeleteKey("Time_Parse_Year");
    Button(name).OnMessage("Resize", "");
    Seconds(1.0f);  // the growth ends in this second's last frame
    EXPECT_EQ(Calls("ADShowNative"), c.nativeAds) << name;
    Seconds(0.05f);
    EXPECT_FALSE(Shown(panel)) << "0.1 s of waiting first";
    EXPECT_EQ(engine->activeSceneIndex(), app::kRoomScene);
    // With the 0.05 s before, about 0.12 s have passed since the growth ended, just over the 0.1 s
    // of waiting, so the new scene is checked soon after its load. From here on the checks use the
    // engine and not `baby`, which belongs to the room scene.
    Seconds(0.07f);
    EXPECT_TRUE(engine->prefs().HasKey("Time_Parse_Year")) << "the baby saved";
    EXPECT_EQ(engine->activeSceneIndex(), c.game);
    EXPECT_TRUE(Shown(panel)) << "shown over the load";
    Seconds(1.0f);
    EXPECT_FALSE(Shown(panel)) << name;
  }
}

TEST_F(RoomButtonsTest, OtherGameButtonsOnlySaveOrDoNothing) {
  // The buttons are made here with nothing but a name, since the name decides the command.
  // "Game_01" shows that the name is compared as written: it does not count as "Game_1".
  struct Case {
    const char* name;
    bool saves;
  };
  const Case cases[] = {{"Game_0", true}, {"Game_1", true}, {"Game_5", false}, {"Game_7", false},
                        {"Game_01", false}};
  for (const Case& c : cases) {
    Enter();
    SceneObject& extra = engine->CreateObject(c.name);
    extra.Add<ClickEffectButtonAction>();
    engine->RunFrame(kDt);
    engine->prefs().DeleteKey("Time_Parse_Year");
    baby->mainStats->loading->SetActive(true);
    Press(c.name);
    // Far longer than the 0.1 s a launch waits, so a scene change would have happened by the check
    // below.
    Seconds(1.5f);
    EXPECT_EQ(engine->prefs().HasKey("Time_Parse_Year"), c.saves) << c.name;
    // The command that saves also switches the loading object off. It was switched on before the
    // press, so finding it still on means that no command ran.
    EXPECT_EQ(baby->mainStats->loading->activeSelf(), !c.saves) << c.name;
    EXPECT_EQ(engine->activeSceneIndex(), app::kRoomScene) << c.name;
    EXPECT_TRUE(host->TakeCalls().empty()) << c.name;
  }
}

// ---------------------------------------------------------------- care actions

TEST_F(RoomButtonsTest, MilkAndDiaperAskFirstAndReportAMissingStockThroughTheHint) {
  // The stock does not decide whether the dialog opens; it is looked at after Yes. With none left,
  // the hint shows and the baby does nothing.
  struct Case {
    const char* button;
    int stock;
    bool acts;
  };
  const Case cases[] = {
      {"Button_Milk", 0, false},
      {"Button_Milk", 3, true},
      {"Button_Diaper", 0, false},
      {"Button_Diaper", 1, true},
  };
  for (const Case& c : cases) {
    Enter();
    // Compared as a std::string, because two char pointers would be compared by address.
    const bool milk = std::string(c.button) == "Button_Milk";
    (milk ? stats().milk : stats().diaper) = c.stock;
    Press(c.button);
    EXPECT_TRUE(RewardDialogShown()) << c.button << ": the dialog always opens";
    Yes();
    // The shop keeps its hint under a base type, so the cast is needed to read `showHint`.
    auto* hint = dynamic_cast<Hint*>(shop().hint.get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->showHint, !c.acts) << c.button << " " << c.stock;
    EXPECT_EQ(milk ? baby->isMilking : baby->isChangingDiapers, c.acts) << c.button;
    if (milk) {
      // A bottle is taken when the feeding starts, so 3 becomes 2 at once and the label shows it.
      // The diaper count is still unchanged at this point.
      EXPECT_EQ(stats().milk, c.acts ? c.stock - 1 : 0);
      if (c.acts) {
        EXPECT_EQ(engine->Find("Milk_Text")->Get<platform::Label>()->text, std::to_string(c.stock - 1));
      }
    } else {
      EXPECT_EQ(stats().diaper, c.stock) << "the diaper is used when the change is done";
    }
  }
}

// Out of stock, the hint says in words what is missing and the shop button,
// where it is bought, pulses for a while.
TEST_F(RoomButtonsTest, AMissingStockIsNamedAndTheShopButtonPulses) {
  struct Case {
    const char* button;
    const char* missing;
  };
  for (const Case& c : {Case{"Button_Milk", "Out of milk: buy some in the shop"},
                        Case{"Button_Diaper", "Out of diapers: buy some in the shop"}}) {
    Enter();
    // Both stocks are emptied by hand, so the result does not depend on what a new game starts
    // with.
    stats().milk = 0;
    stats().diaper = 0;
    auto* pulse = engine->FindAny("Room_Buttons/Button_Shop")->Get<Pulse>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->pulsing());
    Press(std::string("Room_Buttons/") + c.button);
    Yes();
    const platform::Text3D* caption = engine->FindAny("Hint_Caption")->Get<platform::Text3D>();
    // The rows hold the English words, but this test enters with the default language, which is
    // Chinese. Say turns them into the text the caption should have.
    EXPECT_EQ(caption->text, platform::Say(*engine, c.missing));
    Seconds(0.6f);
    EXPECT_GT(caption->color.a, 0.5f) << "shown with the picture";
    EXPECT_TRUE(pulse->pulsing()) << c.button;
    const auto* renderer = engine->FindAny("Room_Buttons/Button_Shop")->Get<platform::Renderer>();
    // The colour swings during the pulse, so a single frame could catch it bright. The lowest red
    // value over 60 frames, one second, shows that it darkens at some point.
    float darkest = 1.0f;
    for (int i = 0; i < 60; ++i) {
      engine->RunFrame(kDt);
      darkest = std::min(darkest, renderer->material.color.r);
    }
    EXPECT_LT(darkest, 0.7f) << "it throbs";
    // About 1.6 s of the pulse have gone by already, so waiting its full length again ends well
    // after it.
    Seconds(Hint::kStockPulseSeconds);
    EXPECT_FALSE(pulse->pulsing());
    EXPECT_EQ(renderer->material.color, glm::vec4(1.0f)) << "back to its own colour";
  }
}

// A need tile throbs while its bar is low, so a slow decay is seen.
TEST_F(RoomButtonsTest, ANeedTilePulsesWhileItsBarIsLow) {
  Enter();
  auto& bar = *engine->FindAny("Progress_1")->Get<care::Progress>();
  const auto* pulse = engine->FindAny("Progress_1")->Get<Pulse>();
  ASSERT_NE(pulse, nullptr);
  bar.progress = 60.0f;
  Seconds(0.2f);
  EXPECT_FALSE(pulse->pulsing());
  // The limit is read from the component, half a point below it, so the test holds when the limit
  // is changed. The 60 and 90 around it count as not low.
  bar.progress = pulse->lowBelow - 0.5f;
  Seconds(0.2f);
  EXPECT_TRUE(pulse->pulsing());
  bar.progress = 90.0f;
  Seconds(0.2f);
  EXPECT_FALSE(pulse->pulsing());
}

// Every tile of the about page does something a player sees: a note of
// where it leads (or what it is), the terms open the privacy panel.
TEST_F(RoomButtonsTest, EveryAboutTileSaysWhatItDoes) {
  // Each row gives a fragment of the note, which is searched for within the text, so the rest of
  // the wording may change.
  struct Case {
    const char* tile;
    const char* note;
    bool privacy;
  };
  const Case cases[] = {
      {"Button_About_Games", "publisher's game list", false},
      {"Button_About_Google", "players' page", false},
      {"Button_About_EULA", "Terms of use:", true},
      {"Button_Recording", "not offered", false},
      {"Button_Badge_Cat", "Cat game:", false},
      {"Button_Badge_Baby", "Baby game:", false},
      {"Button_Video", "pays 50", false},
  };
  Enter("VIVO", "en");
  ShowForm(MainPrefs::FORM_ABOUT);
  const platform::Label* note = engine->FindAny("About_Note")->Get<platform::Label>();
  EXPECT_EQ(note->text, "");
  for (const Case& c : cases) {
    // Clicks the interface button itself instead of sending "Resize". The 1.2 s after it cover the
    // one second of growth at rest scale 1.
    engine->FindAny(c.tile)->Get<platform::Button>()->Click();
    Seconds(1.2f);
    EXPECT_NE(note->text.find(c.note), std::string::npos) << c.tile << ": " << note->text;
    auto* privacy = engine->FindAny("ExtraInfoModule/ExtraInfoPanel");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->activeInHierarchy(), c.privacy) << c.tile;
    // The panel has to be closed before the next row, which expects it hidden. That the about page
    // is still shown afterwards proves that the key closed just the topmost thing.
    if (c.privacy) BackKey();  // closes the privacy menu, not the about page
    EXPECT_TRUE(FormShown(MainPrefs::FORM_ABOUT)) << c.tile;
  }
}

// One language at a time: the game's Chinese by default, English when
// chosen, for the dialogs, the room's forms and labels and the loader alike.
TEST_F(RoomButtonsTest, ThePlayersTextsAreInOneLanguage) {
  // The empty code and "zh" expect the same texts, which pins Chinese as the default. The texts
  // come from the reward dialog, the shop form, the room's level label and the invite form.
  struct Case {
    const char* language;
    const char* dialog;
    const char* yes;
    const char* shopTitle;
    const char* level;
    const char* addressExample;  // the invite form's empty address field
  };
  const Case cases[] = {
      {"", "想让宝宝喝牛奶吗?", "好的", "商店", "等级", "例如 0.123"},
      {"zh", "想让宝宝喝牛奶吗?", "好的", "商店", "等级", "例如 0.123"},
      {"en", "Shall the baby drink some milk?", "Yes", "Shop", "Level", "ex. 0.123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Enter("VIVO", c.language);
    Press("Room_Buttons/Button_Milk");
    ASSERT_TRUE(RewardDialogShown());
    EXPECT_EQ(ads().DialogText()->text, c.dialog);
    EXPECT_EQ(engine->FindAny("RewardDialog/Button_Yes/Text")->Get<platform::Label>()->text, c.yes);
    // The forms are closed here; their labels can be read all the same, because FindAny reaches
    // hidden objects.
    EXPECT_EQ(engine->FindAny("Form_Shop/Title")->Get<platform::Label>()->text, c.shopTitle);
    EXPECT_EQ(engine->FindAny("Level_Text_Caption")->Get<platform::Label>()->text, c.level);
    EXPECT_EQ(engine->FindAny("Connect_Adress_Label")->Get<platform::Label>()->text, c.addressExample);
  }
}

// The bottle goes with the feeding: a Yes while the baby is busy elsewhere
// neither feeds nor takes one (it used to take the bottle all the same).
TEST_F(RoomButtonsTest, AMilkYesWhileTheBabyIsBeingChangedKeepsTheBottle) {
  Enter();
  // Two bottles, so a taken one would show as 1.
  stats().milk = 2;
  baby->StartChangeDiaper();
  ASSERT_TRUE(baby->isChangingDiapers);
  Press("Button_Milk");
  Yes();
  EXPECT_FALSE(baby->isMilking);
  EXPECT_EQ(stats().milk, 2);
}

TEST_F(RoomButtonsTest, NoOnTheMilkDialogChangesNothing) {
  Enter();
  stats().milk = 2;
  Press("Button_Milk");
  // No goes through the dialog's own handler, as Yes does. The 0.2 s after it leave time for a
  // feeding to start if the answer were mistaken.
  ads().Btn_No();
  Seconds(0.2f);
  EXPECT_FALSE(baby->isMilking);
  EXPECT_EQ(stats().milk, 2);
}

TEST_F(RoomButtonsTest, TheSleepButtonSendsASeatedBabyToBedAndOnlyStopsOneThatWalks) {
  Enter();
  Press("Button_Sleep");
  EXPECT_TRUE(baby->goSleep);
  EXPECT_FALSE(baby->canMove);
  EXPECT_TRUE(baby->cameraMovement->swapCamera);
  EXPECT_TRUE(baby->cameraMovement->cameraDirection);
  // Compared in x and z alone, as the place on the floor; the height of the target is left out.
  const glm::vec3 bed = baby->sleepTarget->transform().position();
  EXPECT_NEAR(baby->agent->destination().x, bed.x, 1e-3f);
  EXPECT_NEAR(baby->agent->destination().z, bed.z, 1e-3f);

  Enter();
  // The flag is set by hand in a new game. The press then starts no bedtime: the camera does not
  // swap, and the agent's destination stays what it was.
  baby->isWalking = true;
  const glm::vec3 destination = baby->agent->destination();
  Press("Button_Sleep");
  EXPECT_FALSE(baby->goSleep);
  EXPECT_TRUE(baby->canMove);
  EXPECT_FALSE(baby->cameraMovement->swapCamera);
  EXPECT_EQ(baby->agent->destination(), destination);
}

// ---------------------------------------------------------------- shop

TEST_F(RoomButtonsTest, LookItemsPreviewOnlyStylesThatExist) {
  // Styles count from 0, so an item numbered with the size of the list is the first that does not
  // exist: with three eyes, "Item_Eye_3". At least two are needed for "Item_Eye_1" to be a real
  // one.
  Enter();
  const int eyes = static_cast<int>(shop().eyes.size());
  ASSERT_GE(eyes, 2);
  ShowForm(MainPrefs::FORM_SHOP);
  Press("Item_Eye_1");
  EXPECT_TRUE(Shown("Preview_Camera"));
  EXPECT_FALSE(Shown(std::string(MainPrefs::GAMEOBJECT_MAIN_CAMERA)));
  // The previewed style is already on the baby while the preview is open, before anything is
  // confirmed.
  EXPECT_EQ(engine->FindAny("Baby_Eye_Left")->Get<platform::Renderer>()->material.mainTexture, shop().eyes[1]);

  Enter();
  SceneObject& beyond = engine->CreateObject("Item_Eye_" + std::to_string(eyes));
  beyond.Add<ClickEffectButtonAction>();
  engine->RunFrame(kDt);
  Press(beyond.name());
  EXPECT_FALSE(Shown("Preview_Camera"));
  EXPECT_EQ(engine->FindAny("Baby_Eye_Left")->Get<platform::Renderer>()->material.mainTexture, shop().eyes[0]);
}

TEST_F(RoomButtonsTest, ASkinItemColoursTheWholeBaby) {
  Enter();
  ShowForm(MainPrefs::FORM_SHOP);
  Press("Item_Skin_1");
  engine->RunFrame(kDt);
  // One part each of the body, head, arms and legs, from both sides, to show that the colour is
  // not set on a single renderer.
  for (const char* part : {"Baby_Body", "Baby_Head", "Baby_Arm_Left", "Baby_Leg_Right"}) {
    SceneObject* o = engine->FindAny(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_EQ(o->Get<platform::Renderer>()->material.color, MainPrefs::SKINS_COLOR[1]) << part;
  }
}

// X and Ok follow the same preview to different ends. X puts style 0 back, leaves the stored value
// at 0 and returns to the shop; Ok keeps style 1, stores it, and closes the forms to leave the
// room camera on.
TEST_F(RoomButtonsTest, ThePreviewsOkKeepsTheLookAndXRestoresItAndReturnsToTheShop) {
  Enter();
  ShowForm(MainPrefs::FORM_SHOP);
  Press("Item_Hair_1");
  ASSERT_TRUE(Shown("Preview_Button_X"));
  Press("Preview_Button_X");
  EXPECT_FALSE(Shown("Preview_Camera"));
  EXPECT_TRUE(FormShown(MainPrefs::FORM_SHOP));
  EXPECT_EQ(engine->FindAny("Baby_Hair")->Get<platform::Renderer>()->material.mainTexture, shop().hair[0]);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_HAIR), 0);

  Press("Item_Hair_1");
  Press("Preview_Button_Ok");
  EXPECT_FALSE(Shown("Preview_Camera"));
  EXPECT_FALSE(Shown("Forms"));
  EXPECT_TRUE(Shown(std::string(MainPrefs::GAMEOBJECT_MAIN_CAMERA)));
  EXPECT_EQ(engine->FindAny("Baby_Hair")->Get<platform::Renderer>()->material.mainTexture, shop().hair[1]);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_HAIR), 1);
}

TEST_F(RoomButtonsTest, ShopItemsBuyMilkAndDiapers) {
  Enter();
  // Exactly the price of both items: at 20 for milk and 45 for a diaper, 65 coins must end at 0. A
  // wrong price or a purchase made twice would not come out even.
  stats().money = MainPrefs::SHOP_MILK_COST + MainPrefs::SHOP_DIAPER_COST;
  const int milk = stats().milk, diaper = stats().diaper;
  ShowForm(MainPrefs::FORM_SHOP);
  Press("Item_Milk");
  Press("Item_Diaper");
  EXPECT_EQ(stats().milk, milk + 1);
  EXPECT_EQ(stats().diaper, diaper + 1);
  EXPECT_EQ(stats().money, 0);
}

// ---------------------------------------------------------------- the rest

TEST_F(RoomButtonsTest, TheRateButtonCountsAsARatingWhenItFirstShowsAndClosesTheForms) {
  Enter();
  engine->prefs().SetInt(MainPrefs::PREFS_RATE, 0);
  ShowForm(MainPrefs::FORM_RATING);
  engine->RunFrame(kDt);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_RATE), 2) << "stored when the button first shows";
  // Set back to 0, so the 2 found next must come from the press and not from the first showing. At
  // 2 the rating prompt no longer opens at a room start.
  engine->prefs().SetInt(MainPrefs::PREFS_RATE, 0);
  Press("Button_Rate");
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_RATE), 2);
  EXPECT_FALSE(Shown("Forms"));
}

TEST_F(RoomButtonsTest, ABadgeButtonRecordsItsAddressAndHidesItself) {
  Enter();
  // The address is a static member, shared by all tests in the process, so it is set just for this
  // test and cleared at its end.
  Badge::url_1 = "https://example.org/cat";
  ShowForm(MainPrefs::FORM_ABOUT);
  Press("Button_Badge_Cat");
  EXPECT_EQ(engine->prefs().GetString(MainPrefs::PREF_BUTTON_BADGE_1_LAST_URL), "https://example.org/cat");
  EXPECT_FALSE(engine->FindAny("Button_Badge_Cat")->activeSelf());
  EXPECT_TRUE(FormShown(MainPrefs::FORM_ABOUT));
  Badge::url_1.clear();
}

TEST_F(RoomButtonsTest, TheNameIconOpensTheKeyboardAndInviteOkSavesAndCloses) {
  Enter();
  Press("Icon_Name");
  EXPECT_TRUE(stats().isSettingName);
  ASSERT_TRUE(engine->input().keyboard());

  Enter();
  ShowForm(MainPrefs::FORM_INVITE);
  // Removed so that finding the key after the press proves that Ok saved.
  engine->prefs().DeleteKey("Time_Parse_Year");
  Press("Button_Invite_Ok");
  EXPECT_TRUE(engine->prefs().HasKey("Time_Parse_Year"));
  EXPECT_FALSE(Shown("Forms"));
}

// The visit's address entry, as the visit will carry it.
class AddressEntryProbe : public platform::ComponentOf<AddressEntryProbe, care::AddressEntry> {
 public:
  static constexpr std::string_view kTypeName = "AddressEntryProbe";
  // Counts the request in place of acting on it, so the test needs no real visit.
  void SetAdress() override { ++asked; }
  int asked = 0;
};

TEST_F(RoomButtonsTest, TheAddressButtonAsksTheVisitsAddressEntryOnce) {
  Enter();
  auto& entry = engine->Find(MainPrefs::GAMEOBJECT_MAIN)->Add<AddressEntryProbe>();
  // The button reaches the address entry through the baby's `connect`, so the probe is put there
  // before the press.
  baby->connect = &entry;
  ShowForm(MainPrefs::FORM_INVITE);
  engine->FindAny("Invite_Joining")->SetActive(true);  // the address field is on the form's join step
  Press("Connect_Adress");
  EXPECT_EQ(entry.asked, 1);
  EXPECT_TRUE(FormShown(MainPrefs::FORM_INVITE));
}

TEST_F(RoomButtonsTest, ButtonsWithoutACommandShowOnlyThePressEffect) {
  for (const char* name : {"Button_About_Games", "Button_About_Google", "Button_About_EULA", "Button_Recording",
                           "Button_Video", "Connect_Adress"}) {
    Enter();
    ShowForm(name == std::string("Connect_Adress") ? MainPrefs::FORM_INVITE : MainPrefs::FORM_ABOUT);
    // A copy of all stored values, taken once the form is up, so that whatever showing the form
    // stores is not blamed on the button.
    const auto before = engine->prefs().Entries();
    Press(name);
    EXPECT_TRUE(host->TakeCalls().empty()) << name;
    EXPECT_TRUE(Shown("Forms")) << name;
    EXPECT_EQ(engine->prefs().Entries(), before) << name;
  }
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// ---------------------------------------------------------------- heads-up layer

// Every room button and bar, as the heads-up camera sees it: inside the
// screen and in front of the camera.
void ExpectLayerOnScreen(platform::Engine& engine, platform::Camera& hud, const std::string& when) {
  EXPECT_TRUE(hud.isLive()) << when;
  std::vector<std::string> names{"Progress_0", "Progress_1", "Progress_2", "Progress_3", "Expiriance_0"};
  // The buttons are read from the scene and not listed, so one added later is checked as well.
  for (SceneObject* button : engine.FindAny("Room_Buttons")->children()) names.push_back(button->name());
  const float w = static_cast<float>(engine.screen().width()), h = static_cast<float>(engine.screen().height());
  for (const std::string& name : names) {
    const glm::vec3 p = hud.WorldToScreenPoint(engine.FindAny(name)->transform().position());
    // z is the depth in front of the camera and has to lie between its clip planes. x and y are
    // the object's centre in pixels: on a 1280 x 720 screen they must lie strictly between 0 and
    // 1280 and between 0 and 720. The object's size is not considered.
    EXPECT_TRUE(p.z > hud.nearClip && p.z < hud.farClip && p.x > 0 && p.y > 0 && p.x < w && p.y < h)
        << name << " " << when << " at " << p.x << ", " << p.y;
  }
}

TEST_F(RoomButtonsTest, TheBarsRunWhileTheRoomCameraIsHidden) {
  Enter();
  stats().milk = 3;
  auto& milkBar = *engine->FindAny("Progress_0")->Get<care::Progress>();
  auto& experience = *engine->FindAny("Expiriance_0")->Get<care::Expiriance>();
  milkBar.progress = 10.0f;
  const float expBefore = experience.progress;
  baby->StartMilking();
  Seconds(2.0f);
  ASSERT_FALSE(Shown(std::string(MainPrefs::GAMEOBJECT_MAIN_CAMERA))) << "the drinking view is on";
  // From 10, two seconds at 40 a second give 90. The limit of 80 leaves a quarter of a second for
  // the feeding to begin.
  EXPECT_GT(milkBar.progress, 80.0f) << "2 s of filling at 40 points a second";
  EXPECT_GT(experience.progress, expBefore + 10.0f) << "filling feeds the experience bar";
  EXPECT_FALSE(Hud().isLive()) << "the layer is not drawn over the close-up";

  Seconds(4.0f);  // the feeding ends, the room camera is back
  ASSERT_TRUE(Shown(std::string(MainPrefs::GAMEOBJECT_MAIN_CAMERA)));
  forms().ShowPreview(true);
  milkBar.progress = 50.0f;
  // The bar loses a point in 72 s, so 50 becomes 49. The tolerance of 0.05 is worth 3.6 s of
  // decay; a bar that stood still during the preview would fail by a whole point.
  Seconds(72.0f);
  EXPECT_NEAR(milkBar.progress, 49.0f, 0.05f) << "a 72 s preview costs a point";
  forms().ShowPreview(false);
}

TEST_F(RoomButtonsTest, TheButtonsAndBarsStayOnScreenThroughTheBedtimeSwing) {
  Enter();
  ExpectLayerOnScreen(*engine, Hud(), "in the room");
  Press("Room_Buttons/Button_Sleep");
  ASSERT_TRUE(baby->goSleep);
  // Looked at after each second and not just at the end, because the room camera moves in between
  // and the layer must not follow it out of view.
  for (int second = 0; second < 12; ++second) {
    Seconds(1.0f);
    ExpectLayerOnScreen(*engine, Hud(), "at " + std::to_string(second + 1) + " s of bedtime");
  }
  // Over the room: the room camera sees the bed where the sleep button is;
  // the touch still reaches the button.
  const glm::vec3 at = Hud().WorldToScreenPoint(engine->FindAny("Room_Buttons/Button_Sleep")->transform().position());
  engine->input().FeedPointerDown({at.x, at.y});
  engine->RunFrame(kDt);
  engine->input().FeedPointerUp();
  EXPECT_TRUE(Button("Room_Buttons/Button_Sleep").isClicked);
}

// ---------------------------------------------------------------- look preview

TEST_F(RoomButtonsTest, TheLookPreviewShowsTheBabyFaceOnWhereverItIs) {
  // The rows differ in both place and turn, so a preview camera fixed in the room, or one that
  // follows the position but not the turn, fails in at least one of them.
  struct Case {
    glm::vec3 position;
    float turn;  // degrees about the vertical
  };
  const Case cases[] = {{{1.0f, -0.07f, 0.4f}, 0.0f}, {{3.5f, -0.07f, -1.5f}, 180.0f}, {{-2.0f, -0.07f, 2.0f}, 95.0f}};
  for (const Case& c : cases) {
    Enter();
    SCOPED_TRACE("turned " + std::to_string(c.turn));
    // Any path is dropped before the baby is placed by hand, so the agent does not walk it away
    // again while the frames run.
    baby->agent->ResetPath();
    baby->transform().SetPosition(c.position);
    baby->transform().SetEulerAngles({0.0f, c.turn, 0.0f});
    ShowForm(MainPrefs::FORM_SHOP);
    Press("Item_Hair_1");
    ASSERT_TRUE(forms().PreviewShown());
    SceneObject* cameraObject = engine->FindAny("Preview_Camera");
    const platform::Camera& preview = *cameraObject->Get<platform::Camera>();
    const glm::vec3 head = engine->FindAny("Baby_Head")->transform().position();
    const glm::vec3 seen = preview.WorldToScreenPoint(head);
    EXPECT_GT(seen.z, 0.5f) << "in front of the camera";
    // The head may be off the middle by a tenth of the width and a fifth of the height: on a 1280
    // x 720 screen, within 128 pixels of 640 and 144 of 360.
    EXPECT_NEAR(seen.x, engine->screen().width() / 2.0f, engine->screen().width() * 0.1f);
    EXPECT_NEAR(seen.y, engine->screen().height() / 2.0f, engine->screen().height() * 0.2f);
    const glm::vec3 toCamera = cameraObject->transform().position() - head;
    // Both directions have length 1, so the product is the cosine of the angle between them. Above
    // 0.9 the camera stands within about 26 degrees of where the baby faces; behind the head it
    // would be near -1.
    EXPECT_GT(glm::dot(glm::normalize(toCamera), baby->transform().forward()), 0.9f)
        << "the face, not the back of the head";
  }
}

// ---------------------------------------------------------------- back key

TEST_F(RoomButtonsTest, TheBackKeyClosesTheTopmostThingAndQuitsOnlyFromTheBareRoom) {
  // Each press of the key takes away one layer: a form, the dialog, or the preview and then the
  // shop under it. The quit flag is checked to be unset along the way, so the last press alone can
  // have set it.
  Enter();
  ShowForm(MainPrefs::FORM_GAMES);
  BackKey();
  EXPECT_FALSE(Shown("Forms"));
  EXPECT_FALSE(engine->quitRequested()) << "the games form closed instead";

  stats().milk = 3;
  Press("Room_Buttons/Button_Milk");
  ASSERT_TRUE(RewardDialogShown());
  BackKey();
  EXPECT_FALSE(RewardDialogShown());
  EXPECT_FALSE(baby->isMilking) << "the dialog counts as No";
  EXPECT_FALSE(engine->quitRequested());

  ShowForm(MainPrefs::FORM_SHOP);
  Press("Item_Eye_2");
  ASSERT_TRUE(forms().PreviewShown());
  BackKey();
  EXPECT_FALSE(forms().PreviewShown()) << "the preview goes as its X does";
  EXPECT_TRUE(FormShown(MainPrefs::FORM_SHOP));
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_EYES), 0) << "nothing applied";
  BackKey();
  EXPECT_FALSE(Shown("Forms"));
  EXPECT_FALSE(engine->quitRequested());

  BackKey();
  EXPECT_TRUE(engine->quitRequested()) << "from the bare room the app quits";
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// A new player's first room points at the bottle, then the diaper, then
// the games, one step per press of that button; Skip ends it, and what was
// done is kept: a later room starts where it was left, or shows none.
class FirstRunHintTest : public room::testing::RoomFixture {
 protected:
  // Loads the room anew and looks up `hint` and `forms` again, since those of an earlier room are
  // not to be used. The stored step carries over from one Start to the next.
  void Start() {
    LoadRoom(0.016f);
    hint = engine->FindAny("First_Run_Hint")->Get<FirstRunHint>();
    forms = engine->FindAny("Main")->Get<Forms>();
    ASSERT_TRUE(hint && forms);
    forms->HideForms();  // the day's reward
    // Gives the hint time to notice that no form stands in front of it before a test asks whether
    // its card is shown.
    Frames(2, 0.016f);
  }
  bool Shown() const { return engine->FindAny("First_Run_Card")->activeInHierarchy(); }
  void Press(std::string_view button) {
    // Starts the press and runs a single frame, so the steps are checked while the button is still
    // growing: the hint moves on with the press itself, before the button's command.
    engine->FindAny(button)->Get<ClickEffectButtonAction>()->Press();
    Frames(1, 0.016f);
  }
  FirstRunHint* hint = nullptr;
  Forms* forms = nullptr;
};

TEST_F(FirstRunHintTest, ItStepsWithTheButtonsItPointsAtAndIsKept) {
  // An ASSERT inside Start ends Start alone. The wrapper makes its failure end the test too,
  // before `hint` is used.
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Shown());
  EXPECT_EQ(hint->step, 0);
  EXPECT_EQ(hint->text->text, platform::Say(*engine, FirstRunHint::kTexts[0]));
  Press(MainPrefs::BUTTON_DIAPER);  // not the one it points at
  EXPECT_EQ(hint->step, 0);
  Press(MainPrefs::BUTTON_MILK);
  EXPECT_EQ(hint->step, 1);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_FIRST_RUN_HINT), 1);
  // Sixty frames of 0.016 s, 0.96 s, let the milk button finish growing and run its command.
  Frames(60, 0.016f);  // the milk's dialog: the hint waits behind it
  forms->HideForms();

  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
  Frames(1, 0.016f);
  EXPECT_FALSE(Shown()) << "a form stands in front";
  forms->HideForms();

  ASSERT_NO_FATAL_FAILURE(Start());  // a later room starts at the step reached
  EXPECT_EQ(hint->step, 1);
  hint->Skip();
  Frames(1, 0.016f);
  EXPECT_FALSE(Shown());
  // The stored number counts the steps done, so Skip writes the total, kSteps, and the next room
  // has no step left to show.
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_FIRST_RUN_HINT), FirstRunHint::kSteps);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(Shown()) << "never again";
}

}  // namespace
}  // namespace room
