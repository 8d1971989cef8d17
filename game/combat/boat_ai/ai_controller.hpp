#pragma once
// AIController: steers a computer boat over the navigation mesh by its role: chase the
// player, escort or hunt the protected ship, head for a transport goal, wander, or stay; once
// the battle is won, it stops.
#include <cstdint>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/boat_role.hpp"

class AIController : public engine::Component, public BoatRole {
 public:
  enum class BoatType : int32_t { None, Protected, Destroyer, Small, Static, Transport };

  engine::Handle<engine::nav::NavAgent> agent;
  engine::Handle<engine::Object> target;
  BoatType boatType = BoatType::None;
  float radius = 10.0f;
  std::vector<int32_t> speed_Limit{3, 5, 6};
  engine::Vec3 randomDirection{0.0f};
  // Set by the traffic spawner on the boats it makes: only their sinking frees its places.
  bool spawnedAsTraffic = false;

  void start() override;
  void update() override;
  engine::Vec3 RandomNavmeshLocation(float radius);
  void ChangeTargetPos();

  bool IsSmallTraffic() const override { return boatType == BoatType::Small && spawnedAsTraffic; }

 private:
  // A fixed goal (the escort's or a transport's) becomes a node that target can follow.
  engine::Object& goal_node(engine::Vec3 at);
  bool idle_ = false;  // stopped for good: the battle is won
};
