/*
 * Assembles the shooter's objects in code and wires them together before play starts.
 * BuildShooterScene runs the builders in a fixed order: texts first, then camera, backdrop and
 * templates, then the ship, which takes its references from the templates, and last the HUD and
 * forms, which hand references back to the ship and to GameMode. Other partners are found at scene
 * start by name, so the object names given here are part of the contract with PigPlayer. Sprite
 * orders, depths and box sizes are chosen to fit one another across the builders.
 */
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
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/shapes3d.h"
#include "platform/scene/scene_kit.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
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

// The picture lists of the animated and varied things.
struct PictureLists {
  // The builders call front() on these lists for a first picture, so no count may drop to zero.
  // PigPlayer's own default also holds eight ship frames.
  std::vector<std::string> ship = platform::NumberedNames("shooter_ship_", 8);
  std::vector<std::string> enemy = platform::NumberedNames("shooter_enemy_", 4);
  std::vector<std::string> explosion = platform::NumberedNames("shooter_explosion_", 9);
  std::vector<std::string> backdrops = platform::NumberedNames("shooter_space_", 3);
};
// The lists are built once, on the first call, and live until the program ends. References and
// pointers to them, such as those taken in ShooterPictureNames, therefore stay valid.
const PictureLists& Lists() {
  static const PictureLists lists;
  return lists;
}
const std::vector<std::string>& ShipFrames() { return Lists().ship; }
const std::vector<std::string>& EnemyFrames() { return Lists().enemy; }
const std::vector<std::string>& ExplosionFrames() { return Lists().explosion; }
const std::vector<std::string>& Backdrops() { return Lists().backdrops; }

// Sprites draw back to front by their order (the backdrop lowest, the
// forms' panels and buttons last of them); 3D texts draw above them all.
using platform::AddBox;
using platform::AddSprite;

// Gives `o` a sound source. With a clip it plays as soon as the object wakes; without one it stays
// silent until some component plays a sound through it.
platform::AudioSource& Speaker(SceneObject& o, platform::AudioClip clip = {}) {
  auto& source = o.Add<platform::AudioSource>();
  // Must be read before the move on the next line, which may leave `clip` empty.
  source.playOnAwake = !clip.empty();
  source.clip = std::move(clip);
  return source;
}

// The scene's texts are written in English; the Chinese table gives what
// the game shows in Chinese (see platform/ui/language.h).
void AddShooterTexts(Engine& engine) {
  // The keys must match the strings passed to platform::Say letter for letter, so changing an
  // English caption in a builder means changing its key here too.
  engine.Use<platform::Language>().AddTable(
      "zh", {
                {"SPACE SHOOTER", "太空射击"},
                {"Hold to steer - shoot rocks, ships and coins", "按住屏幕驾驶飞船，射击陨石、敌机和金币"},
                {"START", "开始"},
                {"PAUSED", "暂停"},
                {"RESUME", "继续"},
                {"TO THE ROOM", "回到房间"},
                {"GAME OVER", "游戏结束"},
                {"SCORE", "分数"},
                {"BEST", "最高分"},
                {"COINS", "金币"},
                {"PLAY AGAIN", "再玩一次"},
                {"Loading...", "加载中..."},
            });
}

// A menu button of a form; the caption is a key of the texts above.
void MenuButton(Engine& engine, std::string_view name, SceneObject& form, glm::vec3 at, std::string_view caption,
                glm::vec4 color) {
  // The caption is translated while the button is being built, so AddShooterTexts has to run
  // earlier. `at` is relative to the form, and the small negative z the callers pass puts the
  // button nearer the camera than the panel.
  platform::CreateWorldButton<AsteroidsButtons>(engine, {.name = std::string(name),
                                                         .parent = &form,
                                                         .at = at,
                                                         // A press grows x back in 0.42 s; 1.65 units
                                                         // tall: 91 of 720 px, a fingertip's 44 CSS px
                                                         // on a landscape phone (13 units show).
                                                         .size = {4.2f, 1.65f, 1.0f},
                                                         .picture = "shooter_button",
                                                         .color = color,
                                                         .caption = platform::Say(engine, caption),
                                                         .captionSize = 0.55f});
}

