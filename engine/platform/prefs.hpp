#pragma once
// The preference store: 32-bit integers and floats under case-sensitive keys, kept in an
// SQLite database (WAL, synchronous=FULL) so that every write is durable when it returns.
//
// Several processes may open the same data directory: SQLite's file locks keep the
// database whole, and a writer that finds the database locked waits (busy timeout,
// kBusyTimeoutMs) before its write fails with a logged error. One Prefs object is used
// from one thread.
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

  // Opens, or creates, data_dir/prefs.sqlite3. A file there that is not a readable store
  // is renamed aside (kept) and a fresh store is started; nullptr only when no store can
  // be made at all (the reason is logged).
  static std::unique_ptr<Prefs> open(const std::filesystem::path& data_dir);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // A key written with the other type reads as the default.
  int32_t get_int(std::string_view key, int32_t default_value = 0) const;
  float get_float(std::string_view key, float default_value = 0.0f) const;
  bool has_key(std::string_view key) const;
  // A write that fails (disk full, lock held past the busy timeout) is logged.
  void set_int(std::string_view key, int32_t value);
  void set_float(std::string_view key, float value);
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
