// The shop: purchases at the price boundary, the coin offer and its reward,
// and previewing, applying and restoring the baby's looks with their ticks.
#include "room/shop/shoping.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "care/main.h"
#include "care/texts.h"
#include "platform/core/host_bridge.h"
#include "platform/media/audio.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "publisher/loader_scene.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::Engine;
using platform::SceneObject;

// Stored looks written before the room starts; -1 leaves a key unwritten.
struct StoredLooks {
  int eyes = -1, hair = -1, skin = -1;
};

class ShopingTest : public testing::RoomFixture {
 protected:
  // Stored looks are written before Load because the shop reads them while the scene starts.
  // Afterwards the calls recorded during the start are dropped, so later checks on the host see
  // only what the test caused.
  void Start(StoredLooks stored = {}) {
    auto& prefs = engine->prefs();
    if (stored.eyes >= 0) prefs.SetInt(MainPrefs::PREFS_EYES, stored.eyes);
    if (stored.hair >= 0) prefs.SetInt(MainPrefs::PREFS_HAIR, stored.hair);
    if (stored.skin >= 0) prefs.SetInt(MainPrefs::PREFS_SKIN, stored.skin);
    Load([this](Engine& e) { Build(e); });
    host = dynamic_cast<platform::RecordingHost*>(&engine->host());
    ASSERT_NE(host, nullptr);
    host->TakeCalls();
  }

  // Stats, forms, audio and shop share the object "Main": the shop's sound is looked up there, and
  // messages posted to "Main" reach the shop.
  void Build(Engine& e) {
    publisher::BuildAdFacade(e);
    SceneObject& root = e.CreateObject("Forms");
    SceneObject& mainObject = e.CreateObject("Main");
    stats = &mainObject.Add<care::Main>();
    SceneObject& money = e.CreateObject("Money_Text");
    money.Add<platform::Label>();
    stats->moneyText = {&money};
    forms = &mainObject.Add<Forms>();
    // Any entries already in the list are cleared so that each form's index equals its FORM_
    // constant, which ShowForm relies on.
    forms->forms.clear();
    for (int i = 0; i < MainPrefs::FORM_COUNT; ++i)
      forms->forms.emplace_back(&e.CreateObject("Form_" + std::to_string(i), &root));
    mainObject.Add<platform::AudioSource>().playOnAwake = false;
    shop = &mainObject.Add<Shoping>();
    // Three eyes and two hairs, so the first index out of range is 3 for eyes and 2 for hair.
    shop->eyes = {"eyes_0", "eyes_1", "eyes_2"};
    shop->hair = {"hair_0", "hair_1"};
    shop->buySound = {"buy", 0.5};

    SceneObject& baby = e.CreateObject("Baby_Main");
    // The order has to match the PART_ constants, because Look and Part use them as indices into
    // bodyParts.
    const char* parts[] = {"Body", "Hair", "Eye_Left", "Eye_Right"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& part = e.CreateObject(parts[i], &baby);
      // A texture and colour that no shop item has, so a part the shop never touched can be
      // recognised.
      part.Add<platform::Renderer>().material = {"editor_look", {0.2f, 0.3f, 0.4f, 1.0f}};
      shop->bodyParts[i] = &part;
    }
    // An item's place in its list is the index of the look it sells; the tick checks depend on
    // that.
    auto items = [&e](const char* prefix, int count) {
      std::vector<platform::Ref<SceneObject>> list;
      for (int i = 0; i < count; ++i) list.emplace_back(&e.CreateObject(MainPrefs::Indexed(prefix, i)));
      return list;
    };
    shop->tickItemEyesBought = items("Item_Eye_", 3);
    shop->tickItemHairBought = items("Item_Hair_", 2);
    shop->tickItemSkinBought = items("Item_Skin_", 3);
    SceneObject& tickHolder = e.CreateObject("Ticks");
    // One tick for each category, indexed by Shoping::EYES, HAIR and SKIN. They start under
    // "Ticks", so a tick still there was never moved to an item.
    for (int i = 0; i < 3; ++i) shop->tickItemBought[i] = &e.CreateObject("Tick_" + std::to_string(i), &tickHolder);
  }

