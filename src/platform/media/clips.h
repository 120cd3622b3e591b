#pragma once
// Clip players: named animation clips that play one at a time on an object.
//
// A clip is scene data: a name, a length in seconds and a loop flag. Playing a
// clip replaces the clip playing before and restarts from time 0. A clip that
// does not loop counts as playing until its length divided by its speed of
// game time has passed; then it stops by itself. Speed 0 holds a clip playing.
// Time runs in game time (a time scale of 0 holds every clip) in the animation
// stage of the frame, driven by the Clips system.
//
// A clip may carry keyframe tracks that move parts of the player's object:
// each track names a child by a path below the player's object ("Body",
// "Body/Arm") and keys its local position, rotation and scale. Keys are
// offsets from the part's rest pose, so one clip fits parts placed anywhere:
//   position  added to the rest local position (parent units);
//   rotation  Euler degrees (transform.h order), turning the rest local
//             rotation about the parent's axes;
//   scale     factors on the rest local scale per axis (1 keeps it).
// The rest pose is a part's local placement when the player first finds it:
// when the player becomes live, or when tracks naming it are set on a live
// player. Playing a clip puts every part that it has no track for (but some
// other clip does) back to its rest pose; a clip that ends by itself or is
// stopped leaves its parts at its last pose. A part that is removed is skipped
// from then on; a part not found yet is looked for again at the next play.
//
// With blendSeconds above 0 a clip played eases in from the pose the parts
// had at that moment over that much game time (held while the clip's speed
// is 0), instead of jumping to its first keys and to rest.
//
// Sampling happens at each animation stage, right after time advances, and at
// Play() on a live player (time 0): between two keys the value is interpolated
// (linearly, or eased with a smooth step per track; rotations slerp the short
// way, so neighbouring keys should differ by less than 180 degrees); before
// the first key it holds the first, after the last it holds the last. A
// looping clip wraps at its length: a loop that should be seamless ends with a
// key at its length equal to its key at 0.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/status.h"

namespace platform {

// One key of a track: an offset from the rest pose at a time of the clip.
struct ClipKey {
  double time = 0.0;      // seconds of clip time, finite, >= 0
  glm::vec3 value{0.0f};  // finite; what it means depends on the key list (see above)
};

// The keys of one part of the object. Each key list is sorted by time (equal
// times allowed: a jump) and may be empty, which keeps that part of the
// placement at rest.
struct ClipTrack {
  std::string path;                // child of the player's object, "Name" or "Name/Child"; not empty
  std::vector<ClipKey> position;   // offsets added to the rest position, parent units
  std::vector<ClipKey> rotation;   // Euler degrees, turning the rest rotation about the parent's axes
  std::vector<ClipKey> scale;      // factors on the rest scale per axis
  bool smooth = false;             // ease in and out between keys (smooth step) instead of linear
};

// One clip of a player, as given by the scene.
struct ClipInfo {
  std::string name;
  double lengthSeconds = 0.0;  // >= 0; at speed 1 a clip plays this long
  bool loop = false;           // a looping clip plays until replaced or stopped
  float speed = 1.0f;          // >= 0; 1 is the clip's own speed, 0 holds it
  std::vector<ClipTrack> tracks;  // parts it moves; empty: state only
};

// The value of a key list at `time` (see the header comment for the rules);
// `fallback` when the list is empty. For tools and tests.
glm::vec3 SampleKeys(const std::vector<ClipKey>& keys, double time, bool smooth, glm::vec3 fallback);
// The rotation of a list of Euler keys at `time`, slerped; identity when empty.
glm::quat SampleRotationKeys(const std::vector<ClipKey>& keys, double time, bool smooth);

class ClipPlayer : public ComponentOf<ClipPlayer> {
 public:
  static constexpr std::string_view kTypeName = "ClipPlayer";

  // Clip played when the player becomes live, unless a clip is already
  // playing then (a clip played at creation is kept). Empty: none.
  std::string playAutomatically;
  // Game seconds over which a clip played eases in from the pose before,
  // 0..10 (more is taken as 10, less than 0 or not finite as 0); 0: at once.
  float blendSeconds = 0.0f;

  ClipPlayer() = default;
  // Copies the clips with their speeds and tracks, playAutomatically and
  // blendSeconds; the copy plays nothing. In a copy made by Engine::Copy the
  // tracks move the copied parts (from the original's rest poses), never the
  // original's.
  ClipPlayer(const ClipPlayer& other);

