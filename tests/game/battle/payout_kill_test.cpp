// A game killed at any moment of its payouts leaves the store whole with all of a payout
// or none of it: coins never go down and never jump by more than one payout, and the
// unlock of the next level comes with its coins.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/prefs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A career win pays 1000, less a hidden cost of 9 to 29, plus the kills (none here).
constexpr int32_t kLeastPayout = 1000 - 29;
constexpr int32_t kMostPayout = 1000 - 9;
constexpr int32_t kLastCareerLevel = 13;

struct Progress {
  int32_t coins = 0;
  int32_t unlocked = 0;
  bool operator==(const Progress&) const = default;
};

// Starts the child, lets it pay for `delay` after its first payout, kills it, and returns
// the last payout it reported.
Progress PayAndKill(const std::filesystem::path& data_dir, std::chrono::microseconds delay, Progress start) {
  const ChildProcess child = SpawnWithOutput({PAYOUT_CHILD, data_dir.string()});
  if (child.pid < 0) {
    ADD_FAILURE() << "cannot start " << PAYOUT_CHILD;
    return start;
  }
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (text.find('\n') == std::string::npos && (n = read(child.out, buffer, sizeof buffer)) > 0)
    text.append(buffer, size_t(n));
  std::this_thread::sleep_for(delay);
  kill(child.pid, SIGKILL);
  while ((n = read(child.out, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  close(child.out);
  const int status = WaitForExit(child.pid);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << text;

  Progress last = start;
  std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
  while (lines >> last.coins >> last.unlocked) {
  }
  return last;
}

TEST(PayoutKill, a_kill_at_any_moment_leaves_all_of_a_payout_or_none) {
  TempDir dir;
  const std::filesystem::path store = dir.path() / engine::Prefs::kFileName;
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> delay_us(0, 1500);
  Progress stored;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int kills = 0;
  for (; kills < 120 && std::chrono::steady_clock::now() < deadline; ++kills) {
    {
      // Each child climbs from level 0 again, so that its payouts keep unlocking.
      auto prefs = engine::Prefs::open(dir.path());
      prefs->set_int("LevelsUnlockedCareer", 0);
      stored.unlocked = 0;
    }
    const Progress reported = PayAndKill(dir.path(), std::chrono::microseconds(delay_us(rng)), stored);
    ASSERT_EQ(StoreIntegrity(store), "ok") << "after kill " << kills;
    Progress now;
    {
      auto prefs = engine::Prefs::open(dir.path());
      now = {prefs->get_int("Coins"), prefs->get_int("LevelsUnlockedCareer")};
    }
    ASSERT_GE(now.coins, reported.coins) << "a reported payout was lost (kill " << kills << ")";
    if (now != reported) {
      // The kill came after a payout landed but before the child said so.
      const int32_t jump = now.coins - reported.coins;
      ASSERT_GE(jump, kLeastPayout) << "part of a payout (kill " << kills << ")";
      ASSERT_LE(jump, kMostPayout) << "more than one payout (kill " << kills << ")";
      ASSERT_EQ(now.unlocked, std::min(reported.unlocked + 1, kLastCareerLevel)) << "coins without their unlock";
    }
    stored = now;
  }
  EXPECT_GE(kills, 20) << "too few kills within the time";
  EXPECT_GT(stored.coins, 0);
}

}  // namespace
