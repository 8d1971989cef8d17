#pragma once
// The one reset point for process-wide state: statics that outlive a world (run flags, the
// scene singletons' handles, once-per-run flags) each register how a fresh
// start of the program has them, beside their declaration, and reset_process_state() puts
// them all back. Tests call it between test worlds; the game runs once and never needs to.
// Not for state that belongs to a world: that is a world service and goes with its world.
namespace engine {

using ProcessReset = void (*)();

// Adds a reset. Returns true so that a header can register with an inline variable next to
// the state: `inline const bool kFooResets = engine::register_process_reset([] { ... });`.
bool register_process_reset(ProcessReset reset);

// Runs every registered reset once, in the order they were registered.
void reset_process_state();

}  // namespace engine
