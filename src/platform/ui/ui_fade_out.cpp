#include "platform/ui/ui_fade_out.h"

#include <algorithm>

namespace platform {

void UiFadeOuts::Clear() {
  live_.clear();
  next_.clear();
  hidden_.clear();
  out_.clear();
}

void UiFadeOuts::Note(SceneObject& object, const FadedRect& look, const std::optional<Rect>& clip) {
  if (look.outSeconds > 0.0f && look.alpha > 0.0f)
    next_.push_back(Entry{LingeringPart{Ref<SceneObject>(&object), look, clip}, look.outSeconds, 0.0});
}

void UiFadeOuts::End(double now) {
  // A part drawn last frame and hidden now starts its fade; one drawn again
  // (shown anew) or removed stops lingering.
  for (Entry& entry : live_) {
    const SceneObject* object = entry.part.object.get();
    if (!object || object->activeInHierarchy()) continue;
    entry.hiddenAt = now;
    std::erase_if(hidden_, [object](const Entry& e) { return e.part.object.get() == object; });
    hidden_.push_back(entry);
  }
  std::swap(live_, next_);
  std::erase_if(hidden_, [now](const Entry& e) {
    const SceneObject* object = e.part.object.get();
    return !object || object->activeInHierarchy() || object->isBeingRemoved() || now - e.hiddenAt >= e.seconds;
  });
  out_.clear();
  for (const Entry& e : hidden_) {
    const float t = std::clamp(static_cast<float>((now - e.hiddenAt) / e.seconds), 0.0f, 1.0f);
    LingeringPart part = e.part;
    part.look.alpha *= (1.0f - t) * (1.0f - t);  // quick at first, like the ease in
    out_.push_back(part);
  }
}

}  // namespace platform
