/*
 * Keeps the state of named clips and moves it forward once per frame. A ClipPlayer registers with
 * the Clips system when it is enabled and leaves it when disabled; in between,
 * Clips::AnimationStage passes it the frame's game time through Advance. Play, Stop and Advance
 * share current_, playing_ and time_, and the query methods derive their answers from these.
 */
#include "platform/clips.h"

#include <algorithm>
#include <cmath>

namespace platform {

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : ComponentOf<ClipPlayer>(other), playAutomatically(other.playAutomatically), clips_(other.clips_) {}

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
  if (ClipInfo* existing = Find(name)) {
    existing->lengthSeconds = length;
    existing->loop = loop;
    return Status::Ok();
  }
  // Adding may move the vector's storage, which is why the playing clip is kept as an index and
  // not as a pointer. Clips are not removed here, so the index stays right.
  clips_.push_back(ClipInfo{std::move(name), length, loop, 1.0f});
  return Status::Ok();
}

bool ClipPlayer::Play(std::string_view name) {
  const ClipInfo* clip = Find(name);
  if (!clip) return false;
  current_ = static_cast<int>(clip - clips_.data());
  playing_ = true;
  time_ = 0.0;
  // Without an owner (not yet added) there is no frame to compare with.
  startFrame_ = created() ? engine().time().frameCount() : 0;
  return true;
}

void ClipPlayer::Stop() {
  playing_ = false;
  current_ = -1;
  time_ = 0.0;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  return playing_ && current_ >= 0 && clips_[current_].name == name;
}

bool ClipPlayer::SetSpeed(std::string_view name, float speed) {
  ClipInfo* clip = Find(name);
  if (!clip || !std::isfinite(speed) || speed < 0.0f) return false;
  clip->speed = speed;
  return true;
}

float ClipPlayer::Speed(std::string_view name) const {
  const ClipInfo* clip = Find(name);
  return clip ? clip->speed : 1.0f;
}

const std::string& ClipPlayer::currentClip() const {
  static const std::string kNone;
  return playing_ && current_ >= 0 ? clips_[current_].name : kNone;
}

float ClipPlayer::normalizedTime() const {
  if (!playing_ || current_ < 0) return 0.0f;
  const ClipInfo& clip = clips_[current_];
  if (clip.lengthSeconds <= 0.0) return 0.0f;
  // A looping clip of 2 s at time 5 gives fmod = 1, so 0.5. The min matters when AddClip shortens
  // a clip in mid-play: at time 1.5 with a new length of 1 the result is 1 until the next Advance
  // stops it. A finished clip reads 0, because Stop clears it.
  const double t = clip.loop ? std::fmod(time_, clip.lengthSeconds) : std::min(time_, clip.lengthSeconds);
  return static_cast<float>(t / clip.lengthSeconds);
}

void ClipPlayer::Advance(double gameSeconds, std::uint64_t frame) {
  if (!playing_ || current_ < 0 || frame == startFrame_) return;
  const ClipInfo& clip = clips_[current_];
  time_ += gameSeconds * clip.speed;
  // A clip of length 0 passes this test even when nothing was added to time_, so speed 0 does not
  // hold it.
  if (!clip.loop && time_ >= clip.lengthSeconds) Stop();
}

void ClipPlayer::OnEnable() {
  engine().Use<Clips>().Register(*this);
  // OnDisable leaves the playing state alone, so a clip cut off half way goes on from its old time
  // here. If it had ended, the automatic clip starts afresh.
  if (!playing_ && !playAutomatically.empty()) Play(playAutomatically);
}

void ClipPlayer::OnDisable() {
  if (Clips* clips = engine().FindSystem<Clips>()) clips->Unregister(*this);
}

void ClipPlayer::Describe(Fields& out) const {
  out.Add("playAutomatically", playAutomatically);
  Json list = Json::array();
  for (const ClipInfo& c : clips_)
    list.push_back(Json{{"name", c.name}, {"length", c.lengthSeconds}, {"loop", c.loop}, {"speed", FloatJson(c.speed)}});
  out.AddJson("clips", std::move(list));
  out.Add("isPlaying", isPlaying());
  out.Add("currentClip", currentClip());
  out.Add("normalizedTime", normalizedTime());
}

// ---------------------------------------------------------------- system

void Clips::Register(ClipPlayer& player) {
  Ref<ClipPlayer> ref(&player);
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
  // References to destroyed players go first, since the walk below follows each one without a
  // test.
  std::erase_if(players_, [](const Ref<ClipPlayer>& p) { return !p; });
  const double dt = engine.time().frameTime();
  const std::uint64_t frame = engine.time().frameCount();
  // Advancing runs no game code, so the list cannot change during the walk.
  for (const Ref<ClipPlayer>& p : players_) p->Advance(dt, frame);
}

}  // namespace platform
