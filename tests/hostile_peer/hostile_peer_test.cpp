// A hostile peer against a hosting link on loopback: crafted joins from
// other 127.x addresses, joins with the wrong protocol word, a third device
// while a guest is in, and junk datagrams. The host never
// lets a stranger hold it: a real guest still gets in, and a refused device
// never sees a visit start.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/peer_link.h"
#include "sim_process.h"
#include "visit/peer_messages.h"

namespace platform {
namespace {

constexpr Ipv4 kLoopback = 0x7F000001;
constexpr std::uint32_t kProtocol = 0x12345601;
constexpr PeerAdmission kAdmission{kProtocol, false};

bool Has(const std::vector<PeerEvent>& events, PeerEventKind kind) {
  for (const auto& e : events)
    if (e.kind == kind) return true;
  return false;
}

// Runs `step` every 2 ms until `done` or `seconds` of real time pass.
void PumpUntil(double seconds, const std::function<void()>& step, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::unique_ptr<PeerTransport> Link() {
  auto link = MakeNetworkPeerTransport();
  if (link) link->SetAdmission(kAdmission);
  return link;
}

// A UDP socket bound to a loopback address of its own (127.0.0.x), for
// datagrams written by hand.
class RawSocket {
 public:
  explicit RawSocket(int lastByte) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7F000000u | static_cast<unsigned>(lastByte));
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return bound_; }
  void SendTo(std::uint16_t port, const std::vector<std::uint8_t>& bytes) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kLoopback);
    to.sin_port = htons(port);
    (void)sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// A join as ENet writes it (header with a sent time, one connect command),
// with a fresh connect id each time, so every one asks for a new slot.
std::vector<std::uint8_t> CraftedJoin(std::uint32_t connectId, std::uint32_t word) {
  std::vector<std::uint8_t> out;
  const auto u16 = [&](std::uint16_t v) { out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)}); };
  const auto u32 = [&](std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
  };
  u16(0x8FFF);  // no peer yet, a sent time follows
  u16(0x0100);
  out.push_back(int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
  out.push_back(0xFF);  // channel
  u16(1);               // reliable sequence number
  u16(0);               // outgoing peer id
  out.push_back(0xFF);
  out.push_back(0xFF);  // session ids
  for (std::uint32_t v : {1392u, 32768u, 2u, 0u, 0u, 5000u, 2u, 2u, connectId, word}) u32(v);
  return out;
}

class HostileVisit : public ::testing::Test {
 protected:
  void SetUp() override {
    host = Link();
    if (!host) GTEST_SKIP() << "this build has no network transport";
    ASSERT_TRUE(host->Listen(0, kLoopback).ok());
    port = host->port();
  }
  // Joins `guest` to the host, polling both for at most `seconds`.
  void Join(
      PeerTransport& guest, std::vector<PeerEvent>& events, double seconds, const std::function<void()>& also = [] {}) {
    ASSERT_TRUE(guest.Join(kLoopback, port, seconds).ok());
    PumpUntil(
        seconds + 1.0,
        [&] {
          also();
          host->Poll(hostEvents, 32);
          guest.Poll(events, 32);
        },
        [&] { return Has(events, PeerEventKind::JoinedHost) || Has(events, PeerEventKind::JoinFailed); });
  }
  std::unique_ptr<PeerTransport> host;
  std::uint16_t port = 0;
  std::vector<PeerEvent> hostEvents;
};

// Strangers that start joins and never finish them, from two addresses,
// again and again, plus junk: a real guest still gets in.
TEST_F(HostileVisit, HalfOpenJoinsAndJunkCannotKeepAGuestOut) {
  RawSocket a(2), b(3), junk(4);
  ASSERT_TRUE(a.ok() && b.ok() && junk.ok());
  std::uint32_t id = 1;
  int tick = 0;
  const auto attack = [&] {
    if (tick++ % 10) return;  // every ~20 ms
    a.SendTo(port, CraftedJoin(id++, kProtocol));
    b.SendTo(port, CraftedJoin(id++, kProtocol));
    junk.SendTo(port, {0x0F, 0xFF, 0x02});
    junk.SendTo(port, std::vector<std::uint8_t>(700, 0xAB));
  };
  PumpUntil(
      0.2, [&] { attack(), host->Poll(hostEvents, 32); }, [] { return false; });
  auto guest = Link();
  std::vector<PeerEvent> events;
  Join(*guest, events, 5.0, attack);
  EXPECT_TRUE(Has(events, PeerEventKind::JoinedHost));
  EXPECT_TRUE(Has(hostEvents, PeerEventKind::PeerJoined));
  EXPECT_TRUE(guest->connected());
}

// A join without the protocol word is dropped before it takes a slot: the
// host never hears of it, and a real guest after it gets in.
TEST_F(HostileVisit, AJoinWithAnotherProtocolIsDropped) {
  auto stranger = MakeNetworkPeerTransport();
  stranger->SetAdmission({kProtocol + 1, false});
  std::vector<PeerEvent> strangerEvents;
  Join(*stranger, strangerEvents, 1.0);
  EXPECT_TRUE(Has(strangerEvents, PeerEventKind::JoinFailed));
  EXPECT_FALSE(Has(strangerEvents, PeerEventKind::JoinedHost));
  EXPECT_FALSE(Has(hostEvents, PeerEventKind::PeerJoined));
  auto guest = Link();
  std::vector<PeerEvent> events;
  Join(*guest, events, 5.0);
  EXPECT_TRUE(Has(events, PeerEventKind::JoinedHost));
}

