// Preference store over SQLite. Implemented: typed entries (int or float per key), durable
// autocommit writes (WAL + synchronous=FULL), transactions of several writes holding the
// write lock, recovery from a damaged file (or one holding oversized values) by renaming
// it aside, waiting on other processes' locks, a store in memory when the file cannot be
// used, 64-bit stored integers held to the range a reader asks for. Not implemented:
// caching, going back to the file once the run has turned to memory.
//
// [SECTION] Helpers          result codes, names beside the file, reading a store without writing it
// [SECTION] The open store   Prefs::Impl: opening and checking the file, reads, writes, memory, transactions
// [SECTION] Opening          Prefs::open (aside a damaged file, on in memory), open_in_memory
// [SECTION] Entries          typed reads and writes, the entry list, where the store lives
// [SECTION] Transactions     Prefs::Transaction
// [SECTION] Data directory   default_data_directory
#include "engine/platform/prefs.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// [SECTION] Helpers

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, is_float INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT is_float, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, is_float, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET is_float = excluded.is_float, value = excluded.value";
constexpr const char* kAll = "SELECT key, is_float, value FROM prefs ORDER BY key";

// Rows no version of the game writes: a key or a non-numeric value beyond kMaxStoredBytes.
// length() of a blob reads its size only, so a huge one is found without loading it.
std::string oversized_condition() {
  const std::string cap = std::to_string(Prefs::kMaxStoredBytes);
  return "length(key) > " + cap + " OR (typeof(value) NOT IN ('integer', 'real') AND length(value) > " + cap + ")";
}

// A write kept by an open transaction, so that it can be made again in memory when the
// file refuses the transaction.
struct PendingWrite {
  std::string key;
  bool is_float = false;
  int32_t int_value = 0;
  float float_value = 0.0f;
};

// What an attempt to open the store found.
enum class OpenResult { Ok, Damaged, Failed };

// Failures of the file or the disk, after which the run carries on in memory; any other
// failure (a value SQLite refuses) only loses that one write.
bool is_storage_failure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return true;
    default: return false;
  }
}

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

// Why a path cannot hold the store, where the file system can say it more plainly than
// SQLite's "unable to open database file".
std::string describe_unusable(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(file, ec);
  if (ec) return {};
  if (fs::is_symlink(status)) return "it is a symbolic link (to " + fs::read_symlink(file, ec).string() + ")";
  if (fs::is_directory(status)) return "it is a directory";
  if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a regular file";
  return {};
}

// file:PATH URI for SQLite, with the characters a URI gives meaning to escaped.
std::string file_uri(const fs::path& file) {
  std::string uri = "file:";
  for (char ch : file.string()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += char(c);
    }
  }
  return uri;
}

Prefs::Entry row_entry(sqlite3_stmt* row) {
  Prefs::Entry entry;
  const unsigned char* key = sqlite3_column_text(row, 0);
  if (key) entry.key.assign(reinterpret_cast<const char*>(key), size_t(sqlite3_column_bytes(row, 0)));
  entry.is_float = sqlite3_column_int(row, 1) != 0;
  if (entry.is_float)
    entry.float_value = float(sqlite3_column_double(row, 2));
  else
    entry.int_value = int32_t(sqlite3_column_int64(row, 2));
  return entry;
}

// Every entry of an open database, oversized rows left out.
std::vector<Prefs::Entry> read_entries(sqlite3* db) {
  std::vector<Prefs::Entry> out;
  const std::string sql = "SELECT key, is_float, value FROM prefs WHERE NOT (" + oversized_condition() +
                          ") ORDER BY key";
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &all, nullptr) == SQLITE_OK)
    while (sqlite3_step(all) == SQLITE_ROW) out.push_back(row_entry(all));
  sqlite3_finalize(all);
  return out;
}

// Reads a private copy of the store and its write-ahead log, so that the commits still in
// the log count and nothing is written beside the original.
std::vector<Prefs::Entry> read_copy_with_log(const fs::path& file, const fs::path& wal) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "seawick-prefs-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return {};
  const fs::path dir = pattern;
  const fs::path copy = dir / Prefs::kFileName;
  std::vector<Prefs::Entry> out;
  constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
  if (fs::copy_file(file, copy, ec) && fs::copy_file(wal, copy.string() + "-wal", ec)) {
    fs::permissions(copy, kOwnerOnly, ec);
    fs::permissions(copy.string() + "-wal", kOwnerOnly, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK)
      out = read_entries(db);
    sqlite3_close_v2(db);
  }
  fs::remove_all(dir, ec);
  return out;
}

