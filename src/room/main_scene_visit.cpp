// The room's side of the local-network visit: the session and the address
// entry on "Main", the two visiting babies (hidden until a visit starts), and
// the invite form's host tile, code, address and connect button with the
// hint panel. The visit module builds the behaviour; this file binds it to
// the room's objects.
#include <string>

#include "platform/engine.h"
#include "platform/language.h"
#include "platform/navigation.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "room/baby_figure.h"
#include "room/click_effect_button_action.h"
#include "room/main_baby.h"
#include "room/main_prefs.h"
#include "room/main_scene.h"
#include "room/scene_parts.h"
#include "room/shoping.h"
#include "visit/connect.h"
#include "visit/invite.h"
#include "visit/visit_address.h"
#include "visit/visit_texts.h"

namespace room {

using parts::kCentre;
using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;

namespace {

// Both visitors are built with this same hair colour.
constexpr glm::vec4 kHairColor{0.42f, 0.27f, 0.14f, 1.0f};
constexpr glm::vec4 kTileColor{1.0f, 0.86f, 0.62f, 1.0f};
// Metres either side of the room baby's start at which the two visitors stand.
constexpr float kVisitorSpacing = 0.45f;

// A visiting baby, hidden, with its four looks parts (hair, body, two eyes)
// and its name above it.
SceneObject& Visitor(Engine& engine, std::string_view name, glm::vec3 at,
                     std::array<platform::Ref<SceneObject>, 4>& partsOut, platform::Ref<platform::Text3D>& nameOut) {
  SceneObject& baby = engine.CreateObject(std::string(name));
  baby.transform().SetPosition(at);
  const std::string n(name);
  BabyFigureLook look;
  look.hairColor = kHairColor;
  // The figure's objects take their names from the visitor's name, which keeps the host's parts
  // apart from the guest's.
  const BabyFigure figure = BuildBabyFigure(engine, baby, n, look);
  // The slots have a fixed meaning: 0 hair, 1 body, 2 left eye, 3 right eye. Code that reads the
  // invite's part arrays relies on this order.
  partsOut[0] = figure.hair;
  partsOut[1] = figure.body;
  partsOut[2] = figure.eyeLeft;
  partsOut[3] = figure.eyeRight;
  // A child of the baby, so it moves with the baby; the offset of 1.2 is in the baby's own space.
  // No text is set here, only the reference handed out through nameOut, by which the name can be
  // written later.
  SceneObject& label = engine.CreateObject(n + "_Name", &baby);
  label.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
  auto& text = label.Add<platform::Text3D>();
  text.characterSize = 0.12f;
  text.color = {0.2f, 0.2f, 0.3f, 1.0f};
  nameOut = &text;
  auto& agent = baby.Add<platform::NavAgent>();
  agent.speed = 0.5f;  // the visitors' pace outside their walking state
  agent.angularSpeed = 360.0f;
  agent.acceleration = 4.0f;
  // Switched off last, once the figure, label and agent are in place.
  baby.SetActive(false);
  return baby;
}

// Makes a form button: a coloured tile with a centred caption label of the same size, the caption
// passed through the language lookup. Callers take a Button from the returned tile without a null
// test, so it must carry one by the time this returns.
SceneObject& FormTile(Engine& engine, std::string_view name, SceneObject& panel, glm::vec2 position, glm::vec2 size,
                      std::string_view caption) {
  SceneObject& tile = parts::UiImage(engine, std::string(name), &panel, kCentre, position, size, kTileColor);
  parts::UiLabel(engine, std::string(name) + "_Label", &tile, kCentre, {0.0f, 0.0f}, size,
                 platform::Say(engine, caption), 26);
  MakeInterfacePress(tile);
  return tile;
}

// Fills the invite form and hands its labels, button and hint to the two components. The panel is
// looked up by name, so the forms must be built first; without it nothing here is created or
// wired.
void BuildInviteControls(Engine& engine, visit::Invite& invite, visit::Connect& connect) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_INVITE));
  if (!panel) return;
  SceneObject& code = parts::UiLabel(engine, "Invite_Code", panel, kCentre, {0.0f, 42.0f}, {700.0f, 34.0f}, "", 28);
  invite.privateAdress.push_back(code.Get<platform::Label>());
  SceneObject& address = parts::UiLabel(engine, "Invite_Address", panel, kCentre, {0.0f, -72.0f}, {420.0f, 34.0f},
                                        std::string(visit::kAddressPlaceholder), 26);
  connect.adressText.push_back(address.Get<platform::Label>());
  // The stored address starts as the same placeholder the label shows, so the two agree before
  // anything is entered.
  connect.address = std::string(visit::kAddressPlaceholder);

  SceneObject& host = FormTile(engine, "Button_Host", *panel, {-270.0f, -130.0f}, {220.0f, 70.0f}, visit::kCaptionHost);
  host.Get<platform::Button>()->AddClickHandler(
      [session = platform::Ref<visit::Invite>(&invite), entry = platform::Ref<visit::Connect>(&connect)] {
        if (!session) return;
        // A failed start gives two messages: the status text goes to the debug log, and the player
        // sees the general hint.
        if (platform::Status s = session->Host(); !s && entry) {
          session->engine().log().Debug(s.message());
          entry->ShowNetworkHint(visit::kHintHostFailed);
        }
      });
  SceneObject& go =
      FormTile(engine, "Button_Connect", *panel, {270.0f, -130.0f}, {220.0f, 70.0f}, visit::kCaptionConnect);
  go.Get<platform::Button>()->AddClickHandler([entry = platform::Ref<visit::Connect>(&connect)] {
    if (entry) entry->ConnectToServer();
  });
  // Hidden at first; the component gets a reference to it on the next line.
  go.SetActive(false);
  connect.connectButton = &go;

  // The hint hangs from the forms' canvas, not from the invite panel, so it does not depend on the
  // panel being shown. It is anchored at the top middle, 60 units down.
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

// Adds the session and address entry to "Main", links them to each other and to the room, then
// builds the visitors and the form controls. It must run after the main controller, the forms, the
// shop and the baby, since it finds their objects and components as they are now. Without "Main"
// or the baby only the texts are added.
void BuildVisit(Engine& engine) {
  visit::AddVisitTexts(engine);
  SceneObject* mainObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN);
  SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY);
  if (!mainObject || !baby) return;
  auto& invite = mainObject->Add<visit::Invite>();
  auto& connect = mainObject->Add<visit::Connect>();
  invite.main = mainObject->Get<care::Main>();
  connect.invite = &invite;
  // The shop is optional: its hair and eye pictures are taken over only if it is already on
  // "Main".
  if (const Shoping* shop = mainObject->Get<Shoping>()) {
    invite.hairTextures = shop->hair;
    invite.eyeTextures = shop->eyes;
  }
  if (auto* main = baby->Get<MainBaby>()) main->connect = &connect;
  invite.babyMain.push_back(baby);
  const glm::vec3 start = baby->transform().position();
  // The visitors stand on either side of the baby along x: with a start x of 1.0 the host is at
  // 0.55 and the guest at 1.45.
  invite.babyHost.push_back(&Visitor(engine, MainPrefs::GAMEOBJECT_BABY_HOST, start - glm::vec3(kVisitorSpacing, 0, 0),
                                     invite.partsbabyHost, invite.hostBabyName));
  invite.babyGuest.push_back(&Visitor(engine, MainPrefs::GAMEOBJECT_BABY_GUEST,
                                      start + glm::vec3(kVisitorSpacing, 0, 0), invite.partsbabyGuest,
                                      invite.guestBabyName));
  BuildInviteControls(engine, invite, connect);
}

}  // namespace room
