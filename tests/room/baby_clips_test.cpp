// The baby's clip tracks in the room scene: every clip moves the drawn parts
// only, clips that follow each other meet in the same pose, no pose reaches
// far outside the touch capsule, and no part sinks into the floor nor a hand
// or foot into the body.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "platform/media/rendering.h"
#include "platform/physics/shapes3d.h"
#include "room/baby/baby_clips.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::ClipInfo;
using platform::ClipPlayer;
using platform::ClipTrack;

using testing::kDt;

class BabyClipsTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    LoadRoom(kDt);
    baby = engine->Find(MainPrefs::GAMEOBJECT_BABY);
    ASSERT_NE(baby, nullptr);
    player = baby->Get<ClipPlayer>();
    ASSERT_NE(player, nullptr);
  }
  const ClipInfo& Clip(std::string_view name) const {
    for (const ClipInfo& c : player->clips())
      if (c.name == name) return c;
    ADD_FAILURE() << "no clip " << name;
    return player->clips().front();
  }

  platform::SceneObject* baby = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(BabyClipsTest, EveryClipMovesOnlyDrawnPartsWithoutColliders) {
  EXPECT_EQ(player->livePartCount(), player->partCount()) << "every part named by a track is found";
  for (const ClipInfo& clip : player->clips()) {
    if (clip.name.empty()) continue;
    SCOPED_TRACE(clip.name);
    EXPECT_FALSE(clip.tracks.empty());
    for (const ClipTrack& track : clip.tracks) {
      platform::SceneObject* part = baby->FindChild(track.path);
      ASSERT_NE(part, nullptr) << track.path;
      EXPECT_NE(part->Get<platform::Renderer>(), nullptr) << track.path << " is drawn";
      EXPECT_EQ(part->Get<platform::CapsuleShape>(), nullptr) << track.path << " must not move a touch shape";
      EXPECT_EQ(part->GetInChildren<platform::Camera>(true), nullptr) << track.path << " must not move a view";
      EXPECT_NE(track.path, MainPrefs::GAMEOBJECT_SHADOW) << "the baby places its shadow itself";
    }
  }
  EXPECT_TRUE(BabyClipTracks("Nobody").empty());
}

// The value of every key list of a clip at a time, in track order.
std::vector<glm::vec3> PoseAt(const ClipInfo& clip, double time) {
  std::vector<glm::vec3> out;
  for (const ClipTrack& t : clip.tracks) {
    out.push_back(platform::SampleKeys(t.position, time, t.smooth, glm::vec3(0.0f)));
    const glm::quat q = platform::SampleRotationKeys(t.rotation, time, t.smooth);
    out.push_back(glm::vec3(q.x, q.y, q.z) * (q.w < 0.0f ? -1.0f : 1.0f));
    out.push_back(platform::SampleKeys(t.scale, time, t.smooth, glm::vec3(1.0f)));
  }
  return out;
}

struct Seam {
  const char* before;  // this clip's last pose...
  const char* after;   // ...is this clip's first
};

TEST_F(BabyClipsTest, ClipsThatFollowEachOtherMeetInTheSamePose) {
  const Seam seams[] = {
      // Replayed back to back while the state lasts.
      {"Movement", "Movement"},
      {"Walking_Phase_1", "Walking_Phase_1"},
      {"Walking_Phase_2", "Walking_Phase_2"},
      {"Sleep_Phase_1", "Sleep_Phase_1"},
      {"Change_Diapers_Phase_1", "Change_Diapers_Phase_1"},
      // Seated idles follow each other in any order.
      {"Idle_0", "Idle_1"},
      {"Idle_1", "Idle_2"},
      {"Idle_2", "Idle_3"},
      {"Idle_3", "Idle_0"},
      // Standing up, walking and stopping, sitting down.
      {"Walking_Phase_0", "Walking_Phase_1"},
      {"Walking_Phase_0", "Walking_Phase_2"},
      {"Walking_Phase_1", "Walking_Phase_2"},
      {"Walking_Phase_2", "Walking_Phase_1"},
      {"Walking_Phase_2", "Walking_Phase_3"},
      {"Walking_Phase_3", "Idle_0"},
      // Going to sleep and waking.
      {"Sleep_Phase_0", "Sleep_Phase_1"},
      {"Sleep_Phase_1", "Sleep_Phase_2"},
      {"Sleep_Phase_2", "Idle_0"},
      // The diaper change.
      {"Change_Diapers_Phase_0", "Change_Diapers_Phase_1"},
      {"Change_Diapers_Phase_1", "Change_Diapers_Phase_2"},
      {"Change_Diapers_Phase_2", "Idle_0"},
      {"Milking", "Idle_0"},
  };
  for (const Seam& s : seams) {
    SCOPED_TRACE(std::string(s.before) + " -> " + s.after);
    const ClipInfo& before = Clip(s.before);
    const ClipInfo& after = Clip(s.after);
    const std::vector<glm::vec3> end = PoseAt(before, before.lengthSeconds);
    const std::vector<glm::vec3> start = PoseAt(after, 0.0);
    ASSERT_EQ(end.size(), start.size());
    for (std::size_t i = 0; i < end.size(); ++i)
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(end[i][axis], start[i][axis], 1e-3f) << "value " << i;
  }
}

