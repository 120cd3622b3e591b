/*
 * Slides a pillar left each frame, reports it to the GameManager once it is passed, and removes it
 * when it is far enough behind.
 */
#include "games/jumper/pillar.h"

#include "games/jumper/game_manager.h"
#include "games/jumper/jumper_values.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace jumper {

void Pillar::SetOk() {
  ok = true;
  if (gameManager) gameManager->AddScore();
}

void Pillar::OnFrame() {
  if (!gameManager || gameManager->isGameOver) return;  // pillars stand still after the game
  glm::vec3 at = transform().position();
  // Scoring comes before removal, so a pillar carried past both limits by one long frame still
  // counts.
  if (!ok && at.x < kPillarScoreX) SetOk();
  if (at.x < kPillarGoneX) {
    engine().Remove(object());
    return;
  }
  at.x -= speed * engine().time().frameTime();
  transform().SetPosition(at);
}

void Pillar::VisitFields(platform::FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("gameManager", gameManager);
  v.Field("ok", ok);
}

}  // namespace jumper
