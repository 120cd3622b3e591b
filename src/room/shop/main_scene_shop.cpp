// Groups of the room scene that carry the shop and the small room services:
// the shop on "Main" with its items and ticks in the shop form, the baby's
// look parts, the screen fitting on the baby with the header and footer it
// moves, the rating counter, and the services without effect on play.
//
// Looks are named textures: eye look i is "baby_eyes_<i>", hair look i
// "baby_hair_<i>". The baby's parts are "Baby_Body" (skin colour),
// "Baby_Hair", "Baby_Eye_Left" and "Baby_Eye_Right"; the ones the baby's own
// group did not make are made here on its head.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "care/gui_fixer.h"
#include "care/main.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "room/baby/skin_match.h"
#include "room/forms/rating.h"
#include "room/hud/click_effect_button_action.h"
#include "room/hud/gui_main.h"
#include "room/main_prefs.h"
#include "room/placeholders/badge.h"
#include "room/placeholders/badge_images.h"
#include "room/placeholders/exit_app.h"
#include "room/placeholders/recording_control.h"
#include "room/placeholders/resolution.h"
#include "room/placeholders/video_ad_control.h"
#include "room/scene/main_scene.h"
#include "room/scene/scene_parts.h"
#include "room/scene/screen_time_out.h"
#include "room/shop/purchase_pop.h"
#include "room/shop/shoping.h"
#include "room/views/hint.h"
#include "room/views/preview_framing.h"

