/*
 * Turns touches and host messages into state flags, then plays those flags out frame by frame
 * through clips, the agent, the cameras and the need bars. OnCreate has to find the partners
 * before it sets the camera, the shadow and a stored sleep. In OnFrame a touch is handled first,
 * so the steps after it see its flags in the same frame. States move on when a clip ends or the
 * agent arrives, so playing another clip or changing the destination from elsewhere can end a
 * state early. Sleeping stores the sleep flag that CheckForSleepyStart reads at the next creation.
 */
#include "room/baby/main_baby.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "care/expiriance.h"
#include "care/gui_fixer.h"
#include "care/main.h"
#include "care/progress.h"
#include "care/time_span_algorithm.h"
#include "care/visit_link.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/input.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "platform/ui/ui.h"
#include "publisher/back_key.h"
#include "room/baby/camera_movement.h"
#include "room/baby/circle_point.h"
#include "room/forms/forms.h"
#include "room/hud/click_effect_button_action.h"
#include "room/hud/gui_main.h"
#include "room/hud/hud_layer.h"
#include "room/hud/progress_status_click_effect.h"
#include "room/main_prefs.h"
#include "room/shop/shoping.h"
#include "room/views/coverlet_hint.h"

namespace room {

using platform::SceneObject;

namespace {

// Playback speed for one named clip. The view does not own its text, so entries must point at
// string literals or other storage that outlives the table.
struct ClipSpeed {
  std::string_view clip;
  float speed;
};
constexpr std::array<ClipSpeed, 14> kClipSpeeds{{
    {"Idle_0", 0.2f},
    {"Idle_1", 0.2f},
    {"Idle_2", 0.1f},
    {"Idle_3", 0.3f},
    {"Sleep_Phase_0", 0.3f},
    {"Sleep_Phase_1", 0.3f},
    {"Sleep_Phase_2", 0.3f},
    {"Milking", 0.6f},
    {"Change_Diapers_Phase_0", 0.2f},
    {"Change_Diapers_Phase_1", 0.3f},
    {"Change_Diapers_Phase_2", 0.2f},
    {"Walking_Phase_0", 0.9f},
    {"Walking_Phase_1", 0.6f},
    {"Walking_Phase_2", 0.8f},
}};
// Kept as a named constant because Walking also plays this clip, when a walk runs out.
constexpr std::string_view kWalkingPhase3 = "Walking_Phase_3";
constexpr float kWalkingPhase3Speed = 0.9f;

// Squared distance under which two positions count as equal.
constexpr float kSamePositionSq = 1e-10f;

// Returns a temporary string. It lives until the end of the calling statement, long enough for a
// string_view parameter; a callee that wants to keep the name must copy it.
std::string Clip(std::string_view prefix, int phase) { return MainPrefs::Indexed(prefix, phase); }

}  // namespace

// Sizes both lists up front with null refs, so a lookup by index before OnCreate finds an empty
// slot and not the end of the vector.
MainBaby::MainBaby() : progress(MainPrefs::PROGRESS_COUNT), progressEffect(MainPrefs::PROGRESS_EFFECT_COUNT) {}

// ---- Creation ----

void MainBaby::OnCreate() {
  guiFixer = object().Get<GUIFixer>();
  guiMain = object().Get<GUIMain>();
  if (guiMain) guiMain->Initialize(*this);
  // One slot per need, in index order. A bar that is not found leaves its slot null, so the later
  // bars keep their index and callers test for null.
  progress.assign(MainPrefs::PROGRESS_COUNT, nullptr);
  for (int i = 0; i < MainPrefs::PROGRESS_COUNT; ++i)
    if (SceneObject* bar = engine().Find(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)))
      progress[i] = bar->Get<care::Progress>();
  // Set before CheckForSleepyStart, which takes it back when the baby starts asleep.
  canMove = true;
  myAudio = object().Get<platform::AudioSource>();
  agent = object().Get<platform::NavAgent>();
  myAnimation = object().Get<platform::ClipPlayer>();
  // Has to come before the next three calls: they use the cameras, the bottle, the shadow and the
  // sleep target looked up here.
  FindPartners();
  SwitchCamera(mainCamera.get());
  SwitchShadow(shadowDownWalkPos, shadowDownWalkScale);
  CheckForSleepyStart();
  SetClipSpeeds();
}