  // Adds a clip, or replaces the length and loop flag of the clip of that
  // name (its speed is kept). Lengths below 0 or not finite are taken as 0: a
  // zero-length clip plays until the next animation stage. Error: empty name.
  Status AddClip(std::string name, double lengthSeconds, bool loop = false);
  // Replaces the keyframe tracks of the clip `name` (empty: none). Parts named
  // for the first time are found at once on a live player (their rest pose is
  // taken then), else when it becomes live. Errors, changing nothing: unknown
  // clip, an empty or repeated path, a key time or value not finite, a time
  // below 0, key times out of order.
  Status SetTracks(std::string_view name, std::vector<ClipTrack> tracks);
  bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
  const std::vector<ClipInfo>& clips() const { return clips_; }

  // Plays `name` from time 0, replacing the clip playing before. Works on a
  // player that is not live yet; time runs once it is live. A clip played
  // during a frame starts running in the next frame. Unknown name: returns
  // false and changes nothing.
  bool Play(std::string_view name);
  // Stops the clip playing, if any.
  void Stop();
  // True while `name` is the clip playing.
  bool IsPlaying(std::string_view name) const;
  // True while any clip is playing.
  bool isPlaying() const { return playing_; }

  // Playback speed of one clip, kept across plays; takes effect at the next
  // animation stage. False (nothing changes) for an unknown clip or a speed
  // below 0 or not finite.
  bool SetSpeed(std::string_view name, float speed);
  // Speed of `name`; 1 for an unknown clip.
  float Speed(std::string_view name) const;

  // The clip playing, or "" when none.
  const std::string& currentClip() const;
  // Position in the clip playing, 0..1 (a looping clip wraps); 0 when none.
  float normalizedTime() const;
  // Seconds of clip time played so far (clip time, i.e. game time x speed).
  double clipTime() const { return time_; }

  // Parts ever named by tracks, and how many of them are found and still there.
  std::size_t partCount() const { return parts_.size(); }
  std::size_t livePartCount() const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the Clips system once per frame with the game seconds of the
  // frame: advances the clip playing and poses its parts.
  void Advance(double gameSeconds, std::uint64_t frame);

 private:
  // A part named by tracks: where it is and its rest pose once found.
  struct Part {
    std::string path;
    Ref<SceneObject> object;
    bool looked = false;  // found once; an empty object after that means removed
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale{1.0f};
    // Placement when the clip playing was played, eased away from.
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 fromScale{1.0f};
  };

  class PartRefs;

  ClipInfo* Find(std::string_view name);
  const ClipInfo* Find(std::string_view name) const;
  std::size_t PartIndex(const std::string& path);
  void FindParts();
  // Poses the parts of the clip playing at clip time `time`; with restOthers
  // the parts it has no track for go back to rest as well.
  void ApplyPose(double time, bool restOthers);
  double SampleTime() const;
  // Takes the parts' placements as the pose a clip played eases in from.
  void StartBlend();
  // Weight of the clip's own pose against the pose before, 0..1.
  float BlendWeight() const;
  static void Place(const Part& part, float weight, glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

  std::vector<ClipInfo> clips_;
  std::vector<Part> parts_;
  // Per clip, per track: the index into parts_.
  std::vector<std::vector<std::size_t>> trackParts_;
  // Per clip, per track: the rotation keys as turns, made once when the
  // tracks are set rather than every frame.
  std::vector<std::vector<std::vector<glm::quat>>> trackTurns_;
  int current_ = -1;  // index into clips_
  bool playing_ = false;
  double time_ = 0.0;
  bool blending_ = false;
  double blendTime_ = 0.0;  // game seconds eased in so far
  std::uint64_t startFrame_ = 0;  // frame count when the clip was played
};

// Advances every live clip player in the animation stage. Players register
// themselves when they become live and drop out when they stop being live.
class Clips : public EngineSystem {
 public:
  explicit Clips(Engine& engine) : engine_(&engine) {}
  void AnimationStage(Engine& engine) override;

  void Register(ClipPlayer& player);
  void Unregister(ClipPlayer& player);
  // Live players, for tools.
  std::size_t playerCount() const;

 private:
  Engine* engine_;
  std::vector<Ref<ClipPlayer>> players_;
};

}  // namespace platform
