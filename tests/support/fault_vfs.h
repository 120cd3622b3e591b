#pragma once
// A fault-injecting SQLite VFS, for tests only: it passes every call to the
// system's VFS and, while armed, counts the calls that touch the disk
// (open, read, write, sync, truncate) and fails the Nth of them (or the Nth
// and every later one) with a chosen result code, as a full disk, a failing
// disk or a process out of file descriptors would.
//
// Registered under the name "faulty" for as long as a FaultVfs lives, and
// made the default VFS, so that code opening databases the ordinary way
// goes through it; the previous default comes back when it goes. One at a
// time, one thread.
#include <sqlite3.h>

#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

namespace test_support {

// Which call fails, and how.
struct FaultPlan {
  int failAt = 0;           // the Nth counted call (from 1) fails; 0: none
  int code = SQLITE_IOERR;  // SQLITE_FULL, SQLITE_IOERR or SQLITE_CANTOPEN
  bool persistent = false;  // every call from the Nth on fails, not just the Nth
};

class FaultVfs {
 public:
  static constexpr const char* kName = "faulty";

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    EXPECT_NE(real_, nullptr);
    vfs_ = *real_;
    vfs_.zName = kName;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pNext = nullptr;
    current_ = this;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
  }
  ~FaultVfs() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Starts counting from zero under `plan`; Disarm() stops counting and
  // failing (calls go through untouched then).
  void Arm(FaultPlan plan) {
    plan_ = plan;
    armed_ = true;
    calls_ = 0;
    injected_ = 0;
  }
  void Disarm() { armed_ = false; }

  // Counted calls and failed calls since the last Arm().
  int calls() const { return calls_; }
  int injected() const { return injected_; }

 private:
  // Our part of an open file; the real VFS's file follows it in memory (at
  // a pointer's alignment, as SQLite allocates it).
  struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  // The result the current call gets: SQLITE_OK to go through.
  static int Fault(int ioCode) {
    FaultVfs* self = current_;
    if (self == nullptr || !self->armed_) return SQLITE_OK;
    const int n = ++self->calls_;
    const bool fails =
        self->plan_.failAt > 0 && (n == self->plan_.failAt || (self->plan_.persistent && n > self->plan_.failAt));
    if (!fails) return SQLITE_OK;
    ++self->injected_;
    return self->plan_.code == SQLITE_IOERR ? ioCode : self->plan_.code;
  }

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    file->pMethods = nullptr;
    if (int rc = Fault(SQLITE_CANTOPEN); rc != SQLITE_OK) return rc;
    sqlite3_file* real = Real(file);
    std::memset(real, 0, static_cast<std::size_t>(current_->real_->szOsFile));
    const int rc = current_->real_->xOpen(current_->real_, name, real, flags, outFlags);
    if (real->pMethods == nullptr) return rc;
    file->pMethods = &Methods();
    return rc;
  }

  static const sqlite3_io_methods& Methods() {
    static sqlite3_io_methods methods = [] {
      sqlite3_io_methods m{};
      m.iVersion = 3;
      m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
      m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        if (int rc = Fault(SQLITE_IOERR_READ); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xRead(Real(f), out, n, at);
      };
      m.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (int rc = Fault(SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xWrite(Real(f), in, n, at);
      };
      m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        if (int rc = Fault(SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xTruncate(Real(f), size);
      };
      m.xSync = [](sqlite3_file* f, int flags) {
        if (int rc = Fault(SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xSync(Real(f), flags);
      };
      m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
      m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
      m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
      m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
      };
      m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      };
      m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
      m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); };
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
      };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
      };
      return m;
    }();
    return methods;
  }

  inline static FaultVfs* current_ = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  FaultPlan plan_;
  bool armed_ = false;
  int calls_ = 0;
  int injected_ = 0;
};

}  // namespace test_support
