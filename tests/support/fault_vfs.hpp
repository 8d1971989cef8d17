#pragma once
// A SQLite file layer for helper processes that must fail at a chosen durable write: it
// passes everything to the platform's own layer and, once armed, counts syncs and writes.
// The process kills itself (SIGKILL) on the k-th sync, as a power cut or a crash at that
// fsync would leave the files, or from the k-th write on every write fails as on a full
// disk. Register it before the store is opened; it becomes the default layer.
#include <signal.h>
#include <sqlite3.h>

#include <cstring>

namespace fault_vfs {

struct Plan {
  int kill_at_sync = 0;     // 0: never
  int full_from_write = 0;  // 0: never
  bool armed = false;
  int syncs = 0;
  int writes = 0;
};

inline Plan& plan() {
  static Plan p;
  return p;
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // placed right after this struct
};

inline sqlite3_vfs*& real_vfs() {
  static sqlite3_vfs* vfs = nullptr;
  return vfs;
}

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int Close(sqlite3_file* f) {
  int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}
inline int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  return real(f)->pMethods->xRead(real(f), out, n, at);
}
inline int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  Plan& p = plan();
  if (p.armed && p.full_from_write > 0 && ++p.writes >= p.full_from_write) return SQLITE_FULL;
  return real(f)->pMethods->xWrite(real(f), in, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
inline int Sync(sqlite3_file* f, int flags) {
  Plan& p = plan();
  if (p.armed && p.kill_at_sync > 0 && ++p.syncs == p.kill_at_sync) raise(SIGKILL);
  return real(f)->pMethods->xSync(real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
inline int Lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int ShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
inline int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return real(f)->pMethods->xFetch(real(f), at, n, out);
}
inline int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

inline const sqlite3_io_methods& methods() {
  static const sqlite3_io_methods m = {3,
                                       Close,
                                       Read,
                                       Write,
                                       Truncate,
                                       Sync,
                                       FileSize,
                                       Lock,
                                       Unlock,
                                       CheckReservedLock,
                                       FileControl,
                                       SectorSize,
                                       DeviceCharacteristics,
                                       ShmMap,
                                       ShmLock,
                                       ShmBarrier,
                                       ShmUnmap,
                                       Fetch,
                                       Unfetch};
  return m;
}

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  File* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->real->pMethods = nullptr;
  file->base.pMethods = nullptr;
  int rc = real_vfs()->xOpen(real_vfs(), name, file->real, flags, out_flags);
  if (file->real->pMethods) file->base.pMethods = &methods();
  return rc;
}

// Makes the layer the default; call once, before any database is opened.
inline void install() {
  static sqlite3_vfs vfs;
  real_vfs() = sqlite3_vfs_find(nullptr);
  vfs = *real_vfs();
  vfs.zName = "fault";
  vfs.szOsFile = int(sizeof(File)) + real_vfs()->szOsFile;
  vfs.xOpen = Open;
  sqlite3_vfs_register(&vfs, 1);
}

}  // namespace fault_vfs
