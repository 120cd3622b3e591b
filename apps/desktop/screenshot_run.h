#pragma once
// --screenshot: the headless runner plays the given frames (after a script
// in its language, if given), then the renderer draws the result once into
// an offscreen framebuffer that becomes a PNG file. No window is shown; on a
// machine without a display SDL's offscreen driver is used. A picture that
// cannot be written whole (a full disk, a missing folder) leaves no file,
// says so in one line and ends with kExitNotWritten.
#include "desktop_options.h"

namespace desktop_app {

int RunScreenshot(const DesktopOptions& options);

}  // namespace desktop_app
