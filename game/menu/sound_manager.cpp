/*
 * Keeps one SoundManager reachable through the static instance handle and plays the menus' sounds
 * through it. EnsureSoundManager builds the object with two audio sources and fills its clips from
 * a JSON file; PlayClick and PlayMenuMusic look the instance up and do nothing without it. Effects
 * share soundsAudioSource, while the menu music gets a source on an object of its own.
 */
#include "game/menu/sound_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "engine/platform/platform.hpp"

namespace {
constexpr const char* kSettings = "settings/sound_manager.json";
}

void SoundManager::awake() {
  // A later manager returns before it touches instance, so the first one and its loaded clips stay
  // in use.
  if (instance && instance.get() != this) {
    world().destroy(object());
    return;
  }
  instance = this;
  object().keep_across_scenes();
}

// The count and the name change even when there is no clip or source to play, so they can be
// followed in a run without sound; a null clip leaves the name empty.
void SoundManager::PlayOneShotClip(const Clip& clip) {
  ++oneShotsPlayed;
  lastOneShot = clip ? clip->name() : std::string();
  if (clip && soundsAudioSource) soundsAudioSource->play_one_shot(clip, 1.0f);
}

void SoundManager::StopOneShotClip() {
  if (soundsAudioSource) soundsAudioSource->stop();
}

void SoundManager::SetSoundFx(float volume) {
  if (soundsAudioSource) soundsAudioSource->set_volume(volume);
}

// Reaches bgAudioSource only; the source that PlayMenuMusic creates is a separate one.
void SoundManager::SetMusicFx(float volume) {
  if (bgAudioSource) bgAudioSource->set_volume(volume);
}

void PlayMenuMusic(engine::World& world) {
  const SoundManager* sounds = SoundManager::instance.get();
  if (!sounds || !sounds->menuMusicClip) return;
  auto& music = world.create("MenuMusic").add_component<engine::audio::AudioSource>();
  music.clip = sounds->menuMusicClip;
  music.loop = true;
  music.bus = engine::audio::Bus::Music;
  music.play();
}

void PlayClick() {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayOneShotClip(sounds->buttonClickClip);
}

void EnsureSoundManager(engine::World& world) {
  if (SoundManager::instance) return;
  engine::Object& object = world.create("SoundManager");
  auto& manager = object.add_component<SoundManager>();
  manager.bgAudioSource = &object.add_component<engine::audio::AudioSource>();
  manager.soundsAudioSource = &object.add_component<engine::audio::AudioSource>();
  auto* audio = world.service<engine::audio::Audio>();
  auto* paths = world.service<engine::AppPaths>();
  // Without these services the manager remains, with its sources but no clips, and a click is then
  // only counted.
  if (!audio || !paths) return;
  std::vector<std::string> faults;
  engine::data::JsonReader reader(kSettings, faults);
  const auto clips = reader.parse_file(paths->content_dir / kSettings);
  // A file can parse and still hold, say, an array; this adds the fault that faults.front() reads
  // below.
  if (clips && !clips->is_object()) reader.fault("", "expected a JSON object");
  if (!clips || !clips->is_object()) {
    engine::log_error(faults.front() + "; the menus play no sounds");
    return;
  }
  const std::pair<const char*, SoundManager::Clip*> fields[] = {{"buttonClickClip", &manager.buttonClickClip},
                                                                {"coinPopClip", &manager.coinPopClip},
                                                                {"coinPickClip", &manager.coinPickClip},
                                                                {"nitroPickClip", &manager.nitroPickClip},
                                                                {"explosionClip", &manager.explosionClip},
                                                                {"purchaseClip", &manager.purchaseClip},
                                                                {"levelCompleteClip", &manager.levelCompleteClip},
                                                                {"coinsCounting", &manager.coinsCounting},
                                                                {"bipClip", &manager.bipClip},
                                                                {"beepClip", &manager.beepClip},
                                                                {"menuMusicClip", &manager.menuMusicClip}};
  for (auto [key, clip] : fields) {
    std::string name;
    // An absent key is passed over without a fault, while an unreadable value leaves its clip
    // null; either way the remaining clips still load.
    if (reader.absent(*clips, key) || !reader.read(*clips, "", key, name)) continue;
    *clip = audio->clip(name);
    // An unknown clip name is only noted here, so one pass over the file logs all such names
    // together at the end.
    if (!*clip) reader.fault(key, "no clip \"" + name + "\"");
  }
  for (const auto& fault : faults) engine::log_error(fault);
}
