// Trigger volumes: overlaps are measured after the Bullet step for the poses it produced, and
// enter / exit are delivered only once the whole scan is done, outside any Bullet callback.
#include <algorithm>

#include "engine/physics/physics_impl.hpp"

namespace engine {

using physics_detail::Entry;
using physics_detail::PairKey;

namespace {

// Up to this many bodies a trigger's bounds are compared with each body's; beyond it the
// broadphase finds the shapes whose bounds meet them.
constexpr size_t kDirectPartners = 64;

// Collects the entries touching one trigger's shape.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  bool self_has_body;
  std::vector<const Entry*> touched;
  TouchCollector(const btCollisionObject* s, bool has_body) : self(s), self_has_body(has_body) {}
  // Two shapes without a body report nothing to each other: their contact is not worked out.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const auto* other = static_cast<const Entry*>(
        static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    return self_has_body || !other || other->body;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject()
                                                                     : a->getCollisionObject();
    if (auto* e = static_cast<const Entry*>(other->getUserPointer())) touched.push_back(e);
    return 0;
  }
};

void deliver(Object& receiver, Object& other, bool enter) {
  if (receiver.is_destroyed() || other.is_destroyed()) return;
  const auto& components = receiver.components();
  // Index loop: a handler may add components to its own object.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->is_active_and_enabled() || c->is_destroyed()) continue;
    if (enter)
      c->on_trigger_enter(other);
    else
      c->on_trigger_exit(other);
  }
}

bool bounds_meet(const btCollisionObject& a, const btCollisionObject& b) {
  const btBroadphaseProxy* pa = a.getBroadphaseHandle();
  const btBroadphaseProxy* pb = b.getBroadphaseHandle();
  return pa && pb && TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

}  // namespace

// The shapes touching each trigger: a trigger without a body can only report the bodies, and
// a shape touches only if the bounds Bullet keeps for the two meet (the order found in does
// not matter, pairs are sorted by id).
void Physics::Impl::dispatch_triggers() {
  std::map<PairKey, Pair> now;
  bodies.clear();
  for (auto& [id, ep] : entries)
    if (ep->body) bodies.push_back(ep.get());
  for (auto& [id, ep] : entries) {
    Entry& e = *ep;
    if (!e.trigger) continue;
    TouchCollector collector(e.collision.get(), e.body != nullptr);
    if (e.body || bodies.size() > kDirectPartners) {
      dynamics.contactTest(e.collision.get(), collector);
    } else {
      for (Entry* other : bodies)
        if (bounds_meet(*e.collision, *other->collision))
          dynamics.contactPairTest(e.collision.get(), other->collision.get(), collector);
    }
    for (const Entry* other : collector.touched) {
      if (other == &e || (!e.body && !other->body)) continue;
      uint64_t a = e.object->id(), b = other->object->id();
      PairKey key{std::min(a, b), std::max(a, b)};
      Object* first = a < b ? e.object : other->object;
      Object* second = a < b ? other->object : e.object;
      now.emplace(key, Pair{Handle<Object>(first), Handle<Object>(second)});
    }
  }
  std::vector<Pair> exits, enters;
  for (auto& [key, pair] : pairs)
    if (!now.contains(key)) exits.push_back(pair);
  for (auto& [key, pair] : now)
    if (!pairs.contains(key)) enters.push_back(pair);
  pairs = std::move(now);
  for (auto& pair : exits) {
    if (Object* a = pair.a.get(); a && pair.b) deliver(*a, *pair.b, false);
    if (Object* b = pair.b.get(); b && pair.a) deliver(*b, *pair.a, false);
  }
  for (auto& pair : enters) {
    if (Object* a = pair.a.get(); a && pair.b) deliver(*a, *pair.b, true);
    if (Object* b = pair.b.get(); b && pair.a) deliver(*b, *pair.a, true);
  }
}

std::vector<Object*> Physics::overlapping(const Object& trigger_object) const {
  std::vector<Object*> found;
  for (auto& [key, pair] : impl_->pairs) {
    if (key.a == trigger_object.id()) {
      if (Object* o = pair.b.get()) found.push_back(o);
    } else if (key.b == trigger_object.id()) {
      if (Object* o = pair.a.get()) found.push_back(o);
    }
  }
  std::sort(found.begin(), found.end(), [](const Object* x, const Object* y) { return x->id() < y->id(); });
  return found;
}

}  // namespace engine
