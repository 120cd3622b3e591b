/*
 * Keeps typed preferences in a map and saves them as a whole to an SQLite file. Getters and
 * setters touch the map alone; Flush() hands it to WriteAll(), which in the SQLite store replaces
 * all rows in one transaction. Open() reads the file once, checking header, integrity, layout and
 * rows in that order. A file that fails is renamed aside and a new one is started, unless the
 * failure is a lock or lack of memory, in which case Open() returns null. The loading helpers
 * return an optional LoadFailure, and an empty one means success.
 */
#include "platform/preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------
// In-memory map

const PrefValue* PreferenceStore::Find(std::string_view key, PrefType type) const {
  // A key stored under another type counts as absent: after SetFloat("x", 1), GetInt("x", 7)
  // returns 7. HasKey() ignores the type and still reports true.
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

void PreferenceStore::Put(std::string_view key, PrefValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);  // a fresh PrefValue: no field of the old type survives
  }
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
  if (it != entries_.end()) entries_.erase(it);
}

void PreferenceStore::DeleteAll() { entries_.clear(); }

Status PreferenceStore::Flush() {
  // The listener runs after a successful write, before Flush() returns. A failed write leaves the
  // map as it was, so a later Flush() tries again with the same entries and any newer changes.
  Status status = WriteAll(entries_);
  if (status && flushListener_) flushListener_();
  return status;
}

Status MemoryPreferenceStore::WriteAll(const Map&) {
  ++flushCount_;
  return Status::Ok();
}

// ---------------------------------------------------------------------------
// SQLite file

namespace {

namespace fs = std::filesystem;

// How long Open()/Flush() wait for another connection to release its lock.
constexpr int kBusyTimeoutMs = 1000;
// Upper bound on "<file>.corrupt-<n>" numbers tried before giving up.
constexpr int kMaxAsideFiles = 10000;
// The names SQLite gives to the rollback journal, write-ahead log and shared-memory files beside a
// database. It finds them by name, so MoveAside() has to rename them along with the main file.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-journal", "-wal", "-shm"};

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. CheckLayout() compares files against this same layout, so change the two together.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// These tags are stored in the file. Renaming one makes LoadRows() refuse existing files, which
// Open() then moves aside.
constexpr const char* kTagInt = "int";
constexpr const char* kTagFloat = "float";
constexpr const char* kTagString = "string";

// Owns one prepared statement for a scope. If preparing fails, stmt_ stays null and finalizing it
// does nothing. The loading helpers keep theirs local, so each is finalized before LoadExisting()
// closes the connection; sqlite3_close_v2 puts off the real close while a statement is still
// alive.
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
  // The byte count is asked for after the text, so it measures the UTF-8 form just fetched.
  // Copying by count rather than up to a terminator keeps NUL bytes inside a value.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Changes ASCII letters only, whatever the locale, so a table declared with "text" still matches
// the expected "TEXT".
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
  // Operator += extends the file name itself, giving "prefs.sqlite-wal"; operator / would add a
  // new path component.
  p += std::string(suffix);
  return p;
}

