/*
 * Checks a typed key-value store, first through its common interface on each kind, then as a
 * SQLite file. The SQLite tests follow one cycle: prepare a file, open a store on it, change and
 * flush, close, and look at the file through a separate connection or a reopened store. Closing
 * comes before reopening, because a file takes one store at a time. The running theme is what may
 * happen to the player's file: damaged content is moved aside with its companions and readable
 * rows are kept, while locks, disk errors and other trouble from outside must leave it unchanged.
 */
#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_vfs.h"
#include "temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using test_support::TempFolder;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a comparison with known content also proves that the file exists.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the caller's next line.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `sql` on `file` through a connection of the test's own.
void RunSql(const fs::path& file, const std::string& sql) {
  // Opened and closed within the call, so no lock or handle of this connection is left when a
  // store opens the file afterwards.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql;
  // The message was allocated by SQLite and has to go back through its own free function, which
  // accepts null when there was no error.
  sqlite3_free(error);
  sqlite3_close(db);
}

// The rows of a one-column-of-text query.
std::vector<std::string> QueryStrings(const fs::path& file, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Read-only, so a query cannot create a missing database or change a row. EXPECT is used because
  // ASSERT cannot return from a function with a result; a failure is recorded and the rows come
  // back empty.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // The statement stays null when preparing it failed, and then the loop is skipped.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // NULL becomes an empty string, and the text ends at its first zero byte, so values with
    // embedded zeros have to be checked through a store instead.
    rows.emplace_back(text ? text : "");
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Compares floats by their bits. With ==, 0.0 and -0.0 count as equal, and a lost sign would go
// unnoticed.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// ---------------------------------------------------------------------------
// The map semantics, on every kind of store.

struct StoreKind {
  // A name for the test's suffix and a factory that gets a folder of its own. A kind without a
  // file simply ignores the folder.
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path& folder)> make;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class AnyStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(folder_.path());
    ASSERT_NE(store_, nullptr);
  }
  // Declared before the store, so it is destroyed after it: the store closes its file before the
  // folder goes away.
  TempFolder folder_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(AnyStoreTest, UnwrittenKeysReadAsTheFallback) {
  PreferenceStore& s = *store_;
  EXPECT_FALSE(s.HasKey("volume"));
  EXPECT_EQ(s.GetInt("volume"), 0);
  EXPECT_EQ(s.GetInt("volume", 7), 7);
  EXPECT_EQ(s.GetFloat("volume"), 0.0f);
  EXPECT_EQ(s.GetFloat("volume", 0.25f), 0.25f);
  EXPECT_EQ(s.GetString("volume"), "");
  EXPECT_EQ(s.GetString("volume", "none"), "none");
  // The reads above, with their fallbacks, must not have created an entry for the key.
  EXPECT_TRUE(s.Entries().empty());
}

TEST_P(AnyStoreTest, ReadingAnotherTypeGivesTheFallbackNotAConversion) {
  PreferenceStore& s = *store_;
  s.SetFloat("volume", 0.75f);
  s.SetInt("level", 3);
  s.SetString("digits", "12");

  // A key of another type reads just like an unwritten one. The float is not rounded to an int,
  // and the text "12" is not parsed.
  EXPECT_EQ(s.GetInt("volume"), 0);
  EXPECT_EQ(s.GetInt("volume", -1), -1);
  EXPECT_EQ(s.GetString("volume"), "");
  EXPECT_EQ(s.GetFloat("level"), 0.0f);
  EXPECT_EQ(s.GetString("level", "x"), "x");
  EXPECT_EQ(s.GetInt("digits"), 0);
  EXPECT_EQ(s.GetFloat("digits", 2.0f), 2.0f);

  // The mismatched reads must leave the stored values and their types alone.
  EXPECT_EQ(s.GetFloat("volume"), 0.75f);
  EXPECT_EQ(s.GetInt("level"), 3);
  EXPECT_EQ(s.GetString("digits"), "12");
}

TEST_P(AnyStoreTest, SettingAnotherTypeReplacesTheValue) {
  PreferenceStore& s = *store_;
  s.SetInt("name", 5);
  s.SetString("name", "Anan");
  // The old int must be gone along with its type; a leftover 5 would show here in place of the
  // fallback.
  EXPECT_EQ(s.GetInt("name", -1), -1);
  EXPECT_EQ(s.GetString("name"), "Anan");

  s.SetFloat("name", 1.5f);
  EXPECT_EQ(s.GetString("name", "gone"), "gone");
  EXPECT_EQ(s.GetFloat("name"), 1.5f);

  ASSERT_EQ(s.Entries().size(), 1u);
  // One key has one entry however often its type changes, and the fields of the types it no longer
  // has are back to empty and zero.
  const PrefValue& v = s.Entries().begin()->second;
  EXPECT_EQ(v.type, PrefType::Float);
  EXPECT_EQ(v.s, "") << "no leftover of the string value";
  EXPECT_EQ(v.i, 0);
}

TEST_P(AnyStoreTest, DeleteKeyAndDeleteAll) {
  PreferenceStore& s = *store_;
  s.SetInt("a", 1);
  s.SetString("b", "two");
  s.DeleteKey("a");
  // Deleting a key that was never written is allowed and does nothing.
  s.DeleteKey("never-written");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", 9), 9);
  EXPECT_TRUE(s.HasKey("b"));

  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_TRUE(s.Entries().empty());
  s.SetInt("a", 2);  // still usable
  EXPECT_EQ(s.GetInt("a"), 2);
}

TEST_P(AnyStoreTest, FlushSucceeds) {
  store_->SetInt("a", 1);
  Status status = store_->Flush();
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(store_->GetInt("a"), 1);
}

// Runs the tests above once for each kind, named by it. A further kind of store added here is held
// to the same rules without a new test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnyStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreKind{"Sqlite",
                  [](const fs::path& folder) -> std::unique_ptr<PreferenceStore> {
                    std::ostringstream diagnostics;
                    return SqlitePreferenceStore::Open(folder / "prefs.sqlite", diagnostics);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryPreferenceStoreTest, CountsFlushes) {
  MemoryPreferenceStore store;
  EXPECT_EQ(store.FlushCount(), 0);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.Flush());
  // A flush is counted even though nothing had been set in between.
  EXPECT_EQ(store.FlushCount(), 2);
}

// ---------------------------------------------------------------------------
// The SQLite file.

// The table as the store writes it.
#define PREFS_TABLE "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"

// Holds a temporary folder, the path of the file under test and what the last open said. Tests may
// point file_ elsewhere before they open it.
class SqliteStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqlitePreferenceStore> Open() {
    // Cleared first, so the text checked afterwards comes from the latest open alone.
    diagnostics_.str("");
    return SqlitePreferenceStore::Open(file_, diagnostics_);
  }
  // Opens a store expected to load cleanly.
  std::unique_ptr<SqlitePreferenceStore> OpenClean() {
    // Empty diagnostics mean that nothing was repaired, moved or dropped. Only EXPECT is used
    // here, so callers that go on to use the store check it for null themselves.
    auto store = Open();
    EXPECT_NE(store, nullptr);
    EXPECT_EQ(diagnostics_.str(), "");
    return store;
  }
  // For n = 1 this is the file's path followed by ".corrupt-1". A companion such as the journal
  // gets its own suffix after that.
  fs::path Aside(int n) const { return fs::path(file_.string() + ".corrupt-" + std::to_string(n)); }

  // Expects the last Open() to have reported exactly one line about the
  // file having moved to aside file `n`, and the store to be fresh.
  void ExpectMovedAside(const SqlitePreferenceStore* store, int n) {
    const std::string text = diagnostics_.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(text.ends_with("\n")) << text;
    EXPECT_THAT(text, HasSubstr(file_.string()));
    EXPECT_THAT(text, HasSubstr(Aside(n).string()));
    EXPECT_TRUE(fs::exists(Aside(n)));
    // Checked last and as an ASSERT, because the next line reads through the pointer.
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
  }

  TempFolder folder_;
  // Built from folder_, which has to stay declared above it, since members are initialised in the
  // order of their declaration.
  fs::path file_ = folder_.path() / "prefs.sqlite";
  std::ostringstream diagnostics_;
};

