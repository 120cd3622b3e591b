#pragma once
// Preference store: named int, float and string values that outlive the
// program (settings, the player's chosen names, "seen the intro" flags).
//
// Reads and writes go to an in-memory map; nothing reaches storage until
// Flush(), which writes only what changed since the last successful flush.
// A clean quit flushes explicitly (the engine does it); destroying a store
// without Flush() drops the unflushed changes and keeps what was flushed
// before.
//
// Each key holds exactly one value of one type. Reads never fail: a key that
// was never written, or that holds another type, reads as the fallback.
// Keys and strings are arbitrary bytes (normally UTF-8) and may hold quotes.
// Not thread-safe: use a store from one thread (a store may write from a
// thread of its own; see WaitForWrites()).
//
// This header is the store's interface and its in-memory form; the file
// form, on SQLite, is platform/store/sqlite_preference_store.h.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/status.h"

namespace platform {

enum class PrefType { Int, Float, String };

// One stored value; only the field named by `type` is meaningful.
struct PrefValue {
  PrefType type = PrefType::Int;
  int i = 0;
  float f = 0;
  std::string s;

  friend bool operator==(const PrefValue&, const PrefValue&) = default;
};

// What changed in a store since its last successful flush.
struct PrefChanges {
  // DeleteAll() ran: every stored key goes, then `keys` are written.
  bool cleared = false;
  // Keys set or deleted since; each is written as the store holds it now (a
  // key the store no longer holds is deleted).
  std::set<std::string, std::less<>> keys;

  bool empty() const { return !cleared && keys.empty(); }
};

class PreferenceStore {
 public:
  using Map = std::map<std::string, PrefValue, std::less<>>;
  using Changes = PrefChanges;

  virtual ~PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The value of `key`, or `fallback` when the key is absent or of another type.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // Stores `value` under `key`, replacing any earlier value of any type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  // Removes `key` (no-op when absent); DeleteAll() removes every key.
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the keys set or deleted since the last successful flush (all of
  // them after DeleteAll()), all or nothing. Setting a key to the value it
  // holds is no change. A failed flush changes nothing in storage and keeps
  // the changes for the next one.
  // A float that is not finite (NaN, an infinity) is never written: storage
  // keeps the key's last good value, the store reads it as set until then,
  // and the notice listener hears of it once per key for the store's life.
  Status Flush();
  // Returns once every flush so far has reached storage, with the failure of
  // a write since the last report, if any (its changes wait for the next
  // flush, and that flush retries them). Flush() of a store that writes from
  // a thread of its own returns before the disk has the values and reports
  // a failed write at a later flush or here; a store that writes in Flush()
  // returns ok at once. The engine calls it where a save must have reached
  // the disk: a pause, a quit, a scene switch.
  virtual Status WaitForWrites() { return Status::Ok(); }
  // Called with one line when a flush leaves a value out (empty: nobody);
  // the engine sends it to its log. Replaces any earlier listener.
  void SetNoticeListener(std::function<void(const std::string&)> listener) { noticeListener_ = std::move(listener); }
  // Called after each successful Flush() (empty: nobody), for a front-end
  // that must carry the stored file on (the browser's IndexedDB). Replaces
  // any earlier listener; must not touch the store.
  void SetFlushListener(std::function<void()> listener) { flushListener_ = std::move(listener); }

  // Every key with its value, in byte order of the keys; lives as long as
  // the store (iterators follow std::map rules).
  const Map& Entries() const { return entries_; }

 protected:
  PreferenceStore() = default;
  // Replaces the map without writing; for stores loading what they hold.
  void ReplaceEntries(Map entries) { entries_ = std::move(entries); }
  // Makes the next flush write the whole map over whatever storage holds.
  void MarkAllChanged();
  // Brings storage to `entries` by applying `changes`, all or nothing.
  virtual Status Write(const Map& entries, const Changes& changes) = 0;

 private:
  const PrefValue* Find(std::string_view key, PrefType type) const;
  void Put(std::string_view key, PrefValue value);
  // Takes the keys holding non-finite floats out of the pending changes.
  void LeaveOutNonFinite();

  Map entries_;
  Changes changes_;
  std::function<void()> flushListener_;
  std::function<void(const std::string&)> noticeListener_;
  std::set<std::string, std::less<>> noticed_;  // keys told of already
};

// Keeps everything in memory; for tests and the headless runner.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  // How many times Flush() ran; lets tests check that a quit flushed.
  int FlushCount() const { return flushCount_; }
  // Makes every later flush fail with `reason` (as a full or read-only disk
  // would); an empty reason lets flushes succeed again. For tests.
  void FailFlushes(std::string reason) { failure_ = std::move(reason); }
  // How many times WaitForWrites() ran; lets tests check the engine's
  // barriers.
  int WaitCount() const { return waitCount_; }
  Status WaitForWrites() override {
    ++waitCount_;
    return Status::Ok();
  }

 protected:
  Status Write(const Map& entries, const Changes& changes) override;

 private:
  int flushCount_ = 0;
  int waitCount_ = 0;
  std::string failure_;
};

}  // namespace platform
