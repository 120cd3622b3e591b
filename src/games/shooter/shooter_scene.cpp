#include "games/shooter/shooter_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "games/shooter/asteroids_buttons.h"
#include "games/shooter/asteroids_scenery.h"
#include "games/shooter/asteroids_values.h"
#include "games/shooter/flying_objects.h"
#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics3d.h"
#include "platform/rendering.h"
#include "platform/shapes3d.h"
#include "platform/ui.h"
#include "publisher/game_over.h"

namespace shooter {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;

namespace {

// Sounds of the scene: name and length in seconds.
const platform::AudioClip kLaser{"laser", 0.35};
const platform::AudioClip kRocket{"rocket", 0.75};
const platform::AudioClip kExplosionSound{"explosion", 1.2};
const platform::AudioClip kCoinSound{"coin", 0.4};
const platform::AudioClip kClick{"button_click", 0.15};
const platform::AudioClip kGameOverSound{"game_over", 1.4};

const glm::vec4 kWhite{1.0f};

std::vector<std::string> Frames(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// The picture lists of the animated and varied things.
struct PictureLists {
  std::vector<std::string> ship = Frames("shooter_ship_", 8);
  std::vector<std::string> enemy = Frames("shooter_enemy_", 4);
  std::vector<std::string> explosion = Frames("shooter_explosion_", 9);
  std::vector<std::string> backdrops = Frames("shooter_space_", 3);
};
const PictureLists& Lists() {
  static const PictureLists lists;
  return lists;
}
const std::vector<std::string>& ShipFrames() { return Lists().ship; }
const std::vector<std::string>& EnemyFrames() { return Lists().enemy; }
const std::vector<std::string>& ExplosionFrames() { return Lists().explosion; }
const std::vector<std::string>& Backdrops() { return Lists().backdrops; }

// Sprites draw back to front by `order` (the backdrop lowest, the forms'
// panels and buttons last of them); 3D texts draw above them all.
platform::Renderer& Picture(SceneObject& o, std::string texture, int order) {
  auto& r = o.Add<platform::Renderer>();
  r.mesh = platform::MeshKind::Quad;
  r.material.mainTexture = std::move(texture);
  r.castShadow = false;
  r.sortingOrder = order;
  return r;
}

void Trigger(SceneObject& o, glm::vec3 size) {
  auto& shape = o.Add<platform::BoxShape>();
  shape.size = size;
  shape.isTrigger = true;
}

platform::AudioSource& Speaker(SceneObject& o, platform::AudioClip clip = {}) {
  auto& source = o.Add<platform::AudioSource>();
  source.playOnAwake = !clip.empty();
  source.clip = std::move(clip);
  return source;
}

SceneObject& Template(Engine& engine, std::string name, glm::vec3 scale) {
  SceneObject& t = engine.CreateTemplate(std::move(name));
  t.transform().SetLocalScale(scale);
  return t;
}

platform::Text3D& Caption(Engine& engine, std::string name, SceneObject& parent, glm::vec3 at, std::string text,
                          float size, glm::vec4 color = kWhite) {
  SceneObject& o = engine.CreateObject(std::move(name), &parent);
  o.transform().SetLocalPosition(at);
  auto& t = o.Add<platform::Text3D>();
  t.text = std::move(text);
  t.characterSize = size;
  t.color = color;
  return t;
}

// A world-space menu button: a picture with a shape for the tap ray and its caption.
SceneObject& MenuButton(Engine& engine, std::string_view name, SceneObject& form, glm::vec3 at, std::string caption,
                        glm::vec4 color) {
  SceneObject& b = engine.CreateObject(std::string(name), &form);
  b.transform().SetLocalPosition(at);
  const glm::vec3 rest{4.2f, 1.0f, 1.0f};  // the press grows x back in 0.42 s
  b.transform().SetLocalScale(rest);
  Picture(b, "shooter_button", -2).material.color = color;
  Trigger(b, {1.0f, 1.0f, 0.2f});
  b.Add<AsteroidsButtons>();
  // The caption undoes the button's resting stretch; it still shrinks with a press.
  Caption(engine, std::string(name) + "_caption", b, {0.0f, 0.0f, -0.05f}, std::move(caption), 0.55f)
      .object()
      .transform()
      .SetLocalScale({1.0f / rest.x, 1.0f / rest.y, 1.0f});
  return b;
}

SceneObject& Form(Engine& engine, std::string name, glm::vec2 panelSize) {
  SceneObject& form = engine.CreateObject(std::move(name));
  form.transform().SetPosition({kViewCentreX, kViewCentreY, kFormZ});
  SceneObject& panel = engine.CreateObject(form.name() + "_panel", &form);
  panel.transform().SetLocalPosition({0.0f, 0.0f, 0.1f});
  panel.transform().SetLocalScale({panelSize.x, panelSize.y, 1.0f});
  Picture(panel, "shooter_panel", -3);
  return form;
}

struct Templates {
  Ref<SceneObject> shipBullet, rockets, shipExplosion, coin;
  std::vector<Ref<SceneObject>> asteroids, enemies, powerUps;
};

Templates BuildTemplates(Engine& engine) {
  Templates out;
  SceneObject& burst = Template(engine, "explosion", {1.6f, 1.6f, 1.0f});
  Picture(burst, ExplosionFrames().front(), -5);
  Speaker(burst, kExplosionSound);
  burst.Add<AnimationExplosion>().textures = ExplosionFrames();

  SceneObject& shipBurst = Template(engine, "ship_explosion", {2.4f, 2.4f, 1.0f});
  Picture(shipBurst, ExplosionFrames().front(), -4);
  Speaker(shipBurst, kGameOverSound);
  shipBurst.Add<AnimationExplosion>().textures = ExplosionFrames();
  out.shipExplosion = Ref<SceneObject>(&shipBurst);

  SceneObject& bullet = Template(engine, "ship_bullet", {0.7f, 0.22f, 1.0f});
  Picture(bullet, "shooter_bullet", -8);
  Trigger(bullet, {1.0f, 1.0f, kShapeDepth});
  bullet.Add<AnimationOurBullet>();
  out.shipBullet = Ref<SceneObject>(&bullet);

  SceneObject& enemyBullet = Template(engine, "enemy_bullet", {0.6f, 0.22f, 1.0f});
  Picture(enemyBullet, "shooter_enemy_bullet", -8);
  Trigger(enemyBullet, {1.0f, 1.0f, kShapeDepth});
  Speaker(enemyBullet);
  enemyBullet.Add<AnimationEnemyBullet>().audioShoot = kLaser;

  SceneObject& rockets = Template(engine, "rockets_four", {1.3f, 2.2f, 1.0f});
  Picture(rockets, "shooter_rockets", -8);
  Trigger(rockets, {1.0f, 1.0f, kShapeDepth});
  rockets.Add<Animation4Rockts>();
  out.rockets = Ref<SceneObject>(&rockets);

  const float asteroidSizes[] = {1.1f, 1.4f, 0.9f, 1.7f};
  for (int i = 1; i <= 4; ++i) {
    const float s = asteroidSizes[i - 1];
    SceneObject& a = Template(engine, std::string(AsteroidsValues::ASTEROID) + std::to_string(i), {s, s, 1.0f});
    Picture(a, "shooter_asteroid_" + std::to_string(i), -9);
    Trigger(a, {0.8f, 0.8f, kShapeDepth});
    a.Add<AnimationAsteroid>().explosion = Ref<SceneObject>(&burst);
    out.asteroids.emplace_back(&a);
  }

  SceneObject& enemy = Template(engine, "enemy_ship", {1.6f, 1.1f, 1.0f});
  Picture(enemy, EnemyFrames().front(), -9);
  Trigger(enemy, {0.9f, 0.8f, kShapeDepth});
  auto& ship = enemy.Add<AnimationEnemyShip>();
  ship.enemyBullet = Ref<SceneObject>(&enemyBullet);
  ship.explosion = Ref<SceneObject>(&burst);
  ship.textures = EnemyFrames();
  ship.deathSound = kExplosionSound;
  out.enemies.emplace_back(&enemy);

  SceneObject& coin = Template(engine, "coin", {0.8f, 0.8f, 1.0f});
  Picture(coin, "shooter_coin", -9);
  Trigger(coin, {0.9f, 0.9f, kShapeDepth});
  auto& c = coin.Add<AnimationCoin>();
  c.explosion = Ref<SceneObject>(&burst);
  c.pickCoin = kCoinSound;
  out.coin = Ref<SceneObject>(&coin);

  for (std::string_view name : {AsteroidsValues::POWER_ROCKET, AsteroidsValues::POWER_SHIELD}) {
    SceneObject& p = Template(engine, std::string(name), {1.0f, 1.0f, 1.0f});
    Picture(p, "shooter_" + std::string(name), -9);
    Trigger(p, {0.9f, 0.9f, kShapeDepth});
    p.Add<AnimationPowerUp>().explosion = Ref<SceneObject>(&burst);
    out.powerUps.emplace_back(&p);
  }
  return out;
}

void BuildCamera(Engine& engine) {
  SceneObject& cam = engine.CreateObject(std::string(AsteroidsValues::MAIN_CAMERA));
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({kViewCentreX, kViewCentreY, -20.0f});
  auto& camera = cam.Add<platform::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kViewHalfHeight;
  camera.nearClip = 0.1f;
  camera.farClip = 100.0f;
  camera.backgroundColor = {0.02f, 0.02f, 0.06f, 1.0f};
  cam.Add<GameMode>();
  cam.Add<AsteroidsOrientation>();
}

void BuildBackdrop(Engine& engine) {
  SceneObject& back = engine.CreateObject("background");
  back.transform().SetPosition({kViewCentreX, kViewCentreY, 8.0f});
  back.transform().SetLocalScale({2.0f * kViewHalfHeight * 16.0f / 9.0f + 2.0f, 2.0f * kViewHalfHeight + 1.0f, 1.0f});
  Picture(back, Backdrops().front(), -20);
  back.Add<AsteroidsBackgroundChanger>().textures = Backdrops();
  // The steering ray needs a shape behind the whole play area.
  SceneObject& plane = engine.CreateObject("play_area");
  plane.transform().SetPosition({kViewCentreX, kViewCentreY, 3.0f});
  Trigger(plane, {60.0f, 40.0f, 0.2f});
}

PigPlayer& BuildShip(Engine& engine, const Templates& t) {
  SceneObject& ship = engine.CreateObject(std::string(AsteroidsValues::SHIP));
  ship.transform().SetLocalPosition({kShipX, 0.0f, 0.0f});
  ship.transform().SetLocalScale({1.8f, 1.1f, 1.0f});
  Picture(ship, ShipFrames().front(), -7);
  Trigger(ship, {0.8f, 0.7f, kShapeDepth});
  Speaker(ship);
  SceneObject& shield = engine.CreateObject("ship_shield", &ship);
  shield.transform().SetLocalPosition({0.05f, 0.0f, -0.1f});
  shield.transform().SetLocalScale({1.3f, 2.1f, 1.0f});
  Picture(shield, "shooter_shield", -6);

  auto& player = ship.Add<PigPlayer>();
  player.ourBullet = t.shipBullet;
  player.rockets4 = t.rockets;
  player.explosion = t.shipExplosion;
  player.asteroids = t.asteroids;
  player.enemies = t.enemies;
  player.powerUps = t.powerUps;
  player.coin = t.coin;
  player.rocketSound = kRocket;
  player.clickSound = kClick;
  player.textures = ShipFrames();
  return player;
}

void BuildHud(Engine& engine) {
  SceneObject& hud = engine.CreateObject("hud");
  hud.Add<platform::UiCanvas>();
  platform::CreateUiLabel(engine, std::string(AsteroidsValues::SCORE), &hud, {0.0f, 1.0f}, {24.0f, -16.0f},
                          {300.0f, 60.0f}, "0", 44, kWhite, platform::TextAlign::UpperLeft)
      .bold = true;
  platform::CreateUiLabel(engine, std::string(AsteroidsValues::MONEY), &hud, {1.0f, 1.0f}, {-110.0f, -16.0f},
                          {300.0f, 60.0f}, "0$", 44, {1.0f, 0.85f, 0.2f, 1.0f}, platform::TextAlign::UpperRight)
      .bold = true;
  SceneObject& loading = engine.CreateObject(std::string(kLoadingObject), &hud);
  loading.Add<platform::UiRect>().stretch = true;
  loading.Add<platform::Image>().color = {0.0f, 0.0f, 0.0f, 0.92f};
  platform::CreateUiLabel(engine, "Loading_Text", &loading, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 80.0f}, "Loading...",
                          40, kWhite);
}

void BuildForms(Engine& engine, PigPlayer& player) {
  const glm::vec4 green{0.25f, 0.8f, 0.4f, 1.0f}, blue{0.3f, 0.55f, 1.0f, 1.0f}, red{0.95f, 0.35f, 0.3f, 1.0f};
  // The pause button, top right, hit by the tap ray.
  SceneObject& pause = engine.CreateObject(std::string(AsteroidsValues::PAUSE));
  pause.transform().SetPosition({kViewCentreX + 10.4f, kViewCentreY + 4.6f, kFormZ});
  pause.transform().SetLocalScale({1.2f, 1.2f, 1.0f});
  Picture(pause, "shooter_pause", -2);
  Trigger(pause, {1.0f, 1.0f, 0.2f});

  SceneObject& start = Form(engine, "form_start", {11.0f, 7.0f});
  Caption(engine, "start_title", start, {0.0f, 2.0f, -0.05f}, "SPACE SHOOTER", 1.0f, {1.0f, 0.85f, 0.3f, 1.0f});
  Caption(engine, "start_hint", start, {0.0f, 0.7f, -0.05f}, "Hold to steer - shoot rocks, ships and coins", 0.42f);
  MenuButton(engine, AsteroidsValues::BUTTON_START, start, {0.0f, -1.4f, -0.05f}, "START", green);

  SceneObject& paused = Form(engine, std::string(AsteroidsValues::FORM_PAUSE), {9.0f, 6.5f});
  Caption(engine, "pause_title", paused, {0.0f, 2.0f, -0.05f}, "PAUSED", 1.0f);
  MenuButton(engine, AsteroidsValues::BUTTON_RESUME, paused, {0.0f, 0.3f, -0.05f}, "RESUME", green);
  MenuButton(engine, AsteroidsValues::BUTTON_PAUSE_EXIT, paused, {0.0f, -1.4f, -0.05f}, "TO THE ROOM", blue);

  SceneObject& over = Form(engine, std::string(AsteroidsValues::FORM_GAME_OVER), {11.0f, 9.0f});
  over.Add<publisher::GameOver>();
  Caption(engine, "game_over_title", over, {0.0f, 3.4f, -0.05f}, "GAME OVER", 1.0f, red);
  const struct {
    std::string_view name;
    const char* label;
    float y;
  } rows[] = {{AsteroidsValues::TEXT_GAME_OVER_SCORE, "SCORE", 2.0f},
              {AsteroidsValues::TEXT_GAME_OVER_HIGH_SCORE, "BEST", 1.0f},
              {AsteroidsValues::TEXT_GAME_OVER_COINS, "COINS", 0.0f}};
  Ref<SceneObject>* slots[] = {&player.gameOverScoreObj, &player.gameOverHighScoreObj, &player.gameOverCoinsObj};
  for (int i = 0; i < 3; ++i) {
    Caption(engine, std::string(rows[i].name) + "_label", over, {-1.8f, rows[i].y, -0.05f}, rows[i].label, 0.6f);
    Caption(engine, std::string(rows[i].name), over, {1.8f, rows[i].y, -0.05f}, "0", 0.7f, {1.0f, 0.85f, 0.3f, 1.0f});
    *slots[i] = Ref<SceneObject>(engine.FindAny(std::string(over.name()) + "/" + std::string(rows[i].name)));
  }
  MenuButton(engine, AsteroidsValues::BUTTON_REPLY, over, {0.0f, -1.6f, -0.05f}, "PLAY AGAIN", green);
  MenuButton(engine, AsteroidsValues::BUTTON_GAME_OVER_EXIT, over, {0.0f, -3.0f, -0.05f}, "TO THE ROOM", blue);
  over.SetActive(false);
  engine.Find(AsteroidsValues::MAIN_CAMERA)->Get<GameMode>()->formGameOver = Ref<SceneObject>(&over);
}

}  // namespace

std::vector<std::string> ShooterPictureNames() {
  std::vector<std::string> names;
  for (const auto* list : {&ShipFrames(), &EnemyFrames(), &ExplosionFrames(), &Backdrops()})
    names.insert(names.end(), list->begin(), list->end());
  for (const char* name :
       {"shooter_bullet", "shooter_enemy_bullet", "shooter_rockets", "shooter_asteroid_1", "shooter_asteroid_2",
        "shooter_asteroid_3", "shooter_asteroid_4", "shooter_coin", "shooter_power_rocket", "shooter_power_shield",
        "shooter_shield", "shooter_pause", "shooter_button", "shooter_panel"})
    names.emplace_back(name);
  return names;
}

void BuildShooterScene(Engine& engine) {
  engine.Use<platform::Physics3D>();
  BuildCamera(engine);  // GameMode starts before the ship
  BuildBackdrop(engine);
  const Templates templates = BuildTemplates(engine);
  PigPlayer& player = BuildShip(engine, templates);
  BuildHud(engine);
  BuildForms(engine, player);
}

}  // namespace shooter