TEST_F(SqliteStoreTest, CreatesFoldersAndTheTableAtOpen) {
  // Two folders deep and neither exists yet, so opening has to create the whole path.
  file_ = folder_.path() / "data" / "babycare" / "prefs.sqlite";
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->File(), file_);
  EXPECT_TRUE(fs::is_regular_file(file_));
  // What `sqlite3 FILE .tables` lists.
  EXPECT_THAT(QueryStrings(file_, "SELECT name FROM sqlite_master WHERE type = 'table'"),
              ::testing::ElementsAre("prefs"));
}

TEST_F(SqliteStoreTest, ValuesSurviveReopenWithTheirTypes) {
  // Values that a detour through decimal text or a careless conversion would change: a fraction
  // with no exact binary form, negative zero, the smallest denormal and both ends of the range.
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::lowest()};
  // Pasted into a statement as text, this key would end the literal and drop the table. It comes
  // back unchanged only if keys are bound as values.
  const std::string quotedKey = "it's \"quoted\"'); DROP TABLE prefs; --";
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < floats.size(); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
    store->SetString("baby.name", "小宝贝·安安");
    store->SetString(quotedKey, "value with 'single' and \"double\" quotes");
    // An empty key with an empty value is a normal entry, told apart from a missing one by HasKey
    // below.
    store->SetString("", "");
    // The length is given because construction from the literal alone would stop at the zero byte
    // and store just "a".
    store->SetString("nul", std::string("a\0b", 3));
    ASSERT_TRUE(store->Flush().ok());
  }
  // The first store has left its scope by now, so everything read here comes from the file.
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const std::string key = "f" + std::to_string(i);
    ASSERT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(Bits(store->GetFloat(key)), Bits(floats[i])) << key;
  }
  EXPECT_EQ(store->GetString("baby.name"), "小宝贝·安安");
  EXPECT_EQ(store->GetString(quotedKey), "value with 'single' and \"double\" quotes");
  EXPECT_TRUE(store->HasKey(""));
  EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
  // Types came back too, not just readable values.
  EXPECT_EQ(store->GetString("max", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("baby.name", -1), -1);
  // Six floats and six other keys make twelve, so the quoted key has neither been split nor
  // removed others.
  EXPECT_EQ(store->Entries().size(), floats.size() + 6);  // + min, max and four strings
}

TEST_F(SqliteStoreTest, StoresEachTypeAsItsSqliteKind) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  // The same number in three types. The float 4.0 must be stored as a real even though it is
  // whole, or it would look the same as the int.
  store->SetInt("i", 4);
  store->SetFloat("f", 4.0f);
  store->SetString("s", "4");
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_THAT(QueryStrings(file_, "SELECT key || ' ' || type || ' ' || typeof(value) FROM prefs ORDER BY key"),
              ::testing::ElementsAre("f float real", "i int integer", "s string text"));
}

// A frame time too long for a float once made the experience bar NaN, and
// the file kept NULL for it: no flush writes a value that is not finite.
TEST_F(SqliteStoreTest, ANonFiniteFloatIsNeverWrittenAndToldOncePerKey) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  std::vector<std::string> told;
  store->SetNoticeListener([&](const std::string& line) { told.push_back(line); });
  // Two keys, so the test can show that one bad value does not hold back the other in the same
  // flush.
  store->SetFloat("experience", 12.5f);
  store->SetFloat("fun", 40.0f);
  ASSERT_TRUE(store->Flush().ok());

  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    store->SetFloat("experience", bad);
    store->SetFloat("fun", 41.0f);
    // Leaving out the bad value is not a failure of the flush: it still succeeds and writes "fun".
    ASSERT_TRUE(store->Flush().ok());
    EXPECT_THAT(QueryStrings(file_, "SELECT key || '=' || quote(value) FROM prefs ORDER BY key"),
                ::testing::ElementsAre("experience=12.5", "fun=41.0"))
        << "the last good value stays beside the others' new ones";
  }
  // Three bad values in three flushes, but a single line: the player is told once for the key, not
  // once for each flush.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], HasSubstr("\"experience\""));
  EXPECT_THAT(told[0], HasSubstr("the stored value stays"));

  store->SetFloat("experience", 13.0f);
  ASSERT_TRUE(store->Flush().ok());
  // Closed before the reopen, since a file takes one store at a time.
  store.reset();
  EXPECT_FLOAT_EQ(OpenClean()->GetFloat("experience"), 13.0f) << "a finite value afterwards is written again";
}

TEST_F(SqliteStoreTest, OnlyFlushedChangesReachTheFile) {
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->SetInt("kept", 1);
    store->SetInt("deleted", 2);
    store->SetInt("changed", 3);
    ASSERT_TRUE(store->Flush().ok());
    // A changed value, a new key and a deletion, none of them flushed. Destroying the store must
    // drop all three and not write them on the way out.
    store->SetInt("changed", 30);
    store->SetInt("new", 4);
    store->DeleteKey("deleted");
  }  // destroyed without a flush
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("kept"), 1);
    // The deletion was visible only inside the store that made it; the file still has the row.
    EXPECT_EQ(store->GetInt("deleted"), 2);
    EXPECT_EQ(store->GetInt("changed"), 3);
    EXPECT_FALSE(store->HasKey("new"));

    store->DeleteKey("deleted");
    ASSERT_TRUE(store->Flush().ok());
  }
  // Now the deletion has been flushed, and the row is gone from the table itself.
  EXPECT_THAT(QueryStrings(file_, "SELECT key FROM prefs ORDER BY key"), ::testing::ElementsAre("changed", "kept"));
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->DeleteAll();
    ASSERT_TRUE(store->Flush().ok());
  }
  EXPECT_THAT(QueryStrings(file_, "SELECT key FROM prefs"), ::testing::IsEmpty());
}

TEST_F(SqliteStoreTest, ReadsAFileWrittenByAnotherConnection) {
  // 'whole' is tagged as a float but holds the integer 2, as someone typing SQL by hand might
  // leave it. The value column has no type of its own, so SQLite keeps the integer and the store
  // has to accept it as 2.0.
  RunSql(file_,
         PREFS_TABLE
         "INSERT INTO prefs VALUES ('n', 'int', 3), ('f', 'float', 0.5), ('whole', 'float', 2),"
         "                         ('s', 'string', '安安');");
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("n"), 3);
  EXPECT_EQ(store->GetFloat("f"), 0.5f);
  EXPECT_EQ(store->GetFloat("whole"), 2.0f);
  EXPECT_EQ(store->GetString("s"), "安安");
}

TEST_F(SqliteStoreTest, AnEmptyFileIsANewStore) {
  // SQLite treats a file of zero bytes as an empty database, so this is a fresh start and not
  // damage, and nothing is moved aside.
  WriteBytes(file_, "");
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_FALSE(fs::exists(Aside(1)));
  store.reset();
  EXPECT_EQ(OpenClean()->GetInt("a"), 1);
}

TEST_F(SqliteStoreTest, GarbageIsMovedAsideWithItsJournalAndAFreshStoreWorks) {
  const std::string garbage = "this is not a database\x01\x02\xff and never was";
  const std::string journal = "a leftover journal";
  WriteBytes(file_, garbage);
  // SQLite looks for a journal by the database's name. Left behind, this one would belong to the
  // fresh file, so it has to move along with the old one.
  WriteBytes(file_.string() + "-journal", journal);

  auto store = Open();
  ExpectMovedAside(store.get(), 1);
  EXPECT_EQ(ReadBytes(Aside(1)), garbage);
  EXPECT_EQ(ReadBytes(Aside(1).string() + "-journal"), journal);
  // Checks that it was moved and not copied.
  EXPECT_FALSE(fs::exists(file_.string() + "-journal"));

  // The replacement has to be a working store at once, and a clean one at the next open.
  store->SetString("name", "安安");
  ASSERT_TRUE(store->Flush().ok());
  store.reset();
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetString("name"), "安安");
}

