// Stored numbers as they come from a store another program (or damage) wrote: 64-bit
// values and values outside a key's range read as the nearest valid one, with one
// warning naming the key, and nothing added to them overflows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/core.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Writes an integer of any size, as a store written by something else would hold it.
void StoreRaw(const std::filesystem::path& dir, const std::string& key, int64_t value) {
  { engine::Prefs::open(dir); }
  // The INSERT below needs the prefs table to exist, so the store is first opened through Prefs
  // and closed again by the end of that block.
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the test that called it records the failure and
  // runs on.
  ASSERT_EQ(sqlite3_open((dir / engine::Prefs::kFileName).c_str(), &db), SQLITE_OK);
  const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', 0, " + std::to_string(value) + ")";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One stored number and the value it should read as. read is a function because some keys are read
// from the Prefs passed in and others through GameData::Instance.
struct BoundCase {
  const char* key;
  int64_t stored;
  int32_t reads_as;
  std::function<int32_t(const engine::Prefs&)> read;
};

TEST(StoredValues, a_value_outside_its_keys_range_reads_as_the_nearest_with_one_warning_naming_the_key) {
  auto progress = [](const engine::Prefs&) { return GameData::Instance->GetCareerModeLevel(); };
  // The large values are chosen so that cutting them to 32 bits would show. 4294967301 is 2^32 + 5
  // and would turn into 5, and 1 << 40 would turn into 0, yet both must read as the top of their
  // range.
  const BoundCase cases[] = {
      {"Coins", 4294967301, kMax, [](const engine::Prefs& p) { return StoredCoins(p); }},
      {"Coins", -5, 0, [](const engine::Prefs& p) { return StoredCoins(p); }},
      {"Coins", int64_t(kMax), kMax, [](const engine::Prefs& p) { return StoredCoins(p); }},
      {"missileAmmo", -9999999999, 0, [](const engine::Prefs&) { return GameData::Instance->GetMissileAmmo(); }},
      {"healthKit", int64_t(1) << 40, kMax, [](const engine::Prefs&) { return GameData::Instance->GetHealthKit(); }},
      {"LevelsUnlockedCareer", 99, 13, progress},
      {"LevelsUnlockedCareer", -3, 0, progress},
      {"LevelsUnlockedTime", int64_t(1) << 40, 14,
       [](const engine::Prefs&) { return GameData::Instance->GetTimeModeLevel(); }},
      {"Sound", 5, 1, [](const engine::Prefs& p) { return StoredFlag(p, "Sound") ? 1 : 0; }},
      {"Sound", -4, 0, [](const engine::Prefs& p) { return StoredFlag(p, "Sound") ? 1 : 0; }},
      {"QualityLevel", 7, 3, [](const engine::Prefs& p) { return StoredChoice(p, "QualityLevel", 3, 1, 3); }},
      {"Vehicle4", 2, 1, [](const engine::Prefs& p) { return StoredFlag(p, "Vehicle4") ? 1 : 0; }},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Each row starts from a clean process state, a new directory and a new world, so no handle or
    // warning from the row before can affect it.
    ResetProcessState();
    TempDir dir;
    // The raw value has to be in the file before the world's Prefs opens the same directory.
    StoreRaw(dir.path(), c.key, c.stored);
    engine::World world;
    engine::Prefs& prefs = world.set_service(engine::Prefs::open(dir.path()));
    world.create("GameData").add_component<GameData>();
    // Capture starts after the setup, so the lines counted below come from the two reads.
    engine::LogCapture log;
    EXPECT_EQ(c.read(prefs), c.reads_as);
    // The second read must return the same value without adding a second warning.
    EXPECT_EQ(c.read(prefs), c.reads_as);
    // Only the Coins row that stores kMax itself is inside its range, so it expects no warning;
    // the other rows expect one.
    const bool inside = c.stored == c.reads_as;
    const auto warnings = std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
      return line.find("\"" + std::string(c.key) + "\" holds " + std::to_string(c.stored)) != std::string::npos;
    });
    EXPECT_EQ(warnings, inside ? 0 : 1);
  }
}

TEST(StoredValues, the_battle_adds_its_allotment_to_the_largest_stored_counts_without_overflow) {
  ResetProcessState();
  TempDir dir;
  engine::World world;
  engine::Prefs& prefs = world.set_service(engine::Prefs::open(dir.path()));
  world.create("GameData").add_component<GameData>();
  for (auto key : {pref_keys::missileAmmo, pref_keys::HelpChance, pref_keys::healthKit}) prefs.set_int(key, kMax);
  // These are the battle's own allotments, added to the stored counts. 6 + 2147483647 does not fit
  // in an int32_t, so the sum has to stop at kMax.
  GlobalConstant::missileAmmo = 6;
  GlobalConstant::helpCount = 1;
  GlobalConstant::healthKit = 1;
  EXPECT_EQ(MissilesAvailable(), kMax);
  EXPECT_EQ(AirStrikesAvailable(), kMax);
  EXPECT_EQ(RepairKitsAvailable(), kMax);
  // With no allotment left, the missile has to come off the stored count, which drops from
  // 2147483647 to 2147483646.
  GlobalConstant::missileAmmo = 0;
  EXPECT_TRUE(SpendMissile());
  EXPECT_EQ(prefs.get_int(pref_keys::missileAmmo), kMax - 1);
  // The GlobalConstant values set above are process-wide and outlive this test's world, hence a
  // second reset at the end.
  ResetProcessState();
}

}  // namespace
