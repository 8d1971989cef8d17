/*
 * Checks that boat records read from JSON become templates that can be spawned, float, drive and
 * steer, and that a faulty record is reported without stopping a sound one. Three of the tests
 * build a Harbour, a world with input, physics and a sea, then spawn boats by template name, set
 * stick axes and step time at 60 steps a second. An axis keeps its value until the test sets it
 * again, and boats in one world share it. The last test does without the Harbour and feeds
 * hand-written files from a temporary directory to the loader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/control/boat_templates.hpp"
#include "game/control/input_handler.hpp"
#include "game/control/water_interface.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Harbour {
  // Must stay the first member: the references below are bound, in order of declaration, to
  // services that live in this world.
  engine::World world;
  engine::Input& input = world.emplace_service<engine::Input>();
  engine::Physics& physics = world.emplace_service<engine::Physics>(world);
  engine::WaterLookup& water_lookup = world.emplace_service<engine::WaterLookup>();
  std::vector<std::string> names;
  Harbour() {
    world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, {}});
    world.create("Sea").add_component<WaterInterface>();
    names = RegisterBoatTemplates(world);
  }
  void seconds(float s) {
    // The added half rounds to the nearest step, so a product just under a whole number does not
    // lose one: 0.1 s gives about 6.5, cut to 6 steps.
    for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) world.step(1.0 / 60);
  }
  static float speed(const engine::Object& boat) {
    return glm::length(boat.get_component<engine::RigidBody>()->velocity());
  }
};

}  // namespace

TEST(BoatTemplates, the_ten_player_boats_are_registered_in_selection_order) {
  Harbour h;
  // Asserted, not just expected, because the loop below indexes ten names.
  ASSERT_EQ(h.names.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(h.names[size_t(i)], "PlayerBoat" + std::to_string(i));
    EXPECT_TRUE(h.world.has_template(h.names[size_t(i)]));
  }
}

TEST(BoatTemplates, every_boat_floats_upright_and_cruises_on_with_the_stick_released) {
  Harbour h;
  std::set<int> top_speeds;
  for (const std::string& name : h.names) {
    engine::Object* boat = h.world.spawn(name, {0, 1, 0}, engine::kIdentityRotation);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->tag(), "Player");
    h.seconds(6);
    // Each boat's own settled height is the reference for the later check under way, so no fixed
    // waterline is needed here.
    const float rest_y = boat->position().y;
    EXPECT_NEAR(boat->get_component<engine::RigidBody>()->velocity().y, 0.0f, 0.02f) << name;
    EXPECT_GT(boat->up().y, 0.999f) << name;

    h.input.set_axis("Vertical", 1.0f);
    h.seconds(0.1f);
    h.input.set_axis("Vertical", 0.0f);  // released: the throttle holds
    h.seconds(45);
    float top = Harbour::speed(*boat);
    h.seconds(5);
    // Speed that changes by under 1% in five more seconds has levelled off; at 10 that allows a
    // drift of 0.1.
    EXPECT_NEAR(Harbour::speed(*boat), top, top * 0.01f) << name;
    EXPECT_GT(boat->position().z, 300.0f) << name;
    EXPECT_NEAR(boat->position().y, rest_y, 0.3f) << name;
    EXPECT_FLOAT_EQ(boat->get_component<engine::ShipController>()->input_as<InputHandler>()->throttle, 1.0f);
    // Cutting to whole numbers makes near-equal speeds count as one: 7.2 and 7.9 both go in as 7.
    top_speeds.insert(int(top));
    // Pull back to stop before the next boat.
    h.input.set_axis("Vertical", -1.0f);
    // Pull-back takes 0.01 off the throttle per update, so full throttle needs 100 of them; two
    // seconds give 120 steps.
    h.seconds(2);
    h.input.set_axis("Vertical", 0.0f);
    boat->destroy();
    h.seconds(0.1f);
  }
  EXPECT_GE(top_speeds.size(), 5u);  // they do not all handle alike
}

TEST(BoatTemplates, the_stick_turns_a_boat_under_way_and_a_heavy_boat_answers_more_slowly) {
  Harbour h;
  // Both boats obey the same axes in the same world, which makes the comparison fair; they start
  // 60 apart across their heading to keep clear of each other.
  engine::Object* light = h.world.spawn("PlayerBoat0", {0, 0.1f, 0}, engine::kIdentityRotation);
  engine::Object* heavy = h.world.spawn("PlayerBoat9", {60, 0.5f, 0}, engine::kIdentityRotation);
  h.seconds(3);
  h.input.set_axis("Vertical", 1.0f);
  h.seconds(3);
  EXPECT_GT(Harbour::speed(*light), Harbour::speed(*heavy) * 1.5f);
  h.input.set_axis("Horizontal", 1.0f);
  h.seconds(4);
  // Both started with a forward x of zero, so 0.05 means a turn of about 3 degrees towards +X.
  for (engine::Object* boat : {light, heavy}) EXPECT_GT(boat->forward().x, 0.05f) << boat->name();
  EXPECT_GT(light->forward().x, heavy->forward().x * 2.0f);
}

TEST(BoatTemplates, broken_records_are_reported_by_file_and_path_and_the_rest_still_load) {
  TempDir dir;
  std::filesystem::create_directories(dir / "boats");
  // The temporary stream closes at the end of this statement, so the loader finds the whole text
  // on disk.
  std::ofstream(dir / "boats/player_boats.json") << R"({"boats": [
    {"name": "Good", "mesh": "player_boat_1", "hp": 50, "armour": 2, "control": "PC",
     "hull": {"shape": "box", "size": [2, 1, 6], "mass": 900},
     "buoyancy": {"draft": 0.3},
     "engines": [{"position": [0, -0.8, -3], "thrust": 3000, "mapping": "throttle"}]},
    {"name": "Bad", "mesh": "zeppelin", "hp": -4, "armour": 25, "control": "Sail",
     "hull": {"shape": "box", "size": [2, 1], "mass": "heavy"},
     "buoyancy": {"draft": 0.3},
     "engines": [{"position": [0, 0, 0], "thrust": 1, "mapping": "sideways"}]}
  ]})";
  engine::World world;
  std::vector<std::string> faults;
  // Shares the fault list with the boat loader, so a fault in the real looks would also break the
  // exact comparison below.
  LoadUnitLooks(world, SEAWICK_TEST_CONTENT_DIR, faults);
  auto names = RegisterBoatTemplates(world, dir.path(), faults);
  EXPECT_EQ(names, std::vector<std::string>{"Good"});
  // Order counts in this comparison. Records are numbered from 0, so the second is boats[1], and
  // its two-number hull size earns two messages.
  const std::vector<std::string> expected = {
      "boats/player_boats.json: $.boats[1].mesh: expected a mesh kind such as \"player_boat_0\"",
      "boats/player_boats.json: $.boats[1].hp: expected a whole number from 1 to 100000, not -4",
      "boats/player_boats.json: $.boats[1].armour: expected a number from 0 to 20, not 25",
      "boats/player_boats.json: $.boats[1].control: unknown name \"Sail\" (one of Mobile, PC, AI)",
      "boats/player_boats.json: $.boats[1].hull.size: expected three numbers [x, y, z]",
      "boats/player_boats.json: $.boats[1].hull.size: expected three positive numbers",
      "boats/player_boats.json: $.boats[1].hull.mass: expected a number",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, split for length
      "boats/player_boats.json: $.boats[1].engines[0].mapping: unknown name \"sideways\" (one of throttle, left, "
      "right)",
  };
  EXPECT_EQ(faults, expected);

  std::ofstream(dir / "boats/player_boats.json") << "{ not json";
  faults.clear();
  EXPECT_TRUE(RegisterBoatTemplates(world, dir.path(), faults).empty());
  ASSERT_EQ(faults.size(), 1u);
  // Searching from position 0 ties the match to the start of the message and leaves the wording
  // after it free.
  EXPECT_EQ(faults[0].rfind("boats/player_boats.json: $: not valid JSON", 0), 0u) << faults[0];
  faults.clear();
  EXPECT_TRUE(RegisterBoatTemplates(world, dir.path() / "nowhere", faults).empty());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].rfind("boats/player_boats.json: $: cannot open", 0), 0u) << faults[0];
}
