/*
 * Opens the mixer library at run time and fills a table of its functions by name. It is all or
 * nothing: one name not found fails the whole open. The outcome and its reason stay in a static
 * for the rest of the process.
 */
#include "engine/audio/mixer_library.hpp"

#include <dlfcn.h>

#include <string>

namespace engine::audio {
namespace {

template <class F>
bool find(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

struct Opened {
  MixerFunctions functions{};
  bool ok = false;
  std::string why;
};

Opened open_library() {
  Opened opened;
  void* library = dlopen(SEAWICK_SDL_MIXER_NAME, RTLD_NOW | RTLD_LOCAL);
  MixerFunctions& f = opened.functions;
  opened.ok = library && find(library, "Mix_OpenAudio", f.OpenAudio) && find(library, "Mix_QuerySpec", f.QuerySpec) &&
              find(library, "Mix_AllocateChannels", f.AllocateChannels) &&
              find(library, "Mix_HaltChannel", f.HaltChannel) && find(library, "Mix_CloseAudio", f.CloseAudio) &&
              find(library, "Mix_FreeChunk", f.FreeChunk) && find(library, "Mix_LoadWAV_RW", f.LoadWAV_RW) &&
              find(library, "Mix_Volume", f.Volume) && find(library, "Mix_PlayChannelTimed", f.PlayChannelTimed) &&
              find(library, "Mix_SetPosition", f.SetPosition) && find(library, "Mix_Playing", f.Playing) &&
              find(library, "Mix_SetPostMix", f.SetPostMix);
  if (!opened.ok) {
    // Read before dlclose, which can replace the pending message; null when no error is pending.
    const char* error = dlerror();
    opened.why = std::string(SEAWICK_SDL_MIXER_NAME) + " cannot be opened" + (error ? std::string(": ") + error : "");
    // Leaves any pointers already found dangling, which is why the table is handed out only when
    // ok is set.
    if (library) dlclose(library);
  }
  return opened;
}

}  // namespace

const MixerFunctions* mixer_functions(const char** why) {
  // Runs once, even with several threads calling first, so a failed open is not retried.
  static const Opened opened = open_library();
  if (why) *why = opened.why.c_str();
  return opened.ok ? &opened.functions : nullptr;
}

}  // namespace engine::audio
