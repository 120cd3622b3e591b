#pragma once
// The GPU textures of named pictures: made from the texture generator the
// first time a name is drawn, then kept for the renderer's lifetime (a
// scene's names are few, a few hundred kilobytes in all).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/picture.h"

namespace platform::desktop {

struct GpuTexture {
  GLuint id = 0;
  glm::ivec2 size{0};
  bool translucent = false;  // some pixel is not opaque: drawn blended
};

class TextureCache {
 public:
  // `paint` makes the picture for a name (GeneratePicture by default).
  explicit TextureCache(std::function<Picture(std::string_view)> paint = {});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void Init(const GlApi& gl);
  // The texture for `name`; an empty name gives the plain white texture.
  const GpuTexture& Get(std::string_view name);
  const GpuTexture& white() const { return white_; }
  // Names made so far (the white texture not counted).
  std::size_t size() const { return textures_.size(); }

  // Uploads `picture` (rows top first, straight alpha) as a mipmapped,
  // premultiplied RGBA texture.
  GpuTexture Upload(const Picture& picture);

 private:
  GlApi gl_;
  std::function<Picture(std::string_view)> paint_;
  std::map<std::string, GpuTexture, std::less<>> textures_;
  GpuTexture white_;
};

}  // namespace platform::desktop