  publisher::AdEmpty& ads() { return *publisher::AdEmpty::Instance(*engine); }
  SceneObject& Part(int part) { return *shop->bodyParts[part]; }
  const platform::Material& Look(int part) { return Part(part).Get<platform::Renderer>()->material; }
  SceneObject& Tick(int category) { return *shop->tickItemBought[category]; }
  // The dialog must exist, be visible with all its parents active, and be in reward mode. A dialog
  // open for another purpose does not count.
  bool OfferOpen() {
    SceneObject* dialog = ads().RewardDialog();
    return dialog && dialog->activeInHierarchy() && ads().isReward();
  }
  // Empties the host's record as it reads, so a second call returns only calls made since.
  // Arguments are dropped.
  std::vector<std::string> TakeMethods() {
    std::vector<std::string> methods;
    for (const auto& call : host->TakeCalls()) methods.push_back(call.method);
    return methods;
  }

  care::Main* stats = nullptr;
  Forms* forms = nullptr;
  Shoping* shop = nullptr;
  platform::RecordingHost* host = nullptr;  // owned by the engine
};

// All rows run in one scene, so each first undoes what the row before left behind: the open offer,
// the closed shop form, the sound count and the saved keys.
TEST_F(ShopingTest, APurchaseNeedsThePriceAndFewerCoinsOpenTheCoinOffer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* name;
    bool milk;  // else a diaper
    int money;
    bool bought;
  };
  const Case cases[] = {
      {"milk at its price", true, 20, true},
      {"milk one coin short", true, 19, false},
      {"a diaper at its price", false, 45, true},
      {"a diaper one coin short", false, 44, false},
      {"no coins", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declines the offer a refused purchase left open; otherwise OfferOpen would still be true in
    // the next row.
    ads().Btn_No();
    EXPECT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
    stats->money = c.money;
    stats->milk = 3;
    stats->diaper = 3;
    auto& audio = *shop->object().Get<platform::AudioSource>();
    // Also brings the one-shot count back to zero, so the check below counts this row's sound
    // alone.
    audio.Stop();
    // With an empty store, HasKey tells whether this very purchase was saved.
    engine->prefs().DeleteAll();

    // Too few coins still returns success, because opening the offer is a normal outcome. Failure
    // is kept for a shop without stats.
    ASSERT_TRUE(c.milk ? shop->BuyMilk() : shop->BuyDiaper());

    const int cost = c.milk ? MainPrefs::SHOP_MILK_COST : MainPrefs::SHOP_DIAPER_COST;
    const int bought = c.bought ? 1 : 0;
    // Milk at 20 coins leaves 20 - 20 * 1 = 0; at 19 nothing is bought and 19 - 20 * 0 = 19 stays.
    EXPECT_EQ(stats->money, c.money - cost * bought);
    EXPECT_EQ(stats->milk, 3 + (c.milk ? bought : 0));
    EXPECT_EQ(stats->diaper, 3 + (c.milk ? 0 : bought));
    EXPECT_EQ(audio.oneShotCount(), static_cast<std::size_t>(bought));
    EXPECT_EQ(OfferOpen(), !c.bought);
    // The shop form stays open after a purchase and closes for the offer.
    EXPECT_EQ(forms->form->activeSelf(), c.bought);
    auto& prefs = engine->prefs();
    const std::string_view stockKey = c.milk ? MainPrefs::PREFS_MILK : MainPrefs::PREFS_DIAPER;
    // Money and stock are saved together or not at all.
    EXPECT_EQ(prefs.HasKey(MainPrefs::PREFS_MONEY), c.bought);
    EXPECT_EQ(prefs.HasKey(stockKey), c.bought);
    if (c.bought) {
      EXPECT_EQ(prefs.GetInt(MainPrefs::PREFS_MONEY), stats->money);
      EXPECT_EQ(prefs.GetInt(stockKey), 4);
      EXPECT_EQ(care::ShownText(stats->moneyText[0]), std::to_string(stats->money));
    } else {
      EXPECT_EQ(ads().DialogText()->text, Shoping::kCoinOfferText);
    }
  }
}

