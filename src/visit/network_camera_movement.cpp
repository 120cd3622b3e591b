/*
 * Keeps a camera at an offset from the baby chosen at scene start and turns a press into a ray
 * that can press a button. Each frame handles movement before the press. newCameraPosition carries
 * the target from Movement through CheckForMaxPosition to the transform.
 */
#include "visit/network_camera_movement.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "visit/network_button.h"

namespace visit {

void NetworkCameraMovement::VisitFields(platform::FieldVisitor& v) {
  v.Field("babyHost", babyHost);
  v.Field("babyGuest", babyGuest);
  v.Field("baby", baby);
  v.Field("xCorrection", xCorrection);
  v.Field("yConst", yConst);
  v.Field("zCorrection", zCorrection);
  v.Field("newCameraPosition", newCameraPosition);
  v.Field("maxPosX", maxPosX);
  v.Field("minPosX", minPosX);
  v.Field("maxPosZ", maxPosZ);
  v.Field("minPosZ", minPosZ);
}

void NetworkCameraMovement::OnSceneStart() {
  if (object().name() == kGuestCameraName) baby = babyGuest;
  if (object().name() == kHostCameraName) baby = babyHost;
}

void NetworkCameraMovement::OnFrame() {
  Movement();
  if (engine().input().GetButtonDown("Fire1")) TouchScreenClick();
}

void NetworkCameraMovement::Movement() {
  if (!baby) return;
  const glm::vec3 at = baby->transform().position();
  transform().LookAt(at);
  // With the default values a baby at x -2, z 0 gives (-5.1, 3, 0.1), and the clamp then raises x
  // to -4.5.
  newCameraPosition = {at.x - xCorrection, yConst, at.z + zCorrection};
  CheckForMaxPosition();
  transform().SetPosition(newCameraPosition);
}

void NetworkCameraMovement::CheckForMaxPosition() {
  // std::clamp is undefined when the lower bound exceeds the upper, so values set through
  // VisitFields must keep that order.
  newCameraPosition.x = std::clamp(newCameraPosition.x, minPosX, maxPosX);
  newCameraPosition.z = std::clamp(newCameraPosition.z, minPosZ, maxPosZ);
}

void NetworkCameraMovement::TouchScreenClick() {
  const platform::Camera* camera = object().Get<platform::Camera>();
  if (!camera || !camera->isLive()) return;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  if (!hit || !hit->object) return;
  if (auto* button = hit->object->Get<NetworkButton>()) button->Press();
}

GUIFixerNetworking::GUIFixerNetworking() {
  fovDefaultValue = 60;
  fovBigScreenWithoutBottomButtonsValue = 65;
  foviPhoneXrValue = 67;
}

// Both values are assigned before Initialize, so the fit can use 66 and 69 instead of the
// constructor's 65 and 67.
void GUIFixerNetworking::OnEnable() {
  fovBigScreenWithoutBottomButtonsValue = 66;
  foviPhoneXrValue = 69;
  Initialize();
  engine().log().Debug("fovBigScreenWithoutBottomButtonsValue: " +
                       std::to_string(fovBigScreenWithoutBottomButtonsValue));
  engine().log().Debug("foviPhoneXrValue: " + std::to_string(foviPhoneXrValue));
}

}  // namespace visit
