// Two runner processes visit each other over UDP on 127.0.0.1: host, join,
// both rooms in visit mode with each other's looks and names, a move and a
// walk on one seen on the other, and either side leaving (by the disconnect
// button or by message) ends the visit on both, with the notice on the side
// that was left.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sim_process.h"

namespace {

using sim_process::Finish;
using sim_process::FreeLoopbackPort;
using sim_process::Output;

// The room with the invite form open, on a fresh store with these looks.
std::string RoomWithInviteForm(const std::string& name, int hair, int skin) {
  return "tap Loader_Start\nframes 90\ntap Form_Daily/Button_Form_Ok\nframes 72\n"
         "set-pref Name_Pref string " +
         name + "\nset-pref Hair_Pref int " + std::to_string(hair) + "\nset-pref Skin_Pref int " +
         std::to_string(skin) + "\ntap Button_Invitation\nframes 72\n";
}

FILE* Start(const std::filesystem::path& script, int port, bool host) {
  const std::string command = std::string(BABYCARE_SIM_PATH) + " --lang en --visit-port " + std::to_string(port) +
                              (host ? " --visit-listen 127.0.0.1" : "") + " --script " + script.string() + " 2>&1";
  return popen(command.c_str(), "r");
}

// How one side leaves: by the disconnect button and its form's OK, as a
// player does, or by the engine message a host or a script sends.
struct Leaving {
  bool hostLeaves;
  bool byButton;
};

class VisitProcesses : public ::testing::TestWithParam<Leaving> {};

// `count` reads of `path`, one every half second of real time.
std::string Poll(const std::string& path, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "wait-real 0.5\nget " + path + "\n";
  return out;
}

// True when `reads` holds a true and, after it, a false.
bool OnThenOff(const std::vector<nlohmann::json>& reads) {
  const auto on = std::find(reads.begin(), reads.end(), nlohmann::json(true));
  return on != reads.end() && std::find(on, reads.end(), nlohmann::json(false)) != reads.end();
}

TEST_P(VisitProcesses, HostJoinMoveWalkAndLeave) {
  const bool hostLeaves = GetParam().hostLeaves;
  const int port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("babycare_visit_" + std::to_string(getpid()) + (hostLeaves ? "_h" : "_g") + (GetParam().byButton ? "b" : "m"));
  std::filesystem::create_directories(dir);
  const std::string checks =
      "get Main.Invite.connectionEstablished\nget Baby_Host_Name.Text3D.text\nget Baby_Guest_Name.Text3D.text\n"
      "get Baby_Host_Body.Renderer.color\nget Baby_Guest_Body.Renderer.color\nget "
      "Baby_Host_Hair.Renderer.mainTexture\n";
  // A button grows back in under a second of game time before its command
  // runs; OK is hidden (a tap on it an error) until the form opens.
  const std::string leave = GetParam().byButton
                                ? "tap Button_Disconnect\nframes 60\ntap Button_Disconnect_Ok\nframes 60\n"
                                : "host-message Main SetPlayersOffline\nframes 5\n";
  const std::string after = "get Main.Invite.connectionEstablished\nget Network_Hint_Text.Label.text\n";
  const std::string walking = "Baby_Host.BabyMovement.isWalking";
  // t = 0: host; the guest joins within its first 1.5 s; both check at ~3 s;
  // the host's touch on the floor steers its baby at ~3 s and reaches the
  // guest, which reads it at ~11 s; at ~5 s the host touches its own baby,
  // which stands up and, after 2.5 s standing still, sits down again: both
  // sides read the walking flag every half second from ~3 s to ~11 s. The
  // leaver leaves at ~11 s (guest) or ~12 s (host); both check again after
  // 15 s. The margins are seconds wide, so a slow, sanitized build on a busy
  // machine keeps the order.
  std::ofstream(dir / "host.sim") << RoomWithInviteForm("Hosty", 1, 2) << "tap Button_Host\nframes 2\n"
                                  << "get Invite_Code.Label.text\nwait-real 3\n"
                                  << checks << "tap Floor\nwait-real 2\ntap Baby_Host_Touch\n"
                                  << Poll(walking, 14) << (hostLeaves ? leave : "") << "wait-real 4\n"
                                  << after;
  std::ofstream(dir / "guest.sim") << RoomWithInviteForm("Guestling", 0, 0)
                                   << "tap Button_Join\nframes 2\ntap Connect_Adress\nframes 72\n"
                                   << "keyboard 127.0.0.1\nframes 2\ntap Button_Connect\nframes 2\n"
                                   << "get Network_Hint_Text.Label.text\nwait-real 3\n"
                                   << checks << Poll(walking, 16) << "get Main.Invite.peerDestination\n"
                                   << (hostLeaves ? "" : leave) << "wait-real 5\n"
                                   << after;
  FILE* hostRun = Start(dir / "host.sim", port, true);
  FILE* guestRun = Start(dir / "guest.sim", port, false);
  ASSERT_TRUE(hostRun && guestRun);
  const Output guest = Finish(guestRun);
  const Output host = Finish(hostRun);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(host.Errors(), "");
  EXPECT_EQ(guest.Errors(), "");

  EXPECT_EQ(guest.Gets("Network_Hint_Text.Label.text").front(), "Connecting, please wait.");
  EXPECT_EQ(host.Peer("PeerJoined"), 1);
  EXPECT_EQ(guest.Peer("JoinedHost"), 1);
  for (const Output* side : {&host, &guest}) {
    EXPECT_EQ(side->Gets("Main.Invite.connectionEstablished"), (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(side->Gets("Baby_Host_Name.Text3D.text").front(), "Hosty");
    EXPECT_EQ(side->Gets("Baby_Guest_Name.Text3D.text").front(), "Guestl");  // six characters
    EXPECT_EQ(side->Gets("Baby_Host_Body.Renderer.color").front(), nlohmann::json::parse("[0.54,0.54,0.54,1.0]"));
    EXPECT_EQ(side->Gets("Baby_Guest_Body.Renderer.color").front(), nlohmann::json::parse("[1.0,1.0,1.0,1.0]"));
    EXPECT_EQ(side->Gets("Baby_Host_Hair.Renderer.mainTexture").front(), "baby_hair_1");
  }
  // The host's baby stood up and sat down again, here and in the guest's room.
  EXPECT_TRUE(OnThenOff(host.Gets(walking))) << nlohmann::json(host.Gets(walking)).dump();
  EXPECT_TRUE(OnThenOff(guest.Gets(walking))) << nlohmann::json(guest.Gets(walking)).dump();
  // The host's touch reached the guest as its baby's destination.
  ASSERT_EQ(guest.Gets("Main.Invite.peerDestination").size(), 1u);
  EXPECT_NE(guest.Gets("Main.Invite.peerDestination").front(), nlohmann::json::parse("[0.0,0.0,0.0]"));
  // The notice on the side that was left, none on the side that left.
  const Output& left = hostLeaves ? guest : host;
  const Output& leaver = hostLeaves ? host : guest;
  EXPECT_EQ(left.Gets("Network_Hint_Text.Label.text").back(), "Other player disconnected.");
  EXPECT_EQ(leaver.Gets("Network_Hint_Text.Label.text").back(), "");
}

INSTANTIATE_TEST_SUITE_P(EitherSideLeaves, VisitProcesses,
                         ::testing::Values(Leaving{true, true}, Leaving{false, true}, Leaving{true, false},
                                           Leaving{false, false}),
                         [](const auto& info) {
                           return std::string(info.param.hostLeaves ? "Host" : "Guest") +
                                  (info.param.byButton ? "LeavesByButton" : "LeavesByMessage");
                         });

}  // namespace
