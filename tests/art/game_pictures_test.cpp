// The game's pictures: bars read at a glance, styles differ, every family
// can be reached, and any name at all gets a picture.
#include "art/game_pictures.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace art {
namespace {

using platform::desktop::Picture;
using platform::desktop::PictureFamily;

int Distance(glm::u8vec4 a, glm::u8vec4 b) {
  int d = 0;
  for (int k = 0; k < 4; ++k) d += std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k]));
  return d;
}

// The share of a bar picture that looks filled: each pixel line across the
// fill direction (a row of a rising gauge, a column of a widening one)
// counts as filled when it is nearer to the full bar's line than to the
// empty bar's. Lines the two agree on (frame, icon) are left out.
double FilledShare(const Picture& step, const Picture& empty, const Picture& full, bool rightward) {
  const int lines = rightward ? step.width : step.height;
  const int across = rightward ? step.height : step.width;
  int filled = 0, counted = 0;
  for (int line = 0; line < lines; ++line) {
    long toEmpty = 0, toFull = 0;
    for (int i = 0; i < across; ++i) {
      const int x = rightward ? line : i, y = rightward ? i : line;
      toEmpty += Distance(step.At(x, y), empty.At(x, y));
      toFull += Distance(step.At(x, y), full.At(x, y));
    }
    if (toEmpty == toFull) continue;
    ++counted;
    if (toFull < toEmpty) ++filled;
  }
  return counted ? static_cast<double>(filled) / counted : -1.0;
}

struct BarCase {
  std::string stem;
  int step;
  double share;
  bool rightward;
};

TEST(GeneratedBarPicture, LooksAsFullAsItsStep) {
  const BarCase cases[] = {
      {"milk", 0, 0.0, false},   {"milk", 5, 0.25, false}, {"diaper", 10, 0.5, false},
      {"fun", 15, 0.75, false},  {"sleep", 20, 1.0, false}, {"exp", 5, 0.25, true},
      {"exp", 14, 0.7, true},    {"mystery", 8, 0.4, false},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.stem + " step " + std::to_string(c.step));
    const std::string stem = "progress_" + c.stem + "_";
    const Picture empty = PaintGamePicture(stem + "00"), full = PaintGamePicture(stem + "20");
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", c.step);
    const Picture step = PaintGamePicture(stem + digits);
    ASSERT_FALSE(step.empty());
    EXPECT_NEAR(FilledShare(step, empty, full, c.rightward), c.share, 0.05);
  }
}

TEST(GeneratedBarPicture, FillsUpwardAndRightward) {
  // A quarter-full gauge is filled at its bottom (rising) or left (widening), not at the other end.
  const Picture need = PaintGamePicture("progress_milk_05"), needEmpty = PaintGamePicture("progress_milk_00");
  const int x = 20;  // beside the icon
  EXPECT_GT(Distance(need.At(x, need.height - 20), needEmpty.At(x, need.height - 20)), 60);
  EXPECT_EQ(Distance(need.At(x, 25), needEmpty.At(x, 25)), 0);
  const Picture exp = PaintGamePicture("progress_exp_05"), expEmpty = PaintGamePicture("progress_exp_00");
  const int y = exp.height / 2 + 12;
  EXPECT_GT(Distance(exp.At(exp.width / 5, y), expEmpty.At(exp.width / 5, y)), 60);
  EXPECT_EQ(Distance(exp.At(exp.width - 30, y), expEmpty.At(exp.width - 30, y)), 0);
}

double MeanPixelDistance(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 1e9;
  long total = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) total += Distance(a.At(x, y), b.At(x, y));
  return static_cast<double>(total) / (a.width * a.height);
}

TEST(GeneratedStylePictures, DifferVisiblyByIndex) {
  for (const std::string family : {"eyes_", "hair_"}) {
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) {
        SCOPED_TRACE(family + std::to_string(i) + " vs " + std::to_string(j));
        EXPECT_GT(MeanPixelDistance(PaintGamePicture(family + std::to_string(i)),
                                    PaintGamePicture(family + std::to_string(j))),
                  40.0);
      }
  }
}

TEST(GeneratedPicture, EveryNameGetsAPicture) {
  const std::string cases[] = {
      "",                     // nothing named: plain white
      "no_such_texture",      // unknown: labelled tile
      "progress_milk",        // no step: a full bar
      "progress_milk_99",     // step past the end: a full bar
      "progress__",           // malformed
      "progress_milk_-3",
      "eyes_x",               // no index: style 0
      "icon_",                // empty part
      "icon_unknown_thing",   // a family's unknown member: labelled
      "daily_game_",
      "宝宝的图片",            // not ASCII
      std::string(500, 'x'),  // long
      std::string("a\0b", 3),
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const Picture p = PaintGamePicture(name);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width * p.height * 4));
  }
}

TEST(GamePictureFamilies, EachIsReachedByItsOwnNames) {
  // A family listed after a wider prefix (or a same exact name) would never paint.
  for (const PictureFamily& family : GamePictureFamilies()) {
    std::string sample(family.pattern);
    if (sample.back() == '*') sample.back() = '7';
    SCOPED_TRACE(sample);
    const PictureFamily* found = FindGamePictureFamily(sample);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pattern, family.pattern);
    EXPECT_FALSE(PaintGamePicture(sample).empty());
  }
  EXPECT_EQ(FindGamePictureFamily("button_rocket"), nullptr);
}

}  // namespace
}  // namespace art
