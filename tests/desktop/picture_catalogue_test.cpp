// The picture catalogue's machinery: families matched first to last, a
// prefix's rest handed to its painter, and a legible tile for any other name.
#include "platform/desktop/picture_catalogue.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// Encodes which painter ran, and the rest it got, in the picture's size.
Picture First(std::string_view, std::string_view rest) {
  return Picture::Filled(1, static_cast<int>(rest.size()) + 1, {});
}
Picture Second(std::string_view, std::string_view rest) {
  return Picture::Filled(2, static_cast<int>(rest.size()) + 1, {});
}
Picture Exact(std::string_view, std::string_view rest) {
  return Picture::Filled(3, static_cast<int>(rest.size()) + 1, {});
}

constexpr PictureFamily kFamilies[] = {
    {"tile_big_*", "", First},
    {"tile_*", "", Second},
    {"floor", "", Exact},
};

TEST(PictureCatalogue, TheFirstMatchingFamilyPaintsWithTheRestOfTheName) {
  struct Case {
    std::string name;
    int painter;  // picture width: 1 First, 2 Second, 3 Exact
    int rest;     // length of the rest + 1
  };
  const Case cases[] = {
      {"tile_big_sun", 1, 4},  // both prefixes match: the first listed wins
      {"tile_big_", 1, 1},     // an empty rest
      {"tile_small", 2, 6},
      {"floor", 3, 1},  // exact names get no rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = PaintFromFamilies(kFamilies, c.name);
    EXPECT_EQ(p.width, c.painter);
    EXPECT_EQ(p.height, c.rest);
    ASSERT_NE(FindPictureFamily(kFamilies, c.name), nullptr);
  }
  for (const char* other : {"floor_2", "tile", "Tile_x", "flo"})
    EXPECT_EQ(FindPictureFamily(kFamilies, other), nullptr) << other;
}

int Distance(glm::u8vec4 a, glm::u8vec4 b) {
  int d = 0;
  for (int k = 0; k < 4; ++k) d += std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k]));
  return d;
}

TEST(PictureCatalogue, UnknownNamesGetLegibleTilesThatTellThemApart) {
  const Picture a = PaintFromFamilies(kFamilies, "button_rocket"), b = PaintFromFamilies(kFamilies, "button_sheep");
  ASSERT_EQ(a.width, 128);
  ASSERT_EQ(b.width, 128);
  long difference = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) difference += Distance(a.At(x, y), b.At(x, y));
  EXPECT_GT(static_cast<double>(difference) / (a.width * a.height), 5.0);
  // Legible: dark ink on a light tile.
  int ink = 0;
  for (int y = 30; y < a.height - 30; ++y)
    for (int x = 10; x < a.width - 10; ++x)
      if (a.At(x, y).r < 100) ++ink;
  EXPECT_GT(ink, 100);
  // Nothing named: plain white; odd names still get a whole tile.
  const Picture empty = PaintFromFamilies(kFamilies, "");
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(empty.At(0, 0), glm::u8vec4(255));
  for (const std::string& odd :
       {std::string("宝宝的图片"), std::string(500, 'x'), std::string("a\0b", 3), std::string("_")}) {
    const Picture p = PaintFromFamilies({}, odd);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width * p.height * 4));
  }
}

TEST(TrailingNumber, ReadsTheLastPartOnly) {
  const std::pair<std::string, int> cases[] = {
      {"progress_milk_05", 5}, {"eyes_12", 12}, {"7", 7},     {"milk_", -1},
      {"milk_5a", -1},         {"milk", -1},    {"a_-1", -1}, {"x_1234567", -1},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(TrailingNumber(text), number) << text;
}

}  // namespace
}  // namespace platform::desktop
