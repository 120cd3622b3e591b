#include "platform/store/sqlite_preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------
// SQLite file

namespace {

namespace fs = std::filesystem;

// How long Open()/Flush() wait for another connection to release its lock.
constexpr int kBusyTimeoutMs = 1000;
// Upper bound on "<file>.corrupt-<n>" numbers tried before giving up.
constexpr int kMaxAsideFiles = 10000;
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-journal", "-wal", "-shm"};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

constexpr const char* kTagInt = "int";
constexpr const char* kTagFloat = "float";
constexpr const char* kTagString = "string";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return rc_ == SQLITE_OK; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Diagnostics are one line each: keys and paths may hold line breaks.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool PathTaken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Why an existing file could not be loaded. `environment` marks problems
// that say nothing about the file's content (a full disk, permissions, too
// many open files, a lock held by another program, no memory): the file is
// left exactly as it is then, and `advice` says what the player can do.
struct LoadFailure {
  std::string reason;
  bool environment = false;
  std::string advice;
};

// What the player can do about an environment error: by SQLite's primary
// code, and by the system's error number where SQLite only says it could not
// open a file.
std::string AdviceFor(int primary, int systemErrno) {
  if (systemErrno == EMFILE || systemErrno == ENFILE)
    return "too many files are open: close other programs or raise the limit (ulimit -n)";
  if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
    return "free some disk space (or inodes) and start again";
  if (systemErrno == EROFS) return "the disk is read-only: mount it writable or choose another file with --prefs";
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "close the other program that uses the file and start again";
    case SQLITE_NOMEM: return "free some memory and start again";
    case SQLITE_IOERR: return "check the disk and start again";
    default: return "check the permissions of the file, its -wal and -shm and their folder";
  }
}

// True for result codes that come from the machine rather than the file's
// bytes; every other failure (not a database, corrupt, a schema SQLite
// cannot parse) is the content's.
bool IsEnvironmentCode(int primary) {
  switch (primary) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT: return true;
    default: return false;
  }
}

LoadFailure SqliteFailure(sqlite3* db, int rc, std::string_view doing) {
  const int primary = rc & 0xff;
  LoadFailure failure;
  failure.reason = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  failure.environment = IsEnvironmentCode(primary);
  if (failure.environment) failure.advice = AdviceFor(primary, db ? sqlite3_system_errno(db) : 0);
  return failure;
}

LoadFailure SystemFailure(int error, std::string_view doing) {
  return LoadFailure{std::string(doing) + ": " + std::strerror(error), true, AdviceFor(SQLITE_CANTOPEN, error)};
}

LoadFailure BadContent(std::string reason) { return LoadFailure{std::move(reason), false, {}}; }

std::optional<LoadFailure> ExecLoad(sqlite3* db, const char* sql, std::string_view doing) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return std::nullopt;
  return SqliteFailure(db, rc, doing);
}

// The file holds no table at all: a database that was created but never
// written, treated like a new file.
std::optional<LoadFailure> IsEmptyDatabase(sqlite3* db, bool& empty) {
  Statement stmt(db, "SELECT count(*) FROM sqlite_master");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "reading the schema");
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db, rc, "reading the schema");
  empty = sqlite3_column_int64(stmt.get(), 0) == 0;
  return std::nullopt;
}

// The result code in an integrity check's "unable to get the page. error
// code=N", or 0.
int VerdictErrorCode(std::string_view verdict) {
  constexpr std::string_view kMark = "error code=";
  const std::size_t at = verdict.find(kMark);
  if (at == std::string_view::npos) return 0;
  int code = 0;
  for (std::size_t i = at + kMark.size(); i < verdict.size() && verdict[i] >= '0' && verdict[i] <= '9'; ++i)
    code = std::min(code * 10 + (verdict[i] - '0'), 1 << 20);
  return code;
}

// The whole check: the quick one does not see an index that has lost rows
// of its table. A damaged file whose rows still read is not lost: `damage`
// says what is wrong, and the rows are kept in a fresh file.
std::optional<LoadFailure> CheckIntegrity(sqlite3* db, std::string& damage) {
  Statement stmt(db, "PRAGMA integrity_check(1)");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "checking the file");
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db, rc, "checking the file");
  const std::string verdict = ColumnText(stmt.get(), 0);
  if (verdict == "ok") return std::nullopt;
  // A page the check could not read is reported in its verdict, with the
  // result code of the read: a disk that failed, not damage.
  if (const int code = VerdictErrorCode(verdict); IsEnvironmentCode(code & 0xff))
    return LoadFailure{"checking the file: " + verdict, true, AdviceFor(code & 0xff, sqlite3_system_errno(db))};
  damage = "a damaged index or page (" + verdict + ")";
  return std::nullopt;
}

