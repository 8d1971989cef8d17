#pragma once
// SDL2_mixer, opened when a mixer with a device is first opened rather than when the game
// starts: a headless run (no device) never maps it and the codec libraries it pulls in.
#include <SDL2/SDL_mixer.h>

namespace engine::audio {

struct MixerFunctions {
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_QuerySpec) QuerySpec;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_SetPosition) SetPosition;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_SetPostMix) SetPostMix;
};

// Opens SDL2_mixer on the first call; nullptr (and why) when it cannot be opened, on that
// call and every later one.
const MixerFunctions* mixer_functions(const char** why = nullptr);

}  // namespace engine::audio
