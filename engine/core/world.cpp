// The world: objects and components, templates, tags, scene loading and the frame loop.
//
// [SECTION] Services    construction, random streams, teardown, a missing service
// [SECTION] Objects     create, spawn, destroy, activation, tags, lookups
// [SECTION] Scenes      registration, load_scene, reload_scene, the deferred build
// [SECTION] The frame   step, starts, ticks, delayed calls, destroys and the sweep
#include "engine/core/world.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Tag lists are kept in creation (id) order, so an object is found by binary search.
bool id_before(const Object* a, const Object* b) { return a->id() < b->id(); }

// Needs the list sorted by id. Ids are unique, so the first entry not before the object is either
// the object itself or proof that it is absent, and then nothing is erased.
void erase_sorted(std::vector<Object*>& list, Object* object) {
  auto at = std::lower_bound(list.begin(), list.end(), object, id_before);
  if (at != list.end() && *at == object) list.erase(at);
}

// Tick order: execution order first, then creation.
bool tick_before(const Component* a, const Component* b) {
  // No two components share a sequence, so ties in execution order still give one fixed order from
  // run to run.
  return a->execution_order() != b->execution_order() ? a->execution_order() < b->execution_order()
                                                      : a->sequence() < b->sequence();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Services

World::World(WorldConfig config) : seed_(config.seed), random_(config.seed) {}

// Numbers the streams of each purpose from 0: the second request for "shake" gets ordinal 1
// whatever other purposes were asked for in between. The order of requests within one purpose
// therefore matters for repeatable runs.
Random World::new_random_stream(std::string_view purpose) {
  auto it = streams_made_.find(purpose);
  if (it == streams_made_.end()) it = streams_made_.emplace(std::string(purpose), 0).first;
  return Random::stream(seed_, purpose, it->second++);
}

World::~World() {
  // Routine frames go first, while the objects their locals may refer to still exist. The second
  // clear() below takes routines that the destruction hooks started.
  scheduler_.clear();
  in_frame_ = true;  // destruction requests from on_destroy only queue
  // Roots are enough, as destroy() flags everything below them. Hooks run in the one sweep that
  // follows.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->destroyed_ && !objects_[i]->parent_) destroy(*objects_[i]);
  sweep();
  scheduler_.clear();
  objects_.clear();
  // Services last, newest first: objects may use them while being destroyed.
  systems_.clear();
  while (!services_.empty()) services_.pop_back();
}

// Ends the process, so callers need no path for a missing service.
void World::service_missing(std::string_view what) {
  log_error("World: the " + std::string(what) + " service is used before it is installed");
  std::abort();
}

// ---------------------------------------------------------------------------------------
// [SECTION] Objects

Object& World::create(std::string name, Object* parent) {
  auto object = std::make_unique<Object>(*this, std::move(name), next_object_id_++);
  Object& ref = *object;
  // Ids rise and objects are appended, so objects_ stays in creation order. It holds pointers, so
  // the reference returned survives the vector growing.
  objects_.push_back(std::move(object));
  if (parent) ref.set_parent(parent, false);
  return ref;
}

Object& World::spawn(const Template& tmpl, Vec3 position, Quat rotation, Object* parent, std::string name) {
  // Inside the build bracket awake and on_enable are held back, so they see the object with its
  // parent, components, position and rotation in place. In a nested spawn they wait for the
  // outermost end_build().
  begin_build();
  Object& object = create(name.empty() ? "Object" : std::move(name));
  if (parent) object.set_parent(parent, false);
  if (tmpl) tmpl(object);
  object.set_position(position);
  object.set_rotation(rotation);
  end_build();
  return object;
}

// An unknown name is logged and gives null. The new object takes the template's name.
Object* World::spawn(std::string_view template_name, Vec3 position, Quat rotation, Object* parent) {
  auto it = templates_.find(template_name);
  if (it == templates_.end()) {
    log_error("spawn: no template named \"" + std::string(template_name) + "\"");
    return nullptr;
  }
  return &spawn(it->second, position, rotation, parent, it->first);
}

void World::register_template(std::string name, Template tmpl) { templates_[std::move(name)] = std::move(tmpl); }

bool World::has_template(std::string_view name) const { return templates_.contains(name); }

Template World::find_template(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? Template{} : it->second;
}

void World::destroy(Object& object, float delay_seconds) {
  if (object.destroyed_) return;
  // Measured in game time, so the delay stands still while time_scale is 0. The handle lets the
  // object be destroyed earlier by other means without leaving a stale entry.
  if (delay_seconds > 0.0f) {
    delayed_destroys_.push_back({Handle<Object>(object), time_.time + double(delay_seconds)});
    return;
  }
  // Flag the whole hierarchy now so that nothing ticks it again this frame.
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  // The root alone is queued; destroy_hierarchy_now() gathers its children again when it runs.
  destroy_queue_.push_back(&object);
  lists_dirty_ = true;
  // Outside a frame and a scene load the object is freed before this returns, so the caller's
  // reference must not be used afterwards.
  if (!in_frame_ && !loading_scene_) sweep();
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  // Flagged now so that nothing ticks, finds or calls it again this frame; its hooks run
  // at the end of the frame, as an object's do.
  component.destroyed_ = true;
  // Queued as a handle, because the component's object may be destroyed before the queue is
  // drained.
  component_destroy_queue_.emplace_back(component);
  lists_dirty_ = true;
  if (!in_frame_ && !loading_scene_) sweep();
}

// Runs the closing hooks in order: on_disable if it was live, then on_destroy if it ever woke.
// Handles expire last, so both hooks can still reach the component through them. The memory itself
// is freed later in sweep().
void World::destroy_component_now(Component& component) {
  if (component.live_) {
    // Cleared before the hook, so a refresh made from inside on_disable does not call it a second
    // time.
    component.live_ = false;
    component.on_disable();
  }
  if (component.awakened_) component.on_destroy();
  component.stop_all_routines();
  cancel_delayed_calls(&component, {}, true);
  component.expire_handles();
}

// Outside a build a component added to an active object wakes before this returns. During a build
// its object is noted instead, and end_build() wakes the component.
void World::attached(Object& object, Component& component) {
  component.sequence_ = next_component_sequence_++;
  if (build_depth_ > 0) {
    build_pending_.push_back(&object);
    return;
  }
  refresh_component(component, object.active_in_hierarchy() && !object.destroyed_);
}

void World::refresh_activation(Object& object) {
  if (build_depth_ > 0) {
    build_pending_.push_back(&object);
    return;
  }
  bool active = object.active_in_hierarchy() && !object.destroyed_;
  // Walked by index and with the size read again, since a hook may add components to this object.
  for (size_t i = 0; i < object.components_.size(); ++i) refresh_component(*object.components_[i], active);
  // A copy, because hooks run below may change the parent of a child and so alter the original
  // list.
  auto children = object.children_;
  for (Object* child : children) refresh_activation(*child);
}

// Brings one component in line with its object's activity and its own enabled flag. Calling it
// again with nothing changed does nothing, so callers need not know what state the component was
// in.
void World::refresh_component(Component& c, bool object_active) {
  if (c.destroyed_) return;
  if (object_active && build_depth_ == 0) {
    // Waking depends on the object being active, not on enabled_: a disabled component still gets
    // awake(), once, but no on_enable().
    if (!c.awakened_) {
      c.awakened_ = true;
      c.awake();
      // awake() is free to destroy this component or switch its object off, so both are read again
      // before going on.
      if (c.destroyed_) return;
      object_active = c.object_->active_in_hierarchy();
    }
    if (object_active && c.enabled_ && !c.live_) {
      c.live_ = true;
      // start_queued_ prevents a second entry while the first still waits for run_starts(). Start
      // and ticking come in a later registration pass, whereas on_enable() runs right here.
      if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        pending_register_.push_back(&c);
      }
      c.on_enable();
      return;
    }
  }
  if (c.live_ && (!object_active || !c.enabled_)) {
    c.live_ = false;
    c.on_disable();
    // Clearing enabled_ alone leaves the component's routines running; switching off the object
    // ends them.
    if (!object_active) c.stop_all_routines();
  }
}

