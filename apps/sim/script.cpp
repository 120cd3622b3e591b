/*
 * Walks the text once with a single index, skipping blanks and collecting one word per round,
 * quoted or plain. An error discards the words already found.
 */
#include "script.h"

namespace sim {

SplitResult SplitScriptLine(std::string_view line) {
  SplitResult result;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    // Reached only where a word would start, so a#b stays one word.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        const char q = line[i];
        // Other backslashes are kept as they are: "C:\dir" needs no doubling.
        if (q == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        word += q;
        ++i;
      }
      if (!closed) {
        result.error = "unterminated quote";
        result.words.clear();
        return result;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') word += line[i++];
    }
    // An empty pair of quotes still adds a word, an empty one.
    result.words.push_back(std::move(word));
  }
  return result;
}

}  // namespace sim
