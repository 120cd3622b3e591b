/*
 * Checks a running engine, a preference store or a store file against fixed rules and returns one
 * line of text per broken rule. The helpers append to a shared vector instead of stopping, so one
 * pass can report several faults at once; what to do about them is left to the caller.
 * CheckFigures walks the live components and picks the rule by type. The known-fault list and the
 * UTF-8 test stand apart from these and let a harness turn inputs away before running them.
 */
#include "invariants.h"

#include <sqlite3.h>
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
#include "games/soccer/animation_ball.h"

#ifndef BABYCARE_KNOWN_FAULTS
#define BABYCARE_KNOWN_FAULTS ""
#endif

namespace harness {

using care::CarePrefs;

namespace {

constexpr float kBarTop = 100.9f;

void CheckBar(const std::string& what, float value, float top, std::vector<std::string>& out) {
  // Written as a negated "inside" test so that NaN, which fails every ordering comparison, is
  // reported too.
  if (!(value >= 0.0f && value <= top))
    out.push_back(what + " is " + std::to_string(value) + ", outside 0.." + std::to_string(top));
}

void CheckCount(const std::string& what, int value, std::vector<std::string>& out) {
  if (value < 0) out.push_back(what + " is negative: " + std::to_string(value));
}

// The soccer ball: coins follow the player's goals, the ball stays on the table.
void CheckBall(const std::string& where, const soccer::AnimationBall& ball, std::vector<std::string>& out) {
  // The coins are recomputed from the score, not tracked: with 2 coins a goal and a daily factor
  // of 2, 3 goals must give exactly 12.
  if (ball.money != ball.scoreLeft * soccer::AnimationBall::kCoinsPerGoal * ball.daily)
    out.push_back(where + "AnimationBall.money is " + std::to_string(ball.money) + " for " +
                  std::to_string(ball.scoreLeft) + " goals");
  const glm::vec3 at = ball.transform().position();
  // Edges count as on the table, a NaN position counts as off it, and z is not looked at.
  if (!(at.x >= ball.tableMin.x && at.x <= ball.tableMax.x && at.y >= ball.tableMin.y && at.y <= ball.tableMax.y))
    out.push_back(where + "AnimationBall is off the table");
}

}  // namespace

void CheckJumper(const std::string& where, const jumper::GameManager& game, std::vector<std::string>& out) {
  CheckCount(where + "GameManager.score", game.score, out);
  if (game.daily != 1 && game.daily != 2) out.push_back(where + "GameManager.daily is " + std::to_string(game.daily));
  if (game.isGameOver && !game.isGameStart) out.push_back(where + "GameManager is over without a start");
}

std::vector<std::string> CheckFigures(platform::Engine& engine) {
  std::vector<std::string> out;
  int records = 0;
  for (const auto& object : engine.objects()) {
    if (object->isTemplate()) continue;
    for (const auto& component : object->components()) {
      // A component that is not live or has not started is passed over, so its figures are not
      // judged before its start has run.
      if (!component->isLive() || !component->started()) continue;
      const std::string where = object->name() + ".";
      // The first matching cast decides, so a component is checked as one type; types not named
      // here pass unchecked.
      if (auto* bar = dynamic_cast<care::Progress*>(component.get())) {
        CheckBar(where + "Progress.progress", bar->progress, kBarTop, out);
      } else if (auto* exp = dynamic_cast<care::Expiriance*>(component.get())) {
        // The slack lifts this limit to 101.9, while the need bars stay at 100.9.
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
        // Managers are counted over all objects and judged after the loop. One whose object is
        // already being removed is left out, so a duplicate on its way out is no fault.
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
  // The flag guards the level alone; the three counts above are checked either way.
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
  // Read-only mode does not create a missing file, so that case ends here as a failed open.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.push_back("store " + file.string() + " does not open: " + (db ? sqlite3_errmsg(db) : "no memory"));
    // SQLite usually hands back a handle even when the open fails, and it must still be closed;
    // closing null does nothing. The message is copied into the report first, since it belongs to
    // the handle.
    sqlite3_close(db);
    return out;
  }
  // Waits up to a second for another connection's lock before giving up with a busy error.
  sqlite3_busy_timeout(db, 1000);
  sqlite3_stmt* stmt = nullptr;
  std::string answer;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    // A sound file yields the single row "ok", a damaged one a row per problem, joined here with
    // "; ". If stepping fails before any row, the answer stays empty and is reported below as not
    // "ok".
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!answer.empty()) answer += "; ";
      answer += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
  } else {
    answer = sqlite3_errmsg(db);
  }
  // The statement goes before the connection, because sqlite3_close refuses while one is open.
  // After a failed prepare it is null, which finalize accepts.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (answer != "ok") out.push_back("store " + file.string() + " integrity_check: " + answer);
  return out;
}

const std::vector<std::string>& KnownFaults() {
  // Read once, on the first call, and kept for the life of the process. A file that does not open
  // gives an empty list.
  static const std::vector<std::string> faults = [] {
    std::vector<std::string> names;
    std::ifstream in(BABYCARE_KNOWN_FAULTS);
    std::string line;
    while (std::getline(in, line)) {
      // The comment is cut before trimming, so the blanks in front of '#' go too: "some-fault  #
      // why" becomes "some-fault".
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

// Dumps the text as a JSON string: by default nlohmann throws type_error on a malformed sequence,
// such as a lone 0xFF byte, and that becomes false.
bool IsValidUtf8(const std::string& text) {
  // Exactly what the runner's JSON output accepts.
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace harness
