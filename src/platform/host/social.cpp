/*
 * Keeps sign-in, achievement progress and scores in memory, and logs each request for TakeCalls. A
 * request settles its result at once and passes it to Answer, which runs the callback immediately
 * or, while answersHeld is set, queues it for DeliverAnswers. Reports count only after a
 * successful SignIn. SocialHub owns the service in use and starts with a local one.
 */
#include "platform/host/social.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {
// The shortest text that reads back as the same number.
std::string NumberText(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// The pointer leads into the vector, so it holds only until an entry is added.
template <class T>
T* Lookup(std::vector<std::pair<std::string, T>>& table, std::string_view key) {
  for (auto& [k, v] : table)
    if (k == key) return &v;
  return nullptr;
}

template <class T>
T LookupOr(const std::vector<std::pair<std::string, T>>& table, std::string_view key, T fallback) {
  for (const auto& [k, v] : table)
    if (k == key) return v;
  return fallback;
}
}  // namespace

SocialService::~SocialService() = default;

void LocalSocialService::Answer(std::function<void(bool)> done, bool result) {
  // Without a callback nothing is queued, so DeliverAnswers does not count such requests.
  if (!done) return;
  if (answersHeld) {
    // The result is stored with the callback: later changes of state do not alter a held answer.
    held_.emplace_back(std::move(done), result);
    return;
  }
  done(result);
}

int LocalSocialService::DeliverAnswers() {
  // An answer may make new requests; those wait for the next delivery.
  std::vector<std::pair<std::function<void(bool)>, bool>> batch;
  // Swapping first leaves held_ free to grow while the callbacks run, without disturbing the loop.
  batch.swap(held_);
  for (auto& [done, result] : batch) done(result);
  return static_cast<int>(batch.size());
}

void LocalSocialService::SignIn(std::function<void(bool success)> done) {
  calls_.push_back({"SignIn", {}});
  // A failed sign-in also ends an earlier successful one.
  signedIn_ = signInResult_;
  Answer(std::move(done), signInResult_);
}

void LocalSocialService::ReportProgress(std::string_view achievementId, double progress,
                                        std::function<void(bool)> done) {
  // Logged before the checks, so refused reports appear in the log too.
  calls_.push_back({"ReportProgress", {std::string(achievementId), NumberText(progress)}});
  const bool ok = signedIn_ && !achievementId.empty() && std::isfinite(progress);
  if (ok) {
    // The latest progress replaces the old one, even when it is lower.
    if (double* known = Lookup(progress_, achievementId)) *known = progress;
    else progress_.emplace_back(std::string(achievementId), progress);
  }
  Answer(std::move(done), ok);
}

void LocalSocialService::ReportScore(long long score, std::string_view leaderboardId,
                                     std::function<void(bool)> done) {
  calls_.push_back({"ReportScore", {std::to_string(score), std::string(leaderboardId)}});
  const bool ok = signedIn_ && !leaderboardId.empty();
  if (ok) {
    // Only the best score stays: 50 and then 30 leaves 50. A first score is stored as it is, even
    // a negative one.
    if (long long* best = Lookup(scores_, leaderboardId)) *best = std::max(*best, score);
    else scores_.emplace_back(std::string(leaderboardId), score);
  }
  Answer(std::move(done), ok);
}

void LocalSocialService::ShowAchievements() { calls_.push_back({"ShowAchievements", {}}); }
void LocalSocialService::ShowLeaderboard() { calls_.push_back({"ShowLeaderboard", {}}); }

std::vector<SocialCall> LocalSocialService::TakeCalls() {
  std::vector<SocialCall> out;
  // The swap empties the log, so each call is handed out once.
  out.swap(calls_);
  return out;
}

double LocalSocialService::ProgressOf(std::string_view achievementId) const {
  return LookupOr(progress_, achievementId, 0.0);
}

long long LocalSocialService::BestScoreOf(std::string_view leaderboardId) const {
  // An unknown leaderboard reads the same as a best score of 0.
  return LookupOr(scores_, leaderboardId, 0LL);
}

SocialHub::SocialHub(Engine&) : service_(std::make_unique<LocalSocialService>()) {}
SocialHub::~SocialHub() = default;

void SocialHub::SetService(std::unique_ptr<SocialService> service) {
  // Null brings back a fresh local service with no records, so service_ is not left empty.
  service_ = service ? std::move(service) : std::make_unique<LocalSocialService>();
}

// Null when the service in use is of another kind. The hub keeps ownership, and SetService
// destroys the object pointed to.
LocalSocialService* SocialHub::local() { return dynamic_cast<LocalSocialService*>(service_.get()); }

}  // namespace platform
