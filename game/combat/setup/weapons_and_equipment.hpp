#pragma once
// What units fight with, from content/weapons/weapons.json: weapon templates (fire interval,
// spread, salvo, shot speed, range, damage), each unit template's turrets, hit radius and boat
// role, the player boats' guns and missile racks (each boat's own from content/boats), and the
// air strike's aircraft.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"

struct TurretRecord {
  std::string weapon;
  engine::Vec3 offset{0.0f};
  float distance = 1000.0f;
  std::vector<float> firarte;
  // Degrees off axis per shot, when this unit's gunners aim better or worse than the weapon's own.
  std::optional<float> spread;
};

struct UnitEquipment {
  float hitRadius = 0.0f;
  std::vector<TurretRecord> turrets;
  // A boat role makes the unit a computer boat on the navigation mesh.
  std::optional<AIController::BoatType> boatType;
  float speed = 4.0f;
  float stoppingDistance = 0.0f;
};

// What one player boat fires, from its record in content/boats/player_boats.json; an empty
// name takes the shared "player" weapon of weapons.json.
struct PlayerArmament {
  std::string guns;
  std::string missiles;
};

// The weapon templates by name and what each unit, player boat and the air strike carries.
struct WeaponsAndEquipment {
  std::map<std::string, engine::weapons::WeaponDesign, std::less<>> weapons;
  std::map<std::string, UnitEquipment, std::less<>> units;
  std::string playerGuns;
  std::vector<engine::Vec3> playerGunOffsets;
  std::string playerMissiles;
  engine::Vec3 playerMissileOffset{0.0f};
  std::map<std::string, PlayerArmament, std::less<>> boatArmament;
  std::string aircraftName = "AirCraft";
  float aircraftSpeed = 40.0f;
  float aircraftAttackTime = 10.0f;
  std::string aircraftWeapon;
  float aircraftDistance = 400.0f;
};

// Reads the file; each fault is appended as "file: json-path: message". Records with faults
// are left out, the rest are kept.
WeaponsAndEquipment LoadWeaponsAndEquipment(const std::filesystem::path& content_dir, std::vector<std::string>& faults);

// Gives a spawned unit of template `unit` its hit volume, turrets and boat AI.
void EquipUnit(engine::Object& root, std::string_view unit, const WeaponsAndEquipment& content);
// Gives the player's boat `name` its gun mount (Fire1) and missile mount (Fire2).
void EquipPlayerBoat(engine::Object& boat, std::string_view name, const WeaponsAndEquipment& content);
// Registers the aircraft template of air strikes (it flies, and its guns attack enemies) and
// the models of shells and missiles in flight.
void RegisterCombatTemplates(engine::World& world, const WeaponsAndEquipment& content);
