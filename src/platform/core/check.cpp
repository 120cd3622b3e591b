/*
 * Prints the misuse message by its length, as a string_view need not end in a zero, then flushes
 * and aborts.
 */
#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "babycare: misuse: %.*s (%s:%d, %s)\n", static_cast<int>(message.size()), message.data(), file,
               line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform
