/*
 * Fills the field with copies of a mine and a coin template, and animates the clouds and the
 * short-lived effects. SpawnSystem does its work once, at creation; the markers then give the
 * copies the exact names that Baloon::Contact() compares. Clouds stop with LandminesMain's pause,
 * while OneShotEffect does not look at it, so a burst still plays out after the game has paused.
 */
#include "games/minefield/field.h"

#include <algorithm>

#include "games/minefield/landmines_main.h"
#include "games/minefield/landmines_prefs.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace minefield {

void SpawnSystem::OnCreate() { SpawnLandmines(LandminesPrefs::GAME_LEVELING_MEDIUM); }

void SpawnSystem::SpawnLandmines(int hardness) {
  // A step of 0 would never bring y up to density, and the loops below would not end.
  BABYCARE_ASSERT(hardness >= 1, "SpawnLandmines needs a row step of at least 1 (GAME_LEVELING_*)");
  platform::Engine& e = engine();
  const float z = transform().position().z;
  // Moves the generator itself to each place, even when the template is missing, so it ends up at
  // the last coin's position.
  auto spawn = [&](const platform::Ref<platform::SceneObject>& original, glm::vec3 at) {
    transform().SetPosition(at);
    if (original) e.Copy(*original, at, original->transform().rotation());
  };
  for (int y = startMinePos; y < density; y += hardness)
    spawn(landmine, {e.random().Range(-maxPos, maxPos), static_cast<float>(y), z});
  for (int y = startMinePos; y < density; y += hardness) {
    const float x = e.random().Range(-maxPos, maxPos);
    // The integer range leaves out its upper end: row 5 gives a height from 3 to 6. With a step of
    // 3 the next row gives 6 to 9, so two coins can share a height.
    const int row = e.random().Range(y - 2, y + 2);
    spawn(coin, {x, static_cast<float>(row), z});
  }
}

void SpawnSystem::VisitFields(platform::FieldVisitor& v) {
  v.Field("landmine", landmine);
  v.Field("coin", coin);
  v.Field("startMinePos", startMinePos);
  v.Field("density", density);
  v.Field("maxPos", maxPos);
}

void Landmine::OnFrame() {
  // Until this has run, a copy's name matches nothing in Baloon::Contact(). The comparison avoids
  // building a new string every frame.
  if (object().name() != LandminesPrefs::LANDMINE_NAME) object().SetName(std::string(LandminesPrefs::LANDMINE_NAME));
}

void Coin::OnFrame() {
  if (object().name() != LandminesPrefs::COIN_NAME) object().SetName(std::string(LandminesPrefs::COIN_NAME));
}

void Clouds::OnSceneStart() {
  platform::SceneObject* camera = engine().Find(LandminesPrefs::GAMEOBJECT_MAIN_CAMERA);
  main = platform::Ref<LandminesMain>(camera ? camera->Get<LandminesMain>() : nullptr);
}

void Clouds::OnFrame() {
  if (main && main->gamePaused) return;
  transform().Translate({0.0f, -engine().time().frameTime(), 0.0f});
  cloudsPos = transform().localPosition();
  if (cloudsPos.y >= -maxY) return;
  cloudsPos.y = maxY;
  cloudsPos.x = engine().random().Range(-maxX, maxX);
  transform().SetLocalPosition(cloudsPos);
  cloudsScale = transform().localScale();
  // Only one axis is written, so an earlier flip of the other stays: (15, 3) may become (15, -3)
  // and, on a later pass, (-15, -3).
  switch (engine().random().Range(0, 4)) {
    case 0: cloudsScale.x = -scaleX; break;
    case 1: cloudsScale.y = -scaleY; break;
    case 2: cloudsScale.x = scaleX; break;
    default: cloudsScale.y = scaleY; break;
  }
  transform().SetLocalScale(cloudsScale);
}

void Clouds::VisitFields(platform::FieldVisitor& v) {
  v.Field("maxX", maxX);
  v.Field("maxY", maxY);
  v.Field("scaleX", scaleX);
  v.Field("scaleY", scaleY);
  v.Field("cloudsPos", cloudsPos);
  v.Field("cloudsScale", cloudsScale);
  v.Field("main", main);
}

void OneShotEffect::OnCreate() {
  // The rest scale is read before the object is shrunk; OnFrame() works from it each time, so the
  // growth does not compound.
  restScale = transform().localScale();
  transform().SetLocalScale(restScale * startScale);
}

void OneShotEffect::OnFrame() {
  age += engine().time().frameTime();
  // With the default settings, an age of 0.3 s gives t = 0.5: 1.1 times the rest scale and half
  // opacity.
  const float t = std::min(age / std::max(lifetime, 0.001f), 1.0f);
  transform().SetLocalScale(restScale * (startScale + (endScale - startScale) * t));
  if (auto* picture = object().Get<platform::Renderer>()) picture->material.color.a = 1.0f - t;
  if (age > lifetime && !object().isBeingRemoved()) engine().Remove(object());
}

void OneShotEffect::VisitFields(platform::FieldVisitor& v) {
  v.Field("lifetime", lifetime);
  v.Field("startScale", startScale);
  v.Field("endScale", endScale);
  v.Field("age", age);
  v.Field("restScale", restScale);
}

}  // namespace minefield
