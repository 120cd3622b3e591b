#pragma once
// The desktop window: SDL's video subsystem, one window and its OpenGL
// context (3.3 core, or OpenGL ES 3.0 where core is missing), vsync and the
// buffer swap.
//
// Sizes: the window size is in SDL's screen coordinates (the units of mouse
// events); the drawable size is in pixels (the engine's screen pixels). They
// differ on high-density displays.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/status.h"
#include "platform/desktop/gl_api.h"

struct SDL_Window;

namespace platform::desktop {

// True when a windowing system can be reached: SDL_VIDEODRIVER names a
// driver, or DISPLAY or WAYLAND_DISPLAY is set; always in the browser. Without one SDL would fall
// back to its invisible offscreen driver.
bool DisplayAvailable();

// SDL's video subsystem, started for the lifetime of this object.
class SdlVideo {
 public:
  // Starts video with `driver` ("offscreen", "x11"...; empty: SDL's choice,
  // or SDL_VIDEODRIVER). Null with `error` set when SDL cannot start it.
  static std::unique_ptr<SdlVideo> Start(const std::string& driver, Status* error);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Name of the driver in use ("x11", "wayland", "offscreen"...).
  std::string driverName() const;
  // True for the drivers that show nothing on a screen ("offscreen", "dummy").
  bool invisible() const;

 private:
  SdlVideo() = default;
};

enum class GlFlavor { Core33, Es30 };
enum class GlRequest { CoreThenEs, CoreOnly, EsOnly };
const char* GlFlavorName(GlFlavor flavor);

struct WindowSettings {
  std::string title = "babycare";
  int width = 1280;   // screen coordinates; values below 1 are taken as 1
  int height = 720;
  bool fullscreen = false;  // borderless, at the desktop's size
  bool resizable = true;
  bool hidden = false;      // never shown: screenshots and tests
  GlRequest gl = GlRequest::CoreThenEs;
};

class Window {
 public:
  // Opens a window with a current OpenGL context and its functions loaded.
  // Needs a started SdlVideo that outlives the window. Null with `error`
  // set when no window or no usable context can be had.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, Status* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  std::uint32_t id() const;
  GlFlavor flavor() const { return flavor_; }
  const GlApi& gl() const { return gl_; }
  // "4.5 (Core Profile) Mesa ..." / "OpenGL ES 3.2 Mesa ...", and the renderer's name.
  std::string glVersion() const;
  std::string glRenderer() const;

  glm::ivec2 windowSize() const;    // screen coordinates
  glm::ivec2 drawableSize() const;  // pixels, both >= 1

  // Swap interval: 0 off, 1 every refresh, n every n-th; false (and
  // unchanged) when the driver refuses.
  bool SetSwapInterval(int interval);
  // The display's refresh rate in Hz; 60 when SDL does not know it.
  int refreshRate() const;
  // Shows the finished frame.
  void Swap();
  // Makes this window's GL context the current one of the calling thread
  // (needed before drawing when several windows live in one process).
  void MakeCurrent();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlFlavor flavor_ = GlFlavor::Core33;
  GlApi gl_;
};

}  // namespace platform::desktop
