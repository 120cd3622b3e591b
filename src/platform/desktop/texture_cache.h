#pragma once
// The GPU textures of named pictures: made by the picture painter the game
// gives the first time a name is drawn, then kept for the renderer's
// lifetime (a scene's names are few, a few hundred kilobytes in all).
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/picture.h"
#include "platform/desktop/picture_catalogue.h"

namespace platform::desktop {

struct GpuTexture {
  GLuint id = 0;
  glm::ivec2 size{0};
  bool translucent = false;  // some pixel is not opaque: drawn blended
};

class TextureCache {
 public:
  // `paint` makes the picture for a name; without one every name gets its
  // PlaceholderPicture.
  explicit TextureCache(PicturePaint paint = {});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void Init(const GlApi& gl);
  // The texture for `name`; an empty name gives the plain white texture.
  const GpuTexture& Get(std::string_view name);
  const GpuTexture& white() const { return white_; }
  // Paints later names with `paint` (no painter: placeholders) and lets go
  // of the textures made so far, so every name is painted anew. Call with
  // the context of Init current.
  void SetPainter(PicturePaint paint);
  // Names made so far (the white texture not counted).
  std::size_t size() const { return textures_.size(); }

  // Uploads `picture` (rows top first, straight alpha) as a mipmapped,
  // premultiplied RGBA texture.
  GpuTexture Upload(const Picture& picture);

 private:
  GlApi gl_;
  PicturePaint paint_;
  std::map<std::string, GpuTexture, std::less<>> textures_;
  GpuTexture white_;
};

}  // namespace platform::desktop
