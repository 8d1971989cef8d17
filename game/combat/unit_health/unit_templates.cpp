/*
 * Turns the records of the units file into world templates. A first pass registers the effects and
 * a second the units, which may name only effects the first pass accepted. Each record's fields
 * are checked before it is registered, faults go to the caller's list, and a faulty record is left
 * out while the rest still load. The registered functions keep their own copy of the record and,
 * when a template is built, pass it to build_effect or build_unit, which add the components and
 * join them through handles.
 */
#include "game/combat/unit_health/unit_templates.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "game/appearance/surfacing_look.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/unit_health/after_dead_effect.hpp"
#include "game/combat/unit_health/cash_mode_particle.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/damage_smoke.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/unit_health/enemy_health_controller.hpp"
#include "game/combat/unit_health/map_marker.hpp"
#include "game/combat/unit_health/map_sprite_controller.hpp"
#include "game/combat/unit_health/sinking_motion.hpp"
#include "game/content/content_reader.hpp"

namespace {
using Json = nlohmann::json;
constexpr const char* kUnitsFile = "units/units.json";

// One checked entry of "units". The template captures it by value, so every unit of the kind is
// built from the same numbers.
struct UnitRecord {
  std::string name;
  LevelHandlerTypes::KillObjectType kind = LevelHandlerTypes::KillObjectType::None;
  std::string tag;
  std::string mesh;
  int32_t hp = 100;
  float mass = 1.0f;
  std::string effect;
  std::string moneyBurst;
  // Number of burning spots on the wreck, 0 to 16.
  int32_t fire = 0;
  std::string normalMarker;
  std::string targetMarker;
};

struct EffectRecord {
  std::string name;
  float lifetime = 1.0f;
  std::string particle;
  std::string sound;  // clip played once when the effect appears; empty for none
};

// Smoke above, flames below: a wreck's burning spots alternate between the two.
constexpr const char* kWreckParticles[] = {"fire", "smoke"};
// Also the height of the smoke that DamageSmoke raises from a damaged unit.
constexpr float kWreckParticleHeight = 4.0f;
constexpr float kHealthBarHeight = 14.0f;
constexpr engine::render::Color kAllyMarkerColour{0.35f, 0.85f, 0.4f, 1.0f};

// How a wreck goes: ships list and sink, a platform's legs fold into the sea, guns and tanks
// on land settle into their rubble. Depths follow the model's size so the hull ends under water.
void set_sinking(SinkingMotion& sinking, LevelHandlerTypes::KillObjectType kind, float radius) {
  using Kind = LevelHandlerTypes::KillObjectType;
  // A quarter of the radius, held to 1 to 3 m: radius 8 settles 2 m, and from radius 12 up the
  // depth stays at 3 m.
  if (kind == Kind::CostalGun || kind == Kind::Tank) {
    sinking.depth = std::clamp(radius * 0.25f, 1.0f, 3.0f);
    sinking.rollDegrees = 9.0f;
    sinking.pitchDegrees = 5.0f;
  } else if (kind == Kind::Oil) {
    // A radius of 20 goes down 24 m; the 12 m floor holds up to radius 10.
    sinking.depth = std::clamp(radius * 1.2f, 12.0f, 40.0f);
    sinking.rollDegrees = 14.0f;
    sinking.pitchDegrees = 0.0f;
  } else {
    // Roll and pitch keep SinkingMotion's defaults of 28 and 10 degrees. A radius of 25 goes down
    // 15 m.
    sinking.depth = std::clamp(radius * 0.6f, 6.0f, 30.0f);
  }
}

// Checks against the renderer's own list, so a kind added there is accepted here without a change.
bool is_particle_kind(std::string_view kind) {
  for (std::string_view known : engine::render::particle_kinds())
    if (known == kind) return true;
  return false;
}

void build_effect(engine::Object& root, const EffectRecord& effect) {
  root.set_name(effect.name);
  root.add_component<engine::render::ParticleEffect>(effect.particle);
  // Poolable: the shared pool reuses it, and one made without the pool is removed in time.
  root.add_component<engine::weapons::PooledObject>().lifetime = effect.lifetime;
  // With no clip, or in a world without an audio service, the effect is complete at this point and
  // simply stays silent.
  if (effect.sound.empty()) return;
  auto* mixer = root.world().service<engine::audio::Audio>();
  if (!mixer) return;
  auto& source = root.add_component<engine::audio::AudioSource>();
  source.clip = mixer->clip(effect.sound);
  source.spatial = true;
  source.play_on_awake = true;
}

// Builds one unit on its root object. Handles set here join the parts that must know each other;
// EnemyHealthController looks up the body, DamageManager and DeadController itself in start().
void build_unit(engine::Object& root, const UnitRecord& unit) {
  engine::World& world = root.world();
  root.set_name(unit.name);
  root.set_tag(unit.tag);
  // Any other tag counts as an ally: ally tint and marker colour, and no threat or range marker.
  const bool enemy = unit.tag == "Enemy";
  auto& hull = root.add_component<engine::render::MeshRenderer>(unit.mesh, enemy ? kEnemyTint : kAllyTint);

  engine::Object& floating = world.create("Floating", &root);
  auto& marker_indicator = world.create("TargetIndicator", &root);
  marker_indicator.set_active(false);
  auto& fire = root.add_component<AfterDeadEffect>();
  for (int32_t i = 0; i < unit.fire; ++i) {
    engine::Object& flame = world.create("Fire" + std::to_string(i), &root);
    flame.set_local_position({0.0f, kWreckParticleHeight, 0.0f});
    // Even spots burn and odd ones smoke: three spots give fire, smoke, fire.
    flame.add_component<engine::render::ParticleEffect>(kWreckParticles[size_t(i) % 2], true);
    flame.set_active(false);
    fire.fire.emplace_back(flame);
  }

  // Units hold still until the boat package floats and moves them.
  auto& body = root.add_component<engine::RigidBody>();
  body.mass = unit.mass;
  body.is_kinematic = true;
  body.use_gravity = false;

  auto& damage = root.add_component<DamageManager>();
  damage.HP = unit.hp;
  damage.Effect = unit.effect;

  auto& marker = root.add_component<MapMarker>();
  // targetIndicator is a reference to the base class's target_indicator, so this assignment sets
  // the handle the minimap renderer holds.
  marker.targetIndicator = marker_indicator;
  if (!enemy) marker.color = kAllyMarkerColour;
  marker.set_enabled(false);
  auto& sprites = root.add_component<Map_SpriteController>();
  sprites.normal = unit.normalMarker;
  sprites.target = unit.targetMarker;

  auto& dead = root.add_component<DeadController>();
  // The kind also decides whether EnemyHealthController reports this unit's hit points as the key
  // ship's.
  dead.objectType = unit.kind;
  dead.meshRenderers = {hull};
  auto& health = root.add_component<EnemyHealthController>();
  health.floatingOj = floating;
  auto& bar = root.add_component<engine::render::HealthBar>();
  bar.height = kHealthBarHeight;
  // EnemyHealthController::start sets both again from DamageManager; until then these values show
  // a full bar.
  bar.max_value = bar.value = float(unit.hp);
  health.healthBar = bar;
  if (enemy) health.threatMarker = root.add_component<engine::render::ThreatMarker>();
  if (enemy) {
    auto& chevron = root.add_component<engine::render::RangeMarker>();
    chevron.height = bar.height;  // just over the health bar
    // Half the bar's thickness plus 4: a bar 6 thick gives 7.
    chevron.clearance = bar.thickness * 0.5f + 4.0f;
    health.rangeMarker = chevron;
  }

  const engine::render::MeshData* look = engine::render::find_mesh(root.world(), unit.mesh);
  // Without mesh data the radius is taken as 10, which gives a smoke scale of 1 and a ship's
  // sinking depth of 6 m.
  const float radius = look ? look->radius : 10.0f;
  // The smoke grows with the hull: radius 15 gives a scale of 1.5, and the limits take over below
  // 6 and above 22.
  DamageSmoke::AddTo(root, kWreckParticleHeight, std::clamp(radius / 10.0f, 0.6f, 2.2f));
  if (unit.kind == LevelHandlerTypes::KillObjectType::Submarine) root.add_component<SurfacingLook>().hull = hull;
  auto& sinking = root.add_component<SinkingMotion>();
  set_sinking(sinking, unit.kind, radius);
  health.sinking = sinking;

  // DamageManager::Dead looks for this component, so a unit without a burst name shows no money in
  // cash mode.
  if (!unit.moneyBurst.empty()) root.add_component<CashModeParticle>().moneyParticel = unit.moneyBurst;
}
}  // namespace

