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
// Headless, a clip player is state only: the current clip and its normalised
// time are what a renderer samples.
//
// Keyframe tracks (bone or property curves per clip) are left for later: they
// would hang off ClipInfo and be sampled by a renderer at normalizedTime(),
// without changing the playing rules here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/status.h"

namespace platform {

// One clip of a player, as given by the scene.
struct ClipInfo {
  std::string name;
  double lengthSeconds = 0.0;  // >= 0; at speed 1 a clip plays this long
  bool loop = false;           // a looping clip plays until replaced or stopped
  float speed = 1.0f;          // >= 0; 1 is the clip's own speed, 0 holds it
};

class ClipPlayer : public ComponentOf<ClipPlayer> {
 public:
  static constexpr std::string_view kTypeName = "ClipPlayer";

  // Clip played when the player becomes live, unless a clip is already
  // playing then (a clip played at creation is kept). Empty: none.
  std::string playAutomatically;

  ClipPlayer() = default;
  // Copies the clips, their speeds and playAutomatically; the copy plays nothing.
  ClipPlayer(const ClipPlayer& other);

  // Adds a clip, or replaces the length and loop flag of the clip of that
  // name (its speed is kept). Lengths below 0 or not finite are taken as 0: a
  // zero-length clip plays until the next animation stage. Error: empty name.
  Status AddClip(std::string name, double lengthSeconds, bool loop = false);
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

  void Describe(Fields& out) const override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the Clips system once per frame with the game seconds of the frame.
  void Advance(double gameSeconds, std::uint64_t frame);

 private:
  ClipInfo* Find(std::string_view name);
  const ClipInfo* Find(std::string_view name) const;

  std::vector<ClipInfo> clips_;
  int current_ = -1;  // index into clips_
  bool playing_ = false;
  double time_ = 0.0;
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
