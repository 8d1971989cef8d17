#pragma once
// SelectionCamMovemoment: the boat-selection stage camera. It orbits the shown boat slowly
// on its own, and a one-finger drag outside the interface takes the turn over (faster, in
// the finger's direction) while the view narrows toward 50 degrees. On screens narrower than
// 16:9 it stands farther back, so the boat keeps its share of the width.
#include "engine/core/core.hpp"

class SelectionCamMovemoment : public engine::Component {
 public:
  engine::Handle<engine::Object> vehicleRoot;
  float cameraRotateSpeed = 5.0f;
  float x = 0.0f;  // orbit step in degrees per frame, smoothed

  void update() override;

 private:
  float distance_ = 0.0f;  // from the turntable at 16:9, taken from where the camera starts
};
