#pragma once
// RecordingControl: the place of a screen-recording button. No recorder is
// attached, so every operation does nothing; the settings are kept for the
// scene.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class RecordingControl : public platform::ComponentOf<RecordingControl> {
 public:
  static constexpr std::string_view kTypeName = "RecordingControl";
  static constexpr int ICON_REC = 0;
  static constexpr int ICON_STOP = 1;
  static constexpr int kTimeLabels = 5;

  std::array<std::string, 2> recordIcons;  // named textures by ICON_REC, ICON_STOP
  std::array<platform::Ref<platform::SceneObject>, kTimeLabels> recordingTimeTexts;
  float maxRecordingTime = 20.0f;  // seconds
  std::string secondsSuffix = "s";

  void InitScene() {}
  void InitRecorder() {}
  void UpdateRecTimeText() {}
  void ChangeRecordIcon(int /*icon*/) {}
  void OnReadyForRecording(bool /*enabled*/) {}
  void AddMetaData() {}
  void RecordingStartedDelegate() {}
  void RecordingStoppedDelegate() {}

  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
