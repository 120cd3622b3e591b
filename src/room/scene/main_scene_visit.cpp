// The room's side of the local-network visit: the session and the address
// entry on "Main", the two visiting babies and their follow cameras with the
// disconnect button and form (all hidden until a visit starts), and the
// invite form's host tile, code, address and connect button with the hint
// panel. The visit module builds the behaviour; this file binds it to
// the room's objects.
#include <string>

#include "art/palette.h"
#include "care/main.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/navigation.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "room/baby/baby_figure.h"
#include "room/baby/main_baby.h"
#include "room/baby/skin_match.h"
#include "room/hud/click_effect_button_action.h"
#include "room/main_prefs.h"
#include "room/scene/main_scene.h"
#include "room/scene/scene_parts.h"
#include "room/shop/shoping.h"
#include "visit/baby_movement.h"
#include "visit/connect.h"
#include "visit/invite.h"
#include "visit/network_baby_name.h"
#include "visit/network_button.h"
#include "visit/network_camera_movement.h"
#include "visit/visit_address.h"
#include "visit/visit_texts.h"

namespace room {

using parts::kCentre;
using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;

namespace {

constexpr glm::vec4 kTileColor{1.0f, 0.86f, 0.62f, 1.0f};
constexpr glm::vec4 kFieldColor{1.0f, 1.0f, 1.0f, 1.0f};
// Metres either side of the room baby's start at which the two visitors stand.
constexpr float kVisitorSpacing = 0.45f;

struct VisitorLooks {
  std::string hair, eyes;  // the shop's first styles
};

// A visit camera, hidden until a visit starts.
SceneObject& VisitCamera(Engine& engine, std::string_view name, glm::vec3 at) {
  SceneObject& o = engine.CreateObject(std::string(name));
  o.SetTag("MainCamera");
  o.transform().SetPosition(at);
  auto& camera = o.Add<platform::Camera>();
  camera.fieldOfView = 60.0f;
  camera.backgroundColor = {0.93f, 0.88f, 0.80f, 1.0f};
  o.Add<visit::NetworkCameraMovement>();
  o.Add<visit::GUIFixerNetworking>().mainCamera = &camera;
  o.SetActive(false);
  return o;
}

// A visiting baby, hidden, dressed like the room's baby: body, head and
// limbs in the skin colour, hair and eyes on the head, the room baby's clips
// on its rig, a shadow, a touch shape, a voice and its floating name.
SceneObject& Visitor(Engine& engine, std::string_view name, glm::vec3 at, const VisitorLooks& looks,
                     std::array<platform::Ref<SceneObject>, 4>& partsOut, platform::Ref<platform::Text3D>& nameOut) {
  SceneObject& baby = engine.CreateObject(std::string(name));
  baby.transform().SetPosition(at);
  baby.transform().SetEulerAngles({0.0f, -90.0f, 0.0f});  // facing the visit camera until it first moves
  const std::string n(name);
  BabyFigureLook look;
  look.hair = looks.hair;
  look.eyes = looks.eyes;
  const BabyFigure figure = BuildBabyFigure(engine, baby, n, look);
  partsOut[0] = figure.hair;
  partsOut[1] = figure.body;
  partsOut[2] = figure.eyeLeft;
  partsOut[3] = figure.eyeRight;

  SceneObject& touch = engine.CreateObject(n + "_Touch", &baby);
  touch.transform().SetLocalPosition({0.0f, 0.45f, 0.0f});
  auto& capsule = touch.Add<platform::CapsuleShape>();
  capsule.radius = 0.25f;
  capsule.height = 0.95f;
  // Named "Shadow": the renderer draws it as the soft blob under the baby.
  SceneObject& shadow = parts::Solid(engine, std::string(MainPrefs::GAMEOBJECT_SHADOW), &baby, {0.0f, 0.001f, 0.0f},
                                     {0.12f, 0.25f, 0.01f}, MeshKind::Quad, {0.0f, 0.0f, 0.0f, 0.35f}, "baby_shadow");
  shadow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  shadow.Get<platform::Renderer>()->castShadow = false;

  SceneObject& holder = engine.CreateObject(n + "_Label", &baby);
  holder.transform().SetLocalPosition({0.0f, 1.25f, 0.0f});
  holder.Add<visit::NetworkBabyName>();
  auto& text = engine.CreateObject(n + "_Name", &holder).Add<platform::Text3D>();
  text.characterSize = 0.2f;
  text.color = {0.2f, 0.2f, 0.3f, 1.0f};
  nameOut = &text;

  auto& agent = baby.Add<platform::NavAgent>();
  agent.speed = 0.5f;  // the visitors' pace outside their walking state
  agent.angularSpeed = 360.0f;
  agent.acceleration = 4.0f;
  AddBabyClips(baby.Add<platform::ClipPlayer>(), n);
  baby.Add<platform::AudioSource>().playOnAwake = false;
  auto& movement = baby.Add<visit::BabyMovement>();
  movement.shadow = &shadow;
  movement.babyObj = &touch;
  for (int i = 0; i < 5; ++i) movement.babyClickAudio.push_back({"baby_laugh_" + std::to_string(i), 1.2});
  if (SceneObject* marker = engine.FindAny("Circle_Point")) movement.clickEffect = marker->Get<care::TouchMarker>();
  baby.SetActive(false);
  return baby;
}

// A disconnect control on the overlay: a room tile that presses its
// NetworkButton, whose grow-back then runs the command of its name.
SceneObject& DisconnectTile(Engine& engine, std::string_view name, SceneObject& parent, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, std::string_view caption) {
  SceneObject& tile = parts::UiImage(engine, std::string(name), &parent, anchor, position, size, kTileColor);
  parts::UiLabel(engine, std::string(name) + "_Label", &tile, kCentre, {0.0f, 0.0f}, size,
                 platform::Say(engine, caption), 28);
  auto& press = tile.Add<visit::NetworkButton>();
  tile.Add<platform::Button>().AddClickHandler([button = platform::Ref<visit::NetworkButton>(&press)] {
    if (button) button->Press();
  });
  return tile;
}

// The visit's controls on the forms' overlay, above the room and never
// behind its walls: "Leave" at the top right, and the "Leave the visit?"
// dialog in the room's form style over a dimmed screen (hidden until Leave
// or the back key opens it). All hidden until a visit starts.
SceneObject& VisitControls(Engine& engine, care::Main* stats) {
  // A canvas of its own: the forms' canvas leaves with the room camera, which a visit hides.
  SceneObject& controls = engine.CreateObject("Visit_Controls");
  auto& canvas = controls.Add<platform::UiCanvas>();
  canvas.matchWidthOrHeight = 0.5f;  // as the forms
  canvas.sortOrder = 10;
  DisconnectTile(engine, visit::kButtonDisconnect, controls, parts::kTopRight, {-40.0f, -40.0f}, {180.0f, 64.0f},
                 visit::kCaptionLeave);
  SceneObject& form = engine.CreateObject("Visit_Disconnect_Form", &controls);
  form.Add<platform::UiRect>().stretch = true;
  parts::UiImage(engine, "Visit_Disconnect_Dimmer", &form, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f},
                 {0.0f, 0.0f, 0.0f, 0.45f})
      .Get<platform::UiRect>()
      ->stretch = true;
  SceneObject& panel = parts::UiImage(engine, "Visit_Disconnect_Panel", &form, kCentre, {0.0f, 0.0f}, {560.0f, 300.0f},
                                      {1.0f, 0.98f, 0.94f, 1.0f}, "form_panel");
  parts::UiLabel(engine, "Visit_Disconnect_Question", &panel, parts::kTop, {0.0f, -40.0f}, {500.0f, 64.0f},
                 platform::Say(engine, visit::kCaptionLeaveQuestion), 36);
  DisconnectTile(engine, visit::kButtonDisconnectOk, panel, kCentre, {-120.0f, -50.0f}, {200.0f, 88.0f},
                 visit::kCaptionOk);
  DisconnectTile(engine, visit::kButtonDisconnectCancel, panel, kCentre, {120.0f, -50.0f}, {200.0f, 88.0f},
                 visit::kCaptionCancel);
  form.SetActive(false);
  if (stats) stats->disconnectForms.emplace_back(&form);
  controls.SetActive(false);
  return controls;
}

SceneObject& FormTile(Engine& engine, std::string_view name, SceneObject& panel, glm::vec2 position, glm::vec2 size,
                      std::string_view caption) {
  SceneObject& tile = parts::UiImage(engine, std::string(name), &panel, kCentre, position, size, kTileColor);
  parts::UiLabel(engine, std::string(name) + "_Label", &tile, kCentre, {0.0f, 0.0f}, size,
                 platform::Say(engine, caption), 26);
  MakeInterfacePress(tile);
  return tile;
}

// A step of the invite form: a group filling the panel, shown one at a time.
SceneObject& FormStep(Engine& engine, std::string_view name, SceneObject& panel) {
  SceneObject& step = engine.CreateObject(std::string(name), &panel);
  step.Add<platform::UiRect>().stretch = true;
  return step;
}

// Moves a control the room built on the form into a step, at `position`.
void IntoStep(Engine& engine, std::string_view name, SceneObject& step, glm::vec2 position) {
  SceneObject* o = engine.FindAny(name);
  if (!o) return;
  o->SetParent(&step, false);
  if (auto* rect = o->Get<platform::UiRect>()) rect->SetAnchoredPosition(position);
}

// The invite form, one step at a time: the choice (host or join, and the
// form's own Close), hosting (the code, "waiting for a guest…", when
// hosting ends, Cancel) and joining (the address field, Connect once
// something usable is typed, Back). Every control sits inside the panel.
void BuildInviteControls(Engine& engine, visit::Invite& invite, visit::Connect& connect) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_INVITE));
  if (!panel) return;
  SceneObject& choice = FormStep(engine, "Invite_Choice", *panel);
  SceneObject& hosting = FormStep(engine, "Invite_Hosting", *panel);
  SceneObject& joining = FormStep(engine, "Invite_Joining", *panel);
  const auto show = [choice = platform::Ref<SceneObject>(&choice), hosting = platform::Ref<SceneObject>(&hosting),
                     joining = platform::Ref<SceneObject>(&joining)](const platform::Ref<SceneObject>& step) {
    for (const auto* o : {&choice, &hosting, &joining})
      if (*o) (*o)->SetActive(*o == step);
  };

  IntoStep(engine, "Invite_Caption", choice, {0.0f, 100.0f});
  SceneObject& host = FormTile(engine, "Button_Host", choice, {-150.0f, -20.0f}, {260.0f, 88.0f}, visit::kCaptionHost);
  SceneObject& join = FormTile(engine, "Button_Join", choice, {150.0f, -20.0f}, {260.0f, 88.0f}, visit::kCaptionJoin);
  // The room's OK only closes the form: small and plain, so that nobody takes it for Connect.
  IntoStep(engine, MainPrefs::BUTTON_INVITE_OK, choice, {0.0f, -160.0f});
  if (SceneObject* ok = engine.FindAny(MainPrefs::BUTTON_INVITE_OK)) {
    if (auto* rect = ok->Get<platform::UiRect>()) rect->size = {200.0f, 88.0f};
    if (SceneObject* label = ok->FindChild(std::string(MainPrefs::BUTTON_INVITE_OK) + "_Label"))
      if (auto* text = label->Get<platform::Label>()) text->text = platform::Say(engine, visit::kCaptionClose);
  }

  parts::UiLabel(engine, "Invite_Code_Caption", &hosting, kCentre, {0.0f, 110.0f}, {700.0f, 40.0f},
                 platform::Say(engine, visit::kCaptionYourCode), 28);
  SceneObject& code = parts::UiLabel(engine, "Invite_Code", &hosting, kCentre, {0.0f, 55.0f}, {700.0f, 60.0f}, "", 48);
  invite.privateAdress.push_back(code.Get<platform::Label>());
  parts::UiLabel(engine, "Invite_Waiting", &hosting, kCentre, {0.0f, 0.0f}, {700.0f, 40.0f},
                 platform::Say(engine, visit::kCaptionWaiting), 28);
  parts::UiLabel(engine, "Invite_Hosting_Note", &hosting, kCentre, {0.0f, -55.0f}, {720.0f, 50.0f},
                 platform::Say(engine, visit::kCaptionHostingEnds), 24);
  SceneObject& cancel =
      FormTile(engine, "Button_Host_Cancel", hosting, {0.0f, -150.0f}, {220.0f, 88.0f}, visit::kCaptionCancel);

  parts::UiLabel(engine, "Invite_Join_Caption", &joining, kCentre, {0.0f, 110.0f}, {720.0f, 40.0f},
                 platform::Say(engine, visit::kCaptionJoinWhat), 26);
  // The room's address button is the field: it shows what was typed (or the example).
  IntoStep(engine, MainPrefs::BUTTON_ENTER_ADRESS, joining, {0.0f, 30.0f});
  if (SceneObject* field = engine.FindAny(MainPrefs::BUTTON_ENTER_ADRESS))
    if (auto* image = field->Get<platform::Image>()) image->color = kFieldColor;  // a field, not one more button
  if (SceneObject* field = engine.FindAny(std::string(MainPrefs::BUTTON_ENTER_ADRESS) + "_Label"))
    if (auto* text = field->Get<platform::Label>()) {
      text->text = platform::Say(engine, visit::kAddressPlaceholder);
      connect.adressText.push_back(text);
    }
  connect.address = std::string(visit::kAddressPlaceholder);
  SceneObject& back =
      FormTile(engine, "Button_Join_Back", joining, {-150.0f, -110.0f}, {220.0f, 88.0f}, visit::kCaptionBack);
  SceneObject& go =
      FormTile(engine, "Button_Connect", joining, {150.0f, -110.0f}, {220.0f, 88.0f}, visit::kCaptionConnect);
  go.SetActive(false);
  connect.connectButton = &go;

  const platform::Ref<visit::Invite> session(&invite);
  const platform::Ref<visit::Connect> entry(&connect);
  const platform::Ref<SceneObject> choiceRef(&choice), hostingRef(&hosting), joiningRef(&joining);
  invite.onHostingChanged = [show, choiceRef, hostingRef](bool on) { show(on ? hostingRef : choiceRef); };
  host.Get<platform::Button>()->AddClickHandler([session, entry] {
    if (!session) return;
    if (platform::Status s = session->Host(); !s && entry) {
      session->engine().log().Debug(s.message());
      entry->ShowNetworkHint(visit::kHintHostFailed);
    }
  });
  cancel.Get<platform::Button>()->AddClickHandler([session] {
    if (session) session->StopHosting();
  });
  join.Get<platform::Button>()->AddClickHandler([show, joiningRef] { show(joiningRef); });
  back.Get<platform::Button>()->AddClickHandler([show, choiceRef, session] {
    if (session) session->CancelJoin();
    show(choiceRef);
  });
  go.Get<platform::Button>()->AddClickHandler([entry] {
    if (entry) entry->ConnectToServer();
  });
  show(choiceRef);

  SceneObject* canvas = engine.FindAny("Forms_Canvas");
  SceneObject& hint = parts::UiImage(engine, "Network_Hint", canvas, {0.5f, 1.0f}, {0.0f, -60.0f}, {640.0f, 60.0f},
                                     {1.0f, 0.97f, 0.85f, 0.95f});
  hint.Add<visit::NetworkHint>();
  SceneObject& text =
      parts::UiLabel(engine, "Network_Hint_Text", &hint, kCentre, {0.0f, 0.0f}, {620.0f, 56.0f}, "", 26);
  connect.errorHint = &hint;
  connect.errorText = text.Get<platform::Label>();
  hint.SetActive(false);
}

}  // namespace

