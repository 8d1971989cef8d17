// Loads libcurl at run time and hands out one table of its functions, or a table of substitutes
// that fail at once. The first call of functions() runs open_library(), which fills the table slot
// by slot through find(). The result is all or nothing: one missing symbol rejects the whole
// library. The define keeps the header's curl_* macros out of this file.
#define SEAWICK_CURL_LIBRARY_ITSELF 1
#include "engine/platform/curl_library.hpp"

#include <dlfcn.h>

#include <string>

#include "engine/core/log.hpp"

namespace engine::curl_library {
namespace {

// What each call gives where libcurl could not be opened.
CURLcode no_global_init(long) { return CURLE_FAILED_INIT; }
CURL* no_easy_init() { return nullptr; }
CURLcode no_easy_setopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode no_easy_getinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
const char* no_easy_strerror(CURLcode) { return "libcurl is not available"; }
void no_easy_cleanup(CURL*) {}
void no_free(void*) {}
CURLU* no_url() { return nullptr; }
CURLUcode no_url_set(CURLU*, CURLUPart, const char*, unsigned int) { return CURLUE_OUT_OF_MEMORY; }
CURLUcode no_url_get(CURLU*, CURLUPart, char**, unsigned int) { return CURLUE_OUT_OF_MEMORY; }
void no_url_cleanup(CURLU*) {}
CURLM* no_multi_init() { return nullptr; }
CURLMcode no_multi_handle(CURLM*, CURL*) { return CURLM_BAD_HANDLE; }
// Zeroes the count so that a caller looping until nothing is running stops.
CURLMcode no_multi_perform(CURLM*, int* running) {
  if (running) *running = 0;
  return CURLM_BAD_HANDLE;
}
CURLMsg* no_multi_info_read(CURLM*, int* left) {
  if (left) *left = 0;
  return nullptr;
}
CURLMcode no_multi_poll(CURLM*, curl_waitfd[], unsigned int, int, int*) { return CURLM_BAD_HANDLE; }
CURLMcode no_multi_wakeup(CURLM*) { return CURLM_BAD_HANDLE; }
CURLMcode no_multi_cleanup(CURLM*) { return CURLM_BAD_HANDLE; }

// Filled by position, so the order must match Functions. Wakeup and cleanup share a signature, and
// swapping them would still compile; no_multi_handle serves both add and remove.
constexpr Functions kUnavailable{no_global_init,     no_easy_init,  no_easy_setopt,  no_easy_getinfo, no_easy_strerror,
                                 no_easy_cleanup,    no_free,       no_url,          no_url_set,      no_url_get,
                                 no_url_cleanup,     no_multi_init, no_multi_handle, no_multi_handle, no_multi_perform,
                                 no_multi_info_read, no_multi_poll, no_multi_wakeup, no_multi_cleanup};

// F is deduced from the slot, which gives the untyped symbol address its signature.
template <class F>
bool find(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

Functions open_library() {
  // RTLD_NOW resolves the library's own symbols here, so a broken dependency fails now and not in
  // a later call.
  void* library = dlopen(SEAWICK_LIBCURL_NAME, RTLD_NOW | RTLD_LOCAL);
  Functions f{};
  // Stops at the first failure, so dlerror() below describes that one.
  const bool found =
      library && find(library, "curl_global_init", f.global_init) && find(library, "curl_easy_init", f.easy_init) &&
      find(library, "curl_easy_setopt", f.easy_setopt) && find(library, "curl_easy_getinfo", f.easy_getinfo) &&
      find(library, "curl_easy_strerror", f.easy_strerror) && find(library, "curl_easy_cleanup", f.easy_cleanup) &&
      find(library, "curl_free", f.free) && find(library, "curl_url", f.url) &&
      find(library, "curl_url_set", f.url_set) && find(library, "curl_url_get", f.url_get) &&
      find(library, "curl_url_cleanup", f.url_cleanup) && find(library, "curl_multi_init", f.multi_init) &&
      find(library, "curl_multi_add_handle", f.multi_add_handle) &&
      find(library, "curl_multi_remove_handle", f.multi_remove_handle) &&
      find(library, "curl_multi_perform", f.multi_perform) &&
      find(library, "curl_multi_info_read", f.multi_info_read) && find(library, "curl_multi_poll", f.multi_poll) &&
      find(library, "curl_multi_wakeup", f.multi_wakeup) && find(library, "curl_multi_cleanup", f.multi_cleanup);
  // The library stays open, since the returned pointers lead into it.
  if (found) return f;
  // Read before dlclose(), which could replace the message; it may be null.
  const char* why = dlerror();
  log_error(std::string("downloads are unavailable: ") + SEAWICK_LIBCURL_NAME + " cannot be opened" +
            (why ? std::string(" (") + why + ")" : std::string()));
  if (library) dlclose(library);
  return kUnavailable;
}

}  // namespace

const Functions& functions() {
  // Initialised once, with concurrent first callers waiting for it. A failed open is kept too and
  // not retried.
  static const Functions opened = open_library();
  return opened;
}

}  // namespace engine::curl_library
