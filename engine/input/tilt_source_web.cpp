// Tilt in the browser: SDL has no sensors here, so the page's devicemotion events give
// gravity along the screen's horizontal axis (the device's axes turned by the screen's
// orientation). Half of g (about 30 degrees of tilt) is full lock, as natively. The page
// asks for the permission some browsers need on the first touch.
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"

namespace engine {
namespace {

EM_BOOL on_motion(int, const EmscriptenDeviceMotionEvent* event, void* user) {
  if (!(event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return 0;
  EmscriptenOrientationChangeEvent orientation{};
  double angle = 0.0;
  if (emscripten_get_orientation_status(&orientation) == EMSCRIPTEN_RESULT_SUCCESS)
    angle = double(orientation.orientationAngle) * M_PI / 180.0;
  const double across = event->accelerationIncludingGravityX * std::cos(angle) -
                        event->accelerationIncludingGravityY * std::sin(angle);
  auto& tilt = *static_cast<Tilt*>(user);
  tilt.available = true;
  tilt.steer = std::clamp(float(across / (double(SDL_STANDARD_GRAVITY) * 0.5)), -1.0f, 1.0f);
  return 0;
}

}  // namespace

TiltSource::TiltSource(Tilt& tilt) : tilt_(tilt) { emscripten_set_devicemotion_callback(&tilt_, 0, on_motion); }

TiltSource::~TiltSource() { emscripten_set_devicemotion_callback(nullptr, 0, nullptr); }

bool TiltSource::handle(const SDL_Event&) { return false; }

}  // namespace engine