// The prefs table must be exactly the layout this store writes; a value
// column with a declared type would let SQLite convert values on insert.
std::optional<LoadFailure> CheckLayout(sqlite3* db) {
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    bool primaryKey;
  };
  constexpr std::array<Column, 3> kExpected = {{
      {"key", "TEXT", false, true},
      {"type", "TEXT", true, false},
      {"value", "", false, false},
  }};
  Statement stmt(db, "PRAGMA table_info(prefs)");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "reading the table layout");
  std::size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (count >= kExpected.size()) return BadContent("unexpected table layout: prefs has extra columns");
    const Column& want = kExpected[count];
    const bool match = ColumnText(stmt.get(), 1) == want.name && Upper(ColumnText(stmt.get(), 2)) == want.type &&
                       (!want.notNull || sqlite3_column_int(stmt.get(), 3) != 0) &&
                       (sqlite3_column_int(stmt.get(), 5) != 0) == want.primaryKey;
    if (!match) return BadContent("unexpected table layout: column " + std::to_string(count) + " of prefs");
    ++count;
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the table layout");
  if (count == 0) return BadContent("unexpected table layout: no prefs table");
  if (count != kExpected.size()) return BadContent("unexpected table layout: prefs lacks columns");
  return std::nullopt;
}

std::string WithoutBlanks(std::string_view sql) {
  std::string out;
  for (char c : sql)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  return Upper(std::move(out));
}

// Only the prefs table as this store declares it, and its key index, may be
// in the file: a trigger would run at the next flush (one that empties the
// table, say), a view or another table is no part of a store, and a prefs
// table with other constraints or collations would change what a flush
// does. Anything else is damage: the rows that read are kept in a fresh file.
std::optional<LoadFailure> CheckSchema(sqlite3* db, std::string& damage) {
  Statement stmt(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "reading the schema");
  const std::string wantTable =
      WithoutBlanks(kCreateTable).replace(0, std::string_view("CREATETABLEIFNOTEXISTS").size(), "CREATETABLE");
  std::string found;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::string type = ColumnText(stmt.get(), 0), name = ColumnText(stmt.get(), 1);
    const bool hasSql = sqlite3_column_type(stmt.get(), 2) != SQLITE_NULL;
    const bool ours = (type == "table" && name == "prefs" && WithoutBlanks(ColumnText(stmt.get(), 2)) == wantTable) ||
                      (type == "index" && name == "sqlite_autoindex_prefs_1" && !hasSql);
    if (ours) continue;
    found += (found.empty() ? "" : ", ") + type + " \"" + name + "\"";
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the schema");
  if (!found.empty())
    damage += (damage.empty() ? "" : "; ") + std::string("objects that are no part of a store (") + found + ")";
  return std::nullopt;
}

std::optional<PrefValue> DecodeInt(sqlite3_stmt* stmt) {
  if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 raw = sqlite3_column_int64(stmt, 2);
  if (raw < std::numeric_limits<int>::min() || raw > std::numeric_limits<int>::max()) return std::nullopt;
  PrefValue v;
  v.type = PrefType::Int;
  v.i = static_cast<int>(raw);
  return v;
}

std::optional<PrefValue> DecodeFloat(sqlite3_stmt* stmt) {
  PrefValue v;
  v.type = PrefType::Float;
  const int kind = sqlite3_column_type(stmt, 2);
  if (kind == SQLITE_NULL) {  // how SQLite keeps a NaN
    v.f = std::numeric_limits<float>::quiet_NaN();
    return v;
  }
  if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
  const double raw = sqlite3_column_double(stmt, 2);
  // Values written by hand are rounded to the nearest float; one beyond the
  // float range would silently become infinity, so it is refused.
  if (std::isfinite(raw) && std::abs(raw) > std::numeric_limits<float>::max()) return std::nullopt;
  v.f = static_cast<float>(raw);
  return v;
}