// What a store file that cannot be opened for writing holds, read without touching it
// (no journal, no lock files); empty when it cannot be read either.
std::vector<Prefs::Entry> read_untouched(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
  // An immutable open ignores the write-ahead log, and with it the last commits.
  const fs::path wal = file.string() + "-wal";
  if (fs::is_regular_file(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) > 0 && !ec)
    return read_copy_with_log(file, wal);
  std::vector<Prefs::Entry> out;
  sqlite3* db = nullptr;
  std::string uri = file_uri(file) + "?mode=ro&immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) ==
      SQLITE_OK)
    out = read_entries(db);
  sqlite3_close_v2(db);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] The open store

struct Prefs::Impl {
  fs::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* all = nullptr;
  bool in_memory = false;
  std::string problem;
  bool in_transaction = false;
  std::string transaction_error;  // the first failure inside the open transaction
  std::vector<PendingWrite> pending;
  mutable std::set<std::string, std::less<>> warned;  // keys whose stored value was out of range

  // Logs once per key that its stored value was read as another.
  void warn_out_of_range(std::string_view key, sqlite3_int64 stored, int32_t read_as) const {
    if (warned.count(key)) return;
    warned.emplace(key);
    log_warning("preference store: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                ", outside the range the game keeps; read as " + std::to_string(read_as));
  }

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

  bool prepare_statements(std::string& why) {
    for (auto [sql, stmt] : {std::pair{kSelect, &select}, {kUpsert, &upsert}, {kAll, &all}}) {
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
        why = "statements: " + message();
        return false;
      }
    }
    return true;
  }

  OpenResult open(std::string& why) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    auto fail = [&](int code, const char* step) {
      why = std::string(step) + ": " + message();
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
      why = "quick check: " + check;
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
    std::string oversized;
    if (tables != "0" &&
        (rc = run(("SELECT count(*) FROM prefs WHERE " + oversized_condition()).c_str(), &oversized)) != SQLITE_OK)
      return fail(rc, "size check");
    if (tables != "0" && oversized != "0") {
      // Every read would copy such a value; no version of the game wrote it.
      why = oversized + " value(s) larger than any the game writes";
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
      why = "journal mode: the store stays in \"" + mode + "\" mode";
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

  // One upsert; SQLite's result (SQLITE_DONE when it landed, else its message in `error`).
  int upsert_entry(std::string_view key, bool is_float, int32_t int_value, float float_value, std::string& error) {
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, is_float ? 1 : 0);
    if (is_float)
      sqlite3_bind_double(upsert, 3, double(float_value));
    else
      sqlite3_bind_int(upsert, 3, int_value);
    int rc = sqlite3_step(upsert);
    if (rc != SQLITE_DONE) error = message();
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
  }

  void write(std::string_view key, bool is_float, int32_t int_value, float float_value) {
    std::string error;
    if (in_transaction && !transaction_error.empty()) {
      pending.push_back({std::string(key), is_float, int_value, float_value});
      return;
    }
    int rc = upsert_entry(key, is_float, int_value, float_value, error);
    if (rc == SQLITE_DONE) {
      if (in_transaction) pending.push_back({std::string(key), is_float, int_value, float_value});
      return;
    }
    std::string what = "writing \"" + std::string(key) + "\" failed: " + error;
    if (!is_storage_failure(rc)) {
      log_error("preference store: " + what);
      return;
    }
    if (in_transaction) {
      pending.push_back({std::string(key), is_float, int_value, float_value});
      transaction_error = what;
      return;
    }
    turn_to_memory(what);
    upsert_entry(key, is_float, int_value, float_value, error);
  }

  std::vector<Entry> list() {
    std::vector<Entry> out;
    sqlite3_reset(all);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) out.push_back(row_entry(all));
    if (rc != SQLITE_DONE) log_error("preference store: listing entries failed: " + message());
    sqlite3_reset(all);
    return out;
  }

  // Carries on in memory with `kept` as the starting entries (after logging `why`, when
  // the file failed); false only when SQLite cannot even make a database in memory.
  bool start_in_memory(const std::vector<Entry>& kept, const std::string& why) {
    close();
    in_memory = true;
    if (!why.empty()) {
      problem = file.string() + ": " + why;
      log_error("preference store: " + problem + "; progress is kept in memory until the game closes");
    }
    std::string error;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        run(kSchema) != SQLITE_OK || !prepare_statements(error)) {
      log_error("preference store: no store in memory either: " + message());
      close();
      return false;
    }
    for (const Entry& e : kept) upsert_entry(e.key, e.is_float, e.int_value, e.float_value, error);
    return true;
  }

  void turn_to_memory(const std::string& why) {
    if (in_memory) {
      log_error("preference store: in memory: " + why);
      return;
    }
    start_in_memory(list(), why);
  }

  void begin() {
    in_transaction = true;
    transaction_error.clear();
    pending.clear();
    if (run("BEGIN IMMEDIATE") != SQLITE_OK) transaction_error = "starting a transaction failed: " + message();
  }

  void rollback() {
    if (db && !sqlite3_get_autocommit(db)) run("ROLLBACK");
    in_transaction = false;
    pending.clear();
  }

  bool commit() {
    in_transaction = false;
    if (transaction_error.empty()) {
      if (run("COMMIT") == SQLITE_OK) {
        pending.clear();
        return problem.empty();
      }
      transaction_error = "committing failed: " + message();
    }
    if (db && !sqlite3_get_autocommit(db)) run("ROLLBACK");
    // The file has none of the transaction; memory gets all of it.
    turn_to_memory(transaction_error);
    std::string error;
    for (const PendingWrite& w : pending) upsert_entry(w.key, w.is_float, w.int_value, w.float_value, error);
    pending.clear();
    return false;
  }
};

