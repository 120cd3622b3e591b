#pragma once
// LandminesPrefs: the minefield scene's constants, its stored keys and the
// object names that its commands and collisions compare, exactly and
// case-sensitively.
#include <string_view>

namespace minefield {

struct LandminesPrefs {
  static constexpr std::string_view GAMEOBJECT_MAIN_CAMERA = "Main Camera";  // carries LandminesMain
  // Stored int: 1 while the player has started the game in this visit, else 0.
  static constexpr std::string_view GAME_PLAYED_PREF = "GamePlayed";
  static constexpr std::string_view HIGH_SCORE_PREF = "Land_Mines_High_Score";  // stored int: best score
  // Row steps of the field, in world units; the medium one is generated.
  static constexpr int GAME_LEVELING_EASY = 6;
  static constexpr int GAME_LEVELING_MEDIUM = 3;
  static constexpr int GAME_LEVELING_HARD = 1;
  static constexpr std::string_view COIN_NAME = "Coin";          // every coin names itself so
  static constexpr std::string_view LANDMINE_NAME = "Landmine";  // every mine names itself so
  static constexpr std::string_view GAMEOVER_COLLIDER_NAME = "WallCollider_Down";
  static constexpr std::string_view TEXT_COINS = "Coin_Text";
  static constexpr std::string_view TEXT_SCORE = "Score_Text";
  static constexpr std::string_view TEXT_HIGHSCORE = "High_Score_Text";
  static constexpr std::string_view BUTTON_START = "Button_Start";
  static constexpr std::string_view BUTTON_PAUSE = "Button_Pause";
  static constexpr std::string_view BUTTON_RESUME = "Button_Resume";
  static constexpr std::string_view BUTTON_REPLY = "Button_Reply";
  static constexpr std::string_view BUTTON_EXIT = "Button_Exit";
};

// The room's build index, where leaving goes.
inline constexpr int kRoomSceneIndex = 1;

}  // namespace minefield
