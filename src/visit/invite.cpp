#include "visit/invite.h"

#include "care/care_prefs.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/navigation.h"
#include "platform/physics/physics3d.h"
#include "visit/baby_movement.h"
#include "visit/connect.h"
#include "visit/network_button.h"
#include "visit/visit_address.h"

namespace visit {

using platform::PeerEventKind;
using platform::Status;

void Invite::VisitFields(platform::FieldVisitor& v) {
  v.Field("privateAdress", privateAdress);
  v.Field("babyHost", babyHost);
  v.Field("babyGuest", babyGuest);
  v.Field("babyMain", babyMain);
  v.Field("partsbabyHost", partsbabyHost);
  v.Field("partsbabyGuest", partsbabyGuest);
  v.Field("hairTextures", hairTextures);
  v.Field("eyeTextures", eyeTextures);
  v.Field("main", main);
  v.Field("defaultIP1", defaultIP1);
  v.Field("defaultIP2", defaultIP2);
  v.Field("currentIPCode", currentIPCode);
  v.Field("currentIPPerfix", currentIPPerfix);
  v.Field("hostBabyName", hostBabyName);
  v.Field("guestBabyName", guestBabyName);
  v.Field("visitOnly", visitOnly);
  v.Field("connectionEstablished", connectionEstablished);
  v.ReadOnly("hosting", hosting_);
  v.ReadOnly("peerDestination", [this] { return peerDestination.value_or(glm::vec3(0.0f)); });
  v.ReadOnly("peerWalking", [this] { return peerWalking.value_or(false); });
}

void Invite::OnSceneStart() {
  if (!main) main = object().Get<care::Main>();
  // A link that outlived the last room: a host whose guest left hosts on
  // for the next one (see OnRemove).
  if (platform::PeerTransport* t = engine().FindSystem<platform::PeerLinkSystem>()
                                       ? engine().Use<platform::PeerLinkSystem>().transport()
                                       : nullptr) {
    hosting_ = t->hosting();
    if (t->connected()) t->Close();  // the room reloaded without the visit: end it
    if (hosting_) {
      StartServer(t->meetsByRoomCode() ? t->roomCode() : HostCode(PickOwnAddress(platform::LocalIpv4Addresses())));
      if (onHostingChanged) onHostingChanged(true);
    }
  }
}

void Invite::OnFrame() {
  auto* system = engine().FindSystem<platform::PeerLinkSystem>();
  if (!system) return;
  for (const platform::PeerEvent& event : system->TakeEvents()) Handle(event);
  // Of a frame's moves only the newest counts: a burst cannot queue walks.
  if (pendingMove_) {
    MoveBaby(false, *pendingMove_);
    pendingMove_.reset();
  }
  WaitForGuest();
  // "Connecting, please wait." stays up for as long as the join is under way.
  if (system->busy() && system->transport()->joining())
    if (auto* entry = object().Get<Connect>()) entry->KeepHintShown();
  ShowRoomCode();
  if (connectionEstablished && engine().input().pointerDown()) TouchToSteer();
}

void Invite::WaitForGuest() {
  if (!hosting_ || connectionEstablished) return;
  hostWaitSeconds_ += engine().time().unscaledFrameTime();
  if (hostWaitSeconds_ < kHostWaitSeconds) return;
  engine().log().Debug("visit: nobody joined; hosting stopped");
  StopHosting();
  if (auto* entry = object().Get<Connect>()) entry->ShowNetworkHint(kHintHostEnded);
}

void Invite::StopHosting() {
  if (platform::PeerTransport* t = link(); t && t->hosting()) t->Close();
  hosting_ = false;
  hostWaitSeconds_ = 0.0;
  StartServer("");
  if (onHostingChanged) onHostingChanged(false);
}

void Invite::CancelJoin() {
  if (connectionEstablished) return;
  if (platform::PeerTransport* t = link(); t && t->joining()) t->Close();
  HideConnectingHint();
}

// Leaving the room (a mini-game, any load but the end of a visit) ends
// hosting: nobody may join a room that is not on screen. The room that comes
// back after a visit is the same room, and a host whose guest left goes on
// waiting there for the next (its ten minutes start again).
void Invite::OnRemove() {
  if (reloadingAfterVisit_) return;
  if (auto* system = engine().FindSystem<platform::PeerLinkSystem>(); system && system->busy())
    system->transport()->Close();
}

bool Invite::OnMessage(std::string_view method, const std::string&) {
  // Returning false tells the caller that the message was not handled here.
  if (method != "SetPlayersOffline") return false;
  SetPlayersOffline();
  return true;
}

platform::SceneObject* Invite::VisitingBaby(bool own) const {
  // On the host, own picks babyHost and the peer's is babyGuest; on the guest, where hosting_ is
  // false, own picks babyGuest. The baby is the first entry of its list, and an empty list gives
  // null.
  const auto& list = own == hosting_ ? babyHost : babyGuest;
  return list.empty() ? nullptr : list.front().get();
}

// BabyMovement casts the same ray for its marker, sound and walk; this one only sets the
// destination. Both leave out presses over the UI and hits on a disconnect button.
void Invite::TouchToSteer() {
  if (engine().Use<platform::UiSystem>().IsPointerOverUi()) return;
  platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  if (!hit || !hit->object) return;
  const platform::SceneObject& other = *hit->object;
  // A touch on a baby is the baby's, one on a disconnect button the button's.
  if (other.tag() == "NonWalkable" || other.tag() == kTagNetworkBaby || other.Get<NetworkButton>()) return;
  SteerOwnBaby(hit->point);
}

BabyMovement* Invite::Movement(bool own) const {
  platform::SceneObject* baby = VisitingBaby(own);
  return baby ? baby->Get<BabyMovement>() : nullptr;
}

// A baby without its behaviour (a bare session) still walks on its agent.
void Invite::MoveBaby(bool own, glm::vec3 destination) {
  // With a BabyMovement the order goes through Move, which first fetches the agent if it has not
  // been taken yet.
  if (BabyMovement* baby = Movement(own)) return baby->Move(destination);
  if (platform::SceneObject* o = VisitingBaby(own))
    if (auto* agent = o->Get<platform::NavAgent>()) agent->SetDestination(destination);
}

void Invite::SteerOwnBaby(glm::vec3 destination) {
  if (!connectionEstablished) return;
  MoveBaby(true, destination);
  if (platform::PeerTransport* t = link())
    engine().log().IfFailed(t->SendLatest(EncodePeerMessage(MoveMessage{destination})), "sending our baby's move");
}

// Called by BabyMovement after it has switched its own state, so this only informs the peer.
// Outside a visit it does nothing.
void Invite::SendWalking(bool walk) {
  if (!connectionEstablished) return;
  if (platform::PeerTransport* t = link())
    engine().log().IfFailed(t->Send(EncodePeerMessage(WalkMessage{walk})), "sending our baby's walk");
}

platform::PeerTransport* Invite::link() {
  auto& system = engine().Use<platform::PeerLinkSystem>();
  platform::PeerTransport* t = system.transport();
  if (t) t->SetAdmission({kVisitProtocol, system.acceptAnyAddress()});
  return t;
}

Status Invite::Host() {
  platform::PeerTransport* t = link();
  if (!t) return Status::Error("visit: this build has no network link");
  if (t->hosting()) return Status::Ok();
  auto& system = engine().Use<platform::PeerLinkSystem>();
  Status s = t->Listen(system.configuredPort(), system.listenAddress());
  if (!s) return s;
  hosting_ = true;
  hostWaitSeconds_ = 0.0;
  if (onHostingChanged) onHostingChanged(true);
  if (t->meetsByRoomCode()) return Status::Ok();  // the code shows once the meeting point gives it (ShowRoomCode)
  const platform::Ipv4 own = PickOwnAddress(platform::LocalIpv4Addresses());
  engine().log().Debug("visit: hosting on port " + std::to_string(t->port()) + " at " + platform::FormatIpv4(own));
  StartServer(HostCode(own));
  return Status::Ok();
}

Status Invite::Join(std::string_view entry) {
  if (platform::PeerTransport* t = link(); t && t->meetsByRoomCode()) return t->JoinRoom(entry, 10.0);
  platform::Ipv4 address = 0;
  if (!AddressFromEntry(entry, PickOwnAddress(platform::LocalIpv4Addresses()), address))
    return Status::Error("visit: \"" + std::string(entry) + "\" is not a code or an address");
  platform::PeerTransport* t = link();
  if (!t) return Status::Error("visit: this build has no network link");
  const std::uint16_t port = engine().Use<platform::PeerLinkSystem>().configuredPort();
  engine().log().Debug("visit: joining " + platform::FormatIpv4(address) + ":" + std::to_string(port));
  return t->Join(address, port, 10.0);
}

void Invite::Handle(const platform::PeerEvent& event) {
  switch (event.kind) {
    case PeerEventKind::PeerJoined: return OnPlayerConnected();
    case PeerEventKind::JoinedHost: return OnConnectedToServer();
    case PeerEventKind::LeftHost: return OnDisconnectedFromServer();
    case PeerEventKind::PeerLeft: return OnPlayerDisconnected();
    case PeerEventKind::JoinFailed:
      engine().log().Debug("visit: join failed: " + event.detail);
      if (auto* entry = object().Get<Connect>())
        entry->ShowNetworkHint(event.refusal == platform::PeerRefusal::Busy ? kHintRoomFull : kHintJoinNoHost);
      return;
    case PeerEventKind::Message: return Receive(event.bytes);
  }
}

void Invite::OnPlayerConnected() {
  HideConnectingHint();
  engine().log().Debug("visit: player connected");
  Announce("SetNetworkHostBabyStyle");
}

void Invite::OnConnectedToServer() {
  HideConnectingHint();
  engine().log().Debug("visit: connected to the host");
  Announce("SetNetworkGuestBabyStyle");
}

void Invite::OnDisconnectedFromServer() {
  engine().log().Debug("visit: disconnected from the host");
  PeerGone();
}

void Invite::OnPlayerDisconnected() {
  engine().log().Debug("visit: player disconnected");
  PeerGone();
}

void Invite::HideConnectingHint() {
  // The panel is hidden at once instead of waiting for its own timer, as the connection it spoke
  // of now exists.
  if (auto* entry = object().Get<Connect>())
    if (entry->errorHint) entry->errorHint->SetActive(false);
}

void Invite::PeerGone() {
  // SetPlayersOffline clears the flag before closing the link, so a leave event caused by our own
  // closing stops here and does not blame the other player.
  if (!connectionEstablished) return;  // nothing was joined: nothing to end
  connectionEstablished = false;
  // Stored before DisconnectPlayers, which saves the preferences and reloads; Connect reads the
  // flag at the next scene start.
  engine().prefs().SetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED, 1);
  DisconnectPlayers(hosting_);
}

