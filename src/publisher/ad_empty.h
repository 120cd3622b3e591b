#pragma once
// AdEmpty: the ad facade. Every ad request of the game goes through the live
// facade, AdEmpty::Instance(engine); it applies the store platform's rules,
// owns the reward and loop dialogs, holds the one pending completion action,
// receives the host's answer to rewarded videos, stops game time while one
// plays, and shows the loading panels that cover scene changes.
//
// Singleton. The first facade created in an engine becomes its Instance and
// is kept across scene loads; a later facade (another scene may hold a copy
// of the object) removes its whole object at creation, before it reads the
// platform. Instance reads as none once the facade's object is gone.
//
// Scene contract, below the facade's own object (named "AdEmpty", which the
// host addresses its answers to):
//   CustomCanvas/Panel/RewardDialog    the reward dialog, with the children
//       Text_Dialog (Label), Button_Yes and Button_No (Buttons)
//   CustomCanvas/Panel/LoopDialog      the loop dialog, with Button_Yes and Button_No
//   Loading1..Loading4                 the loading panels (the fields below)
// Each dialog is looked up at its first use and cached; its buttons are
// connected then, once. A dialog that is missing is looked up again at the
// next use, and meanwhile its operations change no panel.
//
// The host's answer. ReceiveRewardFromAndroid(text) arrives as an engine
// message between frames. The text is untrusted: it selects behaviour only
// by two comparisons (contains "fail"; equals "Reward" exactly) and is
// neither logged nor used anywhere else. Every answer ends the request: the
// exact "Reward" runs the pending action, any other answer drops it, so a
// "Reward" that follows a "fail" (or any later unasked one) pays nothing.
//
// Engine messages to the facade's object: ReceiveRewardFromAndroid (above),
// and the host may ask for ads by operation name as well: "ADShowNative"
// (argument "true" applies it on every platform, anything else does not),
// "ADShowChaPing", "ShowLoopDialog", the eight forwarded requests and the
// three banner and native controls. Any other method is not handled.
//
// A host that never answers. Each rewarded request starts a wait of
// kRewardAnswerTimeout seconds of real (unscaled) time. When it runs out
// with no answer, the request counts as failed: the pending action is
// dropped and game time restarts (time scale 1). A later answer then finds
// no action. Answers carry no request number, so an answer that comes after
// a newer request is taken as the answer to that newer one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class Label;
}

namespace publisher {

class AdEmpty : public platform::ComponentOf<AdEmpty> {
 public:
  static constexpr std::string_view kTypeName = "AdEmpty";

  // The store platform the build runs on, as the host reports it.
  enum class platformName : std::int32_t { VIVO = 0, MI = 1, OPPO = 2 };

  // Name of the facade's scene object; the host sends its answers there.
  static constexpr std::string_view kObjectName = "AdEmpty";
  // The host's static field naming the platform: "VIVO", "MI" or "OPPO".
  static constexpr std::string_view kPlatformField = "platformName";
  static constexpr std::string_view kRewardDialogPath = "CustomCanvas/Panel/RewardDialog";
  static constexpr std::string_view kLoopDialogPath = "CustomCanvas/Panel/LoopDialog";
  // The engine message that carries the host's answer.
  static constexpr std::string_view kAnswerMethod = "ReceiveRewardFromAndroid";
  // The argument of every rewarded request, and the answer that pays out.
  static constexpr std::string_view kRewardAward = "Reward";
  // Seconds of real time a rewarded request waits for the host's answer.
  static constexpr double kRewardAnswerTimeout = 30.0;
  // Seconds of game time a loading panel stays up after its load is requested.
  static constexpr double kLoadingPanelSeconds = 1.0;

  // ---- The live facade ----
  // The facade of `engine`, or null when it has none (yet, or any more).
  static AdEmpty* Instance(const platform::Engine& engine);
  // The facade that became Instance most recently in this process, or null
  // once its object is gone. The game runs one engine, so this is its
  // facade; code that has an engine (every component) should prefer
  // Instance(engine), which stays right with several engines alive at once.
  static AdEmpty* Instance();
  // The store platform of `engine`, as read by its facade; VIVO before any
  // facade read it or when the host named none of the three.
  static platformName PlatformOf(const platform::Engine& engine);

  // ---- Settings: the loading panels (set in the scene) ----
  // Loading1 covers the loader-to-room change and the shooter's exit;
  // Loading2..4 the room's launches of scenes 2..4. They belong below the
  // facade's object so that they survive the load they cover.
  platform::Ref<platform::SceneObject> Loading2, Loading3, Loading4, Loading1;

  // The pending completion action: one slot, each request overwrites it.
  // Whoever runs it empties the slot first, so an action runs at most once
  // (and may itself store a new one).
  std::function<void()> onReward;

  AdEmpty() = default;
  // Copies the loading-panel settings only.
  AdEmpty(const AdEmpty& other);

