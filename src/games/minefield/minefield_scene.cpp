/*
 * Assembles the balloon minefield from code: it creates the objects, adds their shapes, sprites
 * and components, and passes references between them. The camera is built before the balloon and
 * the menus because it carries LandminesMain, whose settings those two steps fill in. Sky, clouds,
 * touch plane, bottom wall, counter and forms are children of the camera and climb with it, while
 * the balloon and the spawner stand free in the world. The templates come before the balloon and
 * the spawner, which receive references to them. After the build, play is left to the components.
 */
#include "games/minefield/minefield_scene.h"

#include <string>
#include <utility>

#include "care/gui_fixer.h"
#include "games/minefield/baloon.h"
#include "games/minefield/field.h"
#include "games/minefield/landmines_button.h"
#include "games/minefield/landmines_main.h"
#include "games/minefield/landmines_prefs.h"
#include "games/minefield/minefield_texts.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shapes3d.h"
#include "platform/scene/scene_kit.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"

namespace minefield {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;

namespace {

// Sounds of the scene: name and length in seconds.
const platform::AudioClip kMusic{"minefield_music", 8.0};
const platform::AudioClip kBurst{"burst", 0.3};
const platform::AudioClip kCoinSound{"coin", 0.4};
const platform::AudioClip kGameOver{"game_over", 1.4};
const platform::AudioClip kClick{"button_click", 0.15};

// The camera starts at z = -10, so a child at local z = 10 lies on the field's plane, z = 0. The
// wall and the touch plane use this constant too, so they stay on the field if it changes.
constexpr float kCameraDistance = 10.0f;  // in front of the field's plane
// Half the camera's distance: menus start at world z = -5, between the camera and the field, and
// look twice as large as the same size would on the field's plane.
constexpr float kMenuDepth = 5.0f;        // menus, in front of the camera
const glm::vec4 kGold{1.0f, 0.85f, 0.25f, 1.0f};

// Sprites draw back to front by their order (the sky lowest, the forms'
// panels and buttons last of them); 3D texts, at order 0, draw above them all.
using platform::AddBox;
using platform::AddSprite;

// Position and scale are relative to the parent: under the camera, which starts at z = -10, a
// local z of 22 is world z = 12.
SceneObject& Child(Engine& engine, std::string name, SceneObject& parent, glm::vec3 at, glm::vec3 scale) {
  return platform::PlaceObject(engine, {.name = std::move(name), .parent = &parent, .at = at, .scale = scale});
}

// A menu button: it rests at scale 1 (its press grows back in 1/3 s); its
// picture and its shape carry its size. The caption is a text key.
void MenuButton(Engine& engine, std::string_view name, SceneObject& parent, glm::vec3 at, std::string_view caption,
                glm::vec4 color) {
  // The object's name selects the button's command, so it has to be one of the LandminesPrefs
  // names. The caption goes through Say as the button is built, which is why the text table is
  // added before the menus.
  platform::CreateWorldButton<LandminesButton>(engine, {.name = std::string(name),
                                                        .parent = &parent,
                                                        .at = at,
                                                        .size = {2.4f, 0.6f, 1.0f},
                                                        .stretched = false,
                                                        .picture = "minefield_button",
                                                        .order = -3,
                                                        .color = color,
                                                        .shapeDepth = 0.1f,
                                                        .caption = platform::Say(engine, caption),
                                                        .captionSize = 0.32f,
                                                        .captionZ = -0.02f});
}

SceneObject& Form(Engine& engine, std::string name, SceneObject& camera, glm::vec2 size) {
  return platform::CreatePanelForm(
      engine, {.form = {.name = std::move(name), .parent = &camera, .at = {0.0f, 0.0f, kMenuDepth}},
               .panel = "minefield_panel",
               .panelSize = size,
               .panelZ = 0.05f,
               .order = -5});
}

// References to the four templates: boom and getCoin go to the balloon, landmine and coin to the
// spawner.
struct Templates {
  Ref<SceneObject> landmine, coin, boom, getCoin;
};

Templates BuildTemplates(Engine& engine) {
  Templates t;
  auto effect = [&](std::string name, std::string picture, float size, float seconds) {
    SceneObject& o =
        platform::PlaceObject(engine, {.name = std::move(name), .scale = {size, size, 1.0f}, .asTemplate = true});
    // Order -12 draws an effect over the mines and coins (-14) but under the balloon (-10).
    AddSprite(o, std::move(picture), -12);
    o.Add<OneShotEffect>().lifetime = seconds;
    return Ref<SceneObject>(&o);
  };
  t.boom = effect("boom", "minefield_boom", 2.2f, 0.6f);
  t.getCoin = effect("getCoin", "minefield_sparkle", 1.2f, 0.45f);

  // This template's name differs in case from LANDMINE_NAME ("Landmine"), and names are compared
  // case-sensitively, so it is not this spelling that marks a mine in a collision. The coin
  // template below differs from COIN_NAME in the same way.
  SceneObject& mine =
      platform::PlaceObject(engine, {.name = "landmine", .scale = {0.9f, 0.9f, 1.0f}, .asTemplate = true});
  AddSprite(mine, "minefield_mine", -14);
  auto& mineShape = mine.Add<platform::SphereShape>();
  mineShape.radius = 0.4f;
  // As a trigger the mine reports the contact without blocking the balloon. The coin needs the
  // same, or picking one up would knock the balloon off its course.
  mineShape.isTrigger = true;
  mine.Add<Landmine>();
  t.landmine = Ref<SceneObject>(&mine);

  SceneObject& coin = platform::PlaceObject(engine, {.name = "coin", .scale = {0.6f, 0.6f, 1.0f}, .asTemplate = true});
  AddSprite(coin, "minefield_coin", -14);
  auto& coinShape = coin.Add<platform::SphereShape>();
  coinShape.radius = 0.45f;
  coinShape.isTrigger = true;
  coin.Add<Coin>();
  t.coin = Ref<SceneObject>(&coin);
  return t;
}

// Returns the scene object and not the Camera component, because the callers use it as the parent
// of the menus and fetch LandminesMain from it.
SceneObject& BuildCamera(Engine& engine) {
  auto& camera = platform::CreateCamera(engine, {.name = std::string(LandminesPrefs::GAMEOBJECT_MAIN_CAMERA),
                                                 .at = {0.0f, 0.0f, -kCameraDistance},
                                                 .fieldOfView = 60.0f,
                                                 .background = {0.45f, 0.7f, 0.95f, 1.0f}});
  SceneObject& cam = camera.object();
  auto& music = cam.Add<platform::AudioSource>();
  music.clip = kMusic;
  music.loop = true;
  // The music does not start with the object; it waits until it is told to play.
  music.playOnAwake = false;
  cam.Add<LandminesMain>().clickSound = kClick;
  cam.Add<care::GUIFixer>().mainCamera = Ref<platform::Camera>(&camera);

  AddSprite(Child(engine, "Sky", cam, {0.0f, 0.0f, 30.0f}, {80.0f, 46.0f, 1.0f}), "minefield_sky", -30);
  const glm::vec3 clouds[] = {{-1.5f, -6.0f, 22.0f}, {2.0f, -1.5f, 22.0f}, {-2.5f, 3.0f, 22.0f}, {1.0f, 7.5f, 22.0f}};
  // The count must match the clouds array. Negative scales vary the one picture: clouds 1 and 3
  // are mirrored left to right (-15, 3), cloud 2 is turned upside down (15, -3), and cloud 0 is
  // plain (15, 3).
  for (int i = 0; i < 4; ++i) {
    SceneObject& cloud = Child(engine, "Cloud_" + std::to_string(i), cam, clouds[i],
                               {i % 2 ? -15.0f : 15.0f, i == 2 ? -3.0f : 3.0f, 1.0f});
    AddSprite(cloud, "minefield_cloud", -25).material.color = {1.0f, 1.0f, 1.0f, 0.7f};
    cloud.Add<Clouds>();
  }
  // The touch ray needs a shape behind the whole field, just behind its plane.
  AddBox(Child(engine, "Touch_Plane", cam, {0.0f, 0.0f, kCameraDistance + 0.3f}, glm::vec3{1.0f}),
         {40.0f, 30.0f, 0.1f});
  // The box is 1 unit high and centred at -6.5, so its top face is 6 units below the camera. It
  // reaches 15 units to each side and 2 units before and behind the field's plane, so the balloon
  // meets it even when slightly off that plane. Collisions recognise it by its name.
  SceneObject& wall = Child(engine, std::string(LandminesPrefs::GAMEOVER_COLLIDER_NAME), cam,
                            {0.0f, -6.5f, kCameraDistance}, glm::vec3{1.0f});
  wall.Add<platform::BoxShape>().size = {30.0f, 1.0f, 4.0f};
  return cam;
}

// The balloon is not a child of the camera, so the climbing camera leaves it behind unless it is
// pushed up.
void BuildBalloon(Engine& engine, const Templates& t, LandminesMain& main) {
  SceneObject& balloon = engine.CreateObject("Balloon");
  balloon.transform().SetPosition({0.0f, 0.5f, 0.0f});
  balloon.transform().SetLocalScale({1.0f, 1.3f, 1.0f});
  // The picture is a child of its own, so Baloon can reach it apart from the root that holds the
  // body, the shape and the speaker. It inherits the root's 1 x 1.3 stretch.
  SceneObject& look = Child(engine, "Balloon_Picture", balloon, glm::vec3{0.0f}, glm::vec3{1.0f});
  AddSprite(look, "minefield_balloon", -10);
  balloon.Add<platform::SphereShape>().radius = 0.42f;
  auto& body = balloon.Add<platform::RigidBody>();
  // The mass sets how strongly a touch acts: the full 500 N on mass 2 gives 250 units/s² for one
  // physics step. Doubling the mass would halve the push.
  body.mass = 2.0f;
  body.useGravity = false;  // Baloon sinks it gently
  body.drag = 0.8f;
  body.angularDrag = 5.0f;
  auto& speaker = balloon.Add<platform::AudioSource>();
  speaker.playOnAwake = false;
  auto& b = balloon.Add<Baloon>();
  b.boom = t.boom;
  b.getCoin = t.getCoin;
  // Baloon receives the clips as a plain list, told apart only by position: burst, coin, game
  // over. Keep this order.
  b.sounds = {kBurst, kCoinSound, kGameOver};
  b.picture = Ref<SceneObject>(&look);
  main.balloon = Ref<SceneObject>(&balloon);
}

// Builds the pause button, the counter and the three forms, and stores in main the labels and
// forms that it updates during play. The camera is the parent of them all, so they keep their
// place on the screen.
void BuildMenus(Engine& engine, SceneObject& cam, LandminesMain& main) {
  const glm::vec4 green{0.3f, 0.8f, 0.4f, 1.0f}, blue{0.3f, 0.55f, 1.0f, 1.0f}, red{0.95f, 0.35f, 0.3f, 1.0f};
  // This button hangs on the camera and not on a form, so showing or hiding forms does not touch
  // it.
  platform::CreateWorldButton<LandminesButton>(engine, {.name = std::string(LandminesPrefs::BUTTON_PAUSE),
                                                        .parent = &cam,
                                                        .at = {4.3f, 2.4f, kMenuDepth},
                                                        .size = {0.6f, 0.6f, 1.0f},
                                                        .stretched = false,
                                                        .picture = "minefield_pause",
                                                        .order = -3,
                                                        .shapeDepth = 0.1f});
  // LandminesMain writes the running count into every label of this list, so a further counter
  // only has to be appended here.
  main.coinsText.emplace_back(&platform::CreateCaption(engine, {.name = "Coins_Counter",
                                                                .parent = &cam,
                                                                .at = {-4.2f, 2.45f, kMenuDepth},
                                                                .text = "0",
                                                                .size = 0.45f,
                                                                .color = kGold}));

  SceneObject& start = Form(engine, "Form_Start", cam, {5.0f, 3.4f});
  platform::CreateCaption(engine, {.name = "Start_Title",
                                   .parent = &start,
                                   .at = {0.0f, 1.0f, -0.02f},
                                   .text = platform::Say(engine, "BALLOON MINEFIELD"),
                                   .size = 0.45f,
                                   .color = kGold});
  platform::CreateCaption(engine, {.name = "Start_Hint",
                                   .parent = &start,
                                   .at = {0.0f, 0.35f, -0.02f},
                                   .text = platform::Say(engine, "Tap/click by the balloon to push it"),
                                   .size = 0.22f});
  MenuButton(engine, LandminesPrefs::BUTTON_START, start, {0.0f, -0.7f, -0.02f}, "START", green);

  SceneObject& paused = Form(engine, "Form_Pause", cam, {4.4f, 3.6f});
  platform::CreateCaption(engine, {.name = "Pause_Title",
                                   .parent = &paused,
                                   .at = {0.0f, 1.25f, -0.02f},
                                   .text = platform::Say(engine, "PAUSED"),
                                   .size = 0.45f});
  MenuButton(engine, LandminesPrefs::BUTTON_RESUME, paused, {0.0f, 0.45f, -0.02f}, "RESUME", green);
  // The game-over form uses the same two names, BUTTON_REPLY and BUTTON_EXIT, so these buttons run
  // the same commands from either form. Rows are 0.8 apart and buttons 0.6 high, which leaves a
  // gap of 0.2 between their shapes.
  MenuButton(engine, LandminesPrefs::BUTTON_REPLY, paused, {0.0f, -0.35f, -0.02f}, "PLAY AGAIN", blue);
  MenuButton(engine, LandminesPrefs::BUTTON_EXIT, paused, {0.0f, -1.15f, -0.02f}, "TO THE ROOM", red);

  SceneObject& over = Form(engine, "Form_GameOver", cam, {4.8f, 4.4f});
  platform::CreateCaption(engine, {.name = "GameOver_Title",
                                   .parent = &over,
                                   .at = {0.0f, 1.7f, -0.02f},
                                   .text = platform::Say(engine, "GAME OVER"),
                                   .size = 0.45f,
                                   .color = red});
  // Each row ties a caption to the LandminesPrefs name of its value and to the field of main that
  // will hold that value's label. The slots point into main, so the loop fills its fields
  // directly.
  const struct {
    std::string_view name;
    const char* label;
    float y;
    Ref<platform::Text3D>* slot;
  } rows[] = {{LandminesPrefs::TEXT_COINS, "COINS", 1.05f, &main.coinsObj},
              {LandminesPrefs::TEXT_SCORE, "SCORE", 0.6f, &main.scoreObj},
              {LandminesPrefs::TEXT_HIGHSCORE, "BEST", 0.15f, &main.highScoreObj}};
  // Each pass makes two texts: a translated label at x = -0.9 and a value at x = 0.9. Only the
  // value carries the plain name; the label's gets "_Label" added, so the two names stay distinct.
  for (const auto& row : rows) {
    platform::CreateCaption(engine, {.name = std::string(row.name) + "_Label",
                                     .parent = &over,
                                     .at = {-0.9f, row.y, -0.02f},
                                     .text = platform::Say(engine, row.label),
                                     .size = 0.3f});
    *row.slot = Ref<platform::Text3D>(&platform::CreateCaption(engine, {.name = std::string(row.name),
                                                                        .parent = &over,
                                                                        .at = {0.9f, row.y, -0.02f},
                                                                        .text = "0",
                                                                        .size = 0.34f,
                                                                        .color = kGold}));
  }
  MenuButton(engine, LandminesPrefs::BUTTON_REPLY, over, {0.0f, -0.75f, -0.02f}, "PLAY AGAIN", blue);
  MenuButton(engine, LandminesPrefs::BUTTON_EXIT, over, {0.0f, -1.55f, -0.02f}, "TO THE ROOM", red);

  // The order is the form index used by EnableForm: 0 start, 1 pause, 2 game over. It must agree
  // with kFormStart, kFormPause and FORM_GAME_OVER_INDEX.
  main.forms = {Ref<SceneObject>(&start), Ref<SceneObject>(&paused), Ref<SceneObject>(&over)};
  // The start form alone is left active, as the scene opens on it unless LandminesMain changes
  // that at the start.
  paused.SetActive(false);
  over.SetActive(false);
}

}  // namespace

// The order matters: the texts precede the captions that look them up, the camera precedes what is
// attached to it or stored in its LandminesMain, and the templates precede their users.
void BuildMinefieldScene(Engine& engine) {
  engine.Use<platform::Physics3D>();
  AddMinefieldTexts(engine);
  SceneObject& cam = BuildCamera(engine);
  // Get cannot come back empty here, because BuildCamera has just added the component to this
  // object.
  LandminesMain& main = *cam.Get<LandminesMain>();
  const Templates t = BuildTemplates(engine);
  BuildBalloon(engine, t, main);
  BuildMenus(engine, cam, main);
  SceneObject& spawner = engine.CreateObject("SpawnSystem");
  auto& spawn = spawner.Add<SpawnSystem>();
  spawn.landmine = t.landmine;
  spawn.coin = t.coin;
}

}  // namespace minefield