// A third device is told the room is taken and never sees a visit start.
TEST_F(HostileVisit, ARefusedDeviceNeverSeesTheVisitStart) {
  auto guest = Link();
  std::vector<PeerEvent> events;
  Join(*guest, events, 5.0);
  ASSERT_TRUE(Has(events, PeerEventKind::JoinedHost));
  auto third = Link();
  std::vector<PeerEvent> thirdEvents;
  Join(*third, thirdEvents, 5.0, [&] { guest->Poll(events, 32); });
  EXPECT_FALSE(Has(thirdEvents, PeerEventKind::JoinedHost));
  EXPECT_FALSE(Has(thirdEvents, PeerEventKind::LeftHost));
  ASSERT_TRUE(Has(thirdEvents, PeerEventKind::JoinFailed));
  EXPECT_EQ(thirdEvents.back().refusal, PeerRefusal::Busy);
  EXPECT_TRUE(host->connected());
  EXPECT_FALSE(Has(events, PeerEventKind::LeftHost)) << "the guest stays";
}

// The guest gives up at its own time-out even where the host says nothing.
TEST(HostileVisitJoin, AJoinToASilentHostTimesOutByTheGuestsClock) {
  auto guest = Link();
  if (!guest) GTEST_SKIP() << "this build has no network transport";
  // The silent socket's port: read back from the kernel.
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(kLoopback);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t n = sizeof a;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n), 0);
  std::vector<PeerEvent> events;
  ASSERT_TRUE(guest->Join(kLoopback, ntohs(a.sin_port), 0.6).ok());
  PumpUntil(
      5.0, [&] { guest->Poll(events, 32); }, [&] { return !events.empty(); });
  close(fd);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().kind, PeerEventKind::JoinFailed);
  EXPECT_EQ(events.front().refusal, PeerRefusal::TimedOut);
  EXPECT_FALSE(guest->joining());
}

// A hosting runner (babycare-sim) under attack: strangers keep starting
// joins from two addresses while a guest joins; the guest gets in, floods
// moves, and a second later its newest move still reaches the host at once.
TEST(HostileRunner, AGuestGetsInUnderAttackAndAFloodLeavesNoBacklog) {
  const int port = sim_process::FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const auto script = std::filesystem::temp_directory_path() / ("babycare_hostile_" + std::to_string(getpid()));
  // t = 0: the room hosts; t = 6 s: joined?; t = 10 s: the guest's last move.
  std::ofstream(script) << "tap Loader_Start\nframes 90\ntap Form_Daily/Button_Form_Ok\nframes 72\n"
                           "tap Button_Invitation\nframes 72\ntap Button_Host\nframes 2\nwait-real 6\n"
                           "get Main.Invite.connectionEstablished\nwait-real 4\nget Main.Invite.peerDestination\n";
  FILE* run = popen((std::string(BABYCARE_SIM_PATH) + " --lang en --visit-listen 127.0.0.1 --visit-port " +
                     std::to_string(port) + " --script " + script.string() + " 2>&1")
                        .c_str(),
                    "r");
  ASSERT_NE(run, nullptr);
  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  RawSocket a(2), b(3);
  std::uint32_t id = 1;
  const auto attack = [&] {
    a.SendTo(static_cast<std::uint16_t>(port), CraftedJoin(id++, visit::kVisitProtocol));
    b.SendTo(static_cast<std::uint16_t>(port), CraftedJoin(id++, visit::kVisitProtocol));
  };
  auto guest = MakeNetworkPeerTransport();
  guest->SetAdmission({visit::kVisitProtocol, false});
  std::vector<PeerEvent> events;
  double joinedAt = -1.0;
  while (joinedAt < 0.0 && since() < 5.5) {  // the runner may not host yet: try again
    events.clear();
    guest->Close();
    ASSERT_TRUE(guest->Join(kLoopback, static_cast<std::uint16_t>(port), 1.0).ok());
    PumpUntil(
        1.5, [&] { attack(), guest->Poll(events, 32); },
        [&] { return Has(events, PeerEventKind::JoinedHost) || Has(events, PeerEventKind::JoinFailed); });
    if (Has(events, PeerEventKind::JoinedHost)) joinedAt = since();
  }
  ASSERT_GE(joinedAt, 0.0) << "the guest never got in";
  for (int i = 0; i < 3000; ++i)
    ASSERT_TRUE(guest->Send(visit::EncodePeerMessage(visit::MoveMessage{{1.0f, 0.0f, 1.0f}})).ok());
  PumpUntil(
      2.0, [&] { guest->Poll(events, 32); }, [] { return false; });
  ASSERT_TRUE(guest->Send(visit::EncodePeerMessage(visit::MoveMessage{{2.0f, 0.0f, 0.5f}})).ok());
  PumpUntil(
      11.0 - since(), [&] { guest->Poll(events, 32); }, [] { return false; });
  const sim_process::Output host = sim_process::Finish(run);
  guest->Close();
  std::filesystem::remove(script);
  EXPECT_EQ(host.Errors(), "");
  EXPECT_EQ(host.Peer("PeerJoined"), 1);
  EXPECT_EQ(host.Gets("Main.Invite.connectionEstablished"), std::vector<nlohmann::json>{true});
  EXPECT_EQ(host.Gets("Main.Invite.peerDestination"),
            std::vector<nlohmann::json>{nlohmann::json::parse("[2.0,0.0,0.5]")})
      << "the newest move waited behind the flood";
}

}  // namespace
}  // namespace platform
