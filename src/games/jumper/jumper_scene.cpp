/*
 * Builds the whole jumper scene in code and wires its parts together. BuildJumperScene makes the
 * records, camera, backdrop, flyer and pillar template first, then the GameManager that refers to
 * them, and last the interface, whose buttons call that manager. Object names are part of the
 * wiring: the manager finds its labels and buttons by name, and the flyer tells pillars from the
 * ground and ceiling by the name of what it touched.
 */
#include "games/jumper/jumper_scene.h"

#include <string>
#include <utility>

#include "games/jumper/game_manager.h"
#include "games/jumper/global_var_manager.h"
#include "games/jumper/jumper_values.h"
#include "games/jumper/pillar.h"
#include "games/jumper/player.h"
#include "games/jumper/scroll.h"
#include "platform/core/transform.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/scene_kit.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"

namespace jumper {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;

namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};

// Backdrop layers, far to near: picture, share of the travel, height and y.
struct Layer {
  const char* picture;
  float speed, height, y;
  int order;
};
// The view spans y = -4 to 9, which the sky's 13 units centred on 2.5 fill exactly. The hills span
// -3.5 to 1.5, so their foot is level with the top of the ground trigger, and the ground picture
// spans -5 to -3.
constexpr Layer kLayers[] = {
    {"jumper_sky", 0.5f, 13.0f, kViewCentreY, -30},
    {"jumper_hills", 2.0f, 5.0f, -1.0f, -29},
    {"jumper_ground", 8.0f, 2.0f, kGroundY - 0.5f, -28},
};

using platform::AddSprite;

// `size` is in the object's own units and grows with its scale. A trigger reports a touch but
// pushes nothing back, so the flyer has to halt itself in Player::OnTriggerEnter2D.
void Box(SceneObject& o, glm::vec2 size) {
  auto& shape = o.Add<platform::BoxShape2D>();
  shape.size = size;
  shape.isTrigger = true;
}

void AddTexts(Engine& engine) {
  // The English caption is itself the key, so a caption reworded in BuildInterface must be
  // reworded here too or its Chinese text is no longer found.
  engine.Use<platform::Language>().AddTable("zh", {
                                                      {"Pillar Jumper", "跳跳柱子"},
                                                      {"Are you ready?", "准备好了吗?"},
                                                      {"Tap to jump", "点击跳跃"},
                                                      {"Game Over", "游戏结束"},
                                                      {"Start", "开始"},
                                                      {"Leave", "离开"},
                                                      {"Again", "再来一次"},
                                                      {"Ranking", "排行榜"},
                                                      {"Loading...", "加载中..."},
                                                  });
}

void BuildCamera(Engine& engine) {
  // An orthographic size is half the view's height: 2.5 - 6.5 = -4 at the bottom and 2.5 + 6.5 = 9
  // at the top. The ceiling trigger at 9.5 is therefore just out of sight, while the ground's top
  // at -3.5 is in view.
  platform::CreateCamera(engine, {.name = "Main Camera",
                                  .at = {0.0f, kViewCentreY, -20.0f},
                                  .orthographic = true,
                                  .orthographicSize = kViewHalfHeight,
                                  .background = {0.45f, 0.75f, 0.95f, 1.0f}});
}

