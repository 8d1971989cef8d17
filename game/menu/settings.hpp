#pragma once
// Settings: the settings panel's stored choices, each written at once and, for quality and
// sound, applied to the engine at once: graphics quality, sound and the control scheme.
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

  void start() override;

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

  MenuOperations operations();

 private:
  void applyQuality(int32_t level);
  void showControls(int32_t scheme);
  void showSound(int32_t sound);
};
