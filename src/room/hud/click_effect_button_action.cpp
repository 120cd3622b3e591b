/*
 * Gives interface buttons their commands, chosen by the name of the object they sit on. A click or
 * a press message calls Press; ButtonAction carries the command out, first trying the name as a
 * numbered shop item or game and then looking it up in RunCommand's table. The partners are
 * reached through mainBaby and main, which InitScene finds by name, and each use tests for null.
 * Refused calls that return a status are logged and do not stop the rest.
 */
#include "room/hud/click_effect_button_action.h"

#include <charconv>
#include <string>

#include "care/main.h"
#include "care/store.h"
#include "care/visit_link.h"
#include "platform/core/engine.h"
#include "platform/physics/navigation.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "room/baby/camera_movement.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/hud/press_click.h"
#include "room/main_prefs.h"
#include "room/placeholders/badge.h"
#include "room/placeholders/video_ad_control.h"
#include "room/shop/shoping.h"
#include "room/views/hint.h"

namespace room {

using platform::SceneObject;

namespace {

// The index after `prefix` when `name` is exactly the prefix followed by a
// decimal number without sign or leading zeros; -1 otherwise. ("Game_01" is
// no game button: "Game_" followed by 1 in decimal is "Game_1".)
int IndexAfter(std::string_view name, std::string_view prefix) {
  // For the prefix "Game_", "Game_12" gives 12, and a name that starts differently gives -1.
  if (!name.starts_with(prefix)) return -1;
  const std::string_view digits = name.substr(prefix.size());
  // A lone "0" is a valid index; "00" and "01" are not, so no two names share an index.
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return -1;
  int value = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both tests are needed: the first refuses text without a number or one too big for int, the
  // second refuses leftovers such as the x in "7x".
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

// Asked for again at each use; the result may be null and is tested by the callers.
publisher::AdEmpty* Ads(platform::Engine& engine) { return publisher::AdEmpty::Instance(engine); }

}  // namespace

// Records the scale for the press effect and finds the two partners. If an object is not in the
// scene its link keeps its earlier value, and the commands that need it do nothing.
void ClickEffectButtonAction::InitScene() {
  InitScale();
  if (SceneObject* o = engine().Find(MainPrefs::GAMEOBJECT_MAIN)) main = o->Get<care::Main>();
  if (SceneObject* o = engine().Find(MainPrefs::GAMEOBJECT_BABY)) mainBaby = o->Get<MainBaby>();
  if (object().name() == MainPrefs::BUTTON_RATE) {
    engine().log().Debug("进来");
    engine().prefs().SetInt(MainPrefs::PREFS_RATE, 2);
    care::FlushStore(engine());
  }
}

void ClickEffectButtonAction::OnSceneStart() { InitScene(); }

// The route for code that presses a button by message. It ends in the same Press as a click, and
// false tells the sender that the message was not for this component.
bool ClickEffectButtonAction::OnMessage(std::string_view method, const std::string& /*arg*/) {
  if (method != kPressMessage) return false;
  Press();
  return true;
}

// Handles the names that carry an index. The lists decide which shop indices exist, so adding a
// look to a list makes its button work without a change here.
void ClickEffectButtonAction::CheckForShopItem() {
  const std::string& name = object().name();
  MainBaby* baby = mainBaby.get();
  Shoping* shop = baby ? baby->shop.get() : nullptr;
  Forms* forms = baby ? baby->forms.get() : nullptr;
  if (shop) {
    const auto preview = [&](std::string_view prefix, int count, platform::Status (Shoping::*look)(int)) {
      const int i = IndexAfter(name, prefix);
      // Also drops the -1 of a name with another prefix, so the three calls below can be made one
      // after another and at most the fitting one acts.
      if (i < 0 || i >= count) return;
      // A failed preview is logged, and the preview camera is still shown.
      engine().log().IfFailed((shop->*look)(i), "previewing a look");
      if (forms) forms->ShowPreview(true);
    };
    preview(MainPrefs::SHOP_ITEM_EYES, static_cast<int>(shop->eyes.size()), &Shoping::PreviewEyes);
    preview(MainPrefs::SHOP_ITEM_HAIR, static_cast<int>(shop->hair.size()), &Shoping::PreviewHair);
    preview(MainPrefs::SHOP_ITEM_SKIN, static_cast<int>(MainPrefs::SKINS_COLOR.size()), &Shoping::PreviewSkin);
  }
  // Needs no shop, so it stands after that block. Indices above kLastLaunchable are ignored.
  const int game = IndexAfter(name, MainPrefs::BUTTON_GAMES);
  if (game >= 0 && game <= kLastLaunchable) StartRoutine("HideBannerAdAndLoadGame", HideBannerAdAndLoadGame(game));
}

// Launches a game in steps: wait, hide the loading object, save, then ask the ads object to show a
// panel and open the scene. The numbered games and the jumper button share it. Without an ads
// object it stops after the save and no scene opens.
platform::Routine ClickEffectButtonAction::HideBannerAdAndLoadGame(int gameIndex) {
  if (gameIndex != 1) co_await platform::WaitSeconds(kLaunchDelay);
  if (care::Main* stats = main.get())
    if (SceneObject* loading = stats->loading.get()) loading->SetActive(false);
  if (MainBaby* baby = mainBaby.get()) baby->SaveProgress();
  // Indices 0 and 1 stop here after the save, as does one above JUMPER_SCENE.
  if (gameIndex < 2 || gameIndex > MainPrefs::JUMPER_SCENE) co_return;
  publisher::AdEmpty* ads = Ads(engine());
  if (!ads) co_return;
  // Indices 2 to 4 have panels of their own; any later one that passed the range test uses the
  // jumper's panel, looked up by name below the ads object.
  const platform::Ref<SceneObject> panel =
      gameIndex == 2   ? ads->Loading2
      : gameIndex == 3 ? ads->Loading3
      : gameIndex == 4 ? ads->Loading4
                       : platform::Ref<SceneObject>(ads->object().FindChild(MainPrefs::LOADING_JUMPER));
  // The callback takes the engine and not this button, so the load does not rely on the button
  // living until then.
  platform::Engine* engine = &this->engine();
  ads->DelayLoad(panel,
                 [engine, gameIndex] { engine->log().IfFailed(engine->LoadScene(gameIndex), "opening a game"); });
}

// The indexed names go first, so a launch for "Game_4" is handled before the table row asks for
// its ad.
void ClickEffectButtonAction::ButtonAction() {
  CheckForShopItem();
  engine().log().Debug(object().name());
  RunCommand(object().name());
}

namespace {

// The native ad a command asks for before it runs (AdEmpty::ADShowNative).
enum class NativeAd { None, OnMiOnly, OnEveryPlatform };

// Uses the engine of the forms object for the log, because a free function has none of its own. A
// null forms means there is nothing to show.
void ShowFormOn(Forms* forms, int form) {
  if (forms) forms->engine().log().IfFailed(forms->ShowForm(form), "showing a form");
}
void HideFormsOn(Forms* forms) {
  if (forms) forms->HideForms();
}

}  // namespace

// Looks the name up in a constant table and runs what the matching row asks for. To add a button,
// add a row; the loop below does not change. A name without a row does nothing.
void ClickEffectButtonAction::RunCommand(std::string_view name) {
  using Self = ClickEffectButtonAction;
  // One row per command, in the order the rows are tried: the button's name,
  // the line logged first (null: none), the native ad asked for next, then
  // the command itself (null: none). Every row whose name matches runs.
  struct Row {
    // A view and not a copy, so the name must be a constant that outlives the table.
    std::string_view name;
    const char* log;
    NativeAd ad;
    // A plain function pointer keeps the row constexpr. The lambdas therefore capture nothing and
    // get the button and its partners as arguments.
    void (*command)(Self& button, const Partners& with);
  };
  static constexpr Row kRows[] = {
      {"Game_4", "点击三个益智游戏", NativeAd::OnEveryPlatform, nullptr},  // the launch began in CheckForShopItem
      {MainPrefs::BUTTON_JUMPER, nullptr, NativeAd::None,
       [](Self& b, const Partners&) {
         // The jumper is started by its own button name and passes its scene index to the routine
         // directly, without the kLastLaunchable test.
         b.StartRoutine("HideBannerAdAndLoadGame", b.HideBannerAdAndLoadGame(MainPrefs::JUMPER_SCENE));
       }},
      {MainPrefs::BUTTON_SLEEP, nullptr, NativeAd::None, [](Self& b, const Partners&) { b.SleepCommand(); }},
      {MainPrefs::BUTTON_MILK, "喝牛奶", NativeAd::None,
       [](Self& b, const Partners&) { b.AskThenRun("想让宝宝喝牛奶吗?", &Self::MilkAction); }},
      {MainPrefs::BUTTON_DIAPER, "换尿布", NativeAd::None,
       [](Self& b, const Partners&) { b.AskThenRun("想给宝宝换尿布吗?", &Self::DiaperAction); }},
      {MainPrefs::BUTTON_ABOUT, "房间内事件按钮", NativeAd::OnEveryPlatform,
       [](Self&, const Partners& p) { ShowFormOn(p.forms, MainPrefs::FORM_ABOUT); }},
      {MainPrefs::BUTTON_FORM_OK, "界面退出按钮", NativeAd::OnMiOnly,
       [](Self&, const Partners& p) { HideFormsOn(p.forms); }},
      {MainPrefs::BUTTON_SHOP, "房间内商城按钮", NativeAd::OnEveryPlatform,
       [](Self&, const Partners& p) { ShowFormOn(p.forms, MainPrefs::FORM_SHOP); }},
      {MainPrefs::BUTTON_BADGE_CAT, nullptr, NativeAd::None,
       [](Self& b, const Partners&) { b.RecordBadge(MainPrefs::PREF_BUTTON_BADGE_1_LAST_URL, Badge::url_1); }},
      {MainPrefs::BUTTON_BADGE_BABY, nullptr, NativeAd::None,
       [](Self& b, const Partners&) { b.RecordBadge(MainPrefs::PREF_BUTTON_BADGE_2_LAST_URL, Badge::url_2); }},
      {MainPrefs::BUTTON_PREVIEW_OK, nullptr, NativeAd::None,
       [](Self&, const Partners& p) {
         // The preview is accepted: the forms close and the room camera returns, then the chosen
         // items are applied.
         HideFormsOn(p.forms);
         if (p.forms) p.forms->ShowPreview(false);
         if (p.shop) p.shop->ApplyItems();
       }},
      {MainPrefs::BUTTON_PREVIEW_X, nullptr, NativeAd::None,
       [](Self&, const Partners& p) {
         // The preview is refused: the camera returns, the last items are put back, and the shop
         // opens again for another choice.
         if (p.forms) p.forms->ShowPreview(false);
         if (p.shop) p.shop->ResetLastItems();
         ShowFormOn(p.forms, MainPrefs::FORM_SHOP);
       }},
      {MainPrefs::BUTTON_FUN, "房间内游戏按钮", NativeAd::OnMiOnly,
       [](Self&, const Partners& p) { ShowFormOn(p.forms, MainPrefs::FORM_GAMES); }},
      {MainPrefs::SHOP_ITEM_MILK, nullptr, NativeAd::None,
       [](Self& b, const Partners& p) {
         // A purchase that fails, for whatever reason the shop reports, only reaches the log; no
         // form opens or closes here.
         if (p.shop) b.engine().log().IfFailed(p.shop->BuyMilk(), "buying milk");
       }},
      {MainPrefs::SHOP_ITEM_DIAPER, nullptr, NativeAd::None,
       [](Self& b, const Partners& p) {
         if (p.shop) b.engine().log().IfFailed(p.shop->BuyDiaper(), "buying a diaper");
       }},
      {MainPrefs::BUTTON_INVITATION, nullptr, NativeAd::None,
       [](Self&, const Partners& p) { ShowFormOn(p.forms, MainPrefs::FORM_INVITE); }},
      {MainPrefs::BUTTON_NAME, nullptr, NativeAd::None,
       [](Self&, const Partners& p) {
         if (p.stats) p.stats->SetNewName();
       }},
      {MainPrefs::BUTTON_DAILY, "房间内事件按钮", NativeAd::OnEveryPlatform,
       [](Self&, const Partners& p) { ShowFormOn(p.forms, MainPrefs::FORM_DAILY); }},
      {MainPrefs::BUTTON_RATE, nullptr, NativeAd::None,
       [](Self& b, const Partners& p) {
         HideFormsOn(p.forms);
         // 2 equals showRateOnEnterNumber + 1, the value at which Rating::CheckForRate returns
         // early, so the prompt does not come back.
         b.engine().prefs().SetInt(MainPrefs::PREFS_RATE, 2);
         care::FlushStore(b.engine());
       }},
      {MainPrefs::BUTTON_VIDEO, nullptr, NativeAd::None,
       [](Self& b, const Partners&) {
         // Looked up at the press, so the object may appear after this button has started.
         if (SceneObject* o = b.engine().Find(MainPrefs::GAMEOBJECT_ADS))
           if (auto* video = o->Get<VideoAdControl>()) video->ShowVideo();
       }},
      {MainPrefs::BUTTON_ENTER_ADRESS, nullptr, NativeAd::None,
       [](Self&, const Partners& p) {
         if (p.baby)
           if (care::AddressEntry* entry = p.baby->connect.get()) entry->SetAdress();
       }},
      {MainPrefs::BUTTON_INVITE_OK, nullptr, NativeAd::None,
       [](Self&, const Partners& p) {
         // The progress is saved before the form goes away.
         if (p.baby) p.baby->SaveProgress();
         HideFormsOn(p.forms);
       }},
  };

  MainBaby* baby = mainBaby.get();
  // Gathered once per press. Each entry may be null on its own, so a row has to test the one it
  // uses.
  const Partners with{baby, baby ? baby->forms.get() : nullptr, baby ? baby->shop.get() : nullptr,
                      baby ? baby->mainStats.get() : nullptr};
  for (const Row& row : kRows) {
    // The loop does not stop at a match, so two rows with the same name would both run, in table
    // order.
    if (row.name != name) continue;
    if (row.log) engine().log().Debug(row.log);
    // The flag passed is true for OnEveryPlatform and false for OnMiOnly; None skips the call
    // altogether. The ad is asked for before the command opens or closes a form.
    if (row.ad != NativeAd::None)
      if (publisher::AdEmpty* ads = Ads(engine())) ads->ADShowNative(row.ad == NativeAd::OnEveryPlatform);
    if (row.command) row.command(*this, with);
  }
}

// A toggle for sleep. When the baby is idle it is sent to its sleeping place; when it already
// sleeps, or is drinking, walking or being changed, the press only withdraws goSleep.
void ClickEffectButtonAction::SleepCommand() {
  MainBaby* baby = mainBaby.get();
  if (!baby) return;
  if (baby->goSleep || baby->isMilking || baby->isWalking || baby->isChangingDiapers) {
    baby->goSleep = false;
    return;
  }
  // Without an agent or a target there is no walk, yet the sleep state is set all the same.
  if (platform::NavAgent* agent = baby->agent.get())
    if (SceneObject* target = baby->sleepTarget.get()) agent->SetDestination(target->transform().position());
  baby->goSleep = true;
  if (CameraMovement* camera = baby->cameraMovement.get()) {
    // Both flags are needed: swapCamera starts the slide, and cameraDirection sends it to the
    // bedtime side, where CameraMovement leaves swapCamera set.
    camera->swapCamera = true;
    camera->cameraDirection = true;
  }
  // Set last and only on the path into sleep; the early return above does not change it.
  baby->canMove = false;
}

// The dialog always opens; a missing stock shows in the hint after Yes. The
// action holds this button through a Ref, so a Yes after the room was left
// does nothing.
void ClickEffectButtonAction::AskThenRun(const char* dialog, void (ClickEffectButtonAction::*action)()) {
  publisher::AdEmpty* ads = Ads(engine());
  // Without an ads object there is no dialog, and so the action does not run.
  if (!ads) return;
  ads->ShowRewardPanel(dialog, false, [self = platform::Ref<ClickEffectButtonAction>(this), action] {
    if (ClickEffectButtonAction* button = self.get()) (button->*action)();
  });
}

// Called from the dialog's answer, some time after the press, so it reads the links and the stock
// afresh.
void ClickEffectButtonAction::MilkAction() {
  MainBaby* baby = mainBaby.get();
  care::Main* stats = baby ? baby->mainStats.get() : nullptr;
  if (!stats) return;
  // The stock is only tested here and not lowered, so a refused feeding costs nothing.
  if (stats->milk <= 0) {
    ShowHint(Hint::HINT_TYPE_MILK);
    return;
  }
  baby->StartMilking();  // takes the bottle when the feeding starts
}

// Follows the same pattern as MilkAction: no stats means no action, and an empty stock leads to
// the hint.
void ClickEffectButtonAction::DiaperAction() {
  MainBaby* baby = mainBaby.get();
  care::Main* stats = baby ? baby->mainStats.get() : nullptr;
  if (!stats) return;
  if (stats->diaper > 0)
    baby->StartChangeDiaper();
  else
    ShowHint(Hint::HINT_TYPE_DIAPER);
}

// Reaches the hint through the shop, so it needs the baby, the shop and the hint to be present; if
// one is missing the player sees nothing.
void ClickEffectButtonAction::ShowHint(int type) {
  MainBaby* baby = mainBaby.get();
  Shoping* shop = baby ? baby->shop.get() : nullptr;
  if (!shop) return;
  if (Hint* hint = shop->hint.get()) engine().log().IfFailed(hint->ShowHint(type), "showing a hint");
}

// Remembers the badge's url under its key and then hides the button. The store is flushed first,
// so the record does not depend on the hiding.
void ClickEffectButtonAction::RecordBadge(std::string_view key, const std::string& url) {
  engine().prefs().SetString(key, url);
  care::FlushStore(engine());
  if (SceneObject* o = engine().Find(object().name())) o->SetActive(false);
}

void ClickEffectButtonAction::VisitFields(platform::FieldVisitor& v) {
  // The base class lists its own fields first; leaving this call out would drop them from the
  // visitor.
  PressEffect::VisitFields(v);
  v.Field("mainBaby", mainBaby);
  v.Field("main", main);
}

// Gives an object all it needs to act as a button and returns its press component. Components that
// exist are kept, but the click handler is added on every call, so call it once per object.
ClickEffectButtonAction& MakeInterfacePress(SceneObject& object) {
  ClickEffectButtonAction* press = object.Get<ClickEffectButtonAction>();
  if (!press) press = &object.Add<ClickEffectButtonAction>();
  platform::Button* button = object.Get<platform::Button>();
  if (!button) button = &object.Add<platform::Button>();
  // A Ref and not a raw pointer, so a click that comes after the component was removed does
  // nothing.
  button->AddClickHandler([target = platform::Ref<ClickEffectButtonAction>(press)] {
    if (ClickEffectButtonAction* p = target.get()) p->Press();
  });
  // Tested first, so an object that already has the click component does not get a second one.
  if (!object.Get<PressClick>()) object.Add<PressClick>();  // the touch clicks at once
  return *press;
}

}  // namespace room
