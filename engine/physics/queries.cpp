// Ray and sphere queries over the Bullet world, filtered by tag, layer and trigger flag.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_impl.hpp"

namespace engine {

using physics_detail::Entry;
using physics_detail::from_bt;
using physics_detail::to_bt;

namespace {

// The tag belongs to the object but the layer to the single collider that was met, so one object
// can be seen through one child shape and missed through another.
bool passes(const QueryFilter& filter, const Entry& e, int child) {
  if (e.trigger && !filter.include_triggers) return false;
  if (filter.ignore && e.object == filter.ignore) return false;
  // Masking with 31 keeps the shift inside the 32 bits of the mask; a collider on layer 3 is
  // tested against bit value 8.
  if (!(filter.layers & (1u << (e.layer_of_child(child) & 31u)))) return false;
  if (filter.tags.empty()) return true;
  return std::find(filter.tags.begin(), filter.tags.end(), e.object->tag()) != filter.tags.end();
}

// Holds the filter by reference, so it must not outlive the call that made it.
struct ClosestFilteredRay : btCollisionWorld::RayResultCallback {
  const QueryFilter& filter;
  btVector3 from, to;
  const Entry* hit = nullptr;
  btVector3 normal;
  ClosestFilteredRay(const QueryFilter& f, btVector3 a, btVector3 b) : filter(f), from(a), to(b) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    auto* e = static_cast<const Entry*>(r.m_collisionObject->getUserPointer());
    // For a compound shape Bullet puts the child's index in m_triangleIndex. Without that
    // information -1 makes layer_of_child fall back to the first collider.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // A rejected shape leaves the closest fraction as it was, so it does not shorten the ray and
    // shapes behind it can still be hit.
    if (!e || !passes(filter, *e, child) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = e;
    normal = normal_in_world ? r.m_hitNormalLocal
                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SphereCollector : btCollisionWorld::ContactResultCallback {
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::vector<Object*> found;
  SphereCollector(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet may also report points that are close but still apart; a positive distance is a gap,
    // so only touching or penetrating shapes count.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may pass the probe on either side of the pair.
    const btCollisionObjectWrapper* other = a->getCollisionObject() == probe ? b : a;
    auto* e = static_cast<const Entry*>(other->getCollisionObject()->getUserPointer());
    if (e && passes(filter, *e, other->m_index)) found.push_back(e->object);
    return 0;
  }
};

}  // namespace

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, const QueryFilter& filter) {
  float length = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away too. An infinite distance would give
  // the ray no usable end point.
  if (!(length > 0.0f) || !(max_distance > 0.0f) || !std::isfinite(max_distance)) return std::nullopt;
  impl_->prepare_queries();
  Vec3 dir = direction / length;
  btVector3 from = to_bt(origin), to = to_bt(origin + dir * max_distance);
  ClosestFilteredRay ray(filter, from, to);
  impl_->dynamics.rayTest(from, to, ray);
  if (!ray.hit) return std::nullopt;
  RayHit hit;
  hit.object = ray.hit->object;
  // The fraction runs from 0 at the origin to 1 at max_distance: a hit at 0.25 of a 40 unit ray is
  // 10 units away.
  hit.distance = ray.m_closestHitFraction * max_distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(from_bt(ray.normal));
  return hit;
}

std::vector<Object*> Physics::overlap_sphere(Vec3 center, float radius, const QueryFilter& filter) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) return {};
  impl_->prepare_queries();
  btSphereShape sphere(radius);
  // The probe is never added to the world; it exists only for this one contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
  SphereCollector collector(filter, &probe);
  impl_->dynamics.contactTest(&probe, collector);
  auto& found = collector.found;
  // One object can be found several times, once per contact point. Sorting by id gives creation
  // order and also puts the repeats side by side, which std::unique needs.
  std::sort(found.begin(), found.end(), [](const Object* x, const Object* y) { return x->id() < y->id(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace engine
