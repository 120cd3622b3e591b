// MainPrefs: the room scene's one table of constants.
//
// It holds the care core's stored keys, defaults and indices (care::CarePrefs,
// which it extends, so every key reads MainPrefs::PREFS_... here too) and
// adds the room's own names: the scene objects the room's components find
// each other by, the buttons, the baby's clips, the shop items, the forms,
// the look parts, the preview cameras and the tags. Every value is fixed at
// compile time and compared exactly (case-sensitive, ordinal).
//
// A name ending in "_" is a prefix: append a decimal index with no separator
// and no leading zeros ("Progress_" + 3 gives "Progress_3"); use Indexed().
#pragma once

#include <string>
#include <string_view>

#include "care/care_prefs.h"

namespace room {

struct MainPrefs : care::CarePrefs {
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
  // The fourth game tile: the pillar jumper, build index JUMPER_SCENE, behind
  // the facade's panel LOADING_JUMPER (a child of the facade's object).
  static constexpr std::string_view BUTTON_JUMPER = "Button_Jumper";
  static constexpr int JUMPER_SCENE = 5;
  static constexpr std::string_view LOADING_JUMPER = "Loading5";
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

  // --- The room's own stored keys (the shared care keys are CarePrefs') ----
  // [int] steps of the first-run hint done or skipped, 0..3 (3: never shown again).
  static constexpr std::string_view PREFS_FIRST_RUN_HINT = "First_Run_Hint";

  // --- Index constants -----------------------------------------------------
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
  // Number of forms under "Forms", FORM_ABOUT..FORM_EXIT_GAME.
  static constexpr int FORM_COUNT = 9;

  // --- Tags ----------------------------------------------------------------
  static constexpr std::string_view TAG_NON_WALKABLE = "NonWalkable";
  static constexpr std::string_view TAG_NETWORK_BABY = "NetworkBaby";

  // Name of a bar's number text: "<bar>_Text".
  static std::string ProgressText(std::string_view barName) {
    return std::string(barName) + std::string(GAMEOBJECT_PROGRESS_TEXT);
  }
  // Name of a bar's outline text j: "<bar>_Text_Contour_<j>".
  static std::string ProgressContour(std::string_view barName, int j) {
    return ProgressText(barName) + std::string(GAMEOBJECT_PROGRESS_TEXT_CONTOUR) + std::to_string(j);
  }
};

}  // namespace room
