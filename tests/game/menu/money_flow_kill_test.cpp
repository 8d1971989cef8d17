// Every money flow of the menu against failure at each of its durable writes: a game
// killed at the k-th sync, or a disk that fills from the k-th write, leaves the store
// whole with all of the flow or none of it (and a failed write tells the player); and two
// games buying and claiming on one folder at once pay and charge exactly once each time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;
namespace prize = engine::daily_prize;

constexpr int64_t kNow = 1799143200;  // the helper's clock
// 25 hours back from 10:00 UTC is 09:00 on the day before, so the last claim falls on the previous
// calendar day and the next prize is due.
constexpr int64_t kClaimedYesterday = kNow - 25 * 3600;

// One case. The name labels the test and child_flow selects the helper's flow, so several cases
// can share a flow and differ only in the store that prepare writes.
struct Flow {
  const char* name;
  const char* child_flow;
  std::function<void(engine::Prefs&)> prepare;
  std::vector<std::string> keys;  // what the flow changes
};

// Adds the claim's own record to the reward keys, so a prize paid but not recorded, or recorded
// but not paid, counts as a partial flow.
std::vector<std::string> PrizeKeys(std::vector<std::string> more) {
  more.insert(more.end(), {prize::kLastDayKey, prize::kClaimDateKey, prize::kClaimSecondKey});
  return more;
}

// Vehicle1 to Vehicle9, all watched together, so a prize that hands over only some of its boats is
// noticed.
std::vector<std::string> Boats() {
  std::vector<std::string> keys;
  for (int boat = 1; boat < 10; ++boat) keys.push_back("Vehicle" + std::to_string(boat));
  return keys;
}

// Each starting store has to let its flow go through, since SetUp rejects a flow that leaves its
// keys unchanged.
const Flow kFlows[] = {
    {"missiles", "missiles", [](engine::Prefs& p) { p.set_int("Coins", 1000); }, {"Coins", "missileAmmo"}},
    {"air_strike", "air_strike", [](engine::Prefs& p) { p.set_int("Coins", 1000); }, {"Coins", "HelpChance"}},
    {"repair_kit", "repair_kit", [](engine::Prefs& p) { p.set_int("Coins", 1000); }, {"Coins", "healthKit"}},
    {"coin_pack_5th_video",
     "coin_pack",
     [](engine::Prefs& p) { p.set_int("Video2Count", 4); },
     {"Coins", "Video2Count"}},
    {"daily_prize_day_3", "daily_prize",
     [](engine::Prefs& p) {
       // Day 2 claimed yesterday makes the helper's claim day 3; the two cases below reach days 6
       // and 7 the same way.
       prize::write_record(p, {2, kClaimedYesterday});
     },
     PrizeKeys({"Coins"})},
    {"daily_prize_day_6_boats", "daily_prize",
     [](engine::Prefs& p) {
       prize::write_record(p, {5, kClaimedYesterday});
     },
     PrizeKeys(Boats())},
    {"daily_prize_day_7_unlocks", "daily_prize",
     [](engine::Prefs& p) {
       prize::write_record(p, {6, kClaimedYesterday});
     },
     PrizeKeys({"Coins", "LevelsUnlocked", "LevelsUnlockedCareer", "LevelsUnlockedTime"})},
    {"achievement",
     "achievement",
     [](engine::Prefs& p) { p.set_int("Achievement0Available", 1); },
     {"Coins", "Achievement0Available", "Achievement0Claimed"}},
    {"boat", "boat", [](engine::Prefs& p) { p.set_int("Coins", 5000); }, {"Coins", "Vehicle1"}},
};

using Snapshot = std::map<std::string, int64_t>;

// A missing key reads as -1, so a key never written differs from one that holds 0.
Snapshot Read(const fs::path& dir, const std::vector<std::string>& keys) {
  Snapshot out;
  auto prefs = engine::Prefs::open(dir);
  for (const std::string& key : keys) out[key] = prefs->has_key(key) ? prefs->get_int(key) : -1;
  return out;
}

std::string Describe(const Snapshot& s) {
  std::string text;
  for (const auto& [key, value] : s) text += key + "=" + std::to_string(value) + " ";
  return text;
}

struct ChildEnd {
  bool killed = false;
  int exit_code = -1;
  std::string out;
};

// If the spawn fails, the defaults stay: not killed and exit code -1, which fails the callers'
// exit code checks.
ChildEnd RunChild(std::vector<std::string> args) {
  args.insert(args.begin(), MONEY_FLOW_CHILD);
  const ChildProcess child = SpawnWithOutput(std::move(args));
  ChildEnd end;
  if (child.pid < 0) return end;
  char buffer[4096];
  // The output is read to its end before waiting, so the child cannot block on a full pipe while
  // this process waits for it.
  ssize_t n;
  while ((n = read(child.out, buffer, sizeof buffer)) > 0) end.out.append(buffer, size_t(n));
  close(child.out);
  const int status = WaitForExit(child.pid);
  // Only SIGKILL counts as the planned kill. Death by another signal leaves killed false and the
  // exit code at -1, so a crash fails the test.
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return end;
}

class MoneyFlow : public ::testing::TestWithParam<Flow> {
 protected:
  // A fresh folder holding the flow's starting store.
  void Prepare(const fs::path& dir) {
    // The store is closed when this returns, before the child opens the same folder.
    auto prefs = engine::Prefs::open(dir);
    GetParam().prepare(*prefs);
  }
  // The store the flow leaves when nothing fails.
  void SetUp() override {
    // A run without a fault, in a folder of its own, gives the two states that the tests compare
    // against.
    TempDir dir;
    Prepare(dir.path());
    before = Read(dir.path(), GetParam().keys);
    const ChildEnd end = RunChild({dir.path().string(), GetParam().child_flow, "1"});
    ASSERT_EQ(end.exit_code, 0) << end.out;
    after = Read(dir.path(), GetParam().keys);
    ASSERT_NE(before, after) << "the flow changes nothing";
  }
  Snapshot before, after;
};

