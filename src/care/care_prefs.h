// CarePrefs: the care core's constants: the stored keys, the first-start
// defaults and limits of the household, the need bars' indices, the skin
// colours a stored skin index names, the game-of-the-day values and the
// scene indices. The room and the mini-games share these keys; nothing here
// names an object of a scene.
//
// Every value is fixed at compile time and compared exactly (case-sensitive,
// ordinal). A name ending in "_" is a prefix: append a decimal index with no
// separator and no leading zeros ("Progress_" + 3 gives "Progress_3"); use
// Indexed().
//
// A key never written reads as 0, 0.0 or "" from the store; first-start
// detection and every counter rely on that.
//
// Scenes: build index 0 is the loader, SCENE_MAIN (1) the room "Main", 2..4
// the mini-games; every mini-game returns to 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace care {

struct CarePrefs {
  // --- Preference keys (type in brackets) ---------------------------------
  static constexpr std::string_view PREF_HIDE_ADS = "PREF_HIDE_ADS";  // [int] ad gate, default 0
  static constexpr std::string_view PREF_BUTTON_BADGE_1_LAST_URL =
      "PREF_BUTTON_BADGE_1_LAST_URL";  // [string] first badge's address
  static constexpr std::string_view PREF_BUTTON_BADGE_2_LAST_URL =
      "PREF_BUTTON_BADGE_2_LAST_URL";                                            // [string] second badge's address
  static constexpr std::string_view PREFS_LEVEL = "Level_Pref";                  // [int] baby level 1..99
  static constexpr std::string_view PREFS_MONEY = "Money_Pref";                  // [int] coins owned
  static constexpr std::string_view PREFS_FUN_PROGRESS = "Progress_2";           // [float] the fun bar's own key
  static constexpr std::string_view PREFS_EXPIRIANCE_PROGRESS = "Expiriance_0";  // [float] the experience bar's own key
  static constexpr std::string_view PREFS_DIAPER = "Diaper_Pref";                // [int] diapers in stock
  static constexpr std::string_view PREFS_MILK = "Milk_Pref";                    // [int] milk bottles in stock
  static constexpr std::string_view PREFS_EYES = "Eyes_Pref";                    // [int] eye style index
  static constexpr std::string_view PREFS_HAIR = "Hair_Pref";                    // [int] hair style index
  static constexpr std::string_view PREFS_SKIN = "Skin_Pref";                    // [int] index into SKINS_COLOR
  static constexpr std::string_view PREFS_NAME = "Name_Pref";                    // [string] baby's name
  static constexpr std::string_view PREFS_RATE = "Rate_Pref";                    // [int] room entries, rating prompt
  static constexpr std::string_view PREFS_SLEEP = "Sleep_Pref";                  // [int] 1 while asleep, else 0
  static constexpr std::string_view PREFS_FIRST_STRAT = "PREFS_FIRST_STRAT";     // [int] 1 once defaults written
  static constexpr std::string_view PREFS_DIAPER_HINT = "Diaper_Hint";           // [int] starts with diaper hint
  static constexpr std::string_view PREFS_COVERLET_HINT = "Coverlet_Hint";       // [int] starts with blanket hint
  static constexpr std::string_view PREFS_MONEY_GIFT = "Money_Gift";             // [int] game of the day (0..2)
  static constexpr std::string_view PREFS_MONEY_REWARD_AMOUT = "Money_Reward_Amout";  // [int] today's reward
  static constexpr std::string_view PREFS_DAILY_DATE = "Daily_Date";                  // [string] day last granted
  static constexpr std::string_view PREFS_PLAYER_DISCONNECTED =
      "Player_Disconnected";  // [int] 1 when the last visit ended by a drop

  static constexpr std::string_view PREFS_PROGRESS =
      "Progress_";  // [float] prefix + bar index: "Progress_0".."Progress_3", each need bar's key

  // Keys stored under names that are not fields above (listed for reference):
  // each bar stores under its object name, which is its key above;
  // "Time_Parse_Sec/Min/Hour/Day/Month/Year" [int]; "Game_First_Start" [int];
  // "LoadedWhite" [int] (see TimeSpanAlgorithm).

  // --- The game of the day: the values stored under "Money_Gift" -----------
  // Drawn by the room's daily reward; a mini-game whose value is stored
  // pays double coins (see care/pay_out.h).
  static constexpr int GAME_PENGUIN = 0;    // the space shooter and the pillar jumper
  static constexpr int GAME_PIG = 1;        // the balloon minefield (its score, twice the coins, follows)
  static constexpr int GAME_PING_PONG = 2;  // the soccer table

  // --- Defaults and limits -------------------------------------------------
  static constexpr int DEFAULT_MILK_VALUE = 2;               // bottles at the first start
  static constexpr int DEFAULT_DIAPER_VALUE = 2;             // diapers at the first start
  static constexpr std::string_view DEFAULT_NAME = "Baby";   // first start and empty renames
  static constexpr std::string_view PROGRESS_PERCENT = "%";  // suffix of every bar's number text
  static constexpr int BABY_LEVEL_MAX = 99;                  // top level; also the experience-rate base
  static constexpr int BABY_LEVEL_MIN = 1;                   // level at the first start
  static constexpr int SHOP_MILK_COST = 20;                  // coins per bottle
  static constexpr int SHOP_DIAPER_COST = 45;                // coins per diaper
  static constexpr int BABY_DEFAULT_PORT = 25000;            // reserved for the visit; unused
  static constexpr int BABY_MAX_PLAYERS = 1;                 // reserved for the visit; unused

  // --- Need bar indices ----------------------------------------------------
  static constexpr int PROGRESS_MILK = 0;
  static constexpr int PROGRESS_DIAPER = 1;
  static constexpr int PROGRESS_FUN = 2;
  static constexpr int PROGRESS_SLEEP = 3;
  static constexpr int PROGRESS_EXP = 4;  // only in the five-entry list of bar touch effects
  // Number of need bars (the bar list) and of bar touch effects (bars + exp).
  static constexpr int PROGRESS_COUNT = 4;
  static constexpr int PROGRESS_EFFECT_COUNT = 5;

  // --- Skin colours (rgba 0..1), indexed by "Skin_Pref": tints of the baby's
  // skin-toned picture (light, medium, dark skin) ---------------------------
  static constexpr int SKINS_WHITE = 0;
  static constexpr int SKINS_MULAT = 1;
  static constexpr int SKINS_BLACK = 2;
  static constexpr std::array<glm::vec4, 3> SKINS_COLOR{
      glm::vec4{1.0f, 1.0f, 1.0f, 1.0f},
      glm::vec4{0.74f, 0.74f, 0.74f, 1.0f},
      glm::vec4{0.54f, 0.54f, 0.54f, 1.0f},
  };

  // --- Scenes (build indices) ----------------------------------------------
  static constexpr int SCENE_LOADER = 0;
  static constexpr int SCENE_MAIN = 1;  // the room, also its name "Main"
  static constexpr std::string_view SCENE_MAIN_NAME = "Main";

  // A prefix completed by a decimal index: Indexed("Progress_", 3) == "Progress_3".
  static std::string Indexed(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }
};

}  // namespace care