void BuildVisit(Engine& engine) {
  visit::AddVisitTexts(engine);
  SceneObject* mainObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN);
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  if (!mainObject || !baby) return;
  auto& invite = mainObject->Add<visit::Invite>();
  auto& connect = mainObject->Add<visit::Connect>();
  invite.main = mainObject->Get<care::Main>();
  connect.invite = &invite;
  if (const Shoping* shop = mainObject->Get<Shoping>()) {
    invite.hairTextures = shop->hair;
    invite.eyeTextures = shop->eyes;
  }
  if (auto* main = baby->Get<MainBaby>()) main->connect = &connect;
  const VisitorLooks looks{invite.hairTextures.empty() ? std::string() : invite.hairTextures.front(),
                           invite.eyeTextures.empty() ? std::string() : invite.eyeTextures.front()};
  // Index by index: the baby, then its camera (the room camera gives way to this device's visit camera).
  invite.babyMain.push_back(baby);
  if (SceneObject* roomCamera = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA))
    invite.babyMain.push_back(roomCamera);
  // Side by side across the visit camera's view (it looks along +x from
  // behind the baby).
  const glm::vec3 start = baby->transform().position();
  SceneObject& host = Visitor(engine, MainPrefs::GAMEOBJECT_BABY_HOST, start - glm::vec3(0, 0, kVisitorSpacing), looks,
                              invite.partsbabyHost, invite.hostBabyName);
  SceneObject& guest = Visitor(engine, MainPrefs::GAMEOBJECT_BABY_GUEST, start + glm::vec3(0, 0, kVisitorSpacing),
                               looks, invite.partsbabyGuest, invite.guestBabyName);
  SceneObject& hostCamera = VisitCamera(engine, MainPrefs::GAMEOBJECT_BABY_HOST_CAMERA, start);
  SceneObject& guestCamera = VisitCamera(engine, MainPrefs::GAMEOBJECT_BABY_GUEST_CAMERA, start);
  for (SceneObject* camera : {&hostCamera, &guestCamera}) {
    auto* follow = camera->Get<visit::NetworkCameraMovement>();
    follow->babyHost = &host;
    follow->babyGuest = &guest;
  }
  invite.babyHost = {&host, &hostCamera};
  invite.babyGuest = {&guest, &guestCamera};
  invite.visitOnly.push_back(&VisitControls(engine, mainObject->Get<care::Main>()));
  BuildInviteControls(engine, invite, connect);
}

}  // namespace room
