#pragma once
// The preference store: 32-bit integers and floats under case-sensitive keys, kept in an
// SQLite database (WAL, synchronous=FULL) so that every write is durable when it returns.
//
// Several processes may open the same data directory: SQLite's file locks keep the
// database whole, and a writer that finds the database locked waits (busy timeout,
// kBusyTimeoutMs) before its write fails with a logged error. A read-modify-write that
// must not interleave with another process's (a purchase, a prize) runs inside a
// Transaction, which holds the write lock from its first read to its commit. One Prefs
// object is used from one thread.
//
// A value larger than any the game writes (a blob or a text beyond kMaxStoredBytes, or
// such a key) marks the file as damaged: it is moved aside like any unreadable store.
//
// When the file cannot be used (a directory or a device in its place, a read-only file or
// folder, a full disk) the store keeps working in memory for the rest of the run: what
// the file held is copied in where it can be read, the file itself is left untouched, and
// persistent() turns false so the game can tell the player.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {
 public:
  struct Entry {
    std::string key;
    bool is_float = false;
    int32_t int_value = 0;
    float float_value = 0.0f;
  };

  static constexpr int kBusyTimeoutMs = 5000;
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr int kMaxStoredBytes = 1024;

  // Writes that reach the file together or not at all (a payout, a purchase, a prize).
  // The store's write lock is taken when the Transaction starts, so what it reads is
  // what no other process can change before it commits. Writes made through the store
  // while a Transaction is open belong to it; one that is destroyed without commit()
  // undoes them. Transactions do not nest.
  class Transaction {
   public:
    explicit Transaction(Prefs& prefs);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // True when the writes are on disk (or in a store meant to live in memory). False
    // when they are kept in memory only because the file could not be used: it never
    // could, or writing it failed and the store has just turned to memory (logged once).
    bool commit();

   private:
    Prefs& prefs_;
    bool done_ = false;
  };

  // Opens, or creates, data_dir/prefs.sqlite3. A file there that is not a readable store
  // is renamed aside (kept) and a fresh store is started. A file that cannot be used at
  // all gives a store in memory (the reason, naming the path, is logged); never nullptr.
  static std::unique_ptr<Prefs> open(const std::filesystem::path& data_dir);
  // A store that lives in memory by design, starting with `entries` (a replay plays on
  // one so that it never touches the player's progress). Its commits succeed.
  static std::unique_ptr<Prefs> open_in_memory(const std::vector<Entry>& entries);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // A key written with the other type reads as the default. A stored integer outside the
  // 32-bit range reads as the nearest 32-bit value, after one warning naming the key.
  int32_t get_int(std::string_view key, int32_t default_value = 0) const;
  // The same, held inside [min_value, max_value]: a stored value outside reads as the
  // nearest end (or as the default, for a count that must start over), after one warning
  // naming the key (once per key and run).
  enum class OutOfRange { Nearest, Default };
  int32_t get_int_within(std::string_view key, int32_t default_value, int32_t min_value, int32_t max_value,
                         OutOfRange outside = OutOfRange::Nearest) const;
  float get_float(std::string_view key, float default_value = 0.0f) const;
  bool has_key(std::string_view key) const;
  // A write that fails (disk full, lock held past the busy timeout) is logged and the
  // store turns to memory, so the value is still read back in this run.
  void set_int(std::string_view key, int32_t value);
  void set_float(std::string_view key, float value);
  // False once progress lives only in memory; problem() then says why.
  bool persistent() const;
  const std::string& problem() const;
  std::vector<Entry> entries() const;  // sorted by key
  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit Prefs(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/seawick, else ~/.local/share/seawick; created when missing.
std::filesystem::path default_data_directory();

}  // namespace engine
