// The room's answers to care: hearts after a feeding or a change, sparkles
// when a need bar fills (held while the bars are out of sight), the coin
// pop when coins are won, each with its sound; and the window's day and night.
#include "room/hud/care_answers.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "care/main.h"
#include "care/progress.h"
#include "platform/media/audio.h"
#include "platform/media/particles.h"
#include "platform/media/rendering.h"
#include "platform/media/scene_tint.h"
#include "platform/ui/ui.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/hud/coin_pop.h"
#include "room/hud/hud_layer.h"
#include "room/main_prefs.h"
#include "room/scene/day_window.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

using testing::kDt;

// Keeps every burst asked, as the desktop's particle system would get them.
struct Bursts final : platform::ParticleService {
  void Burst(const platform::BurstRequest& request) override { got.push_back(request); }
  int Count(std::string_view effect) const {
    return static_cast<int>(std::count_if(got.begin(), got.end(), [&](const auto& r) { return r.effect == effect; }));
  }
  std::vector<platform::BurstRequest> got;
};

class CareAnswersTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    engine->Use<platform::Particles>().SetService(bursts);
    LoadRoom(kDt);
    answers = engine->Find("Care_Answers")->Get<CareAnswers>();
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
    main = engine->Find(MainPrefs::GAMEOBJECT_MAIN)->Get<care::Main>();
    ASSERT_NE(answers, nullptr);
    baby->forms->HideForms();  // the day's reward form
    engine->RunFrame(kDt);
    (void)engine->Use<platform::Audio>().TakeEvents();
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) {
      if (done()) return true;
      engine->RunFrame(kDt);
    }
    return done();
  }
  // The sounds the answers started since the last call.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const platform::AudioEvent& e : engine->Use<platform::Audio>().TakeEvents())
      if (e.objectName == "Care_Answers" && e.kind == platform::AudioEvent::Kind::OneShot) names.push_back(e.clip.name);
    return names;
  }
  std::shared_ptr<Bursts> bursts = std::make_shared<Bursts>();
  CareAnswers* answers = nullptr;
  MainBaby* baby = nullptr;
  care::Main* main = nullptr;
};

TEST_F(CareAnswersTest, LoadingTheRoomAnswersNothing) {
  EXPECT_TRUE(bursts->got.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(answers->coinPops(), 0);
}

// The milk bar fills while the drinking view hides the bars: its sparkles
// wait for the room view, and come with the hearts.
TEST_F(CareAnswersTest, AFeedingEndsInHeartsAtTheBabyAndTheMilkBarSparklesOnceSeen) {
  baby->StartMilking();
  care::Progress* milk = baby->progress[MainPrefs::PROGRESS_MILK].get();
  ASSERT_TRUE(RunUntil([&] { return milk->progress >= answers->fullAt; }, 10.0f));
  engine->RunFrame(kDt);
  ASSERT_TRUE(baby->isMilking);
  EXPECT_FALSE(HudLayer::Of(*engine)->Shown());
  EXPECT_EQ(bursts->Count("care_sparkles"), 0) << "sparkles nobody sees";
  ASSERT_TRUE(RunUntil([&] { return !baby->isMilking; }, 10.0f));
  engine->RunFrame(kDt);
  ASSERT_EQ(bursts->Count("care_hearts"), 1);
  ASSERT_EQ(bursts->Count("care_sparkles"), 1);
  const auto& hearts =
      *std::find_if(bursts->got.begin(), bursts->got.end(), [](auto& r) { return r.effect == "care_hearts"; });
  EXPECT_LT(glm::distance(hearts.position, baby->transform().position() + answers->heartsOffset), 0.05f);
  const auto& sparkles =
      *std::find_if(bursts->got.begin(), bursts->got.end(), [](auto& r) { return r.effect == "care_sparkles"; });
  EXPECT_EQ(sparkles.position, milk->transform().position());
  std::vector<std::string> sounds = Sounds();
  std::sort(sounds.begin(), sounds.end());
  EXPECT_EQ(sounds, (std::vector<std::string>{"care_hearts", "care_sparkle"}));
  // A full bar that stays full sparkles no more.
  for (int i = 0; i < 60; ++i) engine->RunFrame(kDt);
  EXPECT_EQ(bursts->Count("care_sparkles"), 1);
}

TEST_F(CareAnswersTest, AChangeThatEndsBringsHeartsOneThatHasNotEndedNone) {
  baby->StartChangeDiaper();
  for (int i = 0; i < 30; ++i) engine->RunFrame(kDt);
  ASSERT_TRUE(baby->isChangingDiapers);
  EXPECT_EQ(bursts->Count("care_hearts"), 0);
  baby->isChangingDiapers = false;  // as the change does once the fresh diaper is on
  engine->RunFrame(kDt);
  EXPECT_EQ(bursts->Count("care_hearts"), 1);
}

TEST_F(CareAnswersTest, CoinsWonPopUpCountingToTheirSumAndCoinsSpentDoNot) {
  CoinPop* pop = answers->coinPop.get();
  ASSERT_NE(pop, nullptr);
  SceneObject* badge = pop->badge.get();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->activeSelf());
  main->money += 40;
  engine->RunFrame(kDt);
  EXPECT_TRUE(pop->running());
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"care_coin"});
  // Counting up: never past the sum, rising, at the sum by the end of the count.
  int last = pop->shown();
  for (float t = 0.0f; t < pop->countSeconds; t += kDt) {
    engine->RunFrame(kDt);
    EXPECT_GE(pop->shown(), last);
    EXPECT_LE(pop->shown(), 40);
    last = pop->shown();
  }
  engine->RunFrame(kDt);
  EXPECT_EQ(pop->shown(), 40);
  EXPECT_EQ(pop->label->text, "+40");
  // More while it shows counts on from there.
  main->money += 10;
  engine->RunFrame(kDt);
  EXPECT_EQ(pop->total(), 50);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"care_coin"});
  ASSERT_TRUE(RunUntil([&] { return !pop->running(); }, 3.0f));
  EXPECT_FALSE(badge->activeSelf());
  main->money -= 30;  // a purchase
  engine->RunFrame(kDt);
  EXPECT_FALSE(pop->running());
  EXPECT_EQ(answers->coinPops(), 2);
  EXPECT_TRUE(Sounds().empty());
}

