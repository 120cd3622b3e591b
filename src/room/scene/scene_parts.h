#pragma once
// Small builders shared by the room scene's groups: a solid primitive, an
// interface image and an interface label. Interface sizes and positions are
// reference pixels of a 1280 x 720 canvas.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "art/palette.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"

namespace room::parts {

using art::palette::kInk;
using art::palette::kWhite;
// World height of the room's floor as things stand on it (the touch-point
// marker's height), metres.
inline constexpr float kFloorTop = -0.42f;
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};

// A primitive drawn with `color` and `texture`, at `localPosition` and `scale` under `parent`.
platform::SceneObject& Solid(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                             glm::vec3 localPosition, glm::vec3 scale, platform::MeshKind mesh, glm::vec4 color,
                             std::string texture = {});

// An interface rectangle with an Image (a picture, or a plain rectangle when `sprite` is empty).
platform::SceneObject& UiImage(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                               std::string sprite = {});

// An interface rectangle with a Label in ink colour.
platform::SceneObject& UiLabel(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::string text, int fontSize,
                               platform::TextAlign align = platform::TextAlign::MiddleCenter);

}  // namespace room::parts