TEST_F(SqliteStoreTest, ASecondCorruptionKeepsTheFirstAsideFile) {
  WriteBytes(file_, "first garbage");
  // The store returned by Open() lives until the end of this statement and is then closed, which
  // leaves the file free to be overwritten on the next line.
  ExpectMovedAside(Open().get(), 1);
  WriteBytes(file_, "second garbage");
  // The number goes up instead of reusing 1, so what was set aside earlier is never overwritten.
  ExpectMovedAside(Open().get(), 2);
  EXPECT_EQ(ReadBytes(Aside(1)), "first garbage");
  EXPECT_EQ(ReadBytes(Aside(2)), "second garbage");
}

// A log left without its file would be played into the fresh file.
TEST_F(SqliteStoreTest, ALogWithoutItsFileIsMovedAsideBeforeAFreshStoreStarts) {
  const fs::path other = folder_.path() / "other.sqlite";
  // Gives the second database the same table and a write-ahead log, so its log looks like one that
  // could belong to a store.
  RunSql(other, "PRAGMA journal_mode=WAL; " PREFS_TABLE);
  {
    std::ostringstream ignored;
    auto store = SqlitePreferenceStore::Open(other, ignored);
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 999);
    ASSERT_TRUE(store->Flush().ok());
    // Copied while the other store is still open, because closing it would play the log into its
    // file. The file under test itself does not exist, only this log beside its name.
    fs::copy_file(other.string() + "-wal", file_.string() + "-wal");  // a log of another file, committed
  }
  const std::string log = ReadBytes(file_.string() + "-wal");

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr(Aside(1).string()));
  // Compared inside EXPECT_TRUE, so a mismatch does not print the whole binary content.
  EXPECT_TRUE(ReadBytes(Aside(1).string() + "-wal") == log) << "the log moved as it was";
  EXPECT_TRUE(store->Entries().empty());
  store.reset();
  // The 999 coins of the other file must not turn up in this one, even after another open.
  EXPECT_FALSE(OpenClean()->HasKey("coins"));
}

TEST_F(SqliteStoreTest, AnAsideNameTakenOnlyByACompanionIsSkipped) {
  // The name .corrupt-1 itself is free, but its journal name is taken. Using number 1 would mean
  // overwriting that journal or parting the file from its own, so number 2 is expected.
  WriteBytes(Aside(1).string() + "-journal", "someone's journal");
  WriteBytes(file_, "garbage");
  ExpectMovedAside(Open().get(), 2);
  EXPECT_EQ(ReadBytes(Aside(1).string() + "-journal"), "someone's journal");
}

// Valid SQLite files that are not a preference store of ours.
struct UnreadableCase {
  // A name for the test and the SQL that builds the database. Each one is valid SQLite, so only a
  // look at the schema can tell that it is no store.
  const char* name;
  const char* sql;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because the fixture already brings in ::testing::Test; deriving from
// TestWithParam as well would bring it in twice.
class UnreadableDatabaseTest : public SqliteStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDatabaseTest, IsMovedAsideUntouched) {
  RunSql(file_, GetParam().sql);
  // Read after RunSql has closed its connection, so these are the final bytes that the aside file
  // must match.
  const std::string original = ReadBytes(file_);

  auto store = Open();
  ExpectMovedAside(store.get(), 1);
  EXPECT_EQ(ReadBytes(Aside(1)), original);
  // The damaged file is out of the way, so a new store works under the same path and reopens
  // without a word.
  store->SetInt("a", 1);
  EXPECT_TRUE(store->Flush().ok());
  store.reset();
  EXPECT_EQ(OpenClean()->GetInt("a"), 1);
}

// The last case differs only in the type of the value column. With TEXT there, SQLite would turn a
// stored number 4 into the text '4', and the kinds of the values would be lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDatabaseTest,
    ::testing::Values(UnreadableCase{"OtherTable",
                                     "CREATE TABLE settings (name TEXT, val); INSERT INTO settings VALUES ('a', 1);"},
                      UnreadableCase{"PrefsWithOtherColumns", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"},
                      UnreadableCase{"ValueColumnWithAffinity",
                                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT);"}),
    [](const auto& info) { return std::string(info.param.name); });

// A store of which single rows cannot be read: the rows that read are kept,
// the file is moved aside as it was, and each dropped key is named.
struct BadRowCase {
  // The row is added to three good ones. The last field is the part of the message that names it;
  // a row whose key is not text can only be described.
  const char* name;
  const char* row;    // VALUES of the one bad row
  const char* named;  // how the diagnostics name it
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class BadRowTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(BadRowTest, KeepsEveryRowThatReadsAndMovesTheFileAside) {
  // Three good rows of different types come before the bad one, in one INSERT.
  RunSql(file_, std::string(PREFS_TABLE "INSERT INTO prefs VALUES ('coins', 'int', 500), ('level', 'int', 7),"
                                        "  ('name', 'string', '安安'), ") +
                    GetParam().row + ";");
  const std::string original = ReadBytes(file_);

  auto store = Open();
  ASSERT_NE(store, nullptr);
  const std::string text = diagnostics_.str();
  EXPECT_THAT(text, HasSubstr(Aside(1).string()));
  EXPECT_THAT(text, HasSubstr("kept the other 3 value(s)"));
  EXPECT_THAT(text, HasSubstr("dropped " + std::string(GetParam().named)));
  // One line about the file as a whole and one for the dropped row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(ReadBytes(Aside(1)), original);
  EXPECT_EQ(store->GetInt("coins"), 500);
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetString("name"), "安安");
  EXPECT_EQ(store->Entries().size(), 3u);

  // The fresh file already holds what was kept, with nothing to flush.
  store.reset();
  // No Flush() was called on the first store, so the kept rows must have been written as part of
  // opening. This open is clean, and no second aside file appears.
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("coins"), 500);
  EXPECT_EQ(reopened->Entries().size(), 3u);
  EXPECT_FALSE(fs::exists(Aside(2)));
}

