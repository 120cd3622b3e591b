// MainPrefs: the room scene's one table of constants.
//
// Stored keys (preference store), scene-object names the room's components
// find each other by, button and clip names, first-start defaults and the
// small index constants several components share. Every value is fixed at
// compile time and compared exactly (case-sensitive, ordinal).
//
// A name ending in "_" is a prefix: append a decimal index with no separator
// and no leading zeros ("Progress_" + 3 gives "Progress_3"); use Indexed().
//
// A key never written reads as 0, 0.0 or "" from the store; first-start
// detection and every counter rely on that.
//
// Scenes: build index 0 is the loader, kSceneMain (1) the room "Main", 2..4
// the mini-games started by "Game_2".."Game_4"; every mini-game returns to 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace care {

struct MainPrefs {
  // --- Preference keys (type in brackets) ---------------------------------
  static constexpr std::string_view PREF_HIDE_ADS = "PREF_HIDE_ADS";  // [int] ad gate, default 0
  static constexpr std::string_view PREF_BUTTON_BADGE_1_LAST_URL =
      "PREF_BUTTON_BADGE_1_LAST_URL";  // [string] first badge's address
  static constexpr std::string_view PREF_BUTTON_BADGE_2_LAST_URL =
      "PREF_BUTTON_BADGE_2_LAST_URL";  // [string] second badge's address
  static constexpr std::string_view PREFS_LEVEL = "Level_Pref";  // [int] baby level 1..99
  static constexpr std::string_view PREFS_MONEY = "Money_Pref";  // [int] coins owned
  static constexpr std::string_view PREFS_FUN_PROGRESS = "Progress_2";  // [float] the fun bar's own key
  static constexpr std::string_view PREFS_EXPIRIANCE_PROGRESS =
      "Expiriance_0";  // [float] the experience bar's own key
  static constexpr std::string_view PREFS_DIAPER = "Diaper_Pref";  // [int] diapers in stock
  static constexpr std::string_view PREFS_MILK = "Milk_Pref";      // [int] milk bottles in stock
  static constexpr std::string_view PREFS_EYES = "Eyes_Pref";      // [int] eye style index
  static constexpr std::string_view PREFS_HAIR = "Hair_Pref";      // [int] hair style index
  static constexpr std::string_view PREFS_SKIN = "Skin_Pref";      // [int] index into SKINS_COLOR
  static constexpr std::string_view PREFS_NAME = "Name_Pref";      // [string] baby's name
  static constexpr std::string_view PREFS_RATE = "Rate_Pref";      // [int] room entries, rating prompt
  static constexpr std::string_view PREFS_SLEEP = "Sleep_Pref";    // [int] 1 while asleep, else 0
  static constexpr std::string_view PREFS_FIRST_STRAT = "PREFS_FIRST_STRAT";  // [int] 1 once defaults written
  static constexpr std::string_view PREFS_DIAPER_HINT = "Diaper_Hint";        // [int] starts with diaper hint
  static constexpr std::string_view PREFS_COVERLET_HINT = "Coverlet_Hint";    // [int] starts with blanket hint
  static constexpr std::string_view PREFS_MONEY_GIFT = "Money_Gift";  // [int] game of the day (0..2)
  static constexpr std::string_view PREFS_MONEY_REWARD_AMOUT = "Money_Reward_Amout";  // [int] today's reward
  static constexpr std::string_view PREFS_DAILY_DATE = "Daily_Date";  // [string] day last granted
  static constexpr std::string_view PREFS_PLAYER_DISCONNECTED =
      "Player_Disconnected";  // [int] 1 when the last visit ended by a drop

  // Keys stored under names that are not fields above (listed for reference):
  // "Progress_0".."Progress_3" [float] each need bar under its object name;
  // "Expiriance_0" [float]; "Time_Parse_Sec/Min/Hour/Day/Month/Year" [int];
  // "Game_First_Start" [int]; "LoadedWhite" [int] (see TimeSpanAlgorithm).

  // --- Defaults and limits -------------------------------------------------
  static constexpr int DEFAULT_MILK_VALUE = 2;    // bottles at the first start
  static constexpr int DEFAULT_DIAPER_VALUE = 2;  // diapers at the first start
  static constexpr std::string_view DEFAULT_NAME = "Baby";  // first start and empty renames
  static constexpr std::string_view PROGRESS_PERCENT = "%";  // suffix of every bar's number text
  static constexpr int BABY_LEVEL_MAX = 99;  // top level; also the experience-rate base
  static constexpr int BABY_LEVEL_MIN = 1;   // level at the first start
  static constexpr int SHOP_MILK_COST = 20;    // coins per bottle
  static constexpr int SHOP_DIAPER_COST = 45;  // coins per diaper
  static constexpr int BABY_DEFAULT_PORT = 25000;  // reserved for the visit; unused
  static constexpr int BABY_MAX_PLAYERS = 1;       // reserved for the visit; unused

