#pragma once
// The settings panel's music and effects volumes: two sliders stored at once and applied to
// the mixer's two buses, and the stored values applied when a scene starts.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class VolumeSettings : public engine::Component {
 public:
  engine::Handle<engine::ui::Slider> musicSlider, effectsSlider;
  engine::Handle<engine::ui::Text> musicText, effectsText;

  void start() override;
  void SetMusicVolume(float value);
  void SetEffectsVolume(float value);
};

// Sets the mixer's music and effects volumes from the store (a stored value outside 0..1
// reads as the nearest end).
void ApplyVolumeSettings(engine::World& world);
