// The room scene's own objects, as the room's components find them by name.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "care/care_prefs.h"
#include "platform/core/screen.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"
#include "room/baby/camera_movement.h"
#include "room/baby/circle_point.h"
#include "room/baby/sleeping_z.h"
#include "room/forms/forms.h"
#include "room/hud/press_click.h"
#include "room/hud/progress_status_click_effect.h"
#include "room/main_prefs.h"
#include "room/shop/shoping.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

// Checks that the loaded room holds the objects its components look up, with the links, order and
// places they rely on. Names and indices come mostly from MainPrefs, so a renamed object or a
// reordered list fails here and not as a null link somewhere in play. Most tests just read the
// scene right after loading; the outline test runs frames to watch an animation, and the cover
// test resizes the screen. Places are compared with the values that the baby and the floor marker
// use, which ties scene data to behaviour.
class MainSceneRoomTest : public testing::RoomFixture {
 protected:
  void SetUp() override { LoadRoom(); }
};

TEST_F(MainSceneRoomTest, TheRoomCameraFollowsTheBabyAndIsTheMainCamera) {
  SceneObject* camera = engine->Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(platform::Camera::Main(*engine), camera->Get<platform::Camera>());
  auto* movement = camera->Get<CameraMovement>();
  ASSERT_NE(movement, nullptr);
  EXPECT_EQ(movement->baby.get(), engine->Find(MainPrefs::GAMEOBJECT_BABY));
  EXPECT_NE(engine->Find(MainPrefs::GAMEOBJECT_BABY)->GetInChildren<platform::Renderer>(), nullptr)
      << "the baby can be seen";
}

TEST_F(MainSceneRoomTest, TheSwitcherHoldsTheNinePanelsInFormOrderAndTheCameraPair) {
  auto* forms = engine->Find(MainPrefs::GAMEOBJECT_MAIN)->Get<Forms>();
  ASSERT_NE(forms, nullptr);
  ASSERT_EQ(forms->forms.size(), static_cast<std::size_t>(MainPrefs::FORM_COUNT));
  const SceneObject* root = engine->FindAny(MainPrefs::GAMEOBJECT_FORM);
  // The FORM constants index this list, so the order is part of the contract: a swapped pair would
  // open the wrong panel.
  for (int i = 0; i < MainPrefs::FORM_COUNT; ++i) {
    ASSERT_TRUE(forms->forms[i]) << i;
    EXPECT_EQ(forms->forms[i]->parent(), root) << i;
    EXPECT_EQ(forms->forms[i]->activeSelf(), i == MainPrefs::FORM_DAILY) << "a first start shows the daily form only";
  }
  EXPECT_EQ(forms->forms[MainPrefs::FORM_LEVELUP]->name(), "Form_LevelUp");
  EXPECT_EQ(forms->forms[MainPrefs::FORM_DAILY]->name(), "Form_Daily");
  ASSERT_EQ(forms->cameras.size(), 2u);
  EXPECT_EQ(forms->cameras[MainPrefs::PREVIEW_CAMERA_MAIN]->name(), MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  ASSERT_TRUE(forms->cameras[MainPrefs::PREVIEW_CAMERA_PREVIEW]);
  // The preview camera starts hidden, leaving the room camera as the main one.
  EXPECT_FALSE(forms->cameras[MainPrefs::PREVIEW_CAMERA_PREVIEW]->activeSelf());
  EXPECT_NE(forms->cameras[MainPrefs::PREVIEW_CAMERA_PREVIEW]->Get<platform::Camera>(), nullptr);
}

TEST_F(MainSceneRoomTest, EveryBarTextCarriesATouchEffectWithItsFourOutlines) {
  // The index runs over the numbered bars first; the value after the last of them stands for the
  // experience bar, which has a name without a number.
  for (int i = 0; i < MainPrefs::PROGRESS_EFFECT_COUNT; ++i) {
    const std::string bar = i < MainPrefs::PROGRESS_COUNT ? MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)
                                                          : std::string(MainPrefs::GAMEOBJECT_EXPIRIANCE);
    SceneObject* text = engine->Find(MainPrefs::ProgressText(bar));
    ASSERT_NE(text, nullptr) << bar;
    auto* effect = text->Get<ProgressStatusClickEffect>();
    ASSERT_NE(effect, nullptr) << bar;
    EXPECT_TRUE(effect->playAnim) << "shown for the room's first seconds";
    for (const auto& outline : effect->progressRenderer) EXPECT_TRUE(outline) << bar;
  }
}