TEST_F(ShopingTest, TheCoinVideoPaysFiftyOnceWhenTheHostAnswersReward) {
  ASSERT_NO_FATAL_FAILURE(Start());
  stats->money = 19;
  engine->log().SetEnabled(true);  // the facade silenced it on its first frame
  // Discards earlier lines, so the first line read below belongs to the purchase.
  engine->log().TakeLines();
  ASSERT_TRUE(shop->BuyMilk());
  const std::vector<std::string> lines = engine->log().TakeLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "加金币");
  ads().Btn_Yes();
  // Accepting makes exactly one host call, and game time stands still until the answer comes.
  EXPECT_EQ(TakeMethods(), std::vector<std::string>{"ADShowReward"});
  EXPECT_EQ(engine->time().timeScale(), 0.0f);

  // The host's answer arrives as a message by object and method name, and is handled in the next
  // frame although the time scale is 0. The purse goes from 19 to 19 + 50 = 69.
  engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
  Frames(1, 0.016f);
  EXPECT_EQ(stats->money, 69);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MONEY), 69);
  EXPECT_EQ(care::ShownText(stats->moneyText[0]), "69");
  EXPECT_EQ(stats->milk, MainPrefs::DEFAULT_MILK_VALUE);  // the purchase is not retried
  EXPECT_EQ(engine->time().timeScale(), 1.0f);

  // The first answer used up the reward, so a repeated one pays nothing; otherwise the purse would
  // reach 119.
  engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
  Frames(1, 0.016f);
  EXPECT_EQ(stats->money, 69);
}

// Counts saturate at the top instead of wrapping around.
TEST_F(ShopingTest, CountsSaturateAtTheTop) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr int kTop = care::Main::kFigureMax;
  // A full stock buys nothing and takes no coins.
  stats->money = 500;
  // There are plenty of coins, so only the full stock can stop this purchase, and no offer opens
  // because coins are not what is missing.
  stats->milk = kTop;
  ASSERT_TRUE(shop->BuyMilk());
  EXPECT_EQ(stats->milk, kTop);
  EXPECT_EQ(stats->money, 500);
  EXPECT_FALSE(OfferOpen());
  // A reward on a purse near the top fills it to the top.
  stats->money = 10;
  ASSERT_TRUE(shop->BuyDiaper());  // too few coins: the offer
  ads().Btn_Yes();
  stats->money = kTop - 10;  // coins came in while the video played
  // Adding 50 to kTop - 10 would pass the top by 40. The purse stops at kTop, and that figure is
  // also what gets saved.
  engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
  Frames(1, 0.016f);
  EXPECT_EQ(stats->money, kTop);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MONEY), kTop);
}

// 44 coins is one short of a diaper, so both rows open the offer. Each must end with game time
// running again, or the game would stay frozen.
TEST_F(ShopingTest, DecliningOrAFailedVideoChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* name;
    bool yes;
    const char* answer;  // null: none
  };
  const Case cases[] = {{"No", false, nullptr}, {"Yes, then a failed video", true, "Reward_fail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stats->money = 44;
    ASSERT_TRUE(shop->BuyDiaper());
    c.yes ? ads().Btn_Yes() : ads().Btn_No();
    if (c.answer) engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", c.answer);
    Frames(1, 0.016f);
    EXPECT_EQ(stats->money, 44);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
  }
}

