#pragma once
// The world: every object of the running game, the scene registry, time, routines,
// delayed calls, the random source and the services (physics, input, store, ...).
//
// One frame (step) runs, in order:
//   1. systems' frame_begin (input sampling)
//   2. components enabled since the last frame join the tick lists; their start() runs
//   3. as many physics steps as game time asks: fixed_update, then systems' fixed_step
//   4. update, then systems' after_update (batches the components queued while updating)
//   5. delayed calls that are due, then routines waiting on frames, seconds or conditions
//   6. late_update
//   7. systems' frame_end (drawing)
//   8. routines waiting for the end of the frame
//   9. objects and components whose destruction was asked are destroyed (on_disable, then
//      on_destroy); a requested scene load happens
// Objects created during a frame start on the next one; destruction never happens while a
// list is being walked.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"

namespace engine {

class World;

// A service that also takes part in the frame (physics, input, rendering, ...).
class System {
 public:
  virtual ~System() = default;
  virtual void frame_begin(World&) {}
  virtual void fixed_step(World&) {}
  virtual void after_update(World&) {}
  virtual void frame_end(World&) {}
  virtual void object_tag_changed(Object&, std::string_view /*old_tag*/) {}
  virtual void object_destroyed(Object&) {}
  virtual void scene_loaded(World&) {}
};

using SceneBuilder = std::function<void(World&)>;
// A template fills a freshly created root object (components, children).
using Template = std::function<void(Object&)>;

struct WorldConfig {
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects.
  Object& create(std::string name, Object* parent = nullptr);
  Object& spawn(const Template& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr, std::string name = "");
  // Spawns a registered template by name; nullptr (and an error line) when unknown.
  Object* spawn(std::string_view template_name, Vec3 position, Quat rotation, Object* parent = nullptr);
  void register_template(std::string name, Template tmpl);
  bool has_template(std::string_view name) const;
  // A copy of the registered template, e.g. to register an extended one under the same
  // name; empty when unknown.
  Template find_template(std::string_view name) const;
  void destroy(Object& object, float delay_seconds = 0.0f);
  void destroy(Component& component);

  // Queries (destroyed objects are never returned).
  std::vector<Object*> find_with_tag(std::string_view tag) const;  // active only, creation order; never "Untagged"
  Object* find_first_with_tag(std::string_view tag) const;
  Object* find_path(std::string_view path) const;  // "Root/Child/Leaf", any activation
  std::vector<Object*> find_active_named(std::string_view name) const;
  template <class T>
  T* find_component() const;  // first live component of type T on an active object
  template <class T>
  std::vector<T*> find_components() const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> roots() const;

  // Scenes. A load asked during a frame happens at its end; outside a frame at once.
  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const;
  bool load_scene(std::string_view name);
  void reload_scene();
  const std::string& scene_name() const { return scene_name_; }
  // Objects created inside a build scope are awakened together when it closes.
  void begin_build() { ++build_depth_; }
  void end_build();

  // Time and the frame.
  const Time& time() const { return time_; }
  void set_time_scale(float scale) { time_.time_scale = scale < 0 ? 0 : scale; }
  void set_fixed_delta_time(float seconds) { time_.fixed_delta_time = seconds; }
  void step(double unscaled_seconds);
  bool in_frame() const { return in_frame_; }

  // The battle's random source: only the simulation draws from it.
  Random& random() { return random_; }
  // A new source for a presentation (adverts, promotions, effects), independent of random():
  // the n-th stream made for a purpose gets the same draws in every run with this seed.
  Random new_random_stream(std::string_view purpose);
  detail::Scheduler& scheduler() { return scheduler_; }

