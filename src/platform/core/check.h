#pragma once
// Misuse checks. BABYCARE_ASSERT(condition, message) stops the program when
// our own code breaks a rule of an interface (a programmer's error: an empty
// Ref dereferenced, a frame stepped from inside a scene build). The message
// says how to fix the call. The checks are on in Debug and sanitizer builds
// (BABYCARE_CHECKS is 1) and compiled out of release builds, where the
// condition is not evaluated.
//
// Bad data from outside (a store value, a host answer, a peer message, a
// script line) never asserts: it gets a Status error or a documented default.
#include <string_view>

#if !defined(BABYCARE_CHECKS)
#if defined(NDEBUG)
#define BABYCARE_CHECKS 0
#else
#define BABYCARE_CHECKS 1
#endif
#endif

namespace platform {

// Prints "babycare: misuse: MESSAGE (FILE:LINE, CONDITION)" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);

}  // namespace platform

#if BABYCARE_CHECKS
#define BABYCARE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::platform::AssertFailed(#condition, (message), __FILE__, __LINE__))
#else
#define BABYCARE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
