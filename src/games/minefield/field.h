#pragma once
// The minefield's field: its generator (SpawnSystem), the mine and coin
// markers, the drifting clouds and the one-shot effects.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace minefield {

class LandminesMain;

// SpawnSystem: builds the field once, at its creation, with the medium row
// step. Mines: one per row y = startMinePos, +h, ... while y < density, at a
// random x in [-maxPos, maxPos]. Coins: one per row, x drawn first, then a
// height from y - 2 to y + 1 (whole units). Every copy takes its template's
// rotation and the generator's own z. 5..497 by 3 gives 165 of each.
class SpawnSystem : public platform::ComponentOf<SpawnSystem> {
 public:
  static constexpr std::string_view kTypeName = "SpawnSystem";

  platform::Ref<platform::SceneObject> landmine, coin;  // templates
  int startMinePos = 5;                                 // height of the first row, world units
  int density = 500;                                    // rows stop below this height, world units
  float maxPos = 3.0f;                                  // half-width of the field, world units, >= 0

  // Builds the field with row step `hardness` (world units, >= 1).
  void SpawnLandmines(int hardness);

  void OnCreate() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

// Landmine, Coin: markers that name their object "Landmine" / "Coin" on
// their first frame (copies start as "...(Clone)"). A coin reacts to nothing
// but the balloon (which collects it): a coin spawned touching a mine, a
// coin or a wall stays.
class Landmine : public platform::ComponentOf<Landmine> {
 public:
  static constexpr std::string_view kTypeName = "Landmine";
  void OnFrame() override;
};

class Coin : public platform::ComponentOf<Coin> {
 public:
  static constexpr std::string_view kTypeName = "Coin";
  void OnFrame() override;
};

// Clouds: drifts down its own y at 1 unit per second unless the game is
// paused; below local y -maxY it reappears at +maxY at a random local x in
// [-maxX, maxX], its scale set on one of four equally likely ways: x -15,
// y -3, x 15 or y 3 (mirrored or not); z and the other axis stay.
class Clouds : public platform::ComponentOf<Clouds> {
 public:
  static constexpr std::string_view kTypeName = "Clouds";

  float maxX = 3.0f;  // world units
  float maxY = 9.0f;  // world units
  float scaleX = 15.0f;
  float scaleY = 3.0f;
  glm::vec3 cloudsPos{0.0f}, cloudsScale{1.0f};
  platform::Ref<LandminesMain> main;

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

// OneShotEffect: an effect copy (a burst, a coin's sparkle) that removes its
// object `lifetime` seconds of game time after it appears, growing from
// `startScale` to `endScale` times its own scale as it fades.
class OneShotEffect : public platform::ComponentOf<OneShotEffect> {
 public:
  static constexpr std::string_view kTypeName = "OneShotEffect";

  float lifetime = 0.6f;  // seconds, > 0
  float startScale = 0.6f, endScale = 1.6f;
  float age = 0.0f;
  glm::vec3 restScale{1.0f};

  void OnCreate() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace minefield