std::optional<PrefValue> DecodeString(sqlite3_stmt* stmt) {
  if (sqlite3_column_type(stmt, 2) != SQLITE_TEXT) return std::nullopt;
  PrefValue v;
  v.type = PrefType::String;
  v.s = ColumnText(stmt, 2);
  return v;
}

const char* SqlKindOf(int kind) {
  switch (kind) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    default: return "a blob";
  }
}

// The value of the current row, or why it cannot be read.
std::optional<PrefValue> DecodeRow(sqlite3_stmt* stmt, std::string& why) {
  const std::string tag = ColumnText(stmt, 1);
  std::optional<PrefValue> value;
  if (tag == kTagInt) {
    value = DecodeInt(stmt);
  } else if (tag == kTagFloat) {
    value = DecodeFloat(stmt);
  } else if (tag == kTagString) {
    value = DecodeString(stmt);
  } else {
    why = "unknown type tag \"" + tag + "\"";
    return std::nullopt;
  }
  if (!value) why = "holds a value that is not a valid " + tag;
  return value;
}

// Loads every row that reads into `out`; each one that does not goes to
// `dropped` as a description naming its key.
std::optional<LoadFailure> LoadRows(sqlite3* db, PreferenceStore::Map& out, std::vector<std::string>& dropped) {
  Statement stmt(db, "SELECT key, type, value FROM prefs");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "reading the values");
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT) {
      dropped.push_back(std::string("a row whose key is ") + SqlKindOf(sqlite3_column_type(stmt.get(), 0)) +
                        ", not text");
      continue;
    }
    std::string key = ColumnText(stmt.get(), 0);
    std::string why;
    if (std::optional<PrefValue> value = DecodeRow(stmt.get(), why)) {
      out.emplace(std::move(key), std::move(*value));
    } else {
      dropped.push_back("key \"" + key + "\": " + why);
    }
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the values");
  return std::nullopt;
}

Status Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  if (rc == SQLITE_OK) return Status::Ok();
  std::string message = error ? error : sqlite3_errstr(rc);
  sqlite3_free(error);
  return Status::Error(message);
}

Status BindAndInsert(sqlite3* db, sqlite3_stmt* insert, std::string_view key, const PrefValue& value) {
  sqlite3_reset(insert);
  sqlite3_clear_bindings(insert);
  sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  switch (value.type) {
    case PrefType::Int:
      sqlite3_bind_text(insert, 2, kTagInt, -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 3, value.i);
      break;
    case PrefType::Float:
      sqlite3_bind_text(insert, 2, kTagFloat, -1, SQLITE_STATIC);
      if (std::isnan(value.f)) {
        sqlite3_bind_null(insert, 3);
      } else {
        sqlite3_bind_double(insert, 3, static_cast<double>(value.f));
      }
      break;
    case PrefType::String:
      sqlite3_bind_text(insert, 2, kTagString, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
      break;
  }
  if (sqlite3_step(insert) != SQLITE_DONE) return Status::Error(sqlite3_errmsg(db));
  return Status::Ok();
}

Status BindAndDelete(sqlite3* db, sqlite3_stmt* remove, std::string_view key) {
  sqlite3_reset(remove);
  sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(remove) != SQLITE_DONE) return Status::Error(sqlite3_errmsg(db));
  return Status::Ok();
}

// Applies `changes` inside the caller's transaction.
Status WriteChanges(sqlite3* db, const PreferenceStore::Map& entries, const PrefChanges& changes) {
  if (changes.cleared) {
    if (Status s = Exec(db, "DELETE FROM prefs"); !s) return s;
  }
  Statement upsert(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert.prepared() || !remove.prepared()) return Status::Error(sqlite3_errmsg(db));
  for (const std::string& key : changes.keys) {
    const auto it = entries.find(key);
    Status s =
        it == entries.end() ? BindAndDelete(db, remove.get(), key) : BindAndInsert(db, upsert.get(), key, it->second);
    if (!s) return s;
  }
  return Status::Ok();
}

