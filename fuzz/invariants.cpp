/*
 * Checks the figures of the running games, the store and the baby, and returns each breach as a
 * readable sentence, so an empty list means nothing broke. CheckFigures, CheckStoredFigures and
 * CheckStoreFile look at one moment and keep nothing between calls. GameRunWatch has a memory: it
 * notes the stored money and fun when it first meets a game's controller, freezes the results at
 * game over, and compares the store with both when the controller's object leaves. It must
 * therefore meet a controller before any pay-out and hear of the removal while the component still
 * exists. Breaches it finds gather in broken_ until Check hands them over.
 */
#include "invariants.h"

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "care/care_prefs.h"
#include "care/expiriance.h"
#include "care/main.h"
#include "care/progress.h"
#include "games/jumper/game_manager.h"
#include "games/jumper/global_var_manager.h"
#include "games/minefield/landmines_main.h"
#include "games/shooter/pig_player.h"
#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_menus.h"

#ifndef BABYCARE_KNOWN_FAULTS
#define BABYCARE_KNOWN_FAULTS ""
#endif

namespace harness {

using care::CarePrefs;

namespace {

constexpr float kBarTop = 100.9f;

// The range test is negated as a whole rather than split into "below" and "above": a comparison
// with NaN is false, so a NaN bar is reported too. Both ends are allowed.
void CheckBar(const std::string& what, float value, float top, std::vector<std::string>& out) {
  if (!(value >= 0.0f && value <= top))
    out.push_back(what + " is " + std::to_string(value) + ", outside 0.." + std::to_string(top));
}

void CheckCount(const std::string& what, int value, std::vector<std::string>& out) {
  if (value < 0) out.push_back(what + " is negative: " + std::to_string(value));
}

// The soccer ball: coins follow the player's goals, the ball stays on the table.
void CheckBall(const std::string& where, const soccer::AnimationBall& ball, std::vector<std::string>& out) {
  // The coins are recomputed from the left side's goals, so coins from any other source count as a
  // breach. With 3 goals and daily 2 the ball must hold exactly 6 times kCoinsPerGoal.
  if (ball.money != ball.scoreLeft * soccer::AnimationBall::kCoinsPerGoal * ball.daily)
    out.push_back(where + "AnimationBall.money is " + std::to_string(ball.money) + " for " +
                  std::to_string(ball.scoreLeft) + " goals");
  const glm::vec3 at = ball.transform().position();
  // Written as a negated "inside" so that a NaN position counts as off the table. The edges belong
  // to the table, and z is not looked at.
  if (!(at.x >= ball.tableMin.x && at.x <= ball.tableMax.x && at.y >= ball.tableMin.y && at.y <= ball.tableMax.y))
    out.push_back(where + "AnimationBall is off the table");
}

}  // namespace

void CheckJumper(const std::string& where, const jumper::GameManager& game, std::vector<std::string>& out) {
  CheckCount(where + "GameManager.score", game.score, out);
  if (game.daily != 1 && game.daily != 2) out.push_back(where + "GameManager.daily is " + std::to_string(game.daily));
  if (game.isGameOver && !game.isGameStart) out.push_back(where + "GameManager is over without a start");
}

// A component is judged by the first type in the chain that it matches, so a new type that derives
// from one already listed has to be tested before its base.
std::vector<std::string> CheckFigures(platform::Engine& engine) {
  std::vector<std::string> out;
  int records = 0;
  for (const auto& object : engine.objects()) {
    // Templates are passed over, as are components that are not live or have not started: their
    // figures are not yet part of play.
    if (object->isTemplate()) continue;
    for (const auto& component : object->components()) {
      if (!component->isLive() || !component->started()) continue;
      const std::string where = object->name() + ".";
      if (auto* bar = dynamic_cast<care::Progress*>(component.get())) {
        CheckBar(where + "Progress.progress", bar->progress, kBarTop, out);
      } else if (auto* exp = dynamic_cast<care::Expiriance*>(component.get())) {
        CheckBar(where + "Expiriance.progress", exp->progress, kBarTop + kExperienceSlack, out);
      } else if (auto* main = dynamic_cast<care::Main*>(component.get())) {
        if (main->level < CarePrefs::BABY_LEVEL_MIN || main->level > CarePrefs::BABY_LEVEL_MAX)
          out.push_back(where + "Main.level is " + std::to_string(main->level) + ", outside 1..99");
        CheckCount(where + "Main.money", main->money, out);
        CheckCount(where + "Main.milk", main->milk, out);
        CheckCount(where + "Main.diaper", main->diaper, out);
      } else if (auto* ball = dynamic_cast<soccer::AnimationBall*>(component.get())) {
        CheckBall(where, *ball, out);
      } else if (auto* game = dynamic_cast<jumper::GameManager*>(component.get())) {
        CheckJumper(where, *game, out);
      } else if (dynamic_cast<jumper::GlobalVarManager*>(component.get()) && !object->isBeingRemoved()) {
        // A manager whose object is already being removed is not counted, so an old one on its way
        // out beside its successor makes one, not two. Having none at all is fine as well.
        ++records;
      }
    }
  }
  if (records > 1) out.push_back(std::to_string(records) + " jumper records managers live at once");
  return out;
}

std::vector<std::string> CheckStoredFigures(const platform::PreferenceStore& prefs) {
  std::vector<std::string> out;
  for (std::string_view key : {CarePrefs::PREFS_MONEY, CarePrefs::PREFS_MILK, CarePrefs::PREFS_DIAPER})
    CheckCount("stored " + std::string(key), prefs.GetInt(key), out);
  // The level is judged only once the first-start flag is 1; before that, any stored level passes.
  if (prefs.GetInt(CarePrefs::PREFS_FIRST_STRAT) == 1) {
    const int level = prefs.GetInt(CarePrefs::PREFS_LEVEL);
    if (level < CarePrefs::BABY_LEVEL_MIN || level > CarePrefs::BABY_LEVEL_MAX)
      out.push_back("stored Level_Pref is " + std::to_string(level) + ", outside 1..99");
  }
  return out;
}

std::vector<std::string> CheckStoreFile(const std::filesystem::path& file) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Opened read-only and without the create flag, so the check cannot change the store, and a
  // missing file is an error instead of a new empty database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.push_back("store " + file.string() + " does not open: " + (db ? sqlite3_errmsg(db) : "no memory"));
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing a null one does nothing.
    sqlite3_close(db);
    return out;
  }
  // Waits up to 1000 ms for a lock held by another connection before the check gives up.
  sqlite3_busy_timeout(db, 1000);
  sqlite3_stmt* stmt = nullptr;
  std::string answer;
  // A sound database answers with the single row "ok", a damaged one with a row per problem,
  // joined here by "; ". If the statement cannot be prepared, or stops before its first row, the
  // answer is not "ok" either, so a check that could not run is reported too.
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!answer.empty()) answer += "; ";
      answer += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
  } else {
    answer = sqlite3_errmsg(db);
  }
  // The statement goes first, because sqlite3_close refuses a connection that still has one open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (answer != "ok") out.push_back("store " + file.string() + " integrity_check: " + answer);
  return out;
}

