#pragma once
// The preference store kept in a file (platform/core/preference_store.h is
// the interface every store shares): one SQLite database, and where the game
// keeps it.
#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/core/preference_store.h"
#include "platform/core/status.h"

struct sqlite3;  // the SQLite connection, from <sqlite3.h>

namespace platform {

// Keeps the values in one SQLite file, table
//   prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// with type "int" (INTEGER value), "float" (REAL value, exact round trip of
// the float; a NaN is kept as NULL and reads back as a quiet NaN) or "string"
// (TEXT value). Everything is loaded at Open(); Flush() writes the changed
// rows in one transaction, so a crash mid-flush leaves the previous flush
// intact.
//
// Durability: the file runs with a write-ahead log ("<file>-wal", with its
// index "<file>-shm") and synchronous=EXTRA: once Flush() returns ok, the
// values survive a crash of the program, of the system or a power loss
// (as far as the disk honours its syncs). A flush that has not returned
// may be lost whole, never in part.
//
// A file that cannot be read as such a store at all (not a database, another
// table layout) is never overwritten: Open() writes one line to
// `diagnostics` naming the problem and the new place of the file, renames it
// to "<file>.corrupt-<n>" (lowest n not yet taken; "-journal"/"-wal"/"-shm"
// companions move along as "<file>.corrupt-<n>-journal" etc.; a write-ahead
// log moves as it was, never played into the file first) and starts empty
// on a fresh file at the original path. A log or journal found without its
// file is moved aside the same way before a fresh file starts, so that it is
// never played into a file it does not belong to.
// A file of which only some rows cannot be read (an unknown type tag, a value
// of the wrong kind or out of range, a key that is not text) is moved aside
// the same way, but the store keeps every row that reads: they are written
// to the fresh file at once, and `diagnostics` gets one line saying so and
// one line per dropped key (at most kMaxDroppedLines, then a count).
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Most dropped keys named one per line when a file is moved aside.
  static constexpr int kMaxDroppedLines = 20;

  // Opens or creates the store at `file`, creating missing parent folders.
  // Only a regular file, or no file yet, can be a store; a symbolic link to
  // a regular file is followed (the store, its companions and aside copies
  // live beside the file it points to: File() names that file).
  // Returns null (with one line on `diagnostics`) only when no store can be
  // had at all, and nothing is moved or changed then: `file` is something
  // other than a regular file (a folder, a FIFO, a device, a socket, a link
  // to nowhere or to any of those), the folder or file cannot be created,
  // or another program still holds the database locked after 1 s.
  // Flush() likewise waits up to 1 s for such a lock before failing.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::ostream& diagnostics);
  // Closes the file without flushing.
  ~SqlitePreferenceStore() override;

  const std::filesystem::path& File() const { return file_; }

 protected:
  Status Write(const Map& entries, const Changes& changes) override;

 private:
  SqlitePreferenceStore(std::filesystem::path file, sqlite3* db);

  std::filesystem::path file_;
  sqlite3* db_;  // owned
};

// Where the game keeps its preferences, by the XDG base-directory rules:
// "$XDG_DATA_HOME/babycare/prefs.sqlite" when XDG_DATA_HOME is an absolute
// path, else "$HOME/.local/share/babycare/prefs.sqlite" (HOME from the
// password database when unset), else "babycare/prefs.sqlite" in the
// current folder.
std::filesystem::path DefaultStorePath();

}  // namespace platform