SceneObject& BuildBackdrop(Engine& engine) {
  SceneObject& backdrop = engine.CreateObject("Backdrop");
  for (const Layer& l : kLayers) {
    SceneObject& layer = engine.CreateObject(l.picture, &backdrop);
    // Depth follows the drawing order: order -30 gives z = 10 + (30 - 28) = 12 for the sky, -29
    // gives 11 for the hills and -28 gives 10 for the ground, so the sky is farthest from the
    // camera at z = -20.
    layer.transform().SetPosition({0.0f, l.y, 10.0f + static_cast<float>(-l.order - 28)});
    layer.Add<Scroll>().speed = l.speed;
    // Two copies of the 32-unit artwork side by side cover the view at every offset.
    for (int i = 0; i < 2; ++i) {
      AddSprite(platform::PlaceObject(engine, {.name = std::string(l.picture) + "_" + std::to_string(i),
                                               .parent = &layer,
                                               .at = {static_cast<float>(kScrollPeriod * i), 0.0f, 0.0f},
                                               .scale = {static_cast<float>(kScrollPeriod), l.height, 1.0f}}),
                l.picture, l.order);
    }
  }
  SceneObject& bird = engine.CreateObject("Bird", &backdrop);
  bird.transform().SetPosition({6.5f, 0.0f, 9.0f});
  bird.transform().SetLocalScale({0.8f, 0.5f, 1.0f});
  AddSprite(bird, "jumper_bird", -27);
  bird.Add<Test>();
  // What stops a flight: the ground and the ceiling.
  const struct {
    const char* name;
    // Each box is 2 units high, so its centre lies 1 unit beyond the limit: the ground at -4.5 has
    // its top at -3.5, the ceiling at 10.5 has its bottom at 9.5.
    float y;
  } bounds[] = {{"Ground", kGroundY - 1.0f}, {"Ceiling", kCeilingY + 1.0f}};
  for (const auto& b : bounds) {
    SceneObject& o = engine.CreateObject(b.name);
    o.transform().SetPosition({0.0f, b.y, 0.0f});
    Box(o, {60.0f, 2.0f});
  }
  return backdrop;
}

Player& BuildPlayer(Engine& engine) {
  SceneObject& flyer = engine.CreateObject(std::string(kPlayer));
  flyer.transform().SetPosition({kPlayerX, kPlayerY, 0.0f});
  flyer.transform().SetLocalScale({1.3f, 1.3f, 1.0f});
  AddSprite(flyer, "jumper_flyer_0", -10);
  auto& body = flyer.Add<platform::RigidBody2D>();
  body.mass = 1.6f;  // one tap: 500 N for a 0.02 s step, about 6 m/s up
  body.gravityScale = 1.5f;
  body.freezeRotation = true;
  auto& shape = flyer.Add<platform::CircleShape2D>();
  shape.radius = 0.32f;  // 0.42 m after the scale: a touch inside the drawn body
  shape.isTrigger = true;
  auto& player = flyer.Add<Player>();
  // The clips must be set before the scene starts, because Player::OnSceneStart copies them into
  // the audio sources it creates.
  player.hitClip = {"burst", 0.3};
  player.jumpClip = {"jump", 0.35};
  player.deathClip = {"game_over", 1.4};
  player.goodClip = {"coin", 0.4};
  player.flapFrames = {"jumper_flyer_0", "jumper_flyer_1"};
  return player;
}

SceneObject& BuildPillarTemplate(Engine& engine) {
  SceneObject& t = engine.CreateTemplate("Pillars");
  t.Add<Pillar>();
  // The lower part reaches below the ground, the upper above the ceiling.
  const float low = kGapAbove - kGap * 0.5f, high = kGapAbove + kGap * 0.5f;
  const struct { float bottom, top; } parts[] = {{low - 14.0f, low}, {high, high + 14.0f}};
  for (const auto& p : parts) {
    // Both parts carry the name that Player::OnTriggerEnter2D compares with; under another name a
    // hit would count as touching the ground or the ceiling.
    SceneObject& part = platform::PlaceObject(engine, {.name = std::string(kPillarPart),
                                                       .parent = &t,
                                                       .at = {0.0f, (p.bottom + p.top) * 0.5f, 0.0f},
                                                       .scale = {1.2f, p.top - p.bottom, 1.0f}});
    AddSprite(part, "jumper_pillar", -12);
    // The box scales with the part: 0.9 x 1.2 = 1.08 units wide, a little narrower than the
    // picture, and as high as the part.
    Box(part, {0.9f, 1.0f});
  }
  return t;
}

platform::Button& TextButton(Engine& engine, std::string name, SceneObject& parent, glm::vec2 at,
                             std::string_view caption, glm::vec4 color) {
  // 68 of the canvas's 540: over a fingertip's 44 CSS px on a landscape phone.
  SceneObject& b = platform::CreateUiImage(engine, std::move(name), &parent, {0.5f, 0.5f}, at, {180.0f, 68.0f}, color,
                                           "jumper_button");
  // `name` was moved into the image just above, so the label's name has to come from b.name().
  platform::CreateUiLabel(engine, b.name() + "_Text", &b, {0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 68.0f},
                          platform::Say(engine, caption), 26, kWhite)
      .bold = true;
  return b.Add<platform::Button>();
}

