#include "engine/core/process_resets.hpp"

#include <vector>

namespace engine {

namespace {
// Built on first use, so registrations from any translation unit's static initialisation
// find it ready.
std::vector<ProcessReset>& resets() {
  static std::vector<ProcessReset> registered;
  return registered;
}
}  // namespace

bool register_process_reset(ProcessReset reset) {
  resets().push_back(reset);
  return true;
}

void reset_process_state() {
  for (ProcessReset reset : resets()) reset();
}

}  // namespace engine
