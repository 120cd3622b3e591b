#pragma once
// Status results: engine calls that can fail return one of these instead of
// throwing across the frame. A default-constructed Status is success.
//
// A Status is never dropped: the compiler warns about an unused one, and the
// build turns that warning into an error. A caller whose failure has been
// reported already (logged, shown) says so with IgnoreError().
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty for success; a one-line reason otherwise.
  const std::string& message() const { return message_; }
  // Drops the result on purpose; for failures already reported elsewhere.
  void IgnoreError() const {}
  // For calls that fail only by a mistake in our own code (a built-in name,
  // a constant index): a failure stops a debug or sanitizer build with the
  // reason and `fix`, what to change; a release build goes on.
  void ExpectOk([[maybe_unused]] const char* fix) const {
#ifndef NDEBUG
    if (failed_) {
      std::fprintf(stderr, "%s\n  fix: %s\n", message_.c_str(), fix);
      std::abort();
    }
#endif
  }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
  bool failed_ = false;
  std::string message_;
};

}  // namespace platform
