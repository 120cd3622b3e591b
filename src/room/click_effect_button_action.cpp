/*
 * Turns a press on an interface object into the command that belongs to the object's name. The
 * press message shrinks the object and sets isClicked; OnFrame grows it back and, once it is at
 * its rest scale, calls ButtonAction a single time. ButtonAction first tries the name as a
 * numbered shop item or game, then hands it to RunCommand, which compares it with fixed names. The
 * commands reach the forms, the shop and the stats through mainBaby, so InitScene has to run
 * before a press can do much, and a partner that is null is skipped.
 */
#include "room/click_effect_button_action.h"

#include <charconv>
#include <string>

#include <glm/vec3.hpp>

#include "care/main.h"
#include "care/main_prefs.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "publisher/ad_empty.h"
#include "room/badge.h"
#include "room/camera_movement.h"
#include "room/forms.h"
#include "room/hint.h"
#include "room/main_baby.h"
#include "room/shoping.h"
#include "room/video_ad_control.h"

namespace room {

using care::MainPrefs;
using platform::SceneObject;

namespace {

// The index after `prefix` when `name` is exactly the prefix followed by a
// decimal number without sign or leading zeros; -1 otherwise. ("Game_01" is
// no game button: "Game_" followed by 1 in decimal is "Game_1".)
int IndexAfter(std::string_view name, std::string_view prefix) {
  // With the prefix "Game_", the name "Game_3" leaves "3" and gives 3, while "Game_" alone leaves
  // nothing and gives -1.
  if (!name.starts_with(prefix)) return -1;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return -1;
  int value = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is not a digit, so "3a" parses as 3 but ends
  // early and is refused. A number too large for int sets error and is refused too.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

// The instance is asked for at each use instead of being stored, and callers must test it for
// null.
publisher::AdEmpty* Ads(platform::Engine& engine) { return publisher::AdEmpty::Instance(engine); }

}  // namespace

// Changes only the working values; the object itself is drawn small from the next OnFrame on.
void ClickEffectButtonAction::Resize() {
  mNewX = mMin;
  mNewY = mMin;
}

void ClickEffectButtonAction::InitScene() {
  // The scale found here becomes the rest scale that each press grows back to, so this must run
  // while the object has its normal size.
  const glm::vec3 scale = object().transform().localScale();
  mMaxX = scale.x;
  mMaxY = scale.y;
  mNewX = mMaxX;
  mNewY = mMaxY;
  if (SceneObject* o = engine().Find(MainPrefs::GAMEOBJECT_MAIN)) main = o->Get<care::Main>();
  if (SceneObject* o = engine().Find(MainPrefs::GAMEOBJECT_BABY)) mainBaby = o->Get<MainBaby>();
  if (object().name() == MainPrefs::BUTTON_RATE) {
    engine().log().Debug("进来");
    engine().prefs().SetInt(MainPrefs::PREFS_RATE, 2);
    engine().prefs().Flush();
  }
}

void ClickEffectButtonAction::OnSceneStart() { InitScene(); }

void ClickEffectButtonAction::OnFrame() {
  // Between presses nothing is written to the transform, so other code may scale the object then.
  if (!isClicked) return;
  const float step = engine().time().frameTime() * mScaleSpeed;
  mNewX += step;
  mNewY += step;
  // Each axis stops at its own rest value. With a rest scale of 1, a start at 0.8 and steps of
  // 0.15, the frames give 0.95 and then 1.10, which is cut to 1.
  if (mNewX > mMaxX) mNewX = mMaxX;
  if (mNewY > mMaxY) mNewY = mMaxY;
  // Exact comparison of floats works here because the clamps assign mMaxX and mMaxY themselves.
  // Both axes must have arrived, as their rest values may differ.
  const bool restored = mNewX == mMaxX && mNewY == mMaxY;
  // The rest scale is set before the command runs: a command that hides or
  // removes this button leaves it at its rest size for its next showing.
  const float z = object().transform().localScale().z;
  object().transform().SetLocalScale({mNewX, mNewY, z});
  if (restored) {
    // Cleared before the command, so the command runs once per press and a new press made while it
    // runs is not wiped out.
    isClicked = false;
    ButtonAction();
  }
}

// Accepts the press message and reports any other as unhandled. A second press during the
// animation starts it again from mMin, and the command still runs only once, after the last
// restart.
bool ClickEffectButtonAction::OnMessage(std::string_view method, const std::string& /*arg*/) {
  if (method != kPressMessage) return false;
  Resize();
  isClicked = true;
  return true;
}

// Handles names that end in an index: shop looks, which are previewed, and games, which are
// launched. A name that fits none of the prefixes passes through without effect.
void ClickEffectButtonAction::CheckForShopItem() {
  const std::string& name = object().name();
  MainBaby* baby = mainBaby.get();
  Shoping* shop = baby ? baby->shop.get() : nullptr;
  Forms* forms = baby ? baby->forms.get() : nullptr;
  if (shop) {
    // Each call pairs a name prefix with the length of its own list and the Shoping method that
    // shows the look.
    const auto preview = [&](std::string_view prefix, int count, platform::Status (Shoping::*look)(int)) {
      const int i = IndexAfter(name, prefix);
      // The index must lie inside the list: with four entries 0 to 3 pass, while 4 and the -1 of a
      // name that does not match are ignored.
      if (i < 0 || i >= count) return;
      (shop->*look)(i);
      if (forms) forms->ShowPreview(true);
    };
    preview(MainPrefs::SHOP_ITEM_EYES, static_cast<int>(shop->eyes.size()), &Shoping::PreviewEyes);
    preview(MainPrefs::SHOP_ITEM_HAIR, static_cast<int>(shop->hair.size()), &Shoping::PreviewHair);
    preview(MainPrefs::SHOP_ITEM_SKIN, static_cast<int>(MainPrefs::SKINS_COLOR.size()), &Shoping::PreviewSkin);
  }
  // Stands outside the shop test, so a game can be launched even when no shop was found.
  const int game = IndexAfter(name, MainPrefs::BUTTON_GAMES);
  if (game >= 0 && game <= kLastLaunchable) StartRoutine("HideBannerAdAndLoadGame", HideBannerAdAndLoadGame(game));
}

// Runs as a routine so that it can wait without blocking frames. It hides the loading object,
// saves the progress, and then opens a scene for the indices 2 to 4 only.
platform::Routine ClickEffectButtonAction::HideBannerAdAndLoadGame(int gameIndex) {
  // Index 1 goes on at once; the others wait kLaunchDelay first.
  if (gameIndex != 1) co_await platform::WaitSeconds(kLaunchDelay);
  if (care::Main* stats = main.get())
    if (SceneObject* loading = stats->loading.get()) loading->SetActive(false);
  // Saved before the scene change is requested, so the game starts with the room's progress
  // already stored.
  if (MainBaby* baby = mainBaby.get()) baby->SaveProgress();
  // Indices 0 and 1 end here, with the progress saved and no scene opened.
  if (gameIndex < 2 || gameIndex > 4) co_return;
  publisher::AdEmpty* ads = Ads(engine());
  if (!ads) co_return;
  const platform::Ref<SceneObject> panel = gameIndex == 2 ? ads->Loading2 : gameIndex == 3 ? ads->Loading3
                                                                                           : ads->Loading4;
  // The callback copies the engine pointer and the index, not this button, so it does not depend
  // on the button still existing when the delayed load happens.
  platform::Engine* engine = &this->engine();
  ads->DelayLoad(panel, [engine, gameIndex] { engine->LoadScene(gameIndex); });
}

// The order matters for names known to both steps: for "Game_4" the launch is handled first, and
// RunCommand then adds the ad.
void ClickEffectButtonAction::ButtonAction() {
  CheckForShopItem();
  engine().log().Debug(object().name());
  RunCommand(object().name());
}

// Looks the partners up once per press and wraps the common calls in small lambdas that do nothing
// when their partner is null. The names are tested from top to bottom and only the first match
// runs; a name without a branch does nothing.
void ClickEffectButtonAction::RunCommand(std::string_view name) {
  MainBaby* baby = mainBaby.get();
  Forms* forms = baby ? baby->forms.get() : nullptr;
  Shoping* shop = baby ? baby->shop.get() : nullptr;
  care::Main* stats = baby ? baby->mainStats.get() : nullptr;
  publisher::AdEmpty* ads = Ads(engine());
  const auto log = [this](const char* line) { engine().log().Debug(line); };
  const auto native = [ads](bool apply) {
    if (ads) ads->ADShowNative(apply);
  };
  const auto show = [forms](int form) {
    if (forms) forms->ShowForm(form);
  };
  const auto hide = [forms] {
    if (forms) forms->HideForms();
  };

  // Only the log line and the ad belong here; the launch is the work of CheckForShopItem.
  if (name == "Game_4") {
    log("点击三个益智游戏");
    native(true);
  } else if (name == MainPrefs::BUTTON_SLEEP) {
    SleepCommand();
  } else if (name == MainPrefs::BUTTON_MILK) {
    log("喝牛奶");
    AskThenRun("想让宝宝喝牛奶吗?", &ClickEffectButtonAction::MilkAction);
  } else if (name == MainPrefs::BUTTON_DIAPER) {
    log("换尿布");
    AskThenRun("想给宝宝换尿布吗?", &ClickEffectButtonAction::DiaperAction);
  } else if (name == MainPrefs::BUTTON_ABOUT) {
    log("房间内事件按钮");
    native(true);
    show(MainPrefs::FORM_ABOUT);
  } else if (name == MainPrefs::BUTTON_FORM_OK) {
    log("界面退出按钮");
    native(false);
    hide();
  } else if (name == MainPrefs::BUTTON_SHOP) {
    log("房间内商城按钮");
    native(true);
    show(MainPrefs::FORM_SHOP);
  } else if (name == MainPrefs::BUTTON_BADGE_CAT) {
    RecordBadge(MainPrefs::PREF_BUTTON_BADGE_1_LAST_URL, Badge::url_1);
  } else if (name == MainPrefs::BUTTON_BADGE_BABY) {
    RecordBadge(MainPrefs::PREF_BUTTON_BADGE_2_LAST_URL, Badge::url_2);
  } else if (name == MainPrefs::BUTTON_PREVIEW_OK) {
    // Accepting a look closes the forms and returns to the room camera before the previewed items
    // are applied.
    hide();
    if (forms) forms->ShowPreview(false);
    if (shop) shop->ApplyItems();
  } else if (name == MainPrefs::BUTTON_PREVIEW_X) {
    // Refusing a look returns to the room camera, puts the last items back and opens the shop form
    // again, so the player can pick another.
    if (forms) forms->ShowPreview(false);
    if (shop) shop->ResetLastItems();
    show(MainPrefs::FORM_SHOP);
  } else if (name == MainPrefs::BUTTON_FUN) {
    log("房间内游戏按钮");
    native(false);
    show(MainPrefs::FORM_GAMES);
  } else if (name == MainPrefs::SHOP_ITEM_MILK) {
    if (shop) shop->BuyMilk();
  } else if (name == MainPrefs::SHOP_ITEM_DIAPER) {
    if (shop) shop->BuyDiaper();
  } else if (name == MainPrefs::BUTTON_INVITATION) {
    show(MainPrefs::FORM_INVITE);
  } else if (name == MainPrefs::BUTTON_NAME) {
    if (stats) stats->SetNewName();
  } else if (name == MainPrefs::BUTTON_DAILY) {
    log("房间内事件按钮");
    native(true);
    show(MainPrefs::FORM_DAILY);
  } else if (name == MainPrefs::BUTTON_RATE) {
    hide();
    engine().prefs().SetInt(MainPrefs::PREFS_RATE, 2);
    // Written out at once, so the stored 2 does not wait for a later flush.
    engine().prefs().Flush();
  } else if (name == MainPrefs::BUTTON_VIDEO) {
    if (SceneObject* o = engine().Find(MainPrefs::GAMEOBJECT_ADS))
      if (auto* video = o->Get<VideoAdControl>()) video->ShowVideo();
  } else if (name == MainPrefs::BUTTON_ENTER_ADRESS) {
    // The partner is held as a plain Component, so it is reached by a message name instead of a
    // direct call.
    if (baby)
      if (platform::Component* connect = baby->connect.get()) connect->OnMessage("SetAdress", "");
  } else if (name == MainPrefs::BUTTON_INVITE_OK) {
    if (baby) baby->SaveProgress();
    hide();
  }
}

// Works as a toggle: the first press sends the baby to sleep, and a press while it sleeps or is
// busy only clears goSleep.
void ClickEffectButtonAction::SleepCommand() {
  MainBaby* baby = mainBaby.get();
  if (!baby) return;
  if (baby->goSleep || baby->isMilking || baby->isWalking || baby->isChangingDiapers) {
    // On this path the camera flags and canMove are left as they are.
    baby->goSleep = false;
    return;
  }
  // The walk needs both the agent and a target. Without them the sleep state below is still set.
  if (platform::NavAgent* agent = baby->agent.get())
    if (SceneObject* target = baby->sleepTarget.get()) agent->SetDestination(target->transform().position());
  baby->goSleep = true;
  if (CameraMovement* camera = baby->cameraMovement.get()) {
    // CameraMovement needs both flags: the first lets the slide run, the second sends xCorrection
    // down toward -maxXcameraTransform.
    camera->swapCamera = true;
    camera->cameraDirection = true;
  }
  baby->canMove = false;
}

// The dialog always opens; a missing stock shows in the hint after Yes. The
// action holds this button through a Ref, so a Yes after the room was left
// does nothing.
void ClickEffectButtonAction::AskThenRun(const char* dialog, void (ClickEffectButtonAction::*action)()) {
  publisher::AdEmpty* ads = Ads(engine());
  if (!ads) return;
  ads->ShowRewardPanel(dialog, false, [self = platform::Ref<ClickEffectButtonAction>(this), action] {
    if (ClickEffectButtonAction* button = self.get()) (button->*action)();
  });
}

// Runs after the player's Yes, so the links and the stock are read again here and not carried over
// from the press.
void ClickEffectButtonAction::MilkAction() {
  MainBaby* baby = mainBaby.get();
  care::Main* stats = baby ? baby->mainStats.get() : nullptr;
  if (!stats) return;
  if (stats->milk <= 0) {
    ShowHint(Hint::HINT_TYPE_MILK);
    return;
  }
  baby->StartMilking();  // takes the bottle when the feeding starts
}

void ClickEffectButtonAction::DiaperAction() {
  MainBaby* baby = mainBaby.get();
  care::Main* stats = baby ? baby->mainStats.get() : nullptr;
  if (!stats) return;
  // One diaper in stock is enough; zero or less shows the hint instead.
  if (stats->diaper > 0)
    baby->StartChangeDiaper();
  else
    ShowHint(Hint::HINT_TYPE_DIAPER);
}

void ClickEffectButtonAction::ShowHint(int type) {
  MainBaby* baby = mainBaby.get();
  Shoping* shop = baby ? baby->shop.get() : nullptr;
  if (!shop) return;
  // The hint is held under a more general type. If the object is not a Hint the cast gives null
  // and nothing is shown.
  if (auto* hint = dynamic_cast<Hint*>(shop->hint.get())) hint->ShowHint(type);
}

// Stores the badge's current url under the key and flushes it before hiding the button, so the
// record is made even when no object is found to hide.
void ClickEffectButtonAction::RecordBadge(std::string_view key, const std::string& url) {
  engine().prefs().SetString(key, url);
  engine().prefs().Flush();
  if (SceneObject* o = engine().Find(object().name())) o->SetActive(false);
}

void ClickEffectButtonAction::Describe(platform::Fields& out) const {
  out.Add("mNewX", mNewX);
  out.Add("mNewY", mNewY);
  out.Add("mMaxX", mMaxX);
  out.Add("mMaxY", mMaxY);
  out.Add("mMin", mMin);
  out.Add("mScaleSpeed", mScaleSpeed);
  out.Add("isClicked", isClicked);
  out.Add("mainBaby", mainBaby);
  out.Add("main", main);
}

// Both links must pass through the map when objects are copied, so a new Ref member needs a line
// here as well as in Describe.
void ClickEffectButtonAction::RemapReferences(const platform::CopyMap& map) {
  mainBaby = map.Remap(mainBaby);
  main = map.Remap(main);
}

// Makes an object pressable, reusing a press component or a button that is already there. Call it
// once per object: the click handler is added on each call, even when both components existed
// before.
ClickEffectButtonAction& MakeInterfacePress(SceneObject& object) {
  ClickEffectButtonAction* press = object.Get<ClickEffectButtonAction>();
  if (!press) press = &object.Add<ClickEffectButtonAction>();
  platform::Button* button = object.Get<platform::Button>();
  if (!button) button = &object.Add<platform::Button>();
  // The handler holds a Ref, so a click after the component is gone finds null and does nothing.
  button->AddClickHandler([target = platform::Ref<ClickEffectButtonAction>(press)] {
    if (ClickEffectButtonAction* p = target.get()) p->OnMessage(ClickEffectButtonAction::kPressMessage, "");
  });
  return *press;
}

}  // namespace room
