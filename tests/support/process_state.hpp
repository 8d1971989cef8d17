#pragma once
// Puts every piece of process-wide state back the way a fresh start of the program has it:
// each static registers its own reset beside its declaration (engine/core/process_resets.hpp).
// Fixtures call it so that one test cannot leak into the next.
#include "engine/core/process_resets.hpp"

inline void ResetProcessState() { engine::reset_process_state(); }

// For a fixture whose members build a world: declared first, it resets before they are made
// and again after they are gone.
struct FreshProcessState {
  FreshProcessState() { ResetProcessState(); }
  ~FreshProcessState() { ResetProcessState(); }
  FreshProcessState(const FreshProcessState&) = delete;
  FreshProcessState& operator=(const FreshProcessState&) = delete;
};