int RegisterUnitTemplates(engine::World& world, const std::filesystem::path& content_dir,
                          std::vector<std::string>& faults) {
  // The caller's list may already hold faults, so only the growth is returned: 2 before and 5
  // after give 3.
  const size_t before = faults.size();
  ContentReader reader(kUnitsFile, faults);
  auto root = reader.parse_file(content_dir / kUnitsFile);
  if (!root) return int(faults.size() - before);

  std::vector<std::string> effect_names;
  if (const Json* effects = reader.array(*root, "", "effects")) {
    for (size_t i = 0; i < effects->size(); ++i) {
      const Json& node = (*effects)[i];
      const std::string path = index_path("effects", i);
      EffectRecord effect;
      bool ok = reader.read(node, path, "name", effect.name);
      // &= still makes the call when ok is already false, so one load reports the faults of all
      // fields instead of stopping at the first.
      ok &= reader.read(node, path, "lifetime", effect.lifetime, {0.05, 60.0});
      // The kind is looked up only if the field was read, which spares a missing one a second
      // fault about an empty name.
      if (reader.read(node, path, "particle", effect.particle) && !is_particle_kind(effect.particle)) {
        reader.fault(join_path(path, "particle"), "no particle effect named \"" + effect.particle + "\"");
        ok = false;
      }
      // The sound is optional: its absence is no fault, but one that is present and unreadable
      // rejects the effect.
      if (node.contains("sound") && !reader.read(node, path, "sound", effect.sound)) ok = false;
      if (!ok) continue;
      // Only accepted effects are listed, so a unit naming a rejected one is faulted too.
      effect_names.push_back(effect.name);
      world.register_template(effect.name, [effect](engine::Object& o) { build_effect(o, effect); });
    }
  }
  // An empty name passes because it means no effect: DamageManager::Dead spawns nothing for it,
  // and build_unit adds no money burst.
  auto known_effect = [&](const std::string& name) {
    return name.empty() || std::find(effect_names.begin(), effect_names.end(), name) != effect_names.end();
  };

  if (const Json* units = reader.array(*root, "", "units")) {
    for (size_t i = 0; i < units->size(); ++i) {
      const Json& node = (*units)[i];
      const std::string path = index_path("units", i);
      // Marks where this unit's faults begin. The reads below ignore most results, since the
      // comparison at the end decides.
      const size_t unit_faults = faults.size();
      UnitRecord unit;
      reader.read(node, path, "name", unit.name);
      reader.read(node, path, "kind", unit.kind);
      reader.read(node, path, "tag", unit.tag);
      if (reader.read(node, path, "mesh", unit.mesh) && !IsLook(world, unit.mesh))
        reader.fault(join_path(path, "mesh"), "no mesh kind named \"" + unit.mesh + "\"");
      // Bounds: content/README.md lists them for authors.
      reader.read(node, path, "hp", unit.hp, {1, 1000000});
      reader.read(node, path, "mass", unit.mass, {1.0, 1e8});
      if (reader.read(node, path, "effect", unit.effect) && !known_effect(unit.effect))
        reader.fault(join_path(path, "effect"), "no effect named \"" + unit.effect + "\"");
      if (reader.read(node, path, "moneyBurst", unit.moneyBurst) && !known_effect(unit.moneyBurst))
        reader.fault(join_path(path, "moneyBurst"), "no effect named \"" + unit.moneyBurst + "\"");
      reader.read(node, path, "fire", unit.fire, {0, 16});
      if (const Json* marker = reader.field(node, path, "marker")) {
        reader.read(*marker, join_path(path, "marker"), "normal", unit.normalMarker);
        reader.read(*marker, join_path(path, "marker"), "target", unit.targetMarker);
      }
      // One new fault of any sort drops the unit, so no template is built from a half-read record.
      if (faults.size() != unit_faults) continue;
      world.register_template(unit.name, [unit](engine::Object& o) { build_unit(o, unit); });
    }
  }
  return int(faults.size() - before);
}
