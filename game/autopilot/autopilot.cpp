#include "game/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/input/input.hpp"
#include "engine/nav/nav.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/objective_text_manager.hpp"
#include "game/combat/pickups/reach_point.hpp"
#include "game/combat/player_health/health_controller.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/weapons/target_tags.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

namespace {

using engine::Vec3;
using Kind = LevelHandlerTypes::KillObjectType;

constexpr float kGunRange = 550.0f;
constexpr float kMissileRange = 700.0f;
constexpr float kStandOff = 260.0f;  // how close it closes on a target
constexpr float kAimedDegrees = 4.0f;
constexpr float kCrowdRadius = 400.0f;
constexpr int kCrowdCount = 3;
constexpr float kRepairBelow = 0.3f;
constexpr double kBriefingGraceSeconds = 2.0;
// Around islands it sails the navigation mesh's path, asked again this often, heading for the
// first corner farther than kCornerReached; targets ashore are sought at the nearest water.
constexpr double kPathSeconds = 0.5;
constexpr float kCornerReached = 30.0f;
constexpr float kShoreSearch = 300.0f;
// Land this close ahead of the bow: it goes astern rather than run onto the beach.
constexpr float kLookAhead = 35.0f;
constexpr float kWaterSearch = 4.0f;
constexpr double kEmptyStockRecheck = 0.5;    // seconds before an empty weapon's stock is read again
constexpr size_t kDeadControllersKept = 256;  // beyond this, the entries of sunk enemies are dropped

bool is_ship(Kind kind) {
  return kind == Kind::Crusir || kind == Kind::BattleShip || kind == Kind::Submarine || kind == Kind::Bismark ||
         kind == Kind::TransportShip || kind == Kind::SmallShip;
}

class Autopilot : public engine::System {
 public:
  void frame_begin(engine::World& world) override {
    auto* input = world.service<engine::Input>();
    LevelHandler* level = LevelHandler::Instance.get();
    if (!input || !level) return;
    const double now = world.time().unscaled_time;
    if (read_briefing(world, now)) return;
    engine::Object* boat = level->currentPlayer.get();
    if (!boat || GlobalConstant::isGameOver || GlobalConstant::isGameSuccess) {
      input->set_axis("Vertical", 0.0f);
      input->set_axis("Horizontal", 0.0f);
      return;
    }
    repair(world, *input, *boat, now);
    bool is_goal = false;
    engine::Object* target = pick_target(world, *boat, is_goal);
    if (!target) {
      input->set_axis("Vertical", 0.0f);
      return;
    }
    steer(world, *input, *boat, *target, is_goal, heading_point(world, *boat, *target, now));
    if (!is_goal) shoot(world, *input, *boat, *target, now);
  }

 private:
  // Reads one briefing line each half second while the briefing is up. A level's briefing
  // shows only at its start, so once the level has run a while without one the world is
  // not searched for it again.
  bool read_briefing(engine::World& world, double now) {
    LevelHandler* level = LevelHandler::Instance.get();
    if (briefing_done_.get() == level) return false;
    if (briefing_level_.get() != level) {
      briefing_level_ = level;
      briefing_level_since_ = now;
    }
    for (ObjectiveTextManager* briefing : world.find_components<ObjectiveTextManager>()) {
      // Taps wait until the briefing shows its first line, and each line is up half a second.
      if (!briefing->Showing()) {
        next_briefing_ = now + 0.5;
        return true;
      }
      if (now < next_briefing_) return true;
      next_briefing_ = now + 0.5;
      briefing->NextObjective();
      return true;
    }
    if (now - briefing_level_since_ > kBriefingGraceSeconds) briefing_done_ = level;
    return false;
  }

  // Whether units of this kind are objectives of the current level.
  static bool wanted(Kind kind) {
    const LevelData* record = LevelHandler::Current();
    if (!record) return false;
    return std::any_of(record->targetKillData.begin(), record->targetKillData.end(),
                       [kind](const auto& objective) { return objective.targetType == kind; });
  }

