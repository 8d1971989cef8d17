#pragma once
// SurfacingLook: a submarine that keeps under the surface, only its sail showing, until the
// player's boat comes within `surfaceRange`, then surfaces to fight, and dives again when the
// boat is gone. Presentation only: the hull's renderer is drawn lower; the unit stays where
// the rules put it.
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class SurfacingLook : public engine::Component {
 public:
  engine::Handle<engine::render::MeshRenderer> hull;
  float divedDepth = 6.0f;      // metres the hull is drawn under when dived
  float surfaceRange = 320.0f;  // metres from the player's boat
  float verticalSpeed = 1.5f;   // metres a second of surfacing or diving

  // 0 surfaced .. 1 dived.
  float Dived() const { return dived_; }

  void start() override;
  void update() override;

 private:
  engine::Handle<engine::Object> player_;
  float dived_ = 1.0f;
};
