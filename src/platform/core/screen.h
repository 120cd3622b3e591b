#pragma once
// The device screen: its size in pixels, its orientation and the sleep
// timeout. The front-end (window or headless runner) writes the size; the
// game reads it and may ask for an orientation.

namespace platform {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation,
};

// Sleep timeout values with a meaning of their own; positive values are seconds.
inline constexpr int kSleepNever = -1;
inline constexpr int kSleepSystemSetting = -2;

class Screen {
 public:
  // Size of the drawable area in pixels; both at least 1.
  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

  ScreenOrientation orientation() const { return orientation_; }
  void SetOrientation(ScreenOrientation o) { orientation_ = o; }

  // Seconds of inactivity before the device dims, or kSleepNever / kSleepSystemSetting.
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

 private:
  int width_ = 1280;
  int height_ = 720;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
  int sleepTimeout_ = kSleepSystemSetting;
};

// "portrait", "portrait-upside-down", "landscape-left", "landscape-right", "auto".
const char* OrientationName(ScreenOrientation o);
// Parses the names above; false when the text is none of them.
bool ParseOrientation(const char* text, ScreenOrientation* out);

}  // namespace platform
