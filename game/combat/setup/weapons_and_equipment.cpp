/*
 * Turns the weapon and boat JSON files into one WeaponsAndEquipment record and fits out spawned
 * objects from it. Weapon designs are read first, because player, aircraft, unit and boat entries
 * name weapons that are checked against them. EquipUnit and EquipPlayerBoat then look up a
 * template name and add turrets or mounts, while RegisterCombatTemplates makes projectiles and an
 * aircraft that arms itself through the same add_turret. Problems collect in the caller's fault
 * list, and the equipping code leaves out whatever it cannot find.
 */
#include "game/combat/setup/weapons_and_equipment.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/nav/nav.hpp"
#include "engine/render/render.hpp"
#include "game/appearance/fly_in_look.hpp"
#include "game/appearance/spin.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/unit_health/enemy_health_controller.hpp"
#include "game/combat/weapons/air_craft_controller.hpp"
#include "game/combat/weapons/stabilised_mount.hpp"
#include "game/combat/weapons/target_tags.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "game/content/content_reader.hpp"

namespace {

using Json = nlohmann::json;
// Both the path below the content directory and the prefix of the fault messages.
constexpr const char* kFile = "weapons/weapons.json";
constexpr const char* kBoatFile = "boats/player_boats.json";
constexpr const char* kAircraftLook = "aircraft";
constexpr const char* kAircraftSound = "aircraft";
constexpr engine::Vec3 kPropellerHub{0.0f, 0.0f, 5.6f};
// Bounds of the unit and aircraft fields (content/README.md lists them for authors).
constexpr engine::data::NumberRange kRange{1.0, 10000.0};         // firing and attack distances, m
constexpr engine::data::NumberRange kFireInterval{0.05, 600.0};   // seconds between a turret's shots
constexpr engine::data::NumberRange kHitRadius{0.1, 200.0};       // m
constexpr engine::data::NumberRange kSpeed{0.0, 200.0};           // m/s
constexpr engine::data::NumberRange kStopping{0.0, 5000.0};       // m
constexpr engine::data::NumberRange kAircraftSpeed{1.0, 1000.0};  // m/s
constexpr engine::data::NumberRange kAttackTime{0.1, 600.0};      // s
constexpr engine::data::NumberRange kSpread{0.0, 90.0};           // degrees off a turret's axis

// Matches the exact spelling, case included. "None" is a valid name and gives a set value, so such
// a unit still gets an agent and AI; an unknown name gives nullopt, which the caller reports.
std::optional<AIController::BoatType> boat_type_from_name(std::string_view name) {
  using T = AIController::BoatType;
  static const std::pair<std::string_view, T> kNames[] = {{"None", T::None},           {"Protected", T::Protected},
                                                          {"Destroyer", T::Destroyer}, {"Small", T::Small},
                                                          {"Static", T::Static},       {"Transport", T::Transport}};
  for (auto [n, t] : kNames)
    if (n == name) return t;
  return std::nullopt;
}

// A missing key counts as success and leaves the default in out; a key that is present has to be
// readable.
bool optional_vec3(ContentReader& reader, const Json& node, const std::string& path, const char* key,
                   engine::Vec3& out) {
  return !node.contains(key) || reader.read(node, path, key, out);
}

// Appends the turret only if all of its fields pass. Reading goes on after most failures, so one
// load can report several faults of the same turret.
void read_turret(ContentReader& reader, const Json& node, const std::string& path, const WeaponsAndEquipment& content,
                 std::vector<TurretRecord>& out) {
  TurretRecord turret;
  bool ok = reader.read(node, path, "weapon", turret.weapon) &&
            optional_vec3(reader, node, path, "offset", turret.offset);
  // The read stands before "&& ok" so that it runs even when an earlier field has failed; the
  // other way round, the distance would go unchecked.
  ok = (reader.absent(node, "distance") || reader.read(node, path, "distance", turret.distance, kRange)) && ok;
  // The record's spread stays unset when the field is missing, which differs from 0: a given 0
  // replaces the weapon's own spread, a missing one keeps it.
  if (float spread = 0.0f; !reader.absent(node, "spread")) {
    if (reader.read(node, path, "spread", spread, kSpread))
      turret.spread = spread;
    else
      ok = false;
  }
  // A single bad entry rejects the whole turret, so the remaining intervals never move up into the
  // wrong places. An empty list has the same effect as no list.
  if (!reader.absent(node, "firarte")) {
    if (const Json* list = reader.array(node, path, "firarte")) {
      for (size_t i = 0; i < list->size(); ++i) {
        double seconds = 0.0;
        if (reader.number((*list)[i], index_path(join_path(path, "firarte"), i), seconds, kFireInterval))
          turret.firarte.push_back(float(seconds));
        else
          ok = false;
      }
    } else {
      ok = false;
    }
  }
  // Checked only when the fields were readable, so a bad weapon field does not bring a second
  // fault about an unknown name. EquipUnit relies on this check when it uses the lookup result
  // without testing it.
  if (ok && !content.weapons.contains(turret.weapon)) {
    reader.fault(join_path(path, "weapon"), "no weapon named \"" + turret.weapon + "\"");
    ok = false;
  }
  if (ok) out.push_back(std::move(turret));
}

// A launcher with its muzzle flash, which waits inactive for the launcher's shots.
void add_launcher(engine::Object& barrel, const engine::weapons::WeaponDesign& design) {
  // The launcher is configured before its muzzle is read, so the flash sits where the configured
  // launcher has it.
  auto& launcher = barrel.add_component<engine::weapons::Launcher>();
  launcher.configure(design);
  engine::Object& flash = barrel.world().create(WeaponController::kMuzzleFlash, &barrel);
  flash.set_local_position(launcher.muzzle);
  flash.add_component<engine::render::ParticleEffect>("muzzle_flash");
  flash.set_active(false);
}

// A turret on its own child object: launcher, mount fired by its aiming.
AILook& add_turret(engine::Object& root, const TurretRecord& record, const engine::weapons::WeaponDesign& design,
                   const std::vector<std::string>& targets, size_t index) {
  engine::Object& turret = root.world().create("Turret" + std::to_string(index), &root);
  turret.set_local_position(record.offset);
  // The gun house turns with the aiming; it shares the hull's material, so a wreck is black all over.
  if (const auto* hull = root.get_component<engine::render::MeshRenderer>()) {
    // The gun house look is derived from the hull's mesh name. If no such look exists, or the root
    // has no mesh, the turret is invisible but still aims and fires.
    const std::string look = LookPart(hull->mesh, "turret");
    if (IsLook(root.world(), look))
      turret.add_component<engine::render::MeshRenderer>(look, hull->tint).material = hull->material;
  }
  add_launcher(turret, design);
  // Set after add_launcher has applied the design, so that the unit's own value wins over the
  // weapon's.
  if (record.spread) turret.get_component<engine::weapons::Launcher>()->spread = *record.spread;
  auto& mount = turret.add_component<WeaponController>();
  mount.isAIWeapon = true;
  // The mount and the AILook below get the same target list, so what the turret aims at and what
  // its weapon is meant for stay in step.
  mount.TargetTag = targets;
  auto& look = turret.add_component<AILook>();
  look.TargetTag = targets;
  look.Distance = record.distance;
  look.firarte = record.firarte;
  return look;
}

// Makes one barrel per offset under a common mount, all with the same design. Two gun offsets give
// Launcher0 and Launcher1 below GunMount; an empty list gives a mount with no barrels.
void add_mount(engine::Object& boat, const std::string& name, const engine::weapons::WeaponDesign& design,
               const std::vector<engine::Vec3>& offsets, bool rockets) {
  engine::Object& mount = boat.world().create(name, &boat);
  for (size_t i = 0; i < offsets.size(); ++i) {
    engine::Object& barrel = boat.world().create("Launcher" + std::to_string(i), &mount);
    barrel.set_local_position(offsets[i]);
    add_launcher(barrel, design);
  }
  mount.add_component<StabilisedMount>();
  auto& weapons = mount.add_component<WeaponController>();
  weapons.isRockectLuncher = rockets;
  weapons.ShowCrosshair = !rockets;
  // A world may run without audio; the mount then has no source and shotSound keeps its default.
  if (auto* mixer = boat.world().service<engine::audio::Audio>()) {
    auto& sound = mount.add_component<engine::audio::AudioSource>();
    sound.clip = mixer->clip(rockets ? "missile_launch" : "gunshot");
    sound.spatial = true;
    weapons.shotSound = sound;
  }
}

// Each boat names its own guns and missile rack; the boat file's other fields are the boat
// templates' to check.
void read_boat_armament(const std::filesystem::path& content_dir, WeaponsAndEquipment& content,
                        std::vector<std::string>& faults) {
  // Has to run after the weapon designs are loaded, since the names are checked against
  // content.weapons.
  ContentReader reader(kBoatFile, faults);
  auto root = reader.parse_file(content_dir / kBoatFile);
  if (!root) return;
  const Json* boats = reader.array(*root, "", "boats");
  if (!boats) return;
  for (size_t i = 0; i < boats->size(); ++i) {
    const Json& node = (*boats)[i];
    const std::string path = index_path("boats", i);
    std::string name;
    // The key is tested before it is read, so a boat without a name is passed over with no fault
    // from here.
    if (!node.is_object() || !node.contains("name") || !reader.read(node, path, "name", name)) continue;
    PlayerArmament armament;
    // Guns and missiles go through the same steps, each writing to its own field, and either may
    // be missing without affecting the other.
    for (auto [key, out] : {std::pair{"guns", &armament.guns}, std::pair{"missiles", &armament.missiles}}) {
      if (!node.contains(key) || !reader.read(node, path, key, *out)) continue;
      if (!content.weapons.contains(*out)) {
        reader.fault(join_path(path, key), "no weapon named \"" + *out + "\" in weapons/weapons.json");
        // An empty name makes EquipPlayerBoat fall back to the shared player weapon, so a misspelt
        // gun still leaves the boat armed if that weapon exists.
        out->clear();
      }
    }
    content.boatArmament[name] = armament;
  }
}

}  // namespace

