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
// the float; no flush writes a NaN or an infinity, and a NULL, as older
// versions kept a NaN, reads back as a quiet NaN) or "string"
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
// One program at a time: Open() takes an advisory lock (flock) on
// "<file>.lock" beside the file, which names the holder's pid, and keeps it
// until the store is destroyed. A second store on the same file, in this
// process or another, is refused with one line "... already in use by
// another copy (pid N) ...", and the file is left alone.
//
// A file from elsewhere is not trusted: functions and virtual tables named
// in its schema do not run (SQLite's trusted_schema is off), and only the
// prefs table as declared above and its key index may be in it. A trigger,
// view, other table or index, or a prefs table declared otherwise (another
// collation, a CHECK) is handled like rows that cannot be read, below: the
// file is moved aside as it was and its rows that read are kept.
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
// How a store is kept; safe defaults.
struct SqliteStoreSetup {
  // Flush() hands the changes to a thread of the store's own and returns
  // without waiting for the disk, so that a frame that saves does not wait
  // for it; WaitForWrites() waits (the engine does it at a pause, a quit and
  // a scene switch), and a write that failed is reported by the next
  // Flush() or WaitForWrites() and retried with the next flush (the flush
  // listener hears of a flush once it is handed over). Off: Flush() writes
  // before it returns. Ignored where the build has no threads (the
  // browser's): writes stay in Flush().
  bool backgroundWriter = false;
};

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
  // another copy holds the store's lock, another program still holds the
  // database locked after 1 s, or the machine fails the open: a full disk,
  // no inodes, no file descriptors left, a file, log or folder that cannot
  // be read or written for its permissions or a read-only disk, a disk
  // error, no memory. Only what SQLite reports as not a database or
  // corrupt, and what fails the layout and row checks, is moved aside. The
  // line names the file, the reason and what to do (free space, the
  // permissions, ulimit -n, close the other copy); the programs end with
  // exit status 2 then.
  // Flush() likewise waits up to 1 s for such a lock before failing; a flush
  // that fails for the machine's sake keeps its changes for the next one.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::ostream& diagnostics,
                                                     const SqliteStoreSetup& setup = {});
  // Closes the file without flushing (the writes of earlier flushes that
  // are still under way finish first, with one more try of a failed one).
  ~SqlitePreferenceStore() override;

  Status WaitForWrites() override;

  const std::filesystem::path& File() const { return file_; }

 protected:
  Status Write(const Map& entries, const Changes& changes) override;

 private:
  class Writer;

  SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, int lockFd);
  // Writes `changes` (against `entries`) to the file in one transaction.
  Status WriteNow(const Map& entries, const Changes& changes);

  std::filesystem::path file_;
  sqlite3* db_;                     // owned; used by the writer's thread alone while there is one
  int lockFd_;                      // the open "<file>.lock", holding the store's lock; owned
  std::unique_ptr<Writer> writer_;  // null: Flush() writes itself
};

// Where the game keeps its preferences, by the XDG base-directory rules:
// "$XDG_DATA_HOME/babycare/prefs.sqlite" when XDG_DATA_HOME is an absolute
// path, else "$HOME/.local/share/babycare/prefs.sqlite" (HOME from the
// password database when unset), else "babycare/prefs.sqlite" in the
// current folder.
std::filesystem::path DefaultStorePath();

}  // namespace platform
