#pragma once
// The shooter's scenery: the screen orientation and the random backdrop.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace shooter {

// On "main_camera": the scene is played in landscape-left (set at
// creation). RestoreOrientation does nothing: the room sets its own
// orientation when it starts.
class AsteroidsOrientation : public platform::ComponentOf<AsteroidsOrientation> {
 public:
  static constexpr std::string_view kTypeName = "AsteroidsOrientation";
  void RestoreOrientation() {}
  void OnCreate() override;
};

// On the backdrop: at scene start its renderer shows one of `textures`,
// drawn uniformly; an empty list leaves the renderer as it is.
class AsteroidsBackgroundChanger : public platform::ComponentOf<AsteroidsBackgroundChanger> {
 public:
  static constexpr std::string_view kTypeName = "AsteroidsBackgroundChanger";
  std::vector<std::string> textures;
  void OnSceneStart() override;
  void VisitFields(platform::FieldVisitor& v) override { v.Field("textures", textures); }
};

}  // namespace shooter
