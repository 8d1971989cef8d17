#pragma once
// SoundManager: the one sound-effect service of the run. The first one created keeps its
// object across scene loads; any later one (the menu scene builds one each time it loads)
// destroys its own object, so one manager serves every scene.
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"

class SoundManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::audio::AudioClip>;

  inline static engine::Handle<SoundManager> instance;

  engine::Handle<engine::audio::AudioSource> bgAudioSource;
  engine::Handle<engine::audio::AudioSource> soundsAudioSource;
  Clip buttonClickClip, coinPopClip, coinPickClip, nitroPickClip, explosionClip, purchaseClip, levelCompleteClip,
      coinsCounting, bipClip, beepClip;
  Clip menuMusicClip;  // looped while a menu scene is up

  // One-shots played so far and the last one's name: what a player would have heard.
  int32_t oneShotsPlayed = 0;
  std::string lastOneShot;

  void awake() override;

  void PlayOneShotClip(const Clip& clip);
  void StopOneShotClip();
  void SetSoundFx(float volume);
  void SetMusicFx(float volume);
};

// The menus' click: the button-click clip through the live sound manager, if there is one.
void PlayClick();
// Builds the manager (with its two sources and the clips named in
// content/settings/sound_manager.json) unless one already serves the run.
void EnsureSoundManager(engine::World& world);
// The menus' music: a looping source on an object of the scene, so it ends with the menu.
void PlayMenuMusic(engine::World& world);

inline const bool kSoundManagerResets = engine::register_process_reset([] { SoundManager::instance.reset(); });
