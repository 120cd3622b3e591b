/*
 * Turns the label's holder toward a point each frame, choosing the target afresh, so showing or
 * hiding the guest camera changes it; with no target the last rotation stays.
 */
#include "visit/network_baby_name.h"

#include "platform/core/engine.h"
#include "platform/media/camera.h"

namespace visit {

void NetworkBabyName::VisitFields(platform::FieldVisitor& v) { v.Field("guestBabyCamera", guestBabyCamera); }

void NetworkBabyName::OnFrame() {
  const platform::SceneObject* target = guestBabyCamera.get();
  if (!target || !target->activeInHierarchy()) {
    const platform::Camera* camera = platform::Camera::Main(engine());
    target = camera ? &camera->object() : nullptr;
  }
  if (target) transform().LookAt(target->transform().position());
}

}  // namespace visit
