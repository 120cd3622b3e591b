// tweeny's header uses uint16_t without including <cstdint>; it must come first.
#include <cstdint>
#include <tweeny/tweeny.h>

#include "platform/media/tweens.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

// The easing curve runs over one fixed tweeny segment whatever the tween's
// length: a segment may last at most 65,535 ms, and tweeny samples a segment
// in whole ticks, so the longest segment gives the finest sampling. Progress
// is measured by us in game seconds and mapped onto the segment.
constexpr std::uint32_t kCurveTicks = 65535;

tweeny::tween<float> MakeCurve(Ease ease) {
  auto curve = tweeny::from(0.0f).to(1.0f).during(kCurveTicks);
  switch (ease) {
    case Ease::Linear: curve.via(tweeny::easing::linear); break;
    case Ease::QuadraticOut: curve.via(tweeny::easing::quadraticOut); break;
    case Ease::BounceOut: curve.via(tweeny::easing::bounceOut); break;
  }
  return curve;
}

double SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }
int SafeLoops(int loops) { return loops == -1 || loops >= 1 ? loops : 1; }

}  // namespace

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::QuadraticOut: return "QuadraticOut";
    case Ease::BounceOut: return "BounceOut";
  }
  return "Linear";
}

struct TweenState {
  TweenId id = 0;
  Ref<SceneObject> owner;  // the object the tween belongs to (CancelAll)
  Ref<Tracked> target;     // its removal ends the tween silently
  // Writes the value at eased fraction e; e == 1 must give the end value exactly.
  std::function<void(float e)> apply;
  std::function<void()> onComplete;
  tweeny::tween<float> curve;
  double duration = 0.0;
  double elapsed = 0.0;  // within the current loop
  int loopsLeft = 1;     // -1: forever
  std::uint64_t startFrame = 0;
  bool done = false;

  float Eased(double progress) { return curve.seek(static_cast<float>(std::clamp(progress, 0.0, 1.0)), true); }
};

Tweens::Tweens(Engine& engine) : engine_(&engine) {}
Tweens::~Tweens() = default;

TweenId Tweens::Add(std::unique_ptr<TweenState> tween) {
  tween->id = nextId_++;
  tween->startFrame = engine_->time().frameCount();
  const TweenId id = tween->id;
  tweens_.push_back(std::move(tween));
  return id;
}

namespace {
std::unique_ptr<TweenState> NewTween(float seconds, Ease ease, int loops, std::function<void()> onComplete) {
  auto t = std::make_unique<TweenState>();
  t->curve = MakeCurve(ease);
  t->duration = SafeSeconds(seconds);
  t->loopsLeft = SafeLoops(loops);
  t->onComplete = std::move(onComplete);
  return t;
}
}  // namespace

TweenId Tweens::TweenLocalPosition(Ref<SceneObject> target, glm::vec3 to, float seconds, Ease ease, int loops,
                                   std::function<void()> onComplete) {
  if (!target) return 0;
  auto t = NewTween(seconds, ease, loops, std::move(onComplete));
  const glm::vec3 from = target->transform().localPosition();
  t->owner = target;
  t->target = target;
  t->apply = [target, from, to](float e) { target->transform().SetLocalPosition(glm::mix(from, to, e)); };
  return Add(std::move(t));
}

TweenId Tweens::TweenImageColor(Ref<Image> target, glm::vec4 to, float seconds, Ease ease, int loops,
                                std::function<void()> onComplete) {
  if (!target) return 0;
  auto t = NewTween(seconds, ease, loops, std::move(onComplete));
  const glm::vec4 from = target->color;
  t->owner = Ref<SceneObject>(&target->object());
  t->target = target;
  t->apply = [target, from, to](float e) { target->color = glm::mix(from, to, e); };
  return Add(std::move(t));
}

TweenId Tweens::TweenFloat(Ref<SceneObject> owner, float from, float to, std::function<void(float)> set,
                           float seconds, Ease ease, int loops, std::function<void()> onComplete) {
  if (!owner || !set) return 0;
  auto t = NewTween(seconds, ease, loops, std::move(onComplete));
  t->owner = owner;
  t->target = owner;
  t->apply = [set = std::move(set), from, to](float e) { set(from * (1.0f - e) + to * e); };
  return Add(std::move(t));
}

bool Tweens::Cancel(TweenId id) {
  for (auto& t : tweens_) {
    if (t->id != id) continue;
    if (t->done || !t->target) return false;
    t->done = true;
    return true;
  }
  return false;
}

int Tweens::CancelAll(const SceneObject& object) {
  int cancelled = 0;
  for (auto& t : tweens_) {
    if (t->done || !t->target || t->owner.get() != &object) continue;
    t->done = true;
    ++cancelled;
  }
  return cancelled;
}

bool Tweens::IsRunning(TweenId id) const {
  for (const auto& t : tweens_)
    if (t->id == id) return !t->done && t->target;
  return false;
}

std::size_t Tweens::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done && t->target; }));
}

namespace {

// Advances one tween; true when its last loop ended in this step.
bool Step(TweenState& t, double dt) {
  if (t.duration <= 0.0) {  // a zero-length loop ends at its first step
    t.apply(1.0f);
    if (t.loopsLeft == 1) return true;
    if (t.loopsLeft > 1) --t.loopsLeft;
    return false;
  }
  t.elapsed += dt;
  if (t.elapsed < t.duration) {
    t.apply(t.Eased(t.elapsed / t.duration));
    return false;
  }
  const double finished = std::floor(t.elapsed / t.duration);  // whole loops ended in this step, >= 1
  if (t.loopsLeft != -1 && finished >= t.loopsLeft) {
    t.apply(1.0f);
    return true;
  }
  if (t.loopsLeft != -1) t.loopsLeft -= static_cast<int>(finished);
  // The next loop restarts from the start value, keeping the time left over.
  t.elapsed = std::clamp(t.elapsed - finished * t.duration, 0.0, t.duration);
  t.apply(t.Eased(t.elapsed / t.duration));
  return false;
}

}  // namespace

void Tweens::AnimationStage(Engine& engine) {
  const double dt = engine.time().frameTime();
  const std::uint64_t frame = engine.time().frameCount();
  // Callbacks may add tweens (appended, first run next frame) or cancel any;
  // states live on the heap, so `t` stays valid while the list grows.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (t.done) continue;
    if (!t.target) {
      t.done = true;
      continue;
    }
    if (t.startFrame == frame) continue;
    if (!Step(t, dt)) continue;
    t.done = true;
    if (auto done = std::move(t.onComplete)) done();
  }
  std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

}  // namespace platform
