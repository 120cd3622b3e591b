/*
 * Keeps typed values in a map and, beside it, the names of keys whose change is not yet flushed.
 * Setters go through Put(), which marks a key only when its value differs; Flush() hands map and
 * marks to the virtual Write() and forgets the marks only on success. Since marks hold names and
 * not values, a key set several times between flushes is marked once and written with its latest
 * value.
 */
#include "platform/core/preference_store.h"

#include <cmath>
#include <string>
#include <utility>

namespace platform {

const PrefValue* PreferenceStore::Find(std::string_view key, PrefType type) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

void PreferenceStore::Put(std::string_view key, PrefValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), std::move(value)).first;
  } else if (it->second == value) {
    return;  // storage holds this value already, or will at the next flush
  } else {
    it->second = std::move(value);  // a fresh PrefValue: no field of the old type survives
  }
  // A NaN never equals itself, so setting one again marks the key each time.
  changes_.keys.insert(it->first);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  const PrefValue* v = Find(key, PrefType::Int);
  return v ? v->i : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  const PrefValue* v = Find(key, PrefType::Float);
  return v ? v->f : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  const PrefValue* v = Find(key, PrefType::String);
  return v ? v->s : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  PrefValue v;
  v.type = PrefType::Int;
  v.i = value;
  Put(key, std::move(v));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  PrefValue v;
  v.type = PrefType::Float;
  v.f = value;
  Put(key, std::move(v));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  PrefValue v;
  v.type = PrefType::String;
  v.s = std::string(value);
  Put(key, std::move(v));
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  // Must come before the erase, since it->first belongs to the entry being removed.
  changes_.keys.insert(it->first);
  entries_.erase(it);
}

void PreferenceStore::DeleteAll() {
  entries_.clear();
  changes_.cleared = true;
  // The cleared flag covers all earlier marks; keys set afterwards are marked anew.
  changes_.keys.clear();
}

void PreferenceStore::MarkAllChanged() {
  changes_.cleared = true;
  changes_.keys.clear();
  for (const auto& entry : entries_) changes_.keys.insert(entry.first);
}

void PreferenceStore::LeaveOutNonFinite() {
  for (auto key = changes_.keys.begin(); key != changes_.keys.end();) {
    const auto it = entries_.find(*key);
    // A marked key missing from the map is a pending deletion and has to stay marked.
    if (it == entries_.end() || it->second.type != PrefType::Float || std::isfinite(it->second.f)) {
      ++key;
      continue;
    }
    // A NaN would reach the file as NULL and every later read as NaN; the
    // value the key had stays in storage instead.
    if (noticed_.insert(*key).second && noticeListener_)
      noticeListener_("preferences: not saving \"" + *key + "\" = " + std::to_string(it->second.f) +
                      ", not a finite number; the stored value stays");
    // Erasing invalidates the iterator, so the loop goes on from the one returned.
    key = changes_.keys.erase(key);
  }
}

Status PreferenceStore::Flush() {
  LeaveOutNonFinite();
  // Runs even when nothing changed, so the flush listener hears of such flushes too.
  Status written = Write(entries_, changes_);
  if (written) {
    changes_ = {};
    if (flushListener_) flushListener_();
  }
  return written;
}

Status MemoryPreferenceStore::Write(const Map&, const Changes&) {
  // Failed flushes are counted as well.
  ++flushCount_;
  return failure_.empty() ? Status::Ok() : Status::Error(failure_);
}

}  // namespace platform
