#pragma once
// Private to the physics module: the Bullet world and what each object contributes to it.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/physics.hpp"

namespace engine {
namespace physics_detail {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// One object's share of the Bullet world: its shape and its collision object.
struct Entry {
  Object* object = nullptr;
  RigidBody* body = nullptr;   // null for static, kinematic-by-transform or sensor shapes
  uint64_t body_sequence = 0;  // identifies the body component without reading it
  bool trigger = false;
  std::vector<Collider*> colliders;  // child i of the compound shape is colliders[i]
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> collision;  // a btRigidBody when body is set
  // The pose last written to or read from the object, to notice moves made by hand.
  Vec3 pose_position{0.0f};
  Quat pose_rotation{kIdentityRotation};
  float built_mass = 0.0f;
  bool built_kinematic = false;
  bool built_gravity = true;

  btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(collision.get()) : nullptr; }
  uint32_t layer_of_child(int child) const;
};

// Builds the compound shape of an entry from its colliders; false when it has none usable.
bool build_shape(Entry& entry);
btVector3 inertia_of(Entry& entry, float mass);

struct PairKey {
  uint64_t a, b;  // object ids, a < b
  auto operator<=>(const PairKey&) const = default;
};

// Kinematic bodies are posed by their objects, and every pose is also the one Bullet would
// interpolate from, so the velocity it would work out between the two is zero but for
// rounding: it is set to zero without the work.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar) override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || !body->isKinematicObject()) continue;
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationWorldTransform(body->getWorldTransform());
    }
  }
};

}  // namespace physics_detail

struct Physics::Impl {
  World* world = nullptr;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

  // Keyed by object id: creation order, so iteration is the same on every run.
  std::map<uint64_t, std::unique_ptr<physics_detail::Entry>> entries;
  std::map<uint64_t, Handle<Object>> dirty;
  struct Pair {
    Handle<Object> a, b;
  };
  std::map<physics_detail::PairKey, Pair> pairs;  // trigger overlaps seen after the last step
  std::vector<physics_detail::Entry*> bodies;     // the entries with a body, gathered for the trigger scan

  void flush();
  void remove(uint64_t id);
  void rebuild(Object& object);
  void push_to_bullet();
  void pull_from_bullet(float dt);
  void sync_unbodied();
  void refresh_moved_bounds();
  void prepare_queries();
  void dispatch_triggers();
};

}  // namespace engine
