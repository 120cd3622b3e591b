#pragma once
// GlobalVarManager: the pillar jumper's records (best score "Score" and the
// mute flag "Mute" in the store) and its door to the social service
// (sign-in, leaderboard "velmarook.rank", achievements).
//
// One manager lives per app run: the jumper's scene builds one at every
// load; the first becomes the instance and is kept across scene loads, and
// every later one removes itself on creation (so a reload leaves exactly
// one). Instance() finds it; without one it logs "Fail to get Manager
// Instance" and returns null.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace jumper {

class GlobalVarManager : public platform::ComponentOf<GlobalVarManager> {
 public:
  static constexpr std::string_view kTypeName = "GlobalVarManager";
  static constexpr std::string_view muteKey = "Mute";
  static constexpr std::string_view scoreKey = "Score";
  static constexpr std::string_view leaderBoard = "velmarook.rank";

  int muteValue = 0;   // 1 means muted; any other value is not muted
  int scoreValue = 0;  // the best score of the jumper

  // The manager of `engine`: the remembered one, else the first live one in
  // the loaded scenes (then remembered); null (logged) when there is none.
  static GlobalVarManager* Instance(platform::Engine& engine);

  int GetScoreValue() const { return scoreValue; }
  // Remembers `val` as the best score, stores it and flushes the store (a
  // new best survives a killed app), and reports it to the leaderboard.
  void SetScoreValue(int val);
  int LoadScoreRecord();  // stored "Score", 0 when absent or not a number
  void SaveScoreRecord(int score);

  bool GetMuteValue() const { return muteValue == 1; }
  void SetMuteValue(int val);
  int LoadMuteFlag();           // stored "Mute", 0 when absent or not a number
  void SaveMuteFlag(int flag);  // stores without flushing

  // Submits `score` to leaderboard `leaderboardId` when signed in; nothing otherwise.
  void ReportScore(std::string_view leaderboardId, long long score);
  // The service's operations, each only when the local player is signed in.
  void ReportProgress(std::string_view achievementId, double progress);
  void ShowAchievements();
  void ShowLeaderboard();

  // Answers of the service; none needs anything done.
  void HandleAuthenticated(bool) {}
  void HandleProgressReported(bool) {}
  void HandleScoreReported(bool) {}

  void OnCreate() override;
  void OnAppQuit() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  int ReadInt(std::string_view key);
  bool signedIn();
};

}  // namespace jumper