namespace room {

using platform::Engine;
using platform::MeshKind;
using platform::Ref;
using platform::SceneObject;
using namespace parts;

namespace {

constexpr int kEyeLooks = 3;
constexpr int kHairLooks = 2;
// ---- The baby's look parts ----

SceneObject& LookPart(Engine& engine, std::string_view name, SceneObject* parent, glm::vec3 position,
                      glm::vec3 scale, glm::vec4 color, std::string texture) {
  if (SceneObject* existing = engine.FindAny(name)) {
    if (!existing->Get<platform::Renderer>()) existing->Add<platform::Renderer>();
    return *existing;
  }
  SceneObject& o = engine.CreateObject(std::string(name), parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(scale);
  auto& r = o.Add<platform::Renderer>();
  r.mesh = MeshKind::Sphere;
  r.material = {std::move(texture), color};
  return o;
}

// In the head's units (a unit sphere); the baby faces +z.
void WireLookParts(Engine& engine, Shoping& shop) {
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  SceneObject* head = engine.FindAny("Baby_Head");
  SceneObject* holder = head ? head : baby;
  shop.bodyParts[MainPrefs::PART_BODY] =
      &LookPart(engine, "Baby_Body", baby, {0.0f, 0.35f, 0.0f}, {0.45f, 0.7f, 0.45f}, kWhite, "baby_skin");
  shop.bodyParts[MainPrefs::PART_HAIR] = &LookPart(engine, "Baby_Hair", holder, {0.0f, 0.32f, -0.05f},
                                                   {0.95f, 0.45f, 0.95f}, kWhite, shop.hair[0]);
  shop.bodyParts[MainPrefs::PART_EYE_LEFT] = &LookPart(engine, "Baby_Eye_Left", holder, {-0.2f, 0.08f, 0.44f},
                                                       {0.16f, 0.16f, 0.08f}, kWhite, shop.eyes[0]);
  shop.bodyParts[MainPrefs::PART_EYE_RIGHT] = &LookPart(engine, "Baby_Eye_Right", holder, {0.2f, 0.08f, 0.44f},
                                                        {0.16f, 0.16f, 0.08f}, kWhite, shop.eyes[0]);
}

// The preview camera finds the baby's face wherever the baby is.
void FramePreview(Engine& engine) {
  SceneObject* camera = engine.FindAny("Preview_Camera");
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  if (!camera || !baby) return;
  auto& framing = camera->Add<PreviewFraming>();
  framing.baby = baby;
  framing.face = engine.FindAny("Baby_Head");
}

// The shop colours the body; the head and limbs follow it.
void MatchSkinParts(Engine& engine, Shoping& shop) {
  SceneObject* body = shop.bodyParts[MainPrefs::PART_BODY].get();
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  if (!body || !baby || baby->Get<SkinMatch>()) return;  // a figure keeps its own parts in step
  auto& match = baby->Add<SkinMatch>();
  match.body = body->Get<platform::Renderer>();
  for (const char* name : {"Baby_Head", "Baby_Arm_Left", "Baby_Arm_Right", "Baby_Leg_Left", "Baby_Leg_Right"})
    if (SceneObject* part = engine.FindAny(name))
      if (auto* r = part->Get<platform::Renderer>()) match.others.emplace_back(r);
}

// ---- The shop form's items ----

// Items are interface objects of the shop form, out of reach of the room's
// touch ray; a click starts the item's press effect the way a touch on a
// room button does, and the press effect runs the item's command.

// A row of look items "<prefix><i>" across the shop panel at height y.
std::vector<Ref<SceneObject>> LookRow(Engine& engine, SceneObject& panel, std::string_view prefix, int count, float y,
                                      const std::vector<glm::vec4>& colors, const std::vector<std::string>& pictures) {
  std::vector<Ref<SceneObject>> items;
  for (int i = 0; i < count; ++i) {
    const float x = -300.0f + 110.0f * static_cast<float>(i);
    const std::size_t k = static_cast<std::size_t>(i);
    SceneObject& item = UiImage(engine, MainPrefs::Indexed(prefix, i), &panel, {0.5f, 0.5f}, {x, y}, {90.0f, 90.0f},
                                k < colors.size() ? colors[k] : kWhite, k < pictures.size() ? pictures[k] : "");
    MakeInterfacePress(item);
    items.emplace_back(&item);
  }
  return items;
}

void Consumable(Engine& engine, SceneObject& panel, std::string_view name, float x, const char* picture, int price) {
  SceneObject& item = UiImage(engine, std::string(name), &panel, {0.5f, 0.5f}, {x, 110.0f}, {120.0f, 100.0f}, kWhite,
                              picture);
  MakeInterfacePress(item);
  UiLabel(engine, std::string(name) + "_Price", &item, kCentre, {0.0f, -66.0f}, {120.0f, 30.0f}, std::to_string(price), 26);
}

void BuildShopItems(Engine& engine, Shoping& shop) {
  SceneObject* panel = engine.FindAny("Form_Shop");
  if (!panel) return;
  // The two consumables right of the look captions, clear of the panel's border.
  Consumable(engine, *panel, MainPrefs::SHOP_ITEM_MILK, 170.0f, "shop_milk", MainPrefs::SHOP_MILK_COST);
  Consumable(engine, *panel, MainPrefs::SHOP_ITEM_DIAPER, 300.0f, "shop_diaper", MainPrefs::SHOP_DIAPER_COST);
  // What a purchase spends from: the coins, kept up to date by the household stats.
  UiImage(engine, "Shop_Coin", panel, kCentre, {150.0f, -100.0f}, {48.0f, 48.0f}, kWhite, "icon_coin");
  SceneObject& coins = UiLabel(engine, "Shop_Coins", panel, kCentre, {250.0f, -100.0f}, {140.0f, 48.0f}, "0", 32,
                               platform::TextAlign::MiddleLeft);
  if (shop.main) {
    shop.main->moneyText.emplace_back(&coins);
    // A purchase answers with a "+1" rising from its tile.
    auto& pop = panel->Add<PurchasePop>();
    pop.stats = shop.main;
    const std::array<std::pair<float, const char*>, 2> tiles{{{170.0f, "Shop_Pop_Milk"}, {300.0f, "Shop_Pop_Diaper"}}};
    for (int k = 0; k < 2; ++k) {
      pop.from[k] = {tiles[k].first, 150.0f};
      SceneObject& label = UiLabel(engine, tiles[k].second, panel, kCentre, pop.from[k], {100.0f, 50.0f}, "+1", 36);
      label.Get<platform::Label>()->color = {0.15f, 0.6f, 0.25f, 1.0f};
      label.SetActive(false);
      pop.pops[k] = &label;
    }
  }
  const std::vector<glm::vec4> skins(MainPrefs::SKINS_COLOR.begin(), MainPrefs::SKINS_COLOR.end());
  shop.tickItemEyesBought = LookRow(engine, *panel, MainPrefs::SHOP_ITEM_EYES, kEyeLooks, 110.0f, {}, shop.eyes);
  shop.tickItemHairBought = LookRow(engine, *panel, MainPrefs::SHOP_ITEM_HAIR, kHairLooks, -10.0f, {}, shop.hair);
  // Skin swatches wear the baby's own skin picture under each tint, so they show the tone the baby gets.
  const std::vector<std::string> skinPictures(skins.size(), "baby_skin");
  shop.tickItemSkinBought =
      LookRow(engine, *panel, MainPrefs::SHOP_ITEM_SKIN, static_cast<int>(skins.size()), -130.0f, skins, skinPictures);
  const std::array<std::pair<const char*, float>, 3> captions{{{"Eyes", 110.0f}, {"Hair", -10.0f}, {"Skin", -130.0f}}};
  for (const auto& [caption, y] : captions)
    UiLabel(engine, std::string("Shop_Caption_") + caption, panel, kCentre, {40.0f, y}, {120.0f, 40.0f},
            platform::Say(engine, caption), 28, platform::TextAlign::MiddleLeft);
  // A tick sits at its item's centre; the shop hangs it below the stored choice.
  const std::array<const char*, 3> tickNames{"Tick_Eyes", "Tick_Hair", "Tick_Skin"};
  const std::array<const std::vector<Ref<SceneObject>>*, 3> rows{
      &shop.tickItemEyesBought, &shop.tickItemHairBought, &shop.tickItemSkinBought};
  for (int t = 0; t < 3; ++t) {
    SceneObject* first = (*rows[t])[0].get();
    SceneObject& tick = UiImage(engine, tickNames[t], first, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f},
                                {0.2f, 0.75f, 0.3f, 1.0f}, "shop_tick");
    shop.tickItemBought[t] = &tick;
  }
}

void BuildShop(Engine& engine, SceneObject& mainObject) {
  auto& audio = mainObject.Add<platform::AudioSource>();
  audio.playOnAwake = false;
  auto& shop = mainObject.Add<Shoping>();
  for (int i = 0; i < kEyeLooks; ++i) shop.eyes[i] = MainPrefs::Indexed("baby_eyes_", i);
  for (int i = 0; i < kHairLooks; ++i) shop.hair[i] = MainPrefs::Indexed("baby_hair_", i);
  shop.buySound = {"shop_buy", 0.6};
  shop.main = mainObject.Get<care::Main>();
  for (const auto& object : engine.objects())
    if (Hint* hint = object->Get<Hint>()) {
      shop.hint = hint;
      break;
    }
  WireLookParts(engine, shop);
  FramePreview(engine);
  MatchSkinParts(engine, shop);
  BuildShopItems(engine, shop);
}

// ---- Screen fitting ----

// The header strip at the top and the footer strip at the bottom, under the
// household labels' canvas.
void BuildScreenFitting(Engine& engine) {
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  if (!baby) return;
  auto& fixer = baby->Add<GUIFixer>();
  if (SceneObject* cameraObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA))
    fixer.mainCamera = cameraObject->Get<platform::Camera>();