TEST_F(BabyClipsTest, PosesStayNearTheTouchCapsule) {
  const platform::SceneObject* touch = baby->FindChild(MainPrefs::GAMEOBJECT_BABY_BODY);
  ASSERT_NE(touch, nullptr);
  const glm::vec3 axis = touch->transform().localPosition();
  // Only this test plays clips from here on.
  baby->Get<MainBaby>()->SetEnabled(false);
  player->blendSeconds = 0.0f;
  for (const ClipInfo& clip : player->clips()) {
    if (clip.name.empty()) continue;
    SCOPED_TRACE(clip.name);
    ASSERT_TRUE(player->Play(clip.name));
    const float step = static_cast<float>(clip.lengthSeconds / clip.speed / 8.0);
    for (int i = 0; i <= 8; ++i) {
      for (const ClipTrack& t : clip.tracks) {
        // Part centres: the parts are small, so this bounds the drawn baby.
        const glm::vec3 at = baby->FindChild(t.path)->transform().localPosition();
        EXPECT_LT(std::hypot(at.x - axis.x, at.z - axis.z), 0.6f) << t.path << " at step " << i;
        EXPECT_GT(at.y, IsInBedClip(clip.name) ? -kBabyMattressBelow : 0.0f)
            << t.path << " stays above the floor at step " << i;
        EXPECT_LT(at.y, 1.2f) << t.path << " at step " << i;
      }
      engine->RunFrame(step);
    }
  }
}

// ---- Shapes of the drawn parts, in the baby's own units ----

// The lowest point of a part drawn as a sphere or a bead (diameter 1) or a capsule
// (1 tall, 0.5 wide) under the placement `m`: the centre less the reach of
// the axis and of the rounded ends along y.
float LowestY(const glm::mat4& m, platform::MeshKind mesh) {
  const glm::vec3 rowY(m[0][1], m[1][1], m[2][1]);  // how far each local axis reaches along y
  if (mesh == platform::MeshKind::Capsule) return m[3][1] - std::abs(m[1][1]) * 0.25f - glm::length(rowY) * 0.25f;
  return m[3][1] - glm::length(rowY) * 0.5f;
}

// Whether the local point `p` of the capsule mesh lies inside it.
bool InsideCapsule(glm::vec3 p) {
  const glm::vec3 onAxis(0.0f, std::clamp(p.y, -0.25f, 0.25f), 0.0f);
  return glm::distance(p, onAxis) < 0.25f;
}

