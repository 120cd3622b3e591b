#include "games/jumper/scroll.h"

#include <cmath>

#include "games/jumper/jumper_values.h"
#include "games/jumper/player.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace jumper {

float Scroll::LayerX(float pos, float speed) {
  float p = pos * speed;
  if (pos < 0.0f) p += static_cast<float>(kScrollPeriod);
  // p less its whole periods counted toward zero: the remainder of p / 32
  // with p's sign, exact for any float (no int in between to overflow).
  if (!std::isfinite(p)) return 0.0f;
  return -std::fmod(p, static_cast<float>(kScrollPeriod));
}

void Scroll::OnSceneStart() {
  platform::SceneObject* o = engine().Find(kPlayer);
  player = platform::Ref<Player>(o ? o->Get<Player>() : nullptr);
}

void Scroll::OnFrame() {
  if (!player) return;
  glm::vec3 at = transform().position();
  at.x = LayerX(player->pos, speed);
  transform().SetPosition(at);
}

void Scroll::VisitFields(platform::FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("player", player);
}

void Test::OnFrame() {
  // Ping-pong of t within [0, 3]: up for 1.5 s, down for 1.5 s.
  constexpr double kTop = 3.0;
  const double t = std::fmod(engine().time().timeSinceStart() * SPEED, 2.0 * kTop);
  glm::vec3 at = transform().position();
  // At 2 s, t is 4, past the top, so y = 6 - 4 = 2.
  at.y = static_cast<float>(t <= kTop ? t : 2.0 * kTop - t);
  transform().SetPosition(at);
}

}  // namespace jumper
