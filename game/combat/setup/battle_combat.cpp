/*
 * Wraps the unit and player boat templates so that what they spawn comes out armed, builds the
 * sea's navigation mesh with the islands cut out, and sets up the traffic spawner. The equipment
 * is loaded once into a shared constant object that the template closures keep alive. The base
 * templates have to be registered first, because a name that is not found is skipped.
 */
#include "game/combat/setup/battle_combat.hpp"

#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/boat_ai/create_ai_traffic.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/combat/setup/weapons_and_equipment.hpp"
#include "game/combat/weapons/help_controller.hpp"

namespace {

constexpr const char* kTrafficBoat = "SmallShip";
constexpr const char* kTrafficNode = "CreateAIObject";

// The air strike rides on the player's boat: aircraft start behind it, flying its heading.
void add_air_support(engine::Object& boat, const std::string& aircraft) {
  engine::World& world = boat.world();
  engine::Object& holder = world.create("HelpController", &boat);
  auto& help = holder.add_component<HelpController>();
  help.Craft = aircraft;
  for (float side : {-25.0f, 25.0f}) {
    engine::Object& point = world.create("CraftGenPoint", &holder);
    point.set_local_position({side, 40.0f, -120.0f});
    help.CraftGenPoints.emplace_back(point);
  }
}

// Registers `name` again as the old template followed by `extra`.
template <class Extra>
void extend_template(engine::World& world, const std::string& name, Extra extra) {
  // Holding the old template by value keeps the new one from calling itself under the same name.
  // Each further call for a name adds another layer, so repeating it would run the extra step
  // twice.
  engine::Template base = world.find_template(name);
  if (!base) return;
  world.register_template(name, [base, extra](engine::Object& o) {
    base(o);
    extra(o);
  });
}

}  // namespace

void PrepareBattleCombat(engine::World& world, const std::filesystem::path& content_dir,
                         std::vector<std::string>& faults) {
  auto content = std::make_shared<const WeaponsAndEquipment>(LoadWeaponsAndEquipment(content_dir, faults));
  RegisterCombatTemplates(world, *content);
  for (const auto& [unit, equipment] : content->units)
    extend_template(world, unit, [content, name = unit](engine::Object& o) { EquipUnit(o, name, *content); });
  // Boats are numbered from 0 without gaps: with PlayerBoat0, PlayerBoat1 and PlayerBoat3
  // registered, the loop stops at 2 and boat 3 stays as it was.
  for (int i = 0;; ++i) {
    const std::string boat = "PlayerBoat" + std::to_string(i);
    if (!world.has_template(boat)) break;
    extend_template(world, boat, [content, boat](engine::Object& o) {
      EquipPlayerBoat(o, boat, *content);
      add_air_support(o, content->aircraftName);
    });
  }
}

void PrepareBattleSea(engine::World& world, const std::filesystem::path& content_dir, std::string_view scene,
                      const std::vector<Island>& islands, std::vector<std::string>& faults) {
  auto sea = LoadBattleSea(content_dir, scene, faults);
  if (!sea) return;
  // Islands are placed only when the mesh was built, so land that boats cannot steer around never
  // appears.
  auto report = BuildBattleNavigation(world, SeaWithIslands(*sea, islands));
  if (!report.ok)
    faults.push_back(std::string("navigation/seas.json: ") + std::string(scene) + ": " + report.error);
  else
    AddIslands(world, islands, sea->water_height);
}

void ArmBattleScene(engine::World& world) {
  engine::Object* node = world.find_path(kTrafficNode);
  if (!node || node->get_component<CreateAITraffic>()) return;
  node->add_component<CreateAITraffic>().aIBoat = kTrafficBoat;
}
