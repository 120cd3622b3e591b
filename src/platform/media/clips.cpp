/*
 * Poses an object's parts from keyed tracks. SetTracks checks a clip's tracks and ties each to an
 * entry in parts_, a list shared by the player's clips; trackParts_ and trackTurns_ run parallel
 * to clips_ and hold those indices and the rotation keys as quaternions. Play chooses a clip and
 * poses it at time 0, after which the Clips system calls Advance in the animation stage to move
 * time on and pose again. Track values are relative to the rest transform that FindParts recorded
 * for the part, and a new clip may blend in from the pose the parts had when it started.
 */
#include "platform/media/clips.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace platform {

namespace {

// Where `time` falls between the keys around it: the key before, the one
// after and the eased fraction between them. Both indices are the same key
// before the first or after the last.
struct KeySpan {
  std::size_t from = 0, to = 0;
  float fraction = 0.0f;
};

KeySpan FindSpan(const std::vector<ClipKey>& keys, double time, bool smooth) {
  // The list must not be empty, since front() would then be undefined; the sampling functions
  // return early for that case. The empty braces mean the first key alone, with fraction 0.
  if (time <= keys.front().time) return {};
  // With both ends settled before the search, upper_bound finds a key that is neither the first
  // nor past the last, so to - 1 and to are valid indices.
  if (time >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0.0f};
  // Two keys at one time make a jump. With keys at 0, 1, 1 and 2 seconds, times just below 1
  // approach the second key, and time 1 already starts from the third.
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](double t, const ClipKey& k) { return t < k.time; });
  const std::size_t to = static_cast<std::size_t>(after - keys.begin());
  const ClipKey& a = keys[to - 1];
  const ClipKey& b = keys[to];
  // upper_bound leaves a.time <= time < b.time, so the span is never empty.
  float u = static_cast<float>((time - a.time) / (b.time - a.time));
  // Eases in and out while keeping 0, 0.5 and 1 in place: 0.25 becomes 0.0625 * 2.5, about 0.16.
  if (smooth) u = u * u * (3.0f - 2.0f * u);
  return {to - 1, to, u};
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Status CheckKeys(const std::vector<ClipKey>& keys, std::string_view clip, const std::string& path,
                 std::string_view list) {
  // A lambda, so the text is put together only when a key is refused.
  const auto where = [&] {
    return "clip \"" + std::string(clip) + "\", track \"" + path + "\", " + std::string(list) + " keys: ";
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ClipKey& k = keys[i];
    if (!std::isfinite(k.time) || k.time < 0.0)
      return Status::Error(where() + "key " + std::to_string(i) + " has a time that is negative or not finite");
    if (!Finite(k.value)) return Status::Error(where() + "key " + std::to_string(i) + " has a value not finite");
    // Equal times pass, which is how a track can hold a jump; only a step back in time is refused,
    // because FindSpan's binary search needs sorted keys.
    if (i > 0 && k.time < keys[i - 1].time)
      return Status::Error(where() + "key " + std::to_string(i) + " comes before the key ahead of it");
  }
  return Status::Ok();
}

Status CheckTracks(const std::vector<ClipTrack>& tracks, std::string_view clip) {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& t = tracks[i];
    if (t.path.empty()) return Status::Error("clip \"" + std::string(clip) + "\": a track needs a path");
    // Two tracks with one path would share a part, and in ApplyPose the later one would overwrite
    // the earlier.
    for (std::size_t j = 0; j < i; ++j)
      if (tracks[j].path == t.path)
        return Status::Error("clip \"" + std::string(clip) + "\": two tracks for \"" + t.path + "\"");
    if (Status s = CheckKeys(t.position, clip, t.path, "position"); !s) return s;
    if (Status s = CheckKeys(t.rotation, clip, t.path, "rotation"); !s) return s;
    if (Status s = CheckKeys(t.scale, clip, t.path, "scale"); !s) return s;
  }
  return Status::Ok();
}

}  // namespace