SceneObject& Form(Engine& engine, std::string name, glm::vec2 panelSize) {
  return platform::CreatePanelForm(engine,
                                   {.form = {.name = std::move(name), .at = {kViewCentreX, kViewCentreY, kFormZ}},
                                    .panel = "shooter_panel",
                                    .panelSize = panelSize});
}

// References to the templates the ship spawns itself. The common explosion and the enemy bullet
// are left out because just the other templates refer to them.
struct Templates {
  Ref<SceneObject> shipBullet, rockets, shipExplosion, coin;
  std::vector<Ref<SceneObject>> asteroids, enemies, powerUps;
};

// Every flying thing is a template of one shape: a sprite of its scale,
// drawn by its order, and, when it can be hit, a trigger box of `hit` (of
// the template's scale) kShapeDepth deep.
struct FlyerLook {
  std::string name;
  glm::vec2 scale;
  std::string picture;
  int order;
  // A fraction of the sprite's scale, not world units: 0.8 on the asteroid of scale 1.7 gives a
  // box 1.36 units wide.
  glm::vec2 hit{0.0f};  // zero: nothing hits it
};

// The z scale stays 1 so that the box keeps its full depth of 3. A coin 1.2 in front of the ship
// then spans z -2.7 to 0.3 and still meets the ship's box, which spans -1.5 to 1.5.
SceneObject& Flyer(Engine& engine, const FlyerLook& look) {
  SceneObject& t = platform::PlaceObject(engine, {.name = look.name, .scale = {look.scale, 1.0f}, .asTemplate = true});
  AddSprite(t, look.picture, look.order);
  // Just x is tested, so a look that can be hit needs a positive x as well as a positive y.
  if (look.hit.x > 0.0f) AddBox(t, {look.hit, kShapeDepth});
  return t;
}

// Order matters: the explosion and the enemy bullet are made before the templates that hold
// references to them. The draw orders layer the play: rocks, enemies, coins and power-ups at -9,
// shots at -8, ship at -7, its shield at -6, explosions at -5 and -4.
Templates BuildTemplates(Engine& engine) {
  Templates out;
  // No `hit` is given, so the explosion gets no box and cannot set off triggers. Asteroids,
  // enemies, coins and power-ups share this one template.
  SceneObject& burst = Flyer(engine, {"explosion", {1.6f, 1.6f}, ExplosionFrames().front(), -5});
  Speaker(burst, kExplosionSound);
  burst.Add<AnimationExplosion>().textures = ExplosionFrames();

  // The ship's own, larger explosion carries the game-over sound, so that sound starts with the
  // spawned copy. Order -4 draws it over the ordinary explosions.
  SceneObject& shipBurst = Flyer(engine, {"ship_explosion", {2.4f, 2.4f}, ExplosionFrames().front(), -4});
  Speaker(shipBurst, kGameOverSound);
  shipBurst.Add<AnimationExplosion>().textures = ExplosionFrames();
  out.shipExplosion = Ref<SceneObject>(&shipBurst);

  SceneObject& bullet = Flyer(engine, {"ship_bullet", {0.7f, 0.22f}, "shooter_bullet", -8, {1.0f, 1.0f}});
  bullet.Add<AnimationOurBullet>();
  out.shipBullet = Ref<SceneObject>(&bullet);

  SceneObject& enemyBullet = Flyer(engine, {"enemy_bullet", {0.6f, 0.22f}, "shooter_enemy_bullet", -8, {1.0f, 1.0f}});
  // Made without a clip: the shot's sound is handed to the component below as audioShoot instead
  // of playing by itself on waking.
  Speaker(enemyBullet);
  enemyBullet.Add<AnimationEnemyBullet>().audioShoot = kLaser;

  SceneObject& rockets = Flyer(engine, {"rockets_four", {1.3f, 2.2f}, "shooter_rockets", -8, {1.0f, 1.0f}});
  rockets.Add<Animation4Rockts>();
  out.rockets = Ref<SceneObject>(&rockets);

  const float asteroidSizes[] = {1.1f, 1.4f, 0.9f, 1.7f};
  for (int i = 1; i <= 4; ++i) {
    // Names and pictures count from 1 but the sizes from 0, so i = 4 reads asteroidSizes[3], which
    // is 1.7. Raising the loop's limit needs another size here and another picture in
    // ShooterPictureNames.
    const float s = asteroidSizes[i - 1];
    SceneObject& a = Flyer(engine, {std::string(AsteroidsValues::ASTEROID) + std::to_string(i),
                                    {s, s},
                                    "shooter_asteroid_" + std::to_string(i),
                                    -9,
                                    {0.8f, 0.8f}});
    a.Add<AnimationAsteroid>().explosion = Ref<SceneObject>(&burst);
    out.asteroids.emplace_back(&a);
  }

  SceneObject& enemy = Flyer(engine, {"enemy_ship", {1.6f, 1.1f}, EnemyFrames().front(), -9, {0.9f, 0.8f}});
  auto& ship = enemy.Add<AnimationEnemyShip>();
  ship.enemyBullet = Ref<SceneObject>(&enemyBullet);
  ship.explosion = Ref<SceneObject>(&burst);
  ship.textures = EnemyFrames();
  ship.deathSound = kExplosionSound;
  out.enemies.emplace_back(&enemy);

  SceneObject& coin = Flyer(engine, {"coin", {0.8f, 0.8f}, "shooter_coin", -9, {0.9f, 0.9f}});
  auto& c = coin.Add<AnimationCoin>();
  c.explosion = Ref<SceneObject>(&burst);
  c.pickCoin = kCoinSound;
  out.coin = Ref<SceneObject>(&coin);

  for (std::string_view name : {AsteroidsValues::POWER_ROCKET, AsteroidsValues::POWER_SHIELD}) {
    // The power-up's name doubles as the tail of its picture name: "power_rocket" shows
    // "shooter_power_rocket". Renaming one of these constants therefore also changes which picture
    // is asked for.
    SceneObject& p = Flyer(engine, {std::string(name), {1.0f, 1.0f}, "shooter_" + std::string(name), -9, {0.9f, 0.9f}});
    p.Add<AnimationPowerUp>().explosion = Ref<SceneObject>(&burst);
    out.powerUps.emplace_back(&p);
  }
  return out;
}

