// The game's sound recipes: every sound the scenes name has one of about the
// scene's length, and each comes out clean (finite, within full scale,
// silent at its ends, the same on every run).
#include "art/game_sounds.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "games/minefield/baloon.h"
#include "games/minefield/landmines_main.h"
#include "games/shooter/flying_objects.h"
#include "games/shooter/pig_player.h"
#include "games/soccer/animation_ball.h"
#include "games/soccer/soccer_menus.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "room/baby/main_baby.h"
#include "room/hud/care_answers.h"
#include "room/placeholders/video_ad_control.h"
#include "room/shop/shoping.h"

namespace art {
namespace {

using platform::AudioClip;
using platform::desktop::PcmBuffer;

constexpr int kRate = 48000;

TEST(SoundRecipesTest, EverySoundIsCleanAndAsLongAsItsRecipe) {
  std::set<std::string_view> names;
  for (const GameSoundRecipe& recipe : GameSoundRecipes()) {
    SCOPED_TRACE(std::string(recipe.name));
    EXPECT_TRUE(names.insert(recipe.name).second) << "two recipes of one name";
    const PcmBuffer pcm = Synthesize(recipe, kRate);
    EXPECT_EQ(pcm.sampleRate, kRate);
    // One sample of slack, about 0.00002 s at 48000, leaves room for rounding the length to a
    // whole number of samples.
    EXPECT_NEAR(pcm.seconds(), recipe.seconds, 1.0 / kRate);
    float peak = 0.0f;
    for (float s : pcm.samples) {
      // This has to come before the peak is taken: std::max(peak, NaN) keeps peak, because the
      // comparison with NaN is false, so the peak checks after the loop would not notice a NaN.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    // Checked apart from the recipe's own peak: a recipe that asked for 1.2 could meet the next
    // line and still clip.
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(peak, recipe.peak, 1e-4f);  // it makes a sound, normalised
    // No click where it starts or stops (a loop joins its end to its start).
    EXPECT_LT(std::abs(pcm.samples.front()), 1e-3f);
    EXPECT_LT(std::abs(pcm.samples.back()), 1e-3f);
    // Compares the floats exactly, so noise that differs from call to call, or state left over
    // from the first call, fails here.
    EXPECT_EQ(Synthesize(recipe, kRate).samples, pcm.samples) << "not the same twice";
    // A second rate shows up a sample count tied to 48000: one second's worth of those samples
    // would last about 2.18 s at 22050.
    EXPECT_NEAR(Synthesize(recipe, 22050).seconds(), recipe.seconds, 1.0 / 22050);
  }
}

TEST(SoundRecipesTest, TheBabysLaughsDifferFromEachOther) {
  std::vector<std::vector<float>> laughs;
  for (int i = 0; i < 5; ++i) {
    const GameSoundRecipe* recipe = FindGameSoundRecipe("baby_laugh_" + std::to_string(i));
    ASSERT_NE(recipe, nullptr) << i;
    laughs.push_back(Synthesize(*recipe, kRate).samples);
    // Compares with the earlier laughs only, so the five give ten pairs, each taken once. Vectors
    // of different length count as different.
    for (int j = 0; j < i; ++j) EXPECT_NE(laughs[i], laughs[j]) << i << " and " << j;
  }
}

TEST(SoundRecipesTest, TheCacheMakesASoundOnceAndKnowsNoOtherNames) {
  GameSounds sounds(kRate);
  const auto click = sounds.Find("button_click");
  ASSERT_NE(click, nullptr);
  // Compares the handles, not the samples: a second synthesis would give an equal sound at another
  // address and fail.
  EXPECT_EQ(sounds.Find("button_click"), click);
  EXPECT_EQ(sounds.Provider()("button_click"), click);
  EXPECT_EQ(sounds.Find("no_such_sound"), nullptr);
  EXPECT_EQ(sounds.Find(""), nullptr);
  EXPECT_EQ(FindGameSoundRecipe("Button_Click"), nullptr);
}

// Every sound a scene of the game names, with the length the scene gives it:
// the clips of its audio sources and the clips its components keep to play.
std::map<std::string, double> ClipsOfEveryScene() {
  std::map<std::string, double> clips;
  // Keeps one length per name: when several components carry the same clip name, the one visited
  // last sets it. Which scene it came from is not kept, so the checks by name look across all
  // scenes.
  auto note = [&](const AudioClip& clip) {
    if (!clip.empty()) clips[clip.name] = clip.lengthSeconds;
  };
  for (const platform::SceneEntry& scene : app::GameScenes()) {
    // A new engine per scene keeps one scene's objects from being counted with the next.
    platform::Engine engine;
    engine.SetSceneList(app::GameScenes());
    EXPECT_TRUE(engine.LoadSceneNow(scene.index)) << scene.name;
    // A frame of zero length lets the scene-start steps run, so clips set there are seen too,
    // without moving time on.
    engine.RunFrame(0.0f);
    for (const auto& object : engine.objects()) {
      // The scan knows only the fields listed here. A component that gains a sound needs a line of
      // its own, or that sound goes unchecked unless an audio source also carries it.
      for (const platform::AudioSource* source : object->GetAll<platform::AudioSource>()) note(source->clip);
      for (const room::MainBaby* baby : object->GetAll<room::MainBaby>()) {
        note(baby->click);
        for (const AudioClip& clip : baby->babyClickAudio) note(clip);
      }
      for (const room::Shoping* shop : object->GetAll<room::Shoping>()) note(shop->buySound);
      for (const room::CareAnswers* answers : object->GetAll<room::CareAnswers>()) {
        note(answers->heartsSound);
        note(answers->sparkleSound);
        note(answers->coinSound);
      }
      for (const room::VideoAdControl* ads : object->GetAll<room::VideoAdControl>()) note(ads->winSound);
      for (const shooter::PigPlayer* ship : object->GetAll<shooter::PigPlayer>()) {
        note(ship->rocketSound);
        note(ship->clickSound);
      }
      for (const shooter::AnimationCoin* coin : object->GetAll<shooter::AnimationCoin>()) note(coin->pickCoin);
      for (const shooter::AnimationEnemyShip* enemy : object->GetAll<shooter::AnimationEnemyShip>())
        note(enemy->deathSound);
      for (const shooter::AnimationEnemyBullet* shot : object->GetAll<shooter::AnimationEnemyBullet>())
        note(shot->audioShoot);
      for (const soccer::AnimationBall* ball : object->GetAll<soccer::AnimationBall>()) {
        note(ball->audioHit);
        note(ball->audioGooalFans);
        note(ball->audioLose);
      }
      for (const soccer::SoccerRayCast* taps : object->GetAll<soccer::SoccerRayCast>()) note(taps->clickAudio);
      for (const minefield::Baloon* balloon : object->GetAll<minefield::Baloon>())
        for (const AudioClip& clip : balloon->sounds) note(clip);
      for (const minefield::LandminesMain* main : object->GetAll<minefield::LandminesMain>()) note(main->clickSound);
    }
  }
  return clips;
}

TEST(SoundRecipesTest, EverySoundTheScenesNameHasARecipeOfItsLength) {
  const std::map<std::string, double> clips = ClipsOfEveryScene();
  // The room's own sounds, so an empty scan cannot pass.
  for (const char* name : {"button_click", "baby_laugh_0", "baby_laugh_4", "baby_footsteps", "shop_buy", "care_hearts",
                           "care_sparkle", "care_coin"})
    EXPECT_TRUE(clips.contains(name)) << name << " is no longer in the room";
  for (const char* name : {"laser", "rocket", "explosion", "coin", "game_over"})
    EXPECT_TRUE(clips.contains(name)) << name << " is no longer in the shooter";
  for (const char* name : {"soccer_bounce", "goal_crowd", "soccer_whistle"})
    EXPECT_TRUE(clips.contains(name)) << name << " is no longer on the soccer table";
  for (const char* name : {"minefield_music", "burst"})
    EXPECT_TRUE(clips.contains(name)) << name << " is no longer in the minefield";
  for (const auto& [name, seconds] : clips) {
    const GameSoundRecipe* recipe = FindGameSoundRecipe(name);
    ASSERT_NE(recipe, nullptr) << "no recipe for \"" << name << "\"";
    // A length of 0 in the scene leaves only the recipe's existence to check. Otherwise 10% either
    // way passes: for a clip of 2 s, a recipe from about 1.8 to 2.2 s.
    if (seconds > 0.0) {
      EXPECT_NEAR(recipe->seconds, seconds, 0.1 * seconds) << name;
    }
  }
}

}  // namespace
}  // namespace art
