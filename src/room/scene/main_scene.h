#pragma once
// The room scene "Main" (build index 1): every object the room's components
// find by name, with their settings.
#include <string_view>

#include "platform/core/engine.h"
#include "platform/media/clips.h"

namespace room {

// Scene builder for the engine's scene list.
void BuildMainScene(platform::Engine& engine);

// One function per group of objects, called by BuildMainScene in this order.
// Each lives beside the components it places.
void BuildRoomShell(platform::Engine& engine);       // floor, walls, bed, lights, main camera
void BuildMainController(platform::Engine& engine);  // "Main" and its components
void BuildNeedBars(platform::Engine& engine);        // the four need bars, the experience bar, their texts
void BuildHouseholdLabels(platform::Engine& engine); // level, coins, stock and name labels
void BuildForms(platform::Engine& engine);           // "Forms" and its nine panels
void BuildAmbience(platform::Engine& engine);        // sleep marks, touch-point marker, bar touch effects
void BuildBaby(platform::Engine& engine);            // the baby, its saver, the diaper change and the hints
void BuildShopAndServices(platform::Engine& engine); // the shop, screen fitting and the small room services
void BuildVisit(platform::Engine& engine);           // the visit's session, visiting babies and invite controls
void BuildRoomButtons(platform::Engine& engine);     // the room's buttons, the forms' buttons, the preview's
void BuildRoomFeedback(platform::Engine& engine);    // the window, floor shadows, care answers, forms' ease

// The baby's clips (names, lengths and the tracks of its rig) on `clips`,
// for a baby whose parts are named after `partPrefix` (baby_clips.h): the
// room's own baby and the two visiting babies share them.
void AddBabyClips(platform::ClipPlayer& clips, std::string_view partPrefix);

// Object name of form `formIndex` (MainPrefs::FORM_*) under "Forms"; empty outside 0..FORM_COUNT-1.
std::string_view FormName(int formIndex);

}  // namespace room
