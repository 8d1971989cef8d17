#include "game/menu/sound_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/platform.hpp"

namespace {
constexpr const char* kSettings = "settings/sound_manager.json";
}

void SoundManager::awake() {
  if (instance && instance.get() != this) {
    world().destroy(object());
    return;
  }
  instance = this;
  object().keep_across_scenes();
}

void SoundManager::PlayOneShotClip(const Clip& clip) {
  ++oneShotsPlayed;
  lastOneShot = clip ? clip->name() : std::string();
  if (clip && soundsAudioSource) soundsAudioSource->PlayOneShot(clip, 1.0f);
}

void SoundManager::StopOneShotClip() {
  if (soundsAudioSource) soundsAudioSource->Stop();
}

void SoundManager::SetSoundFx(float volume) {
  if (soundsAudioSource) soundsAudioSource->set_volume(volume);
}

void SoundManager::SetMusicFx(float volume) {
  if (bgAudioSource) bgAudioSource->set_volume(volume);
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
  if (!audio || !paths) return;
  std::string failure;
  auto text = engine::read_all_text(paths->content_dir / kSettings, &failure);
  nlohmann::json clips = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!clips.is_object()) {
    engine::log_error(std::string(kSettings) + ": " + (text ? "not a JSON object" : failure) + "; the menus play no sounds");
    return;
  }
  const std::pair<const char*, SoundManager::Clip*> fields[] = {
      {"buttonClickClip", &manager.buttonClickClip}, {"coinPopClip", &manager.coinPopClip},
      {"coinPickClip", &manager.coinPickClip},       {"nitroPickClip", &manager.nitroPickClip},
      {"explosionClip", &manager.explosionClip},     {"purchaseClip", &manager.purchaseClip},
      {"levelCompleteClip", &manager.levelCompleteClip}, {"coinsCounting", &manager.coinsCounting},
      {"bipClip", &manager.bipClip},                 {"beepClip", &manager.beepClip}};
  for (auto [key, clip] : fields) {
    if (!clips.contains(key)) continue;
    if (!clips[key].is_string()) {
      engine::log_error(std::string(kSettings) + ": /" + key + ": expected a clip name");
      continue;
    }
    *clip = audio->clip(clips[key].get<std::string>());
    if (!*clip) engine::log_error(std::string(kSettings) + ": /" + key + ": no clip \"" + clips[key].get<std::string>() + "\"");
  }
}