// Expects object.tag_ to hold the new tag already. Both lists stay sorted by id, which
// erase_sorted() relies on.
void World::tag_changed(Object& object, TagId old_tag) {
  // "Untagged" is the default of nearly every object and never searched for: not indexed.
  if (old_tag != kUntaggedId && old_tag < tagged_.size()) erase_sorted(tagged_[old_tag], &object);
  if (object.tag_ != kUntaggedId) {
    if (tagged_.size() <= object.tag_) tagged_.resize(size_t(object.tag_) + 1);
    auto& list = tagged_[object.tag_];
    list.insert(std::lower_bound(list.begin(), list.end(), &object, id_before), &object);
  }
  for (System* s : systems_) s->object_tag_changed(object, tag_name(old_tag));
}

const std::vector<Object*>* World::tagged(std::string_view tag) const {
  const TagId id = find_tag(tag);
  // An unknown name gives kNoTag, 65535. Usable ids end at 65534, so the table has at most 65535
  // entries and the size test turns it away. Null also stands for "Untagged", which has no list.
  return id != kUntaggedId && id < tagged_.size() ? &tagged_[id] : nullptr;
}

std::vector<Object*> World::find_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  if (const auto* list = tagged(tag))
    for (Object* o : *list)
      if (!o->destroyed_ && o->active_in_hierarchy()) found.push_back(o);
  return found;
}