// Owns a connection until it is handed to a store.
class Connection {
 public:
  Connection() = default;
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  sqlite3** out() { return &db_; }
  explicit operator bool() const { return db_ != nullptr; }
  void reset() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  sqlite3* release() {
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::optional<LoadFailure> OpenConnection(const fs::path& file, int flags, Connection& out) {
  const int rc = sqlite3_open_v2(file.c_str(), out.out(), flags, nullptr);
  if (rc != SQLITE_OK) {
    LoadFailure failure = SqliteFailure(out.get(), rc, "opening");
    out.reset();
    return failure;
  }
  sqlite3_extended_result_codes(out.get(), 1);
  sqlite3_busy_timeout(out.get(), kBusyTimeoutMs);
  // A file may come from anywhere: functions and virtual tables named in its
  // schema must not run with this program's trust.
  sqlite3_db_config(out.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(out.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  return std::nullopt;
}

// Closing the last connection normally plays the write-ahead log into the
// file and deletes it; a file that may yet be moved aside must keep both as
// they are until it has been read.
void KeepLogOnClose(sqlite3* db, bool keep) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

// A write-ahead log synced at every commit: a flush that returned survives a
// power loss. Where the file system offers no such log, EXTRA still syncs
// the folder after the rollback journal is deleted, so that the journal
// cannot come back and undo the flush. Returns why the log is not used.
std::optional<std::string> MakeDurable(sqlite3* db) {
  std::optional<std::string> problem;
  Statement mode(db, "PRAGMA journal_mode=WAL");
  const int rc = mode.prepared() ? sqlite3_step(mode.get()) : mode.prepareCode();
  if (rc != SQLITE_ROW) {
    problem = sqlite3_errmsg(db);
  } else if (Upper(ColumnText(mode.get(), 0)) != "WAL") {
    problem = "the file system offers none; journal mode " + ColumnText(mode.get(), 0);
  }
  if (Status s = Exec(db, "PRAGMA synchronous=EXTRA"); !s) problem = "choosing the sync level: " + s.message();
  return problem;
}

// Looks at the header before SQLite does: SQLite would play a leftover
// journal into a file that is not its database, changing the bytes that are
// to be kept aside.
std::optional<LoadFailure> CheckHeader(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SystemFailure(errno, "opening");
  std::string head(kMagic.size(), '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return SystemFailure(error, "reading");
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return std::nullopt;  // SQLite takes an empty file for an empty database
  if (got < kMagic.size() || head != kMagic) return BadContent("not an SQLite database");
  return std::nullopt;
}

// Opens an existing file and loads the rows that read; `out` stays null on
// failure and when a row was dropped, so that the file can be moved aside.
std::optional<LoadFailure> LoadExisting(const fs::path& file, Connection& out, PreferenceStore::Map& entries,
                                        std::vector<std::string>& dropped, std::string& damage) {
  if (auto failure = CheckHeader(file)) return failure;
  if (auto failure = OpenConnection(file, SQLITE_OPEN_READWRITE, out)) return failure;
  sqlite3* db = out.get();
  KeepLogOnClose(db, true);
  if (sqlite3_db_readonly(db, "main") == 1) {
    out.reset();
    const int error = ::access(file.c_str(), W_OK) == 0 ? EACCES : errno;
    return LoadFailure{"the file can only be read", true, AdviceFor(SQLITE_READONLY, error)};
  }
  bool empty = false;
  std::optional<LoadFailure> failure = CheckIntegrity(db, damage);
  if (!failure) failure = IsEmptyDatabase(db, empty);
  if (!failure && empty) {
    failure = ExecLoad(db, kCreateTable, "creating the table");
  } else {
    if (!failure) failure = CheckLayout(db);
    if (!failure) failure = CheckSchema(db, damage);
    if (!failure) failure = LoadRows(db, entries, dropped);
  }
  if (failure) entries.clear();
  if (failure || !dropped.empty() || !damage.empty()) {
    out.reset();  // close before the file is renamed
  } else {
    KeepLogOnClose(db, false);
  }
  return failure;
}

bool AnyCompanion(const fs::path& file) {
  for (const char* suffix : kCompanionSuffixes)
    if (PathTaken(WithSuffix(file, suffix))) return true;
  return false;
}

// Renames `file` (when there is one) and its companions to the first free
// "<file>.corrupt-<n>".
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  for (int n = 1; n <= kMaxAsideFiles; ++n) {
    const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = PathTaken(aside);
    for (const char* suffix : kCompanionSuffixes) taken = taken || PathTaken(WithSuffix(aside, suffix));
    if (taken) continue;
    std::error_code ec;
    if (PathTaken(file)) fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
      const fs::path companion = WithSuffix(file, suffix);
      // A companion left behind would be applied to the fresh file: remove it
      // if it cannot be moved.
      if (PathTaken(companion)) {
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) fs::remove(companion, ec);
      }
    }
    return aside;
  }
  error = "every name up to .corrupt-" + std::to_string(kMaxAsideFiles) + " is taken";
  return std::nullopt;
}

// Writes one line of diagnostics.
using Report = std::function<void(const std::string&)>;

// The one line for a store that cannot be had for a reason outside the file.
void ReportEnvironment(const fs::path& file, const LoadFailure& failure, const Report& report) {
  report("cannot use " + file.string() + ": " + failure.reason + "; left it untouched (" + failure.advice + ")");
}

// Names the dropped rows, one line each, at most kMaxDroppedLines of them.
void ReportDropped(const std::vector<std::string>& dropped, const fs::path& aside, const Report& report) {
  const std::size_t shown = std::min<std::size_t>(dropped.size(), SqlitePreferenceStore::kMaxDroppedLines);
  for (std::size_t i = 0; i < shown; ++i) report("dropped " + dropped[i]);
  if (dropped.size() > shown)
    report("dropped " + std::to_string(dropped.size() - shown) + " more row(s); all are kept in " + aside.string());
}

// The regular file to keep the store in, and whether it exists yet.
struct StorePath {
  fs::path file;
  bool exists = false;
};

std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::not_found: return "nothing";
    default: return "something of unknown kind";
  }
}

