#pragma once
// Tweens: a value of a target animated to an end value over a duration with
// an easing curve, driven by the frame loop.
//
// Rules shared by every tween:
//   - Time is game time, advanced in the animation stage: a time scale of 0
//     holds tweens. A tween made during a frame starts running in the next.
//   - The start value is the target's value when the tween is made.
//   - `loops` runs the tween that many times, each loop restarting from the
//     start value; -1 loops forever; 0 and values below -1 are taken as 1.
//   - When the last loop ends the target holds exactly the end value, then
//     `onComplete` runs once (in the animation stage). It may start, cancel
//     or remove anything, including the tween's target.
//   - A tween whose target (object or component) is removed ends silently:
//     no value is written and onComplete does not run. Hidden targets keep
//     tweening.
//   - Durations are seconds, any length; negative or not finite ones are
//     taken as 0, and a zero-length loop ends at the tween's first step.
//   - Several tweens may animate the same target; the one made last writes last.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {

class Image;

enum class Ease { Linear, QuadraticOut, BounceOut };
const char* EaseName(Ease ease);

// Identifies one tween; 0 is never a tween.
using TweenId = std::uint64_t;

struct TweenState;  // inside tweens.cpp

class Tweens : public EngineSystem {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  void AnimationStage(Engine& engine) override;

  // Animates the object's local position to `to`. 0 (nothing made) for an
  // empty target.
  TweenId TweenLocalPosition(Ref<SceneObject> target, glm::vec3 to, float seconds, Ease ease, int loops = 1,
                             std::function<void()> onComplete = {});
  // Animates the image's colour (rgba) to `to`. 0 for an empty target.
  TweenId TweenImageColor(Ref<Image> target, glm::vec4 to, float seconds, Ease ease, int loops = 1,
                          std::function<void()> onComplete = {});
  // Animates a value from `from` to `to`, handing each step's value to
  // `set`. The tween belongs to `owner` and ends silently with it. 0 for an
  // empty owner or setter.
  TweenId TweenFloat(Ref<SceneObject> owner, float from, float to, std::function<void(float)> set, float seconds,
                     Ease ease, int loops = 1, std::function<void()> onComplete = {});

  // Ends a tween where it stands, without its callback. False when it has
  // already ended or never existed.
  bool Cancel(TweenId id);
  // Cancels every tween of `object` and of its components; returns how many.
  int CancelAll(const SceneObject& object);
  // True while the tween runs (made and neither finished, cancelled nor orphaned).
  bool IsRunning(TweenId id) const;
  std::size_t runningCount() const;

 private:
  TweenId Add(std::unique_ptr<TweenState> tween);
  Engine* engine_;
  TweenId nextId_ = 1;
  std::vector<std::unique_ptr<TweenState>> tweens_;
};

}  // namespace platform
