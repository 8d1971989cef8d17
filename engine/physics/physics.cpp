// The physics service: keeps the Bullet world in step with the objects and runs one Bullet
// step per fixed step of the world.
#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics_impl.hpp"

namespace engine {

using physics_detail::Entry;
using physics_detail::from_bt;
using physics_detail::to_bt;

namespace {

// Compares axis by axis: a shift of 0.00002 on x alone counts, one of 0.000009 on all three axes
// does not.
bool moved(Vec3 a, Vec3 b) { return glm::any(glm::greaterThan(glm::abs(a - b), Vec3(1e-5f))); }
// The dot product of two unit quaternions is the cosine of half the angle between them, so turns
// under roughly a twentieth of a degree are ignored. The absolute value is needed because q and -q
// are the same rotation.
bool turned(Quat a, Quat b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f; }

// Bullet places a body by its centre of mass, the object by its own origin. An unrotated object at
// (10, 0, 0) with its centre at (0, 1, 0) is handed over at (10, 1, 0); pull_from_bullet takes the
// same offset off again.
btTransform body_transform(const Entry& e) {
  Quat r = e.object->rotation();
  Vec3 p = e.object->position();
  if (e.body) p += r * e.body->center_of_mass;
  return btTransform(to_bt(r), to_bt(p));
}

}  // namespace

Physics::Physics(World& world) : impl_(std::make_unique<Impl>()) {
  impl_->world = &world;
  impl_->dynamics.setGravity(btVector3(0, -9.81f, 0));
  // Bullet bounds only the shapes it counts as awake. Shapes without a body and kinematic
  // bodies sleep and are bounded again when their object moves (push_to_bullet,
  // sync_unbodied, prepare_queries).
  impl_->dynamics.setForceUpdateAllAabbs(false);
}

Physics::~Physics() {
  // Bullet's world keeps plain pointers to the collision objects, so they must leave it before the
  // entries that own them are freed.
  for (auto& [id, entry] : impl_->entries) impl_->dynamics.removeCollisionObject(entry->collision.get());
  impl_->entries.clear();
}

Physics& Physics::of(World& world) { return world.installed<Physics>("physics"); }

Vec3 Physics::gravity() const { return from_bt(impl_->dynamics.getGravity()); }
void Physics::set_gravity(Vec3 gravity) {
  impl_->dynamics.setGravity(to_bt(gravity));
  // Setting the world's gravity also overwrites that of its active bodies, so those that opted out
  // are zeroed again.
  for (auto& [id, e] : impl_->entries)
    if (e->body && !e->body->use_gravity) e->rigid()->setGravity(btVector3(0, 0, 0));
}

// Keyed by id, so an object marked several times before a flush is rebuilt once. The handle lets
// the flush notice that the object has gone meanwhile.
void Physics::mark_dirty(Object& object) { impl_->dirty.emplace(object.id(), Handle<Object>(object)); }

void Physics::object_destroyed(Object& object) {
  impl_->dirty.erase(object.id());
  impl_->remove(object.id());
}

void Physics::fixed_step(World& world) {
  const float dt = world.time().fixed_delta_time;
  // Flushing comes first because the later passes follow the entries' component pointers, which a
  // rebuild renews. Pushing before the step and pulling after it lets changes made by hand take
  // part in this step, and bounds are renewed before triggers are dispatched.
  impl_->flush();
  impl_->push_to_bullet();
  // With zero sub-steps allowed, Bullet advances by exactly dt in one go instead of keeping a time
  // remainder of its own.
  impl_->dynamics.stepSimulation(dt, 0, dt);
  impl_->pull_from_bullet(dt);
  impl_->sync_unbodied();
  impl_->refresh_moved_bounds();
  impl_->dispatch_triggers();
}

// ---------------------------------------------------------------------------------------

void Physics::Impl::remove(uint64_t id) {
  auto it = entries.find(id);
  if (it == entries.end()) return;
  // The entry's component pointers may already dangle here (a destroyed component is
  // freed before the next flush): only Bullet's own objects are touched.
  dynamics.removeCollisionObject(it->second->collision.get());
  entries.erase(it);
}

void Physics::Impl::flush() {
  // The set is moved out first, so a mark made while rebuilding lands in the emptied map and waits
  // for the next flush instead of disturbing this loop.
  auto pending = std::move(dirty);
  dirty.clear();
  for (auto& [id, handle] : pending) {
    Object* object = handle.get();
    if (!object || object->is_destroyed()) {
      remove(id);
      continue;
    }
    rebuild(*object);
  }
}

void Physics::Impl::rebuild(Object& object) {
  // Keep the motion of a body whose shape is rebuilt (read from Bullet: the old entry's
  // component may be gone).
  uint64_t old_body = 0;
  Vec3 keep_v{0.0f}, keep_w{0.0f};
  if (auto it = entries.find(object.id()); it != entries.end() && it->second->body) {
    old_body = it->second->body_sequence;
    keep_v = from_bt(it->second->rigid()->getLinearVelocity());
    keep_w = from_bt(it->second->rigid()->getAngularVelocity());
  }
  // Frees the old Bullet body, so its velocities had to be read above. If the object now has no
  // active collider or body, or no shape can be built, it simply stays out of the simulation.
  remove(object.id());

  auto entry = std::make_unique<Entry>();
  entry->object = &object;
  for (auto* c : object.get_components<Collider>())
    if (c->is_active_and_enabled()) entry->colliders.push_back(c);
  for (auto* b : object.get_components<RigidBody>())
    if (b->is_active_and_enabled()) {
      entry->body = b;
      break;
    }
  for (auto* t : object.get_components<TriggerVolume>())
    if (t->is_active_and_enabled()) entry->trigger = true;
  if (entry->colliders.empty() && !entry->body) return;
  if (!physics_detail::build_shape(*entry)) return;

  btTransform pose = body_transform(*entry);
  if (RigidBody* b = entry->body) {
    // Bullet takes a mass of 0 as immovable, which suits kinematic bodies. A dynamic body given 0
    // or less gets 0.0001 instead and so remains dynamic.
    float mass = b->is_kinematic ? 0.0f : std::max(b->mass, 1e-4f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry->compound.get(),
                                                  physics_detail::inertia_of(*entry, mass));
    info.m_startWorldTransform = pose;
    info.m_friction = 0.5f;
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setActivationState(b->is_kinematic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    int flags = rigid->getCollisionFlags();
    if (b->is_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A trigger still takes part in overlap detection but pushes nothing away.
    if (entry->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid->setCollisionFlags(flags);
    // The sequence number tells whether this is the same component as before the rebuild; a
    // replacement starts from its own velocity fields instead.
    if (b->sequence() == old_body) {
      b->velocity_ = keep_v;
      b->angular_velocity_ = keep_w;
    }
    rigid->setLinearVelocity(to_bt(b->velocity_));
    rigid->setAngularVelocity(to_bt(b->angular_velocity_));
    entry->body_sequence = b->sequence();
    entry->built_mass = b->mass;
    entry->built_kinematic = b->is_kinematic;
    entry->built_gravity = b->use_gravity;
    entry->collision = std::move(rigid);
    dynamics.addRigidBody(entry->rigid());
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity.
    if (!b->use_gravity) entry->rigid()->setGravity(btVector3(0, 0, 0));
  } else {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(entry->compound.get());
    co->setWorldTransform(pose);
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    co->setActivationState(ISLAND_SLEEPING);
    entry->collision = std::move(co);
    // Shapes without a body sit in the static group and leave that group out of their mask, so two
    // of them never pair up, while dynamic bodies still meet them.
    dynamics.addCollisionObject(entry->collision.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  // The entry lives on the heap, so this pointer stays valid when its owner is moved into the map
  // below.
  entry->collision->setUserPointer(entry.get());
  entry->pose_position = object.position();
  entry->pose_rotation = object.rotation();
  entries.emplace(object.id(), std::move(entry));
}

void Physics::Impl::push_to_bullet() {
  for (auto& [id, ep] : entries) {
    Entry& e = *ep;
    RigidBody* b = e.body;
    if (!b) continue;
    btRigidBody* rigid = e.rigid();
    // A new mass on a body that stays kinematic is passed over, as Bullet sees 0 for it either
    // way.
    if (b->is_kinematic != e.built_kinematic || (b->mass != e.built_mass && !b->is_kinematic)) {
      // Mass or kind changed (a wreck made heavier, a body frozen): new mass properties.
      float mass = b->is_kinematic ? 0.0f : std::max(b->mass, 1e-4f);
      // Bullet sorts a body into its lists and collision group when it is added, judging by mass
      // and flags, so the body is taken out before these change and added again after.
      dynamics.removeRigidBody(rigid);
      rigid->setMassProps(mass, physics_detail::inertia_of(e, mass));
      int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
      if (b->is_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rigid->setCollisionFlags(flags);
      dynamics.addRigidBody(rigid);
      // The plain setter will not leave DISABLE_DEACTIVATION, so a dynamic body turned kinematic
      // needs the forced one to sleep.
      rigid->forceActivationState(b->is_kinematic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
      e.built_mass = b->mass;
      e.built_kinematic = b->is_kinematic;
      e.built_gravity = !b->use_gravity;  // forces the gravity refresh below
    }
    if (b->use_gravity != e.built_gravity) {
      rigid->setGravity(b->use_gravity ? dynamics.getGravity() : btVector3(0, 0, 0));
      e.built_gravity = b->use_gravity;
    }
    // A kinematic body follows every move of its object, however small; one standing still
    // keeps the pose it was given.
    const bool kinematic_moved = b->is_kinematic &&
                                 (e.object->position() != e.pose_position || e.object->rotation() != e.pose_rotation);
    // A dynamic body is compared with the pose last exchanged, so only a move made outside the
    // simulation teleports it, and the tolerance keeps rounding from doing so.
    if (kinematic_moved || (!b->is_kinematic && (moved(e.object->position(), e.pose_position) ||
                                                 turned(e.object->rotation(), e.pose_rotation)))) {
      btTransform pose = body_transform(e);
      rigid->setWorldTransform(pose);
      rigid->setInterpolationWorldTransform(pose);
      e.pose_position = e.object->position();
      e.pose_rotation = e.object->rotation();
      if (b->is_kinematic) dynamics.updateSingleAabb(rigid);
    }
    // Written only when set through the component; otherwise Bullet's own velocity carries on.
    if (b->velocity_set_) rigid->setLinearVelocity(to_bt(b->velocity_));
    if (b->angular_velocity_set_) rigid->setAngularVelocity(to_bt(b->angular_velocity_));
    b->velocity_set_ = b->angular_velocity_set_ = false;
    if (!b->is_kinematic) {
      rigid->applyCentralForce(to_bt(b->force_));
      rigid->applyTorque(to_bt(b->torque_));
      rigid->applyCentralImpulse(to_bt(b->impulse_));
      rigid->applyTorqueImpulse(to_bt(b->angular_impulse_));
    }
    // Cleared for kinematic bodies too, or forces given to a frozen body would pile up and hit it
    // all at once when it turns dynamic.
    b->force_ = b->torque_ = b->impulse_ = b->angular_impulse_ = Vec3(0.0f);
  }
}

void Physics::Impl::pull_from_bullet(float dt) {
  for (auto& [id, ep] : entries) {
    Entry& e = *ep;
    RigidBody* b = e.body;
    if (!b) continue;
    btRigidBody* rigid = e.rigid();
    if (!b->is_kinematic) {
      const btTransform& t = rigid->getWorldTransform();
      Quat r = from_bt(t.getRotation());
      Vec3 p = from_bt(t.getOrigin()) - r * b->center_of_mass;
      e.object->set_position(p);
      e.object->set_rotation(r);
      // Read back from the object instead of reusing p and r, so a difference left by the setters
      // is not taken for a move at the next push.
      e.pose_position = e.object->position();
      e.pose_rotation = e.object->rotation();
      // Dividing slows the body without ever reversing it, however large the drag: speed 10 with
      // drag 1 and dt 0.02 becomes 10 / 1.02, about 9.8. Negative drag counts as 0.
      btVector3 v = rigid->getLinearVelocity() / (1.0f + std::max(0.0f, b->drag) * dt);
      btVector3 w = rigid->getAngularVelocity() / (1.0f + std::max(0.0f, b->angular_drag) * dt);
      rigid->setLinearVelocity(v);
      rigid->setAngularVelocity(w);
    }
    rigid->clearForces();
    b->velocity_ = from_bt(rigid->getLinearVelocity());
    b->angular_velocity_ = from_bt(rigid->getAngularVelocity());
  }
}

void Physics::Impl::sync_unbodied() {
  for (auto& [id, ep] : entries) {
    Entry& e = *ep;
    if (e.body) continue;
    Vec3 p = e.object->position();
    Quat r = e.object->rotation();
    if (!moved(p, e.pose_position) && !turned(r, e.pose_rotation)) continue;
    // Without a body there is no centre of mass to add, so the object's pose is used as it is.
    e.collision->setWorldTransform(btTransform(to_bt(r), to_bt(p)));
    e.pose_position = p;
    e.pose_rotation = r;
    dynamics.updateSingleAabb(e.collision.get());
  }
}

// Bullet's step bounded every shape where it stood before integrating; only dynamic bodies
// moved since (sync_unbodied bounds the moved shapes without a body). In Bullet's own order,
// as its full pass would.
void Physics::Impl::refresh_moved_bounds() {
  btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (!objects[i]->isStaticOrKinematicObject()) dynamics.updateSingleAabb(objects[i]);
}

void Physics::Impl::prepare_queries() {
  // Queries between steps see shapes added, removed or moved by hand since the last step.
  flush();
  for (auto& [id, ep] : entries) {
    Entry& e = *ep;
    if (!moved(e.object->position(), e.pose_position) && !turned(e.object->rotation(), e.pose_rotation)) continue;
    btTransform pose = body_transform(e);
    e.collision->setWorldTransform(pose);
    if (btRigidBody* rigid = e.rigid()) rigid->setInterpolationWorldTransform(pose);
    // Recording the pose keeps the next push from applying the same move again. Velocities and
    // forces set by hand are left alone here and wait for that push.
    e.pose_position = e.object->position();
    e.pose_rotation = e.object->rotation();
    dynamics.updateSingleAabb(e.collision.get());
  }
}

}  // namespace engine