// Null, with `refusal` saying what the path is, when it cannot be a store.
std::optional<StorePath> ResolveStorePath(const fs::path& file, std::string& refusal) {
  std::error_code ec;
  const fs::file_type own = fs::symlink_status(file, ec).type();
  if (own == fs::file_type::not_found) return StorePath{file, false};
  if (own == fs::file_type::regular) return StorePath{file, true};
  if (ec) {
    refusal = "out of reach (" + ec.message() + ")";
    return std::nullopt;
  }
  if (own != fs::file_type::symlink) {
    refusal = KindOf(own);
    return std::nullopt;
  }
  const fs::file_type target = fs::status(file, ec).type();
  if (target == fs::file_type::regular) {
    fs::path real = fs::canonical(file, ec);
    if (!ec) return StorePath{std::move(real), true};
  }
  refusal =
      "a symbolic link to " + (ec && target != fs::file_type::not_found ? "somewhere out of reach" : KindOf(target));
  return std::nullopt;
}

// Makes the folder of a file still to be created.
bool MakeFolder(const fs::path& file, const Report& report) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (!ec) return true;
  report("cannot create folder " + file.parent_path().string() + ": " + ec.message() + " (" +
         AdviceFor(SQLITE_CANTOPEN, ec.value()) + ")");
  return false;
}

// A log or journal found without its file belongs to no store of ours:
// played into the fresh file it would bring back another file's pages, so
// it is moved aside first.
bool PrepareNewFile(const fs::path& file, const Report& report) {
  if (!AnyCompanion(file)) return true;
  std::string error;
  std::optional<fs::path> aside = MoveAside(file, error);
  if (!aside) {
    report(file.string() + " is missing but its log is there, and the log could not be moved aside (" + error +
           "); left it untouched");
    return false;
  }
  report(file.string() + " is missing but its log is there; moved the log to " + aside->string() +
         "-wal (or -journal) and started with empty preferences");
  return true;
}

// Loads an existing file into `db` and `entries`. A file that is unreadable,
// whole or in some rows, is moved aside; `db` stays null then, for a fresh
// file. False (and the file untouched) when no store can be had.
bool LoadOrSetAside(const fs::path& file, Connection& db, PreferenceStore::Map& entries,
                    std::vector<std::string>& dropped, std::string& damage, const Report& report) {
  const std::optional<LoadFailure> failure = LoadExisting(file, db, entries, dropped, damage);
  if (failure && failure->environment) {
    ReportEnvironment(file, *failure, report);
    return false;
  }
  if (!failure && dropped.empty() && damage.empty()) return true;
  const std::string problem = failure           ? failure->reason
                              : !damage.empty() ? damage
                                                : std::to_string(dropped.size()) + " unreadable row(s)";
  std::string error;
  const std::optional<fs::path> aside = MoveAside(file, error);
  if (!aside) {
    report(file.string() + " is unreadable (" + problem + ") and could not be moved aside (" + error +
           "); left it untouched");
    return false;
  }
  if (failure) {
    report(file.string() + " is unreadable (" + problem + "); moved it to " + aside->string() +
           " and started with empty preferences");
    return true;
  }
  report(file.string() + " has " + problem + "; moved it to " + aside->string() + " and kept the other " +
         std::to_string(entries.size()) + " value(s) in a fresh file");
  ReportDropped(dropped, *aside, report);
  return true;
}

