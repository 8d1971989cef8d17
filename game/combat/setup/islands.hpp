#pragma once
// A level's islands on the water: the shore polygon that the navigation mesh keeps every
// computer-steered boat off, the rock the player's boat stops against, and the model over it.
#include <vector>

#include "engine/core/world.hpp"
#include "engine/nav/nav.hpp"
#include "game/content/level_data.hpp"

// The island's beach at the water line: the regular polygon of the island model's shore.
engine::nav::Footprint IslandShore(const Island& island);
// The sea with the level's islands added to its obstacles (the mesh, and its cache key, change with them).
engine::nav::NavInput SeaWithIslands(engine::nav::NavInput sea, const std::vector<Island>& islands);
// Whether point lies on the island or within margin metres of its shore.
bool IslandHolds(const Island& island, engine::Vec2 point, float margin);
// Height of the island's ground above the water at point (the model's slopes); 0 off every island.
float IslandGround(const std::vector<Island>& islands, engine::Vec2 point);
// The level's islands as land for whoever must keep off it (the follow camera), on the
// object kIslandsNode that AddIslands makes.
class IslandLand : public engine::Component {
 public:
  std::vector<Island> islands;
};
inline constexpr const char* kIslandsNode = "Islands";

// One object per island: the model over its shore and a solid rock in the shape of the shore;
// and the kIslandsNode object with their IslandLand.
void AddIslands(engine::World& world, const std::vector<Island>& islands, float water_height);