glm::vec3 SampleKeys(const std::vector<ClipKey>& keys, double time, bool smooth, glm::vec3 fallback) {
  // A track may leave a list empty: ApplyPose passes 0 as the position offset and 1 as the scale
  // factor, which keep the part's rest values.
  if (keys.empty()) return fallback;
  const KeySpan span = FindSpan(keys, time, smooth);
  return glm::mix(keys[span.from].value, keys[span.to].value, span.fraction);
}

namespace {
// SampleRotationKeys with the keys' turns already made (Euler of each key).
glm::quat SampleTurns(const std::vector<ClipKey>& keys, const std::vector<glm::quat>& turns, double time, bool smooth) {
  // The identity turn (w comes first), so a track without rotation keys keeps the rest rotation.
  if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const KeySpan span = FindSpan(keys, time, smooth);
  // Outside the keys, or exactly on the first or last, there is nothing to mix. turns must have
  // one entry per key, since the span's indices come from keys.
  if (span.from == span.to) return turns[span.from];
  return glm::slerp(turns[span.from], turns[span.to], span.fraction);
}

// SetTracks stores this result so that posing does not convert the Euler angles again for each
// frame.
std::vector<glm::quat> Turns(const std::vector<ClipKey>& keys) {
  std::vector<glm::quat> turns;
  turns.reserve(keys.size());
  for (const ClipKey& key : keys) turns.push_back(Euler(key.value));
  return turns;
}
}  // namespace

glm::quat SampleRotationKeys(const std::vector<ClipKey>& keys, double time, bool smooth) {
  // Converts the whole list on each call; ApplyPose goes to SampleTurns with stored turns instead.
  return SampleTurns(keys, Turns(keys), time, smooth);
}

// Copies clips, parts and their rest poses but not the play state, so the copy does not continue
// the other's clip. The copied parts refer to the same objects until PartRefs::Remap points them
// at the copy's own.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : ComponentOf<ClipPlayer>(other),
      playAutomatically(other.playAutomatically),
      blendSeconds(other.blendSeconds),
      clips_(other.clips_),
      parts_(other.parts_),
      trackParts_(other.trackParts_),
      trackTurns_(other.trackTurns_) {}

ClipInfo* ClipPlayer::Find(std::string_view name) {
  for (ClipInfo& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

const ClipInfo* ClipPlayer::Find(std::string_view name) const {
  for (const ClipInfo& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

Status ClipPlayer::AddClip(std::string name, double lengthSeconds, bool loop) {
  if (name.empty()) return Status::Error("a clip needs a name");
  const double length = std::isfinite(lengthSeconds) && lengthSeconds > 0.0 ? lengthSeconds : 0.0;
  // Adding a known name changes only length and loop; its speed, tracks and index stay, and so
  // does the play time if it is the current clip.
  if (ClipInfo* existing = Find(name)) {
    existing->lengthSeconds = length;
    existing->loop = loop;
    return Status::Ok();
  }
  // The three lists must grow together because one index serves them all. push_back may move the
  // clips, so a ClipInfo pointer from Find does not outlast this call, while current_ is an index
  // and stays valid.
  clips_.push_back(ClipInfo{std::move(name), length, loop, 1.0f, {}});
  trackParts_.emplace_back();
  trackTurns_.emplace_back();
  return Status::Ok();
}

Status ClipPlayer::SetTracks(std::string_view name, std::vector<ClipTrack> tracks) {
  ClipInfo* clip = Find(name);
  if (!clip) return Status::Error("no clip named \"" + std::string(name) + "\" to set tracks on");
  // Checked before anything changes, so refused tracks leave the old ones in use.
  if (Status s = CheckTracks(tracks, name); !s) return s;
  const std::size_t index = static_cast<std::size_t>(clip - clips_.data());
  clip->tracks = std::move(tracks);
  std::vector<std::size_t>& parts = trackParts_[index];
  parts.clear();
  // Parts that only the old tracks used stay in parts_, so ApplyPose can still return them to
  // rest.
  for (const ClipTrack& t : clip->tracks) parts.push_back(PartIndex(t.path));
  std::vector<std::vector<glm::quat>>& turns = trackTurns_[index];
  turns.clear();
  for (const ClipTrack& t : clip->tracks) turns.push_back(Turns(t.rotation));
  if (isLive()) {
    FindParts();
    // The clip on show takes its new tracks at once, at its present time; true sends parts it no
    // longer moves back to rest.
    if (playing_ && current_ == static_cast<int>(index)) ApplyPose(SampleTime(), true);
  }
  return Status::Ok();
}

// Returns the entry for a path, adding one if needed. New entries go at the end, so indices
// already stored in trackParts_ keep their meaning, and clips that move the same path share one
// rest pose.
std::size_t ClipPlayer::PartIndex(const std::string& path) {
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].path == path) return i;
  Part part;
  part.path = path;
  parts_.push_back(std::move(part));
  return parts_.size() - 1;
}

void ClipPlayer::FindParts() {
  for (Part& p : parts_) {
    // The rest pose is taken once. Reading it again after a clip has moved the part would make an
    // animated pose the new rest, and offsets would pile up.
    if (p.looked) continue;
    SceneObject* found = object().FindChild(p.path);
    // A child not found stays unmarked, so the next Play, SetTracks or OnEnable looks for it
    // again.
    if (!found) continue;
    p.object = found;
    p.looked = true;
    p.restPosition = found->transform().localPosition();
    p.restRotation = found->transform().localRotation();
    p.restScale = found->transform().localScale();
  }
}

std::size_t ClipPlayer::livePartCount() const {
  return static_cast<std::size_t>(
      std::count_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.object.get() != nullptr; }));
}

