/*
 * Builds a fixed battle scene for the renderer: sea and islands, 30 units with bars and markers,
 * the player's boat with camera and minimap, and a HUD with a working pause panel. register_scene
 * loads the unit looks and then registers build under kScene; build fills the world it is given
 * with the help of unit and two small components. The looks have to be loaded first, because build
 * asks which kinds have a turret.
 */
#include "tests/render/battle_preview.hpp"

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/appearance/unit_looks.hpp"
#include "tests/input/test_bindings.hpp"

namespace preview {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace render = engine::render;
namespace ui = engine::ui;

// Cruises forward, turning gently, so the wake and the camera rig have something to do.
class Cruise : public engine::Component {
 public:
  float speed = 9.0f;
  float turn_degrees = 4.0f;
  void fixed_update() override {
    auto& o = object();
    const float dt = time().fixed_delta_time;
    // Turns about the world's vertical axis first, then moves along the new heading. At 4 degrees
    // and 9 units per second the boat circles once in 90 s, on a radius of about 129 units.
    o.set_rotation(glm::angleAxis(glm::radians(turn_degrees * dt), Vec3{0, 1, 0}) * o.rotation());
    o.set_position(o.position() + o.forward() * speed * dt);
  }
};

// Scrolls the sea texture as the game's water scroller does.
class ScrollSea : public engine::Component {
 public:
  // Shared with the water surface; it must be set before the first fixed update, which
  // dereferences it.
  std::shared_ptr<render::Material> material;
  void fixed_update() override {
    // Computed from the total time, not accumulated: at 10 s the offset is 0.2, -0.15.
    const float t = float(time().time);
    material->texture_offset = {t * 0.02f, -t * 0.015f};
  }
};

// Creates a unit tagged Enemy whatever its tint; callers use the returned reference to retag or
// recolour it. hp_fraction runs from 0 to 1, so 0.55 shows 55 of 100. A target blinks on the
// minimap as a larger diamond.
engine::Object& unit(engine::World& world, const char* name, const char* kind, Vec3 at, float yaw, Vec4 tint,
                     float hp_fraction, bool target) {
  auto& o = world.create(name);
  o.set_tag("Enemy");
  o.set_position(at);
  o.set_rotation(engine::euler_degrees(0, yaw, 0));
  o.add_component<render::MeshRenderer>(kind, tint);
  auto& bar = o.add_component<render::HealthBar>();
  bar.max_value = 100;
  bar.value = 100 * hp_fraction;
  bar.height = 24;
  o.add_component<render::ThreatMarker>();
  auto& marker = o.add_component<render::MinimapMarker>();
  marker.blinking = target;
  marker.size = target ? 10.0f : 6.5f;
  marker.image = target ? "diamond" : "circle";
  return o;
}

void build(engine::World& world) {
  auto& sea = world.create("Sea");
  auto& water = sea.add_component<render::WaterSurface>();
  sea.add_component<ScrollSea>().material = water.material;

  const Vec3 islands[] = {{-260, 0, 420}, {330, 0, 560}, {-90, 0, 900}, {520, 0, 180}};
  int n = 0;
  for (auto at : islands) {
    auto& island = world.create("Island" + std::to_string(n++));
    island.set_position(at);
    // n has already been advanced by the name, so the scales run 1.5, 1.2, 1.5, 1.2.
    island.set_local_scale(Vec3{1.2f + 0.3f * float(n % 2)});
    island.add_component<render::MeshRenderer>("island");
  }

  unit(world, "Cruiser", "cruiser", {-70, 0, 200}, 60, kEnemyTint, 0.8f, true);
  unit(world, "Battleship", "battleship", {90, 0, 300}, -40, kEnemyTint, 0.55f, false);
  unit(world, "Heavy", "bismark", {-20, 0, 470}, 100, kEnemyTint, 1.0f, true);
  unit(world, "Submarine", "submarine", {40, -1.5f, 130}, 20, kEnemyTint, 0.25f, false);
  unit(world, "Transport", "transport", {190, 0, 160}, 170, kEnemyTint, 1.0f, false);
  unit(world, "SmallBoat", "small_boat", {-25, 0, 75}, -30, kEnemyTint, 1.0f, false);
  unit(world, "Escort", "protected_ship", {-150, 0, 110}, 10, kAllyTint, 0.9f, false).set_tag("Untagged");
  // Raised to 20 near the centre of the first island; the tank stands on the second in the same
  // way, at 21.
  unit(world, "Gun", "coastal_gun", {-245, 20, 410}, 90, kEnemyTint, 1.0f, false);
  unit(world, "Platform", "oil_platform", {250, 0, 360}, 0, kEnemyTint, 0.7f, false);
  unit(world, "Tank", "tank", {320, 21, 545}, 200, kEnemyTint, 1.0f, false);
  unit(world, "Plane", "aircraft", {-30, 60, 150}, 45, kEnemyTint, 1.0f, false);
  for (int i = 0; i < 4; ++i)
    unit(world, "Mine", "mine", {30.0f + 14.0f * float(i), 0.3f, 60}, 0, kEnemyTint, 1, false);

  // A squadron further out, so a frame holds 30 units and their guns.
  const char* const squadron[] = {"gunboat", "small_boat", "cruiser", "gunboat", "small_boat", "transport"};
  // Eleven single units, four mines, these fourteen and the wreck make the 30. Angles run from
  // -2.6 to 2.6 over an ellipse centred at z 260, which leaves its near side open; the first ship
  // lies at about x -196, z 71.
  for (int i = 0; i < 14; ++i) {
    const float angle = 0.4f * float(i) - 2.6f;
    auto& ship = unit(world, "Squadron", squadron[i % 6],
                      {std::sin(angle) * 380.0f, 0, 260.0f + std::cos(angle) * 220.0f}, float(i) * 30.0f, kEnemyTint,
                      1.0f, false);
    // Kinds with no turret look get no gun. As a child object, the gun follows its ship.
    if (const std::string turret = LookPart(squadron[i % 6], "turret"); IsLook(world, turret)) {
      auto& gun = world.create("Turret", &ship);
      gun.set_local_position({0, 2, 0});
      gun.add_component<render::MeshRenderer>(turret, kEnemyTint);
    }
  }

  // A wreck: black, burning and smoking.
  auto& wreck = unit(world, "Wreck", "cruiser", {120, -1, 90}, 130, kEnemyTint, 0.0f, false);
  // Replaces the enemy tint that unit gave the mesh.
  wreck.get_component<render::MeshRenderer>()->set_color({0, 0, 0, 1});
  wreck.set_tag("Untagged");
  for (const char* effect : {"fire", "smoke"}) {
    auto& fx = world.create(effect, &wreck);
    fx.set_local_position({0, 6, 0});
    fx.add_component<render::ParticleEffect>(effect, true).scale = 1.5f;
  }
  auto& blast = world.create("Blast");
  blast.set_position({60, 2, 240});
  blast.add_component<render::ParticleEffect>("explosion", true).scale = 2.0f;

  // The player's boat with its camera rig, wake and muzzle flashes.
  auto& boat = world.create("PlayerBoat");
  boat.set_tag("Player");
  boat.add_component<render::MeshRenderer>("player_boat_4", kPlayerTint);
  boat.add_component<Cruise>();
  auto& wake = world.create("Wake", &boat);
  // As children of the boat, the wake, flash and camera rig move and turn with it; the wake at z
  // -10 and the flash at z 9 lie at opposite ends.
  wake.set_local_position({0, 0, -10});
  wake.add_component<render::ParticleEffect>("wake", true).scale = 1.5f;
  auto& flash = world.create("Muzzle", &boat);
  flash.set_local_position({0, 3, 9});
  flash.add_component<render::ParticleEffect>("muzzle_flash", true);
  auto& rig = world.create("CameraRig", &boat);
  rig.add_component<engine::CameraFollow>().offset = {0.0f, 11.0f, -32.0f};
  world.create("Camera", &rig).add_component<render::Camera>();
  auto& map = world.create("Minimap");
  map.add_component<render::MinimapController>().center = &boat;

  // HUD: health bar, counters, pause button; the pause panel over everything.
  auto& hud = ui::make_canvas(world, "HUD", 20);
  ui::make_image(hud, "healthBack", {{0, 0}, {20, 20}, {300, 26}, {0, 0}}, {0, 0, 0, 0.6f});
  // Inset by 4 on each side: a back of 300 x 26 at 20, 20 leaves 292 x 18 at 24, 24.
  auto& health = ui::make_image(hud, "playerHealhImage", {{0, 0}, {24, 24}, {292, 18}, {0, 0}},
                                {0.2f, 0.85f, 0.25f, 1});
  health.fill_method = ui::FillMethod::Horizontal;
  health.set_fill_amount(0.7f);
  ui::make_text(hud, "coins", {{0, 0}, {20, 56}, {300, 36}, {0, 0}}, "Coins 1250", 28).align = ui::TextAlign::Left;
  ui::make_text(hud, "missiles", {{0, 0}, {20, 92}, {300, 30}, {0, 0}}, "Missiles 5", 22).align = ui::TextAlign::Left;
  auto& pause_button = ui::make_button(hud, "btnPause", {{0.5f, 0}, {0, 40}, {150, 50}}, "PAUSE");

  auto& overlay = ui::make_canvas(world, "PauseCanvas", 50);
  auto& pause_panel = ui::make_panel(overlay, "pausePanel", {}, {0.02f, 0.05f, 0.12f, 0.82f});
  pause_panel.get_component<ui::Rect>()->stretch();
  ui::make_text(pause_panel, "title", {{0.5f, 0.35f}, {0, 0}, {600, 80}}, "PAUSED", 64);
  auto& resume = ui::make_button(pause_panel, "btnResume", {{0.5f, 0.55f}, {0, 0}, {260, 70}}, "RESUME");
  ui::make_button(pause_panel, "btnRestart", {{0.5f, 0.7f}, {0, 0}, {260, 70}}, "RESTART").interactable = false;
  pause_panel.set_active(false);

  // The listeners hold this handle by value and test it, so they do not touch a panel that has
  // been destroyed. The time scale is set either way, which lets RESUME restart time.
  engine::Handle<engine::Object> panel(&pause_panel);
  pause_button.add_listener([&world, panel] {
    if (panel) panel->set_active(true);
    world.set_time_scale(0);
  });
  resume.add_listener([&world, panel] {
    if (panel) panel->set_active(false);
    world.set_time_scale(1);
  });
  // Bindings the caller has already installed win; otherwise the test ones are in place before the
  // touch controls are set up.
  if (!world.service<engine::InputBindings>()) world.emplace_service<engine::InputBindings>(TestBindings());
  engine::install_touch_controls(world, engine::ControlScheme::Buttons);
}

}  // namespace

void register_scene(engine::World& world) {
  std::vector<std::string> faults;
  LoadUnitLooks(world, SEAWICK_PREVIEW_CONTENT_DIR, faults);
  // Faults are logged and the scene is registered regardless.
  for (const auto& fault : faults) engine::log_error(fault);
  world.register_scene(kScene, build);
}

}  // namespace preview
