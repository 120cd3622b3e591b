#pragma once
// NetworkCameraMovement: a visit camera ("Baby_Host_Camera" or
// "Baby_Guest_Camera") that follows its baby, and the touch ray that presses
// the disconnect buttons in front of it.
//
// At scene start the camera named "Baby_Guest_Camera" follows `babyGuest`,
// the one named "Baby_Host_Camera" follows `babyHost` (any other name
// follows nothing). Every frame it first turns to look at the baby from
// where it stands, then moves to (baby x - xCorrection, yConst, baby z +
// zCorrection) with x clamped to [minPosX, maxPosX] and z to [minPosZ,
// maxPosZ] (world metres): the view lags the move by one frame. A press of
// "Fire1" casts a ray from this camera through the pointer; a hit on a
// NetworkButton presses it.
//
// In a visit each device shows only its own visiting baby's camera (the
// session hides the peer's), tagged "MainCamera": the room camera is hidden,
// so this is the main camera that touches pick through.
#include <string_view>

#include <glm/vec3.hpp>

#include "care/gui_fixer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace visit {

inline constexpr std::string_view kHostCameraName = "Baby_Host_Camera";
inline constexpr std::string_view kGuestCameraName = "Baby_Guest_Camera";

class NetworkCameraMovement : public platform::ComponentOf<NetworkCameraMovement> {
 public:
  static constexpr std::string_view kTypeName = "NetworkCameraMovement";

  platform::Ref<platform::SceneObject> babyHost, babyGuest;  // the two visiting babies
  platform::Ref<platform::SceneObject> baby;                 // the one followed, chosen at scene start
  float xCorrection = 3.1f;                                  // camera x = baby x - xCorrection, metres
  float yConst = 3.0f;                                       // camera height, metres
  float zCorrection = 0.1f;                                  // camera z = baby z + zCorrection, metres
  glm::vec3 newCameraPosition{0.0f};                         // the target of the last step
  float maxPosX = 3.0f;                                      // bounds of the camera's x, metres (minPosX <= maxPosX)
  float minPosX = -4.5f;
  float maxPosZ = 2.4f;  // bounds of the camera's z, metres (minPosZ <= maxPosZ)
  float minPosZ = -1.5f;

  // Looks at the baby, then moves to its clamped place behind it.
  void Movement();
  // The pointer's ray from this camera; presses a NetworkButton it hits.
  void TouchScreenClick();
  // Clamps newCameraPosition's x and z to the bounds.
  void CheckForMaxPosition();

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override;
  void OnFrame() override;
};

// GUIFixerNetworking: the visit cameras' screen fitting. When it becomes
// live it sets the big-screen field of view to 66 and the 828 x 1792 one to
// 69 (degrees), fits the camera at once by the screen's size (whatever the
// orientation, see GUIFixer::Initialize) and logs both values. The rest is
// GUIFixer's.
class GUIFixerNetworking : public platform::ComponentOf<GUIFixerNetworking, care::GUIFixer> {
 public:
  static constexpr std::string_view kTypeName = "GUIFixerNetworking";

  GUIFixerNetworking();
  void OnEnable() override;
};

}  // namespace visit