// A percentage and its dark outlines spin away as one: every outline keeps
// the text's turn (the drawn orientation) through the spin and after it.
TEST_F(MainSceneRoomTest, ABarTextsOutlinesSpinWithIt) {
  SceneObject* text = engine->Find(MainPrefs::ProgressText("Progress_2"));
  auto* effect = text->Get<ProgressStatusClickEffect>();
  const auto expectOutlinesTurnedLikeText = [&](const char* when) {
    for (const auto& outline : effect->progressRenderer) {
      // A quaternion and its negative describe the same turn, so the sign is dropped. A dot
      // product above 0.9999 allows about 1.6 degrees between the two.
      const glm::quat a = outline->transform().localRotation(), b = text->transform().localRotation();
      EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << when;
    }
  };
  int spinning = 0;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    engine->RunFrame(1.0f / 60.0f);
    // Frames outside the spin are skipped, so the comparison is made where a lagging outline would
    // show.
    if (!effect->showAnim) continue;
    ++spinning;
    expectOutlinesTurnedLikeText("mid-spin");
  }
  // Keeps the loop from passing emptily: without enough spinning frames, nothing would have been
  // compared.
  EXPECT_GT(spinning, 30) << "the start-up show spun within 8 s";
  expectOutlinesTurnedLikeText("after the spin");
}

TEST_F(MainSceneRoomTest, SleepMarksMarkerAndBedSitWhereTheBabyUsesThem) {
  // Hidden by the awake baby at its creation.
  SceneObject* marks = engine->FindAny(MainPrefs::GAMEOBJECT_SLEEPING_Z);
  ASSERT_NE(marks, nullptr);
  int count = 0;
  // The marks sit two levels down, each under a holder; a child without the component adds 0 to
  // the count.
  for (const SceneObject* holder : marks->children())
    for (const SceneObject* mark : holder->children()) count += mark->Get<SleepingZ>() != nullptr;
  EXPECT_EQ(count, 3);

  // The same spot at which a baby stored asleep starts, so the bed and the marks have to move
  // along with it.
  const glm::vec3 sleeping{-4.2f, 1.05f, 2.3f};
  EXPECT_LT(glm::length(marks->transform().position() - sleeping), 1.0f) << "above the sleeping baby";
  const SceneObject* mattress = engine->Find("Bed_Mattress");
  ASSERT_NE(mattress, nullptr);
  const glm::vec3 bed = mattress->transform().position();
  EXPECT_NEAR(bed.x, sleeping.x, 0.3f);
  EXPECT_NEAR(bed.z, sleeping.z, 0.3f);
  EXPECT_LT(bed.y, sleeping.y) << "the baby lies on it";

  auto* marker = engine->FindFirst<CirclePoint>();
  ASSERT_NE(marker, nullptr);
  const SceneObject* floor = engine->Find("Floor");
  ASSERT_NE(floor, nullptr);
  // The floor's position is its centre, so half its height is added to reach the surface on which
  // the marker lies.
  const float floorTop = floor->transform().position().y + floor->transform().lossyScale().y / 2.0f;
  EXPECT_NEAR(floorTop, marker->yConst, 0.01f);
}

TEST_F(MainSceneRoomTest, TheLoadingCoverCoversScreensOfEveryShape) {
  const SceneObject* cover = engine->FindAny("Room_Loading");
  ASSERT_NE(cover, nullptr);
  // Covers 16:9, a wider phone, the squarer 4:3 and an upright screen, so a cover fitted to one
  // side alone would leave a gap in one of them.
  for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}, {720, 1520}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    engine->screen().SetSize(width, height);
    const platform::Rect want{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    // No frame runs after the resize, so the rectangle has to follow from the current screen size
    // alone.
    EXPECT_EQ(platform::ScreenRect(*cover), want);
  }
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// Every part a form panel holds lies inside the panel's border (the close
// button alone sits on its corner), on every screen shape: a tile that
// reached past the border looked stuck on from outside.
class FormPanelsTest : public testing::RoomFixture {};