// The camera stands at z = -20, so a ray through the pointer meets the forms and the pause button
// at z = -5 before it reaches the play. The half height of 6.5 around y = 1 shows heights -5.5 to
// 7.5, which contains the ship's range of -4 to 6.
void BuildCamera(Engine& engine) {
  SceneObject& cam = platform::CreateCamera(engine, {.name = std::string(AsteroidsValues::MAIN_CAMERA),
                                                     .at = {kViewCentreX, kViewCentreY, -20.0f},
                                                     .orthographic = true,
                                                     .orthographicSize = kViewHalfHeight,
                                                     .background = {0.02f, 0.02f, 0.06f, 1.0f}})
                         .object();
  // GameMode sits on the camera, and BuildForms later fetches it from there by the camera's name.
  cam.Add<GameMode>();
  cam.Add<AsteroidsOrientation>();
}

// The picture is sized for a 16:9 view with a margin: 2 x 6.5 x 16 / 9 + 2 is about 25.1 wide,
// against about 23.1 visible. The steering box's front face is at z = 2.9, behind the ship's box,
// which ends at 1.5, so the ship does not touch it.
void BuildBackdrop(Engine& engine) {
  SceneObject& back = platform::PlaceObject(
      engine, {.name = "background",
               .at = {kViewCentreX, kViewCentreY, 8.0f},
               .scale = {2.0f * kViewHalfHeight * 16.0f / 9.0f + 2.0f, 2.0f * kViewHalfHeight + 1.0f, 1.0f}});
  AddSprite(back, Backdrops().front(), -20);
  back.Add<AsteroidsBackgroundChanger>().textures = Backdrops();
  // The steering ray needs a shape behind the whole play area.
  AddBox(platform::PlaceObject(engine, {.name = "play_area", .at = {kViewCentreX, kViewCentreY, 3.0f}}),
         {60.0f, 40.0f, 0.2f});
}

