// The game's sound recipes: every sound the scenes name has one of about the
// scene's length, and each comes out clean (finite, within full scale,
// silent at its ends, the same on every run). Also the mute key.
#include "game_sounds.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "platform/audio.h"
#include "platform/scene_object.h"
#include "room/main_baby.h"
#include "room/shoping.h"
#include "room/video_ad_control.h"

namespace desktop_app {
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
    EXPECT_NEAR(pcm.seconds(), recipe.seconds, 1.0 / kRate);
    float peak = 0.0f;
    for (float s : pcm.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(peak, recipe.peak, 1e-4f);  // it makes a sound, normalised
    // No click where it starts or stops (a loop joins its end to its start).
    EXPECT_LT(std::abs(pcm.samples.front()), 1e-3f);
    EXPECT_LT(std::abs(pcm.samples.back()), 1e-3f);
    EXPECT_EQ(Synthesize(recipe, kRate).samples, pcm.samples) << "not the same twice";
    EXPECT_NEAR(Synthesize(recipe, 22050).seconds(), recipe.seconds, 1.0 / 22050);
  }
}

TEST(SoundRecipesTest, TheBabysLaughsDifferFromEachOther) {
  std::vector<std::vector<float>> laughs;
  for (int i = 0; i < 5; ++i) {
    const GameSoundRecipe* recipe = FindGameSoundRecipe("baby_laugh_" + std::to_string(i));
    ASSERT_NE(recipe, nullptr) << i;
    laughs.push_back(Synthesize(*recipe, kRate).samples);
    for (int j = 0; j < i; ++j) EXPECT_NE(laughs[i], laughs[j]) << i << " and " << j;
  }
}

TEST(SoundRecipesTest, TheCacheMakesASoundOnceAndKnowsNoOtherNames) {
  GameSounds sounds(kRate);
  const auto click = sounds.Find("button_click");
  ASSERT_NE(click, nullptr);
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
  auto note = [&](const AudioClip& clip) {
    if (!clip.empty()) clips[clip.name] = clip.lengthSeconds;
  };
  for (const platform::SceneEntry& scene : app::GameScenes()) {
    platform::Engine engine;
    engine.SetSceneList(app::GameScenes());
    EXPECT_TRUE(engine.LoadSceneNow(scene.index)) << scene.name;
    engine.RunFrame(0.0f);
    for (const auto& object : engine.objects()) {
      for (const platform::AudioSource* source : object->GetAll<platform::AudioSource>()) note(source->clip);
      for (const room::MainBaby* baby : object->GetAll<room::MainBaby>()) {
        note(baby->click);
        for (const AudioClip& clip : baby->babyClickAudio) note(clip);
      }
      for (const room::Shoping* shop : object->GetAll<room::Shoping>()) note(shop->buySound);
      for (const room::VideoAdControl* ads : object->GetAll<room::VideoAdControl>()) note(ads->winSound);
    }
  }
  return clips;
}

TEST(SoundRecipesTest, EverySoundTheScenesNameHasARecipeOfItsLength) {
  const std::map<std::string, double> clips = ClipsOfEveryScene();
  // The room's own sounds, so an empty scan cannot pass.
  for (const char* name : {"button_click", "baby_laugh_0", "baby_laugh_4", "baby_footsteps", "shop_buy"})
    EXPECT_TRUE(clips.contains(name)) << name << " is no longer in the room";
  for (const auto& [name, seconds] : clips) {
    const GameSoundRecipe* recipe = FindGameSoundRecipe(name);
    ASSERT_NE(recipe, nullptr) << "no recipe for \"" << name << "\"";
    if (seconds > 0.0) {
      EXPECT_NEAR(recipe->seconds, seconds, 0.1 * seconds) << name;
    }
  }
}

// ---------------------------------------------------------------- mute key

SDL_Event Key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(MuteKeyTest, OnlyAFreshPlainMPressToggles) {
  platform::Engine engine;
  struct Case {
    const char* what;
    SDL_Event event;
    bool toggles;
  };
  const Case cases[] = {
      {"M", Key(SDL_KEYDOWN, SDLK_m), true},
      {"Shift+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_LSHIFT), true},
      {"M held", Key(SDL_KEYDOWN, SDLK_m, KMOD_NONE, true), false},
      {"M let go", Key(SDL_KEYUP, SDLK_m), false},
      {"Ctrl+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL), false},
      {"Alt+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_RALT), false},
      {"N", Key(SDL_KEYDOWN, SDLK_n), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMuteToggle(c.event, engine), c.toggles) << c.what;
}

TEST(MuteKeyTest, MIsTextWhileTheOnScreenKeyboardIsOpen) {
  platform::Engine engine;
  const SDL_Event m = Key(SDL_KEYDOWN, SDLK_m);
  auto keyboard = engine.input().OpenKeyboard("Emma");
  EXPECT_FALSE(IsMuteToggle(m, engine));
  keyboard->active = false;  // typed and closed
  EXPECT_TRUE(IsMuteToggle(m, engine));
}

}  // namespace
}  // namespace desktop_app
