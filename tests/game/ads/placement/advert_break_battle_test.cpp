// An advert break changes nothing in the battle: a battle paused (with the pause's advert,
// on the real networks) reads, at equal game time after resuming, exactly as the same
// battle never paused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/ui.hpp"
#include "game/ads/placement/advertising.hpp"
#include "game/state/global_constant.hpp"
#include "tests/game/ads/placement/ad_break_fakes.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

struct BattleReading {
  float health = 0;
  int32_t kills = 0;
  std::vector<std::string> units;  // name and position of every player and enemy object

  bool operator==(const BattleReading&) const = default;
};

void PrintTo(const BattleReading& reading, std::ostream* out) {
  *out << "health " << reading.health << ", kills " << reading.kills << ", units:";
  for (const auto& unit : reading.units) *out << "\n  " << unit;
}

class AdvertBreakInBattle : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    prefs().set_int("PrivacyPolicy", 1);  // adverts wait for the policy to be accepted
    world->set_service<engine::Reachability>(std::make_unique<FakeReachability>());
    world->set_service<engine::PingService>(std::make_unique<FakePings>());  // a fast ping: the break shows
    InstallAdvertising(*world, 1280, 720);
    GlobalConstant::selectedLevel = 0;
    LoadBattleScene("CareerMode", 0);
    StartAdvertising(*world);
    ReadBriefing();
  }

  void RunToGameTime(double seconds) {
    while (world->time().time + 1e-9 < seconds) world->step(1.0 / 60.0);
  }

  // Clicks the one active button of that name; false when there is none.
  bool Click(std::string_view name) {
    auto named = world->find_active_named(name);
    return named.size() == 1 && named.front()->get_component<engine::ui::Button>()->click();
  }

  BattleReading Read() const {
    BattleReading reading{GlobalConstant::currentHealth, GlobalConstant::TotalKill, {}};
    for (const char* tag : {"Player", "Enemy"})
      for (engine::Object* o : world->find_with_tag(tag)) {
        const engine::Vec3 p = o->position();
        reading.units.push_back(o->name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                                std::to_string(p.z));
      }
    return reading;
  }
};

TEST_F(AdvertBreakInBattle, a_pause_with_its_advert_leaves_the_battle_as_it_would_have_been) {
  constexpr double kPauseAt = 6.0, kReadAt = 9.0;
  RunToGameTime(kPauseAt);
  ASSERT_TRUE(Click("btnPause"));
  bool advert_shown = false;
  // Three seconds on the pause panel, the break's advert shown and closed as a player would.
  for (int frame = 0; frame < 3 * 60; ++frame) {
    world->step(1.0 / 60.0);
    advert_shown = advert_shown || engine::ads::AdPlatform::of(*world)->full_screen_showing();
    Click("btnCloseAd");
    Click("btnSkipAd");
  }
  EXPECT_TRUE(advert_shown) << "the pause shows its advert break";
  for (int frame = 0; frame < 10 * 60 && engine::ads::AdPlatform::of(*world)->full_screen_showing(); ++frame) {
    world->step(1.0 / 60.0);
    Click("btnCloseAd");
    Click("btnSkipAd");
  }
  ASSERT_TRUE(Click("btnResume"));
  RunToGameTime(kReadAt);
  const BattleReading paused = Read();

  // The same battle, never paused, in a fresh world on the same seed.
  TearDown();
  SetUp();
  RunToGameTime(kReadAt);
  const BattleReading straight = Read();
  EXPECT_FALSE(straight.units.empty());
  EXPECT_EQ(paused, straight);
}

}  // namespace