std::string FlowName(const ::testing::TestParamInfo<Flow>& info) { return info.param.name; }

TEST_P(MoneyFlow, a_kill_at_each_durable_write_leaves_all_of_the_flow_or_none) {
  int kills = 0;
  // Each round starts from a new folder and kills one sync later. If the flow syncs three times,
  // rounds 1 to 3 are killed and round 4 runs to its end, which stops the loop with kills at 3.
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE("killed at sync " + std::to_string(k));
    TempDir dir;
    Prepare(dir.path());
    const ChildEnd end = RunChild({dir.path().string(), GetParam().child_flow, "1", "kill-at-sync", std::to_string(k)});
    ASSERT_EQ(StoreIntegrity(dir.path() / engine::Prefs::kFileName), "ok");
    const Snapshot left = Read(dir.path(), GetParam().keys);
    // Both states are allowed, because the kill may come before or after the point where the flow
    // becomes durable.
    EXPECT_TRUE(left == before || left == after)
        << "part of the flow: " << Describe(left) << "\nbefore: " << Describe(before) << "\nafter: " << Describe(after);
    if (!end.killed) {
      EXPECT_EQ(end.exit_code, 0) << end.out;
      EXPECT_EQ(left, after);
      break;
    }
    // Counted so that a loop whose first run already finishes, and so tests nothing, fails below.
    ++kills;
  }
  EXPECT_GE(kills, 1) << "the flow made no durable write";
}

TEST_P(MoneyFlow, a_disk_full_from_each_write_leaves_all_or_none_and_tells_the_player) {
  int refused = 0;
  for (int k = 1; k <= 60; ++k) {
    SCOPED_TRACE("full from write " + std::to_string(k));
    TempDir dir;
    Prepare(dir.path());
    const ChildEnd end = RunChild(
        {dir.path().string(), GetParam().child_flow, "1", "full-from-write", std::to_string(k)});
    // A full disk must not end the game: the helper has to finish normally in every round.
    ASSERT_EQ(end.exit_code, 0) << end.out;
    ASSERT_EQ(StoreIntegrity(dir.path() / engine::Prefs::kFileName), "ok");
    const Snapshot left = Read(dir.path(), GetParam().keys);
    // The helper reports a saved store and no warning once the fault lies beyond the flow's last
    // write. The result must then be complete, and later rounds would add nothing.
    if (end.out == "done\nsaved\nnot told\n") {
      EXPECT_EQ(left, after);
      break;
    }
    ++refused;
    // Stricter than the kill test: after a refused write only the starting state is accepted.
    EXPECT_EQ(left, before) << "a refused write keeps none of the flow: " << Describe(left);
    EXPECT_EQ(end.out, "done\nunsaved\ntold\n") << "the player hears that progress is not saved";
  }
  EXPECT_GE(refused, 1);
}

// The name function shows each case by its Flow name, which keeps to letters, digits and
// underscores as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Flows, MoneyFlow, ::testing::ValuesIn(kFlows), FlowName);

TEST(MoneyFlowTwoGames, two_games_buying_and_claiming_on_one_folder_pay_and_charge_once_each) {
  constexpr int kRounds = 3, kPurchasesEach = 25;
  constexpr int64_t kStart = 1000000;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    {
      auto prefs = engine::Prefs::open(dir.path());
      // Enough for every purchase: 50 at 500 coins take 25000 of the 1000000, so none is refused
      // for lack of coins.
      prefs->set_int("Coins", int32_t(kStart));
      prefs->set_int("Achievement0Available", 1);
    }
    std::vector<ChildProcess> games;
    games.reserve(2);
    // Both games are started before either is waited for, so they work on the folder at the same
    // time.
    for (int g = 0; g < 2; ++g)
      games.push_back(
          SpawnWithOutput({MONEY_FLOW_CHILD, dir.path().string(), "buy_and_claim", std::to_string(kPurchasesEach)}));
    for (ChildProcess& game : games) {
      ASSERT_GT(game.pid, 0);
      char buffer[256];
      // The output is not needed, but it is drained so that the game can finish writing and exit.
      while (read(game.out, buffer, sizeof buffer) > 0) {
      }
      close(game.out);
      const int status = WaitForExit(game.pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Snapshot s = Read(dir.path(), {"Coins", "missileAmmo", "Achievement0Claimed", prize::kLastDayKey});
    const int64_t purchases = 2 * kPurchasesEach;
    // Ten missiles a purchase: 50 purchases leave 500. A lost update between the two games would
    // leave fewer.
    EXPECT_EQ(s.at("missileAmmo"), 10 * purchases) << "every purchase delivered once";
    // 500 a purchase, the day-1 prize (1000) once and the first achievement (500) once.
    EXPECT_EQ(s.at("Coins"), kStart - 500 * purchases + 1000 + 500);
    // Both games try the claims in each of their 25 repeats, 50 tries in all, yet the coins above
    // allow for one payment of each: 1000000 - 25000 + 1500 = 976500.
    EXPECT_EQ(s.at("Achievement0Claimed"), 1);
    EXPECT_EQ(s.at(prize::kLastDayKey), 1);
  }
}

}  // namespace
