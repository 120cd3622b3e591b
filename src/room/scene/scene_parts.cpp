/*
 * Builds the room's basic pieces: solids get their transform and renderer here, while images and
 * labels go through the platform's UI builders. Each function returns the scene object, so callers
 * can parent to it or add components.
 */
#include "room/scene/scene_parts.h"

#include <utility>

namespace room::parts {

using platform::SceneObject;

SceneObject& Solid(platform::Engine& engine, std::string name, SceneObject* parent, glm::vec3 localPosition,
                   glm::vec3 scale, platform::MeshKind mesh, glm::vec4 color, std::string texture) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  // Position and scale are relative to the parent when one is given.
  o.transform().SetLocalPosition(localPosition);
  o.transform().SetLocalScale(scale);
  auto& r = o.Add<platform::Renderer>();
  r.mesh = mesh;
  r.material.color = color;
  r.material.mainTexture = std::move(texture);
  return o;
}

SceneObject& UiImage(platform::Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, glm::vec4 color, std::string sprite) {
  return platform::CreateUiImage(engine, std::move(name), parent, anchor, position, size, color, std::move(sprite));
}

SceneObject& UiLabel(platform::Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, std::string text, int fontSize, platform::TextAlign align) {
  // The builder hands back the label component, hence object() below. The ink colour is fixed
  // here, so another colour has to be set on the Label afterwards.
  return platform::CreateUiLabel(engine, std::move(name), parent, anchor, position, size, std::move(text), fontSize,
                                 kInk, align)
      .object();
}

}  // namespace room::parts
