#pragma once
// Reading rendered frames back: an offscreen framebuffer to draw into where
// no window may be shown (screenshots, tests), and a read of the bound
// framebuffer into a Picture.
#include <memory>

#include "platform/core/status.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/picture.h"

namespace platform::desktop {

// The pixels of the bound framebuffer's lower-left `width` x `height`
// area, rows turned so that row 0 is the top (as in a PNG file). Alpha is
// forced opaque: a screenshot shows what the window would show.
Picture ReadFramebuffer(const GlApi& gl, int width, int height);

// A colour and depth framebuffer of its own. Lifetime: within its GL context.
class OffscreenTarget {
 public:
  // Null with `error` set when the driver cannot make one; sizes are used as >= 1.
  static std::unique_ptr<OffscreenTarget> Create(const GlApi& gl, int width, int height, Status* error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Later drawing goes here; Unbind() returns to the window's framebuffer.
  void Bind() const;
  void Unbind() const;
  Picture Read() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  explicit OffscreenTarget(const GlApi& gl) : gl_(gl) {}
  GlApi gl_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0, depth_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace platform::desktop
