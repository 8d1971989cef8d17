// Preference store over SQLite. Implemented: typed entries (int or float per key), durable
// autocommit writes (WAL + synchronous=FULL), recovery from a damaged file by renaming it
// aside, waiting on other processes' locks. Not implemented: caching, batching of writes.
#include "engine/platform/prefs.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, is_float INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT is_float, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, is_float, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET is_float = excluded.is_float, value = excluded.value";
constexpr const char* kAll = "SELECT key, is_float, value FROM prefs ORDER BY key";

// What an attempt to open the store found.
enum class OpenResult { Ok, Damaged, Failed };

bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// A name beside `file` that does not exist yet: file.damaged-<stamp>[-n].
fs::path free_aside_name(const fs::path& file) {
  std::string base = file.string() + ".damaged-" + utc_stamp();
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

struct Prefs::Impl {
  fs::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* all = nullptr;

  ~Impl() { close(); }

  void close() {
    for (sqlite3_stmt* stmt : {select, upsert, all}) sqlite3_finalize(stmt);
    select = upsert = all = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs one statement that may return rows; `first` receives the first column of the
  // first row as text.
  int run(const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool seen = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (first && !seen) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *first = text ? reinterpret_cast<const char*>(text) : "";
      }
      seen = true;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool prepare_statements(std::string* why) {
    for (auto [sql, stmt] : {std::pair{kSelect, &select}, {kUpsert, &upsert}, {kAll, &all}}) {
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
        *why = "statements: " + message();
        return false;
      }
    }
    return true;
  }

  OpenResult open(std::string* why) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    auto fail = [&](int code, const char* step) {
      *why = std::string(step) + ": " + message();
      close();
      return is_damage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Until the file is known to be ours, closing must not checkpoint: that would fold a
    // stale -wal into it and delete the journal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checks that only read come first, so that a damaged file is kept as it was found.
    std::string check;
    if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "quick check");
    if (check != "ok") {
      *why = "quick check: " + check;
      close();
      return OpenResult::Damaged;
    }
    std::string tables;
    if ((rc = run("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables)) != SQLITE_OK)
      return fail(rc, "schema");
    if (tables != "0" && !prepare_statements(why)) {
      // A readable database whose prefs table has other columns is not our store.
      close();
      return OpenResult::Damaged;
    }

    // Switching a new file to WAL needs an exclusive lock and SQLite reports a busy file
    // at once instead of waiting, so wait here as the busy timeout would.
    std::string mode;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    while ((rc = run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK && (rc & 0xff) == SQLITE_BUSY &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    if (mode != "wal") {
      *why = "journal mode: the store stays in \"" + mode + "\" mode";
      close();
      return OpenResult::Failed;
    }
    if ((rc = run("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "synchronous");
    if ((rc = run(kSchema)) != SQLITE_OK) return fail(rc, "schema");
    if (!select && !prepare_statements(why)) {
      close();
      return OpenResult::Failed;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
  }

  // Reads the entry of `key`; false when absent or unreadable.
  bool read(std::string_view key, bool& is_float, sqlite3_int64& int_value, double& float_value) const {
    sqlite3_reset(select);
    sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select);
    bool found = rc == SQLITE_ROW;
    if (found) {
      is_float = sqlite3_column_int(select, 0) != 0;
      int_value = sqlite3_column_int64(select, 1);
      float_value = sqlite3_column_double(select, 1);
    } else if (rc != SQLITE_DONE) {
      log_error("preference store: reading \"" + std::string(key) + "\" failed: " + message());
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return found;
  }

  void write(std::string_view key, bool is_float, int32_t int_value, float float_value) {
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, is_float ? 1 : 0);
    if (is_float)
      sqlite3_bind_double(upsert, 3, double(float_value));
    else
      sqlite3_bind_int(upsert, 3, int_value);
    if (sqlite3_step(upsert) != SQLITE_DONE)
      log_error("preference store: writing \"" + std::string(key) + "\" failed: " + message());
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
  }
};

std::unique_ptr<Prefs> Prefs::open(const fs::path& data_dir) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) {
    log_error("preference store: cannot create " + data_dir.string() + ": " + ec.message());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->file = data_dir / kFileName;
  std::string why;
  OpenResult result = impl->open(&why);
  if (result == OpenResult::Damaged) {
    // Keep the damaged file and its journal companions for inspection; a stale -wal must
    // not be replayed into the fresh store.
    fs::path aside = free_aside_name(impl->file);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path from = impl->file.string() + suffix;
      if (!fs::exists(from, ec)) continue;
      fs::rename(from, aside.string() + suffix, ec);
      if (ec) {
        log_error("preference store: " + impl->file.string() + " is damaged (" + why + ") and cannot be moved to " +
                  aside.string() + suffix + ": " + ec.message());
        return nullptr;
      }
    }
    log_error("preference store: " + impl->file.string() + " is not a readable store (" + why + "); kept as " +
              aside.string() + ", starting a fresh store");
    result = impl->open(&why);
  }
  if (result != OpenResult::Ok) {
    log_error("preference store: cannot open " + impl->file.string() + ": " + why);
    return nullptr;
  }
  return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

int32_t Prefs::get_int(std::string_view key, int32_t default_value) const {
  bool is_float = false;
  sqlite3_int64 int_value = 0;
  double float_value = 0;
  if (!impl_->read(key, is_float, int_value, float_value) || is_float) return default_value;
  return int32_t(int_value);
}

float Prefs::get_float(std::string_view key, float default_value) const {
  bool is_float = false;
  sqlite3_int64 int_value = 0;
  double float_value = 0;
  if (!impl_->read(key, is_float, int_value, float_value) || !is_float) return default_value;
  return float(float_value);
}

bool Prefs::has_key(std::string_view key) const {
  bool is_float = false;
  sqlite3_int64 int_value = 0;
  double float_value = 0;
  return impl_->read(key, is_float, int_value, float_value);
}

void Prefs::set_int(std::string_view key, int32_t value) { impl_->write(key, false, value, 0.0f); }
void Prefs::set_float(std::string_view key, float value) { impl_->write(key, true, 0, value); }

std::vector<Prefs::Entry> Prefs::entries() const {
  std::vector<Entry> out;
  sqlite3_stmt* all = impl_->all;
  sqlite3_reset(all);
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    Entry entry;
    const unsigned char* key = sqlite3_column_text(all, 0);
    entry.key.assign(reinterpret_cast<const char*>(key), size_t(sqlite3_column_bytes(all, 0)));
    entry.is_float = sqlite3_column_int(all, 1) != 0;
    if (entry.is_float)
      entry.float_value = float(sqlite3_column_double(all, 2));
    else
      entry.int_value = int32_t(sqlite3_column_int64(all, 2));
    out.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) log_error("preference store: listing entries failed: " + impl_->message());
  sqlite3_reset(all);
  return out;
}

const fs::path& Prefs::file() const { return impl_->file; }

fs::path default_data_directory() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = fs::path(home) / ".local" / "share";
  }
  fs::path dir = base / "seawick";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log_error("data directory: cannot create " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace engine