const std::vector<std::string>& KnownFaults() {
  // Read once, on the first call, and kept for the life of the process; later edits of the file
  // are not seen. A file that does not open gives an empty list.
  static const std::vector<std::string> faults = [] {
    std::vector<std::string> names;
    std::ifstream in(BABYCARE_KNOWN_FAULTS);
    std::string line;
    while (std::getline(in, line)) {
      // The remark is cut before the trimming, so the blanks in front of the '#' go too:
      // "some-name  # why" becomes "some-name", and a line that is all remark becomes empty and is
      // dropped.
      if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.erase(0, 1);
      if (!line.empty()) names.push_back(line);
    }
    return names;
  }();
  return faults;
}

bool IsKnownFault(const std::string& name) {
  for (const auto& known : KnownFaults())
    if (known == name) return true;
  return false;
}

GameRunWatch::GameRunWatch(platform::Engine& engine) { FindRuns(engine); }

void GameRunWatch::SceneBuilt(platform::Engine& engine) { FindRuns(engine); }

// May be called any number of times: a controller already in runs_ is skipped, so its starting
// money and fun are not overwritten by later values.
void GameRunWatch::FindRuns(platform::Engine& engine) {
  const platform::PreferenceStore& prefs = engine.prefs();
  for (const auto& object : engine.objects()) {
    if (object->isTemplate() || object->isBeingRemoved()) continue;
    for (const auto& component : object->components()) {
      platform::Component* c = component.get();
      Game game;
      if (dynamic_cast<shooter::PigPlayer*>(c)) {
        game = Game::kShooter;
      } else if (dynamic_cast<soccer::AnimationBall*>(c)) {
        game = Game::kSoccer;
      } else if (dynamic_cast<minefield::LandminesMain*>(c)) {
        game = Game::kMinefield;
      } else if (dynamic_cast<jumper::GameManager*>(c)) {
        game = Game::kJumper;
      } else {
        continue;
      }
      const bool known = std::any_of(runs_.begin(), runs_.end(), [&](const Run& r) { return r.controller.get() == c; });
      if (known) continue;
      // The soccer table's pay-out is its options form's, on the camera.
      platform::SceneObject* camera = game == Game::kSoccer ? engine.Find(soccer::PrefsSoccer::MAIN_CAMERA) : nullptr;
      // Looked up once, when the run is recorded. Without the camera or the form the partner stays
      // empty, and Read then never sees this soccer run as over.
      platform::Component* form = camera ? camera->Get<soccer::FormOptions>() : nullptr;
      runs_.push_back({.game = game,
                       .controller = platform::Ref<platform::Component>(c),
                       .partner = platform::Ref<platform::Component>(form),
                       .name = object->name() + "." + std::string(c->TypeName()),
                       .money = prefs.GetInt(CarePrefs::PREFS_MONEY),
                       .fun = prefs.GetFloat(CarePrefs::PREFS_FUN_PROGRESS)});
    }
  }
}

