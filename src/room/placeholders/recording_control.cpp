/*
 * Hands the control's icon names, time labels, time limit and suffix to a field visitor.
 */
#include "room/placeholders/recording_control.h"

#include <vector>

namespace room {

void RecordingControl::VisitFields(platform::FieldVisitor& v) {
  v.Field("recordIcons", recordIcons);
  v.Field("recordingTimeTexts", recordingTimeTexts);
  v.Field("maxRecordingTime", maxRecordingTime);
  v.Field("secondsSuffix", secondsSuffix);
}

}  // namespace room
