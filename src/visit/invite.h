#pragma once
// The visit's network session ("Invite"), on the household object "Main"
// beside care::Main. It turns the peer link's events into the room's visit:
//
//   host:  Host() listens (only after the player asks) and shows the code
//          on `privateAdress`; the first neighbour to join with the visit's
//          protocol word is accepted, any other is turned away by the link
//          (a second joiner hears "This room already has a visitor.").
//          On a link that meets by room code (the browser's) the code is the
//          room's, shown once it arrives. Hosting ends when the room is left
//          (a mini-game, any load but the room's own return after a visit
//          whose guest left) and after kHostWaitSeconds without a guest.
//   guest: Join(text) forms an address from the typed code or address and
//          starts joining (or, on such a link, joins the room the code
//          names); the result arrives as an event.
//   both:  on connecting, each side sends its own looks
//          ("SetNetworkHostBabyStyle" from the host, "SetNetworkGuestBabyStyle"
//          from the guest) and the room enters visit mode: `babyMain` hidden,
//          `babyHost` and `babyGuest` shown, except the peer's objects that
//          carry a camera: one visit camera, this device's, shows the room
//          and picks touches. The room's own baby finishes the care under
//          way and is saved before it is hidden, and the room's care is
//          saved again before any reload. A drop of the peer stores
//          "Player_Disconnected" 1 and reloads the room (the notice shows
//          there); the player's own "Button_Disconnect_Ok" closes the link
//          first, so the peer is told.
//
// Peer messages are outside data: a bad one is logged and dropped, a style
// is sanitised (SanitizeStyle) before it reaches a part, and a side only
// accepts the other side's style (a guest cannot restyle the host's baby).
// Events are taken from platform::PeerLinkSystem in the frame step.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "care/main.h"
#include "care/visit_link.h"
#include "platform/core/component.h"
#include "platform/net/peer_link.h"
#include "platform/ui/ui.h"
#include "visit/peer_messages.h"

namespace visit {

class BabyMovement;

class Invite : public platform::ComponentOf<Invite, care::VisitSession> {
 public:
  static constexpr std::string_view kTypeName = "Invite";

  // Labels that show the host's code.
  std::vector<platform::Ref<platform::Label>> privateAdress;
  // The host baby's, guest baby's and room baby's objects, index by index.
  std::vector<platform::Ref<platform::SceneObject>> babyHost, babyGuest, babyMain;
  // The renderable parts of each visiting baby: 0 hair, 1 body, 2 and 3 eyes.
  std::array<platform::Ref<platform::SceneObject>, 4> partsbabyHost, partsbabyGuest;
  // The shop's styles (texture names), by index: what "Hair_Pref" and
  // "Eyes_Pref" and the peer's indices choose from.
  std::vector<std::string> hairTextures, eyeTextures;
  platform::Ref<care::Main> main;
  const std::string defaultIP1{"192.168."};
  const std::string defaultIP2{"10.0."};
  std::string currentIPCode, currentIPPerfix;
  platform::Ref<platform::Text3D> hostBabyName, guestBabyName;
  // Objects shown in visit mode beside the babies (the Leave controls).
  std::vector<platform::Ref<platform::SceneObject>> visitOnly;
  bool connectionEstablished = false;

  // ---- Transport side (ours) ----
  // Starts hosting on the link's port and shows the code. Logged on failure.
  platform::Status Host();
  // Starts joining the address `entry` names (visit_address.h). Error for
  // text that names no address, or when the link is busy or missing.
  platform::Status Join(std::string_view entry);

  // ---- The four connection events ----
  void OnPlayerConnected();         // host
  void OnConnectedToServer();       // guest
  void OnDisconnectedFromServer();  // guest
  void OnPlayerDisconnected();      // host

  // Marks the connection and returns the local looks as message `baby`.
  StyleMessage SetCurrentBabyStyle(std::string_view baby);
  // The receivers: apply a (sanitised) style to a baby's parts and label.
  void SetNetworkHostBabyStyle(StyleMessage style);
  void SetNetworkGuestBabyStyle(StyleMessage style);
  void StartServer(const std::string& code);
  void CheckForLocalNetwork() {}
  void SetOnlinePlayers();
  // Clears the connection, closes the link (the peer is told at once) and,
  // when a visit was on, ends it here too without the notice.
  void SetPlayersOffline() override;
  // Saves the room's care, flushes the store and reloads the room.
  void DisconnectPlayers(bool isServer);
  // Stops hosting (nothing when not hosting); the code labels empty.
  void StopHosting();
  // Gives up a join under way (nothing otherwise).
  void CancelJoin();
  // Seconds a host waits for a guest before it stops hosting (unscaled).
  static constexpr double kHostWaitSeconds = 600.0;
  // Told when hosting starts (true) or stops (false), for the invite form.
  std::function<void(bool)> onHostingChanged;

  // During a visit: sends this device's baby (the host baby on the host,
  // the guest baby on the guest) to `destination` here and on the peer (a
  // newest-only message: a lost or late move is replaced by the next). A
  // touch on the floor in visit mode does this (a touch on a baby or a
  // disconnect button does not).
  void SteerOwnBaby(glm::vec3 destination);
  // During a visit: tells the peer that this device's baby enters (true) or
  // leaves its walking state (BabyMovement does, as its own walk starts and ends).
  void SendWalking(bool walk);
  // True when `baby` is the first object of this device's visiting baby.
  bool IsOwnBaby(const platform::SceneObject& baby) const { return &baby == VisitingBaby(true); }

  // The newest move and walking state the peer sent for its own baby
  // (what its copy in this room follows), if any.
  std::optional<glm::vec3> peerDestination;
  std::optional<bool> peerWalking;

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override;
  void OnFrame() override;
  void OnRemove() override;
  // Engine messages (a host, a script): "SetPlayersOffline" leaves the visit
  // as "Button_Disconnect_Ok" does.
  bool OnMessage(std::string_view method, const std::string& arg) override;

 private:
  void Handle(const platform::PeerEvent& event);
  void Receive(const std::vector<std::uint8_t>& bytes);
  void Announce(std::string_view baby);
  void ApplyStyle(const StyleMessage& style, const std::array<platform::Ref<platform::SceneObject>, 4>& parts,
                  const platform::Ref<platform::Text3D>& label);
  void PeerGone();
  void HideConnectingHint();
  void ShowRoomCode();
  platform::PeerTransport* link();
  void TouchToSteer();
  // The first object of this device's visiting baby (own) or the peer's.
  platform::SceneObject* VisitingBaby(bool own) const;
  // Its behaviour, or null.
  BabyMovement* Movement(bool own) const;
  // Sends that baby to `destination` (world metres).
  void MoveBaby(bool own, glm::vec3 destination);

  void WaitForGuest();
  // The room's own baby among `babyMain`, or null.
  care::CaredBaby* RoomBaby() const;

  bool hosting_ = false;
  bool reloadingAfterVisit_ = false;      // DisconnectPlayers' reload: hosting goes on
  double hostWaitSeconds_ = 0.0;          // unscaled seconds hosted without a guest
  std::optional<glm::vec3> pendingMove_;  // the frame's newest move from the peer
  std::string shownRoomCode_;             // the room code the labels show
};

}  // namespace visit
