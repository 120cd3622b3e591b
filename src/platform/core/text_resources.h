#pragma once
// Text resources: UTF-8 texts shipped with the program (privacy notices,
// dialogue), read from its assets folder by resource path.
//
// A resource path is relative and has no extension: "privacy/permissions"
// is the file "<root>/privacy/permissions.txt". Segments are separated by
// '/', may be any UTF-8 (Chinese names are fine) and must not be empty,
// "." or "..". Paths may come from data files, so nothing outside the root
// can be read: absolute paths, ".." segments, backslashes, NUL bytes and
// symbolic links leading out of the root all give nullopt.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class TextResources {
 public:
  // Largest file Load() reads, in bytes; bigger ones give nullopt.
  static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

  // `root` is the assets folder; it need not exist yet (loads then fail).
  explicit TextResources(std::filesystem::path root) : root_(std::move(root)) {}

  // The file's bytes as stored, less a leading UTF-8 byte-order mark;
  // nullopt when the path is not allowed, the file is missing, not a
  // regular file, unreadable or larger than kMaxBytes.
  std::optional<std::string> Load(std::string_view resourcePath) const;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace platform