// The limits used: 4294967296 is 2^32 and does not fit a 32-bit int, and 1e300 is beyond the float
// range of about 3.4e38. The key with a line break is shown with "?" so that it cannot split the
// message. SQLite allows a NULL in a TEXT primary key, so that row can really occur.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRowTest,
    ::testing::Values(BadRowCase{"UnknownTypeTag", "('line' || char(10) || 'break', 'bool', 1)",
                                 "key \"line?break\": unknown type tag \"bool\""},
                      BadRowCase{"IntTagWithText", "('milk', 'int', 'one')",
                                 "key \"milk\": holds a value that is not a valid int"},
                      BadRowCase{"IntOutOfRange", "('milk', 'int', 4294967296)", "key \"milk\""},
                      BadRowCase{"FloatTagWithText", "('bar', 'float', 'half')",
                                 "key \"bar\": holds a value that is not a valid float"},
                      BadRowCase{"FloatOutOfRange", "('bar', 'float', 1e300)", "key \"bar\""},
                      BadRowCase{"StringTagWithNumber", "('nick', 'string', 5)",
                                 "key \"nick\": holds a value that is not a valid string"},
                      BadRowCase{"NullKey", "(NULL, 'int', 1)", "a row whose key is NULL, not text"},
                      BadRowCase{"BlobKey", "(x'00ff', 'int', 1)", "a row whose key is a blob, not text"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key index that has lost its rows reads fine and passes the quick check,
// but every later write would widen the damage: the rows are kept in a
// fresh file and the damaged one goes aside.
TEST_F(SqliteStoreTest, ADamagedIndexKeepsItsRowsInAFreshFile) {
  // Builds the damage by hand: the key index of prefs is pointed at the root page of the empty
  // index of spare. The table still has its two rows, but its index knows of none.
  RunSql(file_, PREFS_TABLE
         "INSERT INTO prefs VALUES ('coins', 'int', 500), ('level', 'int', 7);"
         "CREATE TABLE spare(k TEXT PRIMARY KEY);"
         "PRAGMA writable_schema=ON;"
         "UPDATE sqlite_master SET rootpage=(SELECT rootpage FROM sqlite_master WHERE name='sqlite_autoindex_spare_1')"
         "  WHERE name='sqlite_autoindex_prefs_1';");
  const std::string original = ReadBytes(file_);

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr("a damaged index or page"));
  EXPECT_THAT(diagnostics_.str(), HasSubstr("kept the other 2 value(s)"));
  EXPECT_EQ(ReadBytes(Aside(1)), original);
  EXPECT_EQ(store->GetInt("coins"), 500);
  EXPECT_EQ(store->GetInt("level"), 7);
  store.reset();
  // SQLite's full check compares the index with the table, so "ok" shows that the fresh file did
  // not inherit the damage.
  EXPECT_EQ(QueryStrings(file_, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("coins"), 500);
}

TEST_F(SqliteStoreTest, ManyBadRowsAreNamedUpToALimitThenCounted) {
  std::string sql = PREFS_TABLE "INSERT INTO prefs VALUES ('coins', 'int', 500)";
  // Five more than are named one by one, so both the limit and the remaining count show in the
  // text.
  const int bad = SqlitePreferenceStore::kMaxDroppedLines + 5;
  for (int i = 0; i < bad; ++i) sql += ", ('bad" + std::to_string(i) + "', 'int', 'x')";
  RunSql(file_, sql + ";");

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 500);
  const std::string text = diagnostics_.str();
  // One line for the file, kMaxDroppedLines for named rows and one that sums up the remaining
  // five.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + SqlitePreferenceStore::kMaxDroppedLines + 1) << text;
  EXPECT_THAT(text, HasSubstr(std::to_string(bad) + " unreadable row(s)"));
  EXPECT_THAT(text, HasSubstr("dropped 5 more row(s); all are kept in " + Aside(1).string()));
}

// A flush that fails part-way (here a trigger refuses one row) must leave
// the file exactly as the previous flush wrote it.
TEST_F(SqliteStoreTest, AFailedFlushLeavesThePreviousFlushWhole) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  store->SetInt("z", 26);
  ASSERT_TRUE(store->Flush().ok());
  // The trigger is added through a second connection while the store is open, which works because
  // the store holds no write lock between flushes. It makes one chosen row fail inside SQLite.
  RunSql(file_,
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  store->SetInt("a", 100);
  store->SetInt("poison", 0);  // written after "a", before "z"
  store->DeleteKey("z");
  EXPECT_FALSE(store->Flush().ok());
  // The new value of "a" had been accepted before the refusal. Seeing a=1 here shows that the
  // flush is one transaction, rolled back as a whole.
  EXPECT_THAT(QueryStrings(file_, "SELECT key || '=' || value FROM prefs ORDER BY key"),
              ::testing::ElementsAre("a=1", "z=26"));

  RunSql(file_, "DROP TRIGGER refuse");
  // Nothing was set again since the failure, so the store must have kept the three changes for
  // this try, the deletion of "z" included.
  ASSERT_TRUE(store->Flush().ok()) << "usable after a failed flush";
  EXPECT_THAT(QueryStrings(file_, "SELECT key || '=' || value FROM prefs ORDER BY key"),
              ::testing::ElementsAre("a=100", "poison=0"));
}

// The listener carries the file on (to IndexedDB in the browser): it must
// hear of every flush that reached the file, and of no failed one.
TEST_F(SqliteStoreTest, TheFlushListenerHearsOnlySuccessfulFlushes) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  std::vector<std::string> heard;  // what the file held for "a" each time the listener ran
  // Reads the file with its own connection each time it is called. A listener called before the
  // commit would record the old value or "none".
  store->SetFlushListener([&] {
    const std::vector<std::string> values = QueryStrings(file_, "SELECT value FROM prefs WHERE key = 'a'");
    heard.push_back(values.empty() ? "none" : values.front());
  });
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush().ok());
  // This trigger refuses each insert, so the next flush is certain to fail.
  RunSql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  store->SetInt("a", 2);
  EXPECT_FALSE(store->Flush().ok());
  RunSql(file_, "DROP TRIGGER refuse");
  // The 2 never reached the file and is overtaken by 3, which is why the listener hears "1" and
  // then "3".
  store->SetInt("a", 3);
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_THAT(heard, ::testing::ElementsAre("1", "3")) << "once per successful flush, after the file holds it";

  // A null listener switches the calls off, and a later flush runs without it.
  store->SetFlushListener(nullptr);
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_EQ(heard.size(), 2u);
}

// A lock held by another program says nothing about the file: it must not be
// moved aside, and writes fail visibly rather than half-way. With the
// write-ahead log another reader still sees the last flush meanwhile.
TEST_F(SqliteStoreTest, ALockedFileIsLeftAloneAndFlushReportsTheLock) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush().ok());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // In write-ahead-log mode this keeps other writers out but not readers, which is why the query
  // further down still works.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("a", 2);
  Status flushed = store->Flush();
  EXPECT_FALSE(flushed.ok());
  EXPECT_THAT(flushed.message(), HasSubstr(file_.string()));

  // The refused write must not be half visible: the reader gets the value of the last flush.
  EXPECT_THAT(QueryStrings(file_, "SELECT value FROM prefs WHERE key = 'a'"), ::testing::ElementsAre("1"));
  EXPECT_FALSE(fs::exists(Aside(1)));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same change goes through once the lock is gone, without being set again.
  EXPECT_TRUE(store->Flush().ok());
  store.reset();
  EXPECT_EQ(OpenClean()->GetInt("a"), 2);
}

// A file kept with a rollback journal (as older versions of the game wrote
// it) cannot even be read while another program writes it.
TEST_F(SqliteStoreTest, AFileLockedBeforeItHasALogIsLeftUntouched) {
  // RunSql leaves SQLite's default journal mode in place, so this file has a rollback journal and
  // no log yet.
  RunSql(file_, PREFS_TABLE "INSERT INTO prefs VALUES ('a', 'int', 1);");
  const std::string original = ReadBytes(file_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // In this mode an exclusive lock shuts out readers too, so the store cannot find out what the
  // file holds.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_EQ(Open(), nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr(file_.string()));
  EXPECT_THAT(diagnostics_.str(), HasSubstr("left it untouched"));
  // Not being able to read a locked file is no sign of damage, so it must not be moved aside.
  EXPECT_FALSE(fs::exists(Aside(1)));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(ReadBytes(file_), original);
  EXPECT_EQ(OpenClean()->GetInt("a"), 1);
}

// ---------------------------------------------------------------------------
// What a flush writes.

// Every row the store writes or deletes is recorded by triggers in a table
// of the test's own.
void RecordWrites(const fs::path& file) {
  // Call this only once the store is open: a store that finds foreign triggers or tables while
  // opening sets the file aside. For the same reason they have to be dropped again before a reopen
  // that should be clean.
  RunSql(file,
         "CREATE TABLE writes (what TEXT);"
         "CREATE TRIGGER put AFTER INSERT ON prefs BEGIN INSERT INTO writes VALUES ('put ' || NEW.key); END;"
         "CREATE TRIGGER gone AFTER DELETE ON prefs BEGIN INSERT INTO writes VALUES ('delete ' || OLD.key); END;");
}

TEST_F(SqliteStoreTest, AFlushWritesOnlyTheKeysChangedSinceTheLast) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 100; ++i) store->SetInt("k" + std::to_string(i), i);
  ASSERT_TRUE(store->Flush().ok());
  RecordWrites(file_);
  // Ordered by rowid, so the lines come back in the order of the writes.
  const auto writes = [&] { return QueryStrings(file_, "SELECT what FROM writes ORDER BY rowid"); };

  store->SetInt("k5", 500);
  // Setting the value a key already has must not mark it as changed.
  store->SetInt("k6", 6);  // the value it holds: no change
  store->DeleteKey("k7");
  store->DeleteKey("never");
  store->SetString("new", "x");
  ASSERT_TRUE(store->Flush().ok());
  // Three writes for five calls: the unchanged "k6" and the unknown "never" cost nothing. The keys
  // are handled in key order, with the deletion in its place between the two puts.
  EXPECT_THAT(writes(), ::testing::ElementsAre("put k5", "delete k7", "put new"));

  ASSERT_TRUE(store->Flush().ok());
  EXPECT_EQ(writes().size(), 3u) << "a flush with nothing changed writes nothing";

  // DeleteAll and a later set in the same flush: the clearing has to come first in the file too,
  // so that "k5" survives it.
  store->DeleteAll();
  store->SetInt("k5", 5);
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_THAT(QueryStrings(file_, "SELECT key || '=' || value FROM prefs"), ::testing::ElementsAre("k5=5"));
  store.reset();
  RunSql(file_, "DROP TRIGGER put; DROP TRIGGER gone; DROP TABLE writes;");  // the test's own, no part of a store
  EXPECT_EQ(OpenClean()->Entries().size(), 1u);
}