TEST_F(BabyClipsTest, NoPartSinksIntoTheFloorAndNoHandOrFootIntoTheBody) {
  baby->Get<MainBaby>()->SetEnabled(false);
  player->blendSeconds = 0.0f;
  std::vector<platform::SceneObject*> drawn;  // every part of the figure
  std::vector<platform::SceneObject*> ends;   // hands and feet
  for (const auto& o : engine->objects()) {
    const platform::Renderer* r = o->Get<platform::Renderer>();
    if (!r || o->name().rfind("Baby_", 0) != 0 || o.get() == baby) continue;
    bool under = false;
    for (const platform::SceneObject* up = o->parent(); up; up = up->parent()) under |= up == baby;
    if (!under || (r->mesh != platform::MeshKind::Sphere && r->mesh != platform::MeshKind::Bead &&
                   r->mesh != platform::MeshKind::Capsule))
      continue;
    drawn.push_back(o.get());
    if (o->name().find("_Hand_") != std::string::npos || o->name().find("_Foot_") != std::string::npos)
      ends.push_back(o.get());
  }
  ASSERT_EQ(ends.size(), 4u) << "two hands and two feet";
  const platform::SceneObject* body = baby->FindChild("Baby_Body");
  ASSERT_NE(body, nullptr);
  for (const ClipInfo& clip : player->clips()) {
    if (clip.name.empty()) continue;
    SCOPED_TRACE(clip.name);
    ASSERT_TRUE(player->Play(clip.name));
    const float floor = IsInBedClip(clip.name) ? -kBabyMattressBelow : 0.0f;  // the mattress in bed
    constexpr int kSteps = 24;
    const float step = static_cast<float>(clip.lengthSeconds / clip.speed / kSteps);
    for (int i = 0; i <= kSteps; ++i) {
      const glm::mat4 toBaby = baby->transform().worldToLocal();
      for (const platform::SceneObject* part : drawn)
        EXPECT_GT(LowestY(toBaby * part->transform().localToWorld(), part->Get<platform::Renderer>()->mesh),
                  floor - 0.01f)
            << part->name() << " sinks into the floor at step " << i;
      const glm::mat4 toBody = body->transform().worldToLocal();
      for (const platform::SceneObject* end : ends)
        EXPECT_FALSE(InsideCapsule(toBody * glm::vec4(end->transform().position(), 1.0f)))
            << end->name() << " passes through the body at step " << i;
      engine->RunFrame(step);
    }
  }
}

}  // namespace
}  // namespace room

namespace room {
namespace {

// A baby asleep lies in its bed, not across it: along the bed with its head
// on the pillow, every part over the mattress and none under its top.
class InBedTest : public testing::RoomFixture {};

TEST_F(InBedTest, TheSleepingBabyLiesAlongTheBedWithItsHeadOnThePillow) {
  engine->prefs().SetInt(MainPrefs::PREFS_SLEEP, 1);
  LoadRoom(kDt);
  Frames(240, kDt);  // lying down, then sleeping
  ASSERT_TRUE(engine->Find(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>()->isSleeping);
  const glm::mat4 toBed = engine->Find("Bed")->transform().worldToLocal();
  const auto inBed = [&](std::string_view name) {
    const platform::SceneObject* o = engine->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? glm::vec3(toBed * glm::vec4(o->transform().position(), 1.0f)) : glm::vec3(0.0f);
  };
  const platform::Transform& mattress = engine->Find("Bed_Mattress")->transform();
  const glm::vec3 half = mattress.localScale() / 2.0f;
  const float mattressTop = mattress.localPosition().y + half.y;
  const platform::Transform& pillow = engine->Find("Bed_Pillow")->transform();

  const glm::vec3 head = inBed("Baby_Head");
  EXPECT_NEAR(head.x, pillow.localPosition().x, pillow.localScale().x / 2.0f) << "the head on the pillow";
  EXPECT_NEAR(head.z, pillow.localPosition().z, pillow.localScale().z / 2.0f);
  for (const char* part :
       {"Baby_Head", "Baby_Body", "Baby_Arm_Left", "Baby_Arm_Right", "Baby_Leg_Left", "Baby_Leg_Right"}) {
    SCOPED_TRACE(part);
    const glm::vec3 at = inBed(part);
    EXPECT_LT(std::abs(at.x), half.x - 0.1f) << "within the bed's length";
    EXPECT_LT(std::abs(at.z), half.z - 0.1f) << "within its width";
    EXPECT_GT(at.y, mattressTop) << "over the mattress";
    EXPECT_LT(at.y, mattressTop + 0.35f) << "and lying on it";
  }
  EXPECT_GT(inBed("Baby_Leg_Left").x, inBed("Baby_Body").x) << "the feet toward the bed's foot";
}

}  // namespace
}  // namespace room
