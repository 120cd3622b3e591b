/*
 * Switches the overlay camera on or off with `follow` at scene start, every frame and before each
 * pointer ray, so a hit test works from current visibility.
 */
#include "room/hud/hud_layer.h"

#include "platform/core/engine.h"

namespace room {

bool HudLayer::Shown() const {
  const platform::Camera* c = camera.get();
  if (!c || !c->isLive()) return false;
  const platform::SceneObject* room = follow.get();
  return !room || room->activeInHierarchy();
}

std::optional<platform::RaycastHit> HudLayer::HitUnderPointer(glm::vec2 pixel) {
  Sync();  // a camera switched earlier in this frame counts at once
  if (!Shown()) return std::nullopt;
  // Shown() has returned false for a null camera, so the dereference holds here.
  return engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, pixel);
}

HudLayer* HudLayer::Of(platform::Engine& engine) {
  platform::SceneObject* o = engine.Find(kObjectName);
  return o ? o->Get<HudLayer>() : nullptr;
}

void HudLayer::Sync() {
  platform::Camera* c = camera.get();
  if (!c) return;
  const platform::SceneObject* room = follow.get();
  // The same test ends Shown(); change both together, or drawing and touch disagree.
  c->SetEnabled(!room || room->activeInHierarchy());
}

void HudLayer::OnSceneStart() {
  if (!camera) camera = object().Get<platform::Camera>();
  // Must follow the lookup above, since Sync() does nothing without a camera.
  Sync();
}

void HudLayer::OnFrame() { Sync(); }

void HudLayer::VisitFields(platform::FieldVisitor& v) {
  v.Field("follow", follow);
  v.Field("camera", camera);
}

}  // namespace room