  // --- Scene-object names --------------------------------------------------
  static constexpr std::string_view GAMEOBJECT_MAIN = "Main";
  static constexpr std::string_view GAMEOBJECT_BABY = "Baby_Main";
  static constexpr std::string_view GAMEOBJECT_BABY_HOST = "Baby_Host";
  static constexpr std::string_view GAMEOBJECT_BABY_GUEST = "Baby_Guest";
  static constexpr std::string_view GAMEOBJECT_BABY_HOST_CAMERA = "Baby_Host_Camera";
  static constexpr std::string_view GAMEOBJECT_BABY_GUEST_CAMERA = "Baby_Guest_Camera";
  static constexpr std::string_view GAMEOBJECT_BABY_BODY = "GlobalMove";
  static constexpr std::string_view GAMEOBJECT_MAIN_CAMERA = "Main Camera";
  static constexpr std::string_view GAMEOBJECT_SLEEP_TARGET = "Sleep_Target";
  static constexpr std::string_view GAMEOBJECT_WAKEUP_TARGET = "Wakeup_Target";
  static constexpr std::string_view GAMEOBJECT_COVERLET = "Coverlet";
  static constexpr std::string_view GAMEOBJECT_SLEEPING_Z = "Sleeping_Z";
  static constexpr std::string_view GAMEOBJECT_MILKING_CAMERA = "Milking_Camera";
  static constexpr std::string_view GAMEOBJECT_BOTTLE = "Scene_Object_1";
  static constexpr std::string_view GAMEOBJECT_DIAPERS_CAMERA = "Diapers_Camera";
  static constexpr std::string_view GAMEOBJECT_DIAPER_MAIN = "Diapers1";
  static constexpr std::string_view GAMEOBJECT_SHADOW = "Shadow";
  static constexpr std::string_view GAMEOBJECT_LOADING = "Loading";
  static constexpr std::string_view GAMEOBJECT_EXPIRIANCE = "Expiriance_0";
  static constexpr std::string_view GAMEOBJECT_PROGRESS = "Progress_";  // prefix + bar index
  static constexpr std::string_view GAMEOBJECT_PROGRESS_TEXT = "_Text";  // bar name + "_Text"
  static constexpr std::string_view GAMEOBJECT_PROGRESS_TEXT_CONTOUR =
      "_Contour_";  // bar name + "_Text" + "_Contour_" + j
  static constexpr std::string_view GAMEOBJECT_FORM = "Forms";
  static constexpr std::string_view GAMEOBJECT_ADS = "Ads";

  // --- Button names (matched against the pressed object's name) -----------
  static constexpr std::string_view BUTTON_TOUCH_SCREEN_CLICK = "Fire1";  // an input, not an object
  static constexpr std::string_view BUTTON_INVITATION = "Button_Invitation";
  static constexpr std::string_view BUTTON_SLEEP = "Button_Sleep";
  static constexpr std::string_view BUTTON_MILK = "Button_Milk";
  static constexpr std::string_view BUTTON_DIAPER = "Button_Diaper";
  static constexpr std::string_view BUTTON_FUN = "Button_Fun";
  static constexpr std::string_view BUTTON_ABOUT = "Button_About";
  static constexpr std::string_view BUTTON_ABOUT_GAMES = "Button_About_Games";
  static constexpr std::string_view BUTTON_ABOUT_GOOGLE_PLUS = "Button_About_Google";
  static constexpr std::string_view BUTTON_FORM_OK = "Button_Form_Ok";
  static constexpr std::string_view BUTTON_SHOP = "Button_Shop";
  static constexpr std::string_view BUTTON_NAME = "Icon_Name";
  static constexpr std::string_view BUTTON_PREVIEW_OK = "Preview_Button_Ok";
  static constexpr std::string_view BUTTON_PREVIEW_X = "Preview_Button_X";
  static constexpr std::string_view BUTTON_GAMES = "Game_";  // prefix + scene index
  static constexpr std::string_view BUTTON_ENTER_ADRESS = "Connect_Adress";
  static constexpr std::string_view BUTTON_INVITE_OK = "Button_Invite_Ok";
  static constexpr std::string_view BUTTON_RECORDING = "Button_Recording";
  static constexpr std::string_view BUTTON_DAILY = "Button_Daily";
  static constexpr std::string_view BUTTON_RATE = "Button_Rate";
  static constexpr std::string_view BUTTON_FORM_GAME_EXIT = "Button_Exit_Game";
  static constexpr std::string_view BUTTON_DISCONNECT = "Button_Disconnect";
  static constexpr std::string_view BUTTON_DISCONNECT_OK = "Button_Disconnect_Ok";
  static constexpr std::string_view BUTTON_DISCONNECT_CANCEL = "Button_Disconnect_Cancel";
  static constexpr std::string_view BUTTON_VIDEO = "Button_Video";
  static constexpr std::string_view BUTTON_BADGE_CAT = "Button_Badge_Cat";
  static constexpr std::string_view BUTTON_BADGE_BABY = "Button_Badge_Baby";
  static constexpr std::string_view BUTTON_EULA = "Button_About_EULA";

