#pragma once
// Dense ids for C++ types, and a cache of which component classes are which types, so the
// hot lookups (components by type, services, typed messages) index tables instead of
// comparing type names inside dynamic_cast. Main thread only, like the rest of the world.
#include <cstdint>

namespace engine::detail {

uint32_t new_type_id();

// The same id in every translation unit: a function-local static of an inline template.
template <class T>
uint32_t type_id() {
  static const uint32_t id = new_type_id();
  return id;
}

// Offset from a component's Component subobject to its T subobject, for one (T, concrete
// class) pair; kCastUnknown until the first dynamic_cast has answered.
inline constexpr int32_t kCastUnknown = INT32_MIN;
inline constexpr int32_t kCastNone = INT32_MIN + 1;
int32_t& cast_entry(uint32_t wanted, uint32_t concrete);

}  // namespace engine::detail