Object* World::find_first_with_tag(std::string_view tag) const {
  if (const auto* list = tagged(tag))
    for (Object* o : *list)
      if (!o->destroyed_ && o->active_in_hierarchy()) return o;
  return nullptr;
}

// Splits at the first slash: "Room/Door/Lock" looks for a root "Room" and hands "Door/Lock" to
// find_child(). Several roots may share a name, so a failed search goes on to the next. Inactive
// roots are searched too.
Object* World::find_path(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyed_ && o->name_ == head)
      if (Object* found = o->find_child(rest)) return found;
  return nullptr;
}

std::vector<Object*> World::find_active_named(std::string_view name) const {
  std::vector<Object*> found;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name && o->active_in_hierarchy()) found.push_back(o.get());
  return found;
}

// Returns a new list, so the caller may destroy or reparent objects while walking it.
std::vector<Object*> World::roots() const {
  std::vector<Object*> found;
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) found.push_back(o.get());
  return found;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Scenes

void World::register_scene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::has_scene(std::string_view name) const { return scenes_.contains(name); }

bool World::load_scene(std::string_view name) {
  if (!has_scene(name)) {
    log_error("load_scene: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  if (in_frame_) {
    // Only the latest request made in a frame is kept. True means the name is known, not that the
    // scene is loaded yet: step() loads it after the sweep.
    pending_scene_ = std::string(name);
    scene_load_requested_ = true;
  } else {
    perform_scene_load(std::string(name));
  }
  return true;
}

void World::reload_scene() {
  if (!scene_name_.empty()) load_scene(scene_name_);
}

void World::end_build() {
  // Only the outermost end_build() goes on, and with the depth back at 0 the refreshes below may
  // call awake(). Anything hooks create from here on wakes at once, unless it opens a build of its
  // own.
  if (build_depth_ == 0 || --build_depth_ > 0) return;
  auto pending = std::move(build_pending_);
  build_pending_.clear();
  // Each object once, in creation order, parents before children.
  std::sort(pending.begin(), pending.end(), [](const Object* a, const Object* b) { return a->id_ < b->id_; });
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  // Components built together wake by execution order, so a set-up component with a low
  // order runs its awake and on_enable before anything else of its scene reads it.
  std::vector<Handle<Component>> components;
  // Handles rather than pointers, as an earlier component's awake() may destroy a later one.
  for (Object* o : pending)
    for (auto& c : o->components_) components.emplace_back(c.get());
  // Stable, so equal orders keep creation order: orders 0, -10, 0 run as the second, the first,
  // then the third.
  std::stable_sort(components.begin(), components.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
    return a->execution_order() < b->execution_order();
  });
  for (auto& handle : components) {
    Component* c = handle.get();
    if (!c || c->destroyed_) continue;
    refresh_component(*c, c->object_->active_in_hierarchy() && !c->object_->destroyed_);
  }
}