PigPlayer& BuildShip(Engine& engine, const Templates& t) {
  SceneObject& ship = platform::PlaceObject(
      engine, {.name = std::string(AsteroidsValues::SHIP), .at = {kShipX, 0.0f, 0.0f}, .scale = {1.8f, 1.1f, 1.0f}});
  AddSprite(ship, ShipFrames().front(), -7);
  // Smaller than the picture: 1.8 x 0.8 by 1.1 x 0.7 gives a hit area of 1.44 by 0.77 units, so a
  // near miss at the sprite's edge does not count.
  AddBox(ship, {0.8f, 0.7f, kShapeDepth});
  // Starts silent. PlayOnShip uses this source, for the flying objects' sounds too.
  Speaker(ship);
  AddSprite(
      platform::PlaceObject(
          engine, {.name = "ship_shield", .parent = &ship, .at = {0.05f, 0.0f, -0.1f}, .scale = {1.3f, 2.1f, 1.0f}}),
      "shooter_shield", -6);

  // Just templates, sounds and pictures are set here; the shield, labels and camera are looked up
  // by PigPlayer at scene start, and the game-over texts are filled in by BuildForms.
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
  // Dark plates under the score and the coins: the stars and asteroids
  // drifting past behind them are as light as the figures.
  const glm::vec4 plate{0.03f, 0.04f, 0.12f, 0.7f};
  platform::CreateUiImage(engine, "score_plate", &hud, {0.0f, 1.0f}, {12.0f, -10.0f}, {190.0f, 66.0f}, plate,
                          "shooter_panel");
  platform::CreateUiImage(engine, "money_plate", &hud, {1.0f, 1.0f}, {-98.0f, -10.0f}, {190.0f, 66.0f}, plate,
                          "shooter_panel");
  // PigPlayer finds this label and the coin label by name, so the names must stay as they are.
  // Each label is inset from its plate by 12 across and 6 down, as in 24 against 12 and -16
  // against -10.
  platform::CreateUiLabel(engine, std::string(AsteroidsValues::SCORE), &hud, {0.0f, 1.0f}, {24.0f, -16.0f},
                          {300.0f, 60.0f}, "0", 44, kWhite, platform::TextAlign::UpperLeft)
      .bold = true;
  platform::CreateUiLabel(engine, std::string(AsteroidsValues::MONEY), &hud, {1.0f, 1.0f}, {-110.0f, -16.0f},
                          {300.0f, 60.0f}, "0$", 44, {1.0f, 0.85f, 0.2f, 1.0f}, platform::TextAlign::UpperRight)
      .bold = true;
  platform::CreateScreenCover(engine, {.name = std::string(kLoadingObject),
                                       .parent = &hud,
                                       .labelName = "Loading_Text",
                                       .text = platform::Say(engine, "Loading...")});
}

