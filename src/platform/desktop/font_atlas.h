#pragma once
// Text rasterising: a font found through fontconfig, glyphs rendered with
// FreeType on first use and kept in one single-channel atlas picture that
// the renderer uploads as a texture.
//
// Sizes are whole pixels of the em square (a label's font size times its
// canvas scale, rounded), used clamped to 1..kMaxPixelSize.
// Glyphs the fonts lack are drawn as a hollow box ("tofu") of our own, so a
// missing character is visible and never mistaken for a real one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/status.h"

namespace platform::desktop {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFace {
  std::string file;
  int index = 0;
  std::string family;  // the family fontconfig reports
};

// In the browser build there is no fontconfig: the page preloads one face at
// this path, and FindFont() answers it for every family (nullopt when the
// file is missing).
inline constexpr const char* kPreloadedFontFile = "/font/babycare-font.otf";

// The installed face fontconfig matches best for `family` ("Noto Sans CJK
// SC", "sans-serif"...). With `mustCover` set, only a face holding that
// character is accepted; nullopt when there is none.
std::optional<FontFace> FindFont(std::string_view family, std::optional<char32_t> mustCover = std::nullopt);

// One rasterised glyph.
struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, v down from the top row
  glm::ivec2 size{0};                  // bitmap size, pixels
  glm::ivec2 bearing{0};               // pen to the bitmap's top-left: x right, y up
  float advance = 0.0f;                // pen advance, pixels
  bool missing = false;                // no font has it: drawn as a box
};

class FontAtlas {
 public:
  static constexpr int kMaxPixelSize = 256;
  static constexpr int kMaxAtlasSize = 2048;

  // Opens `primary` and, when given, `fallback` (tried for characters the
  // primary lacks). Null with `error` set when the primary cannot be opened.
  static std::unique_ptr<FontAtlas> Open(const FontFace& primary, const std::optional<FontFace>& fallback,
                                         Status* error);
  // The usual set-up: "Noto Sans CJK SC" (any face covering Chinese), with
  // fontconfig's "sans-serif" as fallback.
  static std::unique_ptr<FontAtlas> OpenDefault(Status* error);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of `codepoint` at `pixelSize`, rasterised into the atlas on
  // first use. When the atlas is full it is cleared (generation() changes)
  // and the glyph rasterised again, so the pointer is valid until the next
  // call that changes the generation.
  const Glyph& Get(char32_t codepoint, int pixelSize, bool bold);
  // Distance between baselines, and from the top of a line to its baseline, pixels.
  float LineHeight(int pixelSize);
  float Ascent(int pixelSize);

  // The atlas: size() x size() bytes of coverage, row 0 at the top.
  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever glyphs move (a clear or a growth): glyph data from an
  // earlier generation is stale.
  std::uint64_t generation() const { return generation_; }
  // True when pixels changed since the last MarkUploaded().
  bool dirty() const { return dirty_; }
  void MarkUploaded() { dirty_ = false; }

  const FontFace& primaryFace() const { return faces_[0].info; }

 private:
  struct Face {
    FontFace info;
    void* ft = nullptr;  // FT_Face
    int sizeSet = 0;
  };
  FontAtlas() = default;
  bool SetSize(Face& face, int pixelSize);
  Glyph Rasterise(char32_t codepoint, int pixelSize, bool bold);
  Glyph MissingBox(int pixelSize);
  bool Place(int w, int h, glm::ivec2* at);
  void Reset(int newSize);

  void* library_ = nullptr;  // FT_Library
  std::vector<Face> faces_;
  int size_ = 512;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 shelf_{1, 1};  // next free spot on the current shelf
  int shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, glm::vec2> lineMetrics_;  // pixel size -> (line height, ascent)
  std::uint64_t generation_ = 0;
  bool dirty_ = true;
};

}  // namespace platform::desktop
