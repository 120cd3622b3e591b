/*
 * Fills, samples, saves and loads RGBA pictures. All of it rests on one layout, rows packed
 * without padding at four bytes per pixel, which lets stb_image and stb_image_write work with the
 * buffer as it is.
 */
#include "platform/desktop/picture.h"

#include <algorithm>
#include <cstddef>

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::desktop {

Picture Picture::Filled(int width, int height, glm::u8vec4 color) {
  Picture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  // Widened before multiplying, so a large picture does not overflow int.
  p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = color.r;
    p.rgba[i + 1] = color.g;
    p.rgba[i + 2] = color.b;
    p.rgba[i + 3] = color.a;
  }
  return p;
}

glm::u8vec4 Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // The fields are public, so the buffer can be shorter than width and height claim.
  if (i + 3 >= rgba.size()) return glm::u8vec4(0);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Status WritePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.empty()) return Status::Error("cannot write an empty picture to " + file.string());
  // The writer gets only a pointer and the dimensions, and would read past the end of a short
  // buffer.
  if (picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    return Status::Error("picture buffer does not match its size");
  const int ok = stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4);
  if (!ok) return Status::Error("cannot write " + file.string());
  return Status::Ok();
}

Status ReadPicture(const std::filesystem::path& file, Picture* picture) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) return Status::Error("cannot read the picture " + file.string() + ": " + stbi_failure_reason());
  Picture read;
  read.width = w;
  read.height = h;
  read.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  *picture = std::move(read);
  return Status::Ok();
}

}  // namespace platform::desktop