std::optional<LoadFailure> CreateFresh(const fs::path& file, Connection& out) {
  if (auto failure = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out)) return failure;
  if (auto failure = ExecLoad(out.get(), kCreateTable, "creating the table")) {
    out.reset();
    return failure;
  }
  return std::nullopt;
}

fs::path LockFileOf(const fs::path& file) { return WithSuffix(file, ".lock"); }

// The pid the lock file names, or "unknown" while its owner has not yet
// written it.
std::string LockOwner(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid.empty() ? "unknown" : pid;
}

// Takes the advisory lock on "<file>.lock" that makes this program the
// file's only user until `fd` is closed, and writes its pid there for a
// second copy to name. flock() locks belong to the open file, so a second
// store in the same process is refused too.
std::optional<LoadFailure> TakeOwnership(const fs::path& file, int& fd) {
  const fs::path lock = LockFileOf(file);
  fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return SystemFailure(errno, "creating " + lock.string());
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int error = errno;
    LoadFailure failure = error == EWOULDBLOCK
                              ? LoadFailure{"already in use by another copy (pid " + LockOwner(fd) + ")", true,
                                            "close the other copy of the game first, or give this one its own --prefs"}
                              : SystemFailure(error, "locking " + lock.string());
    ::close(fd);
    fd = -1;
    return failure;
  }
  // The pid is for the message of a second copy only: the lock holds without
  // it (on a full disk, say), so a failed write is of no consequence.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
  }
  return std::nullopt;
}

// Closes the lock file when the open fails.
class Ownership {
 public:
  Ownership() = default;
  ~Ownership() {
    if (fd_ >= 0) ::close(fd_);
  }
  Ownership(const Ownership&) = delete;
  Ownership& operator=(const Ownership&) = delete;
  int* out() { return &fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

}  // namespace

// What a flush handed to the writer: the changed keys and the values they
// held then (a key absent from `values` is deleted).
struct PendingWrite {
  PreferenceStore::Map values;
  PrefChanges changes;
};

// `newer` over `older`: what both flushes together leave in the file.
PendingWrite Merge(PendingWrite older, PendingWrite newer) {
  if (newer.changes.cleared) return newer;
  for (const std::string& key : newer.changes.keys) {
    older.values.erase(key);
    older.changes.keys.insert(key);
  }
  for (auto& [key, value] : newer.values) older.values.insert_or_assign(key, std::move(value));
  return older;
}

// The thread that writes the store's flushes in order, one transaction at a
// time; flushes handed over while it writes are merged into the next one.
class SqlitePreferenceStore::Writer {
 public:
  explicit Writer(SqlitePreferenceStore& store) : store_(store), thread_([this] { Run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Queues `write` (an empty one retries a write that failed); returns the
  // failure of an earlier write not yet reported.
  Status Hand(PendingWrite write) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Merge(std::move(pending_), std::move(write));
    stalled_ = false;
    wake_.notify_all();
    return TakeFailure();
  }

  Status Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !busy_ && (pending_.changes.empty() || stalled_); });
    return TakeFailure();
  }

 private:
  Status TakeFailure() { return std::exchange(failure_, Status::Ok()); }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (!pending_.changes.empty() && !stalled_); });
      if (pending_.changes.empty()) {
        if (stopping_) return;
        continue;
      }
      PendingWrite write = std::exchange(pending_, {});
      busy_ = true;
      lock.unlock();
      Status written = store_.WriteNow(write.values, write.changes);
      lock.lock();
      busy_ = false;
      const bool failed = !written.ok();
      if (failed) {
        // Kept under what came since, and tried again with the next flush
        // rather than at once: a full disk stays full for a while.
        pending_ = Merge(std::move(write), std::move(pending_));
        stalled_ = true;
        if (failure_.ok()) failure_ = std::move(written);
      }
      done_.notify_all();
      if (stopping_ && failed) return;  // closing: one last try, never a loop
    }
  }

  SqlitePreferenceStore& store_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  PendingWrite pending_;
  bool busy_ = false, stalled_ = false, stopping_ = false;
  Status failure_;
  std::thread thread_;  // last: starts once the rest is ready
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, int lockFd)
    : file_(std::move(file)), db_(db), lockFd_(lockFd) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  writer_.reset();        // its last writes first
  sqlite3_close_v2(db_);  // before the lock goes: closing may still write the log into the file
  ::close(lockFd_);
}

