/*
 * Takes a one-to-one peer link through joining, sending, refusal and closing, over an in-memory
 * pair and over UDP on loopback. Events reach a test only when a Poll appends them to the vector
 * it passes in, so each side has its own vector, cleared where a later check must see new events
 * alone. The memory pair is polled by hand, step by step; the UDP tests poll in real time through
 * PumpUntil. The flood test instead hands one end to PeerLinkSystem and sets its clock by hand.
 */
#include "platform/net/peer_link.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Ipv4 kLoopback = 0x7F000001;

std::vector<PeerEventKind> Kinds(const std::vector<PeerEvent>& events) {
  std::vector<PeerEventKind> out;
  for (const auto& e : events) out.push_back(e.kind);
  return out;
}

// Polls both sides until `done` or a few seconds of real time pass.
template <class Done>
void PumpUntil(PeerTransport& a, std::vector<PeerEvent>& ea, PeerTransport* b, std::vector<PeerEvent>* eb, Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Running out of time is not reported: the loop just ends, so callers check the outcome
  // themselves afterwards.
  while (!done() && std::chrono::steady_clock::now() < until) {
    a.Poll(ea, 32);
    // `b` and `eb` are both null when one side is pumped alone, so `eb` is dereferenced only
    // behind this test.
    if (b) b->Poll(*eb, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool Has(const std::vector<PeerEvent>& events, PeerEventKind kind) {
  for (const auto& e : events)
    if (e.kind == kind) return true;
  return false;
}

TEST(PeerLink, MemoryPairJoinsSendsAndCloses) {
  auto [host, guest] = MakeMemoryPeerPair();
  std::vector<PeerEvent> he, ge;
  // An ok Join means only that the attempt began; the failure comes later, as an event from Poll.
  ASSERT_TRUE(guest->Join(kLoopback, 0, 1).ok());
  guest->Poll(ge, 8);
  EXPECT_EQ(Kinds(ge), std::vector<PeerEventKind>{PeerEventKind::JoinFailed});  // nobody listens yet
  ge.clear();
  EXPECT_FALSE(guest->Send({1}).ok());
  ASSERT_TRUE(host->Listen(0, kLoopback).ok());
  ASSERT_TRUE(guest->Join(kLoopback, 0, 1).ok());
  ASSERT_TRUE(guest->Send({1, 2}).ok());
  // One byte over the limit. The refused message leaves no trace: the host sees just the join and
  // {1, 2}.
  EXPECT_FALSE(guest->Send(std::vector<std::uint8_t>(kMaxPeerMessageBytes + 1)).ok());
  host->Poll(he, 1);  // the cap per poll holds
  EXPECT_EQ(Kinds(he), std::vector<PeerEventKind>{PeerEventKind::PeerJoined});
  host->Poll(he, 8);
  ASSERT_EQ(he.size(), 2u);
  EXPECT_EQ(he[1].bytes, (std::vector<std::uint8_t>{1, 2}));
  host->Close();
  // The guest has not polled since its second Join, so both the joining and the leaving come out
  // of this one poll, in order.
  guest->Poll(ge, 8);
  EXPECT_EQ(Kinds(ge), (std::vector<PeerEventKind>{PeerEventKind::JoinedHost, PeerEventKind::LeftHost}));
}

TEST(PeerLink, UdpOverLoopback) {
  auto host = MakeNetworkPeerTransport();
  if (!host) GTEST_SKIP() << "this build has no network transport";
  auto guest = MakeNetworkPeerTransport();
  auto intruder = MakeNetworkPeerTransport();
  ASSERT_TRUE(host->Listen(0, kLoopback).ok());
  // Listening on port 0 lets the system pick a free port, which the guests need in order to join.
  const std::uint16_t port = host->port();
  ASSERT_NE(port, 0);
  EXPECT_FALSE(host->Listen(0, kLoopback).ok());

  std::vector<PeerEvent> he, ge, ie;
  ASSERT_TRUE(guest->Join(kLoopback, port, 5).ok());
  // Each side learns of the join from its own poll, so both events are awaited.
  PumpUntil(*host, he, guest.get(), &ge,
            [&] { return Has(he, PeerEventKind::PeerJoined) && Has(ge, PeerEventKind::JoinedHost); });
  ASSERT_TRUE(host->connected() && guest->connected());

  // One peer only: a second guest is turned away.
  ASSERT_TRUE(intruder->Join(kLoopback, port, 5).ok());
  // Either event counts as being turned away, so the test does not fix at which stage the host
  // refuses.
  PumpUntil(*host, he, intruder.get(), &ie,
            [&] { return Has(ie, PeerEventKind::JoinFailed) || Has(ie, PeerEventKind::LeftHost); });
  EXPECT_FALSE(intruder->connected());
  EXPECT_TRUE(host->connected());

  ASSERT_TRUE(guest->Send({1, 4, 1}).ok());
  // Without this, the old PeerJoined would satisfy the not-empty check below even if no message
  // came.
  he.clear();
  PumpUntil(*host, he, guest.get(), &ge, [&] { return Has(he, PeerEventKind::Message); });
  ASSERT_FALSE(he.empty());
  EXPECT_EQ(he.back().bytes, (std::vector<std::uint8_t>{1, 4, 1}));

  ge.clear();
  host->Close();
  PumpUntil(*guest, ge, nullptr, nullptr, [&] { return Has(ge, PeerEventKind::LeftHost); });
  EXPECT_TRUE(Has(ge, PeerEventKind::LeftHost));
  EXPECT_FALSE(guest->connected());
}

TEST(PeerLink, UdpJoinToNobodyFailsWithinItsTimeOut) {
  auto probe = MakeNetworkPeerTransport();
  if (!probe) GTEST_SKIP() << "this build has no network transport";
  // A port that was free a moment ago: bound, read back, released.
  ASSERT_TRUE(probe->Listen(0, kLoopback).ok());
  const std::uint16_t port = probe->port();
  probe->Close();
  auto guest = MakeNetworkPeerTransport();
  std::vector<PeerEvent> ge;
  // Half a second is well inside PumpUntil's five, so a missing time-out shows as an empty list.
  ASSERT_TRUE(guest->Join(kLoopback, port, 0.5).ok());
  PumpUntil(*guest, ge, nullptr, nullptr, [&] { return !ge.empty(); });
  EXPECT_EQ(Kinds(ge), std::vector<PeerEventKind>{PeerEventKind::JoinFailed});
}

TEST(PeerLink, NeighbourAddressesAreLoopbackLinkLocalAndPrivate) {
  const struct {
    const char* address;
    bool neighbour;
  } cases[] = {
      {"127.0.0.1", true},       {"127.255.1.2", true}, {"169.254.10.1", true},   {"10.0.77.1", true},
      {"10.255.255.255", true},  {"172.16.0.1", true},  {"172.31.255.254", true}, {"192.168.1.20", true},
      {"172.15.255.255", false}, {"172.32.0.1", false}, {"192.169.0.1", false},   {"169.253.0.1", false},
      {"203.0.113.99", false},   {"8.8.8.8", false},    {"0.0.0.0", false},       {"128.0.0.1", false},
  };
  for (const auto& c : cases) {
    Ipv4 a = 0;
    ASSERT_TRUE(ParseIpv4(c.address, a)) << c.address;
    EXPECT_EQ(IsNeighbourAddress(a), c.neighbour) << c.address;
  }
}

// A flood is read off the link at once and all but the second's cap of it
// dropped: nothing is left to arrive late, and the next message, a second
// later, comes at once.
TEST(PeerLink, AFloodIsDrainedAndCappedNotQueued) {
  auto [host, guest] = MakeMemoryPeerPair();
  PeerTransport* sender = guest.get();
  ASSERT_TRUE(host->Listen(0, 0).ok());
  ASSERT_TRUE(guest->Join(kLoopback, 0, 1).ok());
  Engine engine;
  auto& system = engine.Use<PeerLinkSystem>();
  double now = 100.0;
  // Time stands still until the test raises `now`, so the whole flood falls within one second.
  system.SetClock([&now] { return now; });
  system.SetTransport(std::move(host));
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(sender->Send({1, static_cast<std::uint8_t>(i & 255)}).ok());
  system.Service();
  std::vector<PeerEvent> first = system.TakeEvents();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front().kind, PeerEventKind::PeerJoined);
  // The 1 is the PeerJoined event, which comes on top of the messages; of the two limits the
  // smaller one decides.
  EXPECT_EQ(first.size(),
            1u + std::min<std::size_t>(kMaxPeerMessagesPerSecond, 4 * PeerLinkSystem::kMaxEventsPerFrame));
  now += 1.0;
  system.Service();
  EXPECT_TRUE(system.TakeEvents().empty()) << "the flood left a backlog";
  ASSERT_TRUE(sender->Send({1, 7, 7}).ok());
  system.Service();
  const std::vector<PeerEvent> next = system.TakeEvents();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next.front().bytes, (std::vector<std::uint8_t>{1, 7, 7}));
}

}  // namespace
}  // namespace platform
