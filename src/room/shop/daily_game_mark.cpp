/*
 * Compares the stored game of the day with the number each mark stands for, on enabling and again
 * every frame.
 */
#include "room/shop/daily_game_mark.h"

#include "care/care_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace room {

void DailyGameMark::Refresh() {
  const int today = engine().prefs().GetInt(care::CarePrefs::PREFS_MONEY_GIFT);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    platform::SceneObject* mark = marks[i].get();
    // A mark without an entry in games stays hidden, so a shorter games list is not read past its
    // end.
    const bool shown = i < games.size() && games[i] == today;
    if (mark && mark->activeSelf() != shown) mark->SetActive(shown);
  }
}

void DailyGameMark::OnEnable() { Refresh(); }
void DailyGameMark::OnFrame() { Refresh(); }  // a new day's draw shows at once

void DailyGameMark::VisitFields(platform::FieldVisitor& v) {
  v.Field("marks", marks);
  v.Field("games", games);
}

}  // namespace room
