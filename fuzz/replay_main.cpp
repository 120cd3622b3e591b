// A fuzz target's driver without libFuzzer, for the test suite's sanitized
// build (any compiler): it feeds the target each seed, then a fixed number
// of inputs made from the seeds by small mutations, all from one seed of its
// own random numbers, so a run is the same every time.
//
//   fuzz_replay_TARGET [--runs N] [--seed S] [--max-len BYTES] [--keep FILE] PATH...
//
// PATH: a file to start from or a folder of them; a file ending in ".sql"
// is SQL run into an empty SQLite database, and the database's bytes are
// what the target gets (scripts/fuzz.sh turns the corpus into store files
// the same way). Before each input the
// driver writes it to FILE (default "fuzz-replay-input" in the current
// folder) and removes it after the last one: after a crash the file holds
// the input that crashed, which `fuzz_replay_TARGET FILE` replays.
// Exit status: 0 when every input ran, 2 for bad arguments or no seeds; a
// fault the target finds stops the program as the sanitizers do.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Options {
  long runs = 200;            // mutated inputs after the seeds, 0 or more
  std::uint32_t seed = 1;     // the mutations' random numbers
  std::size_t maxLen = 4096;  // longest mutated input, bytes (1 or more)
  fs::path keep = "fuzz-replay-input";
  std::vector<fs::path> paths;
};

bool ParseNumber(std::string_view text, long& out) {
  if (text.empty() || text.size() > 12) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (arg == "--runs" && hasValue && ParseNumber(argv[i + 1], number)) {
      options.runs = number;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], number)) {
      options.seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--max-len" && hasValue && ParseNumber(argv[i + 1], number) && number > 0) {
      options.maxLen = static_cast<std::size_t>(number);
    } else if (arg == "--keep" && hasValue) {
      options.keep = argv[i + 1];
    } else if (!arg.starts_with("--")) {
      options.paths.emplace_back(arg);
      continue;
    } else {
      std::cerr << "fuzz replay: bad option " << arg << " (see the header of fuzz/replay_main.cpp)\n";
      return false;
    }
    ++i;
  }
  return !options.paths.empty();
}

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file bytes of a database made by running `sql` into an empty one.
bool DatabaseFromSql(const fs::path& sqlFile, Bytes& out) {
  const Bytes text = ReadFile(sqlFile);
  const std::string sql(text.begin(), text.end());
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    ok = bytes != nullptr;
    if (ok) out.assign(bytes, bytes + size);
    sqlite3_free(bytes);
  }
  if (!ok) std::cerr << "fuzz replay: " << sqlFile << ": " << sqlite3_errmsg(db) << "\n";
  sqlite3_close(db);
  return ok;
}

bool AddSeed(const fs::path& file, std::vector<Bytes>& seeds) {
  if (file.extension() != ".sql") {
    seeds.push_back(ReadFile(file));
    return true;
  }
  Bytes bytes;
  if (!DatabaseFromSql(file, bytes)) return false;
  seeds.push_back(std::move(bytes));
  return true;
}

bool LoadSeeds(const std::vector<fs::path>& paths, std::vector<Bytes>& seeds) {
  for (const fs::path& path : paths) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      if (!fs::is_regular_file(path, error)) {
        std::cerr << "fuzz replay: no seed file or folder " << path << "\n";
        return false;
      }
      if (!AddSeed(path, seeds)) return false;
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const fs::path& file : files) {
      if (!AddSeed(file, seeds)) return false;
    }
  }
  return !seeds.empty();
}

// Values that often sit on an edge of a parser's range.
constexpr std::uint8_t kEdgeBytes[] = {0, 1, 0x7f, 0x80, 0xff, '\n', ' ', '"', '-', '9', '.', 'e'};

// One small change to `input`, of a kind drawn at random; `other` is a
// second seed to splice from.
void Mutate(Bytes& input, const Bytes& other, std::mt19937& random, std::size_t maxLen) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  switch (below(6)) {
    case 0:  // flip a bit
      if (!input.empty()) input[below(input.size())] ^= static_cast<std::uint8_t>(1u << below(8));
      break;
    case 1:  // an edge value
      if (!input.empty()) input[below(input.size())] = kEdgeBytes[below(std::size(kEdgeBytes))];
      break;
    case 2: {  // insert random bytes
      const std::size_t at = below(input.size() + 1);
      const std::size_t count = 1 + below(8);
      for (std::size_t i = 0; i < count; ++i) input.insert(input.begin() + at, static_cast<std::uint8_t>(below(256)));
      break;
    }
    case 3:  // cut a run
      if (!input.empty()) {
        const std::size_t at = below(input.size());
        input.erase(input.begin() + at, input.begin() + at + 1 + below(std::min<std::size_t>(input.size() - at, 16)));
      }
      break;
    case 4:  // repeat a run
      if (!input.empty()) {
        const std::size_t at = below(input.size());
        const std::size_t count = 1 + below(std::min<std::size_t>(input.size() - at, 64));
        const Bytes run(input.begin() + at, input.begin() + at + count);
        input.insert(input.begin() + below(input.size() + 1), run.begin(), run.end());
      }
      break;
    default:  // splice: this input's head, the other's tail
      if (!other.empty()) {
        input.resize(below(input.size() + 1));
        input.insert(input.end(), other.begin() + below(other.size()), other.end());
      }
      break;
  }
  if (input.size() > maxLen) input.resize(maxLen);
}

void Run(const Bytes& input, const fs::path& keep) {
  {
    std::ofstream out(keep, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: " << argv[0] << " [--runs N] [--seed S] [--max-len BYTES] [--keep FILE] PATH...\n";
    return 2;
  }
  std::vector<Bytes> seeds;
  if (!LoadSeeds(options.paths, seeds)) {
    std::cerr << "fuzz replay: no seeds to start from\n";
    return 2;
  }
  for (const Bytes& seed : seeds) Run(seed, options.keep);
  std::mt19937 random(options.seed);
  for (long run = 0; run < options.runs; ++run) {
    Bytes input = seeds[run % seeds.size()];
    const Bytes& other = seeds[(run / seeds.size() + run + 1) % seeds.size()];
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) Mutate(input, other, random, options.maxLen);
    Run(input, options.keep);
  }
  std::error_code error;
  fs::remove(options.keep, error);
  std::cout << "fuzz replay: " << seeds.size() << " seeds and " << options.runs << " mutated inputs ran\n";
  return 0;
}
