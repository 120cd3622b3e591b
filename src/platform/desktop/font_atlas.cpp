/*
 * Finds font files and draws their glyphs with FreeType, on demand, into one square atlas of one
 * byte per pixel. Get answers from its cache or has Rasterise render the glyph from the first face
 * that holds the character, while Place picks its spot. When room runs out, Reset empties the
 * atlas, doubled in size if the maximum allows, and raises generation_, since texture coordinates
 * handed out before no longer apply. Changes to the pixels set dirty_.
 */
#include "platform/desktop/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace platform::desktop {

namespace {

constexpr int kPadding = 1;  // empty pixels around every glyph, so filtering never bleeds

FT_Face AsFace(void* p) { return static_cast<FT_Face>(p); }

// Packs bold into bit 0, the size into bits 1 to 15 and the codepoint above them: 'A' (65) at size
// 20 in bold gives 65 * 65536 + 40 + 1 = 4259881. A size of 32768 or more would spill into the
// codepoint, so Get clamps it first.
std::uint64_t GlyphKey(char32_t codepoint, int pixelSize, bool bold) {
  return (static_cast<std::uint64_t>(codepoint) << 16) | (static_cast<std::uint64_t>(pixelSize) << 1) |
         (bold ? 1u : 0u);
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, FontAtlas::kMaxPixelSize); }

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser has no fontconfig and no installed fonts: the page preloads one
// face cut down to the characters the texts use, and every family is it.
std::optional<FontFace> FindFont(std::string_view /*family*/, std::optional<char32_t> /*mustCover*/) {
  // Opened only to learn whether the file is there; FreeType later opens it again by its path.
  std::FILE* file = std::fopen(kPreloadedFontFile, "rb");
  if (!file) return std::nullopt;
  std::fclose(file);
  return FontFace{kPreloadedFontFile, 0, "preloaded"};
}
#else
std::optional<FontFace> FindFont(std::string_view family, std::optional<char32_t> mustCover) {
  if (!FcInit()) return std::nullopt;
  const std::string name(family);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return std::nullopt;
  if (mustCover) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(*mustCover));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontFace> found;
  FcChar8* file = nullptr;
  int index = 0;
  FcChar8* matchedFamily = nullptr;
  FcCharSet* covered = nullptr;
  // FcFontMatch returns the closest font even when it lacks the wanted character, so coverage is
  // checked on the match itself.
  const bool covers = !mustCover || (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
                                     FcCharSetHasChar(covered, static_cast<FcChar32>(*mustCover)));
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && covers) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FontFace face;
    // The strings belong to the match pattern and must be copied before it is destroyed below.
    face.file = reinterpret_cast<const char*>(file);
    face.index = index;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
      face.family = reinterpret_cast<const char*>(matchedFamily);
    found = std::move(face);
  }
  FcPatternDestroy(match);
  return found;
}
#endif

std::unique_ptr<FontAtlas> FontAtlas::Open(const FontFace& primary, const std::optional<FontFace>& fallback,
                                           Status* error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    if (error) *error = Status::Error("cannot start FreeType");
    return nullptr;
  }
  // Handed over before any face is opened, so that the early return below releases the library
  // through the destructor.
  atlas->library_ = library;
  for (const FontFace* info : {&primary, fallback ? &*fallback : nullptr}) {
    if (!info) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(library, info->file.c_str(), info->index, &face) != 0) {
      if (info == &primary) {
        if (error) *error = Status::Error("cannot open the font " + info->file + " face " + std::to_string(info->index));
        return nullptr;
      }
      // A fallback that does not open is skipped; only the primary face is required.
      continue;
    }
    atlas->faces_.push_back({*info, face, 0});
  }
  atlas->Reset(atlas->size_);
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::OpenDefault(Status* error) {
  // Prefers a face that covers Chinese, first by family name and then from any sans-serif, and
  // settles for one without it only as a last resort.
  std::optional<FontFace> primary = FindFont("Noto Sans CJK SC", U'中');
  if (!primary) primary = FindFont("sans-serif", U'中');
  if (!primary) primary = FindFont("sans-serif");
  if (!primary) {
    if (error) *error = Status::Error("fontconfig finds no font (install fonts-noto-cjk)");
    return nullptr;
  }
  std::optional<FontFace> fallback = FindFont("sans-serif", U'A');
  // A fallback equal to the primary face could add no characters. In the browser this is the
  // outcome each time, as FindFont knows a single face there.
  if (fallback && fallback->file == primary->file && fallback->index == primary->index) fallback.reset();
  return Open(*primary, fallback, error);
}