double ClipPlayer::SampleTime() const {
  if (current_ < 0) return 0.0;
  const ClipInfo& clip = clips_[current_];
  // Also keeps fmod from dividing by zero; a clip without length holds its pose at time 0.
  if (clip.lengthSeconds <= 0.0) return 0.0;
  // time_ itself is not wrapped. At 5 seconds into a 2 second clip this gives 1 when looping and 2
  // otherwise.
  return clip.loop ? std::fmod(time_, clip.lengthSeconds) : std::min(time_, clip.lengthSeconds);
}

float ClipPlayer::BlendWeight() const {
  // A blend time that is not finite counts as none, and a longer one is cut to 10 seconds.
  const float seconds = std::isfinite(blendSeconds) ? std::min(blendSeconds, 10.0f) : 0.0f;
  if (!blending_ || seconds <= 0.0f) return 1.0f;
  const float u = std::min(static_cast<float>(blendTime_ / seconds), 1.0f);
  // The same easing as for smooth keys: 0.1 seconds into a 0.4 second blend the weight is about
  // 0.16, halfway it is 0.5.
  return u * u * (3.0f - 2.0f * u);
}

void ClipPlayer::Place(const Part& part, float weight, glm::vec3 position, const glm::quat& rotation,
                       glm::vec3 scale) {
  Transform& t = part.object->transform();
  // At full weight the from values are not read, which matters because they are recorded only when
  // a blend starts. The caller must have checked that part.object is set.
  if (weight >= 1.0f) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    return;
  }
  t.SetLocalPosition(glm::mix(part.fromPosition, position, weight));
  t.SetLocalRotation(glm::slerp(part.fromRotation, rotation, weight));
  t.SetLocalScale(glm::mix(part.fromScale, scale, weight));
}

void ClipPlayer::ApplyPose(double time, bool restOthers) {
  if (current_ < 0) return;
  const ClipInfo& clip = clips_[current_];
  const std::vector<std::size_t>& bound = trackParts_[current_];
  const std::vector<std::vector<glm::quat>>& turns = trackTurns_[current_];
  const float weight = BlendWeight();
  // Parts without a track in this clip go to rest once, when a caller asks for it, or step by step
  // during a blend. After that they are left alone, so other code can move them while the clip
  // plays.
  if (restOthers || blending_) {
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      if (!parts_[k].object || std::find(bound.begin(), bound.end(), k) != bound.end()) continue;
      Place(parts_[k], weight, parts_[k].restPosition, parts_[k].restRotation, parts_[k].restScale);
    }
  }
  for (std::size_t j = 0; j < clip.tracks.size(); ++j) {
    const Part& part = parts_[bound[j]];
    if (!part.object) continue;
    const ClipTrack& track = clip.tracks[j];
    // Keys are applied on top of the rest pose: rest x 2 with key x 1 gives 3, and rest scale 2
    // with key 1.5 gives 3. The turn stands left of the rest rotation, so it acts after it, about
    // the parent's axes.
    Place(part, weight, part.restPosition + SampleKeys(track.position, time, track.smooth, glm::vec3(0.0f)),
          SampleTurns(track.rotation, turns[j], time, track.smooth) * part.restRotation,
          part.restScale * SampleKeys(track.scale, time, track.smooth, glm::vec3(1.0f)));
  }
  // Cleared after placing, so the parts have already taken the exact pose when the blend ends.
  if (weight >= 1.0f) blending_ = false;
}

