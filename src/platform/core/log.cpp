/*
 * Buffers lines until they are taken, dropping the oldest in batches when full.
 */
#include "platform/core/log.h"

#include <utility>

namespace platform {

static_assert(Log::kDiscardBatch >= 1 && Log::kDiscardBatch <= Log::kMaxLines);

void Log::Debug(std::string line) {
  if (!enabled_) return;
  // Echoes first, because the push below moves the line away.
  if (echo_) echo_(line);
  if (lines_.size() >= kMaxLines) {
    // With 10000 lines kept, the next one drops 1250 and leaves 8751.
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kDiscardBatch));
    discarded_ += kDiscardBatch;
  }
  lines_.push_back(std::move(line));
}

void Log::IfFailed(const Status& status, std::string_view doing) {
  if (!status) Debug(std::string(doing) + ": " + status.message());
}

std::vector<std::string> Log::TakeLines() {
  std::vector<std::string> taken;
  taken.swap(lines_);
  discarded_ = 0;
  return taken;
}

}  // namespace platform
