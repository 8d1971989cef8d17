// What the renderer draws of a unit built from the repository's templates: its hull, its
// minimap marker, its floating health bar and edge arrow, its damage smoke and its wreck.
#include <algorithm>

#include "engine/render/render.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/unit_health/damage_smoke.hpp"
#include "game/combat/unit_health/enemy_health_controller.hpp"
#include "game/combat/unit_health/map_marker.hpp"
#include "game/combat/unit_health/unit_templates.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace render = engine::render;

class UnitPresentation : public BattleFixture {
 protected:
  // Loads the looks before registering the templates, then places the unit 50 ahead of the origin.
  // The step at the end lets the components run a frame, so callers see a unit that has already
  // been updated once. Each call loads and registers again, so a test may spawn several units.
  engine::Object& Spawn(const std::string& name) {
    std::vector<std::string> faults;
    LoadUnitLooks(*world, SEAWICK_TEST_CONTENT_DIR, faults);
    RegisterUnitTemplates(*world, SEAWICK_TEST_CONTENT_DIR, faults);
    // The message is built when the expectation fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    engine::Object* unit = world->spawn(name, {0, 0, 50}, engine::kIdentityRotation);
    EXPECT_NE(unit, nullptr);
    world->step(1.0 / 60);
    return *unit;
  }
};

TEST_F(UnitPresentation, units_draw_their_own_hull_in_their_side_colour) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  struct Case {
    const char* unit;
    const char* mesh;
    render::Color tint;
  };
  // Two enemies and one ally, so a tint chosen without regard to the side fails at least one row.
  for (const Case& c : {Case{"Cruiser", "cruiser", kEnemyTint}, Case{"Tank", "tank", kEnemyTint},
                        Case{"ProtectedShip", "protected_ship", kAllyTint}}) {
    auto* hull = Spawn(c.unit).get_component<render::MeshRenderer>();
    ASSERT_NE(hull, nullptr) << c.unit;
    EXPECT_EQ(hull->mesh, c.mesh);
    EXPECT_EQ(hull->tint, c.tint) << c.unit;
  }
}

TEST_F(UnitPresentation, a_unit_hit_to_death_is_a_black_burning_wreck_without_bar_or_marker) {
  MakeLevel(Level(Type::KillBase, {{Kind::Crusir, 1, "c"}}));
  engine::Object& cruiser = Spawn("Cruiser");
  auto* hull = cruiser.get_component<render::MeshRenderer>();
  auto* bar = cruiser.get_component<render::HealthBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->max_value, 300.0f);
  EXPECT_FLOAT_EQ(bar->fraction(), 1.0f);
  // 300 - 120 leaves 180, and 180 / 300 is the fraction 0.6 expected below.
  Hit(cruiser, 120);
  world->step(1.0 / 60);
  EXPECT_FLOAT_EQ(bar->value, 180.0f);
  EXPECT_FLOAT_EQ(bar->fraction(), 0.6f);
  // A damaged hull keeps its colour; black belongs to death, not to low hit points.
  EXPECT_NE(hull->color(), (render::Color{0, 0, 0, 1}));

  Hit(cruiser, 400);
  world->step(1.0 / 60);
  EXPECT_EQ(hull->color(), (render::Color{0, 0, 0, 1}));
  EXPECT_FALSE(bar->enabled());
  // The search covers the whole world, which works because the cruiser is the one unit spawned
  // here.
  EXPECT_TRUE(world->find_components<render::MinimapMarker>().empty());
  std::vector<std::string> burning;
  // The smoke and fire emitters exist as children even while switched off, so those whose object
  // is inactive are left out of the list.
  for (auto* effect : cruiser.get_components_in_children<render::ParticleEffect>())
    if (effect->object().active_in_hierarchy()) burning.push_back(effect->effect);
  // Sorted because the order in which the children are visited does not matter here.
  std::sort(burning.begin(), burning.end());
  EXPECT_EQ(burning, (std::vector<std::string>{"fire", "fire", "smoke", "smoke"}));  // wreck fires and damage smoke
}

