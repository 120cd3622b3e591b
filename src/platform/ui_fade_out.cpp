/*
 * Keeps just-hidden interface parts drawable while they fade. Update records the look of each
 * drawn part that has a fade length, moves last frame's parts that have gone inactive into
 * hidden_, and ends with Retire, which drops finished entries and rebuilds out_.
 */
#include "platform/ui_fade_out.h"

#include <algorithm>
#include <cmath>

namespace platform {

float FadeOutSeconds(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->parent())
    if (const UiFade* fade = at->Get<UiFade>();
        fade && fade->isLive() && std::isfinite(fade->outSeconds) && fade->outSeconds > 0.0f)
      return std::min(fade->outSeconds, UiFade::kMaxOutSeconds);
  return 0.0f;
}

void UiFadeOuts::Clear() {
  live_.clear();
  next_.clear();
  hidden_.clear();
  out_.clear();
}

void UiFadeOuts::Update(const std::vector<SceneObject*>& drawn, double now) {
  next_.clear();
  for (SceneObject* object : drawn) {
    const float seconds = FadeOutSeconds(*object);
    if (seconds <= 0.0f) continue;
    // Taken while the part is still drawn, because this is the look a later hide replays.
    const FadedRect look = Faded(*object, ScreenRect(*object));
    if (look.alpha <= 0.0f) continue;
    next_.push_back(Entry{LingeringPart{Ref<SceneObject>(object), look, ClipRectOf(*object)}, seconds, now});
  }
  // A part drawn last frame and hidden now starts its fade; one drawn again
  // (shown anew) or removed stops lingering.
  for (Entry& entry : live_) {
    const SceneObject* object = entry.part.object.get();
    if (!object || object->activeInHierarchy()) continue;
    entry.hiddenAt = now;
    // Leaves one entry per object, carrying the newest look and start time.
    std::erase_if(hidden_, [object](const Entry& e) { return e.part.object.get() == object; });
    hidden_.push_back(entry);
  }
  // Must follow the loop above, which needs last frame's list.
  std::swap(live_, next_);
  Retire(now);
}

void UiFadeOuts::Retire(double now) {
  std::erase_if(hidden_, [now](const Entry& e) {
    const SceneObject* object = e.part.object.get();
    return !object || object->activeInHierarchy() || object->isBeingRemoved() || now - e.hiddenAt >= e.seconds;
  });
  out_.clear();
  for (const Entry& e : hidden_) {
    // At 0.5 s into a 2 s fade t is 0.25, so an alpha of 0.8 is drawn at 0.45.
    const float t = std::clamp(static_cast<float>((now - e.hiddenAt) / e.seconds), 0.0f, 1.0f);
    LingeringPart part = e.part;
    part.look.alpha *= (1.0f - t) * (1.0f - t);  // quick at first, like the ease in
    out_.push_back(part);
  }
}

}  // namespace platform