  // The nearest reach point, else the nearest enemy of a kind the level asks to kill, else the
  // nearest enemy; is_goal says whether it is a reach point.
  engine::Object* pick_target(engine::World& world, engine::Object& boat, bool& is_goal) {
    const Vec3 here = boat.position();
    engine::Object* best = nullptr;
    float best_d = 1e30f;
    auto consider = [&](engine::Object* o, bool goal) {
      float d = glm::distance(o->position(), here);
      if (d < best_d) {
        best_d = d;
        best = o;
        is_goal = goal;
      }
    };
    if (const auto* points = world.service<ReachPoints>())
      for (ReachPoint* point : points->woken)
        if (!point->is_destroyed() && point->object().active_in_hierarchy()) consider(&point->object(), true);
    // Only a level that asks for kills of some kinds makes an enemy's kind worth looking up.
    if (const LevelData* record = LevelHandler::Current(); record && !record->targetKillData.empty()) {
      forget_sunk_enemies();
      for (engine::Object* enemy : world.find_with_tag("Enemy"))
        if (const DeadController* dead = dead_controller(*enemy); dead && wanted(dead->objectType))
          consider(enemy, false);  // one that is also a reach point was taken as one above
    }
    if (best) return best;
    if (auto* finder = world.service<engine::weapons::TargetFinder>())
      if (engine::Object* enemy = finder->nearest(target_tags::kEnemyId, here, 1e6f)) {
        is_goal = enemy->get_component<ReachPoint>() != nullptr;
        return enemy;
      }
    return nullptr;
  }

  // An enemy's DeadController (or that it has none), looked up once for as long as it lives
  // rather than every frame: an enemy gets its components when it is made.
  DeadController* dead_controller(engine::Object& enemy) {
    auto [known, added] = dead_controllers_.try_emplace(enemy.id());
    if (added) known->second = {enemy.get_component<DeadController>(), enemy};
    return known->second.dead.get();
  }
  // Drops what is kept of enemies that are gone, once there are many (and twice as many as
  // were left the time before, so a large live fleet is not swept every frame).
  void forget_sunk_enemies() {
    if (dead_controllers_.size() <= std::max(kDeadControllersKept, 2 * kept_after_forgetting_)) return;
    std::erase_if(dead_controllers_, [](const auto& entry) { return !entry.second.enemy; });
    kept_after_forgetting_ = dead_controllers_.size();
  }