void MainBaby::FindPartners() {
  platform::Engine& e = engine();
  mainCamera = e.Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  cameraMovement = mainCamera ? mainCamera->Get<CameraMovement>() : nullptr;
  milkingCamera = e.Find(MainPrefs::GAMEOBJECT_MILKING_CAMERA);
  diapersCamera = e.Find(MainPrefs::GAMEOBJECT_DIAPERS_CAMERA);
  milkBottle = e.Find(MainPrefs::GAMEOBJECT_BOTTLE);
  sleepTarget = e.Find(MainPrefs::GAMEOBJECT_SLEEP_TARGET);
  wakeupTarget = e.Find(MainPrefs::GAMEOBJECT_WAKEUP_TARGET);
  coverlet = e.Find(MainPrefs::GAMEOBJECT_COVERLET);
  coverletRenderer = coverlet ? coverlet->Get<platform::Renderer>() : nullptr;
  sleepingZ = e.Find(MainPrefs::GAMEOBJECT_SLEEPING_Z);
  if (sleepingZ) sleepingZ->SetActive(false);
  shadow = e.Find(MainPrefs::GAMEOBJECT_SHADOW);
  mainObj = e.Find(MainPrefs::GAMEOBJECT_MAIN);
  if (mainObj) {
    forms = mainObj->Get<Forms>();
    shop = mainObj->Get<Shoping>();
    mainStats = mainObj->Get<care::Main>();
    span = mainObj->Get<care::TimeSpanAlgorithm>();
  }
}

void MainBaby::SetClipSpeeds() {
  if (!myAnimation) return;
  for (const ClipSpeed& c : kClipSpeeds) myAnimation->SetSpeed(c.clip, c.speed);
  myAnimation->SetSpeed(kWalkingPhase3, kWalkingPhase3Speed);
}

// Rebuilds the state Sleeping would have reached on arrival, without the trip to bed. It does not
// arm the blanket hint or write the preference, which already holds 1.
void MainBaby::CheckForSleepyStart() {
  if (engine().prefs().GetInt(MainPrefs::PREFS_SLEEP) != 1) return;
  goSleep = true;
  if (sleepTarget) SetDestination(sleepTarget->transform().position());
  if (cameraMovement) {
    cameraMovement->swapCamera = true;
    cameraMovement->cameraDirection = true;
  }
  // With canMove off, floor touches and the feeding and change commands are refused until the baby
  // has reached the wake-up point.
  canMove = false;
  GetIntoBed();  // after the destination: the baby stays where it is put
  PlayAnimation(Clip(MainPrefs::ANIMATION_SLEEP, 0));
  // Also keeps Sleeping from running its arrival branch for a baby that is already in bed.
  isSleeping = true;
  if (sleepingZ) sleepingZ->SetActive(true);
  SetFilling(MainPrefs::PROGRESS_SLEEP, true);
}

// The bed lies off the walkable floor: the agent brings the baby to the bed
// point beside it, and from there it is put on the mattress.
void MainBaby::GetIntoBed() {
  // The path goes first, otherwise the agent could go on steering toward the floor point after the
  // position is set.
  if (agent) agent->ResetPath();
  transform().SetPosition(sleepingPos);
  transform().SetEulerAngles(sleepingRot);
}

// ---- Frame ----

void MainBaby::OnFrame() {
  // Walking comes after Movement on purpose: in the frame a walk ends, Movement has already
  // returned, so the sit-down clip is playing before Movement next looks for an idle to start.
  platform::Input& input = engine().input();
  if (input.GetButtonDown(MainPrefs::BUTTON_TOUCH_SCREEN_CLICK)) TouchScreenClick();
  Movement();
  if (input.GetKeyDown(platform::Key::Back)) BackKey();
  Sleeping();
  Milking();
  Diaper();
  Walking();
}

