/*
 * Keeps one records manager per engine in a ManagerSlot, loads the stored mute flag and score into
 * it, and passes scores, progress and screens on to the social service. The first manager created
 * claims the slot, survives scene loads and signs in; the calls to the service then do nothing
 * until the sign-in has succeeded. Answers arrive through callbacks that hold a Ref, so one that
 * comes after the manager's removal is dropped.
 */
#include "games/jumper/global_var_manager.h"

#include "care/store.h"
#include "platform/core/log.h"
#include "platform/core/preference_store.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/host/social.h"

namespace jumper {

namespace {
// Where an engine remembers its manager: a Ref, so a removed manager is forgotten.
struct ManagerSlot : platform::EngineSystem {
  explicit ManagerSlot(platform::Engine&) {}
  platform::Ref<GlobalVarManager> manager;
};

platform::SocialService& Social(platform::Engine& engine) { return engine.Use<platform::SocialHub>().service(); }
}  // namespace

GlobalVarManager* GlobalVarManager::Instance(platform::Engine& engine) {
  ManagerSlot& slot = engine.Use<ManagerSlot>();
  // An empty search result leaves the slot empty, so the next call searches again.
  if (!slot.manager) slot.manager = platform::Ref<GlobalVarManager>(engine.FindFirst<GlobalVarManager>());
  if (!slot.manager) engine.log().Debug("Fail to get Manager Instance");
  return slot.manager.get();
}

void GlobalVarManager::OnCreate() {
  ManagerSlot& slot = engine().Use<ManagerSlot>();
  // The duplicate returns before it reads the store or signs in, so the kept manager's values and
  // session stay as they are.
  if (slot.manager && slot.manager.get() != this) {
    engine().Remove(object());  // the kept manager of an earlier load stays the one
    return;
  }
  slot.manager = platform::Ref<GlobalVarManager>(this);
  engine().KeepOnLoad(object());
  muteValue = LoadMuteFlag();
  scoreValue = LoadScoreRecord();
  platform::Ref<GlobalVarManager> self(this);
  Social(engine()).SignIn([self](bool success) {
    if (self) self->HandleAuthenticated(success);
  });
}

void GlobalVarManager::OnAppQuit() {
  ManagerSlot& slot = engine().Use<ManagerSlot>();
  // Only the remembered manager clears the slot; a duplicate that is quitting must not make the
  // engine forget the real one.
  if (slot.manager.get() == this) slot.manager = nullptr;
}

int GlobalVarManager::ReadInt(std::string_view key) { return engine().prefs().GetInt(key, 0); }
int GlobalVarManager::LoadScoreRecord() { return ReadInt(scoreKey); }
int GlobalVarManager::LoadMuteFlag() { return ReadInt(muteKey); }

void GlobalVarManager::SaveScoreRecord(int score) {
  // The record is written and flushed before the report, so it is kept even when the player is
  // signed out.
  engine().prefs().SetInt(scoreKey, score);
  care::FlushStore(engine());
  ReportScore(leaderBoard, score);
}

void GlobalVarManager::SetScoreValue(int val) {
  // `val` is not compared with the old record: the caller decides whether it is a new best.
  scoreValue = val;
  SaveScoreRecord(val);
}

void GlobalVarManager::SetMuteValue(int val) {
  muteValue = val;
  SaveMuteFlag(val);
}

void GlobalVarManager::SaveMuteFlag(int flag) { engine().prefs().SetInt(muteKey, flag); }

bool GlobalVarManager::signedIn() { return Social(engine()).isSignedIn(); }

void GlobalVarManager::ReportScore(std::string_view leaderboardId, long long score) {
  if (!signedIn()) return;
  platform::Ref<GlobalVarManager> self(this);
  Social(engine()).ReportScore(score, leaderboardId, [self](bool ok) {
    if (self) self->HandleScoreReported(ok);
  });
}

void GlobalVarManager::ReportProgress(std::string_view achievementId, double progress) {
  if (!signedIn()) return;
  platform::Ref<GlobalVarManager> self(this);
  Social(engine()).ReportProgress(achievementId, progress, [self](bool ok) {
    if (self) self->HandleProgressReported(ok);
  });
}

void GlobalVarManager::ShowAchievements() {
  if (signedIn()) Social(engine()).ShowAchievements();
}

void GlobalVarManager::ShowLeaderboard() {
  if (signedIn()) Social(engine()).ShowLeaderboard();
}

void GlobalVarManager::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("muteKey", std::string(muteKey));
  v.Field("muteValue", muteValue);
  v.ReadOnly("scoreKey", std::string(scoreKey));
  v.Field("scoreValue", scoreValue);
  v.ReadOnly("leaderBoard", std::string(leaderBoard));
}

}  // namespace jumper
