/*
 * Keeps released objects inactive under their key and hands them out again in place of new ones.
 * Both spawn forms end in reuse_or_make, and release puts an object back on the idle list named by
 * its PooledObject mark. That mark also tells whether the object is in use and whether it came
 * from the pool, and can return it by itself after a lifetime.
 */
#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {

Object* ObjectPool::spawn(std::string_view template_name, Vec3 position, Quat rotation) {
  if (!world_.has_template(template_name)) {
    log_error("object pool: no template named \"" + std::string(template_name) + "\"");
    return nullptr;
  }
  return &reuse_or_make(template_name, nullptr, position, rotation);
}

Object& ObjectPool::spawn(std::string_view key, const Template& tmpl, Vec3 position, Quat rotation) {
  return reuse_or_make(key, &tmpl, position, rotation);
}

Object& ObjectPool::reuse_or_make(std::string_view key, const Template* tmpl, Vec3 position, Quat rotation) {
  auto found = idle_.find(key);
  auto& idle = found != idle_.end() ? found->second : idle_[std::string(key)];
  while (!idle.empty()) {
    Object* object = idle.back().get();
    idle.pop_back();
    if (!object || object->is_destroyed()) continue;  // gone with its scene
    object->set_position(position);
    object->set_rotation(rotation);
    // Position, rotation and mark are set before activation, because enabling starts components
    // that rely on them, such as the release timer or an explosion.
    if (auto* mark = object->get_component<PooledObject>()) mark->in_use = true;
    object->set_active(true);
    return *object;
  }
  std::string pooled_key(key);
  // A template given by name was checked by the caller.
  Object* object = tmpl ? &world_.spawn(*tmpl, position, rotation, nullptr, pooled_key)
                        : world_.spawn(key, position, rotation);
  auto* mark = object->get_component<PooledObject>();
  // A template may already carry the component, with its own lifetime; it is then kept.
  if (!mark) mark = &object->add_component<PooledObject>();
  mark->key = pooled_key;
  mark->in_use = true;
  mark->from_pool = true;
  return *object;
}

void ObjectPool::release(Object& object) {
  auto* mark = object.get_component<PooledObject>();
  // Objects the pool did not make have no idle list to return to, so they are destroyed.
  if (!mark || !mark->from_pool) {
    object.destroy();
    return;
  }
  // A second release is ignored; otherwise the object would be idle twice and be handed to two
  // users.
  if (!mark->in_use || object.is_destroyed()) return;
  mark->in_use = false;
  object.set_active(false);
  idle_[mark->key].push_back(Handle<Object>(object));
}

size_t ObjectPool::idle_count(std::string_view key) const {
  auto it = idle_.find(key);
  return it == idle_.end() ? 0 : it->second.size();
}

void PooledObject::on_enable() {
  // Armed at each enabling, so a reused object gets its full lifetime. Zero or less means no timed
  // release.
  if (lifetime > 0.0f) invoke("release", lifetime, &PooledObject::release);
}

void PooledObject::release() {
  // Without this, the timer of an object released early could fire after its reuse and cut that
  // use short.
  cancel_invoke("release");
  if (auto* pool = world().service<ObjectPool>())
    pool->release(object());
  else
    object().destroy();
}

}  // namespace engine::weapons