TEST_F(UnitPresentation, smoke_and_then_fire_thicken_with_the_damage_taken) {
  struct Case {
    int32_t hp, full;
    float smoke, fire;
  };
  // The rows fit two straight lines: smoke grows from 0 at three quarters of the hit points to 1
  // at none, fire from 0 at half. For 75 of 300 that is (0.75 - 0.25) / 0.75 = 2/3 smoke and (0.5
  // - 0.25) / 0.5 = 0.5 fire. Hit points below zero stay at 1, those above full stay at 0, and a
  // full value of 0 gives neither.
  for (const Case& c :
       {Case{300, 300, 0, 0}, Case{225, 300, 0, 0}, Case{150, 300, 1.0f / 3, 0}, Case{75, 300, 2.0f / 3, 0.5f},
        Case{0, 300, 1, 1}, Case{-40, 300, 1, 1}, Case{400, 300, 0, 0}, Case{10, 0, 0, 0}}) {
    const DamageSmokeLevel level = DamageSmokeFor(c.hp, c.full);
    EXPECT_NEAR(level.smoke, c.smoke, 1e-5f) << c.hp << "/" << c.full;
    EXPECT_NEAR(level.fire, c.fire, 1e-5f) << c.hp << "/" << c.full;
  }

  // Through a unit of the templates: a healed-over hull shows nothing, a battered one smokes
  // more and larger, and burns once half its hit points are gone.
  MakeLevel(Level(Type::KillBase, {{Kind::Crusir, 1, "c"}}));
  engine::Object& cruiser = Spawn("Cruiser");
  auto& damage_smoke = *cruiser.get_component<DamageSmoke>();
  render::ParticleEffect& smoke = *damage_smoke.smoke;
  render::ParticleEffect& fire = *damage_smoke.fire;
  // 240 of 300 is 80 percent, still above the three quarters where smoke begins.
  Hit(cruiser, 60);
  world->step(1.0 / 60);
  EXPECT_FALSE(smoke.object().active_self());
  EXPECT_FALSE(fire.object().active_self());
  Hit(cruiser, 90);  // 150 of 300 left
  world->step(1.0 / 60);
  ASSERT_TRUE(smoke.object().active_self());
  EXPECT_FALSE(fire.object().active_self());
  // Copies, because the smoke reference follows the live component and its values change with the
  // next hit.
  const float light_rate = smoke.rate, light_scale = smoke.scale;
  Hit(cruiser, 100);  // 50 left
  world->step(1.0 / 60);
  EXPECT_TRUE(fire.object().active_self());
  EXPECT_GT(smoke.rate, light_rate);
  EXPECT_GT(smoke.scale, light_scale);
}

TEST_F(UnitPresentation, a_wreck_lists_and_goes_under_before_it_is_removed_and_loses_its_edge_arrow) {
  MakeLevel(Level(Type::KillBase, {{Kind::Crusir, 1, "c"}}));
  engine::Object& cruiser = Spawn("Cruiser");
  auto* arrow = cruiser.get_component<render::ThreatMarker>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->enabled());
  // The height is saved before the hit, since sinking moves the object itself.
  const float afloat = cruiser.position().y;
  Hit(cruiser, 400);
  world->step(1.0 / 60);
  EXPECT_FALSE(arrow->enabled());
  // Together with the step above this is about 4.92 s after death, just short of the five seconds
  // at which a wreck is removed, so the cruiser reference can still be read.
  Frames(4.9);
  EXPECT_LT(cruiser.position().y, afloat - 6.0f);
  // The dot product of the ship's right axis with straight up is the sine of its list, so 0.3
  // means more than about 17 degrees. The absolute value accepts a list to either side.
  EXPECT_GT(std::abs(glm::dot(cruiser.right(), engine::Vec3{0, 1, 0})), 0.3f);  // listing over
  // Allies point at nothing: only enemies get an arrow.
  EXPECT_EQ(Spawn("ProtectedShip").get_component<render::ThreatMarker>(), nullptr);
}

TEST_F(UnitPresentation, the_renderer_sees_objective_units_as_large_blinking_markers) {
  // The level names the tank as its kill target and not the cruiser, which makes the first an
  // objective and the second a plain unit.
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  engine::Object& tank = Spawn("Tank");
  engine::Object& cruiser = Spawn("Cruiser");
  auto markers = world->find_components<render::MinimapMarker>();
  ASSERT_EQ(markers.size(), 2u);
  auto* target = tank.get_component<render::MinimapMarker>();
  auto* plain = cruiser.get_component<render::MinimapMarker>();
  ASSERT_TRUE(target && plain);
  EXPECT_TRUE(target->enabled());
  EXPECT_EQ(target->image, "diamond");
  EXPECT_TRUE(target->blinking);
  EXPECT_FLOAT_EQ(target->size, 10.0f);
  ASSERT_TRUE(target->target_indicator);
  EXPECT_TRUE(target->target_indicator->active_self());
  EXPECT_EQ(plain->image, "circle");
  EXPECT_FALSE(plain->blinking);
  EXPECT_FALSE(plain->target_indicator->active_self());
  // Equal addresses mean MapMarker refers to the marker's own field rather than to a copy, so a
  // change through one is seen through the other.
  EXPECT_EQ(&tank.get_component<MapMarker>()->targetIndicator, &target->target_indicator);
}
