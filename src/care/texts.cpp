/*
 * Sets and reads the text of scene objects through the text components they carry.
 */
#include "care/texts.h"

#include "platform/ui/ui.h"

namespace care {

void SetShownText(const TextRef& object, std::string_view text) {
  platform::SceneObject* o = object.get();
  if (!o) return;
  // Components of both kinds are all written, so ShownText(), which reads just the first, returns
  // the text last set here.
  for (auto* label : o->GetAll<platform::Label>()) label->text = std::string(text);
  for (auto* text3d : o->GetAll<platform::Text3D>()) text3d->text = std::string(text);
}

void SetShownText(const std::vector<TextRef>& list, std::string_view text) {
  for (const auto& object : list) SetShownText(object, text);
}

std::string ShownText(const TextRef& object) {
  platform::SceneObject* o = object.get();
  if (!o) return {};
  if (auto* label = o->Get<platform::Label>()) return label->text;
  if (auto* text3d = o->Get<platform::Text3D>()) return text3d->text;
  return {};
}

}  // namespace care