// `plate`: the width of a dark plate under the text (0: none), for the
// light texts that the white clouds drift behind.
SceneObject& Caption(Engine& engine, std::string name, SceneObject& parent, glm::vec2 at, std::string_view text,
                     int size, glm::vec4 color = kWhite, float plate = 0.0f) {
  // An empty parent holds the plate and the text, so sliding the one named object moves both
  // together.
  SceneObject& o = engine.CreateObject(std::move(name), &parent);
  platform::PlaceUiRect(o, {0.5f, 0.5f}, at, {560.0f, 70.0f});
  if (plate > 0.0f)
    platform::CreateUiImage(engine, o.name() + "_Plate", &o, {0.5f, 0.5f}, {0.0f, 0.0f},
                            {plate, static_cast<float>(size) * 1.5f}, {0.1f, 0.15f, 0.3f, 0.55f}, "jumper_board");
  auto& label = platform::CreateUiLabel(engine, o.name() + "_Text", &o, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 70.0f},
                                        platform::Say(engine, text), size, color);
  label.bold = true;
  return o;
}

// Binds a button to a call of the manager.
void Bind(platform::Button& button, GameManager& manager, void (GameManager::*call)()) {
  // The handler holds a Ref, so a click that comes after the manager's removal does nothing.
  button.AddClickHandler([target = Ref<GameManager>(&manager), call] {
    if (target) (target.get()->*call)();
  });
}

