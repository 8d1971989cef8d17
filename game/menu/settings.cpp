/*
 * Runs the settings panel: start() shows the stored choices, and operations() offers the handlers
 * by name for the panel's buttons. A changed setting goes through a setter that writes the
 * preference and updates the marks or labels, with quality, sound and the frame-rate cap also sent
 * to the engine. The Prefs service has to be registered before start(), while the renderer and the
 * audio service may be absent.
 */
#include "game/menu/settings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/storage_keeping.hpp"
#include "engine/render/render.hpp"
#include "game/ads/placement/ad_break_comfort.hpp"
#include "game/menu/menu_text.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"

namespace {
// An unset handle is skipped, so a panel without one of its marks still works with the rest.
void SetActive(const engine::Handle<engine::Object>& object, bool on) {
  if (object) object->set_active(on);
}
}  // namespace

void Settings::start() {
  auto& prefs = *world().service<engine::Prefs>();
  // A stored choice outside the panel's shows (and from now on stores) the nearest one.
  qualityLevel = StoredChoice(prefs, pref_keys::QualityLevel, pref_keys::kQualityLevelDefault, 1, 3);
  if (qualityLevel == 3) SetHighQuality();
  if (qualityLevel == 2) SetMediumQuality();
  if (qualityLevel == 1) SetLowQuality();
  // This sets only the picture and the words; the listener's volume is changed in SetSound.
  showSound(StoredFlag(prefs, pref_keys::Sound) ? 1 : 0);
  if (sensitivitySlider) {
    // The order is limits, value, listener: the stored value meets the right limits, and setting
    // it cannot reach SetSensitivity, which would write it back.
    sensitivitySlider->min_value = pref_keys::kControlSensitivityMin;
    sensitivitySlider->max_value = pref_keys::kControlSensitivityMax;
    sensitivitySlider->set_value(prefs.get_float(pref_keys::ControlSensitivity, pref_keys::kControlSensitivityDefault));
    sensitivitySlider->add_listener([this](float value) { SetSensitivity(value); });
  }
  if (deadZoneSlider) {
    deadZoneSlider->min_value = 0.0f;
    deadZoneSlider->max_value = pref_keys::kStickDeadZoneMax;
    deadZoneSlider->set_value(prefs.get_float(pref_keys::StickDeadZone, pref_keys::kStickDeadZoneDefault));
    deadZoneSlider->add_listener([this](float value) { SetDeadZone(value); });
  }
  // The listeners were not attached when the values were set, so the first label texts are made
  // here. A sensitivity of 1.26 is rounded to tenths and reads "1.3x".
  if (sensitivityText && sensitivitySlider)
    sensitivityText->text = FloatText(std::round(sensitivitySlider->value() * 10) / 10) + "x";
  if (deadZoneText && deadZoneSlider)
    deadZoneText->text = std::to_string(std::lround(deadZoneSlider->value() * 100)) + "%";
  // Goes to showFrameRateCap rather than SetFrameRateCap, so the cap is marked and applied without
  // being written or clicked.
  showFrameRateCap(
      pref_keys::ValidFrameRateCap(prefs.get_int(pref_keys::FrameRateCap, pref_keys::kFrameRateCapDefault)));
  showInterstitials();
  showStorageWarning();
  // Schemes are stored as 0 for buttons, 1 for tilt and 2 for steering; the bounds 0 to 2 leave
  // only steering for the last branch.
  const int32_t controls = StoredChoice(prefs, pref_keys::Controls, 0, 0, 2);
  if (controls == 1)
    SetTiltControl();
  else if (controls == 0)
    SetButtonsControl();
  else
    SetSteeringnsControl();
}

// The browser may answer the request to keep its storage while the panel is open.
void Settings::update() { showStorageWarning(); }

// The warning stays hidden where no storage-keeping service exists.
void Settings::showStorageWarning() {
  const auto* keeping = world().service<engine::StorageKeeping>();
  SetActive(storageWarning, keeping && keeping->may_be_cleared());
}

void Settings::applyQuality(int32_t level) {
  qualityLevel = level;
  SetActive(lowQualityImage, level == 1);
  SetActive(mediumQualityImage, level == 2);
  SetActive(highQualityImage, level == 3);
  world().service<engine::Prefs>()->set_int(pref_keys::QualityLevel, level);
  // The panel and the preference count levels from 1, the renderer from 0: level 3 becomes quality
  // 2.
  if (auto* renderer = world().service<engine::render::Renderer>()) renderer->set_quality(level - 1);
  PlayClick();
}

void Settings::SetLowQuality() { applyQuality(1); }
void Settings::SetMediumQuality() { applyQuality(2); }
void Settings::SetHighQuality() { applyQuality(3); }

// Steps down and stops at 1. The second bound matters if qualityLevel was above the range: 7 steps
// to 6 and is applied as 3.
void Settings::DecreaseQuality() {
  qualityLevel = std::max(qualityLevel - 1, 1);
  applyQuality(std::min(qualityLevel, 3));
}

