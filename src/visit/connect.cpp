/*
 * Takes the address from the on-screen keyboard, hands it to Invite and shows the outcome in a
 * self-hiding panel. SetAdress opens the keyboard, and OnFrame polls it until it is done, then
 * updates the address, the labels and the button in that order. Hints come from here and from
 * Invite, and NetworkHint counts down and hides the panel they share.
 */
#include "visit/connect.h"

#include "care/care_prefs.h"
#include "platform/core/engine.h"
#include "platform/ui/language.h"
#include "visit/invite.h"
#include "visit/visit_address.h"

namespace visit {

void Connect::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("keyboardOpen", [this] { return keyboard_ != nullptr && keyboard_->active; });
  v.Field("address", address);
  v.Field("adressText", adressText);
  v.Field("invite", invite);
  v.Field("addressExample", addressExample);
  v.Field("errorHint", errorHint);
  v.Field("errorText", errorText);
  v.Field("discExample", discExample);
  v.Field("connectingExample", connectingExample);
  v.Field("connectButton", connectButton);
  v.Field("isSettingAdress", isSettingAdress);
}

void Connect::OnSceneStart() {
  if (!invite) invite = object().Get<Invite>();
  auto& prefs = engine().prefs();
  // Invite sets this flag just before it reloads the room after losing the peer; clearing it here
  // shows the hint only once.
  if (prefs.GetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED, 0) != 0) {
    ShowNetworkHint(kHintDisconnected);
    prefs.SetInt(care::CarePrefs::PREFS_PLAYER_DISCONNECTED, 0);
  }
}

void Connect::SetAdress() {
  platform::KeyboardOptions options;  // single line, no autocorrection, not secure
  keyboard_ = engine().input().OpenKeyboard(address == addressExample ? std::string() : address, options);
  isSettingAdress = true;
}

void Connect::OnFrame() {
  // keyboard_ is kept after use, so isSettingAdress is what makes a finished entry count only
  // once.
  if (!keyboard_ || !isSettingAdress || !keyboard_->done) return;
  const std::string typed(TrimEntry(keyboard_->text));
  address = typed.empty() ? addressExample : typed;
  UpdateAdressInfo();
  CheckForConnectableIp();
  isSettingAdress = false;
}

void Connect::UpdateAdressInfo() {
  // The example is shown in the player's language; `address` keeps it as
  // written, the value that means "nothing typed yet".
  const std::string shown = address == addressExample ? platform::Say(engine(), address) : address;
  for (auto& label : adressText)
    if (label) label->text = shown;
}

void Connect::CheckForConnectableIp() {
  if (connectButton) connectButton->SetActive(IsConnectableEntry(address));
}

void Connect::ShowNetworkHint(std::string_view hintText) {
  if (!errorHint) return;
  // A panel still up from an earlier hint would otherwise keep its old count and hide the new text
  // early.
  if (auto* hint = errorHint->Get<NetworkHint>()) hint->ResetTime();
  errorHint->SetActive(true);
  if (errorText) errorText->text = platform::Say(engine(), hintText);
}

void Connect::KeepHintShown() {
  if (errorHint && errorHint->activeSelf())
    if (auto* hint = errorHint->Get<NetworkHint>()) hint->ResetTime();
}

void Connect::ConnectToServer() {
  if (!invite) return;
  // A failure here is immediate; one found later, such as a time-out, reaches Invite as an event,
  // and its hint replaces the connecting one.
  if (platform::Status s = invite->Join(address); !s) {
    engine().log().Debug(s.message());
    ShowNetworkHint(kHintBadAddress);
    return;
  }
  ShowNetworkHint(kHintConnecting);
}

void NetworkHint::VisitFields(platform::FieldVisitor& v) {
  v.Field("timer", timer);
  v.Field("time", time);
}

void NetworkHint::OnFrame() {
  timer += engine().time().frameTime();
  if (timer > time) {
    timer = 0.0f;
    object().SetActive(false);
  }
}

}  // namespace visit
