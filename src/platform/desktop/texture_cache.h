#pragma once
// The GPU textures of named pictures: made by the picture painter the game
// gives the first time a name is drawn, then kept for the renderer's
// lifetime (a scene's names are few, a few hundred kilobytes in all). The
// painted picture is let go once uploaded: nothing stays on the CPU.
//
// How a texture is sampled follows what draws it. Interface pictures (drawn
// by ui parts at about their own size) carry one level and are sampled
// bilinearly. Scene pictures, seen at any distance, carry their smaller
// levels and are sampled bilinearly in the level nearest their size on
// screen (blending two levels costs a software rasteriser a tenth of a room
// frame and shows no difference in the scenes); the levels are averaged
// 2 x 2 on the CPU here rather than by the driver, whose
// software rasteriser compiles code for its mipmap pass and for each new
// size; a scene picture of at most kPlainSceneSide pixels a side carries
// none (it shows larger than itself nearly always).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/picture.h"
#include "platform/desktop/picture_catalogue.h"

namespace platform::desktop {

// What draws a picture, which decides its levels and sampling.
enum class TextureUse {
  Interface,  // ui parts: one level, bilinear
  Scene,      // meshes: levels down to 1 x 1, bilinear in the nearest (none when small)
};

struct GpuTexture {
  GLuint id = 0;
  glm::ivec2 size{0};
  bool translucent = false;  // some pixel is not opaque: drawn blended
  bool levels = false;       // carries its smaller levels
};

// A scene picture with no side longer than this (pixels) carries no smaller levels.
inline constexpr int kPlainSceneSide = 16;

// The levels below `picture` (straight alpha, rows top first), each half the
// one above it (sides rounded down, at least 1), down to 1 x 1; every pixel
// the average of the 2 x 2 above it (an odd last row or column repeats),
// averaged premultiplied so that clear pixels lend no colour. Empty for an
// empty picture or a 1 x 1 one.
std::vector<Picture> SmallerLevels(const Picture& picture);

class TextureCache {
 public:
  // `paint` makes the picture for a name; without one every name gets its
  // PlaceholderPicture.
  explicit TextureCache(PicturePaint paint = {});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void Init(const GlApi& gl);
  // The texture for `name` drawn for `use`; an empty name gives the plain
  // white texture. A name first made for the interface and then asked for by
  // the scene is painted again with its levels (once).
  const GpuTexture& Get(std::string_view name, TextureUse use);
  const GpuTexture& white() const { return white_; }
  // Paints later names with `paint` (no painter: placeholders) and lets go
  // of the textures made so far, so every name is painted anew. Call with
  // the context of Init current.
  void SetPainter(PicturePaint paint);
  // Names made so far (the white texture not counted).
  std::size_t size() const { return textures_.size(); }

  // Uploads `picture` (rows top first, straight alpha) as a premultiplied
  // RGBA texture for `use`. The caller owns the texture (an empty picture
  // gives the white one, which the cache owns).
  GpuTexture Upload(const Picture& picture, TextureUse use);

 private:
  GlApi gl_;
  // Fills the bound texture from `picture` and its levels for `use`.
  void Fill(GpuTexture& texture, const Picture& picture, TextureUse use);

  PicturePaint paint_;
  std::map<std::string, GpuTexture, std::less<>> textures_;
  GpuTexture white_;
};

}  // namespace platform::desktop