// The topmost open thing closes first: a publisher dialog or panel, then
// the shop's look preview (as its X does), then an open form. Only from the
// bare room does the app quit.
void MainBaby::BackKey() {
  if (publisher::CloseTopmostPanel(engine())) return;
  Forms* f = forms.get();
  if (f && f->PreviewShown()) {
    f->ShowPreview(false);
    if (Shoping* s = shop.get()) s->ResetLastItems();
    // A shop form that fails to open is just logged; the preview is closed by then and the key
    // press counts as used.
    if (platform::Status shown = f->ShowForm(MainPrefs::FORM_SHOP); !shown) engine().log().Debug(shown.message());
    return;
  }
  if (f && f->form && f->form->activeInHierarchy()) {
    f->HideForms();
    return;
  }
  engine().log().Debug("退出");
  engine().Quit();
}

void MainBaby::TouchScreenClick() {
  // A press on the interface (a form, a dialog) is the interface's, not a
  // touch in the room behind it.
  if (engine().Use<platform::UiSystem>().IsPointerOverUi()) return;
  // The heads-up layer (bars, room buttons) lies over the room: it is tried first.
  const glm::vec2 pointer = engine().input().pointerPosition();
  HudLayer* hud = HudLayer::Of(engine());
  std::optional<platform::RaycastHit> hit = hud ? hud->HitUnderPointer(pointer) : std::nullopt;
  if (!hit) {
    platform::Camera* camera = platform::Camera::Main(engine());
    if (!camera) return;
    hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, pointer);
  }
  if (!hit) return;
  SceneObject* other = hit->object.get();
  if (!other) return;

  // A button takes the press whatever the baby is doing; the state checks guard just the walk. The
  // three name and component tests further down stand outside this chain, so one press can set a
  // walk target and also toggle the blanket, stand the baby up or start a bar effect.
  if (ClickEffectButtonAction* button = other->Get<ClickEffectButtonAction>()) {
    button->Press();
    if (myAudio && !click.empty()) myAudio->PlayOneShot(click);
  } else if (other->tag() != MainPrefs::TAG_NON_WALKABLE && canMove && !isSleeping && !isMilking &&
             !isChangingDiapers) {
    // Sleeping compares the baby with the agent's current destination, not with the bed point.
    // Were goSleep still set, arriving at this floor point would put the baby to bed.
    goSleep = false;
    SetDestination(WalkTarget(*other, hit->point));
    // The marker shows where the finger hit, which can differ from the walk target when furniture
    // was touched.
    if (clickEffect) clickEffect->ShowPoint(hit->point.x, hit->point.z);
  }

  // Toggles in any state. While the baby is awake and the blanket is already at rest, Coverlet
  // clears the flag again on its next step that advances time.
  if (other->name() == MainPrefs::GAMEOBJECT_COVERLET) setCoverlet = !setCoverlet;

  if (other->name() == MainPrefs::GAMEOBJECT_BABY_BODY && !isWalking && !goSleep && !isSleeping && !isMilking &&
      !isChangingDiapers && canMove) {
    if (myAudio && !myAudio->isPlaying() && !babyClickAudio.empty()) {
      const int i = engine().random().Range(0, static_cast<int>(babyClickAudio.size()));
      myAudio->clip = babyClickAudio[i];
      myAudio->Play();
    }
    // Slower than crawling, 0.55 against 0.8; EndWalk sets the crawl speed again.
    if (agent) agent->speed = walkUpSpeed;
    isWalking = true;
    PlayAnimation(Clip(MainPrefs::ANIMATION_WALKING, 0));
    SwitchShadow(shadowUpWalkPos, shadowUpWalkScale);
  }

  if (auto* effect = other->Get<ProgressStatusClickEffect>()) {
    effect->playAnim = true;
    effect->UpdateRendererInfo(true);
  }
}