  SceneObject& canvas = engine.CreateObject("Header_Footer_Canvas");
  canvas.Add<platform::UiCanvas>().sortOrder = 0;  // below the labels
  const glm::vec4 strip{1.0f, 0.95f, 0.88f, 0.85f};
  SceneObject& header = UiImage(engine, "Header", &canvas, {0.5f, 1.0f}, {0.0f, 0.0f}, {1280.0f, 72.0f}, strip,
                                "gui_header");
  SceneObject& footer = UiImage(engine, "Footer", &canvas, {0.5f, 0.0f}, {0.0f, 0.0f}, {1280.0f, 56.0f}, strip,
                                "gui_footer");
  // Decoration only: touches pass through the strips to the room's buttons.
  header.Get<platform::Image>()->raycastTarget = false;
  footer.Get<platform::Image>()->raycastTarget = false;
  auto& layout = baby->Add<GUIMain>();
  layout.transformHeader = &header;
  layout.transformFooter = &footer;
  layout.transformTextLevel = engine.FindAny("Level_Text");
  layout.transformTextName = engine.FindAny("Name_Text");
  layout.transformTextCoins = engine.FindAny("Money_Text");
}

// ---- Services without effect on play ----

void BuildServices(Engine& engine) {
  SceneObject& services = engine.CreateObject("Room_Services");
  services.Add<ScreenTimeOut>();
  services.Add<Resolution>();
  services.Add<ExitApp>();
  services.Add<Badge>();
  services.Add<BadgeImages>();
  engine.CreateObject("Recording_Control").Add<RecordingControl>();

  SceneObject* ads = engine.FindAny(MainPrefs::GAMEOBJECT_ADS);
  if (!ads) ads = &engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_ADS));
  auto& video = ads->Add<VideoAdControl>();
  if (SceneObject* mainObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN)) video.main = mainObject->Get<care::Main>();
  if (SceneObject* label = engine.FindAny("Video_Reward")) video.videoReward = label->Get<VideoReward>();
}

}  // namespace

void BuildShopAndServices(Engine& engine) {
  if (SceneObject* mainObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN)) {
    BuildShop(engine, *mainObject);
    // After the form switcher and the daily reward: the rating form it opens
    // is neither hidden again nor covered.
    mainObject->Add<Rating>();
  }
  BuildScreenFitting(engine);
  BuildServices(engine);
}

}  // namespace room
