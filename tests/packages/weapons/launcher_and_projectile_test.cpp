/*
 * Fires launchers in a small world and checks what the shots do: reload, scatter, choice of
 * victim, fast flight, model reuse and homing. A test places a gun and some tagged units, shoots,
 * runs enough frames for the flight, then reads the hits the units recorded and the counts of the
 * projectile service. Timing follows from 60 frames a second, so flight distances can be worked
 * out from speed and frame count.
 */
#include "tests/packages/weapons/weapons_fixture.hpp"

namespace weapons_test {
namespace {

class LauncherTest : public WeaponsWorld {
 protected:
  // A gun at the origin pointing along +Z.
  Launcher& gun(std::vector<std::string> tags, float interval = 2.0f) {
    Object& mount = world.create("Gun");
    // Keeps the gun's own object out of the "Enemy" targets it shoots at.
    mount.set_tag("Player");
    Launcher& l = mount.add_component<Launcher>();
    l.target_tags = std::move(tags);
    l.fire_interval = interval;
    // At 60 frames a second this is about 1.67 units a frame, so a unit 60 away is reached in 36
    // frames.
    l.projectile.speed = 100.0f;
    l.projectile.damage = 25;
    l.projectile.hit_radius = 3.0f;
    return l;
  }
};

TEST_F(LauncherTest, shoots_only_when_the_interval_has_passed_and_records_the_shot) {
  Launcher& l = gun({"Enemy"});
  EXPECT_TRUE(l.ready());  // a new launcher is ready
  frames(6);               // t = 0.1
  EXPECT_TRUE(l.shoot());
  double first = l.last_shot_time;
  EXPECT_DOUBLE_EQ(first, world.time().time);
  frames(6);
  // Only 0.1 s after the first shot, with an interval of 2 s. The refused try must leave
  // last_shot_time alone, or repeated tries would keep putting the next shot off.
  EXPECT_FALSE(l.shoot());
  EXPECT_EQ(l.last_shot_time, first);
  // Two more seconds make 2.1 s since the first shot, which is past the interval.
  frames(120);
  EXPECT_TRUE(l.shoot());
  EXPECT_EQ(projectiles().launched(), 2u);
}

// How well a gun aims shows in its hits: a true gun hits a small target every time, a scattering
// one misses some; a salvo launches several shots for one shot's reload.
TEST_F(LauncherTest, spread_scatters_shots_and_a_salvo_launches_several_at_once) {
  struct Case {
    float spread;
    int32_t salvo;
    bool all_hit;
  };
  // The last case has no spread and still expects misses, because the shots of a salvo do not all
  // follow the line of aim.
  for (const Case& c : {Case{0.0f, 1, true}, Case{20.0f, 1, false}, Case{0.0f, 3, false}}) {
    Launcher& l = gun({"Enemy"}, 0.0f);
    l.spread = c.spread;
    l.salvo = c.salvo;
    // At 100 units, a radius of 0.5 is missed by a shot about 0.3 degrees off the line.
    l.projectile.hit_radius = 0.5f;
    Object& target = unit("Enemy", {0, 0, 100});
    // The service counts launches over the whole test, so a case compares with the count at its
    // own start.
    const uint64_t before = projectiles().launched();
    for (int shot = 0; shot < 10; ++shot) {
      ASSERT_TRUE(l.shoot());
      frames(2);
    }
    // Two seconds, twice the flight time to the target, so the last shot has arrived before the
    // hits are counted.
    frames(120);
    EXPECT_EQ(projectiles().launched() - before, uint64_t(10 * c.salvo)) << c.spread << " " << c.salvo;
    const size_t landed = hits(target).hits.size();
    if (c.all_hit)
      EXPECT_EQ(landed, 10u * size_t(c.salvo)) << c.spread;
    else
      EXPECT_LT(landed, 10u * size_t(c.salvo)) << c.spread << " " << c.salvo;
    // The next case puts its target on the same spot, where this one would take some of its hits.
    target.destroy();
    l.object().destroy();
    frames(1);
  }
}

TEST_F(LauncherTest, a_shell_damages_the_first_unit_of_its_target_tags_on_its_line_with_its_attacker) {
  // The gun lists "Untagged" and "Dead" as targets on purpose: units with those tags must still be
  // passed over.
  Launcher& l = gun({"Enemy", "Untagged", "Dead"});
  Object& friendly = unit("Player", {0, 0, 20});
  Object& wreck = unit("Untagged", {0, 0, 30});
  Object& dead = unit("Dead", {0, 0, 40});
  Object& enemy = unit("Enemy", {0, 0, 60});
  Object& behind = unit("Enemy", {0, 0, 80});
  l.shoot();
  // One second carries a shell 100 units, past the unit at 80, so that one stays unhit only
  // because the shell ended at 60.
  frames(60);
  EXPECT_TRUE(hits(friendly).hits.empty());
  EXPECT_TRUE(hits(wreck).hits.empty());
  EXPECT_TRUE(hits(dead).hits.empty());
  ASSERT_EQ(hits(enemy).hits.size(), 1u);
  EXPECT_EQ(hits(enemy).hits[0].damage, 25);
  EXPECT_EQ(hits(enemy).hits[0].attacker.get(), &l.object());
  EXPECT_TRUE(hits(behind).hits.empty());
  EXPECT_EQ(projectiles().in_flight(), 0u);
}

TEST_F(LauncherTest, a_hit_goes_to_the_topmost_tagged_object_of_the_unit_not_to_its_untagged_holder) {
  Launcher& l = gun({"Enemy"});
  Object& hull = unit("Enemy", {0, 0, 50});
  Object& turret = world.create("Turret", &hull);
  turret.set_tag("Enemy");
  turret.add_component<HitRecorder>();
  Object& holder = world.create("LevelContent");  // a level's units sit under such a node
  holder.add_component<HitRecorder>();
  Object& nested = world.create("Fort", &holder);
  nested.set_tag("Enemy");
  // Two units off the line, but within the gun's hit radius of 3.
  nested.set_position({2, 0, 30});
  nested.add_component<HitRecorder>();
  l.shoot();
  frames(60);
  EXPECT_EQ(hits(nested).total(), 25);  // first on the line
  EXPECT_TRUE(hits(holder).hits.empty());
  // Puts the last shot far in the past, since 60 frames are only half of the 2 s interval.
  l.last_shot_time = -1e9;
  // Takes the fort out of the targets, so the second shell flies on to the hull behind it.
  nested.set_tag("Dead");
  l.shoot();
  frames(60);
  EXPECT_EQ(hits(hull).total(), 25);
  EXPECT_TRUE(hits(turret).hits.empty());
}

TEST_F(LauncherTest, a_fast_shell_does_not_pass_through_a_small_target_between_frames) {
  Launcher& l = gun({"Enemy"});
  l.projectile.speed = 900.0f;  // 15 units a frame, far more than the hit sphere
  l.projectile.hit_radius = 1.0f;
  // Frame positions are 105 and then 120, while the hit sphere crosses the shell's line only from
  // about 106.1 to 107.9. A test at the frame positions alone would miss it; the path between them
  // has to be checked.
  Object& enemy = unit("Enemy", {0.5f, 0, 107});
  l.shoot();
  frames(30);
  EXPECT_EQ(hits(enemy).total(), 25);
}

// A shell's model follows it while it flies and goes back to the pool when it is gone; a
// shell without a model leaves no object in the world.
TEST_F(LauncherTest, a_shell_that_hits_nothing_is_gone_after_its_lifetime_and_its_model_is_reused) {
  world.register_template("ShellModel", [](Object& o) { o.set_name("ShellModel"); });
  Launcher& l = gun({"Enemy"}, 0.1f);
  l.projectile.lifetime = 0.5f;
  // Counted after the gun is made, so a difference could only come from the shell.
  const size_t objects_before = world.objects().size();
  l.shoot();
  frames(1);
  EXPECT_EQ(world.objects().size(), objects_before);
  EXPECT_EQ(projectiles().in_flight(), 1u);

  l.projectile.model = "ShellModel";
  frames(60);
  EXPECT_EQ(projectiles().in_flight(), 0u);
  l.shoot();
  // 25 frames are 0.42 s, short of the 0.5 s lifetime, so the model is still flying, near z =
  // 41.7. Ten more frames bring it to 0.58 s and end it.
  frames(25);
  auto models = world.find_active_named("ShellModel");
  ASSERT_EQ(models.size(), 1u);
  EXPECT_NEAR(models[0]->position().z, 100.0f * 25.0f / 60.0f, 1e-3f);
  frames(10);
  EXPECT_EQ(projectiles().in_flight(), 0u);
  EXPECT_EQ(world.service<ObjectPool>()->idle_count("ShellModel"), 1u);
  l.shoot();
  // The new shell took the idle model at once, within shoot().
  EXPECT_EQ(world.service<ObjectPool>()->idle_count("ShellModel"), 0u);
}

TEST_F(LauncherTest, a_missile_turns_onto_the_nearest_target_that_a_shell_would_miss) {
  // Stands 45 degrees off the gun's line and about 85 units away, while the other enemy is 500
  // away. A shell flying along +Z passes it 60 units to the side.
  Object& enemy = unit("Enemy", {60, 0, 60});
  unit("Enemy", {-300, 0, 400});
  Launcher& shell = gun({"Enemy"});
  shell.shoot();
  frames(120);
  EXPECT_TRUE(hits(enemy).hits.empty());

  Launcher& missile = gun({"Enemy"});
  missile.projectile.kind = ProjectileKind::Missile;
  missile.projectile.turn_rate = 180.0f;
  missile.projectile.speed = 60.0f;
  missile.projectile.damage = 80;
  missile.shoot();
  // Three seconds at speed 60 allow 180 units of flight, about twice the direct distance, which
  // leaves room for the turn.
  frames(180);
  EXPECT_EQ(hits(enemy).total(), 80);
}

TEST_F(LauncherTest, a_missile_retargets_when_its_target_becomes_a_wreck) {
  Object& first = unit("Enemy", {0, 0, 40});
  Object& second = unit("Enemy", {-40, 0, 40});
  Launcher& missile = gun({"Enemy"});
  missile.projectile.kind = ProjectileKind::Missile;
  missile.projectile.turn_rate = 200.0f;
  missile.projectile.speed = 40.0f;
  missile.shoot();
  frames(10);
  // After 10 frames the missile has flown under 7 of the 40 units. The tag change takes its target
  // away in flight, so it must turn to the second unit.
  first.set_tag(std::string(kUntagged));
  frames(240);
  EXPECT_TRUE(hits(first).hits.empty());
  EXPECT_EQ(hits(second).hits.size(), 1u);
}

}  // namespace
}  // namespace weapons_test
