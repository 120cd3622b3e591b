// Pictures to and from PNG files, the screenshot format.
#include "platform/desktop/picture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace platform::desktop {
namespace {

using test_support::TempFolder;

// Writes small pictures as PNG files into a temporary folder, reads them back and checks that
// failures are reported by a false return. A picture holds four bytes a pixel, row by row from the
// top, while AtScreen counts its rows from the bottom.
TEST(PictureFile, RoundTripsThroughPngWithTheTopRowFirst) {
  Picture p = Picture::Filled(3, 2, {10, 20, 30, 255});
  p.rgba[0] = 255;  // top-left pixel red
  // Row 1, column 2, alpha: (1 * 3 + 2) * 4 + 3 = 23, the last of the 24 bytes.
  p.rgba[(1 * 3 + 2) * 4 + 3] = 128;  // bottom-right half transparent
  const TempFolder dir("babycare-picture");
  const auto file = dir / "round.png";
  ASSERT_TRUE(WritePng(p, file));
  Picture back;
  ASSERT_TRUE(ReadPicture(file, &back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, p.rgba);
  EXPECT_EQ(back.At(0, 0), glm::u8vec4(255, 20, 30, 255));
  EXPECT_EQ(back.AtScreen(0, 1), back.At(0, 0)) << "screen row 1 of 2 is the top";
}

TEST(PictureFile, ReportsWhatCannotBeWrittenOrRead) {
  Picture broken = Picture::Filled(4, 4, {0, 0, 0, 255});
  // A 4 x 4 picture needs 64 bytes, so its size and its data now disagree and writing must refuse
  // it.
  broken.rgba.resize(10);
  const TempFolder dir("babycare-picture");
  EXPECT_FALSE(WritePng(Picture{}, dir / "empty.png"));
  EXPECT_FALSE(WritePng(broken, dir / "broken.png"));
  EXPECT_FALSE(WritePng(Picture::Filled(2, 2, {}), dir / "no" / "such" / "dir.png"));
  // A failed read must leave the caller's picture as it was.
  Picture untouched = Picture::Filled(1, 1, {1, 2, 3, 4});
  EXPECT_FALSE(ReadPicture(dir / "missing.png", &untouched));
  EXPECT_EQ(untouched.At(0, 0), glm::u8vec4(1, 2, 3, 4));
  EXPECT_EQ(Picture::Filled(-3, 5, {}).width, 0);
  EXPECT_EQ(Picture{}.At(0, 0), glm::u8vec4(0));
}

}  // namespace
}  // namespace platform::desktop