// ---- The window ----

class DayWindowTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      SceneObject& glass = e.CreateObject("Pane");
      pane = &glass.Add<platform::Renderer>();
      tint = &glass.Add<platform::SceneTint>();
      light = &e.CreateObject("Light").Add<platform::Light>();
      window = &glass.Add<DayWindow>();
      window->light = light;
      visitTint = &e.CreateObject("Visit_Camera").Add<platform::SceneTint>();
      window->visitTints.emplace_back(visitTint);
    });
  }
  platform::Renderer* pane = nullptr;
  platform::Light* light = nullptr;
  platform::SceneTint* tint = nullptr;
  platform::SceneTint* visitTint = nullptr;
  DayWindow* window = nullptr;
};

TEST_F(DayWindowTest, ShowsTheSkyOfTheDeviceClocksHour) {
  const struct {
    int hour, minute;
    bool day;
  } cases[] = {{0, 0, false},  {6, 59, false}, {7, 0, true},   {12, 0, true},
               {18, 59, true}, {19, 0, false}, {23, 59, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    clock->Set(testing::At(2024, 3, 1, c.hour, c.minute));
    engine->RunFrame(kDt);
    EXPECT_EQ(window->isDay(), c.day);
    EXPECT_EQ(pane->material.mainTexture, c.day ? window->dayPicture : window->nightPicture);
    EXPECT_EQ(light->color, c.day ? window->dayLight : window->nightLight);
    EXPECT_FLOAT_EQ(light->intensity, c.day ? window->dayIntensity : window->nightIntensity);
    EXPECT_EQ(tint->color, c.day ? window->dayTint : window->nightTint) << "its own tint, found at scene start";
    EXPECT_EQ(visitTint->color, tint->color) << "a visit camera's tint follows the room's";
  }
}

TEST_F(DayWindowTest, TurnsAsTheClockRunsPastNightfall) {
  clock->Set(testing::At(2024, 3, 1, 18, 59, 59));
  engine->RunFrame(kDt);
  EXPECT_EQ(pane->material.mainTexture, "room_window_day");
  clock->Advance(1.0);
  engine->RunFrame(kDt);
  EXPECT_EQ(pane->material.mainTexture, "room_window_night");
}

}  // namespace
}  // namespace room
