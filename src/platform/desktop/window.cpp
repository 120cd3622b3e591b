#include "platform/desktop/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BABYCARE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BABYCARE_LEAK_CHECKED 1
#endif
#endif
#if defined(BABYCARE_LEAK_CHECKED) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace platform::desktop {

namespace {

// Under the leak checker: the GL driver's libraries are unloaded when video
// stops, and what they still hold then shows as leaks "from an unknown
// module" that no suppression can name. Pinned (never unloaded), their
// memory stays reachable and their names known (scripts/lsan.supp), so
// that a leak report names only leaks of ours.
void PinGlDriverLibraries() {
#if defined(BABYCARE_LEAK_CHECKED) && defined(__linux__)
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &loaded);
  static constexpr const char* kDriverParts[] = {"_dri.so", "libEGL",     "libGLX",   "libGL.so",
                                                 "libGLES", "libgallium", "libglapi", "libLLVM"};
  for (const std::string& path : loaded)
    for (const char* part : kDriverParts)
      if (path.find(part) != std::string::npos) {
        (void)dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // the handle is kept on purpose
        break;
      }
#endif
}

[[maybe_unused]] bool EnvSet(const char* name) {  // unused in the browser, which always has its canvas
  const char* v = std::getenv(name);
  return v && *v;
}

void RequestContext(GlFlavor flavor) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (flavor == GlFlavor::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__
bool DisplayAvailable() { return true; }  // the page's canvas
#else
bool DisplayAvailable() { return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }
#endif

std::unique_ptr<SdlVideo> SdlVideo::Start(const std::string& driver, Status* error) {
  if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
  // Touches arrive as finger events; SDL's mouse copies of them would be a second pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = Status::Error(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

std::string SdlVideo::driverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

bool SdlVideo::invisible() const {
  const std::string name = driverName();
  return name == "offscreen" || name == "dummy";
}

const char* GlFlavorName(GlFlavor flavor) { return flavor == GlFlavor::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, Status* error) {
  auto fail = [&](std::string message) {
    if (error) *error = Status::Error(std::move(message));
    return nullptr;
  };
  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  GlFlavor tries[2] = {GlFlavor::Core33, GlFlavor::Es30};
  int count = 2;
  if (settings.gl == GlRequest::CoreOnly) count = 1;
  if (settings.gl == GlRequest::EsOnly) tries[0] = GlFlavor::Es30, count = 1;

  std::string problems;
  for (int i = 0; i < count; ++i) {
    RequestContext(tries[i]);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!sdlWindow) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
      problems += std::string(problems.empty() ? "" : "; ") + GlFlavorName(tries[i]) + ": " + SDL_GetError();
      SDL_DestroyWindow(sdlWindow);
      continue;
    }
    PinGlDriverLibraries();
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->flavor_ = tries[i];
    if (Status s = window->gl_.LoadFromSdl(); !s) {
      problems += std::string(problems.empty() ? "" : "; ") + GlFlavorName(tries[i]) + ": " + s.message();
      continue;  // the window closes with `window`
    }
    return window;
  }
  return fail("no usable OpenGL context (" + problems + ")");
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

std::string Window::glVersion() const {
  const GLubyte* text = gl_.GetString ? gl_.GetString(GL_VERSION) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::string Window::glRenderer() const {
  const GLubyte* text = gl_.GetString ? gl_.GetString(GL_RENDERER) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

bool Window::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void Window::Swap() {
  // Hands the frame to the driver before the swap: a window without a display
  // (SDL's offscreen driver) swaps nothing, and a software driver would
  // otherwise gather frame after frame, tens of megabytes, before drawing any.
  gl_.Flush();
  SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace platform::desktop