void BuildInterface(Engine& engine, GameManager& manager) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  // Laid out for 960 x 540: 700 units from the centre is off every screen.
  auto& layout = canvas.Add<platform::UiCanvas>();
  // At this size the edges are 480 and 270 units from the centre, well inside the manager's
  // kOffScreen of 700.
  layout.referenceResolution = {960.0f, 540.0f};
  layout.matchWidthOrHeight = 0.5f;
  const glm::vec4 green{0.25f, 0.75f, 0.35f, 1.0f}, blue{0.3f, 0.55f, 0.95f, 1.0f}, red{0.9f, 0.3f, 0.3f, 1.0f};
  platform::CreateUiLabel(engine, "GameScore", &canvas, {0.0f, 1.0f}, {24.0f, -14.0f}, {240.0f, 50.0f}, "0$", 36, kGold,
                          platform::TextAlign::UpperLeft)
      .bold = true;
  platform::CreateUiLabel(engine, "BestScore", &canvas, {1.0f, 1.0f}, {-24.0f, -14.0f}, {240.0f, 50.0f}, "0$", 36,
                          kGold, platform::TextAlign::UpperRight)
      .bold = true;
  Caption(engine, "GameTitle", canvas, {0.0f, 160.0f}, "Pillar Jumper", 60, kGold, 480.0f);
  Caption(engine, "AreYouReady", canvas, {0.0f, 60.0f}, "Are you ready?", 40, kWhite, 380.0f);
  Caption(engine, "TapToJump", canvas, {0.0f, -30.0f}, "Tap to jump", 30, kWhite, 260.0f);
  // This shares the screen with the result board, not with the title. The board spans y = -80 to
  // 140, the caption's 70 units lie above it from 155 to 225, and the replay and leave buttons
  // below it from -194 to -126.
  Caption(engine, "GameOver", canvas, {0.0f, 190.0f}, "Game Over", 60, red);
  Bind(TextButton(engine, "StartButton", canvas, {-110.0f, -175.0f}, "Start", green), manager, &GameManager::StartGame);
  Bind(TextButton(engine, "ExitButton", canvas, {110.0f, -175.0f}, "Leave", blue), manager, &GameManager::ExitGame);

  SceneObject& board = platform::CreateUiImage(engine, "RankBoard", &canvas, {0.5f, 0.5f}, {0.0f, 30.0f},
                                               {400.0f, 220.0f}, {0.1f, 0.15f, 0.3f, 0.85f}, "jumper_board");
  platform::CreateUiLabel(engine, "ResultScore", &board, {0.5f, 0.5f}, {0.0f, 55.0f}, {380.0f, 60.0f}, "0$", 50, kGold)
      .bold = true;
  platform::CreateUiLabel(engine, "ResultBestScore", &board, {0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 50.0f},
                          "High Score:0$", 28, kWhite);
  platform::Button& rank = TextButton(engine, "LeaderboardButton", board, {0.0f, -60.0f}, "Ranking", blue);
  rank.AddClickHandler([&engine] {
    // The manager is looked up at the click and not captured while building, because on a reload
    // the one this scene built removes itself and the kept one has to answer.
    if (GlobalVarManager* records = GlobalVarManager::Instance(engine)) records->ShowLeaderboard();
  });

  // One parent carries both buttons, so the game manager can move the pair as a single element.
  // Their outer edges at -200 and 200 fit its width of 420.
  SceneObject& after = engine.CreateObject("OverButton", &canvas);
  platform::PlaceUiRect(after, {0.5f, 0.5f}, {0.0f, -160.0f}, {420.0f, 70.0f});
  Bind(TextButton(engine, "ReplayButton", after, {-110.0f, 0.0f}, "Again", green), manager, &GameManager::ReloadGame);
  Bind(TextButton(engine, "OverExitButton", after, {110.0f, 0.0f}, "Leave", blue), manager, &GameManager::ExitGame);

  SceneObject& flash = platform::CreateScreenCover(
      engine, {.name = "DamageSprite", .parent = &canvas, .color = {1.0f, 1.0f, 1.0f, 0.0f}});
  auto& image = *flash.Get<platform::Image>();
  // The cover fills the screen, so it must not catch pointer hits, or it would keep them from the
  // buttons beneath.
  image.raycastTarget = false;
  image.SetEnabled(false);

  SceneObject& loading = platform::CreateScreenCover(engine, {.name = std::string(kLoading),
                                                              .parent = &canvas,
                                                              .labelName = "Loading_Text",
                                                              .text = platform::Say(engine, "Loading...")});
  loading.SetActive(false);
  // The manager gets this screen as a reference because it is not among the elements it finds by
  // name.
  manager.loading = Ref<SceneObject>(&loading);
}

}  // namespace

// The backdrop names come from kLayers, so a new layer is listed by itself; a picture used
// anywhere else in this scene has to be added to the list below.
std::vector<std::string> JumperPictureNames() {
  std::vector<std::string> names;
  for (const Layer& l : kLayers) names.emplace_back(l.picture);
  for (const char* name :
       {"jumper_bird", "jumper_flyer_0", "jumper_flyer_1", "jumper_pillar", "jumper_button", "jumper_board"})
    names.emplace_back(name);
  return names;
}

void BuildJumperScene(Engine& engine) {
  engine.Use<platform::Physics2D>();
  // Must run before BuildInterface, which looks its captions up in this table.
  AddTexts(engine);
  SceneObject& records = engine.CreateObject("GlobalVarManager");
  // Built at every load; from the second load on, this one removes itself in OnCreate, so no
  // reference to it is kept here.
  records.Add<GlobalVarManager>();
  BuildCamera(engine);
  SceneObject& backdrop = BuildBackdrop(engine);
  Player& player = BuildPlayer(engine);
  SceneObject& pillars = BuildPillarTemplate(engine);
  SceneObject& control = engine.CreateObject("GameManager");
  auto& manager = control.Add<GameManager>();
  manager.player = Ref<Player>(&player);
  manager.pillarTemplate = Ref<SceneObject>(&pillars);
  // The list has eight slots and two are filled; the other six stay empty Refs, which code walking
  // the list has to expect.
  manager.sceneFiles[0] = Ref<SceneObject>(&backdrop);
  manager.sceneFiles[1] = Ref<SceneObject>(&player.object());
  BuildInterface(engine, manager);
}

}  // namespace jumper
