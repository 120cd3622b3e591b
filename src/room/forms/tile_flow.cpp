/*
 * Places the active tiles of a list in rows and does so again when one appears or disappears.
 * Arrange records what it saw in shown_, and OnFrame compares the tiles with that record.
 */
#include "room/forms/tile_flow.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace room {

void TileFlow::Arrange() {
  shown_.assign(tiles.size(), false);
  // At least 1, so the division below is never by zero.
  const int perRow = std::max(columns, 1);
  int place = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    platform::SceneObject* tile = tiles[i].get();
    if (!tile || !tile->activeSelf()) continue;
    shown_[i] = true;
    // With 4 columns the sixth shown tile has place 5, so it lands in column 1 of row 1.
    if (auto* rect = tile->Get<platform::UiRect>())
      rect->SetAnchoredPosition(
          first + glm::vec2(step.x * static_cast<float>(place % perRow), step.y * static_cast<float>(place / perRow)));
    ++place;
  }
}

void TileFlow::OnEnable() { Arrange(); }

void TileFlow::OnFrame() {
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const platform::SceneObject* tile = tiles[i].get();
    // The size test catches tiles added since the last layout.
    if (i >= shown_.size() || (tile && tile->activeSelf()) != shown_[i]) return Arrange();
  }
}

void TileFlow::VisitFields(platform::FieldVisitor& v) {
  v.Field("tiles", tiles);
  v.Field("first", first);
  v.Field("step", step);
  v.Field("columns", columns);
}

}  // namespace room
