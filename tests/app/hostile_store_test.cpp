// The game with a store it cannot use: something else in the store's place, a read-only
// file or folder, a full disk. Each case names the path once, plays on with progress in
// memory, tells the player, and leaves what was stored as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/platform/prefs.hpp"
#include "tests/app/run_seawick.hpp"
#include "tests/support/tiny_tmpfs.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int32_t kStoredCoins = 500;
// A career level 0 that the autopilot wins; its payout is about 1000 coins.
const std::string kWinCareerLevel0 = "--headless --autopilot --scene CareerMode --sim-seconds 90";

void StoreCoins(const fs::path& data_dir, int32_t coins) {
  auto prefs = engine::Prefs::open(data_dir);
  ASSERT_TRUE(prefs->persistent());
  prefs->set_int("Coins", coins);
}

// Stores the coins as a commit that stays in the write-ahead log (as a game killed before
// its checkpoint leaves it).
void StoreCoinsInTheLog(const fs::path& data_dir, int32_t coins) {
  StoreCoins(data_dir, 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data_dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const std::string sql = "UPDATE prefs SET value = " + std::to_string(coins) + " WHERE key = 'Coins'";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(data_dir / "prefs.sqlite3-wal"), 0u);
}

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

// Root writes through file modes; the read-only cases drop that power for the game.
std::string AsOrdinaryUser() { return geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-fowner --" : ""; }

struct HostileCase {
  const char* name;
  // Puts the hostile thing into data_dir.
  std::function<void(const fs::path& data_dir)> prepare;
  bool saves;            // the store works after all
  bool read_only;        // the game runs without the power to ignore file modes
  int32_t coins_before;  // what the game should find stored
  const char* message;   // what the one error line says about the store
  std::function<void(const fs::path& data_dir)> check_left_alone;
};

std::string PrintName(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

const HostileCase kCases[] = {
    {"store_is_a_directory", [](const fs::path& d) { fs::create_directories(d / "prefs.sqlite3" / "inside"); }, false,
     false, 0, "it is a directory",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "prefs.sqlite3" / "inside")); }},
    {"store_is_a_symlink_to_a_device", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "prefs.sqlite3"); },
     false, false, 0, "symbolic link (to /dev/zero)",
     [](const fs::path& d) { EXPECT_EQ(fs::read_symlink(d / "prefs.sqlite3"), "/dev/zero"); }},
    {"store_is_zero_bytes", [](const fs::path& d) { WriteFile(d / "prefs.sqlite3", ""); }, true, false, 0, "", nullptr},
    {"store_is_read_only",
     [](const fs::path& d) {
       StoreCoins(d, kStoredCoins);
       fs::permissions(d / "prefs.sqlite3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     false, true, kStoredCoins, "it is read-only",
     [](const fs::path& d) {
       EXPECT_FALSE(fs::exists(d / "prefs.sqlite3-wal")) << "nothing is written beside a read-only store";
     }},
    {"data_directory_is_read_only",
     [](const fs::path& d) {
       StoreCoins(d, kStoredCoins);
       fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
     },
     false, true, kStoredCoins, "the folder is read-only", nullptr},
    {"data_directory_is_read_only_with_commits_in_the_log",
     [](const fs::path& d) {
       StoreCoinsInTheLog(d, kStoredCoins);
       fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
     },
     false, true, kStoredCoins, "the folder is read-only",
     [](const fs::path& d) { EXPECT_GT(fs::file_size(d / "prefs.sqlite3-wal"), 0u) << "the log is left as it was"; }},
};

class HostileStore : public ::testing::TestWithParam<HostileCase> {};

// Runs a won battle on data_dir, checks what the player and the log see, and returns the
// coins the game ended with.
int32_t PlayAndCheck(const fs::path& data_dir, const HostileCase& c, const TempDir& out) {
  RunResult run = RunSeawick(
      kWinCareerLevel0 + " --data-dir " + data_dir.string() + " --dump-state " + (out / "dump.json").string(), out,
      c.read_only ? AsOrdinaryUser() : "");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  nlohmann::json dump = ReadJson(out / "dump.json");
  if (!dump.is_object()) {
    ADD_FAILURE() << "no state dump: " << run.errors;
    return -1;
  }
  const int32_t coins = dump["prefs"].value("Coins", 0);
  EXPECT_GT(coins, c.coins_before + 900) << "the payout is kept for the rest of the run";
  EXPECT_LT(coins, c.coins_before + 1100);
  EXPECT_EQ(dump["prefs"].value("LevelsUnlockedCareer", 0), 1);
  const std::string store = (data_dir / "prefs.sqlite3").string();
  const int toasts = Count(run.errors, "Toast: Progress cannot be saved");
  if (c.saves) {
    EXPECT_EQ(Count(run.errors, "preference store:"), 0) << run.errors;
    EXPECT_EQ(toasts, 0);
  } else {
    EXPECT_EQ(Count(run.errors, "preference store:"), 1) << run.errors;
    EXPECT_EQ(Count(run.errors, "preference store: " + store + ": "), 1) << "the line names the file";
    if (*c.message) {
      EXPECT_EQ(Count(run.errors, c.message), 1) << run.errors;
    }
    EXPECT_EQ(toasts, 2) << "told at start and again when the payout could not be written";
  }
  for (const auto& entry : fs::directory_iterator(data_dir))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << "nothing is renamed aside";
  return coins;
}

TEST_P(HostileStore, the_game_plays_on_in_memory_and_leaves_the_stored_file_as_it_was) {
  const HostileCase& c = GetParam();
  TempDir data, out;
  c.prepare(data.path());
  const int32_t played = PlayAndCheck(data.path(), c, out);
  if (c.check_left_alone) c.check_left_alone(data.path());
  const fs::path store = data.path() / "prefs.sqlite3";
  if (!fs::is_regular_file(fs::symlink_status(store))) return;
  // What was stored is still there (or, where the store works, what was won), and the
  // next run reads it.
  std::error_code ignored;
  fs::permissions(data.path(), fs::perms::owner_all, ignored);
  fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write, ignored);
  auto prefs = engine::Prefs::open(data.path());
  EXPECT_EQ(prefs->get_int("Coins"), c.saves ? played : c.coins_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileStore, ::testing::ValuesIn(kCases), PrintName);

TEST(HostileStoreDisk, a_full_disk_plays_on_in_memory_and_keeps_the_stored_coins) {
  TinyTmpfs disk(512 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  TempDir out;
  const fs::path data = disk.path() / "data";
  StoreCoins(data, kStoredCoins);
  disk.fill();
  HostileCase c{"full_disk", nullptr, false, false, kStoredCoins, "", nullptr};
  PlayAndCheck(data, c, out);
  disk.free_space();
  EXPECT_EQ(engine::Prefs::open(data)->get_int("Coins"), kStoredCoins);
}

}  // namespace
