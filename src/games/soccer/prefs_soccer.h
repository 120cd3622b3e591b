#pragma once
// PrefsSoccer: the object names and input constants of the soccer scene.
// Goals, bounces, commands and the steering ray compare object names with
// these, exactly and case-sensitively.
#include <string_view>

namespace soccer {

struct PrefsSoccer {
  static constexpr std::string_view BALL = "Ball";  // carries AnimationBall
  static constexpr std::string_view COLLIDER_LEFT_GOAL = "Collider Left Goal";
  static constexpr std::string_view COLLIDER_LEFT_UP_GOAL = "Collider Left Up Goal";
  static constexpr std::string_view COLLIDER_LEFT_DOWN_GOAL = "Collider Left Down Goal";
  static constexpr std::string_view COLLIDER_RIGHT_GOAL = "Collider Right Goal";
  static constexpr std::string_view COLLIDER_RIGHT_UP_GOAL = "Collider Right Up Goal";
  static constexpr std::string_view COLLIDER_RIGHT_DOWN_GOAL = "Collider Right Down Goal";
  static constexpr std::string_view TEXT_SCORE_LEFT = "Text Score Left";    // the player's goals
  static constexpr std::string_view TEXT_SCORE_RIGHT = "Text Score Right";  // the computer's goals
  static constexpr std::string_view PLAYER_LEFT = "Player Left";            // AnimationPlayerLeft
  static constexpr std::string_view PLAYER_RIGHT = "Player Right";          // AnimationPlayerRight
  static constexpr std::string_view COIN_TEXT = "Coin Text";                // coins won, on the options form
  static constexpr std::string_view MAIN_CAMERA = "Main Camera";  // FormOptions, SoccerRayCast, SoccerOrientation
  static constexpr std::string_view CLICK = "Fire1";              // input button that presses menu buttons
  static constexpr int CLICK_BUTTON = 0;                          // pointer button held to steer
  static constexpr std::string_view FORM_OPTIONS = "Form Options";
  static constexpr std::string_view BUTTON_START = "Button Start";
  static constexpr std::string_view BUTTON_OPTIONS = "Button Options";
  static constexpr std::string_view COLLIDER_RIGHT = "Collider Right";  // a touch on it does not steer
  static constexpr std::string_view BUTTON_RESUME = "Button Resume";
  static constexpr std::string_view BUTTON_REFRESH = "Button Refresh";
  static constexpr std::string_view BUTTON_HOME = "Button Home";
};

// The scene's loading screen ("Loading", as the room names it).
inline constexpr std::string_view kLoadingObject = "Loading";
// The goal banner (carries AnimationGOOOOAL).
inline constexpr std::string_view kGoalBanner = "Goal Banner";
// Build index of the room scene, where "Button Home" leads.
inline constexpr int kRoomSceneIndex = 1;
// Frame-step constants are given per frame at this rate; a frame of dt
// seconds moves dt x kReferenceFps of them (the same at 60 FPS).
inline constexpr float kReferenceFps = 60.0f;

}  // namespace soccer
