/*
 * Makes a framebuffer for others to draw into and copies finished pixels into a Picture. Create()
 * attaches a colour and a depth renderbuffer; callers then Bind(), draw and call Read(), which
 * binds the target again and goes through ReadFramebuffer(). Read() leaves the target bound, so
 * drawing to the window needs Unbind() first.
 */
#include "platform/desktop/frame_capture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::desktop {

Picture ReadFramebuffer(const GlApi& gl, int width, int height) {
  Picture picture = Picture::Filled(std::max(width, 1), std::max(height, 1), glm::u8vec4(0));
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  std::vector<std::uint8_t> bottomUp(picture.rgba.size());
  // With a larger alignment, such as 8 set elsewhere, GL would pad rows of odd width and write
  // past the end of bottomUp; 1 keeps them exactly `row` bytes apart.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL returns the bottom row first, so with height 3 picture row 0 comes from bottomUp row 2 and
  // row 2 from row 0.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(picture.height - 1 - y) * row, row);
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(const GlApi& gl, int width, int height, Status* error) {
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(gl));
  target->width_ = std::max(width, 1);
  target->height_ = std::max(height, 1);
  gl.GenFramebuffers(1, &target->framebuffer_);
  gl.GenRenderbuffers(1, &target->colour_);
  gl.GenRenderbuffers(1, &target->depth_);
  gl.BindRenderbuffer(GL_RENDERBUFFER, target->colour_);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target->width_, target->height_);
  gl.BindRenderbuffer(GL_RENDERBUFFER, target->depth_);
  // Depth alone: nothing draws with stencil, and a software rasteriser keeps
  // the stencil bytes of a packed buffer on every depth write.
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width_, target->height_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour_);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth_);
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  // The check above looks at whatever is bound, so unbinding has to wait until here; done before
  // the branch, it covers success and failure alike.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = Status::Error("the driver cannot make an offscreen framebuffer of " +
                                      std::to_string(target->width_) + "x" + std::to_string(target->height_));
    // Dropping `target` runs the destructor, which deletes the three GL objects already made.
    return nullptr;
  }
  return target;
}

OffscreenTarget::~OffscreenTarget() {
  gl_.DeleteFramebuffers(1, &framebuffer_);
  gl_.DeleteRenderbuffers(1, &colour_);
  gl_.DeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::Bind() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.Viewport(0, 0, width_, height_);
}

void OffscreenTarget::Unbind() const { gl_.BindFramebuffer(GL_FRAMEBUFFER, 0); }

Picture OffscreenTarget::Read() const {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  Picture picture = ReadFramebuffer(gl_, width_, height_);
  return picture;
}

}  // namespace platform::desktop