// The controller must still exist, which both callers test first. The static casts rely on
// run.game having been set from a matching dynamic_cast in FindRuns. In the results, coins is what
// a pay-out adds to the money and amount what it adds to the fun.
GameRunWatch::Results GameRunWatch::Read(const Run& run) {
  platform::Component& controller = *run.controller;
  const platform::Component* partner = run.partner.get();
  Results r;
  switch (run.game) {
    case Game::kShooter: {
      const auto& p = static_cast<shooter::PigPlayer&>(controller);
      r = {.over = p.destroyed(), .score = p.score, .coins = p.money, .amount = p.money};
      break;
    }
    case Game::kSoccer: {
      const auto& b = static_cast<soccer::AnimationBall&>(controller);
      const auto* form = dynamic_cast<const soccer::FormOptions*>(partner);
      r = {.over = form && form->banked(), .score = b.scoreLeft + b.scoreRight, .coins = b.money, .amount = b.money};
      break;
    }
    case Game::kMinefield: {
      const auto& m = static_cast<minefield::LandminesMain&>(controller);
      r = {.over = m.isOver(), .score = m.score, .coins = m.coins, .amount = m.score};
      break;
    }
    case Game::kJumper: {
      const auto& g = static_cast<jumper::GameManager&>(controller);
      r = {.over = g.isGameOver, .score = g.score, .coins = g.score, .amount = g.score};
      break;
    }
  }
  return r;
}

std::vector<std::string> GameRunWatch::Check(platform::Engine& engine) {
  FindRuns(engine);
  // Runs whose controller is gone are dropped before the loop dereferences them. No pay-out is
  // checked here; that happens in ObjectRemoved.
  std::erase_if(runs_, [](const Run& r) { return !r.controller; });
  for (Run& run : runs_)
    if (run.controller->started()) CheckOver(run);
  std::vector<std::string> out;
  // The swap empties broken_, so a breach is handed out once, including those ObjectRemoved found
  // since the last call.
  out.swap(broken_);
  return out;
}

