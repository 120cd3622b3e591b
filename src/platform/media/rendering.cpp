/*
 * Names mesh and light kinds, keeps blend-shape weights and lists fields for a visitor. The public
 * blendShapes list decides which indices are valid, while weights_ may lag behind it, so the
 * setter grows it and the getter reads missing entries as 0.
 */
#include "platform/media/rendering.h"

#include <algorithm>
#include <cmath>

namespace platform {

const char* MeshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::None: return "None";
    case MeshKind::Box: return "Box";
    case MeshKind::Sphere: return "Sphere";
    case MeshKind::Capsule: return "Capsule";
    case MeshKind::Quad: return "Quad";
    case MeshKind::Cylinder: return "Cylinder";
    case MeshKind::Bead: return "Bead";
  }
  return "None";
}

const char* LightKindName(LightKind kind) {
  return kind == LightKind::Point ? "Point" : "Directional";
}

bool Renderer::SetBlendShapeWeight(int index, float weight) {
  // The sign is tested before the cast, which would turn -1 into a huge index. NaN is refused here
  // because std::clamp would let it through.
  if (index < 0 || static_cast<std::size_t>(index) >= blendShapes.size() || !std::isfinite(weight)) return false;
  // Names may have been added since the last set; new slots start at 0 and earlier weights stay. A
  // weight of 150 is then stored as 100.
  if (weights_.size() < blendShapes.size()) weights_.resize(blendShapes.size(), 0.0f);
  weights_[index] = std::clamp(weight, 0.0f, 100.0f);
  return true;
}

float Renderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= blendShapes.size()) return 0.0f;
  return static_cast<std::size_t>(index) < weights_.size() ? weights_[index] : 0.0f;
}

int Renderer::BlendShapeIndex(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i] == name) return static_cast<int>(i);
  return -1;
}

void Renderer::VisitFields(FieldVisitor& v) {
  v.ReadOnly("mesh", [&] { return meshName.empty() ? std::string(MeshKindName(mesh)) : meshName; });
  v.Field("mainTexture", material.mainTexture);
  v.Field("color", material.color);
  v.Field("castShadow", castShadow);
  v.Field("sortingOrder", sortingOrder);
  v.ReadOnly("visible", [&] { return visible(); });
  // Goes through the getter, so shapes whose weight was never set are listed with 0.
  v.ReadOnly("blendShapes", [&] {
    Json shapes = Json::array();
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
      shapes.push_back(Json{{"name", blendShapes[i]}, {"weight", FloatJson(GetBlendShapeWeight(static_cast<int>(i)))}});
    return shapes;
  });
}

void Light::VisitFields(FieldVisitor& v) {
  v.ReadOnly("kind", [&] { return LightKindName(kind); });
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("range", range);
  v.Field("castShadows", castShadows);
}

}  // namespace platform