  // ---- State ----
  platformName CurrentPlatform() const { return PlatformOf(engine()); }
  // True while the open reward dialog offers a video, false while it is a
  // plain confirmation.
  bool isReward() const { return isReward_; }
  // True from a rewarded request until its answer or its time-out.
  bool waitingForAnswer() const;
  // The dialogs, found below Instance's object at first use (see above); null when missing.
  platform::SceneObject* RewardDialog();
  platform::SceneObject* LoopDialog();
  // The reward dialog's text label; null when missing.
  platform::Label* DialogText();

  // ---- Requests by platform rule ----
  // A native ad when the platform is MI or `apply` is set; otherwise only
  // the log line "非小米平台，原生已禁用".
  void ADShowNative(bool apply);
  // An interstitial; on OPPO a native ad instead (and "OPPO平台插屏自动转化为原生").
  void ADShowChaPing();
  // A rewarded video (the bridge's ADShowReward) and the wait for its answer.
  void ADShowReward(const std::string& award);
  // Forwarded to the bridge unchanged.
  void ADShowKaiPing();
  void ADShowBanner();
  void ADShowNative_IntervalTime();
  void ADShowNative_IntervalNumber();
  void ADShowQuit();
  void ADShowMoreExciting();
  void ADShowMobileType();
  void YinSiZhengCe();
  // Straight to the bridge without a platform rule, through the engine's facade.
  static void ADShowKaiPing_Static();
  static void ADShowBanner_Static();
  static void ADShowNative_Static();
  static void ADShowNative_IntervalTime_Static();
  static void ADShowNative_IntervalNumber_Static();
  static void ADShowChaPing_Static();
  static void ADShowQuit_Static();
  static void ADShowMoreExciting_Static();
  static void ADShowMobileType_Static();
  static void YinSiZhengCe_Static();

  // ---- Dialogs ----
  // Empty `dialog`: stores `action` and requests a rewarded video at once,
  // with no dialog and game time running. Otherwise shows the reward dialog
  // with `dialog` as its text and stores `action` and `isReward`; a plain
  // confirmation (isReward false) also requests a native ad on every platform.
  void ShowRewardPanel(const std::string& dialog, bool isReward, std::function<void()> action);
  // Shows the reward dialog with `dialog` and requests a rewarded video at
  // once; the stored action does nothing. Time scale and isReward stay.
  void ShowRewardPanel(const std::string& dialog);
  // Outside the loader scene (build index 0): a native ad and the loop dialog.
  void ShowLoopDialog();
  // Reward dialog, Yes: stops game time and hides the dialog; then either
  // requests the video (a reward offer) or runs the action at once and
  // restarts game time (a confirmation).
  void Btn_Yes();
  // Reward dialog, No: hides it; the action stays until the next request.
  void Btn_No();
  // Loop dialog, Yes: stops game time, hides it, requests a video that pays nothing.
  void Btn_YesLoop();
  // Loop dialog, No: hides it and asks for an interstitial (platform rule).
  void Btn_NoLoop();
  // Banner and native controls: host "DisableShowBanner", "EnableShowBanner", "DestroyNativeAd".
  void Btn_DisableShowBanner();
  void Btn_EnableShowBanner();
  void Btn_CloseNativeAd();

  // The host's answer (see the top of this file): runs the pending action
  // when `rewardIndex` is exactly "Reward" and has no "fail" in it, and drops
  // it otherwise; always restarts game time.
  void ReceiveRewardFromAndroid(const std::string& rewardIndex);

  // ---- Loading panels ----
  // Same as DelayLoad.
  void Input(platform::Ref<platform::SceneObject> Panel, std::function<void()> action);
  // A routine of the facade, so it goes on across the scene load it covers:
  // shows `Panel`, runs `action` (a scene-load request), waits
  // kLoadingPanelSeconds of game time, hides `Panel`. A null panel is
  // skipped. If the facade cannot run routines (its object hidden) the
  // action runs at once with no panel, and false is returned.
  bool DelayLoad(platform::Ref<platform::SceneObject> Panel, std::function<void()> action);

  // ---- Engine hooks ----
  void OnCreate() override;  // singleton check, keep on load, platform read
  void OnFrame() override;   // the first one switches the engine's log off
  bool OnMessage(std::string_view method, const std::string& arg) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ReadPlatform();
  void RunPendingAction();
  void WireDialogButtons(platform::SceneObject& dialog, void (AdEmpty::*yes)(), void (AdEmpty::*no)());
  platform::SceneObject* FindDialog(platform::Ref<platform::SceneObject>& cache, std::string_view path,
                                    void (AdEmpty::*yes)(), void (AdEmpty::*no)());
  platform::Routine AnswerTimeout();
  platform::Routine LoadingPanel(platform::Ref<platform::SceneObject> panel, std::function<void()> action);

  platform::Ref<platform::SceneObject> loopDialog_;
  platform::Ref<platform::SceneObject> rewardDialog_;
  bool isReward_ = false;
  bool logSwitchedOff_ = false;
};

}  // namespace publisher
