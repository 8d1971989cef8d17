/*
 * Hands out and takes back slots of the generation table that handles compare against. Returned
 * slots are reused before new ones are cut, and the free list and the table's growth share one
 * lock.
 */
#include "engine/core/handle.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::detail {

std::atomic<uint32_t>* life_chunks[kLifeChunks] = {};

namespace {

// Never destroyed: trackables in static storage give their slots back after main.
struct FreeSlots {
  std::mutex lock;
  std::vector<uint32_t> free;
  uint32_t next = 0;
};

FreeSlots& free_slots() {
  static FreeSlots* slots = new FreeSlots;
  return *slots;
}

}  // namespace

uint32_t acquire_life_slot(uint32_t& generation) {
  FreeSlots& slots = free_slots();
  std::lock_guard guard(slots.lock);
  uint32_t slot;
  if (!slots.free.empty()) {
    slot = slots.free.back();
    slots.free.pop_back();
  } else {
    if (slots.next == kLifeChunkSize * kLifeChunks) {
      std::fputs("engine: more live objects and components than handles can track\n", stderr);
      std::abort();
    }
    slot = slots.next++;
    // Slot 5000 lies in chunk 1 at index 904; a chunk is made, zero-filled, when its first slot is
    // taken.
    std::atomic<uint32_t>*& chunk = life_chunks[slot >> kLifeChunkBits];
    if (!chunk) chunk = new std::atomic<uint32_t>[kLifeChunkSize]();
  }
  generation = life_generation(slot);
  return slot;
}

void expire_life_slot(uint32_t slot) {
  life_chunks[slot >> kLifeChunkBits][slot & (kLifeChunkSize - 1)].fetch_add(1, std::memory_order_relaxed);
}

void release_life_slot(uint32_t slot) {
  FreeSlots& slots = free_slots();
  std::lock_guard guard(slots.lock);
  // Must come before the push: the next owner adopts the generation it finds, and handles to the
  // old owner must not match it.
  expire_life_slot(slot);
  slots.free.push_back(slot);
}

}  // namespace engine::detail