// A video that failed or was never answered leaves nothing armed: a later
// "Reward" the game did not ask for pays no coins.
TEST_F(ShopingTest, AFailedOrUnansweredVideoLeavesNoRewardForALaterAnswer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* name;
    const char* answer;  // null: the host never answers
  };
  const Case cases[] = {{"fail", "fail"}, {"an answer that is not Reward", "Closed"}, {"no answer", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stats->money = 44;
    ASSERT_TRUE(shop->BuyDiaper());
    ads().Btn_Yes();
    if (c.answer) engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", c.answer);
    // An answer needs one frame. Without one, 31 frames of a second each pass the time-out, which
    // has to count real seconds because the time scale is 0 while waiting.
    Frames(c.answer ? 1 : 31, 1.0f);  // 31 s: past the answer's time-out
    EXPECT_FALSE(ads().waitingForAnswer());
    // Had the earlier request stayed armed, this would raise the purse from 44 to 94.
    engine->PostMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    Frames(1, 0.016f);
    EXPECT_EQ(stats->money, 44);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
  }
}

TEST_F(ShopingTest, SceneStartShowsAndTicksTheStoredLooks) {
  struct Case {
    const char* name;
    StoredLooks stored;
    int eyes, hair, skin;
  };
  const Case cases[] = {
      {"a first start shows the first looks and white skin", {}, 0, 0, MainPrefs::SKINS_WHITE},
      {"stored looks", {2, 1, MainPrefs::SKINS_BLACK}, 2, 1, MainPrefs::SKINS_BLACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start skips negative looks rather than deleting their keys, so the store is emptied first to
    // make the first row a true first start.
    engine->prefs().DeleteAll();
    ASSERT_NO_FATAL_FAILURE(Start(c.stored));
    EXPECT_EQ(Look(MainPrefs::PART_EYE_LEFT).mainTexture, shop->eyes[c.eyes]);
    EXPECT_EQ(Look(MainPrefs::PART_EYE_RIGHT).mainTexture, shop->eyes[c.eyes]);
    EXPECT_EQ(Look(MainPrefs::PART_HAIR).mainTexture, shop->hair[c.hair]);
    // Skin is a colour on the body, while eyes and hair are textures.
    EXPECT_EQ(Look(MainPrefs::PART_BODY).color, MainPrefs::SKINS_COLOR[c.skin]);
    EXPECT_EQ(Tick(Shoping::EYES).parent(), shop->tickItemEyesBought[c.eyes].get());
    EXPECT_EQ(Tick(Shoping::HAIR).parent(), shop->tickItemHairBought[c.hair].get());
    EXPECT_EQ(Tick(Shoping::SKIN).parent(), shop->tickItemSkinBought[c.skin].get());
    // The local position is the same under every item, so a tick sits at the same spot on
    // whichever item holds it.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(Tick(t).transform().localPosition(), shop->localTickPosition);
    // The pending choice is the stored skin.
    EXPECT_EQ(shop->item, MainPrefs::PART_BODY);
    EXPECT_EQ(shop->currentItem, c.skin);
  }
}

// The shop remembers a single pending choice, a part and an index, and each preview overwrites it.
// ApplyItems saves that one choice only.
TEST_F(ShopingTest, ApplyStoresOnlyTheLastPreviewAndMovesItsTick) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> previews;  // (part, index), in order
    std::string_view storedKey;
    int storedValue;
    int tick;
    int otherTicksStayAt = 0;
  };
  // In the last row eyes 1 is previewed and then hair 0. Only the hair key is written, and the
  // eyes tick stays on item 0 although eyes 1 was shown.
  const Case cases[] = {
      {"hair", {{MainPrefs::PART_HAIR, 1}}, MainPrefs::PREFS_HAIR, 1, Shoping::HAIR},
      {"eyes", {{MainPrefs::PART_EYE_LEFT, 2}}, MainPrefs::PREFS_EYES, 2, Shoping::EYES},
      {"skin", {{MainPrefs::PART_BODY, MainPrefs::SKINS_MULAT}}, MainPrefs::PREFS_SKIN, 1, Shoping::SKIN},
      {"eyes then hair: the hair wins",
       {{MainPrefs::PART_EYE_LEFT, 1}, {MainPrefs::PART_HAIR, 0}},
       MainPrefs::PREFS_HAIR,
       0,
       Shoping::HAIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the row before applied, so all three ticks start on item 0.
    engine->prefs().DeleteAll();
    ASSERT_NO_FATAL_FAILURE(Start());
    engine->prefs().DeleteAll();  // only what ApplyItems writes
    for (auto [part, index] : c.previews) {
      const platform::Status shown = part == MainPrefs::PART_HAIR       ? shop->PreviewHair(index)
                                     : part == MainPrefs::PART_EYE_LEFT ? shop->PreviewEyes(index)
                                                                        : shop->PreviewSkin(index);
      ASSERT_TRUE(shown);
    }
    shop->ApplyItems();
    const auto& entries = engine->prefs().Entries();
    // Exactly one entry shows that neither the other categories nor an earlier preview were saved.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(engine->prefs().GetInt(c.storedKey), c.storedValue);
    const std::vector<platform::Ref<SceneObject>>* items[] = {
        &shop->tickItemEyesBought, &shop->tickItemHairBought, &shop->tickItemSkinBought};
    for (int t = 0; t < 3; ++t) {
      // Only the applied category's tick moves; the other two stay on item 0, where the empty
      // store put them.
      const int expected = t == c.tick ? c.storedValue : 0;
      EXPECT_EQ(Tick(t).parent(), (*items[t])[expected].get()) << "tick " << t;
      EXPECT_EQ(Tick(t).transform().localPosition(), glm::vec3(0.41f, -0.06f, -0.01f));
    }
  }
}

