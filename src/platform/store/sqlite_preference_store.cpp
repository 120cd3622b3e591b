#include "platform/store/sqlite_preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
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

// Why an existing file could not be loaded. `leaveAlone` marks problems that
// say nothing about the file itself (locked by another program, no memory).
struct LoadFailure {
  std::string reason;
  bool leaveAlone = false;
};

LoadFailure SqliteFailure(sqlite3* db, int rc, std::string_view doing) {
  const int primary = rc & 0xff;
  LoadFailure failure;
  failure.reason = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  failure.leaveAlone = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
  return failure;
}

LoadFailure BadContent(std::string reason) { return LoadFailure{std::move(reason), false}; }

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

// The whole check: the quick one does not see an index that has lost rows
// of its table. A damaged file whose rows still read is not lost: `damage`
// says what is wrong, and the rows are kept in a fresh file.
std::optional<LoadFailure> CheckIntegrity(sqlite3* db, std::string& damage) {
  Statement stmt(db, "PRAGMA integrity_check(1)");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "checking the file");
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db, rc, "checking the file");
  const std::string verdict = ColumnText(stmt.get(), 0);
  if (verdict != "ok") damage = "a damaged index or page (" + verdict + ")";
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
  std::ifstream in(file, std::ios::binary);
  std::string head(kMagic.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  if (in.bad() || !in.is_open()) return BadContent("cannot be read");
  const auto got = static_cast<std::size_t>(in.gcount());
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
  bool empty = false;
  std::optional<LoadFailure> failure = CheckIntegrity(db, damage);
  if (!failure) failure = IsEmptyDatabase(db, empty);
  if (!failure && empty) {
    if (Status s = Exec(db, kCreateTable); !s.ok()) failure = BadContent("creating the table: " + s.message());
  } else {
    if (!failure) failure = CheckLayout(db);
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

// Makes the folder of a file still to be created. A log or journal found
// without its file belongs to no store of ours: played into the fresh file
// it would bring back another file's pages, so it is moved aside first.
bool PrepareNewFile(const fs::path& file, const Report& report) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    report("cannot create folder " + file.parent_path().string() + ": " + ec.message());
    return false;
  }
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
  if (failure && failure->leaveAlone) {
    report("cannot open " + file.string() + " (" + failure->reason + "); left it untouched");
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
  if (Status s = Exec(out.get(), kCreateTable); !s.ok()) {
    out.reset();
    return BadContent("creating the table: " + s.message());
  }
  return std::nullopt;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db)
    : file_(std::move(file)), db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() { sqlite3_close_v2(db_); }

Status SqlitePreferenceStore::Write(const Map& entries, const Changes& changes) {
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
                                                                   std::ostream& diagnostics) {
  const Report report = [&](const std::string& line) { diagnostics << "preferences: " << OneLine(line) << "\n"; };
  std::string refusal;
  const std::optional<StorePath> path = ResolveStorePath(given, refusal);
  if (!path) {
    report(given.string() + " is " + refusal + ", not a regular file; refused it and changed nothing");
    return nullptr;
  }
  const fs::path& file = path->file;
  Connection db;
  Map entries;
  std::vector<std::string> dropped;
  std::string damage;
  const bool ready =
      path->exists ? LoadOrSetAside(file, db, entries, dropped, damage, report) : PrepareNewFile(file, report);
  if (!ready) return nullptr;
  if (!db) {
    if (std::optional<LoadFailure> failure = CreateFresh(file, db)) {
      report("cannot create " + file.string() + " (" + failure->reason + ")");
      return nullptr;
    }
  }
  if (std::optional<std::string> problem = MakeDurable(db.get()))
    report(file.string() + " runs without a write-ahead log (" + *problem + ")");
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db.release()));
  store->ReplaceEntries(std::move(entries));
  if (!dropped.empty() || !damage.empty()) {
    store->MarkAllChanged();
    if (Status s = store->Flush(); !s) report(s.message() + "; the values are kept for the next flush");
  }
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
