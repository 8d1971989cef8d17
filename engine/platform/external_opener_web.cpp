// Opening an external address in the browser: a new tab by window.open (the page blocks
// nothing it opens on a tap). Under node there is no window; the address is only logged.
#include <emscripten/emscripten.h>

#include "engine/core/log.hpp"
#include "engine/platform/external_opener.hpp"

namespace engine {
namespace {

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, open_in_browser, (const char* address), {
  if (typeof window === 'undefined') return 0;
  window.open(UTF8ToString(address), "_blank", "noopener");
  return 1;
});
// clang-format on

}  // namespace

ExternalOpener::~ExternalOpener() = default;

bool ExternalOpener::open(std::string_view address) {
  const std::string text(address);
  if (open_in_browser(text.c_str()) == 0) {
    log_error("cannot open \"" + text + "\": no browser window");
    return false;
  }
  return true;
}

void ExternalOpener::reap() {}

}  // namespace engine
