#pragma once
// CameraShake: the short shake of the battle camera rig that goes with every death. The
// rig's follow component is paused while the rig is being shaken.
#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"

class CameraShake : public engine::Component {
 public:
  inline static engine::Handle<CameraShake> Instance;

  // The camera-follow component that normally moves the rig; optional.
  engine::Handle<engine::Component> cameraMotion;

  void start() override;
  // Runs as a routine of whichever component starts it.
  engine::Routine Shake(float duration, float magnitude);

 private:
  // A shake is presentation: it draws from its own source, never the battle's.
  engine::Random shake_random_;
};

inline const bool kCameraShakeResets = engine::register_process_reset([] { CameraShake::Instance.reset(); });