// The first call that finds the run over only stores the results; later calls compare with them. A
// minefield run over with 7 coins and score 0 may later show 14, but not 13.
void GameRunWatch::CheckOver(Run& run) {
  const Results now = Read(run);
  if (!run.seenOver) {
    if (!now.over) return;
    run.seenOver = true;
    run.atOver = now;
    return;
  }
  // The minefield settles its score (twice the coins) when its form opens.
  const bool scoreSettles = run.game == Game::kMinefield && run.atOver.score == 0;
  if (now.coins != run.atOver.coins) {
    broken_.push_back(run.name + ": the coins changed after game over, " + std::to_string(run.atOver.coins) + " to " +
                      std::to_string(now.coins));
  } else if (now.score != run.atOver.score && !scoreSettles) {
    broken_.push_back(run.name + ": the score changed after game over, " + std::to_string(run.atOver.score) + " to " +
                      std::to_string(now.score));
  } else if (scoreSettles && now.score != 0 && now.score != 2 * now.coins) {
    broken_.push_back(run.name + ": the score after game over " + std::to_string(now.score) +
                      " is not twice the coins " + std::to_string(now.coins));
  }
  // The settled score becomes the new reference: after 0 has turned into 14, a later 15 is
  // reported as a change.
  if (scoreSettles) run.atOver.score = now.score;
}

void GameRunWatch::ObjectRemoved(platform::Engine& engine, platform::SceneObject& object) {
  for (auto it = runs_.begin(); it != runs_.end(); ++it) {
    if (!it->controller || &it->controller->object() != &object) continue;
    if (it->controller->started()) CheckOver(*it);  // a change in the leaving frame
    // Also done for a run left before game over, which must likewise be unpaid or paid once.
    CheckPaidOnce(engine, *it);
    runs_.erase(it);
    // Leaves at once, since the erase has made the iterator invalid.
    return;
  }
}

// Compares the whole change in the store since the run was recorded, so money or fun altered by
// anything else meanwhile would be reported as well.
void GameRunWatch::CheckPaidOnce(platform::Engine& engine, const Run& run) {
  const platform::PreferenceStore& prefs = engine.prefs();
  // What the run ended with (a change after game over is named on its own).
  const Results r = run.seenOver ? run.atOver : Read(run);
  const int money = prefs.GetInt(CarePrefs::PREFS_MONEY);
  const float fun = prefs.GetFloat(CarePrefs::PREFS_FUN_PROGRESS);
  // One pay-out, by care::PayOut's rule.
  const int paidMoney = care::Main::AddToFigure(run.money, r.coins);
  // The fun is not capped at 100 here: 95 with 20 points gives 115, while 100 or more stays as it
  // was.
  const float paidFun = run.fun < 100.0f ? run.fun + static_cast<float>(r.amount) : run.fun;
  // Money and fun must agree on the same outcome, so one paid without the other is a breach. NaN
  // differs from itself, hence the extra test that lets two NaN values count as equal.
  const bool unpaid = money == run.money && (fun == run.fun || (fun != fun && run.fun != run.fun));
  const bool paidOnce = money == paidMoney && (fun == paidFun || (fun != fun && paidFun != paidFun));
  if (unpaid || paidOnce) return;
  broken_.push_back(run.name + ": the run left \"Money_Pref\" " + std::to_string(run.money) + " -> " +
                    std::to_string(money) + " and \"Progress_2\" " + std::to_string(run.fun) + " -> " +
                    std::to_string(fun) + ", neither unpaid nor paid once (" + std::to_string(r.coins) + " coins, " +
                    std::to_string(r.amount) + " points)");
}

bool IsValidUtf8(const std::string& text) {
  // Exactly what the runner's JSON output accepts.
  try {
    (void)nlohmann::json(text).dump();
    // In its default mode dump throws a type_error on a string that is not valid UTF-8, so getting
    // this far is the proof.
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace harness
