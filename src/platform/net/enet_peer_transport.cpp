// The UDP transport over ENet, on desktop builds that have the library.
#include "platform/net/peer_link.h"

#if defined(BABYCARE_HAVE_ENET)
#include <enet/enet.h>
#include <ifaddrs.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <chrono>
#include <cstring>
#endif

namespace platform {

#if defined(BABYCARE_HAVE_ENET)
namespace {

// Channel 0 carries the peers' messages, channel 1 the host's welcome.
constexpr std::size_t kChannels = 2;
constexpr enet_uint8 kWelcomeChannel = 1;
constexpr enet_uint8 kWelcome = 1;
// Peer slots of a host: its guest, and room for a few joins still in their
// handshake (each address holds at most one), so that strangers cannot fill
// them all; at most kMaxHalfOpen of them are half-open at once.
constexpr std::size_t kHostPeers = 8;
constexpr int kMaxHalfOpen = 4;
// Real seconds a join may stay half-open on a host before its slot is freed
// (a real guest on the local network completes in milliseconds).
constexpr double kHalfOpenSeconds = 2.0;
// What a host's disconnect tells a joiner it refuses.
constexpr enet_uint32 kRefusedBusy = 0xB5;
// Bytes a host keeps of received data not yet polled, at most.
constexpr std::size_t kMaxWaitingBytes = 64 * 1024;
// Host messages a joining guest keeps until the welcome, at most.
constexpr std::size_t kMaxEarlyMessages = 8;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HalfOpen(const ENetPeer& p) {
  return p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || p.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         p.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

class EnetTransport : public PeerTransport {
 public:
  EnetTransport() { initialised_ = enet_initialize() == 0; }
  ~EnetTransport() override {
    Close();
    if (initialised_) enet_deinitialize();
  }

  void SetAdmission(const PeerAdmission& admission) override { admission_ = admission; }

  Status Listen(std::uint16_t port, Ipv4 bindAddress) override {
    if (!initialised_) return Status::Error("network: ENet did not start");
    if (host_) return Status::Error("network: already hosting or joining; close first");
    ENetAddress address{};
    address.host = bindAddress == 0 ? ENET_HOST_ANY : ENET_HOST_TO_NET_32(bindAddress);
    address.port = port;
    host_ = enet_host_create(&address, kHostPeers, kChannels, 0, 0);
    if (!host_) return Status::Error("network: cannot listen on UDP port " + std::to_string(port));
    Guard(*host_);
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    halfOpenSince_.assign(kHostPeers, {0, 0.0});
    hosting_ = true;
    return Status::Ok();
  }

  Status Join(Ipv4 ip, std::uint16_t port, double timeoutSeconds) override {
    if (!initialised_) return Status::Error("network: ENet did not start");
    if (host_) return Status::Error("network: already hosting or joining; close first");
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return Status::Error("network: cannot open a UDP socket");
    Guard(*host_);
    ENetAddress address{};
    address.host = ENET_HOST_TO_NET_32(ip);
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannels, admission_.protocol);
    if (!peer_) {
      Close();
      return Status::Error("network: cannot start a connection");
    }
    const double clamped = timeoutSeconds < 0.5 ? 0.5 : (timeoutSeconds > 10 ? 10 : timeoutSeconds);
    const auto ms = static_cast<enet_uint32>(clamped * 1000);
    enet_peer_timeout(peer_, 0, ms, ms);
    // ENet looks at its time-out only when a resend falls due: the join's
    // own deadline is kept here.
    joinDeadline_ = SteadySeconds() + clamped;
    joining_ = true;
    return Status::Ok();
  }

  Status Send(const std::vector<std::uint8_t>& bytes) override {
    if (!peer_ || !connected_) return Status::Error("network: no peer to send to");
    if (bytes.size() > kMaxPeerMessageBytes) return Status::Error("network: message over the size cap");
    return SendOn(0, bytes.data(), bytes.size());
  }

  void Close() override {
    if (!host_) return;
    if (peer_) {
      enet_peer_disconnect_now(peer_, 0);  // tells the peer at once, without a round trip
      enet_host_flush(host_);
      if (connected_) queued_.push_back({hosting_ ? PeerEventKind::PeerLeft : PeerEventKind::LeftHost, {}, {}});
    }
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = joining_ = hosting_ = false;
    port_ = 0;
    early_.clear();
  }

  void Poll(std::vector<PeerEvent>& out, int maxEvents) override {
    int taken = 0;
    while (!queued_.empty() && taken < maxEvents) {
      out.push_back(std::move(queued_.front()));
      queued_.erase(queued_.begin());
      ++taken;
    }
    if (joining_ && SteadySeconds() > joinDeadline_) {
      FailJoin(out, PeerRefusal::TimedOut, "no answer from the host in time");
      return;
    }
    if (hosting_) ExpireHalfOpen();
    ENetEvent event;
    servicing_ = this;
    while (host_ && taken < maxEvents && enet_host_service(host_, &event, 0) > 0) {
      ++taken;
      Handle(event, out);
    }
    servicing_ = nullptr;
  }

  std::uint16_t port() const override { return hosting_ ? port_ : 0; }
  bool hosting() const override { return hosting_; }
  bool connected() const override { return connected_; }
  bool joining() const override { return joining_; }

 private:
  void Guard(ENetHost& host) {
    host.maximumPacketSize = kMaxPeerMessageBytes;
    host.maximumWaitingData = kMaxWaitingBytes;
    host.intercept = &EnetTransport::Intercept;
  }

  Status SendOn(enet_uint8 channel, const void* data, std::size_t size) {
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (!packet || enet_peer_send(peer_, channel, packet) != 0) {
      if (packet) enet_packet_destroy(packet);
      return Status::Error("network: send failed");
    }
    enet_host_flush(host_);
    return Status::Ok();
  }

  // Sees every datagram before ENet does (1: drop it). A host drops what
  // comes from outside the neighbourhood and, of datagrams meant for no
  // peer yet, anything but a well-formed join with our protocol word from
  // an address without a join in progress; a guest drops what does not come
  // from its host.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    EnetTransport* self = servicing_;
    if (!self) return 0;
    const Ipv4 from = ENET_NET_TO_HOST_32(host->receivedAddress.host);
    if (!self->hosting_)
      return self->peer_ && (host->receivedAddress.host != self->peer_->address.host ||
                             host->receivedAddress.port != self->peer_->address.port);
    if (!self->admission_.anyAddress && !IsNeighbourAddress(from)) return 1;
    const enet_uint8* data = host->receivedData;
    const std::size_t size = host->receivedDataLength;
    if (size < 2) return 1;
    const enet_uint16 word = static_cast<enet_uint16>((data[0] << 8) | data[1]);
    if (word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return 1;  // we never compress
    const enet_uint16 peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;  // for a peer: ENet checks it is that peer's address
    const std::size_t at = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (size < at + sizeof(ENetProtocolConnect)) return 1;
    ENetProtocolConnect connect;
    std::memcpy(&connect, data + at, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return 1;
    if (self->admission_.protocol != 0 && ENET_NET_TO_HOST_32(connect.data) != self->admission_.protocol) return 1;
    int halfOpen = 0;
    for (std::size_t i = 0; i < host->peerCount; ++i) {
      const ENetPeer& p = host->peers[i];
      if (!HalfOpen(p)) continue;
      if (p.address.host == host->receivedAddress.host) return 1;  // one join at a time per address
      ++halfOpen;
    }
    return halfOpen >= kMaxHalfOpen ? 1 : 0;
  }

  // Frees the slots of joins that stayed half-open too long.
  void ExpireHalfOpen() {
    const double now = SteadySeconds();
    for (std::size_t i = 0; i < host_->peerCount && i < halfOpenSince_.size(); ++i) {
      ENetPeer& p = host_->peers[i];
      auto& [connectId, since] = halfOpenSince_[i];
      if (!HalfOpen(p)) {
        connectId = 0;
        continue;
      }
      if (connectId != p.connectID) {
        connectId = p.connectID;
        since = now;
      } else if (now - since > kHalfOpenSeconds) {
        enet_peer_reset(&p);
        connectId = 0;
      }
    }
  }

  void FailJoin(std::vector<PeerEvent>& out, PeerRefusal refusal, std::string detail) {
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    enet_host_destroy(host_);
    host_ = nullptr;
    joining_ = connected_ = false;
    early_.clear();
    out.push_back({PeerEventKind::JoinFailed, {}, std::move(detail), refusal});
  }

  void Handle(const ENetEvent& event, std::vector<PeerEvent>& out) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!hosting_) return;  // a guest waits for the host's welcome
        if (admission_.protocol != 0 && event.data != admission_.protocol) {
          enet_peer_disconnect_now(event.peer, 0);
          return;
        }
        if (peer_) {  // one guest only: any other joiner is told so and never gets in
          enet_peer_disconnect_now(event.peer, kRefusedBusy);
          return;
        }
        peer_ = event.peer;
        if (!SendOn(kWelcomeChannel, &kWelcome, 1)) {
          enet_peer_disconnect_now(peer_, 0);
          peer_ = nullptr;
          return;
        }
        connected_ = true;
        out.push_back({PeerEventKind::PeerJoined, {}, {}});
        return;
      case ENET_EVENT_TYPE_RECEIVE: {
        ENetPacket* packet = event.packet;
        if (event.peer == peer_ && event.channelID == kWelcomeChannel && joining_ && packet->dataLength == 1 &&
            packet->data[0] == kWelcome) {
          joining_ = false;
          connected_ = true;
          enet_peer_timeout(peer_, 0, 0, 0);  // the library's defaults once joined
          out.push_back({PeerEventKind::JoinedHost, {}, {}});
          for (PeerEvent& early : early_) out.push_back(std::move(early));
          early_.clear();
        } else if (event.peer == peer_ && joining_ && event.channelID == 0 && early_.size() < kMaxEarlyMessages &&
                   packet->dataLength <= kMaxPeerMessageBytes) {
          // The host's first messages may overtake its welcome (another channel).
          early_.push_back(
              {PeerEventKind::Message, std::vector<std::uint8_t>(packet->data, packet->data + packet->dataLength), {}});
        } else if (event.peer == peer_ && connected_ && event.channelID == 0 &&
                   packet->dataLength <= kMaxPeerMessageBytes) {
          out.push_back(
              {PeerEventKind::Message, std::vector<std::uint8_t>(packet->data, packet->data + packet->dataLength), {}});
        }
        enet_packet_destroy(packet);
        return;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer != peer_) return;
        if (joining_) {
          if (event.data == kRefusedBusy)
            FailJoin(out, PeerRefusal::Busy, "the host already has a guest");
          else
            FailJoin(out, PeerRefusal::Unreachable, "no answer from the host, or it refused");
          return;
        }
        out.push_back({hosting_ ? PeerEventKind::PeerLeft : PeerEventKind::LeftHost, {}, {}});
        if (!hosting_) {
          enet_host_destroy(host_);
          host_ = nullptr;
        }
        peer_ = nullptr;
        connected_ = false;
        return;
      default: return;
    }
  }

  // The transport whose host is being serviced (the intercept has no user data).
  static thread_local EnetTransport* servicing_;

  bool initialised_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool hosting_ = false, joining_ = false, connected_ = false;
  std::uint16_t port_ = 0;
  PeerAdmission admission_;
  double joinDeadline_ = 0.0;
  // Per host slot: the connect id of its half-open join and when it was first seen.
  std::vector<std::pair<enet_uint32, double>> halfOpenSince_;
  std::vector<PeerEvent> queued_;
  // Messages from the host that arrived before its welcome, for after it.
  std::vector<PeerEvent> early_;
};

thread_local EnetTransport* EnetTransport::servicing_ = nullptr;

}  // namespace

std::unique_ptr<PeerTransport> MakeNetworkPeerTransport() { return std::make_unique<EnetTransport>(); }

std::vector<Ipv4> LocalIpv4Addresses() {
  std::vector<Ipv4> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
    const Ipv4 a = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
    if ((a >> 24) != 127) out.push_back(a);
  }
  freeifaddrs(list);
  return out;
}

#else

std::unique_ptr<PeerTransport> MakeNetworkPeerTransport() { return nullptr; }
std::vector<Ipv4> LocalIpv4Addresses() { return {}; }

#endif

}  // namespace platform