bool PathTaken(const fs::path& p) {
  std::error_code ec;
  // Links are not followed, so a dangling link counts as taken. A lookup that fails for another
  // reason does not yield not_found either, so a doubtful name is treated as in use.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Why an existing file could not be loaded. `leaveAlone` marks problems that
// say nothing about the file itself (locked by another program, no memory).
struct LoadFailure {
  std::string reason;
  bool leaveAlone = false;
};

LoadFailure SqliteFailure(sqlite3* db, int rc, std::string_view doing) {
  // Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xff = 5, which is SQLITE_BUSY.
  const int primary = rc & 0xff;
  LoadFailure failure;
  // sqlite3_errmsg describes the latest call on the connection, so build the failure before making
  // another one. The connection is null when SQLite could not allocate it, and then the code alone
  // supplies the text.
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

// sqlite3_open_v2 does not read the database itself, so a lock or a damaged page first shows up in
// this check or a later one.
std::optional<LoadFailure> CheckIntegrity(sqlite3* db) {
  Statement stmt(db, "PRAGMA quick_check");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "checking the file");
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db, rc, "checking the file");
  const std::string verdict = ColumnText(stmt.get(), 0);
  // A sound file gives the single row "ok"; otherwise the rows describe problems, so the first row
  // is enough to decide.
  if (verdict != "ok") return BadContent("integrity check failed: " + verdict);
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
    // Guards the index below: a fourth column returns here before kExpected[3] is read.
    if (count >= kExpected.size()) return BadContent("unexpected table layout: prefs has extra columns");
    const Column& want = kExpected[count];
    // Result columns 1, 2, 3 and 5 of table_info are the name, declared type, not-null flag and
    // position in the primary key.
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
  // The storage class is tested before the value is fetched because SQLite converts on reading:
  // the text "12" would otherwise come back as the number 12.
  if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 raw = sqlite3_column_int64(stmt, 2);
  // Compared in 64 bits before narrowing, so 2147483648 is refused instead of becoming some other
  // int.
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
  // Integers are accepted because a whole number typed into the untyped column is stored as one: 3
  // loads as 3.0.
  if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
  const double raw = sqlite3_column_double(stmt, 2);
  // Values written by hand are rounded to the nearest float; one beyond the
  // float range would silently become infinity, so it is refused.
  if (std::isfinite(raw) && std::abs(raw) > std::numeric_limits<float>::max()) return std::nullopt;
  // A stored infinity passes the finite check above and stays infinite, so one set through
  // SetFloat() survives saving and loading.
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

// One bad row fails the whole load, so values are not dropped silently. Rows read before it are
// already in `out`, which is why LoadExisting() clears the map on failure.
std::optional<LoadFailure> LoadRows(sqlite3* db, PreferenceStore::Map& out) {
  Statement stmt(db, "SELECT key, type, value FROM prefs");
  if (!stmt.prepared()) return SqliteFailure(db, stmt.prepareCode(), "reading the values");
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    // SQLite allows NULL in a TEXT PRIMARY KEY column, and ColumnText() would turn it into an
    // empty key.
    if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT) return BadContent("a row has a key that is not text");
    std::string key = ColumnText(stmt.get(), 0);
    const std::string tag = ColumnText(stmt.get(), 1);
    std::optional<PrefValue> value;
    if (tag == kTagInt) {
      value = DecodeInt(stmt.get());
    } else if (tag == kTagFloat) {
      value = DecodeFloat(stmt.get());
    } else if (tag == kTagString) {
      value = DecodeString(stmt.get());
    } else {
      return BadContent("key \"" + key + "\" has unknown type tag \"" + tag + "\"");
    }
    if (!value) return BadContent("key \"" + key + "\" holds a value that is not a valid " + tag);
    out.emplace(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the values");
  return std::nullopt;
}

Status Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  if (rc == SQLITE_OK) return Status::Ok();
  // The message is copied before its buffer is freed. `error` may be null, which sqlite3_free
  // accepts.
  std::string message = error ? error : sqlite3_errstr(rc);
  sqlite3_free(error);
  return Status::Error(message);
}

