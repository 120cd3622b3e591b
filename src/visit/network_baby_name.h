#pragma once
// NetworkBabyName: the holder of a visiting baby's floating name. Every
// frame it turns to look at `guestBabyCamera` when that object is shown,
// else at the main camera (this device's visit camera): each device shows
// only its own visit camera, so a label turned to the guest camera would
// face away from the host's view. The label's Text3D sits on a child left
// unturned: 3D text already faces the camera it is drawn for, turned by its
// own local rotation only.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace visit {

class NetworkBabyName : public platform::ComponentOf<NetworkBabyName> {
 public:
  static constexpr std::string_view kTypeName = "NetworkBabyName";

  platform::Ref<platform::SceneObject> guestBabyCamera;  // what the label faces; may be empty

  void VisitFields(platform::FieldVisitor& v) override;
  void OnFrame() override;
};

}  // namespace visit