// ---------------------------------------------------------------------------
// Durability: the write-ahead log.

TEST_F(SqliteStoreTest, NewAndOlderFilesRunWithAWriteAheadLog) {
  auto fresh = OpenClean();
  ASSERT_NE(fresh, nullptr);
  EXPECT_THAT(QueryStrings(file_, "PRAGMA journal_mode"), ::testing::ElementsAre("wal"));
  // Closed before file_ is pointed at the next file, so only one store is in play at a time.
  fresh.reset();

  const fs::path older = folder_.path() / "older.sqlite";
  RunSql(older, PREFS_TABLE "INSERT INTO prefs VALUES ('a', 'int', 1);");
  // The starting point has to be a file with a rollback journal, which SQLite reports as "delete";
  // otherwise the switch below would show nothing.
  ASSERT_THAT(QueryStrings(older, "PRAGMA journal_mode"), ::testing::ElementsAre("delete"));
  file_ = older;
  auto upgraded = OpenClean();
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->GetInt("a"), 1);
  // The mode is stored in the file, so another connection sees the change made by opening.
  EXPECT_THAT(QueryStrings(older, "PRAGMA journal_mode"), ::testing::ElementsAre("wal"));
}

// A process killed right after a flush leaves the flush in the log, not yet
// in the file: the next open finds it there.
TEST_F(SqliteStoreTest, AFlushThatReturnedSurvivesAKill) {
  // The child plays the game that gets killed and the parent checks what it left behind. The
  // parent has no store open yet, so the child takes the file alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ostringstream ignored;
    auto store = SqlitePreferenceStore::Open(file_, ignored);
    // The child leaves through _exit, which skips destructors and GoogleTest's own ending;
    // otherwise it would delete the temporary folder it shares with the parent.
    if (!store) _exit(1);
    store->SetInt("coins", 500);
    if (!store->Flush().ok()) _exit(2);
    store->SetInt("coins", 0);  // never flushed
    // SIGKILL cannot be caught, so the store's destructor never runs and the log is not played
    // into the file. The _exit after it is there only in case the signal fails.
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the child died from the signal; otherwise the exit code tells which step went
  // wrong: 1 the open, 2 the flush.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  ASSERT_TRUE(fs::exists(file_.string() + "-wal")) << "the kill left the log unplayed";

  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  // The flushed 500 is back, and the 0 that was set afterwards has gone with the process.
  EXPECT_EQ(store->GetInt("coins"), 500);
  EXPECT_THAT(QueryStrings(file_, "PRAGMA integrity_check"), ::testing::ElementsAre("ok"));
}

// A file whose last writes are still in its log moves aside with that log as
// it was: nothing is played into the file first.
struct LoggedCase {
  // The SQL is committed to the log only. The last field is read with -1 as the fallback, so -1
  // stands for a store without coins.
  const char* name;
  const char* sql;
  int coinsKept;  // what the fresh store holds; -1: nothing
};

void PrintTo(const LoggedCase& c, std::ostream* os) { *os << c.name; }

class LoggedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<LoggedCase> {};

