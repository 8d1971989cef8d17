/*
 * Checks that GameData reads and writes its values through the engine's Prefs store, and that its
 * Instance handle outlives a scene load. Each test gets a temporary directory and a world whose
 * Prefs service is opened on it, then loads scene A, which creates the GameData component. Scene B
 * has none, so loading it shows what becomes of an existing one.
 */
#include <gtest/gtest.h>

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "game/state/game_data.hpp"
#include "game/state/pref_keys.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// dir is declared before world because members are destroyed in reverse order, so the world and
// its store go before the directory object. prefs is null until SetUp has registered the service.
struct GameDataFixture : ::testing::Test {
  TempDir dir;
  engine::World world;
  engine::Prefs* prefs = nullptr;

  void SetUp() override {
    prefs = &world.set_service(engine::Prefs::open(dir.path()));
    world.register_scene("A", [](engine::World& w) { w.create("GameData").add_component<GameData>(); });
    world.register_scene("B", [](engine::World& w) { w.create("other"); });
  }
};

}  // namespace

TEST_F(GameDataFixture, AFreshStoreReadsTheDocumentedDefaults) {
  world.load_scene("A");
  GameData& data = *GameData::Instance;
  EXPECT_EQ(data.GetHealthKit(), 0) << "no kit is owned until bought";
  EXPECT_EQ(data.GetMissileAmmo(), 0);
  EXPECT_EQ(data.GetHelpChance(), 0);
  EXPECT_FLOAT_EQ(data.GetVolum(), 1.0f);
  EXPECT_EQ(data.GetCareerModeLevel(), 0);
  EXPECT_EQ(data.GetTimeModeLevel(), 0);
  EXPECT_TRUE(prefs->entries().empty());  // reading never writes
}

TEST_F(GameDataFixture, AccessorsWriteTheirKeysStraightThrough) {
  world.load_scene("A");
  GameData& data = *GameData::Instance;
  data.SetHealthKit(4);
  data.SetMissileAmmo(30);
  data.SetHelpChance(2);
  data.SetVolum(0.25f);
  data.SetCareerModeLevel(5);
  data.SetTimeModeLevel(7);
  EXPECT_EQ(prefs->get_int(pref_keys::healthKit), 4);
  EXPECT_EQ(prefs->get_int(pref_keys::missileAmmo), 30);
  EXPECT_EQ(prefs->get_int(pref_keys::HelpChance), 2);
  EXPECT_FLOAT_EQ(prefs->get_float(pref_keys::SoundVolume), 0.25f);
  EXPECT_EQ(prefs->get_int(pref_keys::LevelsUnlockedCareer), 5);
  EXPECT_EQ(prefs->get_int(pref_keys::LevelsUnlockedTime), 7);
  prefs->set_int(pref_keys::missileAmmo, 9);  // no caching in between
  EXPECT_EQ(data.GetMissileAmmo(), 9);
}

TEST_F(GameDataFixture, InstanceSurvivesSceneLoadsAndIsRetakenOnceItsHolderIsGone) {
  world.load_scene("A");
  engine::Handle<GameData> first = GameData::Instance;
  world.load_scene("B");
  EXPECT_TRUE(first);
  EXPECT_EQ(GameData::Instance, first);
  // Loading B left the holder alive, so it is destroyed by hand here. Only then does Instance test
  // false and let the next load of A set a new one.
  first->object().destroy();
  EXPECT_FALSE(GameData::Instance);
  world.load_scene("A");
  EXPECT_TRUE(GameData::Instance);
  EXPECT_NE(GameData::Instance, first);
}
