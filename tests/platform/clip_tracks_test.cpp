// Clip tracks: keys sampled in game time move the parts of the player's
// object as offsets from their rest pose.
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "frame_steps.h"
#include "platform/core/transform.h"
#include "platform/media/clips.h"

namespace platform {
namespace {

using test_steps::kExactFrame;

// Frames of 1/64 s add up exactly in binary, so clip times are exact sums.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Same rotation (q and -q are the same turn).
void ExpectSameTurn(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
  // For unit quaternions the absolute dot product is the cosine of half the angle between the two
  // turns, and the sign falls away with abs. A tolerance of 1e-4 lets turns up to about 1.6
  // degrees apart pass.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kEps) << what;
}

// ---------------------------------------------------------------- sampling

struct SampleCase {
  double time;
  bool smooth;
  glm::vec3 expected;
};

TEST(ClipKeysTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
  // A jump at t = 1 (two keys at the same time) and a ramp to t = 3.
  const std::vector<ClipKey> keys{{0.0, {0, 0, 0}}, {1.0, {2, 0, 0}}, {1.0, {2, 10, 0}}, {3.0, {2, 14, 4}}};
  // Worked example for t = 2: it lies half way from the later key at 1, (2, 10, 0), to the key at
  // 3, (2, 14, 4), which gives (2, 12, 2). The smooth case has u = 0.25, eased to 0.15625, and
  // 0.15625 * 2 = 0.3125.
  const SampleCase cases[] = {
      {-1.0, false, {0, 0, 0}},   // before the first key: the first
      {0.0, false, {0, 0, 0}},    // at a key
      {0.5, false, {1, 0, 0}},    // half way
      {0.25, true, {0.3125f, 0, 0}},  // smooth step: 3u^2 - 2u^3 at u = 1/4
      {0.5, true, {1, 0, 0}},     // the middle is the same eased or not
      {1.0, false, {2, 10, 0}},   // at a jump: the later key
      {2.0, false, {2, 12, 2}},
      {3.0, false, {2, 14, 4}},   // the last key
      {99.0, false, {2, 14, 4}},  // after it: held
  };
  // The fallback of 7 appears in none of the wanted values, so a sampler that returned it although
  // there are keys would fail.
  for (const SampleCase& c : cases)
    ExpectNear(SampleKeys(keys, c.time, c.smooth, glm::vec3(7.0f)), c.expected,
               "t=" + std::to_string(c.time) + (c.smooth ? " smooth" : ""));
  ExpectNear(SampleKeys({}, 1.0, false, glm::vec3(7.0f)), glm::vec3(7.0f), "no keys: the fallback");
  // The key's time is 2 and the sample is taken at 0, so a lone key counts before its time too.
  ExpectNear(SampleKeys({{2.0, {1, 2, 3}}}, 0.0, false, {}), {1, 2, 3}, "a single key holds everywhere");
}

TEST(ClipKeysTest, RotationsSlerpTheShortWay) {
  // Rotation keys hold angles in degrees about x, y and z. They are sampled as turns, not by
  // averaging the three numbers.
  const std::vector<ClipKey> quarter{{0.0, {0, 0, 0}}, {1.0, {0, 90, 0}}};
  ExpectSameTurn(SampleRotationKeys(quarter, 0.5, false), Euler(0, 45, 0), "half of a quarter turn");
  ExpectSameTurn(SampleRotationKeys(quarter, 2.0, false), Euler(0, 90, 0), "held after the last key");
  // 350 to 10 degrees passes through 0, not through 180.
  const std::vector<ClipKey> across{{0.0, {0, 350, 0}}, {1.0, {0, 10, 0}}};
  // glm's quaternion constructor takes w first, so this is the turn by nothing.
  ExpectSameTurn(SampleRotationKeys(across, 0.5, false), glm::quat(1, 0, 0, 0), "across 0 degrees");
  ExpectSameTurn(SampleRotationKeys({}, 0.5, false), glm::quat(1, 0, 0, 0), "no keys: no turn");
}

// ---------------------------------------------------------------- players

const glm::vec3 kBodyRest{0.0f, 0.35f, 0.0f};
// The hat rests away from the origin, turned and at double size. A key taken as a final value and
// not as a change from rest would therefore give a visibly different pose.
const glm::vec3 kHatRest{0.0f, 0.5f, 0.0f};
const glm::quat kHatRestTurn = Euler(0, 30, 0);
const glm::vec3 kHatRestScale{2.0f, 2.0f, 2.0f};

// Clips of the fixture: "Bob" loops the body up and down, "Nod" turns and
// stretches the hat (a grandchild), "Still" has no tracks.
std::vector<ClipTrack> BobTracks() {
  // After the path come the position, rotation and scale keys. The body rises to 0.1 at half time
  // and is back at 1.0, so the loop closes without a jump.
  ClipTrack body{"Body", {{0.0, {0, 0, 0}}, {0.5, {0, 0.1f, 0}}, {1.0, {0, 0, 0}}}, {}, {}, false};
  return {body};
}
std::vector<ClipTrack> NodTracks() {
  // The path runs from the player's object down through the names of the children. Turns are
  // degrees added to the rest turn, and scales are factors on the rest scale, so a scale key of 1
  // leaves the size alone.
  ClipTrack hat{"Head/Hat", {}, {{0.0, {0, 0, 0}}, {1.0, {0, 60, 0}}}, {{0.0, {1, 1, 1}}, {1.0, {1.5f, 1, 1}}}, false};
  return {hat};
}

class ClipTracksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetSceneList({{0, "Room", [this](Engine& e) {
                            baby = &e.CreateObject("Baby");
                            player = &baby->Add<ClipPlayer>();
                            ASSERT_TRUE(player->AddClip("Bob", 1.0, /*loop=*/true));
                            ASSERT_TRUE(player->AddClip("Nod", 1.0));
                            ASSERT_TRUE(player->AddClip("Still", 1.0));
                            // Set before the parts exist: they are found once the player is live.
                            ASSERT_TRUE(player->SetTracks("Bob", BobTracks()));
                            ASSERT_TRUE(player->SetTracks("Nod", NodTracks()));
                            e.CreateObject("Body", baby).transform().SetLocalPosition(kBodyRest);
                            SceneObject& head = e.CreateObject("Head", baby);
                            SceneObject& hat = e.CreateObject("Hat", &head);
                            hat.transform().SetLocalPosition(kHatRest);
                            hat.transform().SetLocalRotation(kHatRestTurn);
                            hat.transform().SetLocalScale(kHatRestScale);
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void RunSeconds(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kExactFrame + 0.5); i < n; ++i) engine.RunFrame(kExactFrame);
  }
  static Transform& Part(SceneObject& root, std::string_view path) { return root.FindChild(path)->transform(); }
  Transform& Body() { return Part(*baby, "Body"); }
  Transform& Hat() { return Part(*baby, "Head/Hat"); }
  glm::vec3 BodyAt(float offsetY) const { return kBodyRest + glm::vec3(0, offsetY, 0); }

  Engine engine;
  SceneObject* baby = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipTracksTest, KeysAreOffsetsFromTheRestPose) {
  // The body and the hat count, one for each distinct path in the tracks. The head is just a step
  // on the way to the hat.
  ASSERT_EQ(player->livePartCount(), 2u);
  ASSERT_TRUE(player->Play("Nod"));
  RunSeconds(0.5);
  ExpectNear(Hat().localPosition(), kHatRest, "no position keys: at rest");
  // Half way through the nod the turn is 30 degrees. Both turns are about the y axis, so the
  // product is the same in either order.
  ExpectSameTurn(Hat().localRotation(), Euler(0, 30, 0) * kHatRestTurn, "half of 60 degrees on top of the rest turn");
  ExpectNear(Hat().localScale(), {2.5f, 2.0f, 2.0f}, "factor 1.25 on the rest scale");
  // This makes 2.5 s in all for a clip of 1 s that does not loop, so the pose must stay at the
  // last key and not return to rest.
  RunSeconds(2.0);
  EXPECT_FALSE(player->isPlaying());
  ExpectSameTurn(Hat().localRotation(), Euler(0, 60, 0) * kHatRestTurn, "an ended clip leaves its last pose");
  ExpectNear(Hat().localScale(), {3.0f, 2.0f, 2.0f}, "an ended clip leaves its last pose");
}

// The seconds count from the play, not from the case before.
struct LoopCase {
  double seconds;
  float offsetY;
};

TEST_F(ClipTracksTest, LoopingClipWraps) {
  ASSERT_TRUE(player->Play("Bob"));
  ExpectNear(Body().localPosition(), BodyAt(0.0f), "posed at time 0 on play");
  double at = 0.0;
  // Past the first second the clip time is what is left after whole rounds: 1.25 gives 0.25 and
  // offset 0.05, 2.5 gives 0.5 and offset 0.1, and 3.75 gives 0.75, on the way down at 0.05.
  for (const LoopCase c : {LoopCase{0.25, 0.05f}, LoopCase{0.5, 0.1f}, LoopCase{1.0, 0.0f}, LoopCase{1.25, 0.05f},
                           LoopCase{2.5, 0.1f}, LoopCase{3.75, 0.05f}}) {
    // Runs just the difference to the case before, because the clip keeps playing through all the
    // cases.
    RunSeconds(c.seconds - at);
    at = c.seconds;
    ExpectNear(Body().localPosition(), BodyAt(c.offsetY), "after " + std::to_string(c.seconds) + " s");
  }
}

TEST_F(ClipTracksTest, SwitchingClipsPutsOtherPartsBackToRest) {
  player->Play("Bob");
  // Stops at the top of the bob, where the body is furthest from rest, so a body left in place by
  // the switch would be noticed.
  RunSeconds(0.5);
  ExpectNear(Body().localPosition(), BodyAt(0.1f), "bobbing");
  player->Play("Nod");
  // No frame has run since the play, so Play itself must put the parts the new clip does not move
  // back to rest.
  ExpectNear(Body().localPosition(), kBodyRest, "Nod has no body track");
  RunSeconds(0.5);
  ExpectNear(Body().localPosition(), kBodyRest, "and keeps it at rest");
  player->Play("Still");
  // Here too the hat must be at rest before the next frame. It was half way through its nod when
  // the clip changed.
  ExpectSameTurn(Hat().localRotation(), kHatRestTurn, "a clip without tracks rests every part");
  ExpectNear(Hat().localScale(), kHatRestScale, "a clip without tracks rests every part");
}

TEST_F(ClipTracksTest, BlendEasesFromThePoseBeforeInGameTime) {
  player->Play("Bob");
  RunSeconds(0.5);
  // Set after the bob was started, so that play was immediate and the switches from here on are
  // eased over half a second.
  player->blendSeconds = 0.5f;
  player->Play("Nod");
  ExpectNear(Body().localPosition(), BodyAt(0.1f), "nothing jumps at the play");
  ExpectSameTurn(Hat().localRotation(), kHatRestTurn, "nothing jumps at the play");
  RunSeconds(0.25);
  // 0.25 s of a 0.5 s blend is u = 0.5, which the smooth step leaves at 0.5, so half of the 0.1
  // offset remains.
  ExpectNear(Body().localPosition(), BodyAt(0.05f), "half way back to rest (the smooth step's middle)");
  // The new clip runs during the blend, so the target moves as well: at 0.25 s the nod is at 15
  // degrees, and half way there from rest is 7.5.
  ExpectSameTurn(Hat().localRotation(), Euler(0, 7.5f, 0) * kHatRestTurn, "half way to the nod's 15 degrees at 0.25 s");
  RunSeconds(0.25);
  ExpectNear(Body().localPosition(), kBodyRest, "eased in");
  ExpectSameTurn(Hat().localRotation(), Euler(0, 30, 0) * kHatRestTurn, "the clip's own pose from here");

  player->Play("Bob");
  // The blend back to the bob has just begun with the hat at 30 degrees. The second that follows
  // is twice the blend's length, so a blend that ignored the clip's speed would have brought the
  // hat to rest.
  player->SetSpeed("Bob", 0.0f);
  RunSeconds(1.0);
  ExpectSameTurn(Hat().localRotation(), Euler(0, 30, 0) * kHatRestTurn, "speed 0 holds the blend too");
}

TEST_F(ClipTracksTest, SpeedAndTimeScaleSetHowFastPartsMove) {
  player->SetSpeed("Bob", 0.5f);
  player->Play("Bob");
  // 0.5 s at half speed is 0.25 s of clip time, half way up to 0.1.
  RunSeconds(0.5);
  ExpectNear(Body().localPosition(), BodyAt(0.05f), "half speed: 0.25 s of clip time");

  // A second at speed 0 must add nothing to the clip time, which stays at 0.25 s.
  player->SetSpeed("Bob", 0.0f);
  RunSeconds(1.0);
  ExpectNear(Body().localPosition(), BodyAt(0.05f), "speed 0 holds the pose");

  player->SetSpeed("Bob", 1.0f);
  // The speed is back at 1 here, so the time scale alone is what holds the pose.
  engine.time().SetTimeScale(0.0f);
  RunSeconds(1.0);
  ExpectNear(Body().localPosition(), BodyAt(0.05f), "time scale 0 holds the pose");
  engine.time().SetTimeScale(1.0f);
  // 0.25 s from before the two stops plus 0.25 s now makes 0.5 s, the top of the bob. Any clip
  // time gained while it stood would give another height.
  RunSeconds(0.25);
  ExpectNear(Body().localPosition(), BodyAt(0.1f), "and it goes on from there");
}

TEST_F(ClipTracksTest, RemovedPartIsSkippedAndOthersStillMove) {
  // The bob also gets the hat's track here, so one part is left to move after the body is gone.
  ASSERT_TRUE(player->SetTracks("Bob", {BobTracks()[0], NodTracks()[0]}));
  player->Play("Bob");
  engine.Remove(*baby->FindChild("Body"));
  RunSeconds(0.5);
  EXPECT_EQ(baby->FindChild("Body"), nullptr);
  // Two parts were found for the player, and the count leaves out the removed one.
  EXPECT_EQ(player->livePartCount(), 1u);
  ExpectSameTurn(Hat().localRotation(), Euler(0, 30, 0) * kHatRestTurn, "the hat still turns");
  player->Play("Nod");
  // Neither the nod nor this clip has a body track, so both plays try to rest the body. The player
  // has to notice that it is gone and not write to it.
  player->Play("Still");  // rests every part, the removed one included
  RunSeconds(0.5);
  SUCCEED() << "no part was touched after its removal";
}

TEST_F(ClipTracksTest, PartsAddedLaterAreFoundOnTheNextPlay) {
  ASSERT_TRUE(player->AddClip("Wave", 1.0));
  // A single key at time 0 holds its offset of 1 along x for the whole clip, so the pose is the
  // same whenever it is looked at.
  ClipTrack arm{"Arm", {{0.0, {1, 0, 0}}}, {}, {}, false};
  ASSERT_TRUE(player->SetTracks("Wave", {arm}));
  player->Play("Wave");
  EXPECT_EQ(player->livePartCount(), 2u) << "no arm yet";
  SceneObject& made = engine.CreateObject("Arm", baby);
  made.transform().SetLocalPosition({0, 2, 0});
  // Parts that were not found are looked for again on a play, even when the same clip is already
  // running.
  player->Play("Wave");
  // The rest pose is the one the arm has at this play, (0, 2, 0), and the key's offset comes on
  // top of it: (1, 2, 0).
  ExpectNear(made.transform().localPosition(), {1, 2, 0}, "found with its rest pose at that play");
  EXPECT_EQ(player->livePartCount(), 3u);
}

TEST_F(ClipTracksTest, CopyAnimatesItsOwnParts) {
  player->Play("Bob");
  // At 0.25 s the body is 0.05 above rest. A copy that took this pose as its rest would later
  // reach 0.15 and not the 0.1 wanted below.
  RunSeconds(0.25);  // the original is posed when copied
  // The copy stands 5 to the side, but the checks compare local positions, which do not depend on
  // where the copy stands.
  SceneObject& copy = engine.Copy(*baby, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_EQ(copy.name(), "Baby(Clone)");
  ClipPlayer* copied = copy.Get<ClipPlayer>();
  ASSERT_NE(copied, nullptr);
  player->Play("Nod");  // the original's body goes back to rest and stays there
  // Original and copy play different clips from here, so a copy still bound to the original's
  // parts would show up in the body or in the hat.
  copied->Play("Bob");
  RunSeconds(0.5);
  ExpectNear(Part(copy, "Body").localPosition(), BodyAt(0.1f), "the copy bobs from the original's rest pose");
  ExpectNear(Body().localPosition(), kBodyRest, "the original's body is not moved by the copy");
  ExpectSameTurn(Part(copy, "Head/Hat").localRotation(), kHatRestTurn, "the copy's hat is not moved by the original");
  ExpectSameTurn(Hat().localRotation(), Euler(0, 30, 0) * kHatRestTurn, "the original nods");

  SceneObject& templ = engine.CreateTemplate("Doll");
  // The template's player is set up but not played. The copy made from it has to take over clip
  // and tracks and then find its own body.
  auto& dormant = templ.Add<ClipPlayer>();
  ASSERT_TRUE(dormant.AddClip("Bob", 1.0, true));
  ASSERT_TRUE(dormant.SetTracks("Bob", BobTracks()));
  engine.CreateObject("Body", &templ).transform().SetLocalPosition({0, 1, 0});
  SceneObject& doll = engine.Copy(templ, {}, glm::quat(1, 0, 0, 0));
  doll.Get<ClipPlayer>()->Play("Bob");
  RunSeconds(0.5);
  // The template's body rests at height 1, so the top of the bob is 1 + 0.1. The template's own
  // body must still be at 1.
  ExpectNear(Part(doll, "Body").localPosition(), {0, 1.1f, 0}, "a template's copy finds its own parts");
  ExpectNear(Part(templ, "Body").localPosition(), {0, 1, 0}, "the template stays as made");
}

struct BadTracks {
  const char* why;
  const char* clip;
  std::vector<ClipTrack> tracks;
};

TEST_F(ClipTracksTest, BadTracksGetAStatusAndChangeNothing) {
  const double nan = std::nan("");
  const float inf = INFINITY;
  // Each entry breaks a single rule, so a refusal can have one cause alone. The bad times and
  // values are spread over position, rotation and scale keys, and all three lists have to be
  // checked.
  const BadTracks cases[] = {
      {"unknown clip", "Jump", BobTracks()},
      {"empty path", "Bob", {ClipTrack{"", {{0.0, {}}}, {}, {}, false}}},
      {"two tracks for one part", "Bob", {BobTracks()[0], BobTracks()[0]}},
      {"keys out of order", "Bob", {ClipTrack{"Body", {{1.0, {}}, {0.5, {}}}, {}, {}, false}}},
      {"time not a number", "Bob", {ClipTrack{"Body", {}, {{nan, {}}}, {}, false}}},
      {"negative time", "Bob", {ClipTrack{"Body", {}, {}, {{-0.1, {1, 1, 1}}}, false}}},
      {"value not finite", "Bob", {ClipTrack{"Body", {}, {{0.0, {0, inf, 0}}}, {}, false}}},
  };
  for (const BadTracks& c : cases) {
    // A refusal comes back as a status, and the clip's earlier tracks must survive it. Playing the
    // bob below shows that they are still in use.
    const Status s = player->SetTracks(c.clip, c.tracks);
    EXPECT_FALSE(s.ok()) << c.why;
  }
  // Index 0 is the bob, the first clip added in SetUp.
  ASSERT_EQ(player->clips()[0].tracks.size(), 1u) << "Bob keeps its track";
  player->Play("Bob");
  RunSeconds(0.5);
  ExpectNear(Body().localPosition(), BodyAt(0.1f), "and still plays it");
  // An empty list is accepted and is not an error, unlike an empty path. A track whose three key
  // lists are all empty is accepted as well.
  EXPECT_TRUE(player->SetTracks("Bob", {}).ok()) << "no tracks is fine";
  EXPECT_TRUE(player->SetTracks("Still", {ClipTrack{"Body", {}, {}, {}, false}}).ok()) << "nor empty key lists";
}

}  // namespace
}  // namespace platform