TEST_F(ShopingTest, RestoringDropsThePreviewAndKeepsTheTicks) {
  // All three stored looks have index 1 and every preview picks another, so each part has
  // something to restore.
  ASSERT_NO_FATAL_FAILURE(Start({1, 1, MainPrefs::SKINS_MULAT}));
  ASSERT_TRUE(shop->PreviewEyes(2));
  ASSERT_TRUE(shop->PreviewHair(0));
  ASSERT_TRUE(shop->PreviewSkin(MainPrefs::SKINS_BLACK));
  EXPECT_EQ(Look(MainPrefs::PART_EYE_RIGHT).mainTexture, "eyes_2");

  // Goes back to the stored looks for every part, not just the last one previewed. Previews had
  // neither moved the ticks nor touched the store.
  shop->ResetLastItems();
  EXPECT_EQ(Look(MainPrefs::PART_EYE_LEFT).mainTexture, "eyes_1");
  EXPECT_EQ(Look(MainPrefs::PART_EYE_RIGHT).mainTexture, "eyes_1");
  EXPECT_EQ(Look(MainPrefs::PART_HAIR).mainTexture, "hair_1");
  EXPECT_EQ(Look(MainPrefs::PART_BODY).color, MainPrefs::SKINS_COLOR[MainPrefs::SKINS_MULAT]);
  EXPECT_EQ(Tick(Shoping::EYES).parent(), shop->tickItemEyesBought[1].get());
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_EYES), 1);
}