Status BindAndInsert(sqlite3* db, sqlite3_stmt* insert, const std::string& key, const PrefValue& value) {
  // One prepared statement serves all rows. SQLite refuses new bindings on a statement that has
  // been stepped but not reset, so the reset comes first; on the first row it does nothing.
  sqlite3_reset(insert);
  sqlite3_clear_bindings(insert);
  // SQLITE_STATIC means SQLite keeps the pointer without copying, so the key and value must stay
  // unchanged until the step below has run. WriteAll() passes references to map entries, which
  // outlive it.
  sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  switch (value.type) {
    case PrefType::Int:
      sqlite3_bind_text(insert, 2, kTagInt, -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 3, value.i);
      break;
    case PrefType::Float:
      sqlite3_bind_text(insert, 2, kTagFloat, -1, SQLITE_STATIC);
      if (std::isnan(value.f)) {
        // DecodeFloat() reads NULL under the float tag back as NaN; under the other two tags NULL
        // is refused.
        sqlite3_bind_null(insert, 3);
      } else {
        // Widening a float to double is exact, so the cast back in DecodeFloat() restores the same
        // value.
        sqlite3_bind_double(insert, 3, static_cast<double>(value.f));
      }
      break;
    case PrefType::String:
      sqlite3_bind_text(insert, 2, kTagString, -1, SQLITE_STATIC);
      // data() of a std::string is never null, so an empty string is bound as empty text. A null
      // pointer would bind NULL, which DecodeString() refuses.
      sqlite3_bind_text(insert, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
      break;
  }
  if (sqlite3_step(insert) != SQLITE_DONE) return Status::Error(sqlite3_errmsg(db));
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
  // For sqlite3_open_v2, which overwrites the pointer without closing what it held, so the
  // Connection must be empty at that point.
  sqlite3** out() { return &db_; }
  explicit operator bool() const { return db_ != nullptr; }
  void reset() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  // Gives up ownership: the destructor then closes a null pointer, which does nothing.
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
    // A failed open usually still yields a connection, which holds the error text and has to be
    // closed. The reason is therefore read before the reset.
    LoadFailure failure = SqliteFailure(out.get(), rc, "opening");
    out.reset();
    return failure;
  }
  sqlite3_extended_result_codes(out.get(), 1);
  sqlite3_busy_timeout(out.get(), kBusyTimeoutMs);
  return std::nullopt;
}

