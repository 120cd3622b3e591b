/*
 * Keeps the camera at an offset from the baby, at a fixed height and within limits on x and z,
 * turned toward the baby. Each frame SwapCamera may slide xCorrection toward one side, the new
 * position is worked out from it, and the limits are applied before the camera moves.
 */
#include "room/baby/camera_movement.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "room/main_prefs.h"

namespace room {

void CameraMovement::Movement() {
  platform::SceneObject* target = baby.get();
  if (!target) return;
  const glm::vec3 babyPosition = target->transform().position();
  transform().LookAt(babyPosition);
  // Runs before the position is worked out, so this frame's slide already counts.
  SwapCamera(engine().time().frameTime());
  // xCorrection is subtracted, so raising it moves the camera toward smaller x.
  newCameraPosition = {babyPosition.x - xCorrection, yConst, babyPosition.z + zCorrection};
  CheckForMaxPosition();
  transform().SetPosition(newCameraPosition);
}

void CameraMovement::SwapCamera(float seconds) {
  if (!swapCamera) return;
  const float step = seconds * swapSpeed;
  if (cameraDirection) {
    // swapCamera stays set: it holds the camera on the bedtime side.
    xCorrection = std::max(xCorrection - step, -maxXcameraTransform);
    return;
  }
  // The way back ends the swap only once the limit is passed: with a limit of 2 and steps of 0.5
  // from -2, the eighth step lands on 2 and the ninth clears swapCamera.
  xCorrection += step;
  if (xCorrection > maxXcameraTransform) {
    xCorrection = maxXcameraTransform;
    swapCamera = false;
  }
}

void CameraMovement::CheckForMaxPosition() {
  // Only the position is limited; xCorrection keeps its value, and y stays at yConst.
  if (newCameraPosition.x > maxPosX) newCameraPosition.x = maxPosX;
  if (newCameraPosition.x < minPosX) newCameraPosition.x = minPosX;
  if (newCameraPosition.z > maxPosZ) newCameraPosition.z = maxPosZ;
  if (newCameraPosition.z < minPosZ) newCameraPosition.z = minPosZ;
}

void CameraMovement::OnSceneStart() {
  baby = platform::Ref<platform::SceneObject>(engine().Find(MainPrefs::GAMEOBJECT_BABY));
}

void CameraMovement::OnFrame() { Movement(); }

void CameraMovement::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("xCorrection", xCorrection);
  v.Field("yConst", yConst);
  v.Field("zCorrection", zCorrection);
  v.Field("maxPosX", maxPosX);
  v.Field("minPosX", minPosX);
  v.Field("maxPosZ", maxPosZ);
  v.Field("minPosZ", minPosZ);
  v.Field("swapSpeed", swapSpeed);
  v.Field("maxXcameraTransform", maxXcameraTransform);
  v.Field("newCameraPosition", newCameraPosition);
  v.Field("swapCamera", swapCamera);
  v.Field("cameraDirection", cameraDirection);
}

}  // namespace room
