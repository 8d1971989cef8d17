/*
 * Adds at most one boat a frame while both the live count and the overall total leave room. With
 * limits of 6 and 100, six successful frames fill the places, and a seventh boat waits until
 * currentBoat drops.
 */
#include "game/combat/boat_ai/create_ai_traffic.hpp"

#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"

// The count is static and outlives any one spawner, so boats left from an earlier battle would
// otherwise take up places.
void CreateAITraffic::start() { currentBoat = 0; }

void CreateAITraffic::update() {
  if (currentBoat < maxBoatActive && totalGenratedBoat < totalBoat) CeateAIBoat(aIBoat);
}

void CreateAITraffic::CeateAIBoat(const std::string& boat) {
  engine::Vec3 p = object().position() + random().inside_unit_sphere() * radius;
  auto* nav = world().service<engine::nav::Navigation>();
  auto point = nav ? nav->nearest_point(p, radius, engine::nav::kAllAreas) : std::nullopt;
  if (!point) return;  // the next frame tries again
  currentBoat += 1;
  totalGenratedBoat += 1;
  // A level's fixed small boats are not traffic: only the boats made here count.
  if (engine::Object* made = world().spawn(boat, *point, engine::kIdentityRotation))
    if (auto* ai = made->get_component_in_children<AIController>()) ai->spawnedAsTraffic = true;
}

void CreateAITraffic::SetTrafficLimits(int32_t maxActive, int32_t total) {
  maxBoatActive = maxActive;
  totalBoat = total;
}
