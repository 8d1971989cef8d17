/*
 * Turns a component's requests into calls on its world, which applies enabling, and on the world's
 * scheduler, which runs routines. Object::attach has to set object_ first, since set_enabled() and
 * start_routine() follow it.
 */
#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace engine {

void Component::set_enabled(bool enabled) {
  if (enabled == enabled_ || destroyed_) return;
  enabled_ = enabled;
  world().refresh_component(*this, object_->active_in_hierarchy());
}

bool Component::is_active_and_enabled() const { return live_; }

RoutineId Component::start_routine(Routine routine) {
  // A routine cannot run on an inactive object (it would be stopped at once anyway).
  if (destroyed_ || !object_->active_in_hierarchy()) return 0;
  return world().scheduler().start(std::move(routine), this, routine_epoch_);
}

void Component::stop_routine(RoutineId id) { world().scheduler().stop(id); }

void Component::stop_all_routines() {
  // Each routine is started with the epoch of that moment, so raising it sets the earlier ones
  // apart from any started afterwards.
  ++routine_epoch_;
  world().scheduler().mark_stopped();
}

void Component::schedule_invoke(std::string name, float delay, float repeat, std::function<void(Component&)> call) {
  World& w = world();
  // The due time is absolute game time: a delay of 2 asked for at 10 falls due at 12.
  w.add_delayed_call(
      {Handle<Component>(this), this, std::move(name), w.time().time + double(delay), repeat, 0, std::move(call)});
}

void Component::cancel_invoke(std::string_view name) { world().cancel_delayed_calls(this, name, false); }
void Component::cancel_all_invokes() { world().cancel_delayed_calls(this, {}, true); }
bool Component::is_invoking(std::string_view name) const { return world().has_delayed_call(this, name); }

}  // namespace engine