void World::perform_scene_load(const std::string& name) {
  // Makes destroy() queue instead of sweeping for each root, so the old scene goes in one sweep. A
  // persistent root stays, along with its children.
  loading_scene_ = true;
  for (Object* o : roots())
    if (!o->persistent_) destroy(*o);
  sweep();
  loading_scene_ = false;
  scene_name_ = name;
  auto builder = scenes_.at(name);  // copy: the builder may register scenes
  // Objects the builder makes wake together in end_build(), so awake() can find objects that the
  // builder created later.
  begin_build();
  builder(*this);
  end_build();
  for (System* s : systems_) s->scene_loaded(*this);
}

// ---------------------------------------------------------------------------------------
// [SECTION] The frame

void World::step(double unscaled_seconds) {
  // From here to the end of step(), destroy() queues and load_scene() defers, which keeps the
  // lists and objects being walked in place.
  in_frame_ = true;
  ++time_.frame_count;
  const double scaled_seconds = unscaled_seconds * double(time_.time_scale);
  time_.unscaled_delta_time = float(unscaled_seconds);
  time_.delta_time = float(scaled_seconds);
  time_.time += scaled_seconds;
  time_.unscaled_time += unscaled_seconds;

  for (System* s : systems_) s->frame_begin(*this);
  // Before any tick, so components registered here have started before their first fixed or
  // ordinary update in this frame.
  register_pending_components();
  run_starts();

  fixed_accumulator_ += scaled_seconds;
  int steps = 0;
  const double fixed = double(time_.fixed_delta_time);
  // The remainder carries over: with a step of 0.02, a 0.05 second frame runs two steps and keeps
  // about 0.01. The small tolerance stops rounding from delaying a step that is due, and a step of
  // 0 or less turns physics off instead of looping forever.
  while (fixed > 0 && fixed_accumulator_ + 1e-9 >= fixed) {
    // Reached when one step more than the limit is due. At 8 steps of 0.02, a 0.5 second frame
    // simulates 0.16 and drops the rest.
    if (steps == time_.max_fixed_steps_per_frame) {
      fixed_accumulator_ = 0.0;  // drop the backlog of a very slow frame
      break;
    }
    fixed_accumulator_ -= fixed;
    time_.fixed_time += fixed;
    tick(fixed_update_list_, Hook::FixedUpdate);
    for (System* s : systems_) s->fixed_step(*this);
    ++steps;
  }

  tick(update_list_, Hook::Update);
  for (System* s : systems_) s->after_update(*this);
  run_delayed_calls();
  scheduler_.resume_frame_phase();
  tick(late_update_list_, Hook::LateUpdate);
  for (System* s : systems_) s->frame_end(*this);
  scheduler_.resume_end_of_frame();

  // Ahead of the sweep, so objects whose delay has run out are freed in this same frame.
  process_delayed_destroys();
  sweep();
  if (scene_load_requested_) {
    // Cleared first, so a load requested by the new scene's builder is kept for the end of the
    // next frame.
    scene_load_requested_ = false;
    perform_scene_load(pending_scene_);
  }
  in_frame_ = false;
}

