#include "room/baby/baby_clips.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/transform.h"
#include "platform/media/rendering.h"
#include "room/baby/baby_figure.h"

namespace room {

using platform::ClipKey;
using platform::ClipTrack;
using platform::Euler;
using platform::SceneObject;

namespace {

// ---- The rig, in the baby's own units (origin on the floor, +z forward) ----

// Where the figure puts the body and head, and their sizes.
constexpr glm::vec3 kBodyRest = kBabyBodyRest;
constexpr glm::vec3 kBodyScale = kBabyBodyScale;
constexpr glm::vec3 kHeadRest = kBabyHeadRest;
constexpr glm::vec3 kHeadScale = kBabyHeadScale;

// The upper body turns about the hip, the head about the neck.
const glm::vec3 kHip{0.0f, 0.1f, 0.0f};
const glm::vec3 kNeck{0.0f, 0.66f, 0.0f};
// Shoulders and hip joints of the right side; the left side mirrors x.
const glm::vec3 kShoulder{0.16f, 0.54f, 0.0f};
const glm::vec3 kLegJoint{0.075f, 0.07f, 0.0f};
// Limb capsules (the capsule mesh is 1 tall and 0.5 wide) and the distance
// from the joint to the capsule's centre: short, chubby limbs.
const glm::vec3 kArmScale{0.2f, 0.28f, 0.2f};
const glm::vec3 kLegScale{0.24f, 0.26f, 0.24f};
constexpr float kArmReach = 0.11f;
constexpr float kLegReach = 0.1f;
// Game seconds a clip eases in from the pose before: from sitting to
// crawling and back without a jump.
constexpr float kBlendSeconds = 0.25f;

enum PartId : std::size_t { kBody, kHead, kArmLeft, kArmRight, kLegLeft, kLegRight, kPartCount };
// Each part's name after the baby's part prefix ("Baby" + "_Body").
constexpr std::array<std::string_view, kPartCount> kPartNames{"_Body",      "_Head",     "_Arm_Left",
                                                              "_Arm_Right", "_Leg_Left", "_Leg_Right"};

std::string PartName(std::string_view prefix, std::size_t part) {
  return std::string(prefix) + std::string(kPartNames[part]);
}

// One pose of the rig. Angles in degrees, lengths in the baby's units.
struct Pose {
  glm::vec3 shift{0.0f};  // the hip moves: x to the right, y up, z forward
  glm::vec3 lean{0.0f};   // the upper body turns about the hip (x > 0 leans forward, z sideways)
  glm::vec3 head{0.0f};   // the head turns about the neck (x > 0 nods down, y looks aside, z tilts)
  float breathe = 0.0f;   // the body widens by this fraction
  float squash = 0.0f;    // the body shortens by this fraction (below 0 it stretches)
  // Per side (0 left, 1 right): arm turned forward from hanging down, arm
  // raised outward, leg turned forward from hanging down (90: stretched out front).
  std::array<float, 2> armForward{0.0f, 0.0f};
  std::array<float, 2> armOut{10.0f, 10.0f};
  std::array<float, 2> legForward{90.0f, 90.0f};
  // The whole figure turns about the baby's vertical axis by this much
  // (degrees, > 0 brings +z toward +x): a baby in bed lies along the bed.
  float turn = 0.0f;
};

struct Placement {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

glm::vec3 Side(glm::vec3 right, int side) { return side == 0 ? glm::vec3(-right.x, right.y, right.z) : right; }

// Forward turns about x point a hanging limb (-y) toward +z, hence the sign.
glm::quat LimbTurn(float forward, float out, int side) {
  return Euler(-forward, 0.0f, side == 0 ? -out : out);
}

std::array<Placement, kPartCount> Place(const Pose& p) {
  std::array<Placement, kPartCount> out;
  const glm::quat lean = Euler(p.lean);
  const glm::vec3 hip = kHip + p.shift;
  // Points of the upper body, shortened by the squash, then leaned about the hip.
  const auto upper = [&](glm::vec3 rest) {
    glm::vec3 d = rest - kHip;
    d.y *= 1.0f - p.squash;
    return hip + lean * d;
  };
  out[kBody] = {upper(kBodyRest), lean, kBodyScale * glm::vec3(1.0f + p.breathe, 1.0f - p.squash, 1.0f + p.breathe)};
  const glm::quat head = lean * Euler(p.head);
  out[kHead] = {upper(kNeck) + head * (kHeadRest - kNeck), head, kHeadScale};
  for (int side = 0; side < 2; ++side) {
    const glm::quat arm = lean * LimbTurn(p.armForward[side], p.armOut[side], side);
    out[kArmLeft + side] = {upper(Side(kShoulder, side)) + arm * glm::vec3(0.0f, -kArmReach, 0.0f), arm, kArmScale};
    // Legs hang from the hip itself: they do not lean with the upper body.
    const glm::quat leg = LimbTurn(p.legForward[side], 0.0f, side);
    out[kLegLeft + side] = {Side(kLegJoint, side) + p.shift + leg * glm::vec3(0.0f, -kLegReach, 0.0f), leg,
                            kLegScale};
  }
  if (p.turn != 0.0f) {
    const glm::quat turn = Euler(0.0f, p.turn, 0.0f);
    for (Placement& part : out) {
      part.position = turn * part.position;
      part.rotation = turn * part.rotation;
    }
  }
  return out;
}

// ---- Poses ----

Pose Seated() { return {}; }

Pose Standing() {
  Pose p;
  p.shift = {0.0f, 0.2f, 0.0f};
  p.legForward = {0.0f, 0.0f};
  p.armOut = {14.0f, 14.0f};
  return p;
}

// Half way up or down: squatting, leaning forward, legs under the body.
Pose Squatting(float crouch) {
  Pose p;
  p.shift = {0.0f, 0.125f, 0.04f};
  p.lean = {25.0f, 0.0f, 0.0f};
  p.head = {-15.0f, 0.0f, 0.0f};
  p.squash = 0.06f * crouch;
  p.legForward = {50.0f, 50.0f};
  p.armForward = {30.0f, 30.0f};
  return p;
}

// Leaning over the legs with both hands flat on the floor in front: the
// push that lifts a seated baby onto its feet.
Pose PushingOff() {
  Pose p;
  p.shift = {0.0f, 0.07f, 0.05f};
  p.lean = {45.0f, 0.0f, 0.0f};
  p.head = {-30.0f, 0.0f, 0.0f};
  p.legForward = {70.0f, 70.0f};
  p.armForward = {0.0f, 0.0f};
  p.armOut = {18.0f, 18.0f};
  return p;
}

// Just up: stretched tall, arms out for balance, before settling.
Pose Risen() {
  Pose p = Standing();
  p.shift.y += 0.015f;
  p.squash = -0.05f;
  p.head = {-8.0f, 0.0f, 0.0f};
  p.armOut = {40.0f, 40.0f};
  p.armForward = {20.0f, 20.0f};
  return p;
}

// On hands and knees; `step` (-1..1) moves one arm and the other knee
// forward, `rock` (0..1) carries the weight forward onto the hands between
// steps: the body rocks forward and back and rolls from side to side.
Pose Crawling(float step, float rock) {
  Pose p;
  p.shift = {0.0f, 0.115f + 0.015f * rock, -0.1f + 0.03f * rock};
  p.lean = {68.0f + 5.0f * rock, 0.0f, 6.0f * step};
  p.head = {-50.0f + 6.0f * rock, 0.0f, -3.0f * step};  // looks ahead, nodding with the rock
  p.armForward = {-68.0f + 16.0f * step - 5.0f * rock, -68.0f - 16.0f * step - 5.0f * rock};
  p.armOut = {10.0f, 10.0f};
  p.legForward = {-75.0f - 12.0f * step, -75.0f + 12.0f * step};
  return p;
}

// Lying on the back along the baby's z axis, head toward -z, resting on the
// back of the body and head.
Pose LyingOnBack() {
  Pose p;
  p.shift = {0.0f, 0.15f, 0.3f};
  p.lean = {-90.0f, 0.0f, 0.0f};
  p.head = {0.0f, 20.0f, 0.0f};
  p.armForward = {20.0f, 20.0f};
  p.armOut = {40.0f, 40.0f};
  p.legForward = {80.0f, 80.0f};
  return p;
}

Pose Asleep(float breath) {
  Pose p = LyingOnBack();
  p.head = {0.0f, 35.0f, 0.0f};  // turned aside on the pillow
  p.breathe = 0.06f * breath;
  p.squash = -0.02f * breath;
  p.armOut = {25.0f, 25.0f};
  return p;
}

// On the back with the legs up in the air, ready for a fresh diaper.
Pose LegsUp(float kick) {
  Pose p = LyingOnBack();
  p.head = {-10.0f, 0.0f, 0.0f};
  p.legForward = {150.0f + 18.0f * kick, 150.0f - 18.0f * kick};
  p.armForward = {60.0f - 25.0f * kick, 60.0f + 25.0f * kick};
  p.armOut = {30.0f, 30.0f};
  return p;
}

// ---- Clips as timed poses ----

struct TimedPose {
  double time;  // seconds of clip time
  Pose pose;
};
using Timeline = std::vector<TimedPose>;

Pose With(Pose p, auto change) {
  change(p);
  return p;
}

// A seated baby breathes while it idles: the chest widens and lifts a little.
constexpr float kIdleBreath = 0.04f;

Timeline LookAround(double length, float yaw, float waveArm) {
  const Pose rest = Seated();
  return {{0.0, rest},
          {length * 0.3, With(rest,
                              [&](Pose& p) {
                                p.head = {-5.0f, yaw, yaw * 0.2f};
                                p.lean = {0.0f, 0.0f, -yaw * 0.1f};
                                p.breathe = kIdleBreath;
                                p.armForward[1] = 80.0f * waveArm;
                                p.armOut[1] = 10.0f + 50.0f * waveArm;
                              })},
          {length * 0.6, With(rest,
                              [&](Pose& p) {
                                p.head = {5.0f, -yaw * 0.7f, -yaw * 0.1f};
                                p.lean = {0.0f, 0.0f, yaw * 0.06f};
                                p.armForward[1] = 60.0f * waveArm;
                                p.armOut[1] = 10.0f + 70.0f * waveArm;
                              })},
          {length * 0.85, With(rest, [](Pose& p) { p.breathe = kIdleBreath; })},
          {length, rest}};
}

Timeline Giggle(double length) {
  const Pose rest = Seated();
  const auto up = [](Pose& p) {
    p.shift.y = 0.03f;
    p.squash = -0.04f;
    p.head = {-12.0f, 0.0f, 0.0f};
    p.armForward = {50.0f, 50.0f};
    p.armOut = {45.0f, 45.0f};
  };
  const auto down = [](Pose& p) {
    p.squash = 0.05f;
    p.head = {6.0f, 0.0f, 0.0f};
    p.armForward = {30.0f, 30.0f};
    p.armOut = {30.0f, 30.0f};
  };
  return {{0.0, rest},
          {length * 0.25, With(rest, up)},
          {length * 0.5, With(rest, down)},
          {length * 0.75, With(rest, up)},
          {length, rest}};
}

Timeline HeadTilt(double length) {
  const Pose rest = Seated();
  return {{0.0, rest},
          {length * 0.4, With(rest, [](Pose& p) {
             p.head = {8.0f, 0.0f, 14.0f};
             p.lean = {0.0f, 0.0f, -3.0f};
             p.breathe = kIdleBreath;
           })},
          {length, rest}};
}

Timeline Crawl(double length) {
  return {{0.0, Crawling(-1.0f, 0.0f)},
          {length * 0.25, Crawling(0.0f, 1.0f)},
          {length * 0.5, Crawling(1.0f, 0.0f)},
          {length * 0.75, Crawling(0.0f, 1.0f)},
          {length, Crawling(-1.0f, 0.0f)}};
}

Timeline Drink(double length) {
  const auto sip = [](float pull) {
    Pose p;
    p.lean = {-6.0f, 0.0f, 0.0f};
    p.head = {-16.0f - 8.0f * pull, 0.0f, 0.0f};
    p.breathe = 0.03f * pull;
    p.armForward = {100.0f - 6.0f * pull, 100.0f - 6.0f * pull};
    p.armOut = {-8.0f, -8.0f};
    return p;
  };
  Timeline t{{0.0, Seated()}, {0.3, sip(0.0f)}};
  for (double at = 0.55; at < length - 0.4; at += 0.5) {
    t.push_back({at, sip(1.0f)});
    t.push_back({at + 0.25, sip(0.0f)});
  }
  t.push_back({length, Seated()});
  return t;
}

Timeline Between(double length, const Pose& from, const Pose& via, const Pose& to) {
  return {{0.0, from}, {length * 0.45, via}, {length, to}};
}

// Seated to standing: lean over, push off the floor with both hands, gather
// in a crouch, rise a little too tall, settle.
Timeline StandUp(double length) {
  return {{0.0, Seated()},
          {length * 0.3, PushingOff()},
          {length * 0.55, Squatting(1.0f)},
          {length * 0.8, Risen()},
          {length, Standing()}};
}

// Standing to seated: crouch, sit with a little bump, settle.
Timeline SitDown(double length) {
  return {{0.0, Standing()},
          {length * 0.4, Squatting(1.0f)},
          {length * 0.75, With(Seated(),
                               [](Pose& p) {
                                 p.squash = 0.06f;
                                 p.head = {8.0f, 0.0f, 0.0f};
                                 p.armOut = {22.0f, 22.0f};
                               })},
          {length, Seated()}};
}

Timeline StandStill(double length) {
  const auto sway = [](float s) {
    Pose p = Standing();
    p.lean = {0.0f, 0.0f, 3.0f * s};
    p.head = {0.0f, 6.0f * s, 0.0f};
    return p;
  };
  return {{0.0, sway(0.0f)}, {length * 0.25, sway(1.0f)}, {length * 0.75, sway(-1.0f)}, {length, sway(0.0f)}};
}

Timeline Walk(double length) {
  // `step` -1..1: which foot is ahead; `lift`: the hip's rise, metres. The
  // body dips onto each wide stance and rises as the legs pass, rolling
  // over the foot it stands on.
  const auto stride = [](float step, float lift) {
    const float reach = std::abs(step);
    Pose p = Standing();
    p.shift += glm::vec3(0.02f * step, lift, 0.0f);
    p.squash = 0.04f * reach;
    p.lean = {5.0f * reach, 0.0f, -7.0f * step};
    p.head = {-5.0f * reach, 0.0f, 5.0f * step};
    p.legForward = {25.0f * step, -25.0f * step};
    p.armForward = {-22.0f * step, 22.0f * step};
    p.armOut = {14.0f + 10.0f * reach, 14.0f + 10.0f * reach};
    return p;
  };
  return {{0.0, stride(0.0f, 0.0f)},
          {length * 0.25, stride(1.0f, -0.02f)},
          {length * 0.5, stride(0.0f, 0.012f)},
          {length * 0.75, stride(-1.0f, -0.02f)},
          {length, stride(0.0f, 0.0f)}};
}

// In bed the baby lies along the bed with its head on the pillow, at the
// baby's own +x (the bed is set square to it, its pillow toward the room,
// so the bedtime camera sees the face), and rests on the mattress and the
// pillow, just under the baby's origin.
constexpr float kInBedTurn = -90.0f;
constexpr float kInBedSink = 0.18f;

Pose InBed(Pose p) {
  p.turn = kInBedTurn;
  p.shift.y -= kInBedSink;
  return p;
}

Timeline Sleep(double length) {
  return {{0.0, InBed(Asleep(0.0f))},
          {length * 0.3, InBed(Asleep(1.0f))},
          {length * 0.5, InBed(Asleep(0.0f))},
          {length * 0.8, InBed(Asleep(1.0f))},
          {length, InBed(Asleep(0.0f))}};
}

Timeline Kicking(double length) {
  return {{0.0, LegsUp(0.0f)}, {length * 0.25, LegsUp(1.0f)}, {length * 0.75, LegsUp(-1.0f)}, {length, LegsUp(0.0f)}};
}

// Sitting, leaned back on the way down to lying or up from it.
Pose Reclining() {
  return With(Seated(), [](Pose& p) {
    p.shift.y = 0.05f;
    p.lean.x = -40.0f;
    p.armOut = {35.0f, 35.0f};
  });
}

// Lengths match the room's clip list; the keys are spread over them.
Timeline ClipTimeline(std::string_view clip) {
  if (clip == "Idle_0") return LookAround(1.0, 30.0f, 0.0f);
  if (clip == "Idle_1") return Giggle(1.0);
  if (clip == "Idle_2") return HeadTilt(0.6);
  if (clip == "Idle_3") return LookAround(1.2, -24.0f, 1.0f);
  if (clip == "Movement") return Crawl(1.0);
  if (clip == "Milking") return Drink(3.0);
  if (clip == "Walking_Phase_0") return StandUp(0.9);
  if (clip == "Walking_Phase_1") return StandStill(0.6);
  if (clip == "Walking_Phase_2") return Walk(0.8);
  if (clip == "Walking_Phase_3") return SitDown(0.9);
  if (clip == "Sleep_Phase_0") return Between(0.9, Seated(), InBed(Reclining()), InBed(Asleep(0.0f)));
  if (clip == "Sleep_Phase_1") return Sleep(1.5);
  if (clip == "Sleep_Phase_2") return Between(0.6, InBed(Asleep(0.0f)), InBed(Reclining()), Seated());
  if (clip == "Change_Diapers_Phase_0") return Between(0.4, Seated(), LyingOnBack(), LegsUp(0.0f));
  if (clip == "Change_Diapers_Phase_1") return Kicking(0.6);
  if (clip == "Change_Diapers_Phase_2") return Between(0.4, LegsUp(0.0f), LyingOnBack(), Seated());
  return {};
}

}  // namespace

std::vector<ClipTrack> BabyClipTracks(std::string_view clip, std::string_view partPrefix) {
  const Timeline timeline = ClipTimeline(clip);
  if (timeline.empty()) return {};
  const std::array<Placement, kPartCount> rest = Place(Seated());
  std::vector<ClipTrack> tracks(kPartCount);
  for (std::size_t part = 0; part < kPartCount; ++part) {
    ClipTrack& track = tracks[part];
    track.path = PartName(partPrefix, part);
    track.smooth = true;
    for (const TimedPose& key : timeline) {
      const Placement at = Place(key.pose)[part];
      track.position.push_back({key.time, at.position - rest[part].position});
      track.rotation.push_back({key.time, platform::EulerAngles(at.rotation * glm::inverse(rest[part].rotation))});
      track.scale.push_back({key.time, at.scale / rest[part].scale});
    }
  }
  return tracks;
}

platform::Status AddBabyClipTracks(platform::ClipPlayer& player, std::string_view partPrefix) {
  player.blendSeconds = kBlendSeconds;
  for (const platform::ClipInfo& c : player.clips()) {
    std::vector<ClipTrack> tracks = BabyClipTracks(c.name, partPrefix);
    if (tracks.empty()) continue;
    if (platform::Status s = player.SetTracks(c.name, std::move(tracks)); !s) return s;
  }
  return platform::Status::Ok();
}

std::vector<SceneObject*> BuildBabyLimbs(platform::Engine& engine, SceneObject& baby, std::string_view prefix,
                                         glm::vec4 skin) {
  const std::array<Placement, kPartCount> rest = Place(Seated());
  std::vector<SceneObject*> limbs;
  for (std::size_t part = kArmLeft; part < kPartCount; ++part) {
    SceneObject& limb = engine.CreateObject(PartName(prefix, part), &baby);
    limbs.push_back(&limb);
    limb.transform().SetLocalPosition(rest[part].position);
    limb.transform().SetLocalRotation(rest[part].rotation);
    limb.transform().SetLocalScale(rest[part].scale);
    auto& r = limb.Add<platform::Renderer>();
    r.mesh = platform::MeshKind::Capsule;
    r.material.color = skin;
    r.material.mainTexture = "baby_skin";
  }
  return limbs;
}

}  // namespace room
