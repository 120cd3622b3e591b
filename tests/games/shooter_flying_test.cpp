// The shooter's flying objects: what a shot does to each kind, rockets that
// fly on, power-ups opened by bullets only, one effect per hit, frozen
// lifetimes while paused, and explosions that play out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/shooter/flying_objects.h"
#include "shooter_fixture.h"

namespace shooter::testing {
namespace {

// Checks what happens when shots, targets and power-ups meet in a running shooter game. QuietGame
// starts the game and silences its own spawning, so the copies, points and sounds a test counts
// come from what it spawned itself. Tests then spawn a target, run a frame so that it is set up,
// spawn the shot on it and step frames for the contact to act. Sounds counts what was played since
// it was last called.
class FlyingTest : public ShooterFixture {
 protected:
  // A running game with no schedule of its own and the ship out of the way.
  void QuietGame() {
    StartGame();
    PigPlayer& p = player();
    // Asteroids, power-ups and the ship's own bullets are switched off here, and equal limits of
    // -50 hold the ship far below the targets.
    p.asteroidNumbers = 0;
    p.generatePowerUps = -1e9f;
    p.ourBullet = {};
    p.movementMinY = p.movementMaxY = -50.0f;
    for (const auto& o : engine->objects())
      if (o->name().ends_with("(Clone)")) engine->Remove(*o);
    // Lets the removals and the ship's move take effect before a test spawns or counts.
    Frames(1);
  }
  // TakeEvents empties the list, so one call counts a single name and discards the rest; tests
  // also call this just to clear earlier sounds.
  int Sounds(std::string_view name) {
    int n = 0;
    for (const auto& e : engine->Use<platform::Audio>().TakeEvents())
      if (e.clip.name == name) ++n;
    return n;
  }
};

TEST_F(FlyingTest, AShotScoresPaysOrOpensByKind) {
  struct Case {
    const char* target;
    const char* shot;
    int wantScore, wantMoney;
    bool wantGone, wantShotGone, wantDeathSound;
  };
  const Case cases[] = {
      {"asteroid_02", "ship_bullet", 5, 0, true, true, false},
      {"asteroid_02", "rockets_four", 5, 0, true, false, false},
      {"enemy_ship", "ship_bullet", 7, 0, true, true, true},
      {"enemy_ship", "rockets_four", 7, 0, true, false, false},
      {"coin", "ship_bullet", 0, 2, true, true, false},  // doubled: no "Money_Gift" yet
      {"coin", "rockets_four", 0, 2, true, false, false},
      {"power_rocket", "ship_bullet", 0, 0, true, true, false},
      {"power_shield", "rockets_four", 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shot << " on " << c.target);
    QuietGame();
    platform::SceneObject& target = Spawn(c.target, {4.0f, 1.0f, -0.4f});
    Frames(1);
    target.Get<platform::Component>();
    // An enemy without a bullet template has nothing to fire, so no stray shot disturbs the
    // result.
    if (auto* enemy = target.Get<AnimationEnemyShip>()) enemy->enemyBullet = {};
    Sounds("");
    Spawn(c.shot, {4.0f, 1.0f, -1.2f});
    Frames(2);
    EXPECT_EQ(player().score, c.wantScore);
    EXPECT_EQ(player().money, c.wantMoney);
    EXPECT_EQ(CopiesOf(c.target), c.wantGone ? 0 : 1);
    EXPECT_EQ(CopiesOf(c.shot), c.wantShotGone ? 0 : 1);
    EXPECT_EQ(CopiesOf("explosion"), c.wantGone ? 1 : 0);
    // A burst brings one explosion sound of its own, so the death sound shows as a second: the
    // enemy ship gives 2 > 1, an asteroid 1 > 1, and an untouched power-up 0 > 0.
    EXPECT_EQ(Sounds("explosion") > (c.wantGone ? 1 : 0), c.wantDeathSound)
        << "the explosion's own sound, and the death sound on top";
  }
}

// Both handlers act: the bullet grants the power, the power-up explodes and
// takes the bullet.
TEST_F(FlyingTest, ABulletOpeningAPowerUpGrantsItsPower) {
  QuietGame();
  Spawn("power_shield", {4.0f, 2.0f, -0.2f});
  Spawn("power_rocket", {4.0f, -2.0f, -0.2f});
  Frames(1);
  Spawn("ship_bullet", {4.0f, 2.0f, 0.0f});
  Spawn("ship_bullet", {4.0f, -2.0f, 0.0f});
  Frames(2);
  EXPECT_TRUE(player().shipShieldON);
  EXPECT_EQ(CopiesOf("rockets_four"), 1) << "the volley leaves on the next running frame";
  EXPECT_EQ(CopiesOf("ship_bullet"), 0);
  EXPECT_EQ(CopiesOf("power_shield") + CopiesOf("power_rocket"), 0);
}

TEST_F(FlyingTest, ARocketVolleyClearsEverythingOnItsWayAndFliesOn) {
  QuietGame();
  Spawn("asteroid_01", {0.0f, 1.0f, -0.4f});
  Spawn("enemy_ship", {3.0f, 1.0f, -0.8f}).Get<AnimationEnemyShip>()->enemyBullet = {};
  Spawn("coin", {6.0f, 1.0f, -1.2f});
  Frames(1);
  Spawn("rockets_four", {-4.0f, 1.0f, -1.2f});
  Seconds(2.5f);
  EXPECT_EQ(CopiesOf("asteroid_01") + CopiesOf("enemy_ship") + CopiesOf("coin"), 0);
  // 5 for the asteroid and 7 for the enemy ship.
  EXPECT_EQ(player().score, 12);
  EXPECT_EQ(player().money, 2);
  EXPECT_EQ(CopiesOf("rockets_four"), 1);
}

// Two bullets (or a bullet and a volley) on one asteroid in one step: one
// explosion, 5 points.
TEST_F(FlyingTest, TwoShotsInOneStepHitATargetOnce) {
  for (const char* second : {"rockets_four", "ship_bullet"}) {
    SCOPED_TRACE(second);
    QuietGame();
    Spawn("asteroid_03", {4.0f, 1.0f, -0.4f});
    Frames(1);
    // The shots sit 0.2 above and below the asteroid's centre, so both meet it in the same step.
    Spawn("ship_bullet", {4.0f, 1.2f, 0.0f});
    Spawn(second, {4.0f, 0.8f, -1.2f});
    Frames(2);  // a physics step has run
    EXPECT_EQ(player().score, 5);
    EXPECT_EQ(CopiesOf("explosion"), 1);
  }
}

// A drifting object's newPosition is the position written each frame.
TEST_F(FlyingTest, ADriftersNewPositionIsWhereItIsDrawn) {
  QuietGame();
  platform::SceneObject& asteroid = Spawn("asteroid_02", {9.0f, 1.0f, -0.4f});
  platform::SceneObject& coin = Spawn("coin", {9.0f, 2.0f, -1.2f});
  platform::SceneObject& power = Spawn("power_rocket", {9.0f, 3.0f, -0.2f});
  Frames(30);
  EXPECT_EQ(asteroid.Get<AnimationAsteroid>()->newPosition, asteroid.transform().position());
  EXPECT_EQ(coin.Get<AnimationCoin>()->newPosition, coin.transform().position());
  EXPECT_EQ(power.Get<AnimationPowerUp>()->newPosition, power.transform().position());
  EXPECT_LT(asteroid.transform().position().x, 9.0f) << "it has moved";
}

// A frame of a thousand million seconds while the ship, an enemy ship and
// an explosion animate: every picture index stays in its list (the
// sanitizer build checks the reads), explosions end, the game goes on.
TEST_F(FlyingTest, AHugeFrameIsSafeForEveryAnimation) {
  QuietGame();
  platform::SceneObject& enemy = Spawn("enemy_ship", {9.0f, 1.0f, -0.8f});
  Spawn("explosion", {0.0f, 0.0f, -1.0f});
  Frames(1);
  if (auto* e = enemy.Get<AnimationEnemyShip>()) e->enemyBullet = {};
  Frames(1, 1.0e9f);
  Frames(2);
  EXPECT_GE(player().currentTexture, 0);
  EXPECT_LT(player().currentTexture, static_cast<int>(player().textures.size()));
  EXPECT_EQ(CopiesOf("explosion"), 0);
}

TEST_F(FlyingTest, APausedGameFreezesLifetimesButNotExplosions) {
  QuietGame();
  platform::SceneObject& coin = Spawn("coin", {10.0f, 1.0f, -1.2f});
  Spawn("explosion", {0.0f, 0.0f, -1.0f});
  Seconds(24.0f, 0.05f);
  EXPECT_EQ(CopiesOf("explosion"), 0) << "9 frames at 12 per second";
  Spawn("explosion", {0.0f, 0.0f, -1.0f});
  mode().isFormPauseShowed = true;
  Frames(1);
  const glm::vec3 at = coin.transform().position();
  // Longer than the coin's whole lifetime, so it would vanish here if the pause counted. Running
  // time alone gives 24 + 0.9 = 24.9 s, still alive, then 25.2 s, gone.
  Seconds(30.0f, 0.05f);
  EXPECT_EQ(CopiesOf("coin"), 1);
  EXPECT_EQ(coin.transform().position(), at);
  EXPECT_EQ(CopiesOf("explosion"), 0) << "an explosion plays to its end during a pause";
  mode().isFormPauseShowed = false;
  Seconds(0.9f, 0.05f);
  EXPECT_EQ(CopiesOf("coin"), 1);
  Seconds(0.3f, 0.05f);
  EXPECT_EQ(CopiesOf("coin"), 0);
}

TEST_F(FlyingTest, AboutOneEnemyBulletInThreePlaysItsShot) {
  QuietGame();
  Sounds("");
  for (int i = 0; i < 300; ++i) Spawn("enemy_bullet", {10.0f, 30.0f, 0.0f});
  Frames(1);
  // A third of 300 is 100; the bounds leave 30 either way for chance.
  const int played = Sounds("laser");
  EXPECT_GT(played, 70);
  EXPECT_LT(played, 130);
}

// Empty lists and templates are never indexed: nothing is spawned or shown.
TEST_F(FlyingTest, EmptyListsSpawnAndShowNothing) {
  // StartGame rather than QuietGame, because the schedule has to run against the empty lists.
  StartGame();
  PigPlayer& p = player();
  p.asteroids.clear();
  p.enemies.clear();
  p.powerUps.clear();
  p.coin = {};
  p.textures.clear();
  for (const auto& o : engine->objects())
    if (o->name().ends_with("(Clone)")) engine->Remove(*o);
  Seconds(12.0f);
  EXPECT_EQ(CopiesOf("asteroid_01") + CopiesOf("enemy_ship") + CopiesOf("coin") + CopiesOf("power_rocket") +
                CopiesOf("power_shield"),
            0);
  platform::SceneObject& burst = Spawn("explosion", {0.0f, 0.0f, 0.0f});
  burst.Get<AnimationExplosion>()->textures.clear();
  // With no textures to show, the explosion is gone after its first frame.
  Frames(1);
  EXPECT_EQ(CopiesOf("explosion"), 0);
}

}  // namespace
}  // namespace shooter::testing
