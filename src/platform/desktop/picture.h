#pragma once
// Pictures: RGBA images in memory, rows from the top, as a PNG file holds
// them. A picture painter makes them, the renderer uploads them and a
// screenshot is read back into one.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/status.h"

namespace platform::desktop {

struct Picture {
  int width = 0;   // pixels, >= 0
  int height = 0;  // pixels, >= 0
  // width * height * 4 bytes: red, green, blue, alpha (0..255, straight
  // alpha), row 0 at the top.
  std::vector<std::uint8_t> rgba;

  // A picture of `width` x `height` filled with `color` (bytes); sizes below
  // 0 are taken as 0.
  static Picture Filled(int width, int height, glm::u8vec4 color);
  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y (row 0 at the top); transparent black
  // outside the picture.
  glm::u8vec4 At(int x, int y) const;
  // The pixel at (x, y) counted from the bottom-left corner, as the engine's
  // screen pixels are; transparent black outside.
  glm::u8vec4 AtScreen(int x, int y) const { return At(x, height - 1 - y); }
};

// Writes `picture` as a PNG file. Errors: an empty picture, a picture whose
// buffer does not match its size, or a file that cannot be written (see
// WriteWholeFile: a failed write leaves no cut-short file behind).
Status WritePng(const Picture& picture, const std::filesystem::path& file);
// Writes `bytes` as the whole of `file`, replacing it, and checks every step
// (the write, the flush, the close), so a full disk or a file too large for
// its limit is an error naming the path and the system's reason. On error a
// regular file at `file` is removed, as it holds a cut-short copy; anything
// else there (a device, a pipe) is left alone.
Status WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
// Reads a PNG (or JPEG, BMP, TGA) file into `picture` as RGBA; on error
// `picture` is left as it was.
Status ReadPicture(const std::filesystem::path& file, Picture* picture);

}  // namespace platform::desktop
