/*
 * Turns named pictures into OpenGL textures and keeps them by name. Get paints a missing name and
 * hands the picture to Upload, which creates and binds a texture for Fill to load. Fill
 * premultiplies the colours, flips the rows, adds the smaller levels a large scene picture needs
 * and sets the sampling. Init must run before Get or Upload, as it stores the GL functions and
 * makes the white texture that empty names and empty pictures share.
 */
#include "platform/desktop/texture_cache.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::desktop {

namespace {

// `picture` with its colours multiplied by its alpha; `translucent` set when
// some pixel is not (nearly) opaque.
Picture Premultiplied(const Picture& picture, bool* translucent) {
  // The flag is only ever raised here, so the caller clears it first. Adding 127 rounds to the
  // nearest value: colour 200 at alpha 128 becomes 100.
  Picture out = picture;
  for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    const unsigned a = out.rgba[i + 3];
    for (std::size_t k = 0; k < 3; ++k) out.rgba[i + k] = static_cast<std::uint8_t>((out.rgba[i + k] * a + 127) / 255);
    if (a < 250) *translucent = true;
  }
  return out;
}

// The next smaller level of a premultiplied picture: every pixel the
// rounded average of the 2 x 2 above it.
Picture Halved(const Picture& level) {
  Picture out;
  out.width = std::max(level.width / 2, 1);
  out.height = std::max(level.height / 2, 1);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Once a side is 1, the second pixel of a pair would lie outside the picture; clamping repeats
  // the edge instead, so 4 x 1 can still shrink to 2 x 1.
  const auto at = [&](int x, int y, int k) {
    x = std::min(x, level.width - 1);
    y = std::min(y, level.height - 1);
    return static_cast<unsigned>(level.rgba[(static_cast<std::size_t>(y) * level.width + x) * 4 + k]);
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < 4; ++k) {
        const unsigned sum =
            at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) + at(2 * x + 1, 2 * y + 1, k);
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + k] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

bool WantsLevels(const Picture& picture, TextureUse use) {
  return use == TextureUse::Scene && std::max(picture.width, picture.height) > kPlainSceneSide;
}

}  // namespace

std::vector<Picture> SmallerLevels(const Picture& picture) {
  std::vector<Picture> levels;
  // The byte count must match the sides, since Halved indexes by them without checking.
  if (picture.empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    return levels;
  bool translucent = false;
  Picture level = Premultiplied(picture, &translucent);
  // Each level is made from the one before, until both sides are 1: 20 x 6 gives 10 x 3, 5 x 1, 2
  // x 1 and 1 x 1.
  while (level.width > 1 || level.height > 1) {
    level = Halved(level);
    levels.push_back(level);
  }
  return levels;
}

TextureCache::TextureCache(PicturePaint paint) { SetPainter(std::move(paint)); }

TextureCache::~TextureCache() {
  // Without Init there are no GL functions and no textures to delete. Otherwise the context must
  // still be current here.
  if (!gl_.DeleteTextures) return;
  // An empty picture's entry shares the white texture's id: delete that once.
  for (auto& [name, texture] : textures_)
    if (texture.id != white_.id) gl_.DeleteTextures(1, &texture.id);
  gl_.DeleteTextures(1, &white_.id);
}

// Clearing the map ends the life of references that Get returned for names, so callers must ask
// again. The white texture stays. The constructor also comes through here, before any GL function
// is set.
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
  white_ = Upload(Picture::Filled(4, 4, glm::u8vec4(255)), TextureUse::Interface);
}

const GpuTexture& TextureCache::Get(std::string_view name, TextureUse use) {
  if (name.empty()) return white_;
  // The map's transparent comparison finds a string_view without building a string.
  if (auto it = textures_.find(name); it != textures_.end()) {
    GpuTexture& texture = it->second;
    // Made for the interface, now shown in the scene too: give it its levels.
    if (use == TextureUse::Scene && !texture.levels && texture.id != white_.id &&
        std::max(texture.size.x, texture.size.y) > kPlainSceneSide) {
      // Fill writes to whatever texture is bound. Refilling under the same id keeps earlier
      // references and ids valid.
      gl_.BindTexture(GL_TEXTURE_2D, texture.id);
      Fill(texture, paint_(name), use);
    }
    return texture;
  }
  // Map entries don't move when others are added, so the returned reference holds until SetPainter
  // clears them.
  return textures_.emplace(std::string(name), Upload(paint_(name), use)).first->second;
}

GpuTexture TextureCache::Upload(const Picture& picture, TextureUse use) {
  if (picture.empty()) return white_;
  GpuTexture texture;
  gl_.GenTextures(1, &texture.id);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  Fill(texture, picture, use);
  return texture;
}

void TextureCache::Fill(GpuTexture& texture, const Picture& picture, TextureUse use) {
  texture.size = {picture.width, picture.height};
  // A refilled texture may carry the flag from its earlier picture, and Premultiplied doesn't
  // lower it.
  texture.translucent = false;
  texture.levels = WantsLevels(picture, use);
  // Rows are packed without padding; a larger alignment such as 8 would misread pictures of odd
  // width.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows;
  const auto upload = [&](int level, const Picture& p) {
    // Bottom row first: texture coordinate 0 is at the bottom.
    const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
    rows.resize(stride * p.height);
    for (int y = 0; y < p.height; ++y)
      std::copy_n(p.rgba.data() + static_cast<std::size_t>(p.height - 1 - y) * stride, stride,
                  rows.data() + static_cast<std::size_t>(y) * stride);
    gl_.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  };
  upload(0, Premultiplied(picture, &texture.translucent));
  int top = 0;
  // SmallerLevels premultiplies for itself, so it gets the original picture; the level 0 result
  // would be multiplied by alpha twice.
  if (texture.levels)
    for (const Picture& level : SmallerLevels(picture)) upload(++top, level);
  // GL expects levels far beyond those uploaded by default, and a mipmapped texture lacking some
  // is incomplete. A 32 x 32 scene picture sets 5 here, one without levels 0.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.levels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping stops bilinear sampling at a border from blending in the opposite edge.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace platform::desktop