FontAtlas::~FontAtlas() {
  // Faces go first: FT_Done_FreeType also destroys the faces still open, and closing them
  // afterwards would touch freed memory.
  for (Face& face : faces_) FT_Done_Face(AsFace(face.ft));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Destroys the cached glyphs, so references returned by Get end here. Line metrics stay, as they
// do not depend on the atlas.
void FontAtlas::Reset(int newSize) {
  size_ = std::clamp(newSize, 64, kMaxAtlasSize);
  pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  glyphs_.clear();
  shelf_ = {kPadding, kPadding};
  shelfHeight_ = 0;
  ++generation_;
  dirty_ = true;
}

bool FontAtlas::SetSize(Face& face, int pixelSize) {
  if (face.sizeSet == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(AsFace(face.ft), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face.sizeSet = pixelSize;
  return true;
}

float FontAtlas::LineHeight(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  auto it = lineMetrics_.find(pixelSize);
  if (it == lineMetrics_.end()) {
    // Estimates for when no face can be sized: size 20 gives a line height of 24 and an ascent of
    // 18.
    glm::vec2 metrics(static_cast<float>(pixelSize) * 1.2f, static_cast<float>(pixelSize) * 0.9f);
    if (!faces_.empty() && SetSize(faces_[0], pixelSize)) {
      const FT_Size_Metrics& m = AsFace(faces_[0].ft)->size->metrics;
      // FreeType gives these in 64ths of a pixel: a height of 1856 is 29 pixels.
      metrics = {static_cast<float>(m.height) / 64.0f, static_cast<float>(m.ascender) / 64.0f};
    }
    it = lineMetrics_.emplace(pixelSize, metrics).first;
  }
  return it->second.x;
}

float FontAtlas::Ascent(int pixelSize) {
  // Called for its side effect: it fills the cache entry that the next line reads under the same
  // clamped size.
  LineHeight(pixelSize);
  return lineMetrics_[ClampSize(pixelSize)].y;
}

// Fills shelves from left to right, each as high as its tallest glyph. In an atlas of 64, two
// 30x10 glyphs land at (1,1) and (32,1); a third of 10x10 would pass the right edge and opens a
// shelf at (1,12).
bool FontAtlas::Place(int w, int h, glm::ivec2* at) {
  if (w + 2 * kPadding > size_ || h + 2 * kPadding > size_) return false;
  if (shelf_.x + w + kPadding > size_) {  // next shelf
    shelf_ = {kPadding, shelf_.y + shelfHeight_ + kPadding};
    shelfHeight_ = 0;
  }
  if (shelf_.y + h + kPadding > size_) return false;
  *at = shelf_;
  shelf_.x += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Glyph& FontAtlas::Get(char32_t codepoint, int pixelSize, bool bold) {
  pixelSize = ClampSize(pixelSize);
  const std::uint64_t key = GlyphKey(codepoint, pixelSize, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph glyph = Rasterise(codepoint, pixelSize, bold);
  if (glyph.size.x < 0) {  // no room: grow, or start over at the largest size
    Reset(size_ < kMaxAtlasSize ? size_ * 2 : size_);
    glyph = Rasterise(codepoint, pixelSize, bold);
    // The empty glyph is cached as well, so asking for it again does not reset the atlas each
    // time.
    if (glyph.size.x < 0) glyph = Glyph{};  // larger than the whole atlas: drawn as nothing
  }
  return glyphs_.emplace(key, glyph).first->second;
}

// A glyph with size.x < 0 means "the atlas is full".
Glyph FontAtlas::Rasterise(char32_t codepoint, int pixelSize, bool bold) {
  Face* face = nullptr;
  FT_UInt index = 0;
  for (Face& f : faces_) {
    // Index 0 is FreeType's answer for a character the face lacks, so the search moves on to the
    // next face.
    index = FT_Get_Char_Index(AsFace(f.ft), static_cast<FT_ULong>(codepoint));
    if (index != 0) {
      face = &f;
      break;
    }
  }
  // Embedded bitmaps are refused because emboldening works on outlines only.
  if (!face || !SetSize(*face, pixelSize) || FT_Load_Glyph(AsFace(face->ft), index, FT_LOAD_NO_BITMAP) != 0)
    return MissingBox(pixelSize);
  FT_GlyphSlot slot = AsFace(face->ft)->glyph;
  float extraAdvance = 0.0f;
  if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Strength is in 64ths of a pixel, about 1/22 of the size: size 44 gives 128, or 2 pixels,
    // while size 10 gives 29 and is raised to 32, half a pixel. The outline call leaves the slot's
    // advance alone, hence extraAdvance.
    const FT_Pos strength = std::max<FT_Pos>(pixelSize * 64 / 22, 32);
    FT_Outline_Embolden(&slot->outline, strength);
    extraAdvance = static_cast<float>(strength) / 64.0f;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return MissingBox(pixelSize);

  const FT_Bitmap& bitmap = slot->bitmap;
  Glyph glyph;
  glyph.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
  glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
  glyph.advance = static_cast<float>(slot->advance.x) / 64.0f + extraAdvance;
  if (glyph.size.x == 0 || glyph.size.y == 0) return glyph;  // blank (a space)
  glm::ivec2 at;
  if (!Place(glyph.size.x, glyph.size.y, &at)) return Glyph{{}, {}, {-1, -1}};
  for (int row = 0; row < glyph.size.y; ++row) {
    // Rows are pitch bytes apart, which can be more than the width, so they are copied one by one.
    const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::uint8_t* dst = pixels_.data() + static_cast<std::size_t>(at.y + row) * static_cast<std::size_t>(size_) +
                        static_cast<std::size_t>(at.x);
    std::memcpy(dst, src, static_cast<std::size_t>(glyph.size.x));
  }
  const float s = static_cast<float>(size_);
  // Stored as fractions of the current size: pixel 256 is 0.25 in an atlas of 1024 but 0.125 after
  // it doubles, which is why Reset drops the cached glyphs.
  glyph.uvMin = glm::vec2(at) / s;
  glyph.uvMax = glm::vec2(at + glyph.size) / s;
  dirty_ = true;
  return glyph;
}

Glyph FontAtlas::MissingBox(int pixelSize) {
  Glyph glyph;
  glyph.missing = true;
  // Size 28 gives a 14x19 box with a stroke of 2, a side gap of 2 and an advance of 18. The
  // minimums keep the box hollow even at size 1: 3x4 with a stroke of 1.
  const int w = std::max(3, pixelSize * 5 / 10), h = std::max(4, pixelSize * 7 / 10);
  const int stroke = std::max(1, pixelSize / 14);
  glyph.size = {w, h};
  // A top bearing equal to the height stands the box on the baseline.
  glyph.bearing = {std::max(1, pixelSize / 10), h};
  glyph.advance = static_cast<float>(w + 2 * glyph.bearing.x);
  glm::ivec2 at;
  if (!Place(w, h, &at)) return Glyph{{}, {}, {-1, -1}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < stroke || y < stroke || x >= w - stroke || y >= h - stroke;
      pixels_[static_cast<std::size_t>(at.y + y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(at.x + x)] =
          edge ? 255 : 0;
    }
  const float s = static_cast<float>(size_);
  glyph.uvMin = glm::vec2(at) / s;
  glyph.uvMax = glm::vec2(at + glyph.size) / s;
  dirty_ = true;
  return glyph;
}

}  // namespace platform::desktop
