// The ten boats on sale: what the selection says of each (price, ratings, armour) must be what
// the boat does on the water, with its guns and under fire.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/control/boat_templates.hpp"
#include "game/control/water_interface.hpp"

namespace {

// Its implicit moves are json's and the string's, which do not throw.
struct Trial {  // NOLINT(bugprone-exception-escape)
  std::string name;
  int price = 0;
  nlohmann::json rating;
  float hp = 0, top_speed = 0, turn_rate = 0, gun_dps = 0, salvo = 0;
  float turned_aside = 0;  // hit points a hit of 100 failed to take
  float armour_rating = 0;
};

nlohmann::json ReadContent(const char* file) {
  std::ifstream in(std::string(SEAWICK_TEST_CONTENT_DIR) + "/" + file);
  return nlohmann::json::parse(in);
}

// Every boat at once, far apart on a calm sea: full throttle to top speed, then full rudder.
std::vector<Trial> SeaTrials() {
  const nlohmann::json boats = ReadContent("boats/player_boats.json")["boats"];
  std::map<std::string, nlohmann::json> weapons;
  const nlohmann::json weapon_file = ReadContent("weapons/weapons.json");
  for (const auto& w : weapon_file["weapons"]) weapons[w["name"].get<std::string>()] = w;

  engine::World world;
  auto& input = world.emplace_service<engine::Input>();
  world.emplace_service<engine::Physics>(world);
  world.emplace_service<engine::WaterLookup>();
  world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, {}});
  world.create("Sea").add_component<WaterInterface>();
  RegisterBoatTemplates(world);
  std::vector<Trial> trials;
  std::vector<engine::Object*> hulls;
  for (size_t i = 0; i < boats.size(); ++i) {
    const auto& b = boats[i];
    Trial t;
    t.name = b["name"];
    t.price = b["price"];
    t.rating = b["rating"];
    t.armour_rating = b["armour"];
    t.hp = b["hp"];
    const auto& gun = weapons.at(b["guns"].get<std::string>());
    t.gun_dps = gun["damage"].get<float>() / gun["fire_interval"].get<float>();
    t.salvo = weapons.at(b["missiles"].get<std::string>()).value("salvo", 1);
    trials.push_back(t);
    hulls.push_back(world.spawn(t.name, {float(i) * 1500.0f, 1.0f, 0.0f}, engine::kIdentityRotation));
  }
  auto seconds = [&](float s) {
    for (int f = 0; f < int(s * 60.0f); ++f) world.step(1.0 / 60);
  };
  seconds(3);
  input.set_axis("Vertical", 1.0f);
  seconds(45);
  for (size_t i = 0; i < hulls.size(); ++i)
    trials[i].top_speed = glm::length(hulls[i]->get_component<engine::RigidBody>()->velocity());
  input.set_axis("Horizontal", 1.0f);
  seconds(20);
  for (size_t i = 0; i < hulls.size(); ++i)
    trials[i].turn_rate = glm::degrees(std::abs(hulls[i]->get_component<engine::RigidBody>()->angular_velocity().y));
  for (size_t i = 0; i < hulls.size(); ++i) {
    auto* damage = hulls[i]->get_component<DamageManager>();
    const int32_t before = damage->HP;
    hulls[i]->send(&DamageReceiver::ApplyDamage, DamagePack{100, {}});
    trials[i].turned_aside = float(100 - (before - damage->HP));
  }
  return trials;
}

}  // namespace

TEST(BoatLineUp, prices_rise_ratings_tell_the_truth_and_each_dearer_boat_is_better_at_something) {
  const std::vector<Trial> boats = SeaTrials();
  ASSERT_EQ(boats.size(), 10u);
  EXPECT_EQ(boats[0].price, 0) << "the first boat is the one every player owns";

  // A rating higher by a visible step means the boat really is better at it.
  const std::vector<std::pair<const char*, float Trial::*>> rated{
      {"hp", &Trial::hp}, {"speed", &Trial::top_speed}, {"turn", &Trial::turn_rate}};
  for (size_t a = 0; a < boats.size(); ++a)
    for (size_t b = 0; b < boats.size(); ++b) {
      for (const auto& [rating, measured] : rated)
        if (boats[a].rating[rating].get<float>() > boats[b].rating[rating].get<float>() + 0.25f) {
          EXPECT_GT(boats[a].*measured, boats[b].*measured)
              << rating << ": " << boats[a].name << " over " << boats[b].name;
        }
      // Armour is shown as authored; more of it turns more of a hit aside.
      if (boats[a].armour_rating > boats[b].armour_rating + 0.25f) {
        EXPECT_GT(boats[a].turned_aside, boats[b].turned_aside)
            << "armour: " << boats[a].name << " over " << boats[b].name;
      }
    }
  EXPECT_GT(boats[0].turned_aside, 0.0f) << "the first boat's armour does nothing";

  const std::vector<float Trial::*> qualities{&Trial::hp,        &Trial::turned_aside, &Trial::top_speed,
                                              &Trial::turn_rate, &Trial::gun_dps,      &Trial::salvo};
  for (size_t dear = 1; dear < boats.size(); ++dear) {
    EXPECT_GT(boats[dear].price, boats[dear - 1].price) << boats[dear].name;
    for (size_t cheap = 0; cheap < dear; ++cheap) {
      bool better = false;
      for (auto quality : qualities) better = better || boats[dear].*quality > boats[cheap].*quality * 1.05f;
      EXPECT_TRUE(better) << boats[dear].name << " costs more than " << boats[cheap].name
                          << " but is better at nothing";
    }
  }
  // The dearest boat carries the most hit points and armour and the heaviest guns and salvo.
  for (auto quality : {&Trial::hp, &Trial::turned_aside, &Trial::gun_dps, &Trial::salvo})
    for (size_t i = 0; i + 1 < boats.size(); ++i) EXPECT_GE(boats.back().*quality, boats[i].*quality) << boats[i].name;
}