Status SqlitePreferenceStore::WaitForWrites() { return writer_ ? writer_->Wait() : Status::Ok(); }

Status SqlitePreferenceStore::Write(const Map& entries, const Changes& changes) {
  if (!writer_) return WriteNow(entries, changes);
  PendingWrite write;
  write.changes = changes;
  for (const std::string& key : changes.keys)
    if (const auto it = entries.find(key); it != entries.end()) write.values.emplace(key, it->second);
  return writer_->Hand(std::move(write));
}

Status SqlitePreferenceStore::WriteNow(const Map& entries, const Changes& changes) {
  if (changes.empty()) return Status::Ok();
  sqlite3* db = db_;
  const auto failed = [&](const Status& s) {
    return Status::Error("preferences: could not write " + file_.string() + ": " + s.message());
  };
  // IMMEDIATE takes the write lock up front, so no reader sees half a flush.
  if (Status s = Exec(db, "BEGIN IMMEDIATE"); !s) return failed(s);
  Status written = WriteChanges(db, entries, changes);
  if (written) written = Exec(db, "COMMIT");
  if (!written) {
    // Fails only when SQLite has ended the transaction itself already.
    Exec(db, "ROLLBACK").IgnoreError();
    return failed(written);
  }
  return Status::Ok();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& given,
                                                                   std::ostream& diagnostics,
                                                                   const SqliteStoreSetup& setup) {
  const Report report = [&](const std::string& line) { diagnostics << "preferences: " << OneLine(line) << "\n"; };
  std::string refusal;
  const std::optional<StorePath> path = ResolveStorePath(given, refusal);
  if (!path) {
    report(given.string() + " is " + refusal + ", not a regular file; refused it and changed nothing");
    return nullptr;
  }
  const fs::path& file = path->file;
  if (!path->exists && !MakeFolder(file, report)) return nullptr;
  Ownership ownership;
  if (std::optional<LoadFailure> failure = TakeOwnership(file, *ownership.out())) {
    ReportEnvironment(file, *failure, report);
    return nullptr;
  }
  Connection db;
  Map entries;
  std::vector<std::string> dropped;
  std::string damage;
  const bool ready =
      path->exists ? LoadOrSetAside(file, db, entries, dropped, damage, report) : PrepareNewFile(file, report);
  if (!ready) return nullptr;
  if (!db) {
    if (std::optional<LoadFailure> failure = CreateFresh(file, db)) {
      if (failure->environment) {
        ReportEnvironment(file, *failure, report);
      } else {
        report("cannot create " + file.string() + " (" + failure->reason + ")");
      }
      return nullptr;
    }
  }
  if (std::optional<std::string> problem = MakeDurable(db.get()))
    report(file.string() + " runs without a write-ahead log (" + *problem + ")");
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db.release(), ownership.release()));
  store->ReplaceEntries(std::move(entries));
  if (!dropped.empty() || !damage.empty()) {
    store->MarkAllChanged();
    if (Status s = store->Flush(); !s) report(s.message() + "; the values are kept for the next flush");
  }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (setup.backgroundWriter) store->writer_ = std::make_unique<Writer>(*store);
#else
  (void)setup;  // no threads in this build: Flush() writes
#endif
  return store;
}

// ---------------------------------------------------------------------------
// Default location

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultStorePath() {
  const fs::path name = fs::path("babycare") / "prefs.sqlite";
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr) {
    const fs::path base(data);
    if (base.is_absolute()) return base / name;  // relative values are invalid and ignored
  }
  const std::string home = HomeFolder();
  if (home.empty()) return name;
  return fs::path(home) / ".local" / "share" / name;
}

}  // namespace platform
