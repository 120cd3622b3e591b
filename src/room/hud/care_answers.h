#pragma once
// CareAnswers: the room answers the player's care, for the eye and the ear
// only (nothing here changes a figure, a form or a random draw, so the
// runner's readings stay as they are):
//   - hearts rise from the baby when a feeding or a diaper change ends;
//   - sparkles burst round a need bar that fills (reaches `fullAt` from
//     below); a bar that fills while the heads-up layer is out of sight (the
//     drinking view) sparkles when the layer shows again;
//   - the coin pop (CoinPop) shows when the household's coins grow (won in
//     a game, a level-up, a video, the daily gift).
// Each answer plays its soft sound once on `audio`. The first frame only
// takes the figures as they stand, so loading the room answers nothing.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/audio.h"

namespace care {
class Main;
class Progress;
}  // namespace care

namespace room {

class MainBaby;
class CoinPop;
class HudLayer;

class CareAnswers : public platform::ComponentOf<CareAnswers> {
 public:
  static constexpr std::string_view kTypeName = "CareAnswers";

  platform::Ref<MainBaby> baby;                     // its feedings and changes
  platform::Ref<care::Main> main;                   // its coins
  std::vector<platform::Ref<care::Progress>> bars;  // the need bars that sparkle when full
  platform::Ref<CoinPop> coinPop;                   // shown when the coins grow
  platform::Ref<HudLayer> layer;                    // where the bars are seen; empty: always seen
  platform::Ref<platform::AudioSource> audio;       // plays the answers' sounds

  std::string heartsEffect = "care_hearts";  // particle effects (platform/media/particles.h)
  std::string sparklesEffect = "care_sparkles";
  platform::AudioClip heartsSound{"care_hearts", 0.7};
  platform::AudioClip sparkleSound{"care_sparkle", 0.5};
  platform::AudioClip coinSound{"care_coin", 0.4};
  glm::vec3 heartsOffset{0.0f, 0.9f, 0.0f};  // world units above the baby's origin: its head
  float fullAt = 100.0f;                     // bar points, 0..100.9: a bar reaching this is full

  // Answers given so far in this scene.
  int heartsShown() const { return hearts_; }
  int sparklesShown() const { return sparkles_; }
  int coinPops() const { return coins_; }

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Hearts();
  void Sparkles(const care::Progress& bar);
  void Play(const platform::AudioClip& sound);

  bool primed_ = false;
  bool wasMilking_ = false, wasChanging_ = false;
  int money_ = 0;
  std::vector<float> barValues_;
  std::vector<bool> sparklesDue_;  // filled while the layer was out of sight
  int hearts_ = 0, sparkles_ = 0, coins_ = 0;
};

}  // namespace room