// Runs during feeding and changing too, since it returns early for sleeping and walking alone.
// That is why those commands stop the agent: motion in x here would replace their clip with the
// crawl. While their clip plays, no idle is drawn.
void MainBaby::Movement() {
  if (isSleeping || isWalking) return;
  care::Progress* fun = progress[MainPrefs::PROGRESS_FUN].get();
  // The bar settings written here last until the idle branch overwrites them. After the agent
  // stops, that branch waits for the running clip to end.
  if (AgentMovesInX()) {
    if (fun) {
      fun->expirianceConst = 1000.0f;
      fun->secMul = 1.0f;
      fun->progressMultiply = true;
    }
    StartEffect(MainPrefs::PROGRESS_FUN);
    StartEffect(MainPrefs::PROGRESS_EXP);
    PlayAnimation(MainPrefs::ANIMATION_MOVEMENT);
  } else if (myAnimation && !myAnimation->isPlaying()) {
    // Idle_0 and Idle_1 come with 1/16 each, Idle_2 and Idle_3 with 7/16.
    platform::Random& random = engine().random();
    const int r = random.Range(0, 8);
    const int n = r == 0 ? random.Range(0, 2) : random.Range(2, 4);
    PlayAnimation(Clip(MainPrefs::ANIMATION_IDLE, n));
    if (fun) {
      fun->expirianceConst = 12.0f;
      fun->secMul = 40.0f;
      fun->progressMultiply = false;
    }
  }
  PlayAudioWhenBabyMove();
}

// Movement calls this for the crawling baby and Walking for the upright one, because Movement
// returns early while isWalking is set.
void MainBaby::PlayAudioWhenBabyMove() {
  if (!audioSourceFootsteps) return;
  const glm::vec3 v = AgentVelocity();
  audioSourceFootsteps->SetEnabled(v.x != 0.0f || v.z != 0.0f);
}

void MainBaby::Sleeping() {
  platform::PreferenceStore& prefs = engine().prefs();
  if (goSleep) {
    // The threshold is on the squared distance, so 1e-10 means within 0.00001 units of the
    // destination. Without an agent the difference is zero and the baby is put to bed at once.
    const glm::vec3 d = transform().position() - (agent ? agent->destination() : transform().position());
    if (glm::dot(d, d) < kSamePositionSq && !isSleeping) {
      GetIntoBed();
      PlayAnimation(Clip(MainPrefs::ANIMATION_SLEEP, 0));
      isSleeping = true;
      if (sleepingZ) sleepingZ->SetActive(true);
      if (coverletHint) coverletHint->isActivated = true;
      // Stored on arrival, so a room closed while the baby is still on its way to bed does not
      // reopen with it asleep.
      prefs.SetInt(MainPrefs::PREFS_SLEEP, 1);
      SetFilling(MainPrefs::PROGRESS_SLEEP, true);
    }
  } else if (isSleeping) {
    // goSleep was cleared from outside while the baby slept: this runs once, as isSleeping goes
    // off here. The preference is cleared now too, so a room reopened during the wake-up starts
    // with the baby awake.
    PlayAnimation(Clip(MainPrefs::ANIMATION_SLEEP, 2));
    isSleeping = false;
    if (sleepingZ) sleepingZ->SetActive(false);
    prefs.SetInt(MainPrefs::PREFS_SLEEP, 0);
    SetFilling(MainPrefs::PROGRESS_SLEEP, false);
  } else if (myAnimation && !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_SLEEP, 2)) && !canMove &&
             wakeupTarget) {
    // Reached once the wake-up clip is over, and repeated each frame until the arrival test below
    // sets canMove.
    SetDestination(wakeupTarget->transform().position());
  }

  // Phase 0 is still playing in the frame the baby lies down, so phase 1 waits for it. Whenever
  // phase 1 is found stopped it starts again, and the sleep and experience effects start with it.
  if (isSleeping && myAnimation && !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_SLEEP, 1)) &&
      !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_SLEEP, 0))) {
    PlayAnimation(Clip(MainPrefs::ANIMATION_SLEEP, 1));
    StartEffect(MainPrefs::PROGRESS_SLEEP);
    StartEffect(MainPrefs::PROGRESS_EXP);
  }

  // Only a baby that is not sent to bed has come back: one sent to bed again
  // while still sitting on the wake-up point would otherwise be freed at once
  // (walk targets accepted, the camera swung back) on its way to bed.
  if (wakeupTarget && !goSleep) {
    const glm::vec3 at = transform().position();
    const glm::vec3 wake = wakeupTarget->transform().position();
    // Height is left out, so the baby's y need not match the target's. x and z must match exactly,
    // with no tolerance as in the bed test.
    if (at.x == wake.x && at.z == wake.z) {
      if (cameraMovement) cameraMovement->cameraDirection = false;
      canMove = true;
    }
  }
  Coverlet();
}

