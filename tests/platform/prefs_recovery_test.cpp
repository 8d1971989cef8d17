/*
 * Checks that opening a preferences store whose SQLite file is damaged moves that file aside and
 * starts an empty one, while a readable database with other tables stays in use. A table of damage
 * cases feeds one parameterized test: a case writes the bad file, the test adds a stale journal,
 * opens the store and compares what was set aside. A case must have closed its file by then, since
 * both work on the same path in a temporary directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/platform/prefs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void run_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The bytes of a real store with enough entries to span many pages.
std::string full_store_bytes() {
  TempDir scratch;
  {
    // Leaving the block closes the store before the file is read; when the last connection closes,
    // SQLite moves a write-ahead log's content into the main file.
    auto prefs = engine::Prefs::open(scratch.path());
    for (int i = 0; i < 3000; ++i) prefs->set_int("Key" + std::to_string(i), i);
  }
  return read_file(scratch.path() / "prefs.sqlite3");
}

std::vector<fs::path> files_starting_with(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  // Directory order is unspecified. Sorting puts a database before its own -wal and -shm, whose
  // names extend its name, so callers can take the first entry as the database.
  std::sort(found.begin(), found.end());
  return found;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& store)> make;
};

const DamageCase kDamage[] = {
    {"garbage_bytes",
     [](const fs::path& store) {
       std::string bytes(4096, '\0');
       // A repeatable pattern: byte 0 is 0 and byte 1 is 187, so the SQLite signature at the start
       // of a database is absent.
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
       write_file(store, bytes);
     }},
    {"truncated_store", [](const fs::path& store) { write_file(store, full_store_bytes().substr(0, 40000)); }},
    {"header_only", [](const fs::path& store) { write_file(store, full_store_bytes().substr(0, 100)); }},
    {"zeroed_pages",
     [](const fs::path& store) {
       std::string bytes = full_store_bytes();
       // Bytes 8192 to 20479 become zero, three pages of 4096 bytes; the header stays intact, so
       // the signature alone does not show the damage.
       std::fill(bytes.begin() + 8192, bytes.begin() + 20480, '\0');
       write_file(store, bytes);
     }},
    {"other_prefs_table", [](const fs::path& store) { run_sql(store, "CREATE TABLE prefs(name TEXT, data BLOB)"); }},
    // Values larger than any the game writes, which every read would copy.
    {"oversized_blob",
     [](const fs::path& store) {
       { engine::Prefs::open(store.parent_path())->set_int("Coins", 5); }
       // The store opened above is a temporary that closes at the end of its statement, leaving a
       // sound prefs table for this connection to extend.
       run_sql(store, "INSERT INTO prefs VALUES('Avatar', 0, zeroblob(20000000))");
     }},
    {"oversized_text",
     [](const fs::path& store) {
       { engine::Prefs::open(store.parent_path())->set_int("Coins", 5); }
       run_sql(store, "INSERT INTO prefs VALUES('Name', 0, printf('%.*c', 5000, 'x'))");
     }},
    {"oversized_key",
     [](const fs::path& store) {
       { engine::Prefs::open(store.parent_path())->set_int("Coins", 5); }
       run_sql(store, "INSERT INTO prefs VALUES(printf('%.*c', 5000, 'k'), 0, 1)");
     }},
};

class PrefsRecovery : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefsRecovery, a_damaged_store_is_kept_aside_and_a_fresh_one_started) {
  TempDir dir;
  fs::path store = dir.path() / "prefs.sqlite3";
  GetParam().make(store);
  // Written after the damage is made, because several cases open the database themselves and
  // SQLite would then take this file for its own journal.
  write_file(store.string() + "-wal", "stale journal of the damaged file");
  std::string damaged = read_file(store);

  // Capturing starts after the damage, so stores opened by a case add nothing to the one expected
  // line.
  engine::LogCapture log;
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);

  auto aside = files_starting_with(dir.path(), "prefs.sqlite3.damaged-");
  ASSERT_GE(aside.size(), 2u);  // the file, its journal and perhaps the shared-memory index
  EXPECT_TRUE(read_file(aside[0]) == damaged);
  EXPECT_EQ(read_file(aside[0].string() + "-wal"), "stale journal of the damaged file");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(store.string()), std::string::npos);
  EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos);

  EXPECT_TRUE(prefs->entries().empty());
  prefs->set_int("Coins", 5);
  prefs.reset();
  // Reopening must find the value and set nothing further aside: the count stays what the first
  // open produced.
  auto again = engine::Prefs::open(dir.path());
  EXPECT_EQ(again->get_int("Coins"), 5);
  EXPECT_EQ(files_starting_with(dir.path(), "prefs.sqlite3.damaged-").size(), aside.size());
}

// The case name becomes part of the test name, so GoogleTest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damage, PrefsRecovery, ::testing::ValuesIn(kDamage),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrefsRecoveryNames, a_second_damaged_file_in_the_same_second_gets_its_own_name) {
  TempDir dir;
  fs::path store = dir.path() / "prefs.sqlite3";
  engine::LogCapture log;
  for (const char* bytes : {"first damaged file, not a database at all", "second one, also garbage bytes"}) {
    write_file(store, std::string(bytes) + std::string(1000, 'x'));
    ASSERT_TRUE(engine::Prefs::open(dir.path()));
  }
  std::vector<fs::path> aside;
  for (auto& file : files_starting_with(dir.path(), "prefs.sqlite3.damaged-"))
    if (file.string().ends_with("-wal") == false && file.string().ends_with("-shm") == false) aside.push_back(file);
  ASSERT_EQ(aside.size(), 2u);
  // Different contents show that the second file did not replace the first.
  EXPECT_TRUE(read_file(aside[0]) != read_file(aside[1]));
}

TEST(PrefsRecoveryNames, a_readable_database_of_another_schema_is_kept_in_use) {
  TempDir dir;
  fs::path store = dir.path() / "prefs.sqlite3";
  run_sql(store, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('kept')");
  engine::LogCapture log;
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);
  prefs->set_int("Coins", 1);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(files_starting_with(dir.path(), "prefs.sqlite3.damaged-").empty());
  prefs.reset();
  run_sql(store, "DELETE FROM notes WHERE text = 'kept'");  // the other table is still there
}

}  // namespace
