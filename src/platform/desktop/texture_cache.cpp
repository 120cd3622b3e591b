#include "platform/desktop/texture_cache.h"

#include <cstddef>
#include <vector>

namespace platform::desktop {

TextureCache::TextureCache(PicturePaint paint) { SetPainter(std::move(paint)); }

TextureCache::~TextureCache() {
  if (!gl_.DeleteTextures) return;
  for (auto& [name, texture] : textures_) gl_.DeleteTextures(1, &texture.id);
  gl_.DeleteTextures(1, &white_.id);
}

void TextureCache::SetPainter(PicturePaint paint) {
  paint_ = paint ? std::move(paint) : PicturePaint([](std::string_view name) {
    return name.empty() ? Picture::Filled(4, 4, glm::u8vec4(255)) : PlaceholderPicture(name);
  });
  if (gl_.DeleteTextures)
    for (auto& [name, texture] : textures_)
      if (texture.id != white_.id) gl_.DeleteTextures(1, &texture.id);
  textures_.clear();
}

void TextureCache::Init(const GlApi& gl) {
  gl_ = gl;
  white_ = Upload(Picture::Filled(4, 4, glm::u8vec4(255)));
}

const GpuTexture& TextureCache::Get(std::string_view name) {
  if (name.empty()) return white_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  return textures_.emplace(std::string(name), Upload(paint_(name))).first->second;
}

GpuTexture TextureCache::Upload(const Picture& picture) {
  GpuTexture texture;
  if (picture.empty()) return white_;
  texture.size = {picture.width, picture.height};
  // Bottom row first (texture coordinate 0 at the bottom), colours premultiplied.
  std::vector<std::uint8_t> rows(picture.rgba.size());
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* src = picture.rgba.data() + static_cast<std::size_t>(picture.height - 1 - y) * stride;
    std::uint8_t* dst = rows.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < stride; x += 4) {
      const unsigned a = src[x + 3];
      for (int k = 0; k < 3; ++k) dst[x + k] = static_cast<std::uint8_t>((src[x + k] * a + 127) / 255);
      dst[x + 3] = static_cast<std::uint8_t>(a);
      if (a < 250) texture.translucent = true;
    }
  }
  gl_.GenTextures(1, &texture.id);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  gl_.GenerateMipmap(GL_TEXTURE_2D);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace platform::desktop
