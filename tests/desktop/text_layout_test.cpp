// Text layout with the system's CJK font: wrapping, alignment, missing
// glyphs, UTF-8 decoding and a full atlas.
#include "platform/desktop/text_layout.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Status error;
    atlas_ = FontAtlas::OpenDefault(&error).release();
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  void SetUp() override {
    if (!atlas_) GTEST_SKIP() << "no font installed";
  }

  // The width of `text` on one line.
  float Width(std::string_view text, int size = 20) {
    TextLayout layout;
    LayoutText(*atlas_, text, size, false, 0.0f, {}, TextAlign::UpperLeft, layout);
    return layout.size.x;
  }

  static FontAtlas* atlas_;
};
FontAtlas* TextLayoutTest::atlas_ = nullptr;

TEST_F(TextLayoutTest, WrapsBeforeWordsAndCjkCharactersThatWouldOverflow) {
  struct Case {
    const char* text;
    const char* fitsOnALine;  // the wrap width is this text's width
    int lines;
  };
  const Case cases[] = {
      {"one two three", "one two", 2},
      {"one two three", "three", 3},
      {"想让宝宝喝牛奶吗", "想让宝", 3},
      {"想让 baby 喝牛奶", "想让 baby", 2},
      {"first\nsecond", "first second", 2},
      {"unbreakablewordhere", "unbreak", 3},  // a word wider than the line breaks where it overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float wrap = Width(c.fitsOnALine) + 0.5f;
    TextLayout layout;
    LayoutText(*atlas_, c.text, 20, false, wrap, {}, TextAlign::UpperLeft, layout);
    EXPECT_EQ(layout.lineCount, c.lines);
    EXPECT_LE(layout.size.x, wrap);
    for (const GlyphQuad& q : layout.quads) EXPECT_LE(q.max.x, wrap + 2.0f);
  }
}

TEST_F(TextLayoutTest, AlignsTheBlockInItsBox) {
  const glm::vec2 box(400, 200);
  struct Case {
    TextAlign align;
    glm::vec2 share;  // where the text's middle sits, as a share of the box's free space
  };
  const Case cases[] = {{TextAlign::UpperLeft, {0, 0}}, {TextAlign::MiddleCenter, {0.5f, 0.5f}},
                        {TextAlign::LowerRight, {1, 1}}, {TextAlign::UpperCenter, {0.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TextAlignName(c.align));
    TextLayout layout;
    LayoutText(*atlas_, "Hello", 24, false, 0.0f, box, c.align, layout);
    float left = 1e9f, right = -1e9f;
    for (const GlyphQuad& q : layout.quads) left = std::min(left, q.min.x), right = std::max(right, q.max.x);
    const float expectedLeft = c.share.x * (box.x - layout.size.x);
    EXPECT_NEAR(left, expectedLeft, 4.0f);
    EXPECT_LE(right, expectedLeft + layout.size.x + 2.0f);
    // Glyphs sit inside their line, which sits at its share of the free height.
    const float top = c.share.y * (box.y - layout.size.y);
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.min.y, top - 1.0f);
      EXPECT_LE(q.max.y, top + layout.size.y + 1.0f);
    }
  }
  // A zero box anchors the text around the origin.
  TextLayout centred;
  LayoutText(*atlas_, "Hello", 24, false, 0.0f, {}, TextAlign::MiddleCenter, centred);
  EXPECT_NEAR(centred.quads.front().min.x + centred.size.x / 2.0f, 0.0f, 4.0f);
}

TEST_F(TextLayoutTest, MarksOnlyCharactersNoFontHasAsMissing) {
  TextLayout layout;
  LayoutText(*atlas_, "中文 A\U0010FFFD", 20, false, 0.0f, {}, TextAlign::UpperLeft, layout);
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_FALSE(layout.quads[0].missing);
  EXPECT_FALSE(layout.quads[1].missing);
  EXPECT_FALSE(layout.quads[2].missing);
  EXPECT_TRUE(layout.quads[3].missing);
}

TEST_F(TextLayoutTest, GlyphsPointAtTheirInkAfterTheAtlasStartsOver) {
  // Fill the atlas until it has started over at least once, then check that
  // a fresh layout's glyphs all point at inked atlas pixels.
  const std::uint64_t start = atlas_->generation();
  for (char32_t c = 0x4E00; atlas_->generation() < start + 3 && c < 0x4E00 + 20000; ++c) atlas_->Get(c, 200, false);
  ASSERT_GT(atlas_->generation(), start);
  TextLayout layout;
  LayoutText(*atlas_, "宝宝喝牛奶 milk", 64, true, 0.0f, {}, TextAlign::UpperLeft, layout);
  for (const GlyphQuad& q : layout.quads) {
    const int size = atlas_->size();
    const glm::ivec2 lo = glm::ivec2(q.uvMin * static_cast<float>(size)), hi = glm::ivec2(q.uvMax * static_cast<float>(size));
    int ink = 0;
    for (int y = lo.y; y < hi.y; ++y)
      for (int x = lo.x; x < hi.x; ++x) ink += atlas_->pixels()[static_cast<std::size_t>(y) * size + x] > 128;
    EXPECT_GT(ink, 10);
  }
}

TEST(NextCodepoint, DecodesUtf8AndReplacesWhatIsNot) {
  struct Case {
    std::string bytes;
    char32_t first;
    std::size_t used;
  };
  const Case cases[] = {
      {"A", U'A', 1},           {"\xC3\xA9", U'é', 2},        {"\xE4\xB8\xAD", U'中', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xFF", 0xFFFD, 1},      {"\xE4\xB8", 0xFFFD, 1},      // cut short
      {"\xC0\xAF", 0xFFFD, 1},  {"\xED\xA0\x80", 0xFFFD, 1},  // overlong, surrogate
      {"\xE4" "A", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(NextCodepoint(c.bytes, pos), c.first) << c.bytes;
    EXPECT_EQ(pos, c.used) << c.bytes;
  }
}

}  // namespace
}  // namespace platform::desktop
