// Cost of a flush of the SQLite preference store: a large store (up to
// 100,000 keys, far more than the game writes) in which a few keys changed
// since the last flush, as a save after a feeding or a purchase does. The
// file lives in a fresh folder under the system's temporary folder; the
// figure includes the file system's sync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;

constexpr int kChangedPerFlush = 4;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_FlushAFewChangedKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Folder folder;
  std::ostringstream diagnostics;
  auto store = SqlitePreferenceStore::Open(folder.path() / "prefs.sqlite", diagnostics);
  if (!store) {
    state.SkipWithError(diagnostics.str().c_str());
    return;
  }
  for (int i = 0; i < keys; ++i) store->SetInt("key." + std::to_string(i), i);
  if (!store->Flush().ok()) {
    state.SkipWithError("the first flush failed");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int j = 0; j < kChangedPerFlush; ++j) store->SetInt("key." + std::to_string((round * 7919 + j) % keys), round);
    state.ResumeTiming();
    if (!store->Flush().ok()) {
      state.SkipWithError("a flush failed");
      return;
    }
  }
}
BENCHMARK(BM_FlushAFewChangedKeys)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// The slow tail of the same flushes, which a player feels as a hitch: each
// flush is timed on its own and the counters give its median and 99th
// percentile in milliseconds (the benchmark's own time is the mean). The
// second argument 1 hands the writes to the store's own thread: the time is
// then what the frame that saves spends, and the writes are waited for
// between saves, untimed, as the frames between two saves would give them.
void BM_FlushTail(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Folder folder;
  std::ostringstream diagnostics;
  const bool background = state.range(1) != 0;
  auto store =
      SqlitePreferenceStore::Open(folder.path() / "prefs.sqlite", diagnostics, {.backgroundWriter = background});
  if (!store) return state.SkipWithError(diagnostics.str().c_str());
  for (int i = 0; i < keys; ++i) store->SetInt("key." + std::to_string(i), i);
  if (!store->Flush().ok()) return state.SkipWithError("the first flush failed");
  std::vector<double> millis;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int j = 0; j < kChangedPerFlush; ++j) store->SetInt("key." + std::to_string((round * 7919 + j) % keys), round);
    const auto start = std::chrono::steady_clock::now();
    if (!store->Flush().ok()) return state.SkipWithError("a flush failed");
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    if (!store->WaitForWrites().ok()) return state.SkipWithError("a write failed");
    state.ResumeTiming();
  }
  std::sort(millis.begin(), millis.end());
  auto at = [&](double q) { return millis[static_cast<std::size_t>(q * static_cast<double>(millis.size() - 1))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
}
BENCHMARK(BM_FlushTail)->Args({100, 0})->Args({100, 1})->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
