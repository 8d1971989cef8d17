// Writes grouped into one transaction, and a store that turns to memory when its disk
// fills up in the middle of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/platform/prefs.hpp"
#include "tests/support/tiny_tmpfs.hpp"

namespace {

TEST(PrefsTransaction, commit_writes_every_value_and_an_abandoned_one_writes_none) {
  TempDir dir;
  auto prefs = engine::Prefs::open(dir.path());
  prefs->set_int("Coins", 10);
  {
    engine::Prefs::Transaction payout(*prefs);
    prefs->set_int("Coins", prefs->get_int("Coins") + 5);
    prefs->set_int("LevelsUnlockedCareer", 1);
    EXPECT_EQ(prefs->get_int("Coins"), 15) << "a transaction reads its own writes";
    EXPECT_TRUE(payout.commit());
  }
  {
    engine::Prefs::Transaction abandoned(*prefs);
    prefs->set_int("Coins", 99);
    prefs->set_int("LevelsUnlockedCareer", 7);
  }
  // Closing the file would undo an open transaction by itself: read back in the same run,
  // and let a later write commit, so that only a real rollback passes.
  EXPECT_EQ(prefs->get_int("Coins"), 15);
  EXPECT_EQ(prefs->get_int("LevelsUnlockedCareer"), 1);
  prefs->set_int("Wins", 1);
  prefs.reset();
  auto again = engine::Prefs::open(dir.path());
  EXPECT_EQ(again->get_int("Coins"), 15);
  EXPECT_EQ(again->get_int("LevelsUnlockedCareer"), 1);
  EXPECT_EQ(again->get_int("Wins"), 1);
  EXPECT_TRUE(again->persistent());
}

TEST(PrefsTransaction, a_refused_value_inside_a_transaction_loses_only_itself) {
  TempDir dir;
  auto prefs = engine::Prefs::open(dir.path());
  engine::LogCapture log;
  engine::Prefs::Transaction payout(*prefs);
  prefs->set_int("Coins", 5);
  // The refusal concerns this value alone; the coins written before it still commit, and the store
  // doesn't fall back to memory.
  prefs->set_float("SoundVolume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(payout.commit());
  EXPECT_TRUE(prefs->persistent()) << "a refused value is no reason to give up the file";
  EXPECT_EQ(prefs->get_int("Coins"), 5);
  EXPECT_TRUE(log.contains("writing \"SoundVolume\" failed"));
}

TEST(PrefsFullDisk, a_disk_that_fills_mid_run_keeps_progress_in_memory_and_the_file_at_its_last_commit) {
  TinyTmpfs disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  auto prefs = engine::Prefs::open(disk.path());
  ASSERT_TRUE(prefs->persistent());
  prefs->set_int("Coins", 100);
  disk.fill();
  engine::LogCapture log;
  // Frames of the write-ahead log already on disk may take a few more commits.
  int last_on_disk = 0;
  bool committed = true;
  for (int i = 1; i <= 2000 && committed; ++i) {
    engine::Prefs::Transaction payout(*prefs);
    prefs->set_int("Coins", prefs->get_int("Coins") + 1);
    prefs->set_int("Wins", i);
    committed = payout.commit();
    if (committed) last_on_disk = i;
  }
  ASSERT_FALSE(committed) << "the disk never refused a write";
  EXPECT_FALSE(prefs->persistent());
  EXPECT_EQ(prefs->get_int("Wins"), last_on_disk + 1) << "the refused payout is kept in memory";
  EXPECT_EQ(prefs->get_int("Coins"), 100 + last_on_disk + 1);
  EXPECT_EQ(
      std::count_if(log.lines().begin(), log.lines().end(),
                    [&](const std::string& line) { return line.find(disk.path().string()) != std::string::npos; }),
      1)
      << "one message naming the store";
  prefs->set_int("Coins", 5000);  // later writes stay in memory without further messages
  EXPECT_EQ(prefs->get_int("Coins"), 5000);
  prefs.reset();

  disk.free_space();
  auto again = engine::Prefs::open(disk.path());
  EXPECT_TRUE(again->persistent());
  EXPECT_EQ(again->get_int("Wins"), last_on_disk);
  EXPECT_EQ(again->get_int("Coins"), 100 + last_on_disk);
}

}  // namespace
