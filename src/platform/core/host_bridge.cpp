/*
 * Implements two hosts: one that records calls and answers from tables filled beforehand, and one
 * that refuses every call. Recording comes before the failure check, so a failing call still
 * appears among those TakeCalls() returns. Fields and failing methods outlast a take; only the
 * calls are emptied.
 */
#include "platform/core/host_bridge.h"

#include <utility>

namespace platform {

HostBridge::~HostBridge() = default;

Status RecordingHost::Call(std::string_view method, const std::vector<std::string>& args) {
  calls_.push_back(HostCall{std::string(method), args});
  if (failing_.find(method) != failing_.end()) {
    return Status::Error("host method " + std::string(method) + " failed");
  }
  return Status::Ok();
}

std::optional<std::string> RecordingHost::StaticString(std::string_view field) const {
  auto it = fields_.find(field);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

std::vector<HostCall> RecordingHost::TakeCalls() {
  std::vector<HostCall> taken;
  // The swap hands the calls over without copying them and leaves calls_ empty for the next round.
  taken.swap(calls_);
  return taken;
}

void RecordingHost::SetStaticString(std::string field, std::string value) {
  fields_.insert_or_assign(std::move(field), std::move(value));
}

void RecordingHost::ClearStaticString(std::string_view field) {
  auto it = fields_.find(field);
  if (it != fields_.end()) fields_.erase(it);
}

void RecordingHost::FailMethod(std::string method) { failing_.insert(std::move(method)); }

Status NullHost::Call(std::string_view, const std::vector<std::string>&) {
  return Status::Error("no host application");
}

std::optional<std::string> NullHost::StaticString(std::string_view) const { return std::nullopt; }

}  // namespace platform
