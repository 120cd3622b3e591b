/*
 * Adjusts the camera's field of view to the screen's pixel size, once, on the first frame that
 * reports a portrait orientation. The flags record which size class was found.
 */
#include "care/gui_fixer.h"

#include "platform/core/engine.h"

namespace care {

GUIFixer::ScreenClass GUIFixer::Classify(int width, int height) {
  // The limits are strict: 1080 x 1920 stays Other, while 1080 x 2340 counts as big. The 720 wide
  // sizes are listed because they pass neither limit.
  const bool tallNarrow = width == 720 && (height == 1440 || height == 1480 || height == 1520);
  if (tallNarrow || height > 1920 || width > 1080) return ScreenClass::BigScreenWithoutBottomButtons;
  if (width == 828 && height == 1792) return ScreenClass::IPhoneXr;
  return ScreenClass::Other;
}

bool GUIFixer::IsPortrait(platform::ScreenOrientation orientation) {
  return orientation == platform::ScreenOrientation::Portrait ||
         orientation == platform::ScreenOrientation::PortraitUpsideDown;
}

void GUIFixer::Initialize() {
  const platform::Screen& screen = engine().screen();
  // Without a camera the class flag is still set, but the field of view is not tried again, since
  // OnFrame calls this only until callOnce is set.
  platform::Camera* camera = mainCamera.get();
  switch (Classify(screen.width(), screen.height())) {
    case ScreenClass::BigScreenWithoutBottomButtons:
      if (camera) camera->fieldOfView = static_cast<float>(fovBigScreenWithoutBottomButtonsValue);
      isBigScreenWithoutBottomButtons = true;
      break;
    case ScreenClass::IPhoneXr:
      if (camera) camera->fieldOfView = static_cast<float>(foviPhoneXrValue);
      isiPhoneXr = true;
      break;
    // The camera keeps the field of view it already has; fovDefaultValue is not applied here.
    case ScreenClass::Other:
      break;
  }
}

void GUIFixer::OnFrame() {
  // Classify expects portrait sizes. A 1920 x 1080 landscape screen would exceed the width limit
  // and be taken for a big one, so the work waits for portrait.
  if (callOnce || !IsPortrait(engine().screen().orientation())) return;
  Initialize();
  callOnce = true;
  isInitialized = true;
}

void GUIFixer::VisitFields(platform::FieldVisitor& v) {
  v.Field("mainCamera", mainCamera);
  v.Field("isBigScreenWithoutBottomButtons", isBigScreenWithoutBottomButtons);
  v.Field("isiPhoneXr", isiPhoneXr);
  v.Field("fovDefaultValue", fovDefaultValue);
  v.Field("fovBigScreenWithoutBottomButtonsValue", fovBigScreenWithoutBottomButtonsValue);
  v.Field("foviPhoneXrValue", foviPhoneXrValue);
  v.Field("callOnce", callOnce);
  v.Field("isInitialized", isInitialized);
}

}  // namespace care
