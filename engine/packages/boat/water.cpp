// Finding the scene's water surface.
#include "engine/packages/boat/boat.hpp"

namespace engine {

const WaterSurface* WaterLookup::find(World& world) {
  // The raw surface pointer is used only while the handle to its component still resolves, so it
  // never outlives its owner.
  if (Component* owner = owner_.get(); owner && owner->is_active_and_enabled()) return surface_;
  const double now = world.time().fixed_time;
  // One search per fixed step: later calls at the same time return null without walking the
  // components again.
  if (searched_at_ == now) return nullptr;
  searched_at_ = now;
  owner_.reset();
  surface_ = nullptr;
  for (auto* c : world.find_components<Component>())
    if (auto* surface = dynamic_cast<const WaterSurface*>(c); surface && c->is_active_and_enabled()) {
      owner_ = Handle<Component>(c);
      surface_ = surface;
      return surface;
    }
  if (!warned_) {
    warned_ = true;
    log_warning("boats: the scene has no water surface; hulls sink and engines do not push");
  }
  return nullptr;
}

const WaterSurface* find_water(World& world) { return world.installed<WaterLookup>("engine::WaterLookup").find(world); }

}  // namespace engine
