#pragma once
// Host bridge: the narrow contract between the engine and the application
// that hosts it (on a phone, the Android activity). The game asks the host
// by name for the few things only it can do (open the settings page, show
// a system dialog) and reads a few static string fields of it (the build's
// channel name, a privacy-policy address).
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace platform {

// One call as the host received it.
struct HostCall {
  std::string method;
  std::vector<std::string> args;

  friend bool operator==(const HostCall&, const HostCall&) = default;
};

class HostBridge {
 public:
  virtual ~HostBridge();
  // Invokes the host method `method` with `args`; an error when the host has
  // no such method or the method failed.
  virtual Status Call(std::string_view method, const std::vector<std::string>& args) = 0;
  // The host's static string field `field`; nullopt when it has none.
  virtual std::optional<std::string> StaticString(std::string_view field) const = 0;
};

// A scripted host for tests and the headless runner: every call succeeds
// and is recorded, unless its method was made to fail (then it is recorded
// all the same and returns an error). Fields are whatever was set.
class RecordingHost final : public HostBridge {
 public:
  Status Call(std::string_view method, const std::vector<std::string>& args) override;
  std::optional<std::string> StaticString(std::string_view field) const override;

  // The calls since the last take, in call order; TakeCalls() also forgets them.
  std::vector<HostCall> TakeCalls();
  const std::vector<HostCall>& Calls() const { return calls_; }

  // Sets or removes the field `field` that StaticString() reports.
  void SetStaticString(std::string field, std::string value);
  void ClearStaticString(std::string_view field);

  // Makes every later call of `method` return an error.
  void FailMethod(std::string method);

 private:
  std::vector<HostCall> calls_;
  std::map<std::string, std::string, std::less<>> fields_;
  std::set<std::string, std::less<>> failing_;
};

// No host application, as on a desktop: every call returns the error
// "no host application" and no field exists.
class NullHost final : public HostBridge {
 public:
  Status Call(std::string_view method, const std::vector<std::string>& args) override;
  std::optional<std::string> StaticString(std::string_view field) const override;
};

}  // namespace platform
