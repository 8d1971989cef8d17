#include "game/combat/setup/islands.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"

namespace {
// The island model (scripts/make_models.py): 18 beach corners, the sand crossing the water
// line 54.67 m from the middle, 30 m high, at scale 1.
constexpr int kShoreCorners = 18;
constexpr float kModelShoreRadius = 54.67f;
// The model's profile, from the beach inland, at scale 1: distance from the middle and height.
constexpr float kProfile[][2] = {{60.0f, -3.0f}, {52.0f, 1.5f}, {36.0f, 9.0f}, {18.0f, 20.0f}, {0.0f, 30.0f}};
// The rock reaches below any hull and above any deck.
constexpr float kRockBelow = 15.0f;
constexpr float kRockAbove = 25.0f;
}  // namespace

engine::nav::Footprint IslandShore(const Island& island) {
  engine::nav::Footprint shore;
  for (int i = 0; i < kShoreCorners; ++i) {
    const float angle = 2.0f * float(M_PI) * float(i) / float(kShoreCorners);
    shore.corners.push_back(island.center + island.radius * engine::Vec2{std::cos(angle), std::sin(angle)});
  }
  return shore;
}

engine::nav::NavInput SeaWithIslands(engine::nav::NavInput sea, const std::vector<Island>& islands) {
  for (const Island& island : islands) sea.islands.push_back(IslandShore(island));
  return sea;
}

bool IslandHolds(const Island& island, engine::Vec2 point, float margin) {
  return glm::distance(point, island.center) < island.radius + margin;
}

float IslandGround(const std::vector<Island>& islands, engine::Vec2 point) {
  float ground = 0.0f;
  for (const Island& island : islands) {
    const float scale = island.radius / kModelShoreRadius;
    const float r = glm::distance(point, island.center) / scale;
    for (size_t k = 0; k + 1 < std::size(kProfile); ++k)
      if (r <= kProfile[k][0] && r >= kProfile[k + 1][0]) {
        const float t = (kProfile[k][0] - r) / (kProfile[k][0] - kProfile[k + 1][0]);
        ground = std::max(ground, scale * (kProfile[k][1] + t * (kProfile[k + 1][1] - kProfile[k][1])));
        break;
      }
  }
  return ground;
}

void AddIslands(engine::World& world, const std::vector<Island>& islands, float water_height) {
  world.create(kIslandsNode).add_component<IslandLand>().islands = islands;
  for (size_t i = 0; i < islands.size(); ++i) {
    const Island& island = islands[i];
    engine::Object& root = world.create("Island" + std::to_string(i));
    root.set_position({island.center.x, water_height, island.center.y});
    engine::Object& model = world.create("Model", &root);
    model.set_local_scale(engine::Vec3{island.radius / kModelShoreRadius});
    model.add_component<engine::render::MeshRenderer>("island");
    root.add_component<engine::render::MinimapLand>().radius = island.radius;
    // A static collider: the player's boat (a rigid body) stops at the beach or slides along it.
    auto& rock = root.add_component<engine::ConvexHullCollider>();
    for (const engine::Vec2 corner : IslandShore(island).corners)
      for (float height : {-kRockBelow, kRockAbove})
        rock.points.push_back({corner.x - island.center.x, height, corner.y - island.center.y});
  }
}
