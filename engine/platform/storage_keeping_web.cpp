// In the browser: cleared only if the browser answered the page's navigator.storage.persist()
// with a refusal (index.html keeps the answer as Module.storagePersisted).
#include <emscripten/emscripten.h>

#include "engine/platform/storage_keeping.hpp"

namespace engine {
namespace {

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, storage_refused, (),
      { return typeof Module !== 'undefined' && Module.storagePersisted === false ? 1 : 0; });
// clang-format on

}  // namespace

bool PlatformStorageKeeping::may_be_cleared() const { return storage_refused() != 0; }

}  // namespace engine
