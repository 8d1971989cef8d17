// Finding the scene's water surface, cached per world so two hundred boats share one lookup.
#include "engine/packages/boat/boat.hpp"

namespace engine {
namespace {

struct WaterCache {
  Handle<Component> owner;
  const WaterSurface* surface = nullptr;
  double searched_at = -1.0;
  bool warned = false;
};

}  // namespace

const WaterSurface* find_water(World& world) {
  WaterCache* cache = world.service<WaterCache>();
  if (!cache) cache = &world.emplace_service<WaterCache>();
  if (Component* owner = cache->owner.get(); owner && owner->is_active_and_enabled()) return cache->surface;
  const double now = world.time().fixed_time;
  if (cache->searched_at == now) return nullptr;
  cache->searched_at = now;
  cache->owner.reset();
  cache->surface = nullptr;
  for (auto* c : world.find_components<Component>())
    if (auto* surface = dynamic_cast<const WaterSurface*>(c); surface && c->is_active_and_enabled()) {
      cache->owner = Handle<Component>(c);
      cache->surface = surface;
      return surface;
    }
  if (!cache->warned) {
    cache->warned = true;
    log_warning("boats: the scene has no water surface; hulls sink and engines do not push");
  }
  return nullptr;
}

}  // namespace engine