// ---------------------------------------------------------------------------------------
// [SECTION] Opening

std::unique_ptr<Prefs> Prefs::open(const fs::path& data_dir) {
  auto impl = std::make_unique<Impl>();
  impl->file = data_dir / kFileName;
  auto in_memory = [&](const std::vector<Entry>& kept, const std::string& why) -> std::unique_ptr<Prefs> {
    if (!impl->start_in_memory(kept, why)) return nullptr;
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
  };
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) return in_memory({}, "the folder cannot be created: " + ec.message());
  // SQLite would open a read-only file or folder and leave lock files beside it (or none
  // of its own); ask first so that nothing is written next to a store that must stay as is.
  if (access(data_dir.c_str(), W_OK) != 0) return in_memory(read_untouched(impl->file), "the folder is read-only");
  if (fs::is_regular_file(fs::symlink_status(impl->file, ec)) && access(impl->file.c_str(), W_OK) != 0)
    return in_memory(read_untouched(impl->file), "it is read-only");
  std::string why;
  OpenResult result = impl->open(why);
  if (result == OpenResult::Damaged) {
    // Keep the damaged file and its journal companions for inspection; a stale -wal must
    // not be replayed into the fresh store.
    fs::path aside = free_aside_name(impl->file);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path from = impl->file.string() + suffix;
      if (!fs::exists(from, ec)) continue;
      fs::rename(from, aside.string() + suffix, ec);
      if (ec)
        return in_memory({}, "it is not a readable store (" + why + ") and cannot be moved to " + aside.string() +
                                 suffix + ": " + ec.message());
    }
    log_error("preference store: " + impl->file.string() + " is not a readable store (" + why + "); kept as " +
              aside.string() + ", starting a fresh store");
    result = impl->open(why);
  }
  if (result != OpenResult::Ok) {
    std::string plain = describe_unusable(impl->file);
    return in_memory(read_untouched(impl->file), "it cannot be opened (" + (plain.empty() ? why : plain) + ")");
  }
  if (sqlite3_db_readonly(impl->db, "main") == 1) impl->turn_to_memory("it is read-only");
  return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

std::unique_ptr<Prefs> Prefs::open_in_memory(const std::vector<Entry>& entries) {
  auto impl = std::make_unique<Impl>();
  if (!impl->start_in_memory(entries, "")) return nullptr;
  return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

// ---------------------------------------------------------------------------------------
// [SECTION] Entries

int32_t Prefs::get_int(std::string_view key, int32_t default_value) const {
  return get_int_within(key, default_value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t Prefs::get_int_within(std::string_view key, int32_t default_value, int32_t min_value, int32_t max_value,
                              OutOfRange outside) const {
  bool is_float = false;
  sqlite3_int64 int_value = 0;
  double float_value = 0;
  if (!impl_->read(key, is_float, int_value, float_value) || is_float) return default_value;
  if (int_value >= min_value && int_value <= max_value) return int32_t(int_value);
  const int32_t held = outside == OutOfRange::Default
                           ? default_value
                           : int32_t(std::clamp<sqlite3_int64>(int_value, min_value, max_value));
  impl_->warn_out_of_range(key, int_value, held);
  return held;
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

std::vector<Prefs::Entry> Prefs::entries() const { return impl_->list(); }

bool Prefs::persistent() const { return !impl_->in_memory; }
const std::string& Prefs::problem() const { return impl_->problem; }

// ---------------------------------------------------------------------------------------
// [SECTION] Transactions

Prefs::Transaction::Transaction(Prefs& prefs) : prefs_(prefs) {
  assert(!prefs_.impl_->in_transaction && "transactions do not nest");
  prefs_.impl_->begin();
}

Prefs::Transaction::~Transaction() {
  if (!done_) prefs_.impl_->rollback();
}

bool Prefs::Transaction::commit() {
  assert(!done_);
  done_ = true;
  return prefs_.impl_->commit();
}

const fs::path& Prefs::file() const { return impl_->file; }

// ---------------------------------------------------------------------------------------
// [SECTION] Data directory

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
