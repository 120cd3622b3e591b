/*
 * Sells milk and diapers for coins and lets the player try looks on the baby before keeping one.
 * Commands arrive by name in OnMessage, which logs their failures. A preview changes the renderers
 * and remembers its part and index in item and currentItem; ApplyItems stores that last preview,
 * while ResetLastItems returns to the stored looks. A purchase updates the household stats, the
 * store and the labels together, and too few coins lead to the reward offer instead. OnSceneStart
 * finds the audio source, and the stats when unset, then shows the stored looks.
 */
#include "room/shop/shoping.h"

#include <charconv>

#include "care/store.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "publisher/ad_empty.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room/views/hint.h"

namespace room {

using platform::Ref;
using platform::SceneObject;
using platform::Status;

namespace {

// Starting sizes only: the lookups below check an index against the list's current size.
constexpr int kEyeSlots = 3;
constexpr int kHairSlots = 2;
constexpr int kPartSlots = 4;
constexpr int kTickSlots = 3;

bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Null for an index outside the list as well as for an empty slot, so callers need one test.
SceneObject* At(const std::vector<Ref<SceneObject>>& list, int index) {
  return InRange(index, list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

// The whole text must be a number: "2" passes, while "2x", " 2" and an empty text fail. "-1"
// parses too and is turned down by the range checks of the previews.
bool ParseIndex(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

Shoping::Shoping()
    : eyes(kEyeSlots),
      hair(kHairSlots),
      bodyParts(kPartSlots),
      tickItemBought(kTickSlots),
      tickItemEyesBought(kEyeSlots),
      tickItemHairBought(kHairSlots),
      tickItemSkinBought(MainPrefs::SKINS_COLOR.size()) {}

// ---- Purchases ----

Status Shoping::BuyMilk() {
  // Tested before the call, since main->milk is already read to pass the argument and Buy
  // dereferences main.
  if (!main) return Status::Error("Shoping: no household stats");
  return Buy(MainPrefs::SHOP_MILK_COST, main->milk, MainPrefs::PREFS_MILK, &care::Main::UpdateMilkCount);
}

Status Shoping::BuyDiaper() {
  if (!main) return Status::Error("Shoping: no household stats");
  return Buy(MainPrefs::SHOP_DIAPER_COST, main->diaper, MainPrefs::PREFS_DIAPER, &care::Main::UpdateDiaperCount);
}

// The stock parameter refers to the figure inside the stats, so assigning it changes the household
// itself. The key and the refresh method must belong to that same figure.
Status Shoping::Buy(int cost, int& stock, std::string_view stockKey, void (care::Main::*refresh)()) {
  care::Main& stats = *main;
  // Too few coins is a normal outcome, not an error: the offer opens and nothing is logged as
  // failed.
  if (stats.money < cost) {
    OfferCoins();
    return Status::Ok();
  }
  // Tested before any coins are taken, so a full stock costs nothing.
  if (stock >= care::Main::kFigureMax) return Status::Ok();  // nothing more fits in the stock
  stats.money -= cost;
  stock = care::Main::AddToFigure(stock, 1);
  auto& prefs = engine().prefs();
  // Both figures are written before the single flush, so the coins spent and the item gained are
  // saved together.
  prefs.SetInt(MainPrefs::PREFS_MONEY, stats.money);
  prefs.SetInt(stockKey, stock);
  care::FlushStore(engine());
  (stats.*refresh)();
  stats.UpdateMoneyInfo();
  if (myAudio) myAudio->PlayOneShot(buySound);
  return Status::Ok();
}

void Shoping::OfferCoins() {
  engine().log().Debug("加金币");
  // The shop's own object is tried first, then the main object; without a form switcher the offer
  // still goes ahead.
  Forms* forms = object().Get<Forms>();
  if (!forms)
    if (SceneObject* mainObject = engine().Find(MainPrefs::GAMEOBJECT_MAIN)) forms = mainObject->Get<Forms>();
  if (forms) forms->HideForms();
  publisher::AdEmpty* ads = publisher::AdEmpty::Instance(engine());
  if (!ads) return;
  // The action may run after this shop is gone (the host answers between
  // frames); it pays only while the household stats are still there.
  ads->ShowRewardPanel(std::string(kCoinOfferText), true, [stats = main] {
    care::Main* m = stats.get();
    if (!m) return;
    m->money = care::Main::AddToFigure(m->money, kRewardCoins);
    // The engine is reached through the stats, because the lambda does not capture the shop.
    m->engine().prefs().SetInt(MainPrefs::PREFS_MONEY, m->money);
    care::FlushStore(m->engine());
    m->UpdateMoneyInfo();
  });
}

// ---- Looks ----

Status Shoping::ShowTexture(int part, const std::string& texture) {
  SceneObject* object = At(bodyParts, part);
  platform::Renderer* renderer = object ? object->Get<platform::Renderer>() : nullptr;
  // A bad index, an empty slot and an object without a renderer all end in this one error.
  if (!renderer) return Status::Error("Shoping: body part " + std::to_string(part) + " has no renderer");
  renderer->material.mainTexture = texture;
  return Status::Ok();
}

Status Shoping::PreviewEyes(int index) {
  if (!InRange(index, eyes.size())) return Status::Error("Shoping: no eye look " + std::to_string(index));
  const std::string& texture = eyes[static_cast<std::size_t>(index)];
  // Both eyes, even if one of them is missing.
  Status left = ShowTexture(MainPrefs::PART_EYE_LEFT, texture);
  Status right = ShowTexture(MainPrefs::PART_EYE_RIGHT, texture);
  // Remembered even when an eye could not be shown, so ApplyItems can still store the choice.
  currentItem = index;
  // The left eye's part stands for the pair; ApplyItems tests for this value to store the eyes.
  item = MainPrefs::PART_EYE_LEFT;
  // When both eyes fail, the left one's error is reported.
  return !left ? left : right;
}

Status Shoping::PreviewHair(int index) {
  if (!InRange(index, hair.size())) return Status::Error("Shoping: no hair look " + std::to_string(index));
  Status shown = ShowTexture(MainPrefs::PART_HAIR, hair[static_cast<std::size_t>(index)]);
  currentItem = index;
  item = MainPrefs::PART_HAIR;
  return shown;
}

Status Shoping::PreviewSkin(int index) {
  if (!InRange(index, MainPrefs::SKINS_COLOR.size())) return Status::Error("Shoping: no skin " + std::to_string(index));
  SceneObject* body = At(bodyParts, MainPrefs::PART_BODY);
  platform::Renderer* renderer = body ? body->Get<platform::Renderer>() : nullptr;
  // A skin is a tint: the body's texture stays and only the material colour changes.
  if (renderer) renderer->material.color = MainPrefs::SKINS_COLOR[static_cast<std::size_t>(index)];
  currentItem = index;
  item = MainPrefs::PART_BODY;
  return renderer ? Status::Ok() : Status::Error("Shoping: the body part has no renderer");
}

// Moves a tick under the item at index. When either object is missing it returns false and the
// tick stays under its former parent.
bool Shoping::HangTick(int tick, const std::vector<Ref<SceneObject>>& items, int index) {
  SceneObject* mark = At(tickItemBought, tick);
  SceneObject* below = At(items, index);
  if (!mark || !below) return false;
  mark->SetParent(below, false);
  return true;
}

// Only one part is pending at a time: previewing eyes and then hair before applying stores the
// hair alone.
void Shoping::ApplyItems() {
  auto& prefs = engine().prefs();
  if (item == MainPrefs::PART_EYE_LEFT) {
    prefs.SetInt(MainPrefs::PREFS_EYES, currentItem);
    HangTick(EYES, tickItemEyesBought, currentItem);
  }
  if (item == MainPrefs::PART_HAIR) {
    prefs.SetInt(MainPrefs::PREFS_HAIR, currentItem);
    HangTick(HAIR, tickItemHairBought, currentItem);
  }
  if (item == MainPrefs::PART_BODY) {
    prefs.SetInt(MainPrefs::PREFS_SKIN, currentItem);
    HangTick(SKIN, tickItemSkinBought, currentItem);
  }
  care::FlushStore(engine());
  SetTicks();
}

void Shoping::ResetLastItems() {
  LoadTick();
  const auto& prefs = engine().prefs();
  platform::Log& log = engine().log();
  // Each failure is logged by itself, so a stored index out of range does not keep the other looks
  // from being restored.
  log.IfFailed(PreviewEyes(prefs.GetInt(MainPrefs::PREFS_EYES)), "showing the stored eyes");
  log.IfFailed(PreviewHair(prefs.GetInt(MainPrefs::PREFS_HAIR)), "showing the stored hair");
  // As the last preview, this leaves item on the body when the stored index is valid, so applying
  // right after a reset stores the same skin again.
  log.IfFailed(PreviewSkin(prefs.GetInt(MainPrefs::PREFS_SKIN)), "showing the stored skin");
}

void Shoping::LoadTick() {
  const auto& prefs = engine().prefs();
  HangTick(EYES, tickItemEyesBought, prefs.GetInt(MainPrefs::PREFS_EYES));
  HangTick(HAIR, tickItemHairBought, prefs.GetInt(MainPrefs::PREFS_HAIR));
  HangTick(SKIN, tickItemSkinBought, prefs.GetInt(MainPrefs::PREFS_SKIN));
  SetTicks();
}

// The position is relative to the item a tick hangs under, so callers run this after HangTick.
void Shoping::SetTicks() {
  for (const Ref<SceneObject>& tick : tickItemBought)
    if (SceneObject* t = tick.get()) t->transform().SetLocalPosition(localTickPosition);
}

// ---- Lifecycle ----

void Shoping::OnSceneStart() {
  myAudio = object().Get<platform::AudioSource>();
  if (!main) main = object().Get<care::Main>();
  ResetLastItems();
  if (SceneObject* baby = engine().Find(MainPrefs::GAMEOBJECT_BABY)) mainBaby = baby->Get<MainBaby>();
}

bool Shoping::OnMessage(std::string_view method, const std::string& arg) {
  int index = 0;
  // Returns true even for a failed command: the name was recognised, and the failure goes to the
  // log.
  const auto handled = [this, method](const Status& s) {
    engine().log().IfFailed(s, std::string(method));
    return true;
  };
  if (method == "BuyMilk") return handled(BuyMilk());
  if (method == "BuyDiaper") return handled(BuyDiaper());
  if (method == "ApplyItems") return ApplyItems(), true;
  if (method == "ResetLastItems") return ResetLastItems(), true;
  const bool preview = method == "PreviewEyes" || method == "PreviewHair" || method == "PreviewSkin";
  // Other names are refused before the argument is parsed.
  if (!preview) return false;
  // An index that is not plain decimal digits is untrusted text: ignored.
  if (!ParseIndex(arg, index)) return true;
  if (method == "PreviewEyes") return handled(PreviewEyes(index));
  if (method == "PreviewHair") return handled(PreviewHair(index));
  return handled(PreviewSkin(index));
}

void Shoping::VisitFields(platform::FieldVisitor& v) {
  v.Field("main", main);
  v.Field("eyes", eyes);
  v.Field("hair", hair);
  v.Field("bodyParts", bodyParts);
  v.Field("tickItemBought", tickItemBought);
  v.Field("tickItemEyesBought", tickItemEyesBought);
  v.Field("tickItemHairBought", tickItemHairBought);
  v.Field("tickItemSkinBought", tickItemSkinBought);
  v.Field("localTickPosition", localTickPosition);
  v.Field("item", item);
  v.Field("currentItem", currentItem);
  v.Field("hint", hint);
  v.Field("myAudio", myAudio);
  v.ReadOnly("buySound", [&] { return buySound.name; });
  v.Field("mainBaby", mainBaby);
}

}  // namespace room
