// Text objects of the care core: a scene object that shows a text through a
// Label (interface) or a Text3D (world), whichever it carries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {

using TextRef = platform::Ref<platform::SceneObject>;

// Writes `text` into every Label and Text3D of `object`. A removed or null
// object, or one with neither component, is skipped.
void SetShownText(const TextRef& object, std::string_view text);
// The same for every object of `list`.
void SetShownText(const std::vector<TextRef>& list, std::string_view text);
// The text `object` shows (its first Label, else its first Text3D); "" when none.
std::string ShownText(const TextRef& object);

}  // namespace care
