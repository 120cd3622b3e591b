#pragma once
// ClickEffectButtonAction: one of the room's buttons. A press collapses the
// button to scale mMin (0); it grows back at mScaleSpeed scale units per
// second of game time and, in the frame both x and y reach their rest
// scale, runs the one command chosen by its object's name. With rest scale
// 1 and speed 1 a command runs about 1 s after the touch; a second press
// while it grows restarts the growth, and the command still runs once.
// (The shared care::PressEffect, with the rest scale set on the button
// before its command runs.)
//
// A press is Press(): the baby's touch ray presses a 3D button it hits, and
// an interface button made by MakeInterfacePress presses on click. From
// outside (a host, a script) the engine message "Resize" (no argument) does
// the same. A press begins the shrink and marks the button clicked.
//
// Commands by name (exact, case-sensitive), after the shop-item stage:
//   "Item_Eye_<i>", "Item_Hair_<i>", "Item_Skin_<i>"  preview look i (i below
//                       the shop's count of looks) and switch to the preview camera
//   "Game_<i>"          i 0..4: the launch routine (below); 5..7 nothing
//   "Game_4"            also a native ad, on every platform
//   "Button_Jumper"     the launch routine for the jumper, build index 5
//   "Button_Sleep"      the sleep command (below)
//   "Button_Milk"       dialog "想让宝宝喝牛奶吗?"; Yes: drink, or the milk hint without stock
//   "Button_Diaper"     dialog "想给宝宝换尿布吗?"; Yes: change, or the diaper hint without stock
//   "Button_About", "Button_Shop", "Button_Daily", "Button_Fun", "Button_Invitation"
//                       show their form (native ad: the first three on every
//                       platform, "Button_Fun" on MI only; "Button_Invitation" none)
//   "Button_Form_Ok"    hide the forms (native ad on MI only)
//   "Preview_Button_Ok" hide the forms, leave the preview, apply the previewed look
//   "Preview_Button_X"  leave the preview, restore the stored looks, show the shop
//   "Item_Milk", "Item_Diaper"  buy one
//   "Icon_Name"         start entering a new name
//   "Button_Rate"       hide the forms; store 2 under "Rate_Pref"
//   "Button_Video"      VideoAdControl.ShowVideo on "Ads" (which does nothing)
//   "Button_Badge_Cat", "Button_Badge_Baby"  record the badge's address; hide the button
//   "Connect_Adress"    the visit's address entry opens its keyboard (care::AddressEntry::SetAdress)
//   "Button_Invite_Ok"  the baby saves the room; hide the forms
// Any other name ("Button_Exit_Game", "Button_About_Games", ...) shows the
// press effect only.
//
// Sleep command: a seated baby (not heading to bed, drinking, walking or
// being changed) is sent to "Sleep_Target" and the room camera swings to
// the bed; otherwise goSleep is cleared and the baby reacts on its own.
//
// Launch routine HideBannerAdAndLoadGame(i): waits 0.1 s of game time
// (not for game 1), hides the room's loading indicator, has the baby save,
// and for games 2..4 hands the load of scene i to the ad facade's loading
// panel Loading<i> (shown, load requested, hidden 1 s later); for the
// jumper (5) to the panel "Loading5" below the facade's object.
//
// "Button_Rate" also counts as a visit of the rating: when it is first
// active in a room visit it stores 2 under "Rate_Pref" at once.
//
// Partners are found when the scene starts: MainBaby on "Baby_Main" (and
// through it the forms, the shop, the household stats and the connection
// component) and care::Main on "Main". A missing partner leaves the
// commands that need it undone, never a crash.
#include <string>
#include <string_view>

#include "care/press_effect.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace care {
class Main;
}

namespace room {

class Forms;
class MainBaby;
class Shoping;

class ClickEffectButtonAction : public platform::ComponentOf<ClickEffectButtonAction, care::PressEffect> {
 public:
  static constexpr std::string_view kTypeName = "ClickEffectButtonAction";
  static constexpr std::string_view kPressMessage = "Resize";
  // Game time before a launch (games other than 1), seconds.
  static constexpr double kLaunchDelay = 0.1;
  static constexpr int kLastGameButton = 7;  // "Game_0".."Game_7" are game buttons
  static constexpr int kLastLaunchable = 4;  // of which 0..4 start the launch routine

  ClickEffectButtonAction() = default;
  ClickEffectButtonAction(const ClickEffectButtonAction&) = default;

  // The press fields (mNewX .. isClicked, mMin 0, mScaleSpeed 1) and Press()
  // are care::PressEffect's; listed first, in its order.
  platform::Ref<MainBaby> mainBaby;  // on "Baby_Main"
  platform::Ref<care::Main> main;    // on "Main"; the launch routine hides its loading indicator

  // Runs this button's command; called when the growth ends.
  void ButtonAction() override;
  // The first stage of ButtonAction: look previews and game launches.
  void CheckForShopItem();
  // The launch routine for game button `gameIndex`.
  platform::Routine HideBannerAdAndLoadGame(int gameIndex);
  // Rest scale, partners and the rating visit; runs when the scene starts.
  void InitScene();

  void OnSceneStart() override;  // InitScene()
  // "Resize": Press().
  bool OnMessage(std::string_view method, const std::string& arg) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // What a command reaches through the baby; any of them may be null.
  struct Partners {
    MainBaby* baby;
    Forms* forms;
    Shoping* shop;
    care::Main* stats;
  };
  // Runs the rows of the command table that match `name` (see the .cpp).
  void RunCommand(std::string_view name);
  void SleepCommand();
  void MilkAction();
  void DiaperAction();
  void AskThenRun(const char* dialog, void (ClickEffectButtonAction::*action)());
  void ShowHint(int type);
  void RecordBadge(std::string_view key, const std::string& url);
  // The rest scale is on the button before its command runs: a command that
  // hides or removes it leaves it whole for its next showing.
  ScaleApplied ScaleAt() const override { return ScaleApplied::kBeforeCommand; }
};

// Makes an interface object (one with a UiRect) a press target: a click on
// it presses its ClickEffectButtonAction, which this adds when missing.
// Returns that component.
ClickEffectButtonAction& MakeInterfacePress(platform::SceneObject& object);

}  // namespace room
