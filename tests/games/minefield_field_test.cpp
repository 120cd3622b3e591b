// The minefield's play: the field it generates, the push of a touch, the
// contacts by name, the balloon's bounds, the climb and the drifting clouds.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "minefield_fixture.h"

namespace minefield::testing {
namespace {

using platform::SceneObject;

// Plays the minefield on a small engine: tests place the balloon, mines, coins or camera, feed
// touches, step frames, then read positions, velocities, counts and forms. Markers copies
// positions out of the engine for the generated-field test, which SeededField repeats over several
// seeds; the other tests use the fixture's default seed. StartGame wipes the stored preferences
// and loads the game again, so table-driven tests call it at the top of each round. HoldBalloon
// has to come after it, because it acts on the body in the scene then loaded.
struct Marker {
  float x, y, z;
};
// Positions come back in the engine's object order, and the caller relies on that order to pair
// the i-th mine with the i-th row. Templates are skipped so that the counts cover placed copies
// alone.
std::vector<Marker> Markers(platform::Engine& engine, std::string_view name) {
  std::vector<Marker> out;
  for (const auto& o : engine.objects())
    if (o->name() == name && !o->isTemplate()) {
      const glm::vec3 p = o->transform().position();
      out.push_back({p.x, p.y, p.z});
    }
  return out;
}

class SeededField : public MinefieldFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  SeededField() : MinefieldFixture(GetParam()) {}
};

TEST_P(SeededField, HoldsOneMineAndOneCoinPerRowWithinTheField) {
  LoadGame();
  const std::vector<Marker> mines = Markers(*engine, "Landmine"), coins = Markers(*engine, "Coin");
  // These two must stop the test on failure: the loop indexes coins by the number of mines, and
  // back() needs a mine to exist.
  ASSERT_EQ(mines.size(), 165u) << "every mine names itself on its first frame";
  ASSERT_EQ(coins.size(), 165u);
  for (std::size_t i = 0; i < mines.size(); ++i) {
    // Rows start at height 5 and lie 3 apart, so i = 164 gives 5 + 492 = 497. A float holds such
    // small whole numbers exactly, hence the exact comparisons.
    const float row = 5.0f + 3.0f * static_cast<float>(i);
    EXPECT_EQ(mines[i].y, row);
    EXPECT_GE(coins[i].y, row - 2.0f);
    EXPECT_LE(coins[i].y, row + 1.0f);
    EXPECT_EQ(coins[i].y, std::floor(coins[i].y)) << "whole-unit heights";
    for (const Marker& m : {mines[i], coins[i]}) {
      EXPECT_GE(m.x, -3.0f);
      EXPECT_LE(m.x, 3.0f);
      EXPECT_EQ(m.z, 0.0f);
    }
  }
  EXPECT_EQ(mines.back().y, 497.0f);
  std::set<float> heights;
  // Turns a height into its offset within a band of three: 3, 4 and 5 give -2, -1 and 0, while 6
  // opens the next band and gives -2 again. A coin one above its row thus counts like one two
  // below the next row.
  for (const Marker& c : coins) heights.insert(c.y - 5.0f - 3.0f * std::floor((c.y - 3.0f) / 3.0f));
  EXPECT_GT(heights.size(), 1u) << "coins are not all at one offset from their rows";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededField, ::testing::Values(1u, 7u, 42u));

TEST_F(MinefieldFixture, CoinsTouchingMinesOrCoinsStayInTheField) {
  LoadGame();
  SceneObject& mine = Spawn("landmine", {1.0f, 40.0f, 0.0f});
  SceneObject& coin = Spawn("coin", {1.1f, 40.0f, 0.0f});
  Spawn("coin", {1.2f, 40.1f, 0.0f});
  Tap("Button_Start");
  Frames(10);
  EXPECT_FALSE(coin.isBeingRemoved());
  EXPECT_FALSE(mine.isBeingRemoved());
  // The 165 generated coins plus the two spawned here.
  EXPECT_EQ(LiveCount("Coin"), 167);
}

// A touch pushes the balloon away from the touched point, less with
// distance, not at all beyond 10 units or when the ray meets nothing.
struct PushCase {
  const char* what;
  glm::vec3 offset;  // touched point relative to the balloon
  bool hidePlane;    // the touch plane out of the way: the ray meets nothing
  int signX, signY;  // expected direction of the velocity change (0: none)
};

TEST_F(MinefieldFixture, ATouchPushesTheBalloonAwayFromTheTouchedPoint) {
  const PushCase cases[] = {
      {"left of it", {-1.0f, 0.0f, 0.0f}, false, +1, 0},  {"below it", {0.0f, -1.5f, 0.0f}, false, 0, +1},
      {"above right", {1.0f, 1.0f, 0.0f}, false, -1, -1}, {"beyond the radius", {-10.5f, 0.0f, 0.0f}, false, 0, 0},
      {"on nothing", {-1.0f, 0.0f, 0.0f}, true, 0, 0},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    engine->Find("Touch_Plane")->SetActive(!c.hidePlane);
    // Held still at a known place, then free for the touch alone.
    balloonObject().transform().SetPosition({0.0f, main().transform().position().y + 0.5f, 0.0f});
    body().SetVelocity({0.0f, 0.0f, 0.0f});
    const glm::vec3 at = balloonObject().transform().position() + c.offset;
    // The press is handled in the first frame, which leaves the push as a force still to be
    // applied; reading the velocity between the two frames isolates its effect.
    engine->input().FeedPointerDown(PixelOf(at));
    Frames(1);
    engine->input().FeedPointerUp();
    const glm::vec3 before = body().velocity();
    Frames(1);  // the push acts in this frame's physics
    const glm::vec3 change = body().velocity() - before;
    // Gravity acts in the same frame, so its step is taken off the vertical change before the sign
    // is judged.
    const float gravityStep = -9.81f * kDt * 1.5f;
    const float dy = change.y - gravityStep;
    // Changes under 0.3 count as none, so 0.2 gives 0 and -0.5 gives -1; small leftovers are not
    // taken for a push.
    auto sign = [](float v) { return std::abs(v) < 0.3f ? 0 : (v > 0 ? 1 : -1); };
    EXPECT_EQ(sign(change.x), c.signX) << change.x;
    EXPECT_EQ(sign(dy), c.signY) << dy;
  }
}

TEST_F(MinefieldFixture, ThePushWeakensWithDistance) {
  float speeds[2];
  const float distances[2] = {1.0f, 6.0f};
  for (int i = 0; i < 2; ++i) {
    StartGame();
    balloonObject().transform().SetPosition({2.0f, main().transform().position().y, 0.0f});
    body().SetVelocity({0.0f, 0.0f, 0.0f});
    // The touch lies at the balloon's own height, so the push runs along x, where gravity adds
    // nothing: from x = 2 the points are 1 and -4.
    engine->input().FeedPointerDown(PixelOf(balloonObject().transform().position() - glm::vec3{distances[i], 0, 0}));
    Frames(1);
    engine->input().FeedPointerUp();
    Frames(1);
    speeds[i] = body().velocity().x;
  }
  // Checked apart from the ratio, which would also hold if both pushes went the wrong way.
  EXPECT_GT(speeds[0], 0.0f);
  EXPECT_GT(speeds[1], 0.0f);
  // Linear fall-off: 1 - d / 10, so 0.9 against 0.4.
  EXPECT_NEAR(speeds[1] / speeds[0], 0.4f / 0.9f, 0.08f);
}

TEST_F(MinefieldFixture, WhilePausedATouchNeitherPushesNorClimbs) {
  // Without a stored "GamePlayed" the game waits, paused, on its start form; a value of 1 left
  // there would start it at once.
  engine->prefs().DeleteAll();
  LoadGame();
  const float cameraY = main().transform().position().y;
  const glm::vec3 at = balloonObject().transform().position();
  TouchAt(at - glm::vec3{1.0f, 0.0f, 0.0f});
  Frames(30);
  EXPECT_TRUE(body().isKinematic) << "the pause mirror freezes the balloon";
  EXPECT_EQ(balloonObject().transform().position(), at);
  EXPECT_EQ(main().transform().position().y, cameraY);
}

// What the balloon meets, by name.
TEST_F(MinefieldFixture, ContactsByName) {
  struct Case {
    const char* what;
    const char* spawn;      // a template put on the balloon, or null for the bottom wall
    bool overAtOnce;        // the game-over form in the next frame
    bool overAfterASecond;  // ... or 1 s later
    int coins;
  };
  const Case cases[] = {
      {"a mine", "landmine", false, true, 0},
      {"the bottom wall", nullptr, true, true, 0},
      {"a coin", "coin", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    HoldBalloon();
    platform::Ref<SceneObject> other;
    if (c.spawn) {
      // SpawnOnBalloon runs a frame 20 units aside before moving the copy over, since contacts go
      // by name and a copy names itself on its first frame. The Ref turns false once the object is
      // removed, so it can be tested afterwards.
      other = platform::Ref<SceneObject>(&SpawnOnBalloon(c.spawn));
    } else {
      balloonObject().transform().SetPosition(engine->Find("WallCollider_Down")->transform().position() +
                                              glm::vec3{0.0f, 0.6f, 0.0f});
    }
    Frames(3);
    EXPECT_EQ(FormShown("Form_GameOver"), c.overAtOnce);
    EXPECT_EQ(main().coins, c.coins);
    if (c.spawn) {
      EXPECT_FALSE(other) << "the mine or coin is removed";
    }
    // A mine's burst leads to the form after one second; 1.1 passes that delay, while the three
    // frames above fall short of it.
    Seconds(1.1f);
    EXPECT_EQ(FormShown("Form_GameOver"), c.overAfterASecond);
    EXPECT_EQ(main().gamePaused, c.overAfterASecond);
    const bool hidden = !engine->Find("Balloon/Balloon_Picture")->Get<platform::Renderer>()->enabled();
    EXPECT_EQ(hidden, c.overAfterASecond);
    EXPECT_TRUE(balloonObject().activeSelf()) << "hidden by its picture and shapes, still running";
  }
}

// A mine and a coin (or the bottom wall) met in one physics step, the mine
// first: the game is over at the mine, so the coin counts nothing and no
// second end follows; the form and the pay-out hold what the game had.
TEST_F(MinefieldFixture, NothingCountsAfterTheBalloonBursts) {
  StartGame();
  HoldBalloon();
  main().coins = 2;
  SceneObject& mine = Spawn("landmine", {20.0f, 0.0f, 0.0f});
  SceneObject& coin = Spawn("coin", {-20.0f, 0.0f, 0.0f});
  Frames(1);  // both have named themselves, far from the balloon
  const auto touch = [&](SceneObject& other) {
    balloon().OnTriggerEnter({.other = platform::Ref<SceneObject>(&other), .otherName = other.name()});
  };
  touch(mine);
  touch(coin);
  balloon().OnTriggerEnter({.otherName = "WallCollider_Down"});
  EXPECT_EQ(main().coins, 2) << "a coin in the burst frame";
  EXPECT_FALSE(FormShown("Form_GameOver")) << "the wall ended nothing more";
  Seconds(1.2f);
  EXPECT_TRUE(FormShown("Form_GameOver"));
  EXPECT_EQ(main().score, 4);
  EXPECT_EQ(Text(*engine, "Form_GameOver/Coin_Text"), "2");
}

// A balloon that got past the bottom wall (a long frame) is below the view
// for good: the game ends by its position.
TEST_F(MinefieldFixture, ABalloonBelowTheViewEndsTheGame) {
  StartGame();
  HoldBalloon();
  const glm::vec3 camera = main().transform().position();
  balloonObject().transform().SetPosition({0.0f, camera.y - 9.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(FormShown("Form_GameOver"));
  EXPECT_TRUE(main().gamePaused);

  StartGame();  // two 5 s frames of free fall: over either way, never falling for ever
  Frames(2, 5.0f);
  Frames(1);
  EXPECT_TRUE(FormShown("Form_GameOver") || balloon().busted);
}

TEST_F(MinefieldFixture, EffectCopiesRemoveThemselvesWhenPlayed) {
  StartGame();
  HoldBalloon();
  SpawnOnBalloon("coin");
  Frames(3);
  EXPECT_EQ(LiveCount("getCoin(Clone)"), 1);
  SpawnOnBalloon("landmine");
  Frames(3);
  EXPECT_EQ(LiveCount("boom(Clone)"), 1);
  Seconds(1.0f);
  EXPECT_EQ(LiveCount("getCoin(Clone)"), 0);
  EXPECT_EQ(LiveCount("boom(Clone)"), 0);
}

TEST_F(MinefieldFixture, TheBalloonKeepsToTheFieldsPlaneAndSides) {
  struct Case {
    glm::vec3 at, velocity;
    glm::vec3 expectAt;
    float expectVx;
  };
  // Past a side the balloon is put back at 4.5 and its sideways speed is reversed and halved: 6
  // becomes -3, -4 becomes 2. Depth and depth speed go to zero. The y of expectAt is not compared.
  const Case cases[] = {
      {{1.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
      {{7.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {4.5f, 0.0f, 0.0f}, -3.0f},
      {{-9.0f, 0.0f, -1.0f}, {-4.0f, 0.0f, 0.0f}, {-4.5f, 0.0f, 0.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    StartGame();
    const float y = main().transform().position().y;
    balloonObject().transform().SetPosition(c.at + glm::vec3{0.0f, y, 0.0f});
    body().SetVelocity(c.velocity);
    engine->Use<platform::Physics3D>().SyncTransforms();
    // Called directly instead of stepping a frame, because a physics step would add gravity and
    // motion and spoil the exact comparisons.
    balloon().OnFrame();
    const glm::vec3 p = balloonObject().transform().position();
    EXPECT_EQ(p.x, c.expectAt.x);
    EXPECT_EQ(p.z, c.expectAt.z);
    EXPECT_EQ(body().velocity().x, c.expectVx);
    EXPECT_EQ(body().velocity().z, 0.0f);
  }
}

TEST_F(MinefieldFixture, TheCameraClimbsOneUnitASecondAndTheTopOfTheFieldEndsTheGame) {
  StartGame();
  HoldBalloon();
  const float y0 = main().transform().position().y;
  Seconds(2.0f);
  EXPECT_NEAR(main().transform().position().y - y0, 2.0f, 0.05f);
  EXPECT_NEAR(engine->Find("WallCollider_Down")->transform().position().y - main().transform().position().y, -6.5f,
              1e-3f);
  main().coins = 3;
  // A thousandth below the top, so the climb of a single frame crosses it.
  main().transform().SetPosition({0.0f, LandminesMain::kFieldTop - 0.001f, -10.0f});
  balloonObject().transform().SetPosition({0.0f, LandminesMain::kFieldTop, 0.0f});
  Frames(1);
  EXPECT_TRUE(FormShown("Form_GameOver"));
  EXPECT_TRUE(main().gamePaused);
  // Two points a coin: 3 coins give 6.
  EXPECT_EQ(main().score, 6);
}

TEST_F(MinefieldFixture, CloudsDriftDownAndWrapMirroredOrNot) {
  StartGame();
  HoldBalloon();
  SceneObject& cloud = *engine->Find("Main Camera/Cloud_0");
  const float y = cloud.transform().localPosition().y;
  Frames(30);
  EXPECT_NEAR(cloud.transform().localPosition().y, y - 0.5f, 0.02f);
  std::set<std::pair<float, float>> looks;
  for (int i = 0; i < 40; ++i) {
    // Just short of the lower edge, so one frame's drift carries the cloud over and it reappears
    // at 9 with a new x.
    cloud.transform().SetLocalPosition({0.0f, -8.999f, 22.0f});
    // Reset each round, or mirrored scales would carry over and the two flips could combine into
    // (-15, -3).
    cloud.transform().SetLocalScale({15.0f, 3.0f, 1.0f});
    Frames(1);
    const glm::vec3 p = cloud.transform().localPosition(), s = cloud.transform().localScale();
    EXPECT_EQ(p.y, 9.0f);
    EXPECT_GE(p.x, -3.0f);
    EXPECT_LE(p.x, 3.0f);
    EXPECT_EQ(p.z, 22.0f);
    EXPECT_EQ(s.z, 1.0f);
    looks.insert({s.x, s.y});
  }
  const std::set<std::pair<float, float>> all{{-15.0f, 3.0f}, {15.0f, -3.0f}, {15.0f, 3.0f}};
  EXPECT_EQ(looks, all) << "x mirrored, y mirrored, or as it was";
  main().gamePaused = true;
  const glm::vec3 still = cloud.transform().localPosition();
  Frames(10);
  EXPECT_EQ(cloud.transform().localPosition(), still);
}

}  // namespace
}  // namespace minefield::testing
