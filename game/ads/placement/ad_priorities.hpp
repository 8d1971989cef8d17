#pragma once
// AdsIds_Seawick's process-wide values: the order in which a game-end placement tries the
// networks (read from remote settings at start-up) and the count of placements reached.
#include <cstdint>

#include "engine/core/process_resets.hpp"

struct AdPriorities {
  inline static int32_t AdPriority0 = 0;
  inline static int32_t AdPriority1 = 1;
  inline static int32_t AdPriority2 = 2;
  inline static int32_t AdPriority3 = 3;
  inline static int32_t AdPriority4 = 4;
  inline static int32_t adsCount = 0;
};

inline const bool kAdPrioritiesResets = engine::register_process_reset([] {
  AdPriorities::AdPriority0 = 0;
  AdPriorities::AdPriority1 = 1;
  AdPriorities::AdPriority2 = 2;
  AdPriorities::AdPriority3 = 3;
  AdPriorities::AdPriority4 = 4;
  AdPriorities::adsCount = 0;
});