// If the main file cannot be parsed, the record comes back with its defaults and no weapons, and
// the boat file is not read at all. Otherwise each section is read even when an earlier one had
// faults.
WeaponsAndEquipment LoadWeaponsAndEquipment(const std::filesystem::path& content_dir,
                                            std::vector<std::string>& faults) {
  WeaponsAndEquipment content;
  ContentReader reader(kFile, faults);
  auto root = reader.parse_file(content_dir / kFile);
  if (!root) return content;

  if (const Json* weapons = reader.array(*root, "", "weapons"))
    for (size_t i = 0; i < weapons->size(); ++i) {
      auto design = engine::weapons::weapon_design_from_json((*weapons)[i], reader, index_path("weapons", i));
      if (!design) continue;
      // The first design of a name is kept and a later duplicate is only reported. Duplicate unit
      // names differ: there the later valid entry replaces the earlier one.
      if (!content.weapons.emplace(design->name, *design).second)
        reader.fault(join_path(index_path("weapons", i), "name"), "\"" + design->name + "\" is already used");
    }
  // Only reports: the unknown name stays in the record. That does no harm later, because the
  // player and aircraft code look it up again and leave the weapon out when it is not found.
  auto known = [&](const std::string& path, const std::string& weapon) {
    if (content.weapons.contains(weapon)) return true;
    reader.fault(path, "no weapon named \"" + weapon + "\"");
    return false;
  };

  if (const Json* player = reader.field(*root, "", "player")) {
    std::vector<engine::Vec3> offsets;
    if (reader.read(*player, "player", "guns", content.playerGuns)) known("player.guns", content.playerGuns);
    if (reader.read(*player, "player", "missiles", content.playerMissiles))
      known("player.missiles", content.playerMissiles);
    optional_vec3(reader, *player, "player", "missileOffset", content.playerMissileOffset);
    if (const Json* list = reader.array(*player, "player", "gunOffsets"))
      for (size_t i = 0; i < list->size(); ++i) {
        engine::Vec3 v{0.0f};
        if (reader.vec3((*list)[i], index_path("player.gunOffsets", i), v)) content.playerGunOffsets.push_back(v);
      }
  }

  read_boat_armament(content_dir, content, faults);

  if (const Json* craft = reader.field(*root, "", "aircraft")) {
    reader.read(*craft, "aircraft", "name", content.aircraftName);
    reader.read(*craft, "aircraft", "speed", content.aircraftSpeed, kAircraftSpeed);
    reader.read(*craft, "aircraft", "attackTime", content.aircraftAttackTime, kAttackTime);
    reader.read(*craft, "aircraft", "distance", content.aircraftDistance, kRange);
    if (reader.read(*craft, "aircraft", "weapon", content.aircraftWeapon))
      known("aircraft.weapon", content.aircraftWeapon);
  }

  if (const Json* units = reader.array(*root, "", "units"))
    for (size_t i = 0; i < units->size(); ++i) {
      const Json& node = (*units)[i];
      const std::string path = index_path("units", i);
      // The count of faults before the unit tells whether it added any. If it was 3 and one turret
      // raises it to 4, the whole unit is dropped, including its good turrets, so a half-armed
      // unit never spawns.
      const size_t before = faults.size();
      std::string name;
      UnitEquipment unit;
      reader.read(node, path, "unit", name);
      reader.read(node, path, "hitRadius", unit.hitRadius, kHitRadius);
      // Speed and stopping distance are read only for units with a boat role, since EquipUnit uses
      // them only for the navigation agent.
      if (node.contains("boatType")) {
        std::string type;
        if (reader.read(node, path, "boatType", type)) {
          unit.boatType = boat_type_from_name(type);
          if (!unit.boatType) reader.fault(join_path(path, "boatType"), "unknown boat type \"" + type + "\"");
        }
        reader.read(node, path, "speed", unit.speed, kSpeed);
        // The "||" works as an if: the field is read only when present, otherwise the stopping
        // distance stays 0.
        reader.absent(node, "stoppingDistance") ||
            reader.read(node, path, "stoppingDistance", unit.stoppingDistance, kStopping);
      }
      if (const Json* turrets = reader.array(node, path, "turrets"))
        for (size_t t = 0; t < turrets->size(); ++t)
          read_turret(reader, (*turrets)[t], index_path(join_path(path, "turrets"), t), content, unit.turrets);
      if (faults.size() == before) content.units[name] = std::move(unit);
    }
  return content;
}

