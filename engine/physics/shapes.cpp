// Bullet shapes from an object's colliders: one compound per object, one child per collider.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics_impl.hpp"

namespace engine::physics_detail {
namespace {

// The length of each matrix column is the scale along that axis with rotation removed. It is never
// negative, so mirroring is lost.
Vec3 world_scale_of(const Object& object) {
  Mat4 m = object.local_to_world();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

bool finite_positive(float v) { return std::isfinite(v) && v > 0.0f; }

// Bakes the scale into the shape's dimensions. Unusable sizes are logged and give null, which
// build_shape skips.
std::unique_ptr<btCollisionShape> make_shape(const Collider& collider, Vec3 scale) {
  const std::string where = "physics: " + collider.object().path() + ": ";
  switch (collider.kind()) {
    case ShapeKind::Box: {
      // Bullet takes half extents: size 2 at scale 3 gives 3.
      Vec3 half = static_cast<const BoxCollider&>(collider).size * scale * 0.5f;
      if (!finite_positive(half.x) || !finite_positive(half.y) || !finite_positive(half.z)) {
        log_error(where + "box size must be positive");
        return nullptr;
      }
      return std::make_unique<btBoxShape>(to_bt(half));
    }
    case ShapeKind::Sphere: {
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 1)
      // becomes 1.
      float r = static_cast<const SphereCollider&>(collider).radius * std::max({scale.x, scale.y, scale.z});
      if (!finite_positive(r)) {
        log_error(where + "sphere radius must be positive");
        return nullptr;
      }
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeKind::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(collider);
      float r = c.radius * std::max(scale.x, scale.z);
      float h = c.height * scale.y;
      if (!finite_positive(r) || !std::isfinite(h)) {
        log_error(where + "capsule radius must be positive");
        return nullptr;
      }
      // Bullet's height excludes the caps: height 2 with radius 0.5 leaves 1 between the cap
      // centres. A capsule shorter than its two caps is clamped to 0 and acts as a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
    }
    case ShapeKind::ConvexHull: {
      const auto& points = static_cast<const ConvexHullCollider&>(collider).points;
      if (points.size() < 4) {
        log_error(where + "a convex hull needs at least four points");
        return nullptr;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update until all points are in, so recalcLocalAabb must
      // follow.
      for (Vec3 p : points) hull->addPoint(to_bt(p * scale), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      return hull;
    }
  }
  return nullptr;
}

}  // namespace

// The compound only points at its children; entry.shapes owns them and has to live as long as the
// compound is in use.
bool build_shape(Entry& entry) {
  entry.shapes.clear();
  entry.compound = std::make_unique<btCompoundShape>(false, int(entry.colliders.size()));
  Vec3 scale = world_scale_of(*entry.object);
  Vec3 com = entry.body ? entry.body->center_of_mass * scale : Vec3(0.0f);
  std::vector<Collider*> used;
  for (Collider* collider : entry.colliders) {
    auto shape = make_shape(*collider, scale);
    if (!shape) continue;
    // Bullet puts a body's origin at its centre of mass, so children shift the other way. At scale
    // 2, a center y of 1 and a centre of mass y of 0.25 give 2 - 0.5 = 1.5.
    btTransform local(btQuaternion::getIdentity(), to_bt(collider->center * scale - com));
    entry.compound->addChildShape(local, shape.get());
    entry.shapes.push_back(std::move(shape));
    used.push_back(collider);
  }
  // Dropping the skipped colliders keeps child i matched to colliders[i]; otherwise layer_of_child
  // would read the wrong layer.
  entry.colliders = std::move(used);
  // A body is kept even with no shape, while an object without one then has nothing to add.
  return !entry.shapes.empty() || entry.body;
}

btVector3 inertia_of(Entry& entry, float mass) {
  btVector3 inertia(0, 0, 0);
  if (mass <= 0.0f) return inertia;
  if (entry.shapes.empty()) {
    // A body without colliders turns like a small ball rather than not at all.
    float i = 0.4f * mass * 0.25f;
    // This is 2/5 of mass times radius squared for radius 0.5: a mass of 10 gives 1 on each axis.
    return {i, i, i};
  }
  entry.compound->calculateLocalInertia(mass, inertia);
  return inertia;
}

// An index outside the list, such as -1, uses the first collider's layer, or 0 when there are
// none.
uint32_t Entry::layer_of_child(int child) const {
  if (child >= 0 && size_t(child) < colliders.size()) return colliders[size_t(child)]->layer;
  return colliders.empty() ? 0u : colliders.front()->layer;
}

}  // namespace engine::physics_detail