void World::register_pending_components() {
  auto pending = std::move(pending_register_);
  pending_register_.clear();
  for (Component* c : pending) {
    if (c->destroyed_) continue;
    auto insert = [c](std::vector<Component*>& list) {
      // Inserting at the sorted place spares a full sort of the tick lists.
      auto at = std::upper_bound(list.begin(), list.end(), c,
                                 [](const Component* a, const Component* b) { return tick_before(a, b); });
      list.insert(at, c);
    };
    // needs_update() is asked here, after awake() and before start(), so a change in its answer
    // later does not by itself alter the list.
    if ((c->hooks_ & kHookUpdate) && c->needs_update()) insert(update_list_);
    if (c->hooks_ & kHookLateUpdate) insert(late_update_list_);
    if (c->hooks_ & kHookFixedUpdate) insert(fixed_update_list_);
    start_queue_.push_back(c);
  }
  std::stable_sort(start_queue_.begin(), start_queue_.end(), tick_before);
}

void World::run_starts() {
  // Taken out first; components enabled by a start() hook go to pending_register_ and wait for the
  // next frame.
  auto queue = std::move(start_queue_);
  start_queue_.clear();
  for (Component* c : queue) {
    if (c->destroyed_) continue;
    c->start_queued_ = false;
    // One disabled before it ever ran starts when it is next enabled.
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->start();
    }
  }
}

void World::tick(const std::vector<Component*>& list, Hook hook) {
  // The list does not change while it is walked: additions wait in pending_register_,
  // removals are flags swept at the end of the frame. One loop per hook, so that each
  // call is a plain virtual call. Components and their objects lie apart in memory: the
  // ones a few calls ahead are asked into the cache while the current one runs.
  auto ticking = [](const Component* c) { return c->live_ && c->started_ && !c->destroyed_; };
  const size_t count = list.size();
  Component* const* components = list.data();
  auto fetch_ahead = [components, count](size_t i) {
    if (i + 16 < count) __builtin_prefetch(components[i + 16]);
    // Reading object_ touches the component itself, which was requested eight calls earlier and
    // has probably arrived by now.
    if (i + 8 < count) __builtin_prefetch(components[i + 8]->object_);
  };
  switch (hook) {
    case Hook::Update:
      for (size_t i = 0; i < count; ++i) {
        fetch_ahead(i);
        if (ticking(components[i])) components[i]->update();
      }
      break;
    case Hook::LateUpdate:
      for (size_t i = 0; i < count; ++i) {
        fetch_ahead(i);
        if (ticking(components[i])) components[i]->late_update();
      }
      break;
    case Hook::FixedUpdate:
      for (size_t i = 0; i < count; ++i) {
        fetch_ahead(i);
        if (ticking(components[i])) components[i]->fixed_update();
      }
      break;
  }
}

void World::add_delayed_call(DelayedCall call) {
  call.sequence = next_call_sequence_++;
  delayed_calls_.push_back(std::move(call));
}

// Flags rather than erases, because a delayed call may cancel others while run_delayed_calls()
// still holds indices into the vector. With all_names the name is ignored.
void World::cancel_delayed_calls(const Component* owner, std::string_view name, bool all_names) {
  for (auto& call : delayed_calls_)
    if (call.owner_key == owner && (all_names || call.name == name)) call.cancelled = true;
}

bool World::has_delayed_call(const Component* owner, std::string_view name) const {
  return std::any_of(delayed_calls_.begin(), delayed_calls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.owner_key == owner && call.name == name && call.owner;
  });
}

void World::run_delayed_calls() {
  // Calls scheduled while these run wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < delayed_calls_.size(); ++i)
    if (!delayed_calls_[i].cancelled && delayed_calls_[i].due <= time_.time) due.push_back(i);
  // Calls that fell due in the same frame run by due time, and those with equal times in the order
  // they were added.
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const auto& x = delayed_calls_[a];
    const auto& y = delayed_calls_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  for (size_t index : due) {
    DelayedCall& call = delayed_calls_[index];
    Component* owner = call.owner.get();
    // Checked again at its turn, as a call that ran just before may have cancelled this one or
    // destroyed its owner.
    if (call.cancelled || !owner || owner->destroyed_) {
      call.cancelled = true;
      continue;
    }
    // Counted from the due time, not from now, so lateness does not add up: due at 1.0 with repeat
    // 0.5 and run at 1.2, it is next due at 1.5. It runs at most once a frame, so a backlog is
    // worked off over the following frames.
    if (call.repeat > 0.0f)
      call.due += double(call.repeat);
    else
      call.cancelled = true;
    auto fn = call.call;  // the vector may grow while it runs
    // The call reference may dangle once this runs, so the entry was updated beforehand.
    fn(*owner);
  }
  std::erase_if(delayed_calls_, [](const DelayedCall& call) { return call.cancelled || !call.owner; });
}