// Expects the base template to have run already, because it looks for the health and death
// components on the root. A unit without a record is left as it is.
void EquipUnit(engine::Object& root, std::string_view unit, const WeaponsAndEquipment& content) {
  auto it = content.units.find(unit);
  if (it == content.units.end()) return;
  const UnitEquipment& equipment = it->second;
  if (equipment.hitRadius > 0.0f) root.add_component<engine::weapons::HitVolume>().radius = equipment.hitRadius;
  // Enemies aim at the player's boat and the ship it guards; that ship's guns fight enemies.
  const bool escort = equipment.boatType == AIController::BoatType::Protected;
  // A unit without a boat role compares unequal to Protected, so it too is treated as an enemy and
  // aims at the player's side.
  const std::vector<std::string> targets = escort ? std::vector<std::string>{target_tags::kEnemy}
                                                  : target_tags::PlayerSide();
  std::vector<engine::Handle<engine::Component>> guns;
  for (size_t i = 0; i < equipment.turrets.size(); ++i)
    guns.emplace_back(
        add_turret(root, equipment.turrets[i], content.weapons.find(equipment.turrets[i].weapon)->second, targets, i));
  // Both stay null for a unit without a boat role, and the health controller below is handed those
  // nulls.
  engine::nav::NavAgent* agent = nullptr;
  AIController* ai = nullptr;
  if (equipment.boatType) {
    agent = &root.add_component<engine::nav::NavAgent>();
    agent->speed = equipment.speed;
    agent->stopping_distance = equipment.stoppingDistance;
    // The agent's radius follows the hit radius but stops at 8: a hit radius of 5 gives 5, one of
    // 20 gives 8.
    agent->radius = std::min(equipment.hitRadius, 8.0f);
    ai = &root.add_component<AIController>();
    ai->boatType = *equipment.boatType;
    ai->agent = agent;
  }
  // The death sequence switches these off at once, and a sunk traffic boat frees its place.
  if (auto* dead = root.get_component<DeadController>()) dead->guns = guns;
  if (auto* health = root.get_component<EnemyHealthController>()) {
    health->gunsList = guns;
    health->agen = agent;
    health->aIController = ai;
  }
}

