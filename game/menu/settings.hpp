#pragma once
// Settings: the settings panel's stored choices, each written at once and, for quality, sound
// and the frame-rate cap, applied to the engine at once: graphics quality, sound, the control
// scheme, steering sensitivity and the stick's dead zone (both read by the next battle's
// touch controls), the frame-rate cap and the interstitials at the game's breaks. Also
// says when the platform may clear the saved progress (a browser that refused to keep the
// page's storage).
#include <cstdint>
#include <memory>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_operations.hpp"

class Settings : public engine::Component {
 public:
  engine::Handle<engine::Object> lowQualityImage, mediumQualityImage, highQualityImage;
  engine::Handle<engine::Object> buttonsTick, buttonsHover, tiltTick, tiltHover, steeringTick, steeringHover;
  std::shared_ptr<const engine::Sprite> soundOnSprite, soundOffSprite;
  engine::Handle<engine::ui::Image> soundImage;
  engine::Handle<engine::ui::Text> soundLabel;  // the sound button's words, beside its picture
  int32_t qualityLevel = 3;
  engine::Handle<engine::ui::Slider> sensitivitySlider, deadZoneSlider;
  engine::Handle<engine::ui::Text> sensitivityText, deadZoneText;
  // The marks of the frame-rate choices 30, 60 and the display's rate.
  engine::Handle<engine::Object> frameRate30Mark, frameRate60Mark, frameRateDisplayMark;
  engine::Handle<engine::ui::Text> interstitialsLabel;  // "Adverts between screens: On" / "...: Off"
  engine::Handle<engine::Object> storageWarning;        // shown while progress may be cleared

  void start() override;
  void update() override;

  void SetLowQuality();
  void SetMediumQuality();
  void SetHighQuality();
  void DecreaseQuality();
  void IncreaseQuality();
  void SetButtonsControl();
  void SetTiltControl();
  void SetSteeringnsControl();
  void SetSound();
  void Back();
  void SetSensitivity(float value);
  void SetDeadZone(float value);
  // 30, 60 or 0 (the display's rate); any other value changes nothing.
  void SetFrameRateCap(int32_t fps);
  // Turns the interstitials at the breaks off, or on again (rewarded videos stay).
  void SetInterstitials();

  MenuOperations operations();

 private:
  void applyQuality(int32_t level);
  void showControls(int32_t scheme);
  void showSound(int32_t sound);
  void showFrameRateCap(int32_t fps);
  void showInterstitials();
  void showStorageWarning();
};