void Invite::Announce(std::string_view baby) {
  const StyleMessage style = SetCurrentBabyStyle(baby);
  if (platform::PeerTransport* t = link())
    engine().log().IfFailed(t->Send(EncodePeerMessage(style)), "sending our looks");
  // The peer's baby is "Baby" until its looks arrive (a peer may send none).
  if (const auto& peerName = style.host ? guestBabyName : hostBabyName) peerName->text = std::string(kDefaultBabyName);
  // Our own baby in the pair shows our looks too.
  if (style.host)
    SetNetworkHostBabyStyle(style);
  else
    SetNetworkGuestBabyStyle(style);
  SetOnlinePlayers();
}

StyleMessage Invite::SetCurrentBabyStyle(std::string_view baby) {
  // Building the style is also the point where the visit starts to count: steering, SendWalking
  // and PeerGone all test this flag.
  connectionEstablished = true;
  const auto& prefs = engine().prefs();
  StyleMessage style;
  style.host = baby == "SetNetworkHostBabyStyle";
  style.hair = prefs.GetInt(care::CarePrefs::PREFS_HAIR, 0);
  style.eyes = prefs.GetInt(care::CarePrefs::PREFS_EYES, 0);
  int skin = prefs.GetInt(care::CarePrefs::PREFS_SKIN, 0);
  if (skin < 0 || skin >= static_cast<int>(care::CarePrefs::SKINS_COLOR.size())) skin = 0;  // a bad store reads as 0
  style.skin = glm::vec3(care::CarePrefs::SKINS_COLOR[static_cast<std::size_t>(skin)]);
  style.name = prefs.GetString(care::CarePrefs::PREFS_NAME, kDefaultBabyName);
  // Hair and eyes come straight from the store, so they are fitted to the number of textures here
  // before they are sent or shown.
  SanitizeStyle(style, static_cast<int>(eyeTextures.size()), static_cast<int>(hairTextures.size()));
  return style;
}

