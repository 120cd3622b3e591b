// The UDP transport over ENet, on desktop builds that have the library.
#include "platform/net/peer_link.h"

#if defined(BABYCARE_HAVE_ENET)
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace platform {

#if defined(BABYCARE_HAVE_ENET)
namespace {

constexpr std::size_t kChannels = 1;

class EnetTransport : public PeerTransport {
 public:
  EnetTransport() { initialised_ = enet_initialize() == 0; }
  ~EnetTransport() override {
    Close();
    if (initialised_) enet_deinitialize();
  }

  Status Listen(std::uint16_t port, Ipv4 bindAddress) override {
    if (!initialised_) return Status::Error("network: ENet did not start");
    if (host_) return Status::Error("network: already hosting or joining; close first");
    ENetAddress address{};
    address.host = bindAddress == 0 ? ENET_HOST_ANY : ENET_HOST_TO_NET_32(bindAddress);
    address.port = port;
    // One peer (the visit is for two), plus one slot so that a second caller
    // is refused by us rather than left to time out.
    host_ = enet_host_create(&address, 2, kChannels, 0, 0);
    if (!host_) return Status::Error("network: cannot listen on UDP port " + std::to_string(port));
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    hosting_ = true;
    return Status::Ok();
  }

  Status Join(Ipv4 ip, std::uint16_t port, double timeoutSeconds) override {
    if (!initialised_) return Status::Error("network: ENet did not start");
    if (host_) return Status::Error("network: already hosting or joining; close first");
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return Status::Error("network: cannot open a UDP socket");
    ENetAddress address{};
    address.host = ENET_HOST_TO_NET_32(ip);
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer_) {
      Close();
      return Status::Error("network: cannot start a connection");
    }
    const double clamped = timeoutSeconds < 0.5 ? 0.5 : (timeoutSeconds > 10 ? 10 : timeoutSeconds);
    const auto ms = static_cast<enet_uint32>(clamped * 1000);
    enet_peer_timeout(peer_, 0, ms, ms);
    joining_ = true;
    return Status::Ok();
  }

  Status Send(const std::vector<std::uint8_t>& bytes) override {
    if (!peer_ || !connected_) return Status::Error("network: no peer to send to");
    if (bytes.size() > kMaxPeerMessageBytes) return Status::Error("network: message over the size cap");
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet || enet_peer_send(peer_, 0, packet) != 0) {
      if (packet) enet_packet_destroy(packet);
      return Status::Error("network: send failed");
    }
    enet_host_flush(host_);
    return Status::Ok();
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
  }

  void Poll(std::vector<PeerEvent>& out, int maxEvents) override {
    int taken = 0;
    while (!queued_.empty() && taken < maxEvents) {
      out.push_back(std::move(queued_.front()));
      queued_.erase(queued_.begin());
      ++taken;
    }
    ENetEvent event;
    while (host_ && taken < maxEvents && enet_host_service(host_, &event, 0) > 0) {
      ++taken;
      Handle(event, out);
    }
  }

  std::uint16_t port() const override { return hosting_ ? port_ : 0; }
  bool hosting() const override { return hosting_; }
  bool connected() const override { return connected_; }
  bool joining() const override { return joining_; }

 private:
  void Handle(const ENetEvent& event, std::vector<PeerEvent>& out) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (hosting_) {
          if (peer_) {  // one peer only: a second caller is turned away
            enet_peer_disconnect_now(event.peer, 0);
            return;
          }
          peer_ = event.peer;
          connected_ = true;
          out.push_back({PeerEventKind::PeerJoined, {}, {}});
        } else if (event.peer == peer_) {
          joining_ = false;
          connected_ = true;
          enet_peer_timeout(peer_, 0, 0, 0);  // the library's defaults once joined
          out.push_back({PeerEventKind::JoinedHost, {}, {}});
        }
        return;
      case ENET_EVENT_TYPE_RECEIVE: {
        ENetPacket* packet = event.packet;
        if (event.peer == peer_ && connected_ && packet->dataLength <= kMaxPeerMessageBytes)
          out.push_back(
              {PeerEventKind::Message, std::vector<std::uint8_t>(packet->data, packet->data + packet->dataLength), {}});
        enet_packet_destroy(packet);
        return;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer != peer_) return;
        if (joining_) {
          out.push_back({PeerEventKind::JoinFailed, {}, "no answer from the host, or it refused"});
          joining_ = false;
          enet_host_destroy(host_);
          host_ = nullptr;
        } else {
          out.push_back({hosting_ ? PeerEventKind::PeerLeft : PeerEventKind::LeftHost, {}, {}});
          if (!hosting_) {
            enet_host_destroy(host_);
            host_ = nullptr;
          }
        }
        peer_ = nullptr;
        connected_ = false;
        return;
      default: return;
    }
  }

  bool initialised_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool hosting_ = false, joining_ = false, connected_ = false;
  std::uint16_t port_ = 0;
  std::vector<PeerEvent> queued_;
};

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
