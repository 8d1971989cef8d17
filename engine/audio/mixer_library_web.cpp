// The browser build links SDL2_mixer statically (there is nothing to open at run time).
#include "engine/audio/mixer_library.hpp"

namespace engine::audio {

const MixerFunctions* mixer_functions(const char** why) {
  static const MixerFunctions functions{&::Mix_OpenAudio,   &::Mix_QuerySpec,  &::Mix_AllocateChannels,
                                        &::Mix_HaltChannel, &::Mix_CloseAudio, &::Mix_FreeChunk,
                                        &::Mix_LoadWAV_RW,  &::Mix_Volume,     &::Mix_PlayChannelTimed,
                                        &::Mix_SetPosition, &::Mix_Playing,    &::Mix_SetPostMix};
  if (why) *why = "";
  return &functions;
}

}  // namespace engine::audio
