#pragma once
// AsteroidsValues: the names and constants of the shooter scene. Commands
// and collisions compare object names with these, exactly and
// case-sensitively. Copies of templates carry the template's name with
// CLONE appended.
#include <string_view>

namespace shooter {

struct AsteroidsValues {
  static constexpr std::string_view MAIN_CAMERA = "main_camera";  // carries GameMode, AsteroidsOrientation
  static constexpr std::string_view SHIP = "ship";
  static constexpr std::string_view SHIP_SHIELD = "/ship_shield";  // path suffix below the ship
  static constexpr std::string_view ESCAPE = "escape";             // declared; nothing reads it
  static constexpr std::string_view SCORE = "score";
  static constexpr std::string_view MONEY = "money";
  static constexpr std::string_view PAUSE = "pause";  // pause button; steering ignores it
  static constexpr std::string_view POWER_ROCKET = "power_rocket";
  static constexpr std::string_view POWER_SHIELD = "power_shield";
  static constexpr std::string_view BUTTON_START = "button_start";
  static constexpr std::string_view FORM_PAUSE = "form_pause";
  static constexpr std::string_view BUTTON_RESUME = "button_resume";
  static constexpr std::string_view BUTTON_PAUSE_EXIT = "button_pause_exit";
  static constexpr std::string_view PREF_HIGH_SCORE = "asteroid_high_score";  // [int] best score
  static constexpr std::string_view FORM_GAME_OVER = "form_game_over";
  static constexpr std::string_view TEXT_GAME_OVER_SCORE = "game_over_score";
  static constexpr std::string_view TEXT_GAME_OVER_HIGH_SCORE = "game_over_high_score";
  static constexpr std::string_view TEXT_GAME_OVER_COINS = "game_over_cons_value";
  static constexpr std::string_view BUTTON_REPLY = "button_reply";
  static constexpr std::string_view BUTTON_GAME_OVER_EXIT = "button_exit";
  static constexpr int CLICK = 0;  // pointer button: primary touch or left mouse button
  static constexpr std::string_view DOLLAR = "$";
  static constexpr std::string_view ENEMY_BULLET = "enemy_bullet(Clone)";
  static constexpr std::string_view SHIP_BULLET = "ship_bullet(Clone)";
  static constexpr std::string_view ASTEROID = "asteroid_0";  // + a digit 1..4 + CLONE
  static constexpr std::string_view CLONE = "(Clone)";
  static constexpr std::string_view ROCKETS4 = "rockets_four";
};

// The scene's loading screen ("Loading", as the room names it).
inline constexpr std::string_view kLoadingObject = "Loading";
// Build index of the room scene, where both ways out lead.
inline constexpr int kRoomSceneIndex = 1;

}  // namespace shooter
