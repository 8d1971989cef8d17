#pragma once
// Weak handles: a Handle<T> reads as empty once its target is destroyed, so a static
// "Instance" held in one scene is automatically "none" after that scene is unloaded.
//
// Every trackable owns a slot of one process-wide table of generations. A handle keeps
// the target's address, its slot and the generation it saw; the slot's generation moves
// on when the target is destroyed, so reading a handle is one comparison on a dense
// table, with no reference count to touch when handles are copied.
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {
// The table's chunks never move once made, so a handle read on one thread never races a
// growth on another; slots are taken and given back under a lock.
inline constexpr uint32_t kLifeChunkBits = 12;
inline constexpr uint32_t kLifeChunkSize = 1u << kLifeChunkBits;
inline constexpr uint32_t kLifeChunks = 1u << 14;  // 67 million live trackables at most
extern std::atomic<uint32_t>* life_chunks[kLifeChunks];

inline uint32_t life_generation(uint32_t slot) {
  return life_chunks[slot >> kLifeChunkBits][slot & (kLifeChunkSize - 1)].load(std::memory_order_relaxed);
}
// A free slot; generation gets the generation it holds now.
uint32_t acquire_life_slot(uint32_t& generation);
// Moves the slot's generation on: every handle of its last owner reads empty.
void expire_life_slot(uint32_t slot);
// Gives the slot back for reuse (its generation moves on first).
void release_life_slot(uint32_t slot);
}  // namespace detail

// Base of everything a handle can point at.
class Trackable {
 public:
  Trackable() : life_slot_(detail::acquire_life_slot(life_generation_)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { detail::release_life_slot(life_slot_); }

  uint32_t life_slot() const { return life_slot_; }
  uint32_t life_generation() const { return life_generation_; }
  // True once expire_handles() ran: every handle to it reads empty.
  bool handles_expired() const { return detail::life_generation(life_slot_) != life_generation_; }

 protected:
  // Called when the target is destroyed; every handle to it reads empty from then on.
  void expire_handles() {
    if (!handles_expired()) detail::expire_life_slot(life_slot_);
  }

 private:
  uint32_t life_generation_ = 0;
  uint32_t life_slot_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target && !target->handles_expired()) {
      target_ = target;
      slot_ = target->life_slot();
      generation_ = target->life_generation();
    }
  }
  Handle(T& target) : Handle(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const { return target_ && detail::life_generation(slot_) == generation_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
