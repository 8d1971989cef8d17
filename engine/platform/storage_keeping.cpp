/*
 * Native builds answer with a constant; nothing is looked up.
 */
#include "engine/platform/storage_keeping.hpp"

namespace engine {

bool PlatformStorageKeeping::may_be_cleared() const { return false; }

}  // namespace engine
