#pragma once
// CameraMovement: the room camera, on "Main Camera".
//
// Every frame the camera looks at the baby ("Baby_Main") and follows it from
// a fixed height: x = baby x - xCorrection, y = yConst, z = baby z +
// zCorrection, each clamped to the room's bounds. When the baby is sent to
// bed, others set swapCamera and cameraDirection: the offset swings from
// +maxXcameraTransform to -maxXcameraTransform (the bedtime side) and stays
// there; once cameraDirection is cleared it swings back and swapCamera
// clears itself on arrival. A full swing takes 2 x 3.1 / 4 = 1.55 s.
//
// The look-at uses the camera's position of the previous frame. Without a
// baby (none in the scene, or removed) the camera stays where it is.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class CameraMovement : public platform::ComponentOf<CameraMovement> {
 public:
  static constexpr std::string_view kTypeName = "CameraMovement";

  // ---- Settings (world units; seconds for speeds) ----
  platform::Ref<platform::SceneObject> baby;  // set when the scene starts to "Baby_Main"
  float xCorrection = 3.1f;   // current x offset: camera x = baby x - xCorrection
  float yConst = 3.0f;        // camera height
  float zCorrection = 0.1f;   // camera z = baby z + zCorrection
  float maxPosX = 3.0f;       // bounds of the camera's x (max applied first)
  float minPosX = -4.5f;
  float maxPosZ = 2.4f;       // bounds of the camera's z (max applied first)
  float minPosZ = -1.5f;
  float swapSpeed = 4.0f;     // swing speed, offset units per second, >= 0
  float maxXcameraTransform = 3.1f;  // the swing runs between -this and +this
  glm::vec3 newCameraPosition{0.0f};  // the position set by the last step

  // ---- Shared flags ----
  bool swapCamera = false;       // a swing runs, or the camera is held on the bedtime side
  bool cameraDirection = false;  // true: toward the bedtime side; false: back

  // One frame of the camera: look at the baby, SwapCamera(), place, CheckForMaxPosition(), move.
  void Movement();
  // The swing step for `seconds` of game time; nothing unless swapCamera.
  void SwapCamera(float seconds);
  // Clamps newCameraPosition's x and z to the bounds (max first, then min).
  void CheckForMaxPosition();

  void OnSceneStart() override;  // finds "Baby_Main"
  void OnFrame() override;       // Movement()
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
