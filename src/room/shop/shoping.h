#pragma once
// Shoping: the room's shop, on the controller object "Main" beside the
// household stats (care::Main) and the form switcher (Forms).
//
// Consumables. BuyMilk() and BuyDiaper() take 20 and 45 coins
// (MainPrefs::SHOP_MILK_COST, SHOP_DIAPER_COST) for one bottle or diaper,
// store money and stock at once (flushed), refresh the labels and play the
// purchase sound. With fewer coins than the price (money exactly the price
// buys) nothing is bought: the forms close and the ad facade's coin offer
// opens (kCoinOfferText, a rewarded video); a video answered "Reward" pays
// kRewardCoins (50) into money, stored and shown. The purchase is not
// retried after the reward: the player buys again. Counts saturate at
// care::Main::kFigureMax: a stock already there buys nothing (no coins are
// taken), and a reward tops the coins up to it at most.
//
// Looks. PreviewEyes/Hair/Skin(i) show look i on the baby's body parts and
// remember it as the pending choice (item, currentItem); nothing is stored.
// ApplyItems() stores the pending choice ("Eyes_Pref", "Hair_Pref" or
// "Skin_Pref", flushed) and hangs its category's tick below item i at
// localTickPosition. ResetLastItems() shows the stored looks again and
// places the ticks (also at every scene start); afterwards the pending
// choice is the stored skin.
//
// Bad input: a look index outside its texture or colour list, or a missing
// body part, changes nothing and returns an error; a stored index outside
// its list leaves that look and its tick as they are.
//
// Engine messages to the shop's object: "BuyMilk", "BuyDiaper",
// "PreviewEyes", "PreviewHair", "PreviewSkin" (argument: the decimal index),
// "ApplyItems", "ResetLastItems".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "care/main.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/status.h"
#include "platform/media/audio.h"

namespace room {

class Hint;
class MainBaby;

class Shoping : public platform::ComponentOf<Shoping> {
 public:
  static constexpr std::string_view kTypeName = "Shoping";

  // Indices into tickItemBought.
  static constexpr int EYES = 0;
  static constexpr int HAIR = 1;
  static constexpr int SKIN = 2;
  // Coins a coin video pays.
  static constexpr int kRewardCoins = 50;
  // Text of the coin offer dialog ("watch an ad for 50 coins?").
  static constexpr std::string_view kCoinOfferText = "是否观看广告增加50金币";

  Shoping();
  Shoping(const Shoping&) = default;

  // ---- Settings (scene data; empty entries are skipped) ----
  // The household stats; when not set, the Main on this object at scene start.
  platform::Ref<care::Main> main;
  // Named textures: eye look i is eyes[i] (3 slots), hair look i is hair[i] (2 slots).
  std::vector<std::string> eyes;
  std::vector<std::string> hair;
  // The baby's parts by MainPrefs::PART_BODY, PART_HAIR, PART_EYE_LEFT,
  // PART_EYE_RIGHT (4 slots); each shows its look through its Renderer.
  std::vector<platform::Ref<platform::SceneObject>> bodyParts;
  // The tick marks by EYES, HAIR, SKIN (3 slots).
  std::vector<platform::Ref<platform::SceneObject>> tickItemBought;
  // The shop's item objects per category (3, 2 and 3 slots); a category's
  // tick hangs below the item of its stored choice.
  std::vector<platform::Ref<platform::SceneObject>> tickItemEyesBought;
  std::vector<platform::Ref<platform::SceneObject>> tickItemHairBought;
  std::vector<platform::Ref<platform::SceneObject>> tickItemSkinBought;
  // A tick's local position below the item it marks (the item's units).
  glm::vec3 localTickPosition{0.41f, -0.06f, -0.01f};
  // The pending choice: its category as a body-part constant (PART_EYE_LEFT
  // for eyes, PART_HAIR, PART_BODY for skin) and its index in the category.
  int item = 0;
  int currentItem = 0;
  // The room's hint component, through which the milk and diaper commands
  // show their hints (set by the scene; may be empty).
  platform::Ref<Hint> hint;
  // The source on this object (taken at scene start) and the purchase sound.
  platform::Ref<platform::AudioSource> myAudio;
  platform::AudioClip buySound;
  // The baby component of "Baby_Main", taken at scene start; may be empty.
  platform::Ref<MainBaby> mainBaby;

  // ---- Purchases ----
  // One bottle for 20 coins, or the coin offer (see the top of this file).
  // Error (nothing happens) without household stats.
  platform::Status BuyMilk();
  // One diaper for 45 coins, or the coin offer.
  platform::Status BuyDiaper();

  // ---- Looks ----
  // Eye look `index` on both eye parts; pending choice (PART_EYE_LEFT, index).
  platform::Status PreviewEyes(int index);
  // Hair look `index` on the hair part; pending choice (PART_HAIR, index).
  platform::Status PreviewHair(int index);
  // Skin colour MainPrefs::SKINS_COLOR[index] on the body; pending (PART_BODY, index).
  platform::Status PreviewSkin(int index);
  // Stores the pending choice and moves its tick.
  void ApplyItems();
  // Shows the stored looks again and places the ticks.
  void ResetLastItems();
  // Hangs each category's tick below the item of its stored index, then SetTicks().
  void LoadTick();
  // Every tick to localTickPosition.
  void SetTicks();

  // ---- Lifecycle ----
  // Takes myAudio and main, restores the stored looks, takes mainBaby.
  void OnSceneStart() override;
  bool OnMessage(std::string_view method, const std::string& arg) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  platform::Status Buy(int cost, int& stock, std::string_view stockKey, void (care::Main::*refresh)());
  void OfferCoins();
  platform::Status ShowTexture(int part, const std::string& texture);
  // Hangs tick `tick` below entry `index` of `items`; false when either is missing.
  bool HangTick(int tick, const std::vector<platform::Ref<platform::SceneObject>>& items, int index);
};

}  // namespace room
