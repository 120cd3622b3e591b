// The game's particle effects: each has a painted picture of its own and a
// definition that needs no clamping, and the pictures they and the room's
// window name look like what they stand for.
#include "art/game_particles.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "picture_difference.h"

namespace art {
namespace {

using platform::desktop::EmitterDef;
using platform::desktop::Picture;

// The mean channel difference of two pictures of one size, 0..255.
double MeanDifference(const Picture& a, const Picture& b) {
  return static_cast<double>(testing::Difference(a, b)) / static_cast<double>(a.rgba.size());
}

TEST(GameParticleEffects, EachIsDefinedSafelyWithAPaintedPictureOfItsOwn) {
  std::set<std::string> pictures;
  for (const GameParticleEffect& effect : GameParticleEffects()) {
    SCOPED_TRACE(std::string(effect.name));
    const EmitterDef& def = effect.def;
    const EmitterDef safe = platform::desktop::SafeEmitter(def);
    EXPECT_EQ(safe.count, def.count);
    EXPECT_EQ(safe.lifetime, def.lifetime);
    EXPECT_EQ(safe.startSize, def.startSize);
    EXPECT_EQ(safe.endSize, def.endSize);
    ASSERT_NE(FindGamePictureFamily(def.picture), nullptr) << def.picture << " would be a labelled placeholder";
    EXPECT_TRUE(pictures.insert(def.picture).second) << "two effects, one picture";
  }
  platform::desktop::ParticleSystem system;
  RegisterGameParticles(system);
  for (const char* name : {"care_hearts", "care_sparkles"}) EXPECT_NE(system.Find(name), nullptr) << name;
}

TEST(GameParticleEffects, DayAndNightWindowsAndTheParticlesLookApart) {
  EXPECT_GT(MeanDifference(PaintGamePicture("room_window_day"), PaintGamePicture("room_window_night")), 40.0);
  EXPECT_GT(MeanDifference(PaintGamePicture("particle_heart"), PaintGamePicture("particle_sparkle")), 20.0);
}

}  // namespace
}  // namespace art