// Eyes 7 and skin 3 lie past the end of their lists. Hair -1 is simply not written, so the hair
// falls back to index 0 and shows hair_0.
TEST_F(ShopingTest, LookIndicesOutsideTheirListsChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(Start({/*eyes*/ 7, /*hair*/ -1, /*skin*/ 3}));
  // Stored indices with no look leave the editor's look and the tick's place.
  EXPECT_EQ(Look(MainPrefs::PART_EYE_LEFT).mainTexture, "editor_look");
  EXPECT_EQ(Look(MainPrefs::PART_BODY).color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(Tick(Shoping::EYES).parent()->name(), "Ticks");
  EXPECT_EQ(Look(MainPrefs::PART_HAIR).mainTexture, "hair_0");

  // A valid preview first gives the pending choice a known value, hair 1, which the rejected calls
  // after it must not replace.
  ASSERT_TRUE(shop->PreviewHair(1));
  EXPECT_FALSE(shop->PreviewEyes(3));
  EXPECT_FALSE(shop->PreviewHair(-1));
  // The size of the list is the first index past its end, so this checks the upper edge exactly.
  EXPECT_FALSE(shop->PreviewSkin(static_cast<int>(MainPrefs::SKINS_COLOR.size())));
  EXPECT_EQ(shop->item, MainPrefs::PART_HAIR);
  EXPECT_EQ(shop->currentItem, 1);
  EXPECT_EQ(Look(MainPrefs::PART_EYE_LEFT).mainTexture, "editor_look");

  // A missing body part is reported; the other eye still changes.
  engine->Remove(Part(MainPrefs::PART_EYE_RIGHT));
  // Lets the removal take effect before the preview looks for the eye.
  Frames(1, 0.016f);
  // The result is an error even though half of the change was made; callers cannot read a failure
  // as nothing having changed.
  EXPECT_FALSE(shop->PreviewEyes(1));
  EXPECT_EQ(Look(MainPrefs::PART_EYE_LEFT).mainTexture, "eyes_1");
}

TEST_F(ShopingTest, MessagesReachTheShopAndIgnoreMalformedIndices) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* method;
    const char* arg;
    const char* hairShown;
  };
  // The valid "1" comes first, so a malformed argument read as 0 would show up as hair_0. "0x"
  // must not pass on its leading digit, nor "" as zero, and 99999999999 does not fit a 32-bit int.
  // The reset returns to hair_0 because nothing was applied.
  const Case cases[] = {
      {"PreviewHair", "1", "hair_1"},
      {"PreviewHair", "0x", "hair_1"},
      {"PreviewHair", "", "hair_1"},
      {"PreviewHair", "99999999999", "hair_1"},
      {"ResetLastItems", "", "hair_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " '" + c.arg + "'");
    engine->PostMessage("Main", c.method, c.arg);
    Frames(1, 0.016f);
    // A malformed index still counts as delivered: the shop receives the message and ignores its
    // argument.
    EXPECT_TRUE(engine->TakeUndeliveredMessages().empty());
    EXPECT_EQ(Look(MainPrefs::PART_HAIR).mainTexture, c.hairShown);
  }
}

// Every save of the shop goes through the engine's save: a store that
// cannot write is logged each time, told once, and the purchase stands.
TEST_F(ShopingTest, SavesThatFailAreLoggedAndToldOnce) {
  Start();
  // The cast relies on the fixture's engine using the in-memory store, which can be told to fail
  // its flushes.
  auto& prefs = static_cast<platform::MemoryPreferenceStore&>(engine->prefs());
  int notices = 0;
  engine->SetSaveFailureNotice([&](const std::string&) { ++notices; });
  prefs.FailFlushes("read-only");
  engine->log().SetEnabled(true);  // the ad facade turns it off
  engine->log().TakeLines();
  stats->money = 100;

  ASSERT_TRUE(shop->BuyMilk());
  ASSERT_TRUE(shop->PreviewHair(1));
  shop->ApplyItems();
  // Buying and applying each save once and previewing does not save, so two failures are logged
  // but only the first raises the notice.
  EXPECT_EQ(notices, 1);
  int logged = 0;
  // The comparison adds 1 for each matching line and 0 for others, so unrelated log lines do not
  // disturb the count.
  for (const std::string& line : engine->log().TakeLines()) logged += line == "preferences not saved: read-only";
  EXPECT_EQ(logged, 2);
  // The failed flush undoes nothing in memory: 100 - 20 = 80 coins and hair 1 can still be read
  // back.
  EXPECT_EQ(prefs.GetInt(MainPrefs::PREFS_MONEY), 80);
  EXPECT_EQ(prefs.GetInt(MainPrefs::PREFS_HAIR), 1);
}

TEST_F(ShopingTest, WithoutHouseholdStatsAPurchaseIsAnError) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Only the shop's reference is cleared. Both purchases then fail outright, and no coin offer
  // opens, since there is no purse to compare with the price.
  shop->main.reset();
  EXPECT_FALSE(shop->BuyMilk());
  EXPECT_FALSE(shop->BuyDiaper());
  EXPECT_FALSE(OfferOpen());
}

}  // namespace
}  // namespace room