  // --- The baby's animation clips (prefixes take a phase number) ----------
  static constexpr std::string_view ANIMATION_IDLE = "Idle_";           // Idle_0..Idle_3
  static constexpr std::string_view ANIMATION_SLEEP = "Sleep_Phase_";   // phases 0..2
  static constexpr std::string_view ANIMATION_MOVEMENT = "Movement";    // crawling
  static constexpr std::string_view ANIMATION_MILKING = "Milking";      // one feeding
  static constexpr std::string_view ANIMATION_WALKING = "Walking_Phase_";  // phases 0..3
  static constexpr std::string_view ANIMATION_CHANGE_DIAPERS = "Change_Diapers_Phase_";  // phases 0..2

  // --- Shop item names -----------------------------------------------------
  static constexpr std::string_view SHOP_ITEM_MILK = "Item_Milk";
  static constexpr std::string_view SHOP_ITEM_DIAPER = "Item_Diaper";
  static constexpr std::string_view SHOP_ITEM_EYES = "Item_Eye_";   // prefix + eye style
  static constexpr std::string_view SHOP_ITEM_HAIR = "Item_Hair_";  // prefix + hair style
  static constexpr std::string_view SHOP_ITEM_SKIN = "Item_Skin_";  // prefix + skin colour

  // --- Index constants -----------------------------------------------------
  static constexpr int PROGRESS_MILK = 0;
  static constexpr int PROGRESS_DIAPER = 1;
  static constexpr int PROGRESS_FUN = 2;
  static constexpr int PROGRESS_SLEEP = 3;
  static constexpr int PROGRESS_EXP = 4;  // only in the five-entry list of bar touch effects
  static constexpr int PREVIEW_CAMERA_MAIN = 0;
  static constexpr int PREVIEW_CAMERA_PREVIEW = 1;
  static constexpr int FORM_ABOUT = 0;
  static constexpr int FORM_SHOP = 1;
  static constexpr int FORM_RATING = 2;
  static constexpr int FORM_LEVELUP = 3;
  static constexpr int FORM_GAMES = 4;
  static constexpr int FORM_CHAT = 5;       // no command opens it
  static constexpr int FORM_INVITE = 6;
  static constexpr int FORM_DAILY = 7;
  static constexpr int FORM_EXIT_GAME = 8;  // no command opens it
  static constexpr int PART_BODY = 0;
  static constexpr int PART_HAIR = 1;
  static constexpr int PART_EYE_LEFT = 2;
  static constexpr int PART_EYE_RIGHT = 3;

  // Number of need bars (the bar list) and of bar touch effects (bars + exp).
  static constexpr int PROGRESS_COUNT = 4;
  static constexpr int PROGRESS_EFFECT_COUNT = 5;
  // Number of forms under "Forms", FORM_ABOUT..FORM_EXIT_GAME.
  static constexpr int FORM_COUNT = 9;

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

  // --- Tags ----------------------------------------------------------------
  static constexpr std::string_view TAG_NON_WALKABLE = "NonWalkable";
  static constexpr std::string_view TAG_NETWORK_BABY = "NetworkBaby";

  // --- Scenes (build indices) ----------------------------------------------
  static constexpr int SCENE_LOADER = 0;
  static constexpr int SCENE_MAIN = 1;  // the room, also its name "Main"
  static constexpr std::string_view SCENE_MAIN_NAME = "Main";

  // A prefix completed by a decimal index: Indexed("Progress_", 3) == "Progress_3".
  static std::string Indexed(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
  }
  // Name of a bar's number text: "<bar>_Text".
  static std::string ProgressText(std::string_view barName) {
    return std::string(barName) + std::string(GAMEOBJECT_PROGRESS_TEXT);
  }
  // Name of a bar's outline text j: "<bar>_Text_Contour_<j>".
  static std::string ProgressContour(std::string_view barName, int j) {
    return ProgressText(barName) + std::string(GAMEOBJECT_PROGRESS_TEXT_CONTOUR) + std::to_string(j);
  }
};

}  // namespace care
