#pragma once
// The visit's address entry ("Connect", on "Main" beside Invite) and its hint
// panel ("NetworkHint").
//
// SetAdress opens the on-screen keyboard (single line, no autocorrection)
// preset with `address`; when the player confirms, `address` becomes the
// typed text or the placeholder "ex. 0.123", every `adressText` label shows
// it, and `connectButton` shows only for a usable text (not empty, not the
// placeholder). ConnectToServer asks Invite to join: the hint reads
// "Connecting, please wait." until the connect event (success) or a failure
// hint (a bad address, a refusal, a time-out of at most 10 s).
//
// At the room's start a stored "Player_Disconnected" other than 0 shows
// "Other player disconnected." and is reset to 0 (saved with the next save).
#include <memory>
#include <string>
#include <vector>

#include "care/visit_link.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace visit {

class Invite;

// Hint texts, keys of the visit's text table (visit_texts.h).
inline constexpr std::string_view kHintDisconnected = "Other player disconnected.";
inline constexpr std::string_view kHintConnecting = "Connecting, please wait.";
inline constexpr std::string_view kHintJoinFailed = "Could not reach the other player.";
inline constexpr std::string_view kHintJoinNoHost =
    "No room is hosting at that code. Ask the other player to tap \"Host a visit\" again.";
inline constexpr std::string_view kHintRoomFull = "This room already has a visitor.";
inline constexpr std::string_view kHintHostEnded = "Nobody joined in 10 minutes: hosting stopped.";
inline constexpr std::string_view kHintBadAddress = "That is not a code or an address.";
inline constexpr std::string_view kHintHostFailed = "This device cannot host a visit now.";
// Captions of the invite form's visit tiles.
inline constexpr std::string_view kCaptionHost = "Host a visit";
inline constexpr std::string_view kCaptionConnect = "Connect";
inline constexpr std::string_view kCaptionJoin = "Join a visit";
inline constexpr std::string_view kCaptionClose = "Close";
inline constexpr std::string_view kCaptionBack = "Back";
inline constexpr std::string_view kCaptionYourCode = "Your code:";
inline constexpr std::string_view kCaptionWaiting = "waiting for a guest…";
inline constexpr std::string_view kCaptionHostingEnds =
    "Hosting ends when you leave the room, or after 10 minutes without a guest.";
inline constexpr std::string_view kCaptionJoinWhat = "The other device's code or address:";
// Captions of the disconnect button and form in a visit.
inline constexpr std::string_view kCaptionLeave = "Leave";
inline constexpr std::string_view kCaptionLeaveQuestion = "Leave the visit?";
inline constexpr std::string_view kCaptionOk = "OK";
inline constexpr std::string_view kCaptionCancel = "Cancel";

class Connect : public platform::ComponentOf<Connect, care::AddressEntry> {
 public:
  static constexpr std::string_view kTypeName = "Connect";

  std::string address;
  std::vector<platform::Ref<platform::Label>> adressText;
  platform::Ref<Invite> invite;
  const std::string addressExample{"ex. 0.123"};
  platform::Ref<platform::SceneObject> errorHint;
  platform::Ref<platform::Label> errorText;
  const std::string discExample{kHintDisconnected};
  const std::string connectingExample{kHintConnecting};
  platform::Ref<platform::SceneObject> connectButton;
  bool isSettingAdress = false;

  void SetAdress() override;
  void UpdateAdressInfo();
  void CheckForConnectableIp();
  // Shows the panel with `hintText` (a text key, said in the player's language).
  void ShowNetworkHint(std::string_view hintText);
  // Restarts the shown panel's life, so that it stays up (a join under way).
  void KeepHintShown();
  // Starts joining `address` (ours: the original left this empty).
  void ConnectToServer();

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override;
  void OnFrame() override;

 private:
  std::shared_ptr<platform::ScreenKeyboard> keyboard_;
};

// The hint panel: hides itself `time` seconds after it was shown.
class NetworkHint : public platform::ComponentOf<NetworkHint> {
 public:
  static constexpr std::string_view kTypeName = "NetworkHint";
  float timer = 0.0f;  // seconds shown so far
  float time = 3.0f;   // seconds before the panel hides (> 0)

  void ResetTime() { timer = 0.0f; }
  void VisitFields(platform::FieldVisitor& v) override;
  void OnFrame() override;
};

}  // namespace visit