// Needs the camera and the ship to exist already, since it stores references in GameMode and in
// `player`. The pause button is made without AsteroidsButtons; PigPlayer recognises a release on
// it by its name.
void BuildForms(Engine& engine, PigPlayer& player) {
  const glm::vec4 green{0.25f, 0.8f, 0.4f, 1.0f}, blue{0.3f, 0.55f, 1.0f, 1.0f}, red{0.95f, 0.35f, 0.3f, 1.0f};
  // The pause button, top right, hit by the tap ray.
  platform::CreateWorldButton(engine, {.name = std::string(AsteroidsValues::PAUSE),
                                       .at = {kViewCentreX + 10.4f, kViewCentreY + 4.6f, kFormZ},
                                       .size = {1.65f, 1.65f, 1.0f},  // a fingertip's, as the menu buttons
                                       .picture = "shooter_pause"});

  SceneObject& start = Form(engine, "form_start", {11.0f, 7.0f});
  platform::CreateCaption(engine, {.name = "start_title",
                                   .parent = &start,
                                   .at = {0.0f, 2.0f, -0.05f},
                                   .text = platform::Say(engine, "SPACE SHOOTER"),
                                   .size = 1.0f,
                                   .color = {1.0f, 0.85f, 0.3f, 1.0f}});
  platform::CreateCaption(engine, {.name = "start_hint",
                                   .parent = &start,
                                   .at = {0.0f, 0.7f, -0.05f},
                                   .text = platform::Say(engine, "Hold to steer - shoot rocks, ships and coins"),
                                   .size = 0.46f});
  MenuButton(engine, AsteroidsValues::BUTTON_START, start, {0.0f, -1.4f, -0.05f}, "START", green);

  SceneObject& paused = Form(engine, std::string(AsteroidsValues::FORM_PAUSE), {9.0f, 6.5f});
  platform::CreateCaption(engine, {.name = "pause_title",
                                   .parent = &paused,
                                   .at = {0.0f, 2.0f, -0.05f},
                                   .text = platform::Say(engine, "PAUSED"),
                                   .size = 1.0f});
  // Buttons are 1.65 tall, so centres at 0.45 and -1.45 leave a gap of 0.25 between them. Closer
  // centres would soon make their tap areas overlap.
  MenuButton(engine, AsteroidsValues::BUTTON_RESUME, paused, {0.0f, 0.45f, -0.05f}, "RESUME", green);
  MenuButton(engine, AsteroidsValues::BUTTON_PAUSE_EXIT, paused, {0.0f, -1.45f, -0.05f}, "TO THE ROOM", blue);

  SceneObject& over = Form(engine, std::string(AsteroidsValues::FORM_GAME_OVER), {11.0f, 9.0f});
  over.Add<publisher::GameOver>();
  platform::CreateCaption(engine, {.name = "game_over_title",
                                   .parent = &over,
                                   .at = {0.0f, 3.4f, -0.05f},
                                   .text = platform::Say(engine, "GAME OVER"),
                                   .size = 1.0f,
                                   .color = red});
  const struct {
    std::string_view name;
    const char* label;
    float y;
  } rows[] = {{AsteroidsValues::TEXT_GAME_OVER_SCORE, "SCORE", 2.0f},
              {AsteroidsValues::TEXT_GAME_OVER_HIGH_SCORE, "BEST", 1.0f},
              {AsteroidsValues::TEXT_GAME_OVER_COINS, "COINS", 0.0f}};
  // Runs parallel to `rows`: entry i receives the text of row i, so both must be reordered
  // together. The references are set here because the form is hidden before the ship could look
  // the texts up by name.
  Ref<SceneObject>* slots[] = {&player.gameOverScoreObj, &player.gameOverHighScoreObj, &player.gameOverCoinsObj};
  for (int i = 0; i < 3; ++i) {
    platform::CreateCaption(engine, {.name = std::string(rows[i].name) + "_label",
                                     .parent = &over,
                                     .at = {-1.8f, rows[i].y, -0.05f},
                                     .text = platform::Say(engine, rows[i].label),
                                     .size = 0.6f});
    // This caption has the bare row name, while its heading has "_label" added, so the path lookup
    // below finds the figure and not the heading. The "0" is a placeholder until the game ends.
    platform::CreateCaption(engine, {.name = std::string(rows[i].name),
                                     .parent = &over,
                                     .at = {1.8f, rows[i].y, -0.05f},
                                     .text = "0",
                                     .size = 0.7f,
                                     .color = {1.0f, 0.85f, 0.3f, 1.0f}});
    *slots[i] = Ref<SceneObject>(engine.FindAny(std::string(over.name()) + "/" + std::string(rows[i].name)));
  }
  MenuButton(engine, AsteroidsValues::BUTTON_REPLY, over, {0.0f, -1.45f, -0.05f}, "PLAY AGAIN", green);
  // The lowest button ends at -3.35 - 0.825 = -4.175, just inside the panel, whose lower edge is
  // at -4.5. A further row would need a taller panel.
  MenuButton(engine, AsteroidsValues::BUTTON_GAME_OVER_EXIT, over, {0.0f, -3.35f, -0.05f}, "TO THE ROOM", blue);
  // Done after the children are built and their references taken.
  over.SetActive(false);
  // The lookup result is used directly, so BuildCamera must have run before this.
  engine.Find(AsteroidsValues::MAIN_CAMERA)->Get<GameMode>()->formGameOver = Ref<SceneObject>(&over);
}

}  // namespace

// Gathers the four numbered lists (8 + 4 + 9 + 3 names) and 14 single pictures, 38 in all. The
// single names are repeated by hand, so a picture newly used in a builder must be added here as
// well.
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
  AddShooterTexts(engine);
  engine.Use<platform::Physics3D>();
  BuildCamera(engine);  // GameMode starts before the ship
  BuildBackdrop(engine);
  // Holds references, not the templates themselves; BuildShip copies them into the player, so this
  // local may end with the function.
  const Templates templates = BuildTemplates(engine);
  PigPlayer& player = BuildShip(engine, templates);
  BuildHud(engine);
  BuildForms(engine, player);
}

}  // namespace shooter
