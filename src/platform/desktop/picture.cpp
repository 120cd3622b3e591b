/*
 * Makes, samples, saves and loads RGBA pictures, with stb doing the PNG encoding and the decoding.
 * WritePng encodes wholly in memory and passes the bytes to WriteWholeFile, so an encoding failure
 * never touches the file on disk. Failures come back as a Status that names the file or the
 * mismatch.
 */
#include "platform/desktop/picture.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::desktop {

Picture Picture::Filled(int width, int height, glm::u8vec4 color) {
  Picture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  // Widened before multiplying: 32768 x 32768 x 4 bytes is 4 GiB, more than an int holds.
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
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // The fields are public, so the buffer may be shorter than width and height promise.
  if (i + 3 >= rgba.size()) return glm::u8vec4(0);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Status WritePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.empty()) return Status::Error("cannot write an empty picture to " + file.string());
  // The encoder gets a bare pointer and trusts the dimensions, so a short buffer would be read
  // past its end.
  if (picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    return Status::Error("picture buffer does not match its size");
  std::vector<unsigned char> png;
  // Captures nothing, so it converts to the plain function pointer stb expects; the output vector
  // travels through `context`.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    return Status::Error("cannot encode the picture for " + file.string());
  return WriteWholeFile(file, png);
}

Status WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) return Status::Error("cannot write " + file.string() + ": " + std::strerror(errno));
  // Every step can fail on a full disk: the write, the flush of its buffer, the close.
  errno = 0;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The flush stands before `&& ok` so that it runs even after a short write.
  ok = std::fflush(out) == 0 && ok;
  // Saved before fclose, which may overwrite errno; a close error counts only when no earlier step
  // failed.
  int error = ok ? 0 : errno;
  if (std::fclose(out) != 0) {
    if (ok) error = errno;
    ok = false;
  }
  if (ok) return Status::Ok();
  const std::string reason = error ? std::strerror(error) : "the write was cut short";
  // Only a file of our own making is taken away: a device such as /dev/full
  // or a pipe stays where it is.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  return Status::Error("cannot write " + file.string() + ": " + reason + " (nothing written)");
}

Status ReadPicture(const std::filesystem::path& file, Picture* picture) {
  int w = 0, h = 0, channels = 0;
  // The 4 forces RGBA whatever the file holds; `channels` receives the file's own count and is not
  // used.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) return Status::Error("cannot read the picture " + file.string() + ": " + stbi_failure_reason());
  Picture read;
  read.width = w;
  read.height = h;
  read.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The pixels are stb's allocation and were copied above, so they go back through its own free
  // function.
  stbi_image_free(data);
  *picture = std::move(read);
  return Status::Ok();
}

}  // namespace platform::desktop
