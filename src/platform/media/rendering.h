#pragma once
// Rendering state: what an object looks like, for a renderer to draw.
//
// Headless nothing is drawn; the components below are the data a desktop
// renderer reads each frame: a mesh with a material at the object's world
// placement, blend-shape weights, and lights. A renderer is drawn while it is
// visible(): enabled on an active, non-template object.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace platform {

// Built-in shapes, each of unit size around the object's origin (a Quad
// faces -z, so a camera looking along +z sees its front). A Bead is a
// Sphere with few faces, for parts that are never drawn large: it costs a
// fifth of a Sphere to draw.
enum class MeshKind { None, Box, Sphere, Capsule, Quad, Cylinder, Bead };
const char* MeshKindName(MeshKind kind);

// How a surface is coloured.
struct Material {
  std::string mainTexture;       // a named texture (asset name); empty: none, color alone
  glm::vec4 color{1.0f};         // rgba 0..1, multiplies the texture; alpha < 1 fades
  friend bool operator==(const Material&, const Material&) = default;
};

class Renderer : public ComponentOf<Renderer> {
 public:
  static constexpr std::string_view kTypeName = "Renderer";

  MeshKind mesh = MeshKind::Box;
  std::string meshName;  // a named mesh asset; when not empty it is drawn instead of `mesh`
  Material material;
  bool castShadow = true;
  int sortingOrder = 0;  // among transparent surfaces, higher draws later (on top)
  // Names of the mesh's blend shapes, by index (scene data). Weights exist
  // for these indices only.
  std::vector<std::string> blendShapes;

  // Drawn this frame: the component is enabled and its object active and not a template.
  bool visible() const { return isLive(); }

  // Sets the weight (0..100, clamped) of blend shape `index`. False (nothing
  // changes) for an index outside blendShapes or a weight that is not finite.
  bool SetBlendShapeWeight(int index, float weight);
  // The weight of blend shape `index`; 0 when never set or out of range.
  float GetBlendShapeWeight(int index) const;
  // Index of the blend shape called `name`, or -1.
  int BlendShapeIndex(std::string_view name) const;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<float> weights_;  // grows to blendShapes.size() on first set
};

enum class LightKind { Directional, Point };
const char* LightKindName(LightKind kind);

// A light for the renderer. Directional lights shine along the object's
// forward axis; point lights from its position up to `range`.
class Light : public ComponentOf<Light> {
 public:
  static constexpr std::string_view kTypeName = "Light";

  LightKind kind = LightKind::Directional;
  glm::vec3 color{1.0f};  // rgb 0..1
  float intensity = 1.0f;  // >= 0; 1 is the light's plain colour
  float range = 10.0f;     // point lights, world units, > 0
  bool castShadows = false;

  bool visible() const { return isLive(); }
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace platform
