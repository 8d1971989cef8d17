#pragma once
// Components: behaviour attached to an Object. The world calls the hooks below in this
// order for each component:
//
//   awake        once, when its object is first active in the hierarchy
//   on_enable    each time it becomes active and enabled
//   start        once, before its first update (at the start of the next frame)
//   fixed_update every physics step (fixed 0.02 s of game time; none at time scale 0)
//   update       every frame
//   late_update  every frame, after all updates, delayed calls and routines
//   on_trigger_enter / on_trigger_exit   after the physics step that saw the contact
//   on_disable   when it stops being active and enabled
//   on_destroy   when it is destroyed (at the end of the frame that asked for it)
//
// Destroying a component (World::destroy) or its object flags it at once: it is not ticked,
// found or called again. Its on_disable (if it was live) and on_destroy (if it ever awoke)
// run at the end of the frame, or at once when asked outside a frame.
//
// Within a hook, components run by execution order (static constexpr int
// execution_order in the class; lower first, default 0), then by creation; that holds for
// awake and on_enable of objects built together (a scene, a spawn) as well. Only classes
// that override update / late_update / fixed_update are ticked. Override hooks as public.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Object;
class World;
class Random;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  // Defined with the world (engine/core/world.hpp), so that they inline in frame code.
  inline World& world() const;
  inline const Time& time() const;
  inline Random& random() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;
  bool is_destroyed() const { return destroyed_; }

  // Routines owned by this component.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();
  uint64_t routine_epoch() const { return routine_epoch_; }
  int execution_order() const { return execution_order_; }
  uint64_t sequence() const { return sequence_; }

  // Delayed call of a member function under a name, in scaled seconds; repeat_every > 0
  // repeats it. Cancel by name. Calls still run while the object is inactive, and stop
  // when it is destroyed.
  template <class T>
  void invoke(std::string name, float delay, void (T::*method)(), float repeat_every = 0.0f);
  void cancel_invoke(std::string_view name);
  void cancel_all_invokes();
  bool is_invoking(std::string_view name) const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  // Asked when the component joins the tick lists: false keeps this instance out of the
  // update list, for one whose class updates but which itself has nothing to do there.
  virtual bool needs_update() const { return true; }
  virtual void late_update() {}
  virtual void on_trigger_enter(Object& /*other*/) {}
  virtual void on_trigger_exit(Object& /*other*/) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class Object;
  friend class World;

  void schedule_invoke(std::string name, float delay, float repeat, std::function<void(Component&)> call);

  Object* object_ = nullptr;
  uint64_t sequence_ = 0;  // creation order, for deterministic iteration
  uint32_t type_id_ = 0;   // the concrete class, for Object::as
  int execution_order_ = 0;
  uint8_t hooks_ = 0;  // which tick hooks the class overrides
  bool enabled_ = true;
  bool awakened_ = false;
  bool live_ = false;  // on_enable delivered, on_disable not yet
  bool started_ = false;
  bool start_queued_ = false;
  bool destroyed_ = false;
  uint64_t routine_epoch_ = 0;
};

template <class T>
// NOLINTNEXTLINE(performance-unnecessary-value-param): name is moved into the schedule, not copied
void Component::invoke(std::string name, float delay, void (T::*method)(), float repeat_every) {
  static_assert(std::is_base_of_v<Component, T>, "invoke takes a member of a component");
  schedule_invoke(std::move(name), delay, repeat_every,
                  [method](Component& self) { (static_cast<T&>(self).*method)(); });
}

enum ComponentHook : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

}  // namespace engine
