#pragma once
// The game's sounds: a synthesised recipe for every sound name the scenes
// use, and a cache handing them to the desktop mixer.
//
// Every recipe gives the same samples on every run (seeded noise), lasts its
// table length exactly, starts and ends at silence, and peaks below full
// scale.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/desktop/sound_mixer.h"
#include "platform/desktop/sound_synth.h"

namespace art {

struct GameSoundRecipe {
  std::string_view name;
  double seconds;  // length of the sound, > 0
  float peak;      // loudest sample after normalising, 0..1
  void (*fill)(std::span<float> samples, int sampleRate);  // adds the sound into silence
};

// Every recipe, in a fixed order; lives for the program.
std::span<const GameSoundRecipe> GameSoundRecipes();
// The recipe called `name`, or null.
const GameSoundRecipe* FindGameSoundRecipe(std::string_view name);
// Synthesises a recipe at `sampleRate` (8000..192000, clamped).
platform::desktop::PcmBuffer Synthesize(const GameSoundRecipe& recipe, int sampleRate);

// The sounds by name, each made on first request and kept; not thread-safe
// (the mixer asks from the game's thread).
class GameSounds {
 public:
  explicit GameSounds(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  // The sound called `name`, or null when no recipe has that name.
  platform::desktop::SharedPcm Find(std::string_view name);
  // Makes every sound now, so none is built during play.
  void PrepareAll();
  // Find() for the mixer; this object must outlive the mixer.
  platform::desktop::SoundProvider Provider();

 private:
  int sampleRate_;
  std::map<std::string, platform::desktop::SharedPcm, std::less<>> made_;
};

}  // namespace art
