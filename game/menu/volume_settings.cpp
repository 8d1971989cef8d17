/*
 * Keeps the music and effects volumes in the stored preferences and makes the mixer follow them. A
 * slider move writes its value first, then ApplyVolumeSettings reads both values back, so the
 * store is the one source for the mixer. The same function works without the panel.
 */
#include "game/menu/volume_settings.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

namespace {

float Stored(const engine::World& world, std::string_view key, float fallback) {
  const auto* prefs = world.service<engine::Prefs>();
  const float value = prefs ? prefs->get_float(key, fallback) : fallback;
  // Clamping would let a stored NaN through, so a value that is not finite gives way to the
  // fallback first.
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
}

void Show(const engine::Handle<engine::ui::Text>& text, float value) {
  // Rounded to the nearest percent: 0.456 shows as 46%.
  if (text) text->text = std::to_string(std::lround(value * 100)) + "%";
}

}  // namespace

void ApplyVolumeSettings(engine::World& world) {
  auto* audio = world.service<engine::audio::Audio>();
  if (!audio) return;
  audio->set_bus_volume(engine::audio::Bus::Music,
                        Stored(world, pref_keys::MusicVolume, pref_keys::kMusicVolumeDefault));
  audio->set_bus_volume(engine::audio::Bus::Effects,
                        Stored(world, pref_keys::EffectsVolume, pref_keys::kEffectsVolumeDefault));
}

void VolumeSettings::start() {
  const float music = Stored(world(), pref_keys::MusicVolume, pref_keys::kMusicVolumeDefault);
  const float effects = Stored(world(), pref_keys::EffectsVolume, pref_keys::kEffectsVolumeDefault);
  if (musicSlider) {
    // Set before the listener is added, so that showing the stored value does not write it back.
    musicSlider->set_value(music);
    musicSlider->add_listener([this](float value) { SetMusicVolume(value); });
  }
  if (effectsSlider) {
    effectsSlider->set_value(effects);
    effectsSlider->add_listener([this](float value) { SetEffectsVolume(value); });
  }
  Show(musicText, music);
  Show(effectsText, effects);
}

void VolumeSettings::SetMusicVolume(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  world().service<engine::Prefs>()->set_float(pref_keys::MusicVolume, value);
  Show(musicText, value);
  // Reads the preferences again, so the new value must be stored by now.
  ApplyVolumeSettings(world());
}

void VolumeSettings::SetEffectsVolume(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  world().service<engine::Prefs>()->set_float(pref_keys::EffectsVolume, value);
  Show(effectsText, value);
  ApplyVolumeSettings(world());
}
