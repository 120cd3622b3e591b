/*
 * Routes the game's ad requests to AdvertisingSystem and ties rewarded videos to one pending
 * action. A request starts a time-out routine; the host's answer comes in through OnMessage, stops
 * that routine and either runs or drops onReward, and the time-out drops it too. The dialog
 * buttons feed the same path: a Yes sets the time scale to 0, and the answer, the time-out or a
 * plain confirmation sets it back to 1. A per-engine slot holds the live facade and its platform,
 * so OnCreate has to run before Instance finds anything.
 */
#include "publisher/ad_empty.h"

#include <utility>

#include "platform/core/scene_object.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher/advertising_system.h"

namespace publisher {

using platform::Ref;
using platform::SceneObject;

namespace {

// Per engine: its live facade and the platform that facade read. Kept in an
// engine system so that engines side by side (tests) never share a facade.
class FacadeSlot : public platform::EngineSystem {
 public:
  explicit FacadeSlot(platform::Engine&) {}
  Ref<AdEmpty> facade;
  AdEmpty::platformName platform = AdEmpty::platformName::VIVO;
};

// The facade that became Instance last, for the engine-less accessor.
Ref<AdEmpty>& LatestFacade() {
  // A function-local static is built at the first call, so it does not depend on the order in
  // which globals are initialised.
  static Ref<AdEmpty> latest;
  return latest;
}

constexpr std::string_view kTimeoutRoutine = "RewardAnswerTimeout";
constexpr std::string_view kLoadingRoutine = "DelayLoad";

void Show(SceneObject* panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- instance

AdEmpty* AdEmpty::Instance(const platform::Engine& engine) {
  // FindSystem yields null while the engine has no slot, so a lookup before any facade exists
  // reads as none.
  const FacadeSlot* slot = engine.FindSystem<FacadeSlot>();
  return slot ? slot->facade.get() : nullptr;
}

AdEmpty* AdEmpty::Instance() { return LatestFacade().get(); }

AdEmpty::platformName AdEmpty::PlatformOf(const platform::Engine& engine) {
  const FacadeSlot* slot = engine.FindSystem<FacadeSlot>();
  return slot ? slot->platform : platformName::VIVO;
}

AdEmpty::AdEmpty(const AdEmpty& other)
    : ComponentOf<AdEmpty>(other),
      Loading2(other.Loading2),
      Loading3(other.Loading3),
      Loading4(other.Loading4),
      Loading1(other.Loading1) {}

void AdEmpty::OnCreate() {
  engine().log().Debug("awake()...");
  FacadeSlot& slot = engine().Use<FacadeSlot>();
  // A facade whose object is gone reads as null here, so the next one created takes its place.
  // Only a different, still living facade makes this one step down, and it returns before it
  // touches the slot.
  if (slot.facade && slot.facade.get() != this) {
    engine().log().Debug("销毁自身");
    engine().Remove(object());
    return;
  }
  engine().log().Debug("赋值自身instance");
  slot.facade = Ref<AdEmpty>(this);
  LatestFacade() = Ref<AdEmpty>(this);
  engine().KeepOnLoad(object());
  ReadPlatform();
}

// The comparisons are exact and case-sensitive. A missing or unknown name leaves the slot as it
// was, which is VIVO unless an earlier facade in this engine read something else.
void AdEmpty::ReadPlatform() {
  const std::optional<std::string> name = engine().host().StaticString(kPlatformField);
  if (!name) return;
  FacadeSlot& slot = engine().Use<FacadeSlot>();
  if (*name == "MI") slot.platform = platformName::MI;
  if (*name == "VIVO") slot.platform = platformName::VIVO;
  if (*name == "OPPO") slot.platform = platformName::OPPO;
}

void AdEmpty::OnFrame() {
  if (logSwitchedOff_) return;
  // Set once, so a log that other code switches on again later stays on. Waiting for the first
  // frame lets the lines from OnCreate through.
  logSwitchedOff_ = true;
  engine().log().SetEnabled(false);
}

bool AdEmpty::OnMessage(std::string_view method, const std::string& arg) {
  using Operation = void (AdEmpty::*)();
  // Only operations without an argument fit this table; the answer and ADShowNative carry one and
  // are matched separately. A new operation the host may call by name needs a row here, or
  // OnMessage returns false for it.
  static constexpr std::pair<std::string_view, Operation> kByName[] = {
      {"ADShowChaPing", &AdEmpty::ADShowChaPing},
      {"ShowLoopDialog", &AdEmpty::ShowLoopDialog},
      {"ADShowKaiPing", &AdEmpty::ADShowKaiPing},
      {"ADShowBanner", &AdEmpty::ADShowBanner},
      {"ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime},
      {"ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber},
      {"ADShowQuit", &AdEmpty::ADShowQuit},
      {"ADShowMoreExciting", &AdEmpty::ADShowMoreExciting},
      {"ADShowMobileType", &AdEmpty::ADShowMobileType},
      {"YinSiZhengCe", &AdEmpty::YinSiZhengCe},
      {"Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner},
      {"Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner},
      {"Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd},
  };
  if (method == kAnswerMethod) {
    ReceiveRewardFromAndroid(arg);
    return true;
  }
  if (method == "ADShowNative") {
    // Only the exact text "true" counts; "True" or "1" gives false, which leaves the decision to
    // the platform.
    ADShowNative(arg == "true");
    return true;
  }
  for (const auto& [name, operation] : kByName) {
    if (method != name) continue;
    (this->*operation)();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- platform rules

void AdEmpty::ADShowNative(bool apply) {
  if (CurrentPlatform() == platformName::MI || apply) {
    AdvertisingSystem::ADShowNative(engine());
    return;
  }
  engine().log().Debug("非小米平台，原生已禁用");
}

void AdEmpty::ADShowChaPing() {
  if (CurrentPlatform() == platformName::OPPO) {
    // Calls the bridge directly, because this class's own ADShowNative(false) would refuse on
    // OPPO.
    AdvertisingSystem::ADShowNative(engine());
    engine().log().Debug("OPPO平台插屏自动转化为原生");
    return;
  }
  AdvertisingSystem::ADShowChaPing(engine());
}

void AdEmpty::ADShowReward(const std::string& award) {
  AdvertisingSystem::ADShowReward(engine(), award);
  // Stopping the earlier wait gives the new request its full time: requests at 0 s and 20 s run
  // out at 50 s, not at 30 s.
  StopRoutine(kTimeoutRoutine);
  StartRoutine(std::string(kTimeoutRoutine), AnswerTimeout());
}

platform::Routine AdEmpty::AnswerTimeout() {
  // The wait has to be unscaled: Btn_Yes and Btn_YesLoop set the time scale to 0, and a wait in
  // game time would then not end.
  co_await platform::WaitUnscaledSeconds(kRewardAnswerTimeout);
  engine().log().Debug("激励视频无应答，已放弃本次奖励");
  onReward = nullptr;
  engine().time().SetTimeScale(1.0f);
}

// Read from the routine itself, so no separate flag has to be kept in step when the wait is
// stopped or runs out.
bool AdEmpty::waitingForAnswer() const { return IsRoutineRunning(kTimeoutRoutine); }

void AdEmpty::ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(engine()); }
void AdEmpty::ADShowBanner() { AdvertisingSystem::ADShowBanner(engine()); }
void AdEmpty::ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(engine()); }
void AdEmpty::ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(engine()); }
void AdEmpty::ADShowQuit() { AdvertisingSystem::ADShowQuit(engine()); }
void AdEmpty::ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(engine()); }
void AdEmpty::ADShowMobileType() { AdvertisingSystem::ADShowMobileType(engine()); }
void AdEmpty::YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(engine()); }

namespace {
// The static forms reach the host through the live facade's engine.
template <void (*Bridge)(platform::Engine&)>
void ThroughLatest() {
  // Without a live facade there is no engine to pass on, and the request is dropped silently.
  if (AdEmpty* facade = AdEmpty::Instance()) Bridge(facade->engine());
}
}  // namespace

void AdEmpty::ADShowKaiPing_Static() { ThroughLatest<&AdvertisingSystem::ADShowKaiPing>(); }
void AdEmpty::ADShowBanner_Static() { ThroughLatest<&AdvertisingSystem::ADShowBanner>(); }
void AdEmpty::ADShowNative_Static() { ThroughLatest<&AdvertisingSystem::ADShowNative>(); }
void AdEmpty::ADShowNative_IntervalTime_Static() { ThroughLatest<&AdvertisingSystem::ADShowNative_IntervalTime>(); }
void AdEmpty::ADShowNative_IntervalNumber_Static() {
  ThroughLatest<&AdvertisingSystem::ADShowNative_IntervalNumber>();
}
void AdEmpty::ADShowChaPing_Static() { ThroughLatest<&AdvertisingSystem::ADShowChaPing>(); }
void AdEmpty::ADShowQuit_Static() { ThroughLatest<&AdvertisingSystem::ADShowQuit>(); }
void AdEmpty::ADShowMoreExciting_Static() { ThroughLatest<&AdvertisingSystem::ADShowMoreExciting>(); }
void AdEmpty::ADShowMobileType_Static() { ThroughLatest<&AdvertisingSystem::ADShowMobileType>(); }
void AdEmpty::YinSiZhengCe_Static() { ThroughLatest<&AdvertisingSystem::YinSiZhengCe>(); }

void AdEmpty::Btn_DisableShowBanner() { AdvertisingSystem::Invoke(engine(), "DisableShowBanner", "DisableShowBanner"); }
void AdEmpty::Btn_EnableShowBanner() { AdvertisingSystem::Invoke(engine(), "EnableShowBanner", "EnableShowBanner"); }
// The two names differ here, unlike in the banner calls: the host's operation is DestroyNativeAd.
void AdEmpty::Btn_CloseNativeAd() { AdvertisingSystem::Invoke(engine(), "CloseNativeAd", "DestroyNativeAd"); }

// ---------------------------------------------------------------- dialogs

SceneObject* AdEmpty::FindDialog(Ref<SceneObject>& cache, std::string_view path, void (AdEmpty::*yes)(),
                                 void (AdEmpty::*no)()) {
  // A cached dialog returns before the wiring below. Connecting on each call would add another
  // handler every time, and one click would then act several times. If the cached dialog is gone
  // the Ref reads as null, and its replacement is found and wired afresh.
  if (cache) return cache.get();
  AdEmpty* live = Instance(engine());
  SceneObject& base = live ? live->object() : object();
  SceneObject* dialog = base.FindChild(path);
  // A miss is not cached, so the next call searches again.
  if (!dialog) return nullptr;
  cache = Ref<SceneObject>(dialog);
  WireDialogButtons(*dialog, yes, no);
  return dialog;
}

void AdEmpty::WireDialogButtons(SceneObject& dialog, void (AdEmpty::*yes)(), void (AdEmpty::*no)()) {
  // The buttons act on the engine's live facade at the time of the click.
  platform::Engine* owner = &engine();
  auto connect = [owner](SceneObject* buttonObject, void (AdEmpty::*operation)()) {
    platform::Button* button = buttonObject ? buttonObject->Get<platform::Button>() : nullptr;
    if (!button) return;
    // Captures the engine and not this facade, so a click after the facade is gone finds null, or
    // acts on its successor.
    button->AddClickHandler([owner, operation] {
      if (AdEmpty* live = Instance(*owner)) (live->*operation)();
    });
  };
  connect(dialog.FindChild("Button_No"), no);
  connect(dialog.FindChild("Button_Yes"), yes);
}

SceneObject* AdEmpty::RewardDialog() {
  return FindDialog(rewardDialog_, kRewardDialogPath, &AdEmpty::Btn_Yes, &AdEmpty::Btn_No);
}

SceneObject* AdEmpty::LoopDialog() {
  return FindDialog(loopDialog_, kLoopDialogPath, &AdEmpty::Btn_YesLoop, &AdEmpty::Btn_NoLoop);
}

platform::Label* AdEmpty::DialogText() {
  // Going through RewardDialog means that asking for the label also finds and wires the dialog at
  // first use.
  SceneObject* dialog = RewardDialog();
  SceneObject* text = dialog ? dialog->FindChild("Text_Dialog") : nullptr;
  return text ? text->Get<platform::Label>() : nullptr;
}

void AdEmpty::RunPendingAction() {
  // Emptied before it runs: the action may store the next one.
  std::function<void()> action = std::exchange(onReward, nullptr);
  // Calling an empty std::function throws, and the slot is often empty, for example when an answer
  // comes after the time-out.
  if (action) action();
}

void AdEmpty::ShowRewardPanel(const std::string& dialog, bool isReward, std::function<void()> action) {
  if (dialog.empty()) {
    // Stored before the request goes out, so the answer finds this action and not the previous
    // one.
    onReward = std::move(action);
    ADShowReward(std::string(kRewardAward));
    return;
  }
  // With no label the dialog still opens, showing whatever text it already had.
  if (platform::Label* text = DialogText()) text->text = platform::Say(engine(), dialog);
  if (!isReward) {
    engine().log().Debug("激励面板只有普通面板功能");
    ADShowNative(true);
  }
  Show(RewardDialog(), true);
  onReward = std::move(action);
  // Btn_Yes reads this later to choose between requesting a video and running the action at once.
  isReward_ = isReward;
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
  // An action that does nothing replaces any left over from an earlier panel, so a paying answer
  // cannot run that one.
  onReward = [] {};
  if (platform::Label* text = DialogText()) text->text = platform::Say(engine(), dialog);
  Show(RewardDialog(), true);
  ADShowReward(std::string(kRewardAward));
}

void AdEmpty::ShowLoopDialog() {
  if (engine().activeSceneIndex() == 0) return;
  ADShowNative(true);
  Show(LoopDialog(), true);
}

// For a reward offer the time scale stays 0 on return; ReceiveRewardFromAndroid or AnswerTimeout
// restores it. A confirmation restores it here, after the action, so a time scale the action sets
// is overwritten with 1.
void AdEmpty::Btn_Yes() {
  engine().time().SetTimeScale(0.0f);
  Show(RewardDialog(), false);
  if (isReward_) {
    ADShowReward(std::string(kRewardAward));
    return;
  }
  RunPendingAction();
  engine().time().SetTimeScale(1.0f);
}

void AdEmpty::Btn_No() { Show(RewardDialog(), false); }

void AdEmpty::Btn_YesLoop() {
  engine().time().SetTimeScale(0.0f);
  Show(LoopDialog(), false);
  // Clears out an action kept from a reward dialog that was closed with No; otherwise this video
  // would pay it.
  onReward = [] {};
  ADShowReward(std::string(kRewardAward));
}

void AdEmpty::Btn_NoLoop() {
  Show(LoopDialog(), false);
  ADShowChaPing();
}

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
  // A wait left running would later drop an action stored in the meantime and force the time scale
  // to 1.
  StopRoutine(kTimeoutRoutine);
  const bool failed = rewardIndex.find("fail") != std::string::npos;
  // Any answer ends the request: one that does not pay drops the action as a
  // time-out does, so a later unasked "Reward" finds nothing to pay.
  if (!failed && rewardIndex == kRewardAward)
    RunPendingAction();
  else
    onReward = nullptr;
  // Runs on both branches and after the action, since the Yes buttons leave the time scale at 0
  // until an answer arrives.
  engine().time().SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- loading panels

void AdEmpty::Input(Ref<SceneObject> Panel, std::function<void()> action) {
  DelayLoad(std::move(Panel), std::move(action));
}

bool AdEmpty::DelayLoad(Ref<SceneObject> Panel, std::function<void()> action) {
  // Panel and action are passed as copies, not moved, so the action is still intact for the
  // fallback below when the routine is refused.
  if (StartRoutine(std::string(kLoadingRoutine), LoadingPanel(Panel, action))) return true;
  if (action) action();
  return false;
}

// The parameters are taken by value because the coroutine outlives its caller; references would
// dangle across the wait. The panel is a Ref, looked up again after the wait, so one destroyed
// meanwhile is skipped.
platform::Routine AdEmpty::LoadingPanel(Ref<SceneObject> panel, std::function<void()> action) {
  Show(panel.get(), true);
  if (action) action();
  action = nullptr;  // nothing of the old scene is held while the new one plays
  // Counts game time, so a time scale of 0 keeps the panel up longer.
  co_await platform::WaitSeconds(kLoadingPanelSeconds);
  Show(panel.get(), false);
}

// ---------------------------------------------------------------- inspection

namespace {
const char* PlatformText(AdEmpty::platformName p) {
  switch (p) {
    case AdEmpty::platformName::MI: return "MI";
    case AdEmpty::platformName::OPPO: return "OPPO";
    case AdEmpty::platformName::VIVO: break;
  }
  // VIVO shares this return with any value outside the enum, so the function always yields a text.
  return "VIVO";
}
}  // namespace

void AdEmpty::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("platform", [&] { return PlatformText(CurrentPlatform()); });
  v.ReadOnly("isReward", isReward_);
  v.ReadOnly("onRewardPending", [&] { return static_cast<bool>(onReward); });
  v.ReadOnly("waitingForAnswer", [&] { return waitingForAnswer(); });
  // The four panels are the editable settings, the same four the copy constructor carries over; a
  // new setting belongs in both places. The entries above only report state.
  v.Field("Loading2", Loading2);
  v.Field("Loading3", Loading3);
  v.Field("Loading4", Loading4);
  v.Field("Loading1", Loading1);
}

}  // namespace publisher