void MainBaby::Coverlet() {
  // maxCoverled doubles as the speed, so the full way takes one second: a frame of 0.02 s moves
  // the weight by 2 of 100.
  const float step = engine().time().frameTime() * maxCoverled;
  if (isSleeping) {
    coverled = setCoverlet ? std::max(coverled - step, minCoverled) : std::min(coverled + step, maxCoverled);
  } else {
    // Out of bed the blanket goes back to rest whatever setCoverlet says, and the flag is dropped
    // on getting there, so the next sleep starts with it unpulled.
    coverled += step;
    if (coverled > maxCoverled) {
      coverled = maxCoverled;
      setCoverlet = false;
    }
  }
  if (coverletRenderer) coverletRenderer->SetBlendShapeWeight(0, coverled);
}

void MainBaby::Milking() {
  // The clip is the timer of the feeding: whatever stops or replaces it ends the feeding and
  // brings the room camera back.
  if (isMilking && myAnimation && !myAnimation->IsPlaying(MainPrefs::ANIMATION_MILKING)) {
    isMilking = false;
    SwitchCamera(mainCamera.get());
  }
}

void MainBaby::Diaper() {
  if (!isChangingDiapers || !myAnimation) return;
  // The room camera being active stands for "diaper placed". Until then phase 1 is restarted
  // whenever no changing clip plays; afterwards the state lasts as long as phase 2, which keeps
  // walk targets refused.
  const bool roomCameraShown = mainCamera && mainCamera->activeSelf();
  const std::string phase2 = Clip(MainPrefs::ANIMATION_CHANGE_DIAPERS, 2);
  if (!myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_CHANGE_DIAPERS, 0)) &&
      !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_CHANGE_DIAPERS, 1)) && !myAnimation->IsPlaying(phase2) &&
      !roomCameraShown)
    PlayAnimation(Clip(MainPrefs::ANIMATION_CHANGE_DIAPERS, 1));
  if (!myAnimation->IsPlaying(phase2) && roomCameraShown) isChangingDiapers = false;
}

void MainBaby::Walking() {
  if (!isWalking) return;
  if (AgentMovesInX()) {
    if (myAnimation && !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_WALKING, 2)) &&
        !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_WALKING, 0)))
      PlayAnimation(Clip(MainPrefs::ANIMATION_WALKING, 2));
  } else {
    if (myAnimation && !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_WALKING, 0)) &&
        !myAnimation->IsPlaying(Clip(MainPrefs::ANIMATION_WALKING, 1)))
      PlayAnimation(Clip(MainPrefs::ANIMATION_WALKING, 1));
    // Counts standing time only, over every stop of this walk.
    walkTimer += engine().time().frameTime();
    if (walkTimer > walkTime) {
      EndWalk();
      PlayAnimation(kWalkingPhase3);
    }
  }
  PlayAudioWhenBabyMove();
}

// Leaves the clip to the caller: Walking plays the sit-down, the two care commands play their own.
void MainBaby::EndWalk() {
  walkTimer = 0.0f;
  isWalking = false;
  if (agent) agent->speed = walkDownSpeed;
  SwitchShadow(shadowDownWalkPos, shadowDownWalkScale);
}

// ---- Commands ----

// A standing baby sits down for a feeding or a change: its walk would
// otherwise replace the feeding's clip at once and end the feeding after one
// frame, its bottle already taken.
void MainBaby::StartMilking() {
  // canMove alone is not enough here, because it stays true during a feeding or a change; without
  // the other two tests a second call would take another bottle.
  if (!canMove || isMilking || isChangingDiapers) return;
  care::Main* stats = mainStats.get();
  if (!stats || stats->milk <= 0) return;
  stats->milk -= 1;
  stats->UpdateMilkCount();
  if (isWalking) EndWalk();
  StartEffect(MainPrefs::PROGRESS_MILK);
  StartEffect(MainPrefs::PROGRESS_EXP);
  SetFilling(MainPrefs::PROGRESS_MILK, true);
  PlayAnimation(MainPrefs::ANIMATION_MILKING);
  // Its own position as destination ends a crawl under way, so Movement has no motion to answer
  // with the crawl clip.
  SetDestination(transform().position());
  isMilking = true;
  SwitchCamera(milkingCamera.get());
}

