/*
 * Reads the pickups file and registers templates for the goal, the sea mine and the coins. Each
 * section is read into a plain record and checked, and its template is registered only if the
 * fields read well and the mesh is a known look, so a bad section costs only its own template. The
 * registered function keeps a copy of the record and assembles the object's components and
 * children from it. Looks are searched for in the world, so they have to be there before this
 * runs.
 */
#include "game/combat/pickups/pickup_templates.hpp"

#include <nlohmann/json.hpp>

#include "engine/packages/weapons/weapons.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/pickups/coins_rotator.hpp"
#include "game/combat/pickups/dollar_move.hpp"
#include "game/combat/pickups/reach_point.hpp"
#include "game/combat/weapons/sea_mins_controller.hpp"
#include "game/combat/weapons/target_tags.hpp"
#include "game/content/content_reader.hpp"

namespace {
constexpr const char* kPickupsFile = "units/pickups.json";

struct GoalRecord {
  std::string name, mesh;
  float radius = 30.0f;
};
// By default the sensor reaches far beyond the charge: 70 m to notice a boat, against 6 m to go
// off and 10 m of blast.
struct MineRecord {
  std::string name, mesh, effect;
  float sensorRadius = 70.0f, triggerRadius = 6.0f, blastRadius = 10.0f;
  int32_t damage = 40;
};
struct CoinsRecord {
  std::string name, mesh, burst;
  float radius = 35.0f, speed = 0.5f;
  int32_t count = 3;
};

// A trigger sphere on `o`: what enters it reaches o's components after the physics step.
void add_trigger(engine::Object& o, float radius) {
  o.add_component<engine::SphereCollider>().radius = radius;
  // The volume needs the collider beside it for its shape, so the two are added together.
  o.add_component<engine::TriggerVolume>();
}

// Bounds of pickup numbers; content/README.md lists them for authors.
constexpr engine::data::NumberRange kRadius{0.5, 500.0};      // trigger and blast radii, m
constexpr engine::data::NumberRange kCoinSpeed{0.01, 100.0};  // how fast coins fly to the boat
// Zero is allowed, which makes a mine that does no damage.
constexpr engine::data::IntRange kMineDamage{0, 100000};
// At least one, so a coin pickup always has something to show.
constexpr engine::data::IntRange kCoinCount{1, 50};

// Callers test this after their reads have succeeded, so a mesh name that could not be read does
// not draw a second fault here.
bool known_mesh(const engine::World& world, ContentReader& reader, const std::string& path, const std::string& mesh) {
  if (IsLook(world, mesh)) return true;
  reader.fault(join_path(path, "mesh"), "no mesh kind named \"" + mesh + "\"");
  return false;
}
}  // namespace

void RegisterPickupTemplates(engine::World& world, const std::filesystem::path& content_dir,
                             std::vector<std::string>& faults) {
  ContentReader reader(kPickupsFile, faults);
  auto root = reader.parse_file(content_dir / kPickupsFile);
  // Without a parsed file there is nothing to register, and the world keeps the templates it has.
  if (!root) return;

  if (const auto* node = reader.field(*root, "", "reachPoint")) {
    GoalRecord goal;
    bool ok = reader.read(*node, "reachPoint", "name", goal.name);
    // &= runs the read even when an earlier one failed, unlike &&, so one load reports the faults
    // of the whole section.
    ok &= reader.read(*node, "reachPoint", "radius", goal.radius, kRadius);
    ok &= reader.read(*node, "reachPoint", "mesh", goal.mesh);
    // The record is captured by value because it goes out of scope with this block, while the
    // template stays with the world.
    if (ok && known_mesh(world, reader, "reachPoint", goal.mesh))
      world.register_template(goal.name, [goal](engine::Object& o) {
        o.set_name(goal.name);
        o.add_component<engine::render::MeshRenderer>(goal.mesh, kAllyTint);
        add_trigger(o, goal.radius);
        o.add_component<ReachPoint>();
      });
  }

  if (const auto* node = reader.field(*root, "", "seaMine")) {
    MineRecord mine;
    const char* path = "seaMine";
    bool ok = reader.read(*node, path, "name", mine.name);
    ok &= reader.read(*node, path, "mesh", mine.mesh);
    ok &= reader.read(*node, path, "effect", mine.effect);
    ok &= reader.read(*node, path, "sensorRadius", mine.sensorRadius, kRadius);
    ok &= reader.read(*node, path, "triggerRadius", mine.triggerRadius, kRadius);
    ok &= reader.read(*node, path, "blastRadius", mine.blastRadius, kRadius);
    ok &= reader.read(*node, path, "damage", mine.damage, kMineDamage);
    if (ok && known_mesh(world, reader, path, mine.mesh))
      world.register_template(mine.name, [mine](engine::Object& o) {
        o.set_name(mine.name);
        o.add_component<engine::render::MeshRenderer>(mine.mesh, kEnemyTint);
        auto& charge = o.add_component<engine::weapons::ProximityCharge>();
        // The charge measures its own radii from the mine; the wider sensor volume added below is
        // separate from it.
        charge.trigger_radius = mine.triggerRadius;
        charge.blast_radius = mine.blastRadius;
        charge.damage = mine.damage;
        charge.effect = mine.effect;
        charge.target_tags = target_tags::PlayerSide();
        // The detection volume is a child, so the mine itself glides when it fires.
        engine::Object& sensor = o.world().create("Sensor", &o);
        add_trigger(sensor, mine.sensorRadius);
        // The controller sits on the sensor because trigger events reach the components of the
        // object that holds the volume. It is given the mine as its parent so that it can act on
        // that instead of on the sensor.
        sensor.add_component<SeaMinsController>().parent = &o;
      });
  }

  if (const auto* node = reader.field(*root, "", "coins")) {
    CoinsRecord coins;
    const char* path = "coins";
    bool ok = reader.read(*node, path, "name", coins.name);
    ok &= reader.read(*node, path, "mesh", coins.mesh);
    ok &= reader.read(*node, path, "burst", coins.burst);
    ok &= reader.read(*node, path, "radius", coins.radius, kRadius);
    ok &= reader.read(*node, path, "speed", coins.speed, kCoinSpeed);
    ok &= reader.read(*node, path, "count", coins.count, kCoinCount);
    if (ok && known_mesh(world, reader, path, coins.mesh))
      world.register_template(coins.name, [coins](engine::Object& o) {
        o.set_name(coins.name);
        // The volume is on the pickup's root, next to Dollar_Move, which has to receive the enter
        // event. The root has no mesh of its own.
        add_trigger(o, coins.radius);
        auto& pickup = o.add_component<Dollar_Move>();
        pickup.speed = coins.speed;
        pickup.particle = coins.burst;
        o.add_component<CoinsRotator>();
        // The coins in a row centred on the pickup, the middle one (of an odd count) at its centre.
        const int32_t middle = coins.count / 2;
        for (int32_t i = 0; i < coins.count; ++i) {
          // Children of the pickup, so the models follow when the root flies to the boat and
          // shrinks.
          engine::Object& coin = o.world().create("Coin" + std::to_string(i), &o);
          // Three coins (middle 1) stand at x = -2.5, 0 and 2.5; four (middle 2) stand at -5,
          // -2.5, 0 and 2.5.
          coin.set_local_position({float(i - middle) * 2.5f, 1.5f, 0.0f});
          coin.add_component<engine::render::MeshRenderer>(coins.mesh, engine::Vec4{0.95f, 0.78f, 0.2f, 1.0f});
        }
      });
  }
}