TEST_F(FormPanelsTest, EveryPartOfAFormLiesInsideItsPanelsBorder) {
  // The panel picture's rim at its size, reference pixels: its outline is
  // 8 of its 256 x 192 pixels, drawn 820 x 520.
  constexpr float kRimX = 25.0f, kRimY = 21.0f;
  const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}, {800, 600}};
  for (auto [width, height] : screens) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine = nullptr;
    platform::EngineSetup setup;
    setup.screenWidth = width;
    setup.screenHeight = height;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    LoadRoom();
    const Forms* forms = engine->FindAny("Main")->Get<Forms>();
    ASSERT_NE(forms, nullptr);
    int checked = 0;
    for (const auto& panelRef : forms->forms) {
      const SceneObject* panel = panelRef.get();
      if (!panel) continue;
      const platform::Rect outer = platform::ScreenRect(*panel);
      const float scale = outer.w / panel->Get<platform::UiRect>()->size.x;  // screen pixels per reference pixel
      const float rimX = kRimX * scale, rimY = kRimY * scale;
      // The panel's parts; a stretched rectangle that draws nothing groups
      // parts (a step of a form), which are taken in its place.
      std::vector<const SceneObject*> parts;
      const std::function<void(const SceneObject&)> collect = [&](const SceneObject& holder) {
        for (const SceneObject* part : holder.children()) {
          const auto* rect = part->Get<platform::UiRect>();
          if (rect && rect->stretch && !part->Get<platform::Image>() && !part->Get<platform::Label>())
            collect(*part);
          else
            parts.push_back(part);
        }
      };
      collect(*panel);
      for (const SceneObject* part : parts) {
        if (part->name() == MainPrefs::BUTTON_FORM_OK || !part->Get<platform::UiRect>()) continue;
        SCOPED_TRACE(panel->name() + "/" + part->name());
        const platform::Rect r = platform::ScreenRect(*part);
        EXPECT_GE(r.x, outer.x + rimX - 0.5f);
        EXPECT_LE(r.x + r.w, outer.x + outer.w - rimX + 0.5f);
        EXPECT_GE(r.y, outer.y + rimY - 0.5f);
        EXPECT_LE(r.y + r.h, outer.y + outer.h - rimY + 0.5f);
        ++checked;
      }
    }
    EXPECT_GT(checked, 30);
  }
}