  // Services, one per type, owned by the world and destroyed after every object.
  template <class T>
  T& set_service(std::unique_ptr<T> service);
  template <class T, class... Args>
  T& emplace_service(Args&&... args) {
    return set_service(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <class T>
  T* service() const;
  // The service a system or component cannot do without. The program installs every such
  // service before the first scene; one used before it was installed is a programming
  // error: an error line names it (`what`) and the program stops.
  template <class T>
  T& installed(std::string_view what) const;

 private:
  [[noreturn]] static void service_missing(std::string_view what);
  friend class Object;
  friend class Component;

  struct DelayedCall {
    Handle<Component> owner;
    const Component* owner_key;
    std::string name;
    double due;
    float repeat;
    uint64_t sequence;
    std::function<void(Component&)> call;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Handle<Object> target;
    double due;
  };

  void attached(Object& object, Component& component);
  void refresh_activation(Object& object);
  void refresh_component(Component& component, bool object_active);
  void tag_changed(Object& object, TagId old_tag);
  // The objects carrying a tag, by id; nullptr for "Untagged" and tags nobody carries.
  const std::vector<Object*>* tagged(std::string_view tag) const;
  void register_pending_components();
  void run_starts();
  enum class Hook { Update, LateUpdate, FixedUpdate };
  void tick(const std::vector<Component*>& list, Hook hook);
  void run_delayed_calls();
  void process_delayed_destroys();
  void sweep();
  void destroy_hierarchy_now(Object& object);
  void destroy_component_now(Component& component);
  void perform_scene_load(const std::string& name);
  void add_delayed_call(DelayedCall call);
  void cancel_delayed_calls(const Component* owner, std::string_view name, bool all_names);
  bool has_delayed_call(const Component* owner, std::string_view name) const;

  Time time_;
  double fixed_accumulator_ = 0.0;
  uint64_t seed_;
  Random random_;
  std::map<std::string, uint64_t, std::less<>> streams_made_;  // by purpose
  detail::Scheduler scheduler_{time_};
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::vector<Object*>> tagged_;  // by tag id; "Untagged" is never indexed
  std::vector<Component*> update_list_, late_update_list_, fixed_update_list_;
  std::vector<Component*> pending_register_, start_queue_;
  std::vector<DelayedCall> delayed_calls_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<Object*> destroy_queue_;
  std::vector<Handle<Component>> component_destroy_queue_;
  std::vector<Object*> build_pending_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::map<std::string, Template, std::less<>> templates_;
  std::string scene_name_;
  std::string pending_scene_;
  bool scene_load_requested_ = false;
  std::vector<std::pair<uint32_t, std::shared_ptr<void>>> services_;  // by type id, creation order
  std::vector<System*> systems_;
  uint64_t next_object_id_ = 1;
  uint64_t next_component_sequence_ = 1;
  uint64_t next_call_sequence_ = 1;
  int build_depth_ = 0;
  bool in_frame_ = false;
  bool lists_dirty_ = false;
  bool loading_scene_ = false;
  bool sweeping_ = false;
};

template <class T>
T* World::find_component() const {
  for (auto& o : objects_)
    if (!o->is_destroyed() && o->active_in_hierarchy())
      if (T* c = o->get_component<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> World::find_components() const {
  std::vector<T*> found;
  for (auto& o : objects_)
    if (!o->is_destroyed() && o->active_in_hierarchy())
      for (T* c : o->get_components<T>()) found.push_back(c);
  return found;
}

template <class T>
T& World::set_service(std::unique_ptr<T> service) {
  T& ref = *service;
  const uint32_t type = detail::type_id<T>();
  if (T* old = this->service<T>()) {
    if constexpr (std::is_base_of_v<System, T>) std::erase(systems_, static_cast<System*>(old));
    std::erase_if(services_, [&](const auto& entry) { return entry.first == type; });
  }
  if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&ref);
  services_.emplace_back(type, std::shared_ptr<T>(std::move(service)));
  return ref;
}

template <class T>
T* World::service() const {
  const uint32_t type = detail::type_id<T>();
  for (auto& [key, value] : services_)
    if (key == type) return static_cast<T*>(value.get());
  return nullptr;
}

template <class T>
T& World::installed(std::string_view what) const {
  if (T* found = service<T>()) return *found;
  service_missing(what);
}

inline World& Component::world() const { return object_->world(); }
inline const Time& Component::time() const { return world().time(); }
inline Random& Component::random() const { return world().random(); }

}  // namespace engine
