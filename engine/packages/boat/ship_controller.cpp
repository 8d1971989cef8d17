// The ship controller: one input update, then engines, rudders and thrusters, every step.
#include "engine/packages/boat/boat.hpp"

namespace engine {
namespace {

// Fills the list only when it is empty, so parts assigned beforehand are kept and the hull is not
// searched.
template <class T>
void find_parts(Object& hull, std::vector<Handle<T>>& parts) {
  if (!parts.empty()) return;
  for (T* part : hull.get_components_in_children<T>(true)) parts.emplace_back(part);
}

}  // namespace

void ShipController::start() {
  body_ = object().get_component<RigidBody>();
  find_parts(object(), engines);
  find_parts(object(), rudders);
  find_parts(object(), thrusters);
}

void ShipController::fixed_update() {
  if (!input) return;
  // The input is updated once, before any part reads it, so the parts driven in this step act on
  // the same state.
  input->update(world());
  RigidBody* body = body_.get();
  if (!body) return;
  // May be null when no surface is found; the parts are still driven and receive the null.
  const WaterSurface* water = find_water(world());
  for (auto& e : engines)
    if (BoatEngine* part = e.get(); part && part->is_active_and_enabled()) part->drive(*input, *body, water);
  for (auto& r : rudders)
    if (Rudder* part = r.get(); part && part->is_active_and_enabled()) part->drive(*input, *body, water);
  for (auto& t : thrusters)
    if (Thruster* part = t.get(); part && part->is_active_and_enabled()) part->drive(*input, *body, water);
}

}  // namespace engine