TEST_P(LoggedFileTest, MovesAsideWithItsLogUnplayed) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const std::string sql = std::string("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;") + GetParam().sql;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  const std::string wal = file_.string() + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  // Taken before the open, so that a log played into the file first would show as a difference in
  // both.
  const std::string fileBytes = ReadBytes(file_), walBytes = ReadBytes(wal);

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr(Aside(1).string()));
  EXPECT_TRUE(ReadBytes(Aside(1)) == fileBytes) << "the file moved as it was";
  EXPECT_TRUE(ReadBytes(Aside(1).string() + "-wal") == walBytes) << "the log moved unplayed";
  // In the bad-row case the 500 coins were still in the log. They are expected in the fresh store
  // although the old file and its log stay as they were.
  EXPECT_EQ(store->GetInt("coins", -1), GetParam().coinsKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggedFileTest,
    ::testing::Values(LoggedCase{"OtherTable", "CREATE TABLE settings (name TEXT, val);", -1},
                      LoggedCase{"BadRow",
                                 PREFS_TABLE "INSERT INTO prefs VALUES ('coins', 'int', 500), ('x', 'bool', 1);", 500}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Paths that are not files.

struct NotAFileCase {
  // The factory makes something at the path that is not a regular file and returns false where
  // that is not possible. The last field must appear word for word in the message.
  const char* name;
  std::function<bool(const fs::path& at, const fs::path& folder)> make;  // false: cannot be made here
  const char* kind;                                                      // as the diagnostics say it
};

void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class NotAFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<NotAFileCase> {};

// Sorted because a directory iterator gives no fixed order, and the listing is compared before and
// after.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(NotAFileTest, IsRefusedAndNothingChanges) {
  // Making a device, for example, needs rights that an ordinary user lacks; the case is then
  // skipped and not failed.
  if (!GetParam().make(file_, folder_.path())) GTEST_SKIP() << "cannot make one here";
  // symlink_status looks at the link itself and not its target, so replacing the link by a file
  // would be noticed.
  const fs::file_type type = fs::symlink_status(file_).type();
  const std::vector<std::string> before = Listing(folder_.path());

  // The kind has to be found out before the file is opened: opening a FIFO for reading normally
  // waits until someone writes to it, and the program would hang.
  EXPECT_EQ(Open(), nullptr);
  const std::string text = diagnostics_.str();
  EXPECT_THAT(text, HasSubstr(file_.string() + " is " + GetParam().kind + ", not a regular file"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(fs::symlink_status(file_).type(), type);
  // No lock file, aside file or new database may be left in the folder, nor the missing target of
  // a link.
  EXPECT_EQ(Listing(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAFileTest,
    ::testing::Values(
        NotAFileCase{"Fifo", [](const fs::path& at, const fs::path&) { return mkfifo(at.c_str(), 0600) == 0; },
                     "a FIFO"},
        NotAFileCase{"Folder", [](const fs::path& at, const fs::path&) { return fs::create_directory(at); },
                     "a folder"},
        NotAFileCase{
            "Device",  // as root only: a character device like /dev/null
            [](const fs::path& at, const fs::path&) { return mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
            "a character device"},
        NotAFileCase{"LinkToNothing",
                     [](const fs::path& at, const fs::path& folder) {
                       fs::create_symlink(folder / "missing.sqlite", at);
                       return true;
                     },
                     "a symbolic link to nothing"},
        NotAFileCase{"LinkToAFifo",
                     [](const fs::path& at, const fs::path& folder) {
                       fs::create_symlink(folder / "pipe", at);
                       return mkfifo((folder / "pipe").c_str(), 0600) == 0;
                     },
                     "a symbolic link to a FIFO"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link to a regular file is followed: the store and anything moved aside
// live beside the file it points to, and the link stays.
TEST_F(SqliteStoreTest, ALinkToAFileIsFollowed) {
  const fs::path real = folder_.path() / "real.sqlite";
  // A relative target counts from the link's folder, not from the program's working directory, so
  // the store has to resolve it that way.
  fs::create_symlink(real.filename(), file_);  // relative, as a player would make it
  WriteBytes(real, "garbage");

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr(real.string() + ".corrupt-1"));
  EXPECT_EQ(ReadBytes(real.string() + ".corrupt-1"), "garbage");
  // The store reports the file it really uses, so that its companions are looked for beside that
  // one.
  EXPECT_EQ(store->File(), real);
  store->SetInt("coins", 500);
  ASSERT_TRUE(store->Flush().ok());
  store.reset();

  // Replacing the link with a new file would leave the real one out of date without anyone
  // noticing.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_THAT(QueryStrings(real, "SELECT key FROM prefs"), ::testing::ElementsAre("coins"));
  EXPECT_EQ(OpenClean()->GetInt("coins"), 500);
}

TEST_F(SqliteStoreTest, OpenFailsWhenTheFolderCannotBeMade) {
  // A regular file stands where the path needs a folder, so the folder cannot be made. The file in
  // the way has to keep its content.
  WriteBytes(folder_.path() / "blocker", "a file where a folder should be");
  file_ = folder_.path() / "blocker" / "prefs.sqlite";
  EXPECT_EQ(Open(), nullptr);
  EXPECT_THAT(diagnostics_.str(), HasSubstr("blocker"));
  EXPECT_EQ(ReadBytes(folder_.path() / "blocker"), "a file where a folder should be");
}

// ---------------------------------------------------------------------------
// The machine's bad days: nothing about the file is wrong, so nothing about
// it may change.

// A store on `file` expected to open, with "coins" set to `coins` (not yet
// flushed); null after a failure of the test.
std::unique_ptr<SqlitePreferenceStore> OpenWithCoins(const fs::path& file, int coins) {
  std::ostringstream said;
  auto store = SqlitePreferenceStore::Open(file, said);
  EXPECT_NE(store, nullptr) << said.str();
  // Set but not flushed, so a caller can arrange for the flush to fail. The text of the open is
  // shown only if opening fails.
  if (store) store->SetInt("coins", coins);
  return store;
}

// A store holding the player's 44 coins, closed.
void MakeGoodStore(const fs::path& file) {
  // The store is closed when this returns, which plays the log into the file and frees it for the
  // next open. An ASSERT that fails here leaves only this function, so callers may have to check
  // for it.
  auto store = OpenWithCoins(file, 44);
  ASSERT_NE(store, nullptr);
  store->SetString("name", "安安");
  ASSERT_TRUE(store->Flush().ok());
}

// What a folder holds that a store does not: files set aside.
int AsideFiles(const fs::path& folder) {
  // Counts by name and so includes companions: a file set aside with its log counts as two.
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
  return n;
}

// The number of the first failing call picks the stage, and the code picks the kind of trouble.
// Each kind has to lead to advice that fits it.
struct EnvironmentCase {
  const char* name;
  int failFrom;        // every disk call from this one on fails (1: opening the file, 2: reading it)
  int code;            // with this result
  const char* advice;  // what the line tells the player to do
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class EnvironmentErrorTest : public SqliteStoreTest, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(EnvironmentErrorTest, LeavesAHealthyStoreAloneAndSaysWhatToDo) {
  // Built before the faults start, so the file is known to be healthy and the expected bytes are
  // known.
  MakeGoodStore(file_);
  const std::string original = ReadBytes(file_);
  {
    // Lives only inside this block, so the reads and the reopen below work on a normal disk again.
    test_support::FaultVfs vfs;
    // The third field makes the fault last: each call from that number on fails, so trying again
    // does not help.
    vfs.Arm({GetParam().failFrom, GetParam().code, true});
    EXPECT_EQ(Open(), nullptr);
    // Shows that a fault was really hit; an open refused for another reason would otherwise pass.
    EXPECT_GT(vfs.injected(), 0);
  }
  const std::string text = diagnostics_.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_THAT(text, HasSubstr(file_.string()));
  EXPECT_THAT(text, HasSubstr("left it untouched"));
  EXPECT_THAT(text, HasSubstr(GetParam().advice));
  EXPECT_EQ(AsideFiles(folder_.path()), 0);
  EXPECT_TRUE(ReadBytes(file_) == original);
  // The file was healthy all along, so it must open without a message once the trouble has passed.
  auto again = OpenClean();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetInt("coins"), 44);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentErrorTest,
                         ::testing::Values(EnvironmentCase{"CannotOpen", 1, SQLITE_CANTOPEN, "permissions"},
                                           EnvironmentCase{"DiskError", 2, SQLITE_IOERR, "check the disk"},
                                           EnvironmentCase{"DiskFull", 2, SQLITE_FULL, "free some disk space"}),
                         [](const auto& info) { return std::string(info.param.name); });

// As with `ulimit -n`: a process that may open no more files.
TEST_F(SqliteStoreTest, OutOfFileDescriptorsLeavesTheStoreAlone) {
  MakeGoodStore(file_);
  const std::string original = ReadBytes(file_);
  // Carries the diagnostics out of the child, which runs with the lowered limit so that the test
  // process keeps its own.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    std::ostringstream text;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The limit applies to the numbers of new descriptors. The pipe's write end is already open
    // and stays usable for the report, while only free numbers below it, such as that of the read
    // end closed above, can still be handed out.
    limit.rlim_cur = static_cast<rlim_t>(pipeFds[1] + 1);  // nothing above the pipe
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(3);
    const bool opened = SqlitePreferenceStore::Open(file_, text) != nullptr;
    const std::string line = text.str();
    if (write(pipeFds[1], line.data(), line.size()) < 0) _exit(4);
    // Reversed on purpose: 0 means that the open was refused, which is the expected result.
    _exit(opened ? 1 : 0);
  }
  // The parent has to close its copy of the write end, or the read loop below would never see the
  // end of the data.
  close(pipeFds[1]);
  std::string text;
  char buffer[512];
  // Reads to the end before waiting for the child, so a long message cannot fill the pipe and
  // leave both sides waiting for each other.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the open must fail: " << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_THAT(text, HasSubstr(file_.string()));
  // The message should name the command that shows the limit, not call it a disk or permission
  // problem.
  EXPECT_THAT(text, HasSubstr("ulimit -n"));
  EXPECT_EQ(AsideFiles(folder_.path()), 0);
  EXPECT_TRUE(ReadBytes(file_) == original);
  EXPECT_EQ(OpenClean()->GetInt("coins"), 44);
}

// A disk mounted read-only, in a mount namespace of the test's own (root
// only): the store cannot be written, so the game does not start on it.
TEST_F(SqliteStoreTest, AReadOnlyDiskLeavesTheStoreAloneAndSaysSo) {
  const fs::path disk = folder_.path() / "disk";
  // Only a place to mount on. The file system itself appears in the child's namespace and vanishes
  // with it, so the parent sees an empty folder throughout.
  fs::create_directory(disk);
  file_ = disk / "prefs.sqlite";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // The mounts are made private before anything is mounted, so nothing done here spreads to the
    // rest of the system. Without the rights for this the child exits with 77, which the parent
    // turns into a skip.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("babycare-test", disk.c_str(), "tmpfs", 0, nullptr) != 0)
      _exit(77);
    // Written while the disk still takes writes; the remount that follows makes it read-only.
    MakeGoodStore(file_);
    if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(78);
    std::ostringstream text;
    const bool opened = SqlitePreferenceStore::Open(file_, text) != nullptr;
    const bool untouched = AsideFiles(disk) == 0;
    std::ostringstream again;
    // Made writable again, so that the second open can show the coins are still there. Its own
    // stream keeps its text out of the message that is checked.
    mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, nullptr);
    auto store = SqlitePreferenceStore::Open(file_, again);
    const bool kept = store && store->GetInt("coins") == 44;
    const std::string line = text.str();
    if (write(pipeFds[1], line.data(), line.size()) < 0) _exit(4);
    // Each code names the first thing that went wrong, in the order opened, set aside, coins lost.
    // The parent prints the same list on failure.
    _exit(opened ? 1 : !untouched ? 2 : !kept ? 3 : 0);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[512];
  // Ends when the child exits and its write end closes, also when it left early without a message.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: set aside, 3: lost the coins; " << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_THAT(text, HasSubstr(file_.string()));
  EXPECT_THAT(text, HasSubstr("read-only"));
}

// ---------------------------------------------------------------------------
// Crafted files: a schema of anything but the store's own table and index.

struct CraftedCase {
  // Each case adds something to a good table with good rows, so only the schema gives it away. The
  // last field is how the message must name the addition.
  const char* name;
  const char* sql;    // run after the table and its rows
  const char* named;  // how the diagnostics name what was found
};

void PrintTo(const CraftedCase& c, std::ostream* os) { *os << c.name; }

class CraftedSchemaTest : public SqliteStoreTest, public ::testing::WithParamInterface<CraftedCase> {};

TEST_P(CraftedSchemaTest, KeepsTheRowsInAFreshFileAndRunsNothing) {
  RunSql(file_, std::string(PREFS_TABLE "INSERT INTO prefs VALUES ('coins', 'int', 44), ('name', 'string', 'Baby');") +
                    GetParam().sql);
  const std::string original = ReadBytes(file_);

  auto store = Open();
  ASSERT_NE(store, nullptr);
  const std::string text = diagnostics_.str();
  // A single line, since no row was dropped: it gives the reason and the number of values kept.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_THAT(text, HasSubstr(GetParam().named));
  EXPECT_THAT(text, HasSubstr("kept the other 2 value(s)"));
  EXPECT_TRUE(ReadBytes(Aside(1)) == original) << "set aside byte for byte";
  EXPECT_EQ(store->GetInt("coins"), 44);
  // This write would set off the trigger of the first case if the trigger had been carried over,
  // and the table would then be empty at the reopen.
  store->SetInt("coins", 68);
  ASSERT_TRUE(store->Flush().ok());
  store.reset();

  // The fresh file has just the table and the index SQLite makes for its primary key; nothing of
  // the addition was copied.
  EXPECT_THAT(QueryStrings(file_, "SELECT name FROM sqlite_master ORDER BY name"),
              ::testing::ElementsAre("prefs", "sqlite_autoindex_prefs_1"));
  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("coins"), 68);
  EXPECT_EQ(reopened->GetString("name"), "Baby");
}

// The last case rewrites the stored definition of prefs so that keys compare without case. "Coins"
// and "coins" would then be one row in the file but two keys in the store.
INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedSchemaTest,
    ::testing::Values(
        CraftedCase{"TriggerThatEmptiesTheTable",
                    "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;", "trigger \"wipe\""},
        CraftedCase{"View", "CREATE VIEW everything AS SELECT * FROM prefs;", "view \"everything\""},
        CraftedCase{"OtherTable", "CREATE TABLE spare (x);", "table \"spare\""},
        CraftedCase{"OtherIndex", "CREATE INDEX by_value ON prefs (value);", "index \"by_value\""},
        CraftedCase{"KeysWithoutCase",
                    "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = "
                    "'CREATE TABLE prefs (key TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL, value)' "
                    "WHERE name = 'prefs';",
                    "table \"prefs\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// One user at a time.

TEST_F(SqliteStoreTest, ASecondStoreOnTheFileIsRefusedUntilTheFirstCloses) {
  // Both stores are in the same process here, so the lock must also hold against a second open by
  // the process that already has the file.
  auto first = OpenClean();
  ASSERT_NE(first, nullptr);
  first->SetInt("coins", 44);
  ASSERT_TRUE(first->Flush().ok());

  EXPECT_EQ(Open(), nullptr);
  const std::string text = diagnostics_.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  // The process id in the message is the test's own, since it is the one holding the file.
  EXPECT_THAT(text,
              HasSubstr(file_.string() + ": already in use by another copy (pid " + std::to_string(getpid()) + ")"));
  // A file in use is not a damaged one, so the refused open must not move it.
  EXPECT_EQ(AsideFiles(folder_.path()), 0);

  first.reset();
  EXPECT_EQ(OpenClean()->GetInt("coins"), 44);
}

// As players met it: two copies each bank a pay-out from the same
// 44 coins and one of them is lost. The second copy must not start.
TEST_F(SqliteStoreTest, AnotherProcessOnTheFileIsNamedByItsPid) {
  MakeGoodStore(file_);
  // One pipe for each direction: the child says when it holds the file, the parent says when it
  // has tried. This fixes the order without any sleeping.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ostringstream ignored;
    auto store = SqlitePreferenceStore::Open(file_, ignored);
    // Sent after the open, with "n" for a failure, so the parent goes on only once it knows
    // whether the file is held.
    if (write(ready[1], store ? "y" : "n", 1) != 1) _exit(2);
    char c;
    // Blocks here with the store still open, so the file is in use for as long as the parent is
    // trying.
    if (read(done[0], &c, 1) < 0) _exit(3);  // until the parent has tried
    // Leaves without running the store's destructor, so the hold on the file has to end with the
    // process and not depend on a tidy close.
    _exit(store ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(Open(), nullptr);
  // The number must be the child's. The child was started by this process, so a mix-up with the
  // parent's own id would show here.
  EXPECT_THAT(diagnostics_.str(), HasSubstr("already in use by another copy (pid " + std::to_string(child) + ")"));
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_EQ(OpenClean()->GetInt("coins"), 44) << "free again once the other copy has gone";
}

// ---------------------------------------------------------------------------
// Every disk call of an open, a flush and a checkpoint, failed in turn.

struct WalkCase {
  // The kind of error, and whether it lasts from the chosen call on or hits that one call only.
  const char* name;
  int code;
  bool persistent;  // a full disk stays full; a glitch passes
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// What the walk did, over every case.
struct WalkFigures {
  // Sums over all cases, printed at the end. They let a reader of the output see that faults were
  // really injected.
  int callsWalked = 0, faultsInjected = 0, filesSetAside = 0;
};

class FaultWalkTest : public ::testing::TestWithParam<WalkCase> {
 protected:
  // Static, like the figures, because GoogleTest makes a new fixture object for each test and the
  // sums have to outlive them.
  static void TearDownTestSuite() {
    std::cout << "fault walk: " << figures_.callsWalked << " calls walked, " << figures_.faultsInjected
              << " faults injected, " << figures_.filesSetAside << " files set aside\n";
  }

  // Runs `step` on a fresh good store, handing it the plan that fails its
  // Nth disk call, for every N the step reaches; nothing may be set aside.
  void Walk(const std::function<void(const fs::path&, test_support::FaultVfs&, const test_support::FaultPlan&)>& step) {
    // Suppose a step makes 12 disk calls: rounds 1 to 12 fail one each, round 13 meets no fault,
    // and the walk ends. The count need not be known beforehand and may change with SQLite.
    for (int n = 1;; ++n) {
      SCOPED_TRACE("failing disk call " + std::to_string(n));
      // A new folder in each round, so the damage or leftovers of one fault cannot reach the next.
      TempFolder folder;
      const fs::path file = folder.path() / "prefs.sqlite";
      MakeGoodStore(file);
      // A fatal failure inside MakeGoodStore returns from that function only. Without this check
      // the walk would go on with no good file.
      if (HasFatalFailure()) return;
      // Created after the good store was written, so the calls counted are those of the step and
      // not of the preparation.
      test_support::FaultVfs vfs;
      step(file, vfs, {n, GetParam().code, GetParam().persistent});
      const int injected = vfs.injected();
      figures_.callsWalked += 1;
      figures_.faultsInjected += injected;
      figures_.filesSetAside += AsideFiles(folder.path());
      // No single disk error, at whatever call, may be taken for a damaged file.
      EXPECT_EQ(AsideFiles(folder.path()), 0);
      if (injected == 0 || HasFatalFailure()) return;  // the step made fewer than n calls: all walked
    }
  }

  // The coins the file holds, read by a connection of the test's own.
  static std::string StoredCoins(const fs::path& file) {
    // Callers disarm the faults before asking, so that a failing check points to the store's work
    // and not to this query.
    const std::vector<std::string> rows = QueryStrings(file, "SELECT value FROM prefs WHERE key = 'coins'");
    return rows.empty() ? "none" : rows.front();
  }

  inline static WalkFigures figures_;
};

TEST_P(FaultWalkTest, OpenEitherLoadsTheStoreOrSaysWhyAndChangesNothing) {
  Walk([&](const fs::path& file, test_support::FaultVfs& vfs, const test_support::FaultPlan& plan) {
    std::ostringstream text;
    // Armed just around the open, so the numbering starts with its first disk call and the checks
    // afterwards run undisturbed.
    vfs.Arm(plan);
    auto store = SqlitePreferenceStore::Open(file, text);
    vfs.Disarm();
    const std::string said = text.str();
    // Some faults can be survived, so both results are allowed. What is not allowed is a store
    // that opens with values missing, or a refusal without its one line of explanation.
    if (store) {
      EXPECT_EQ(store->GetInt("coins"), 44) << said;
      EXPECT_EQ(store->GetString("name"), "安安");
    } else {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_THAT(said, HasSubstr("left it untouched"));
    }
    // Closed before the file is read, so the check also covers what closing does to it. Resetting
    // a null store does nothing.
    store.reset();
    EXPECT_EQ(StoredCoins(file), "44");
  });
}

TEST_P(FaultWalkTest, AFailedFlushKeepsTheLastGoodOneAndItsChangesForTheNextTry) {
  Walk([&](const fs::path& file, test_support::FaultVfs& vfs, const test_support::FaultPlan& plan) {
    // The new value waits in memory while the file still has 44, so the two outcomes of the flush
    // can be told apart.
    auto store = OpenWithCoins(file, 68);
    ASSERT_NE(store, nullptr);
    vfs.Arm(plan);
    const Status flushed = store->Flush();
    vfs.Disarm();
    const std::string coins = StoredCoins(file);
    if (flushed) {
      EXPECT_EQ(coins, "68");
    } else {
      EXPECT_THAT(flushed.message(), HasSubstr(file.string()));
      // A failure may be reported although the data already got through, for example when a later
      // call was the one to fail. Either value will do, but a missing row will not.
      EXPECT_THAT(coins, ::testing::AnyOf("44", "68")) << "the last good flush, or this one whole";
      // The value is not set again: after a failed flush the store has to remember by itself what
      // is still to be written.
      EXPECT_TRUE(store->Flush().ok()) << "the next try writes what waited";
    }
    store.reset();
    EXPECT_EQ(StoredCoins(file), "68");
  });
}

// Closing the store plays its log into the file.
TEST_P(FaultWalkTest, AFailedCheckpointLosesNoFlush) {
  Walk([&](const fs::path& file, test_support::FaultVfs& vfs, const test_support::FaultPlan& plan) {
    auto store = OpenWithCoins(file, 68);
    ASSERT_NE(store, nullptr);
    // The flush succeeds before the faults begin, so its value has been promised to the caller and
    // must survive whatever goes wrong next.
    ASSERT_TRUE(store->Flush().ok());
    vfs.Arm(plan);
    // Closing has no way to return an error. If the log cannot be played now, it has to stay
    // beside the file, where the next connection finds it.
    store.reset();
    vfs.Disarm();
    EXPECT_EQ(StoredCoins(file), "68");
    EXPECT_THAT(QueryStrings(file, "PRAGMA integrity_check"), ::testing::ElementsAre("ok"));
  });
}

// Each kind of error comes as a lasting one and as a single one: the first tests giving up
// cleanly, the second going on after a call that failed once.
INSTANTIATE_TEST_SUITE_P(Cases, FaultWalkTest,
                         ::testing::Values(WalkCase{"FullDisk", SQLITE_FULL, true},
                                           WalkCase{"FullOnce", SQLITE_FULL, false},
                                           WalkCase{"DiskErrors", SQLITE_IOERR, true},
                                           WalkCase{"DiskErrorOnce", SQLITE_IOERR, false},
                                           WalkCase{"CannotOpen", SQLITE_CANTOPEN, true},
                                           WalkCase{"CannotOpenOnce", SQLITE_CANTOPEN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Written by the store's own thread.

std::unique_ptr<SqlitePreferenceStore> OpenWithWriter(const fs::path& file) {
  std::ostringstream said;
  // With this option a flush may return before its data is on disk, so the tests have to call
  // WaitForWrites() or close the store before they look at the file.
  auto store = SqlitePreferenceStore::Open(file, said, {.backgroundWriter = true});
  EXPECT_NE(store, nullptr) << said.str();
  return store;
}

TEST_F(SqliteStoreTest, ABackgroundWriterHasEveryFlushOnDiskOnceWaitedFor) {
  auto store = OpenWithWriter(file_);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 100; ++i) store->SetInt("k" + std::to_string(i), i);
  ASSERT_TRUE(store->Flush().ok());
  // Flushes that may meet in the queue: the later value of a key wins, a
  // deletion stays one, and DeleteAll drops what came before it.
  store->SetInt("k1", 100);
  ASSERT_TRUE(store->Flush().ok());
  store->SetInt("k1", 101);
  store->DeleteKey("k2");
  ASSERT_TRUE(store->Flush().ok());
  // From here on every flush above must be in the file. Without the wait the query could run ahead
  // of the writer.
  ASSERT_TRUE(store->WaitForWrites().ok());
  // Three keys are asked for and two rows come back: "k1" with its latest value and "k3"
  // untouched, while "k2" is deleted.
  EXPECT_THAT(QueryStrings(file_, "SELECT value FROM prefs WHERE key IN ('k1', 'k2', 'k3') ORDER BY key"),
              ::testing::ElementsAre("101", "3"));
  store->DeleteAll();
  store->SetString("name", "安安");
  ASSERT_TRUE(store->Flush().ok());
  // A second flush right behind the one with DeleteAll. If the two are merged, the clearing must
  // not take the new "coins" with it.
  store->SetInt("coins", 44);
  ASSERT_TRUE(store->Flush().ok());
  store.reset();  // finishes the writes under way

  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  // Two entries out of more than a hundred: the clearing reached the file, and both later keys
  // came after it.
  EXPECT_EQ(reopened->Entries().size(), 2u);
  EXPECT_EQ(reopened->GetString("name"), "安安");
  EXPECT_EQ(reopened->GetInt("coins"), 44);
}

TEST_F(SqliteStoreTest, ABackgroundWriteThatFailsIsToldAndTriedAgainWithTheNextFlush) {
  test_support::FaultVfs vfs;  // outlives the store's connection
  auto store = OpenWithWriter(file_);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 44);
  ASSERT_TRUE(store->Flush().ok());
  // Waits until 44 is on disk, so the fault armed next can only hit the write of 68.
  ASSERT_TRUE(store->WaitForWrites().ok());

  vfs.Arm({1, SQLITE_FULL, true});  // the disk fills up
  store->SetInt("coins", 68);
  // Either result is correct here, because the writer may or may not have met the fault yet. The
  // call to IgnoreError says that the status is dropped on purpose.
  store->Flush().IgnoreError();  // may return before the write has failed
  const Status waited = store->WaitForWrites();
  EXPECT_FALSE(waited.ok());
  EXPECT_THAT(waited.message(), HasSubstr(file_.string()));
  // The failure was handed over by the first wait. The second has no new one to tell, although the
  // change is still waiting to be written.
  EXPECT_TRUE(store->WaitForWrites().ok()) << "told once";
  vfs.Disarm();  // space again
  // Read after disarming; the failed write has left the earlier value whole.
  EXPECT_EQ(QueryStrings(file_, "SELECT value FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"44"});

  ASSERT_TRUE(store->Flush().ok()) << "nothing new, but the waiting write goes again";
  ASSERT_TRUE(store->WaitForWrites().ok());
  EXPECT_EQ(QueryStrings(file_, "SELECT value FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"68"});
}

// ---------------------------------------------------------------------------
// Default location

class DefaultStorePathTest : public ::testing::Test {
 protected:
  // The tests change variables that belong to the whole process, so the values from before are
  // saved here and put back in TearDown for whatever runs next.
  void SetUp() override {
    Save("HOME", home_);
    Save("XDG_DATA_HOME", data_);
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", data_);
  }

 private:
  static void Save(const char* name, std::optional<std::string>& into) {
    // Copied into a string at once, since a later setenv may make the pointer from getenv invalid.
    // An unset variable stays empty as an optional, which differs from one set to "".
    if (const char* v = getenv(name)) into = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      // A variable that was not set before must be removed again; setting it to an empty string
      // would be another state.
      unsetenv(name);
    }
  }
  std::optional<std::string> home_, data_;
};

TEST_F(DefaultStorePathTest, FollowsXdgDataHomeThenHome) {
  // Both are set, so the first check also shows that XDG_DATA_HOME goes before HOME.
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/player", 1);
  EXPECT_EQ(DefaultStorePath(), fs::path("/data/player/babycare/prefs.sqlite"));

  setenv("XDG_DATA_HOME", "relative/data", 1);  // invalid by the XDG rules
  EXPECT_EQ(DefaultStorePath(), fs::path("/home/player/.local/share/babycare/prefs.sqlite"));

  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultStorePath(), fs::path("/home/player/.local/share/babycare/prefs.sqlite"));

  // Set but empty counts as unset, so the path falls back to HOME and does not start at the root.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultStorePath(), fs::path("/home/player/.local/share/babycare/prefs.sqlite"));
}

}  // namespace
}  // namespace platform
