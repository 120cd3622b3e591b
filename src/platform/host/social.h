#pragma once
// The platform's social service: signing in the local player, leaderboards
// and achievements. A game reaches the current service through
// engine.Use<SocialHub>().service(); it is LocalSocialService unless a
// front-end installs another.
//
// Answers come through completion callbacks, which may run before the call
// returns or later, on the main thread between or during frames: callers hold
// what they need through Ref<> so that an answer arriving after their object
// is gone does nothing harmful.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class SocialService {
 public:
  virtual ~SocialService();
  // Signs the local player in; `done(true)` once signed in, `done(false)` if refused.
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual bool isSignedIn() const = 0;
  // Reports progress of an achievement (0..100 percent by convention).
  virtual void ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> done) = 0;
  // Submits a score to a leaderboard.
  virtual void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> done) = 0;
  // Opens the service's own achievements or leaderboard screen.
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboard() = 0;
};

// One request as the local service received it.
struct SocialCall {
  std::string method;  // "SignIn", "ReportProgress", "ReportScore", "ShowAchievements", "ShowLeaderboard"
  std::vector<std::string> args;  // ReportProgress: {id, progress}; ReportScore: {score, id}

  friend bool operator==(const SocialCall&, const SocialCall&) = default;
};

// A service on the device itself, for tests, the headless runner and the
// desktop: every request is recorded; sign-in succeeds unless scripted to
// fail. Reports succeed when signed in and their ids are not empty and the
// progress is finite; screens are only recorded. Answers run at once, or
// when answersHeld is set, at the next DeliverAnswers().
class LocalSocialService final : public SocialService {
 public:
  void SignIn(std::function<void(bool success)> done) override;
  bool isSignedIn() const override { return signedIn_; }
  void ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> done) override;
  void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievements() override;
  void ShowLeaderboard() override;

  // ---- Scripting ----
  // What later sign-ins answer (true by default). A failed sign-in signs out.
  void SetSignInResult(bool success) { signInResult_ = success; }
  void SignOut() { signedIn_ = false; }
  // Holds answers until DeliverAnswers(), to play a slow network.
  bool answersHeld = false;
  // Runs the held answers in request order; returns how many ran.
  int DeliverAnswers();

  // ---- Record ----
  const std::vector<SocialCall>& Calls() const { return calls_; }
  // The calls since the last take; forgets them.
  std::vector<SocialCall> TakeCalls();
  // Last progress reported per achievement and best score per leaderboard,
  // of the successful reports.
  double ProgressOf(std::string_view achievementId) const;  // 0 when never reported
  long long BestScoreOf(std::string_view leaderboardId) const;  // 0 when never reported

 private:
  void Answer(std::function<void(bool)> done, bool result);
  bool signedIn_ = false;
  bool signInResult_ = true;
  std::vector<SocialCall> calls_;
  std::vector<std::pair<std::function<void(bool)>, bool>> held_;
  std::vector<std::pair<std::string, double>> progress_;
  std::vector<std::pair<std::string, long long>> scores_;
};

// Holds the current social service for the game.
class SocialHub : public EngineSystem {
 public:
  explicit SocialHub(Engine&);
  ~SocialHub() override;
  SocialService& service() { return *service_; }
  // Installs `service`; null goes back to a fresh local service.
  void SetService(std::unique_ptr<SocialService> service);
  // The current service if it is the local one, else null.
  LocalSocialService* local();

 private:
  std::unique_ptr<SocialService> service_;
};

}  // namespace platform
