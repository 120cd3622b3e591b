// The smaller levels a scene picture carries: their sizes, and averages
// taken over premultiplied colour so that clear pixels lend none of theirs.
#include "platform/desktop/texture_cache.h"

#include <vector>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(SmallerLevels, HalveEachSideDownToOnePixel) {
  struct Case {
    int width, height;
    std::vector<glm::ivec2> sizes;
  };
  const Case cases[] = {
      {4, 4, {{2, 2}, {1, 1}}}, {5, 3, {{2, 1}, {1, 1}}}, {8, 1, {{4, 1}, {2, 1}, {1, 1}}}, {1, 1, {}}, {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<glm::ivec2> sizes;
    for (const Picture& level : SmallerLevels(Picture::Filled(c.width, c.height, {10, 20, 30, 255}))) {
      ASSERT_EQ(level.rgba.size(), static_cast<std::size_t>(level.width) * level.height * 4);
      EXPECT_EQ(level.At(0, 0), glm::u8vec4(10, 20, 30, 255)) << "an even colour stays as it is";
      sizes.emplace_back(level.width, level.height);
    }
    EXPECT_EQ(sizes, c.sizes);
  }
  Picture broken = Picture::Filled(4, 4, {0, 0, 0, 255});
  broken.rgba.resize(7);
  EXPECT_TRUE(SmallerLevels(broken).empty()) << "a buffer that does not match its size";
}

TEST(SmallerLevels, ClearPixelsLendNoColour) {
  // Two opaque white pixels over two clear red ones (a painter leaves
  // colour under zero alpha).
  Picture p = Picture::Filled(2, 2, {255, 255, 255, 255});
  for (int i : {2, 3}) {
    p.rgba[i * 4 + 0] = 255;
    p.rgba[i * 4 + 1] = p.rgba[i * 4 + 2] = p.rgba[i * 4 + 3] = 0;
  }
  const std::vector<Picture> levels = SmallerLevels(p);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].At(0, 0), glm::u8vec4(128, 128, 128, 128)) << "half-covered white, premultiplied, no red";
}

}  // namespace
}  // namespace platform::desktop
