// Fuzz target: the bytes of a store file. Each input is written as a file
// that the SQLite preference store opens; what opens must survive a flush
// and a reopen unchanged, and the room started on it must show figures in
// range whatever the file held.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "invariants.h"
#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace fs = std::filesystem;

namespace {

// One folder per fuzzing process, emptied before every input; in memory
// (/dev/shm) when there is one, as every input flushes several times.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("babycare-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

bool SameValue(const platform::PrefValue& a, const platform::PrefValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case platform::PrefType::Int: return a.i == b.i;
    case platform::PrefType::Float:
      return (std::isnan(a.f) && std::isnan(b.f)) || std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    case platform::PrefType::String: return a.s == b.s;
  }
  return false;
}

bool SameEntries(const platform::PreferenceStore::Map& a, const platform::PreferenceStore::Map& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !SameValue(i->second, j->second)) return false;
  return true;
}

// What opens is flushed and read back unchanged.
void CheckRoundTrip(const fs::path& file, std::string_view input) {
  std::ostringstream diagnostics;
  auto store = platform::SqlitePreferenceStore::Open(file, diagnostics);
  if (!store) return;
  const platform::PreferenceStore::Map before = store->Entries();
  if (!store->Flush()) return;
  store.reset();
  auto again = platform::SqlitePreferenceStore::Open(file, diagnostics);
  if (!again) harness::Fail({"a flushed store does not open again: " + diagnostics.str()}, input);
  if (!SameEntries(before, again->Entries()))
    harness::Fail({"a flushed store reads back other values: " + diagnostics.str()}, input);
  if (auto broken = harness::CheckStoreFile(file); !broken.empty()) harness::Fail(broken, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const fs::path file = folder / "prefs.sqlite";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  // The room on a copy, so the round trip sees the file as it came.
  const fs::path copy = folder / "room.sqlite";
  fs::copy_file(file, copy);
  {
    harness::FreshRunner fresh(copy.string());
    sim::SimRunner& runner = *fresh.runner;
    for (const char* line : {"load 1", "frames 2", "pause", "resume", "frames 1"}) {
      runner.RunLine(line);
      harness::RequireFigures(runner.engine(), "(store file)");
    }
  }
  CheckRoundTrip(file, "(store file)");
  return 0;
}
