/*
 * Follows one object with a camera, recomputing the camera's place from that object in each frame.
 * Movement aims the camera, lets SwapCamera advance a sideways slide, builds the new position from
 * the offsets and clamps it before applying it. Other code steers the slide through two flags:
 * swapCamera lets it run and cameraDirection picks the side.
 */
#include "room/camera_movement.h"

#include <algorithm>

#include "platform/engine.h"
#include "room/main_prefs.h"

namespace room {

void CameraMovement::Movement() {
  platform::SceneObject* target = baby.get();
  if (!target) return;
  const glm::vec3 babyPosition = target->transform().position();
  transform().LookAt(babyPosition);
  SwapCamera(engine().time().frameTime());
  // xCorrection is subtracted, so lowering it moves the camera toward larger x: with the target at
  // x 2, a correction of -3 gives 5.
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
  xCorrection += step;
  if (xCorrection > maxXcameraTransform) {
    // The slide back ends here: the overshoot is cut off and the flag cleared, so later frames
    // leave xCorrection alone.
    xCorrection = maxXcameraTransform;
    swapCamera = false;
  }
}

// Limits x and z only, since y is the fixed yConst. It must run before SetPosition.
void CameraMovement::CheckForMaxPosition() {
  if (newCameraPosition.x > maxPosX) newCameraPosition.x = maxPosX;
  if (newCameraPosition.x < minPosX) newCameraPosition.x = minPosX;
  if (newCameraPosition.z > maxPosZ) newCameraPosition.z = maxPosZ;
  if (newCameraPosition.z < minPosZ) newCameraPosition.z = minPosZ;
}

void CameraMovement::OnSceneStart() {
  baby = platform::Ref<platform::SceneObject>(engine().Find(MainPrefs::GAMEOBJECT_BABY));
}

void CameraMovement::OnFrame() { Movement(); }

void CameraMovement::Describe(platform::Fields& out) const {
  out.Add("baby", baby);
  out.Add("xCorrection", xCorrection);
  out.Add("yConst", yConst);
  out.Add("zCorrection", zCorrection);
  out.Add("maxPosX", maxPosX);
  out.Add("minPosX", minPosX);
  out.Add("maxPosZ", maxPosZ);
  out.Add("minPosZ", minPosZ);
  out.Add("swapSpeed", swapSpeed);
  out.Add("maxXcameraTransform", maxXcameraTransform);
  out.Add("newCameraPosition", newCameraPosition);
  out.Add("swapCamera", swapCamera);
  out.Add("cameraDirection", cameraDirection);
}

void CameraMovement::RemapReferences(const platform::CopyMap& map) { baby = map.Remap(baby); }

}  // namespace room