bool ClipPlayer::Play(std::string_view name) {
  const ClipInfo* clip = Find(name);
  if (!clip) return false;
  current_ = static_cast<int>(clip - clips_.data());
  playing_ = true;
  time_ = 0.0;
  // Without an owner (not yet added) there is no frame to compare with.
  startFrame_ = created() ? engine().time().frameCount() : 0;
  blending_ = false;
  // A player that is not live only notes the choice; OnEnable finds the parts and applies the
  // pose.
  if (isLive()) {
    FindParts();
    // Must come after FindParts, so that newly found parts are recorded too, and before ApplyPose,
    // which overwrites the transforms it records. With a blend the weight is then 0, and the parts
    // do not jump in this frame.
    StartBlend();
    ApplyPose(0.0, true);
  }
  return true;
}

void ClipPlayer::StartBlend() {
  // Written as a negated test so that NaN also means no blend.
  if (!(blendSeconds > 0.0f)) return;
  for (Part& p : parts_) {
    if (!p.object) continue;
    const Transform& t = p.object->transform();
    p.fromPosition = t.localPosition();
    p.fromRotation = t.localRotation();
    p.fromScale = t.localScale();
  }
  blending_ = true;
  blendTime_ = 0.0;
}

// Leaves the parts where they are; nothing returns them to rest here.
void ClipPlayer::Stop() {
  playing_ = false;
  blending_ = false;
  current_ = -1;
  time_ = 0.0;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  return playing_ && current_ >= 0 && clips_[current_].name == name;
}

bool ClipPlayer::SetSpeed(std::string_view name, float speed) {
  ClipInfo* clip = Find(name);
  // Speed 0 is allowed and freezes the clip; negative speeds are refused, so time_ does not run
  // backwards.
  if (!clip || !std::isfinite(speed) || speed < 0.0f) return false;
  clip->speed = speed;
  return true;
}

float ClipPlayer::Speed(std::string_view name) const {
  const ClipInfo* clip = Find(name);
  return clip ? clip->speed : 1.0f;
}

const std::string& ClipPlayer::currentClip() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string kNone;
  return playing_ && current_ >= 0 ? clips_[current_].name : kNone;
}

float ClipPlayer::normalizedTime() const {
  if (!playing_ || current_ < 0) return 0.0f;
  const ClipInfo& clip = clips_[current_];
  if (clip.lengthSeconds <= 0.0) return 0.0f;
  // Folds time as SampleTime does, so a 2 second looping clip reads 0 again at 4 seconds, while
  // one that does not loop stays at 1.
  const double t = clip.loop ? std::fmod(time_, clip.lengthSeconds) : std::min(time_, clip.lengthSeconds);
  return static_cast<float>(t / clip.lengthSeconds);
}

void ClipPlayer::Advance(double gameSeconds, std::uint64_t frame) {
  if (!playing_ || current_ < 0) return;
  const ClipInfo& clip = clips_[current_];
  // Play has already posed time 0 for its own frame, so a clip started in frame 10 first moves on
  // in frame 11.
  const bool running = frame != startFrame_;
  if (running) time_ += gameSeconds * clip.speed;
  // The blend runs on game seconds without the clip's speed, so a clip at double speed blends no
  // faster; at speed 0 the blend waits as well.
  if (running && blending_ && clip.speed > 0.0f) blendTime_ += gameSeconds;
  // A clip without tracks still needs posing during a blend, to ease the parts of the clip before
  // it back to rest.
  if (!clip.tracks.empty() || blending_) ApplyPose(SampleTime(), false);
  // The last pose was just applied: the parts keep it once the clip is over.
  if (running && !clip.loop && time_ >= clip.lengthSeconds) Stop();
}

