#pragma once
// GUIFixer: fits a camera's field of view to tall phone screens, once per
// scene, in the first frame in which the screen is held upright (portrait or
// portrait upside down). In landscape it waits; a later rotation does not
// run it again.
//
// Screen classes (height h, width w in pixels, from engine().screen()):
//   big screen   (h, w) is (1440, 720), (1480, 720) or (1520, 720), or
//                h > 1920, or w > 1080: field of view 65
//   828 x 1792   exactly w 828, h 1792: field of view 67
//   any other    the camera keeps the field of view it has
//
// A base for other fittings: a derived class changes the field-of-view
// settings before calling Initialize(), and overrides TypeName() and Clone().
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/screen.h"
#include "platform/media/camera.h"

namespace care {

class GUIFixer : public platform::ComponentOf<GUIFixer> {
 public:
  static constexpr std::string_view kTypeName = "GUIFixer";

  enum class ScreenClass { Other, BigScreenWithoutBottomButtons, IPhoneXr };

  // ---- Settings ----
  // The camera to adjust; when empty the screen is still classed, and no
  // field of view changes.
  platform::Ref<platform::Camera> mainCamera;
  // Fields of view in degrees (the camera clamps them to 0.01..179). The
  // default value is applied by no operation.
  int fovDefaultValue = 60;
  int fovBigScreenWithoutBottomButtonsValue = 65;
  int foviPhoneXrValue = 67;

  // ---- State ----
  bool isBigScreenWithoutBottomButtons = false;  // classed as a big screen
  bool isiPhoneXr = false;                       // classed as 828 x 1792
  bool callOnce = false;                         // the fitting has run in this scene
  bool isInitialized = false;                    // the same, for GUIMain

  bool IsBigScreenWithoutBottomButtons() const { return isBigScreenWithoutBottomButtons; }
  bool IsiPhoneXr() const { return isiPhoneXr; }
  bool IsInitialized() const { return isInitialized; }

  // The class of a screen `width` x `height` pixels.
  static ScreenClass Classify(int width, int height);
  // True for Portrait and PortraitUpsideDown.
  static bool IsPortrait(platform::ScreenOrientation orientation);

  // Classes the current screen and sets the camera's field of view by it.
  void Initialize();

  void OnFrame() override;  // the one fitting, in the first portrait frame
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace care
