#pragma once
// The baby's motion: keyframe tracks for each of its clips and the small
// limbs they move.
//
// The baby's rest pose is seated: body upright on the floor, head on top,
// arms at the sides and legs stretched forward. Every clip is posed on a
// small rig (a hip the upper body turns about, a neck, shoulders and hips for
// the limbs) and turned into offsets from that rest pose for the parts
// "Baby_Body", "Baby_Head", "Baby_Arm_Left/Right" and "Baby_Leg_Left/Right"
// (for the room's own baby; see the part prefix below).
// The touch capsule, the shadow and the close-up cameras are never moved.
// Clips that the baby replays back to back (crawling, standing, walking,
// sleeping, the diaper change) end in the pose they start with.
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/engine.h"
#include "platform/core/status.h"
#include "platform/media/clips.h"

namespace room {

// A rig's parts are named after its baby: `partPrefix` "Baby" (the room's
// own baby) gives "Baby_Body", "Baby_Arm_Left" and so on; a visiting baby
// "Baby_Host" has "Baby_Host_Body", "Baby_Host_Arm_Left".

// Adds the four limbs `prefix` + "_Arm_Left", "_Arm_Right", "_Leg_Left",
// "_Leg_Right" under `baby` at the seated rest pose, drawn in `skin` with the
// skin texture; they have no collider, so touches pass through them.
// Returns them in that order.
std::vector<platform::SceneObject*> BuildBabyLimbs(platform::Engine& engine, platform::SceneObject& baby,
                                                   std::string_view prefix, glm::vec4 skin);

// The sleep clips ("Sleep_Phase_" + n) play in bed: the baby lies along
// the bed, its head on the pillow at its own +x, on a mattress whose top is
// this far under the baby's origin (metres; the room puts the sleeping
// baby this high over it). Every other clip plays on the floor at the origin.
inline constexpr float kBabyMattressBelow = 0.215f;
inline bool IsInBedClip(std::string_view clip) { return clip.rfind("Sleep_Phase_", 0) == 0; }

// The tracks of the baby's clip `clip` (lengths as in the room's clip list);
// empty for a clip it does not know.
std::vector<platform::ClipTrack> BabyClipTracks(std::string_view clip, std::string_view partPrefix = "Baby");

// Sets the tracks of every clip of `player` that BabyClipTracks knows, and
// the player's ease between clips. The first error of SetTracks, if any.
platform::Status AddBabyClipTracks(platform::ClipPlayer& player, std::string_view partPrefix = "Baby");

}  // namespace room
