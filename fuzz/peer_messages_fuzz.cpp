// Fuzz target: what a visiting peer sends. The input is a run of messages,
// each a length byte then that many bytes; each is decoded on its own (the
// decoder must refuse or accept without a fault, and what it accepts must
// survive sanitising and a round trip), then all are delivered to a hosting
// room's session over an in-memory link, a frame after each. The room must
// stay in its visit with both babies' labels fit to show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "platform/net/peer_link.h"
#include "platform/ui/ui.h"
#include "visit/invite.h"
#include "visit/peer_messages.h"

namespace {

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "peer_messages: %s\n", what);
    std::abort();
  }
}

bool FitName(const std::string& name) { return visit::CleanBabyName(name) == name; }

void CheckDecoder(const std::vector<std::uint8_t>& bytes) {
  visit::PeerMessage message;
  if (!visit::DecodePeerMessage(bytes, message).ok()) return;
  if (auto* style = std::get_if<visit::StyleMessage>(&message)) {
    visit::SanitizeStyle(*style, 3, 2);
    Require(style->eyes >= 0 && style->eyes < 3 && style->hair >= 0 && style->hair < 2, "index out of range");
    for (int i = 0; i < 3; ++i) Require(style->skin[i] >= 0 && style->skin[i] <= 1, "colour out of range");
    Require(FitName(style->name), "name not clean");
  }
  visit::PeerMessage again;
  Require(visit::DecodePeerMessage(visit::EncodePeerMessage(message), again).ok(), "round trip refused");
}

// One hosting room with a joined in-memory peer, made once.
struct Room {
  Room() {
    auto [host, guest] = platform::MakeMemoryPeerPair();
    peer = std::move(guest);
    engine.Use<platform::PeerLinkSystem>().SetTransport(std::move(host));
    engine.SetSceneList({{0, "Room", [](platform::Engine& e) {
                            auto& invite = e.CreateObject("Main").Add<visit::Invite>();
                            invite.hairTextures = {"h0", "h1"};
                            invite.eyeTextures = {"e0", "e1", "e2"};
                            for (auto* parts : {&invite.partsbabyHost, &invite.partsbabyGuest})
                              for (auto& part : *parts) {
                                auto& o = e.CreateObject("Part");
                                o.Add<platform::Renderer>();
                                part = &o;
                              }
                            invite.hostBabyName = &e.CreateObject("HostName").Add<platform::Text3D>();
                            invite.guestBabyName = &e.CreateObject("GuestName").Add<platform::Text3D>();
                          }}});
    engine.LoadSceneNow(0).ExpectOk("the room is in the list");
    engine.RunFrame(0.02f);
    invite().Host().ExpectOk("the in-memory link hosts");
    peer->Join(0x7F000001, 0, 1).ExpectOk("the in-memory link joins");
    engine.RunFrame(0.02f);
    std::vector<platform::PeerEvent> drained;
    peer->Poll(drained, 64);
  }
  visit::Invite& invite() { return *engine.FindAny("Main")->Get<visit::Invite>(); }
  platform::Engine engine;
  std::unique_ptr<platform::PeerTransport> peer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Room room;
  std::vector<std::vector<std::uint8_t>> messages;
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = data[at++];
    const std::size_t take = n < size - at ? n : size - at;
    messages.emplace_back(data + at, data + at + take);
    at += take;
  }
  for (const auto& m : messages) {
    CheckDecoder(m);
    Require(room.peer->Send(m).ok(), "the in-memory link refused a message");
    room.engine.RunFrame(0.02f);
    (void)room.engine.log().TakeLines();
  }
  Require(room.invite().connectionEstablished, "a message ended the visit");
  Require(room.invite().hostBabyName->text != "" && FitName(room.invite().hostBabyName->text), "host name");
  Require(room.invite().guestBabyName->text == "" || FitName(room.invite().guestBabyName->text), "guest name");
  std::vector<platform::PeerEvent> drained;
  room.peer->Poll(drained, 64);
  return 0;
}