void MainBaby::StartChangeDiaper() {
  if (!canMove || isMilking || isChangingDiapers) return;
  // Just checks the stock. Unlike the bottle, the diaper is not taken here, so the count must not
  // be expected to drop when the view opens.
  if (!mainStats || mainStats->diaper <= 0) return;
  if (isWalking) EndWalk();
  StartEffect(MainPrefs::PROGRESS_DIAPER);
  StartEffect(MainPrefs::PROGRESS_EXP);
  SetFilling(MainPrefs::PROGRESS_DIAPER, true);
  PlayAnimation(Clip(MainPrefs::ANIMATION_CHANGE_DIAPERS, 0));
  isChangingDiapers = true;
  SetDestination(transform().position());
  SwitchCamera(diapersCamera.get());
}

void MainBaby::SwitchCamera(SceneObject* cameraObj) {
  // All three go off before one comes on, so two are never left active together. A null cameraObj
  // leaves all three off.
  for (SceneObject* c : {mainCamera.get(), milkingCamera.get(), diapersCamera.get()})
    if (c) c->SetActive(false);
  if (cameraObj) cameraObj->SetActive(true);
  // Read after the switch, so activeSelf already gives the new state. The call in OnCreate thereby
  // hides the bottle at the start.
  if (milkBottle) milkBottle->SetActive(milkingCamera && milkingCamera->activeSelf());
}

void MainBaby::SwitchShadow(glm::vec3 newPos, glm::vec3 newScale) {
  if (!shadow) return;
  shadow->transform().SetLocalPosition(newPos);
  shadow->transform().SetLocalScale(newScale);
}

void MainBaby::PlayAnimation(std::string_view animationName) {
  // Callers may ask for the same clip every frame; without the test it would be started over each
  // time.
  if (myAnimation && !myAnimation->IsPlaying(animationName)) myAnimation->Play(animationName);
}

// Each partner is tested on its own, so a missing one does not keep the others from being saved.
void MainBaby::SaveProgress() {
  if (expiriance) expiriance->SaveProgress();
  if (span) span->SaveTimeData();
  for (const auto& bar : progress)
    if (bar) bar->SaveProgress();
  if (mainStats) mainStats->SaveMilkDiaper();
}

// The rest of the bar's fill, and the experience the fill would have given,
// at once: a visit hides the baby mid-care and would leave it half done.
void MainBaby::FinishCare() {
  if (!isMilking && !isChangingDiapers) return;
  // Picked before the flags are cleared below, as isMilking decides which bar is completed.
  const int bar = isMilking ? MainPrefs::PROGRESS_MILK : MainPrefs::PROGRESS_DIAPER;
  if (isChangingDiapers && mainStats && mainStats->diaper > 0) {  // the diaper is spent when it is put on
    mainStats->diaper -= 1;
    mainStats->UpdateDiaperCount();
  }
  if (care::Progress* p = progress[bar].get()) {
    const float rest = care::Progress::maxProgress - std::max(p->progress, care::Progress::minProgress);
    // rest / secMul is the number of experience portions still due: with 30 left and a secMul of
    // 10, three times CalculateExpiriance() is added. This must come before progress is set to its
    // maximum, and a secMul of zero or less gives nothing, which avoids the division.
    if (expiriance && p->secMul > 0.0f) expiriance->progress += rest / p->secMul * p->CalculateExpiriance();
    p->progress = care::Progress::maxProgress;
    p->progressMultiply = false;
  }
  isMilking = false;
  isChangingDiapers = false;
  SwitchCamera(mainCamera.get());
}

// Also true while the baby crawls: no flag marks crawling, just the agent's velocity.
bool MainBaby::IsSeated() const {
  return canMove && !goSleep && !isSleeping && !isMilking && !isChangingDiapers && !isWalking;
}

// True means the name was known, not that the command took effect: StartMilking returns true here
// even when its guard refuses.
bool MainBaby::OnMessage(std::string_view method, const std::string&) {
  if (method == "StartMilking") StartMilking();
  else if (method == "StartChangeDiaper") StartChangeDiaper();
  else if (method == "SaveProgress") SaveProgress();
  else return false;
  return true;
}