void World::process_delayed_destroys() {
  if (delayed_destroys_.empty()) return;
  // Moved out because entries not yet due are put back into the same vector during the loop.
  auto pending = std::move(delayed_destroys_);
  delayed_destroys_.clear();
  for (auto& d : pending) {
    Object* target = d.target.get();
    if (!target) continue;
    if (d.due <= time_.time)
      destroy(*target);
    else
      delayed_destroys_.push_back(d);
  }
}

void World::sweep() {
  if (sweeping_) return;  // the outer sweep drains whatever is queued meanwhile
  sweeping_ = true;
  bool swept = false;
  // Hooks may destroy more objects or components, so this repeats until both queues stay empty.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    auto queue = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (Object* o : queue) destroy_hierarchy_now(*o);
    // A component whose object went meanwhile had its hooks run with the object: its handle
    // reads empty here.
    auto components = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (const Handle<Component>& c : components)
      if (c) destroy_component_now(*c);
    swept = true;
  }
  sweeping_ = false;
  if (!lists_dirty_ && !swept) return;
  lists_dirty_ = false;
  auto dead = [](const Component* c) { return c->destroyed_; };
  // The lists hold plain pointers, so dead components leave them before the erasures below free
  // the memory.
  std::erase_if(update_list_, dead);
  std::erase_if(late_update_list_, dead);
  std::erase_if(fixed_update_list_, dead);
  std::erase_if(pending_register_, dead);
  std::erase_if(start_queue_, dead);
  for (auto& o : objects_)
    std::erase_if(o->components_, [](const auto& c) { return c->destroyed_ && !c->object_->destroyed_; });
  // An object is freed once destroy_hierarchy_now() has expired its handles; being flagged is not
  // enough, as its hooks may still be due.
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_ && o->handles_expired(); });
}

void World::destroy_hierarchy_now(Object& object) {
  // An object queued by itself may already have gone with its parent's hierarchy. Its memory lasts
  // until the end of sweep(), so it can still be asked.
  if (object.handles_expired()) return;  // already gone
  object.destroyed_ = true;
  // Disable, then destroy, parent before children.
  std::vector<Object*> order{&object};
  // Grows while it is walked, giving level order: a root with children A and B, where A has C,
  // yields root, A, B, C.
  for (size_t i = 0; i < order.size(); ++i)
    order.insert(order.end(), order[i]->children_.begin(), order[i]->children_.end());
  for (Object* o : order) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      if (c->live_) {
        c->live_ = false;
        c->on_disable();
      }
    }
  }
  // Starts after the whole hierarchy has been disabled, so no on_destroy() runs beside a component
  // that is still live.
  for (Object* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Skips a component that was already destroyed singly in this sweep and has had its hooks.
      if (c.handles_expired()) continue;
      if (c.awakened_) c.on_destroy();
      c.stop_all_routines();
      cancel_delayed_calls(&c, {}, true);
      c.expire_handles();
    }
  for (Object* o : order) {
    // Systems are told while the object's own handles still work, though those of its components
    // have expired.
    for (System* s : systems_) s->object_destroyed(*o);
    if (o->tag_ != kUntaggedId && o->tag_ < tagged_.size()) erase_sorted(tagged_[o->tag_], o);
    o->expire_handles();
  }
  // Only the top object is unlinked; the links below it lead to objects that go with it.
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  object.moved();
  lists_dirty_ = true;
}

}  // namespace engine