// Starts from the shared player weapons and replaces guns and missiles separately with the boat's
// own. A boat that names only guns keeps the shared missiles. A name with no design behind it adds
// no mount.
void EquipPlayerBoat(engine::Object& boat, std::string_view name, const WeaponsAndEquipment& content) {
  // These views point into content, which must outlive the call; no strings are copied.
  std::string_view guns = content.playerGuns, missiles = content.playerMissiles;
  if (auto own = content.boatArmament.find(name); own != content.boatArmament.end()) {
    if (!own->second.guns.empty()) guns = own->second.guns;
    if (!own->second.missiles.empty()) missiles = own->second.missiles;
  }
  if (auto it = content.weapons.find(guns); it != content.weapons.end())
    add_mount(boat, "GunMount", it->second, content.playerGunOffsets, false);
  if (auto it = content.weapons.find(missiles); it != content.weapons.end())
    add_mount(boat, "MissileMount", it->second, {content.playerMissileOffset}, true);
}

void RegisterCombatTemplates(engine::World& world, const WeaponsAndEquipment& content) {
  for (const char* model : {"Shell", "Missile"}) {
    // Comparing with a std::string compares the text; two plain char pointers would compare
    // addresses. The lower-case kind is the mesh name and also picks the effect below.
    std::string kind = model == std::string("Shell") ? "shell" : "missile";
    world.register_template(model, [model, kind](engine::Object& o) {
      o.set_name(model);
      o.add_component<engine::render::MeshRenderer>(kind);
      // A missile leaves a smoke trail; a shell draws a tracer that reads at any range.
      if (kind == "shell") o.add_component<engine::render::Tracer>();
      if (kind == "missile") {
        engine::Object& trail = o.world().create("Trail", &o);
        // The trail is a child 2.2 behind the missile's middle, so it moves and turns with it.
        trail.set_local_position({0.0f, 0.0f, -2.2f});
        trail.add_component<engine::render::ParticleEffect>("trail", true);
      }
    });
  }
  const engine::weapons::WeaponDesign* gun = nullptr;
  // An empty or unknown aircraft weapon leaves gun null, and the aircraft is still registered but
  // flies unarmed.
  if (auto it = content.weapons.find(content.aircraftWeapon); it != content.weapons.end()) gun = &it->second;
  world.register_template(content.aircraftName,
                          [content, gun_design = gun ? std::optional(*gun) : std::nullopt](engine::Object& o) {
                            o.set_name(content.aircraftName);
                            o.add_component<engine::render::MeshRenderer>(kAircraftLook, kAllyTint);
                            if (const std::string prop = LookPart(kAircraftLook, "prop"); IsLook(o.world(), prop)) {
                              engine::Object& spinner = o.world().create("Propeller", &o);
                              spinner.set_local_position(kPropellerHub);
                              spinner.add_component<engine::render::MeshRenderer>(prop, kAllyTint);
                              spinner.add_component<Spin>();
                            }
                            auto& flight = o.add_component<AirCraftController>();
                            flight.speed = content.aircraftSpeed;
                            flight.attackTime = content.aircraftAttackTime;
                            // The look gets the same duration as the attack, so the two end
                            // together; with attackTime 10 both are given 10 seconds.
                            o.add_component<FlyInLook>().lifetime = content.aircraftAttackTime;
                            if (auto* mixer = o.world().service<engine::audio::Audio>()) {
                              auto& engine_sound = o.add_component<engine::audio::AudioSource>();
                              engine_sound.clip = mixer->clip(kAircraftSound);
                              engine_sound.loop = true;
                              engine_sound.spatial = true;
                              engine_sound.play_on_awake = true;
                            }
                            // Arming comes last, so that this early return skips nothing but the
                            // gun.
                            if (!gun_design) return;
                            // The record's weapon name stays empty because add_turret takes the
                            // design as an argument and never reads the name. With no spread set,
                            // the weapon's own applies.
                            TurretRecord record;
                            record.offset = {0, -1, 2};
                            record.distance = content.aircraftDistance;
                            add_turret(o, record, *gun_design, {"Enemy"}, 0);
                          });
}