void ClipPlayer::OnEnable() {
  engine().Use<Clips>().Register(*this);
  FindParts();
  // Starts the automatic clip only if nothing plays. A clip chosen before the player was live, or
  // interrupted by OnDisable, is posed at the time it had reached and goes on from there.
  if (!playing_ && !playAutomatically.empty()) Play(playAutomatically);
  else if (playing_) ApplyPose(SampleTime(), true);
}

void ClipPlayer::OnDisable() {
  // Only the per-frame advance ends here; playing_ and time_ are kept for the next OnEnable.
  if (Clips* clips = engine().FindSystem<Clips>()) clips->Unregister(*this);
}

// The parts as one reference entry. A copy keeps the parts it copied along
// and looks again below itself for the others: a copy never moves the
// original's parts.
class ClipPlayer::PartRefs final : public RefField {
 public:
  // Keeps a reference to the player's own list, so the entry must not outlive the player;
  // VisitFields makes one on the stack for the visit.
  explicit PartRefs(std::vector<Part>& parts) : RefField(RefShown::Names), parts_(parts) {}
  bool isList() const override { return true; }
  std::size_t size() const override { return parts_.size(); }
  const SceneObject* ObjectAt(std::size_t i) const override {
    return i < parts_.size() ? parts_[i].object.get() : nullptr;
  }
  bool Assign(std::size_t i, SceneObject& object) override {
    if (i >= parts_.size()) return false;
    parts_[i].object = &object;
    // Marked as looked up, so FindParts keeps this object instead of searching by path.
    parts_[i].looked = true;
    return true;
  }
  void Remap(const CopyMap& map) override {
    for (Part& p : parts_) {
      SceneObject* copied = p.object ? map.Find(p.object.get()) : nullptr;
      p.object = copied;
      // A part copied along keeps the rest pose taken from the original, even if the copy was made
      // in the middle of a clip. For the others, clearing the mark lets FindParts search below the
      // new owner and record a new rest pose.
      p.looked = copied != nullptr;
    }
  }

 private:
  std::vector<Part>& parts_;
};

void ClipPlayer::VisitFields(FieldVisitor& v) {
  v.Field("playAutomatically", playAutomatically);
  v.Field("blendSeconds", blendSeconds);
  v.ReadOnly("clips", [&] {
    Json list = Json::array();
    for (const ClipInfo& c : clips_)
      list.push_back(Json{{"name", c.name},
                          {"length", c.lengthSeconds},
                          {"loop", c.loop},
                          {"speed", FloatJson(c.speed)},
                          {"tracks", c.tracks.size()}});
    return list;
  });
  v.ReadOnly("isPlaying", [&] { return isPlaying(); });
  v.ReadOnly("currentClip", [&] { return currentClip(); });
  v.ReadOnly("normalizedTime", [&] { return normalizedTime(); });
  PartRefs parts(parts_);
  v.Reference("parts", parts);
}

// ---------------------------------------------------------------- system

void Clips::Register(ClipPlayer& player) {
  Ref<ClipPlayer> ref(&player);
  // A player listed twice would be advanced twice in a frame and run at double speed.
  if (std::find(players_.begin(), players_.end(), ref) == players_.end()) players_.push_back(ref);
}

void Clips::Unregister(ClipPlayer& player) {
  Ref<ClipPlayer> ref(&player);
  std::erase(players_, ref);
}

std::size_t Clips::playerCount() const {
  return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](const auto& p) { return p.get(); }));
}

void Clips::AnimationStage(Engine& engine) {
  // Removes players that are gone before the loop below dereferences the references.
  std::erase_if(players_, [](const Ref<ClipPlayer>& p) { return !p; });
  const double dt = engine.time().frameTime();
  const std::uint64_t frame = engine.time().frameCount();
  // Advancing runs no game code, so the list cannot change during the walk.
  for (const Ref<ClipPlayer>& p : players_) p->Advance(dt, frame);
}

}  // namespace platform