void Invite::Receive(const std::vector<std::uint8_t>& bytes) {
  PeerMessage message;
  if (Status s = DecodePeerMessage(bytes, message); !s) {
    engine().log().Debug("visit: dropped a peer message: " + s.message());
    return;
  }
  engine().log().Debug("visit: received " + std::string(PeerMessageName(message)));
  if (auto* style = std::get_if<StyleMessage>(&message)) {
    if (style->host == hosting_) {  // the peer may only style its own baby
      engine().log().Debug("visit: dropped a style for our own baby");
      return;
    }
    if (style->host)
      SetNetworkHostBabyStyle(*style);
    else
      SetNetworkGuestBabyStyle(*style);
  } else if (auto* move = std::get_if<MoveMessage>(&message)) {
    peerDestination = move->destination;
    pendingMove_ = move->destination;
  } else if (auto* walk = std::get_if<WalkMessage>(&message)) {
    peerWalking = walk->walk;
    if (BabyMovement* baby = Movement(false)) baby->SetWalking(walk->walk);
  }
}

void Invite::SetNetworkHostBabyStyle(StyleMessage style) {
  // Sanitized again because a style from the peer was fitted to the peer's texture lists, while
  // the indices are used on ours.
  SanitizeStyle(style, static_cast<int>(eyeTextures.size()), static_cast<int>(hairTextures.size()));
  ApplyStyle(style, partsbabyHost, hostBabyName);
}