// The mirror of DecreaseQuality: 3 stays 3, and a level that is still below 1 after the step is
// applied as 1.
void Settings::IncreaseQuality() {
  qualityLevel = std::min(qualityLevel + 1, 3);
  applyQuality(std::max(qualityLevel, 1));
}

// Sets the ticks and hovers of all three schemes on each call, which clears the marks of the
// scheme chosen before.
void Settings::showControls(int32_t scheme) {
  SetActive(buttonsTick, scheme == 0);
  SetActive(buttonsHover, scheme == 0);
  SetActive(tiltTick, scheme == 1);
  SetActive(tiltHover, scheme == 1);
  SetActive(steeringTick, scheme == 2);
  SetActive(steeringHover, scheme == 2);
  world().service<engine::Prefs>()->set_int(pref_keys::Controls, scheme);
  PlayClick();
}

void Settings::SetButtonsControl() { showControls(0); }
void Settings::SetTiltControl() { showControls(1); }
void Settings::SetSteeringnsControl() { showControls(2); }

void Settings::showSound(int32_t sound) {
  if (soundImage) soundImage->sprite = sound == 0 ? soundOffSprite : soundOnSprite;
  if (soundLabel) soundLabel->text = sound == 0 ? "Sound off" : "Sound on";
}

void Settings::SetSound() {
  auto& prefs = *world().service<engine::Prefs>();
  // The switch starts from the stored flag, not from what the label shows, and the new 0 or 1
  // serves as both preference and volume.
  const int32_t sound = StoredFlag(prefs, pref_keys::Sound) ? 0 : 1;
  prefs.set_int(pref_keys::Sound, sound);
  if (auto* audio = world().service<engine::audio::Audio>()) audio->set_listener_volume(float(sound));
  showSound(sound);
}

void Settings::Back() { object().set_active(false); }

// Only the label is rounded; the preference keeps the clamped value as the slider gave it.
void Settings::SetSensitivity(float value) {
  value = std::clamp(value, pref_keys::kControlSensitivityMin, pref_keys::kControlSensitivityMax);
  world().service<engine::Prefs>()->set_float(pref_keys::ControlSensitivity, value);
  if (sensitivityText) sensitivityText->text = FloatText(std::round(value * 10) / 10) + "x";
}

// The dead zone is stored as a fraction and worded as a whole percentage, so 0.05 reads "5%".
void Settings::SetDeadZone(float value) {
  value = std::clamp(value, 0.0f, pref_keys::kStickDeadZoneMax);
  world().service<engine::Prefs>()->set_float(pref_keys::StickDeadZone, value);
  if (deadZoneText) deadZoneText->text = std::to_string(std::lround(value * 100)) + "%";
}

// Besides moving the mark this passes the cap to the renderer, which is how start() applies the
// stored one.
void Settings::showFrameRateCap(int32_t fps) {
  SetActive(frameRate30Mark, fps == 30);
  SetActive(frameRate60Mark, fps == 60);
  SetActive(frameRateDisplayMark, fps == 0);
  if (auto* renderer = world().service<engine::render::Renderer>()) renderer->set_frame_rate_cap(fps);
}

void Settings::SetFrameRateCap(int32_t fps) {
  // A value the check would alter, such as 45, is dropped before anything is written.
  if (pref_keys::ValidFrameRateCap(fps) != fps) return;
  world().service<engine::Prefs>()->set_int(pref_keys::FrameRateCap, fps);
  showFrameRateCap(fps);
  PlayClick();
}

void Settings::showInterstitials() {
  if (interstitialsLabel)
    interstitialsLabel->text = AdBreakComfort::SwitchedOff(world()) ? "Adverts between screens: Off"
                                                                    : "Adverts between screens: On";
}

void Settings::SetInterstitials() {
  // The preference records "off", so 1 stops the adverts and 0 brings them back. It is written
  // before showInterstitials(), which asks AdBreakComfort for the state again.
  world().service<engine::Prefs>()->set_int(pref_keys::InterstitialsOff, AdBreakComfort::SwitchedOff(world()) ? 0 : 1);
  showInterstitials();
  PlayClick();
}

// Each entry holds a name, a handler without arguments and one taking a number; SetFrameRateCap
// fills only the last, so one operation serves all the caps. The handlers capture this and must
// not be called after the component is gone.
MenuOperations Settings::operations() {
  return {{"SetLowQuality", [this] { SetLowQuality(); }, {}},
          {"SetMediumQuality", [this] { SetMediumQuality(); }, {}},
          {"SetHighQuality", [this] { SetHighQuality(); }, {}},
          {"DecreaseQuality", [this] { DecreaseQuality(); }, {}},
          {"IncreaseQuality", [this] { IncreaseQuality(); }, {}},
          {"SetButtonsControl", [this] { SetButtonsControl(); }, {}},
          {"SetTiltControl", [this] { SetTiltControl(); }, {}},
          {"SetSteeringnsControl", [this] { SetSteeringnsControl(); }, {}},
          {"SetSound", [this] { SetSound(); }, {}},
          {"Back", [this] { Back(); }, {}},
          {"SetFrameRateCap", {}, [this](int32_t fps) { SetFrameRateCap(fps); }},
          {"SetInterstitials", [this] { SetInterstitials(); }, {}}};
}
