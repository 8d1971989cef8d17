#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/input.hpp"

namespace engine {

TiltSource::TiltSource(Tilt& tilt) : tilt_(tilt) {
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) break;
    }
  tilt_.available = sensor_ != nullptr;
}

TiltSource::~TiltSource() {
  if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

bool TiltSource::handle(const SDL_Event& event) {
  if (event.type != SDL_SENSORUPDATE || !sensor_) return false;
  if (event.sensor.which != SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_))) return false;
  // Gravity along the device's x axis: half of g (about 30 degrees of tilt) is full lock.
  tilt_.steer = std::clamp(event.sensor.data[0] / (SDL_STANDARD_GRAVITY * 0.5f), -1.0f, 1.0f);
  return true;
}

}  // namespace engine
