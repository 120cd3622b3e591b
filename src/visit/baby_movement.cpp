/*
 * Turns touches, the agent's velocity and the peer's walk messages into one visiting baby's clips,
 * sounds, speed and shadow. Each frame handles a press first, then Movement picks the crawling or
 * idle clip, then Walking puts a phase clip in its place while isWalking is set. SetWalking
 * switches the state, whether asked by a touch, by the timer or by Invite for the peer's baby;
 * touch and timer also send the change on through Invite. Touches set no destination here: that
 * comes in through Move.
 */
#include "visit/baby_movement.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "platform/ui/ui.h"
#include "visit/invite.h"
#include "visit/network_button.h"

namespace visit {

namespace {

// The visiting babies' clip names (the room baby's clip set).
constexpr std::string_view kIdle = "Idle_";               // Idle_0..Idle_3
constexpr std::string_view kWalking = "Walking_Phase_";   // phases 0..3
constexpr std::string_view kMovement = "Movement";        // crawling
constexpr std::string_view kNonWalkable = "NonWalkable";  // touches there show no marker
constexpr std::string_view kHostBaby = "Baby_Host";
constexpr std::string_view kGuestBaby = "Baby_Guest";

struct IdleSpeed {
  int clip;
  float speed;
};
constexpr IdleSpeed kIdleSpeeds[] = {{0, 0.2f}, {1, 0.2f}, {2, 0.1f}, {3, 0.3f}};

std::string Clip(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

}  // namespace

void BabyMovement::VisitFields(platform::FieldVisitor& v) {
  v.Field("myAnimation", myAnimation);
  v.Field("agent", agent);
  v.Field("main", main);
  v.Field("shadow", shadow);
  v.Field("shadowUpWalkPos", shadowUpWalkPos);
  v.Field("shadowDownWalkPos", shadowDownWalkPos);
  v.Field("shadowUpWalkScale", shadowUpWalkScale);
  v.Field("shadowDownWalkScale", shadowDownWalkScale);
  v.Field("isWalking", isWalking);
  v.Field("walkTimer", walkTimer);
  v.Field("walkDownSpeed", walkDownSpeed);
  v.Field("walkUpSpeed", walkUpSpeed);
  v.Field("walkTime", walkTime);
  v.Field("clickEffect", clickEffect);
  v.Field("babyObj", babyObj);
  v.ReadOnly("babyClickAudio", [this] {
    std::vector<std::string> names;
    for (const platform::AudioClip& clip : babyClickAudio) names.push_back(clip.name);
    return names;
  });
  v.Field("myAudio", myAudio);
  v.Field("invite", invite);
}

void BabyMovement::OnSceneStart() {
  const std::string_view name = object().name();
  // TouchScreenClick and Invite::TouchToSteer recognise a baby by this tag; without it a touch on
  // the shape would be treated as one on the floor.
  if (babyObj && (name == kGuestBaby || name == kHostBaby)) babyObj->SetTag(std::string(kTagNetworkBaby));
  TakePartners();
  if (myAnimation)
    for (const IdleSpeed& s : kIdleSpeeds) myAnimation->SetSpeed(Clip(kIdle, s.clip), s.speed);
}

void BabyMovement::TakePartners() {
  if (!main || !invite)
    if (platform::SceneObject* o = engine().FindAny("Main")) {
      if (!main) main = o->Get<care::Main>();
      if (!invite) invite = o->Get<Invite>();
    }
  if (!myAnimation) myAnimation = object().Get<platform::ClipPlayer>();
  if (!myAudio) myAudio = object().Get<platform::AudioSource>();
  if (!agent) agent = object().Get<platform::NavAgent>();
}

void BabyMovement::OnFrame() {
  platform::Input& input = engine().input();
  if (input.GetButtonDown("Fire1")) TouchScreenClick();
  // When a phase clip runs out on a standing baby, Movement may start an idle clip; Walking,
  // running after it, replaces that with Walking_Phase_1 in the same frame.
  Movement();
  Walking();
  if (input.GetKeyDown(platform::Key::Back) && main) main->SetDisconnectFormActivity(true);
}

// Without an Invite no baby counts as own, so neither a touch nor the timer changes the walking
// state.
bool BabyMovement::IsOwn() const { return invite && invite->IsOwnBaby(object()); }

bool BabyMovement::IsMine(const platform::SceneObject* hit) const {
  // The ray may hit a child shape such as babyObj while this component sits on the root, so the
  // parents are searched too. A null hit gives false.
  for (; hit; hit = hit->parent())
    if (hit == &object()) return true;
  return false;
}

void BabyMovement::TouchScreenClick() {
  if (engine().Use<platform::UiSystem>().IsPointerOverUi()) return;
  platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  if (!hit || !hit->object || hit->object->Get<NetworkButton>()) return;
  const platform::SceneObject& other = *hit->object;
  const bool onBaby = other.tag() == kTagNetworkBaby;
  const bool mine = IsMine(&other);
  // One touch, one marker and at most one sound: the touched baby answers,
  // the floor belongs to the own baby.
  if (other.tag() != kNonWalkable && (mine || (!onBaby && IsOwn())) && clickEffect)
    clickEffect->ShowPoint(hit->point.x, hit->point.z);
  if (!mine || !onBaby) return;
  if (myAudio && !myAudio->isPlaying() && !babyClickAudio.empty()) {
    // Range excludes its upper bound: with 3 clips i is 0, 1 or 2. The empty check above keeps the
    // index valid.
    const int i = engine().random().Range(0, static_cast<int>(babyClickAudio.size()));
    myAudio->clip = babyClickAudio[static_cast<std::size_t>(i)];
    myAudio->Play();
  }
  // SetWalking ignores a repeated start but SendWalking does not, so this check keeps further
  // touches during a walk from sending the start again.
  if (IsOwn() && !isWalking) {
    SetWalking(true);
    SendWalking(true);
  }
}

glm::vec3 BabyMovement::Velocity() const { return agent ? agent->velocity() : glm::vec3(0.0f); }

void BabyMovement::Movement() {
  if (Velocity().x != 0.0f) {
    if (!isWalking) PlayAnimation(kMovement);
  } else if (myAnimation && !myAnimation->isPlaying()) {
    // Idle_2 and Idle_3 come seven times as often as Idle_0 and Idle_1.
    platform::Random& random = engine().random();
    // a is 0 to 7. The seven non-zero values draw from 2 and 3, zero draws from 0 and 1, so Idle_2
    // and Idle_3 get 7/16 each, Idle_0 and Idle_1 1/16 each.
    const int a = random.Range(0, 8);
    const int n = a != 0 ? random.Range(2, 4) : random.Range(0, 2);
    PlayAnimation(Clip(kIdle, n));
  }
}

void BabyMovement::Walking() {
  if (!isWalking || !myAnimation) return;
  if (Velocity().x != 0.0f) {
    // Walking_Phase_0 is left to finish before the moving or the standing clip takes over.
    if (!myAnimation->IsPlaying(Clip(kWalking, 2)) && !myAnimation->IsPlaying(Clip(kWalking, 0)))
      PlayAnimation(Clip(kWalking, 2));
    return;
  }
  if (!myAnimation->IsPlaying(Clip(kWalking, 0)) && !myAnimation->IsPlaying(Clip(kWalking, 1)))
    PlayAnimation(Clip(kWalking, 1));
  // Moving frames return above, so they pause the timer without clearing it. With walkTime 2.5,
  // standing 1.5 s, moving, then standing just over 1 s more ends the walk.
  walkTimer += engine().time().frameTime();
  // The owner ends its own baby's walk and tells the peer; the peer's copy
  // waits for that word, so both end the walk together.
  if (walkTimer > walkTime && IsOwn()) {
    SetWalking(false);
    SendWalking(false);
  }
}

void BabyMovement::SetWalking(bool walk) {
  TakePartners();
  if (walk) {
    if (isWalking) return;
    if (agent) agent->speed = walkUpSpeed;
    isWalking = true;
    PlayAnimation(Clip(kWalking, 0));
    SwitchShadow(shadowUpWalkPos, shadowUpWalkScale);
    return;
  }
  // Entering does not clear the timer, so it must be cleared here, or the next walk would end on
  // its first standing frame.
  walkTimer = 0.0f;
  isWalking = false;
  if (agent) agent->speed = walkDownSpeed;
  PlayAnimation(Clip(kWalking, 3));
  SwitchShadow(shadowDownWalkPos, shadowDownWalkScale);
}

void BabyMovement::SendWalking(bool walk) {
  if (invite) invite->SendWalking(walk);
}

void BabyMovement::SwitchShadow(glm::vec3 newPos, glm::vec3 newScale) {
  if (!shadow) return;
  shadow->transform().SetLocalPosition(newPos);
  shadow->transform().SetLocalScale(newScale);
}

void BabyMovement::PlayAnimation(std::string_view animationName) {
  if (myAnimation && !myAnimation->IsPlaying(animationName)) myAnimation->Play(animationName);
}

void BabyMovement::PlayNetworkAnimation(std::string_view animationName) {
  if (myAnimation) myAnimation->Play(animationName);
}

void BabyMovement::Move(glm::vec3 destination) {
  TakePartners();
  if (agent) agent->SetDestination(destination);
}

}  // namespace visit