// The level-up reward reads coin, then figure: the figure, written from the
// left of its box, starts clear of the coin.
TEST_F(FormPanelsTest, TheLevelUpCoinStandsLeftOfTheRewardFigure) {
  LoadRoom();
  const SceneObject* coin = engine->FindAny("LevelUp_Coin");
  const SceneObject* figure = engine->FindAny("LevelUp_Reward_Text");
  ASSERT_TRUE(coin && figure);
  ASSERT_EQ(figure->Get<platform::Label>()->alignment, platform::TextAlign::MiddleLeft);
  const platform::Rect c = platform::ScreenRect(*coin), f = platform::ScreenRect(*figure);
  EXPECT_LT(c.x + c.w, f.x) << "the coin ends before the figure begins";
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// The About form's tiles keep their reading order without a hole: when the
// cat badge goes (its promotion used), the tiles after it move up a place.
TEST_F(FormPanelsTest, ATileThatGoesFromTheAboutFormLeavesNoHole) {
  LoadRoom();
  Forms* forms = engine->FindAny("Main")->Get<Forms>();
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_ABOUT));
  engine->RunFrame(0.016f);
  const auto at = [&](std::string_view name) {
    return engine->FindAny(name)->Get<platform::UiRect>()->anchoredPosition();
  };
  const glm::vec2 catPlace = at(MainPrefs::BUTTON_BADGE_CAT), babyPlace = at(MainPrefs::BUTTON_BADGE_BABY);
  const glm::vec2 videoPlace = at(MainPrefs::BUTTON_VIDEO);
  EXPECT_NE(catPlace, babyPlace);

  engine->FindAny(MainPrefs::BUTTON_BADGE_CAT)->SetActive(false);
  engine->RunFrame(0.016f);
  EXPECT_EQ(at(MainPrefs::BUTTON_BADGE_BABY), catPlace) << "the next tile takes the place";
  EXPECT_EQ(at(MainPrefs::BUTTON_VIDEO), babyPlace);
  EXPECT_NE(at(MainPrefs::BUTTON_VIDEO), videoPlace);
  EXPECT_EQ(at(MainPrefs::BUTTON_ABOUT_GAMES), glm::vec2(-285.0f, 10.0f)) << "the tiles before it stay";
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// The games form marks the tiles of the game of the day (the shooter and
// the jumper share one) and no other.
TEST_F(FormPanelsTest, TheGamesFormMarksTheGameOfTheDay) {
  struct Case {
    int gameOfTheDay;
    std::vector<std::string> marked;
  };
  const Case cases[] = {
      {care::CarePrefs::GAME_PING_PONG, {"Game_3"}},
      {care::CarePrefs::GAME_PIG, {"Game_4"}},
      {care::CarePrefs::GAME_PENGUIN, {"Game_2", std::string(MainPrefs::BUTTON_JUMPER)}},
  };
  LoadRoom();
  Forms* forms = engine->FindAny("Main")->Get<Forms>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameOfTheDay);
    engine->prefs().SetInt(care::CarePrefs::PREFS_MONEY_GIFT, c.gameOfTheDay);
    ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_GAMES));
    engine->RunFrame(0.016f);
    for (const std::string& tile :
         std::vector<std::string>{"Game_2", "Game_3", "Game_4", std::string(MainPrefs::BUTTON_JUMPER)}) {
      const SceneObject* mark = engine->FindAny(tile + "_Double");
      ASSERT_NE(mark, nullptr) << tile;
      const bool want = std::find(c.marked.begin(), c.marked.end(), tile) != c.marked.end();
      EXPECT_EQ(mark->activeInHierarchy(), want) << tile;
    }
  }
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// A purchase answers at once: the shop's coin figure drops and a "+1" rises
// from the bought item's tile, then goes; a purchase the coins cannot pay
// for shows none.
TEST_F(FormPanelsTest, APurchaseShowsTheCoinsLeftAndARisingPlusOne) {
  engine->prefs().SetInt(care::CarePrefs::PREFS_FIRST_STRAT, 1);
  engine->prefs().SetInt(care::CarePrefs::PREFS_MONEY, 50);
  LoadRoom();
  Forms* forms = engine->FindAny("Main")->Get<Forms>();
  Shoping* shop = engine->FindAny("Main")->Get<Shoping>();
  ASSERT_TRUE(forms && shop);
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
  engine->RunFrame(0.016f);
  const auto coins = [&] { return engine->FindAny("Shop_Coins")->Get<platform::Label>()->text; };
  SceneObject* milkPop = engine->FindAny("Shop_Pop_Milk");
  SceneObject* diaperPop = engine->FindAny("Shop_Pop_Diaper");
  ASSERT_TRUE(milkPop && diaperPop);
  EXPECT_EQ(coins(), "50");
  EXPECT_FALSE(milkPop->activeSelf());

  ASSERT_TRUE(shop->BuyMilk());
  engine->RunFrame(0.016f);
  EXPECT_EQ(coins(), "30");
  ASSERT_TRUE(milkPop->activeSelf());
  EXPECT_FALSE(diaperPop->activeSelf());
  const float start = milkPop->Get<platform::UiRect>()->anchoredPosition().y;
  Frames(20, 0.016f);
  EXPECT_GT(milkPop->Get<platform::UiRect>()->anchoredPosition().y, start) << "it rises";
  Frames(60, 0.016f);
  EXPECT_FALSE(milkPop->activeSelf()) << "and goes";

  ASSERT_TRUE(shop->BuyDiaper());  // 45 coins are more than 30: the shop shows its hint instead
  engine->RunFrame(0.016f);
  EXPECT_FALSE(diaperPop->activeSelf());
  EXPECT_EQ(coins(), "30");
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// An interface tile answers the touch at once: the click sounds on the
// frame the press lands, before the release and the grow-back run its
// command.
TEST_F(FormPanelsTest, ATileClicksTheMomentItIsTouched) {
  LoadRoom();
  Forms* forms = engine->FindAny("Main")->Get<Forms>();
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_ABOUT));
  engine->RunFrame(0.016f);
  SceneObject* tile = engine->FindAny(MainPrefs::BUTTON_VIDEO);
  ASSERT_NE(tile, nullptr);
  auto* click = tile->Get<PressClick>();
  ASSERT_NE(click, nullptr);
  const auto centre = engine->Use<platform::UiSystem>().ScreenCenterOf(*tile);
  ASSERT_TRUE(centre.has_value());
  auto* voice = engine->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<platform::AudioSource>();
  ASSERT_NE(voice, nullptr);
  EXPECT_FALSE(voice->isPlaying());
  engine->input().FeedPointerDown(*centre);
  engine->RunFrame(0.016f);
  EXPECT_EQ(click->clicks, 1) << "on the touch, not the release";
  EXPECT_TRUE(voice->isPlaying());
  engine->RunFrame(0.016f);
  EXPECT_EQ(click->clicks, 1) << "once per touch";
  engine->input().FeedPointerUp();
  engine->RunFrame(0.016f);
  EXPECT_EQ(click->clicks, 1);
}

}  // namespace
}  // namespace room
