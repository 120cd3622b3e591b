/*
 * Describes the control's settings and remaps its label references when it is copied.
 */
#include "room/recording_control.h"

#include <vector>

namespace room {

void RecordingControl::Describe(platform::Fields& out) const {
  out.Add("recordIcons", std::vector<std::string>(recordIcons.begin(), recordIcons.end()));
  out.Add("recordingTimeTexts",
          std::vector<platform::Ref<platform::SceneObject>>(recordingTimeTexts.begin(), recordingTimeTexts.end()));
  out.Add("maxRecordingTime", maxRecordingTime);
  out.Add("secondsSuffix", secondsSuffix);
}

void RecordingControl::RemapReferences(const platform::CopyMap& map) {
  // Each label goes through the copy map, so a copied control can refer to the copied labels.
  for (auto& text : recordingTimeTexts) text = map.Remap(text);
}

}  // namespace room