  static float bearing_degrees(const engine::Object& boat, Vec3 to) {
    Vec3 forward = boat.forward();
    forward.y = 0.0f;
    to.y = 0.0f;
    if (glm::dot(to, to) < 1e-6f || glm::dot(forward, forward) < 1e-6f) return 0.0f;
    forward = glm::normalize(forward);
    to = glm::normalize(to);
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, to), -1.0f, 1.0f)));
    return glm::cross(forward, to).y >= 0.0f ? angle : -angle;  // positive: the target is to starboard
  }

  // Where to head for the target: the next corner of the path over the water to it.
  Vec3 heading_point(engine::World& world, const engine::Object& boat, engine::Object& target, double now) {
    const auto* nav = world.service<engine::nav::Navigation>();
    if (!nav || !nav->has_mesh()) return target.position();
    if (now >= next_path_ || path_target_.get() != &target) {
      next_path_ = now + kPathSeconds;
      path_target_ = target;
      // A target afloat is its own goal; the wide search (many polygons) only for one ashore.
      auto afloat = nav->nearest_point(target.position(), kWaterSearch);
      const Vec3 goal = afloat ? *afloat
                               : nav->nearest_point(target.position(), kShoreSearch).value_or(target.position());
      path_ = nav->find_path(boat.position(), goal);
    }
    const Vec3 here = boat.position();
    for (const Vec3& corner : path_)
      if (glm::distance(Vec3{corner.x, 0.0f, corner.z}, Vec3{here.x, 0.0f, here.z}) > kCornerReached) return corner;
    return target.position();
  }

  static bool land_ahead(engine::World& world, const engine::Object& boat) {
    const auto* nav = world.service<engine::nav::Navigation>();
    if (!nav || !nav->has_mesh()) return false;
    Vec3 forward = boat.forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-6f) return false;
    return !nav->nearest_point(boat.position() + glm::normalize(forward) * kLookAhead, kWaterSearch);
  }

  void steer(engine::World& world, engine::Input& input, engine::Object& boat, engine::Object& target, bool is_goal,
             Vec3 heading) {
    Vec3 to = target.position() - boat.position();
    float distance = glm::length(Vec3{to.x, 0.0f, to.z});
    // Inside the stand-off it turns to aim at the target itself; farther off it follows the path.
    float bearing = bearing_degrees(boat, distance > kStandOff ? heading - boat.position() : to);
    // Closes to the stand-off distance, backs off inside it, and keeps steerage way until the bow
    // is on the target (a stopped boat cannot turn).
    float throttle = is_goal || distance > kStandOff     ? 1.0f
                     : distance < 0.7f * kStandOff       ? -0.6f
                     : std::abs(bearing) > kAimedDegrees ? 0.3f
                                                         : 0.0f;
    // The look ahead (a mesh search) matters only when going ahead.
    if (throttle > 0.0f && land_ahead(world, boat)) throttle = -0.6f;
    // Going astern the rudder works the other way; the thrusters swing the bow at any speed.
    const float turn = std::clamp(bearing / 30.0f, -1.0f, 1.0f);
    input.set_axis("Horizontal", throttle < 0.0f ? -turn : turn);
    input.set_axis("BowThruster", turn);
    input.set_axis("SternThruster", -turn);
    input.set_axis("Vertical", throttle);
  }

  void shoot(engine::World& world, engine::Input& input, engine::Object& boat, engine::Object& target, double now) {
    Vec3 to = target.position() - boat.position();
    float distance = glm::length(to);
    if (std::abs(bearing_degrees(boat, to)) < kAimedDegrees && distance < kGunRange && now >= next_gun_) {
      input.tap("Fire1");
      next_gun_ = now + 0.2;
    }
    auto* dead = target.get_component<DeadController>();
    // A bot never taps an empty weapon: that would only open the offer panels.
    // The stock is read only when a shot is due (a read reaches the preference store), and
    // an empty one again after kEmptyStockRecheck.
    if (dead && is_ship(dead->objectType) && distance < kMissileRange && now >= next_missile_) {
      const bool loaded = MissilesAvailable() > 0;
      if (loaded) input.tap("Fire2");
      next_missile_ = now + (loaded ? 1.6 : kEmptyStockRecheck);
    }
    int near = 0;
    if (auto* finder = world.service<engine::weapons::TargetFinder>()) {
      std::vector<engine::Object*> found;
      finder->within(target_tags::kEnemyId, boat.position(), kCrowdRadius, found);
      near = int(found.size());
    }
    if (near >= kCrowdCount && now >= next_strike_) {
      const bool loaded = AirStrikesAvailable() > 0;
      if (loaded) input.tap("HelpCraft");
      next_strike_ = now + (loaded ? 2.5 : kEmptyStockRecheck);
    }
  }

  void repair(engine::World&, engine::Input& input, engine::Object& boat, double now) {
    auto* health = boat.get_component<HealthController>();
    if (!health || health->maxhealth <= 0 || now < next_repair_) return;
    if (GlobalConstant::currentHealth >= kRepairBelow * float(health->maxhealth)) return;
    // Read only when hurt: the stored count comes from the preference store.
    const bool kit_left = GlobalConstant::healthKit > 0 ||
                          (GameData::Instance && GameData::Instance->GetHealthKit() > 0);
    if (kit_left) input.tap("HealthKit");
    next_repair_ = now + (kit_left ? 1.0 : kEmptyStockRecheck);
  }

  engine::Handle<LevelHandler> briefing_level_, briefing_done_;
  engine::Handle<engine::Object> path_target_;
  struct KnownEnemy {
    engine::Handle<DeadController> dead;  // empty for an enemy without one
    engine::Handle<engine::Object> enemy;
  };
  std::unordered_map<uint64_t, KnownEnemy> dead_controllers_;  // by object id
  size_t kept_after_forgetting_ = 0;
  std::vector<Vec3> path_;
  double next_path_ = 0.0;
  double briefing_level_since_ = 0.0;
  double next_briefing_ = 0.0, next_gun_ = 0.0, next_missile_ = 0.0, next_strike_ = 0.0, next_repair_ = 0.0;
};

}  // namespace

void InstallAutopilot(engine::World& world) {
  if (!world.service<Autopilot>()) world.emplace_service<Autopilot>();
}
