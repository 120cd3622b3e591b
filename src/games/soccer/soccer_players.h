#pragma once
// The two paddles of the soccer table.
//
// AnimationPlayerLeft, on "Player Left": while the ball is not paused, runs
// the kick animation, follows the held pointer (a ray from "Main Camera";
// a hit on "Button Options" or "Collider Right", or no hit, changes
// nothing) to the hit's y clamped to [MIN_Y, MAX_Y], and moves `speed` per
// 60 FPS frame while an arrow key is held and it is not yet past the limit
// in that direction (so a key can carry it up to one step past a limit).
//
// AnimationPlayerRight, on "Player Right": runs its kick animation always;
// while the player touched the ball last and the game is not paused, nextY
// += ball.y x FOLLOW per 60 FPS frame, clamped to [MIN_Y, MAX_Y], and 1
// while a goal is being celebrated; the paddle moves to (x, nextY, z).
//
// Kick animations, while `hit`: frameRate += dt x KICK_FPS, currentTexture
// := its integer part; the player's cycle ends on reaching the last index
// (that picture is never shown), the computer's on passing it. An ended
// cycle clears `hit` and shows picture 0.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace soccer {

class AnimationBall;

class AnimationPlayerLeft : public platform::ComponentOf<AnimationPlayerLeft> {
 public:
  static constexpr std::string_view kTypeName = "AnimationPlayerLeft";
  static constexpr float MAX_Y = 3.22f;     // highest paddle y, world units (both paddles)
  static constexpr float MIN_Y = -1.12f;    // lowest
  static constexpr float KICK_FPS = 22.0f;  // kick pictures per second

  float speed = 0.1f;  // keyboard step per 60 FPS frame, world units, >= 0
  platform::Ref<platform::SceneObject> ballObj;
  platform::Ref<AnimationBall> ball;
  glm::vec3 playerLeft{0.0f};  // target position: x and z from scene start
  std::vector<std::string> textures = std::vector<std::string>(5);
  float frameRate = 0.0f;
  int currentTexture = 0;
  bool hit = false;

  void hitAnimation();
  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void FollowPointer();
  void FollowKeys();
};

class AnimationPlayerRight : public platform::ComponentOf<AnimationPlayerRight> {
 public:
  static constexpr std::string_view kTypeName = "AnimationPlayerRight";
  static constexpr float FOLLOW = 1.55f;        // nextY change per unit of ball height per 60 FPS frame
  static constexpr float CELEBRATION_Y = 1.0f;  // where it stands during the goal banner

  platform::Ref<platform::SceneObject> ballObj;
  platform::Ref<AnimationBall> ballScript;
  float nextY = 0.0f;
  glm::vec3 nextPosition{0.0f};
  std::vector<std::string> textures = std::vector<std::string>(5);
  float frameRate = 0.0f;
  int currentTexture = 0;
  bool hit = false;

  void hitAnimation();
  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace soccer
