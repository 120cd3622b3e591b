/*
 * Loads a text file by resource path in stages, giving nullopt at the first one that fails. The
 * path is checked as text, then resolved on disk and compared with the resolved root, and only
 * then is the file sized and read. Both checks are needed: the first sees no links, the second
 * sees only the final location.
 */
#include "platform/core/text_resources.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".txt";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAllowedPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
    // For "a/" the last round starts at the end of the text, where substr gives an empty segment,
    // so a trailing slash is refused.
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// True when `inner` is `outer` or lies below it; both canonical.
bool IsWithin(const fs::path& outer, const fs::path& inner) {
  // Compares whole path components: "/assets2/x" is not within "/assets", though a plain string
  // prefix test would say so.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

std::optional<std::string> ReadSmallFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > TextResources::kMaxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that shrank after it was sized gives nullopt instead of text padded with NUL bytes.
  if (in.gcount() != static_cast<std::streamsize>(text.size())) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> TextResources::Load(std::string_view resourcePath) const {
  if (!IsAllowedPath(resourcePath)) return std::nullopt;
  std::error_code ec;
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::nullopt;
  // canonical() follows every link, so a link leading out shows as outside.
  const fs::path file = fs::canonical(root / (std::string(resourcePath) + std::string(kExtension)), ec);
  if (ec || !IsWithin(root, file)) return std::nullopt;
  std::optional<std::string> text = ReadSmallFile(file);
  if (text && text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return text;
}

}  // namespace platform