// Looks at the header before SQLite does: SQLite would play a leftover
// journal into a file that is not its database, changing the bytes that are
// to be kept aside.
std::optional<LoadFailure> CheckHeader(const fs::path& file) {
  // The length is given explicitly because the 16-byte magic ends in a NUL, which building from
  // the bare literal would drop.
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  std::string head(kMagic.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  if (in.bad() || !in.is_open()) return BadContent("cannot be read");
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return std::nullopt;  // SQLite takes an empty file for an empty database
  // `head` starts out filled with NULs, so a 15-byte file reading "SQLite format 3" would compare
  // equal; the length test refuses it.
  if (got < kMagic.size() || head != kMagic) return BadContent("not an SQLite database");
  return std::nullopt;
}

// Opens an existing file and loads it; `out` stays null on failure.
std::optional<LoadFailure> LoadExisting(const fs::path& file, Connection& out, PreferenceStore::Map& entries) {
  if (auto failure = CheckHeader(file)) return failure;
  // Opened without the create flag, so a file that has vanished since the caller looked gives an
  // error instead of a new database.
  if (auto failure = OpenConnection(file, SQLITE_OPEN_READWRITE, out)) return failure;
  sqlite3* db = out.get();
  bool empty = false;
  std::optional<LoadFailure> failure = CheckIntegrity(db);
  // Emptiness is tested before the layout, because CheckLayout() would refuse an empty database
  // for having no prefs table.
  if (!failure) failure = IsEmptyDatabase(db, empty);
  if (!failure && empty) {
    if (Status s = Exec(db, kCreateTable); !s.ok()) failure = BadContent("creating the table: " + s.message());
    // The connection stays open and the map empty, so Open() uses this file like a new one.
    if (!failure) return std::nullopt;
  }
  if (!failure) failure = CheckLayout(db);
  if (!failure) failure = LoadRows(db, entries);
  if (failure) {
    out.reset();  // close before the file is renamed
    entries.clear();
  }
  return failure;
}

// Renames `file` and its companions to the first free "<file>.corrupt-<n>".
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  for (int n = 1; n <= kMaxAsideFiles; ++n) {
    const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
    // A number is free only when its companion names are free too, since a rename replaces
    // whatever has the target name. If ".corrupt-1" is gone but ".corrupt-1-wal" remains, number 2
    // is tried.
    bool taken = PathTaken(aside);
    for (const char* suffix : kCompanionSuffixes) taken = taken || PathTaken(WithSuffix(aside, suffix));
    if (taken) continue;
    std::error_code ec;
    // The main file moves first: if that fails, nothing has changed yet and Open() can truthfully
    // report the file as untouched.
    fs::rename(file, aside, ec);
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

// Closes the connection without writing; call Flush() first to keep values set since the last one.
SqlitePreferenceStore::~SqlitePreferenceStore() { sqlite3_close_v2(db_); }

Status SqlitePreferenceStore::WriteAll(const Map& entries) {
  sqlite3* db = db_;
  // `why` is a std::string, so text from sqlite3_errmsg is copied before ROLLBACK replaces it. The
  // rollback's own result is ignored, since after some errors SQLite has already ended the
  // transaction itself.
  auto fail = [&](const std::string& why) {
    Exec(db, "ROLLBACK");
    return Status::Error("preferences: could not write " + file_.string() + ": " + why);
  };
  // IMMEDIATE takes the write lock up front, so no reader sees half a flush.
  if (Status s = Exec(db, "BEGIN IMMEDIATE"); !s.ok()) {
    // Does not go through fail(): no transaction was started, so there is none to roll back.
    return Status::Error("preferences: could not write " + file_.string() + ": " + s.message());
  }
  // Rewriting the whole table is what removes deleted keys from the file. Until the COMMIT
  // succeeds the old rows can still be restored, so a failed flush keeps the previous contents.
  if (Status s = Exec(db, "DELETE FROM prefs"); !s.ok()) return fail(s.message());
  Statement insert(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  if (!insert.prepared()) return fail(sqlite3_errmsg(db));
  for (const auto& [key, value] : entries) {
    if (Status s = BindAndInsert(db, insert.get(), key, value); !s.ok()) return fail(s.message());
  }
  if (Status s = Exec(db, "COMMIT"); !s.ok()) return fail(s.message());
  return Status::Ok();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::ostream& diagnostics) {
  auto report = [&](const std::string& line) { diagnostics << "preferences: " << OneLine(line) << "\n"; };
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      report("cannot create folder " + file.parent_path().string() + ": " + ec.message());
      return nullptr;
    }
  }

  Connection db;
  Map entries;
  if (PathTaken(file)) {
    std::optional<LoadFailure> failure = LoadExisting(file, db, entries);
    // Tested before MoveAside(): a locked file may be healthy and in use by another program, so it
    // must keep its name.
    if (failure && failure->leaveAlone) {
      report("cannot open " + file.string() + " (" + failure->reason + "); left it untouched");
      return nullptr;
    }
    if (failure) {
      std::string error;
      std::optional<fs::path> aside = MoveAside(file, error);
      if (!aside) {
        report(file.string() + " is unreadable (" + failure->reason + ") and could not be moved aside (" + error +
               "); left it untouched");
        return nullptr;
      }
      report(file.string() + " is unreadable (" + failure->reason + "); moved it to " + aside->string() +
             " and started with empty preferences");
    }
  }
  // The connection is empty when there was no file or when it has just been moved aside; a file
  // that loaded skips this step.
  if (!db) {
    if (std::optional<LoadFailure> failure = CreateFresh(file, db)) {
      report("cannot create " + file.string() + " (" + failure->reason + ")");
      return nullptr;
    }
  }
  // The store takes over the connection here and closes it in its destructor.
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db.release()));
  store->ReplaceEntries(std::move(entries));
  return store;
}

// ---------------------------------------------------------------------------
// Default location

namespace {

std::string HomeFolder() {
  // An empty HOME counts as unset and falls through to the user's entry in the password database.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving `found` null, so both are
  // tested. The entry's strings point into `buffer`; returning a std::string copies the folder
  // before the buffer is freed.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

// With XDG_DATA_HOME=/data the result is /data/babycare/prefs.sqlite. If that is unset, empty or
// relative, HOME=/home/u gives /home/u/.local/share/babycare/prefs.sqlite. With no home folder
// either, the path is relative and depends on the working directory.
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