// ---- Helpers ----

void MainBaby::StartEffect(int index) {
  // Indexes outside the list are ignored, and so are empty slots, so callers need no checks of
  // their own.
  if (index < 0 || index >= static_cast<int>(progressEffect.size())) return;
  if (ProgressStatusClickEffect* effect = progressEffect[index].get()) {
    effect->playAnim = true;
    effect->UpdateRendererInfo(true);
  }
}

void MainBaby::SetFilling(int bar, bool on) {
  // The sleep bar set in the scene wins over the one found by name, which serves when none is set.
  // bar is not range-checked here and must be a valid index into progress.
  care::Progress* p = bar == MainPrefs::PROGRESS_SLEEP && sleepProgress ? sleepProgress.get() : progress[bar].get();
  if (p) p->progressMultiply = on;
}

// No agent reads as standing still, so a walk started without one still runs out on its timer.
glm::vec3 MainBaby::AgentVelocity() const { return agent ? agent->velocity() : glm::vec3(0.0f); }

bool MainBaby::AgentMovesInX() const { return AgentVelocity().x != 0.0f; }

glm::vec3 MainBaby::WalkTarget(const SceneObject& hitObject, glm::vec3 point) {
  // A touch on the body or on furniture would lift the baby off the floor:
  // it goes to the floor point below instead, at its own height.
  if (hitObject.Get<platform::NavSurface>()) return point;
  // Say furniture is touched at (1.0, 0.8, 2.0), the nearest floor point is (1.2, 0.0, 1.7) and
  // the baby is at height 0.1: the target is (1.2, 0.1, 1.7). With no floor point found, the
  // touched point itself is used.
  auto onFloor = engine().Use<platform::Navigation>().NearestPoint(point);
  if (!onFloor) return point;
  return {onFloor->x, transform().position().y, onFloor->z};
}

void MainBaby::SetDestination(glm::vec3 point) {
  if (agent) agent->SetDestination(point);
}

// The bed pose, the shadow placements, the blanket limits and the audio clips are not listed, so a
// visitor does not reach them.
void MainBaby::VisitFields(platform::FieldVisitor& v) {
  v.Field("canMove", canMove);
  v.Field("goSleep", goSleep);
  v.Field("isSleeping", isSleeping);
  v.Field("isMilking", isMilking);
  v.Field("isChangingDiapers", isChangingDiapers);
  v.Field("isWalking", isWalking);
  v.Field("setCoverlet", setCoverlet);
  v.Field("coverled", coverled);
  v.Field("walkTimer", walkTimer);
  v.Field("walkTime", walkTime);
  v.Field("walkUpSpeed", walkUpSpeed);
  v.Field("walkDownSpeed", walkDownSpeed);
  // Offered as read-only, and just when there is an agent, because the lambda dereferences it.
  if (agent) v.ReadOnly("destination", [&] { return agent->destination(); });
  v.Field("agent", agent);
  v.Field("myAnimation", myAnimation);
  v.Field("myAudio", myAudio);
  v.Field("guiFixer", guiFixer);
  v.Field("guiMain", guiMain);
  v.Field("progress", progress);
  v.Field("mainCamera", mainCamera);
  v.Field("cameraMovement", cameraMovement);
  v.Field("milkingCamera", milkingCamera);
  v.Field("diapersCamera", diapersCamera);
  v.Field("milkBottle", milkBottle);
  v.Field("sleepTarget", sleepTarget);
  v.Field("wakeupTarget", wakeupTarget);
  v.Field("coverlet", coverlet);
  v.Field("coverletRenderer", coverletRenderer);
  v.Field("sleepingZ", sleepingZ);
  v.Field("shadow", shadow);
  v.Field("mainObj", mainObj);
  v.Field("forms", forms);
  v.Field("shop", shop);
  v.Field("mainStats", mainStats);
  v.Field("span", span);
  v.Field("sleepProgress", sleepProgress);
  v.Field("coverletHint", coverletHint);
  v.Field("expiriance", expiriance);
  v.Field("progressEffect", progressEffect);
  v.Field("clickEffect", clickEffect);
  v.Field("connect", connect);
  v.Field("audioSourceFootsteps", audioSourceFootsteps);
}

}  // namespace room