void Invite::SetNetworkGuestBabyStyle(StyleMessage style) {
  SanitizeStyle(style, static_cast<int>(eyeTextures.size()), static_cast<int>(hairTextures.size()));
  ApplyStyle(style, partsbabyGuest, guestBabyName);
}

// Precondition: style.hair and style.eyes must be valid indices into the texture lists unless
// those are empty, which is why both callers sanitize first. The parts are, in order, hair, body
// and the two eyes; a missing part, renderer or label is skipped.
void Invite::ApplyStyle(const StyleMessage& style, const std::array<platform::Ref<platform::SceneObject>, 4>& parts,
                        const platform::Ref<platform::Text3D>& label) {
  const auto renderer = [&](std::size_t i) -> platform::Renderer* {
    return parts[i] ? parts[i]->Get<platform::Renderer>() : nullptr;
  };
  const auto texture = [](const std::vector<std::string>& list, int i) {
    // An empty list yields an empty texture name whatever the index.
    return list.empty() ? std::string() : list[static_cast<std::size_t>(i)];
  };
  if (auto* hair = renderer(0)) hair->material.mainTexture = texture(hairTextures, style.hair);
  if (auto* body = renderer(1)) body->material.color = glm::vec4(style.skin, 1.0f);
  for (std::size_t eye : {std::size_t{2}, std::size_t{3}})
    if (auto* r = renderer(eye)) r->material.mainTexture = texture(eyeTextures, style.eyes);
  if (label) label->text = style.name;
}

// A link that meets by room code gets its code a little after Host(), and
// loses it when the room ends (unused too long, or the meeting point gone):
// the labels follow it, and an end the player did not ask for says so.
void Invite::ShowRoomCode() {
  auto* system = engine().FindSystem<platform::PeerLinkSystem>();
  platform::PeerTransport* t = system ? system->transport() : nullptr;
  if (!t || !t->meetsByRoomCode() || !hosting_) return;
  if (std::string code = t->roomCode(); code != shownRoomCode_) StartServer(code);
  if (t->hosting()) return;
  hosting_ = false;
  if (onHostingChanged) onHostingChanged(false);
  engine().log().Debug("visit: the room's hosting ended");
  if (auto* entry = object().Get<Connect>()) entry->ShowNetworkHint(kHintHostFailed);
}

void Invite::StartServer(const std::string& code) {
  shownRoomCode_ = code;
  for (auto& label : privateAdress)
    if (label) label->text = code;
}

void Invite::SetOnlinePlayers() {
  // The room's baby leaves the screen: care under way ends as done, and is kept.
  if (care::CaredBaby* baby = RoomBaby()) {
    baby->FinishCare();
    baby->SaveProgress();
  }
  for (std::size_t i = 0; i < babyMain.size(); ++i) {
    if (babyMain[i]) babyMain[i]->SetActive(false);
    if (i < babyHost.size() && babyHost[i]) babyHost[i]->SetActive(true);
    if (i < babyGuest.size() && babyGuest[i]) babyGuest[i]->SetActive(true);
  }
  for (auto& o : visitOnly)
    if (o) o->SetActive(true);
  // Two live visit cameras would draw over each other and leave the main
  // camera to creation order: the peer's stays hidden.
  for (auto& o : hosting_ ? babyGuest : babyHost)
    if (o && o->Get<platform::Camera>()) o->SetActive(false);
}

void Invite::SetPlayersOffline() {
  // Remembered before the flag is cleared, since the flag has to be down before Close and the
  // reload below still depends on it.
  const bool wasVisiting = connectionEstablished;
  connectionEstablished = false;
  if (auto* system = engine().FindSystem<platform::PeerLinkSystem>())
    if (platform::PeerTransport* t = system->transport()) t->Close();
  // A room left in visit mode with no peer would show a dead baby: end it.
  if (wasVisiting) DisconnectPlayers(hosting_);
}

care::CaredBaby* Invite::RoomBaby() const {
  for (const auto& o : babyMain)
    if (o)
      if (auto* baby = o->Get<care::CaredBaby>()) return baby;
  return nullptr;
}

void Invite::DisconnectPlayers(bool) {
  reloadingAfterVisit_ = true;
  // The reload starts the room from the store: what is not stored is lost.
  if (care::CaredBaby* baby = RoomBaby()) baby->SaveProgress();
  engine().SavePrefs().IgnoreError();  // a failed save is reported by the engine's notice
  engine().LoadScene(engine().activeSceneIndex()).ExpectOk("the active scene is in the scene list");
}

}  // namespace visit
