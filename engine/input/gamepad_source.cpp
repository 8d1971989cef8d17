/*
 * Turns SDL game-controller events into axis values and virtual button presses on Input, and keeps
 * menu requests aside for the caller. handle takes one event at a time: device events open and
 * close controllers, stick and trigger motion goes through the dead zone into axes, and buttons go
 * first to the bindings and then to the built-in roles. Pause, submit and navigation are latched
 * in members until the matching take call reads and clears them. Trigger and shoulder state is
 * shared by all open controllers.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"

namespace engine {

bool is_gamepad_button_name(std::string_view name) {
  return SDL_GameControllerGetButtonFromString(std::string(name).c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

GamepadSource::GamepadSource(const InputBindings& bindings) {
  // Names SDL does not know are skipped. emplace keeps the first entry, so a second binding of the
  // same controller button has no effect.
  for (const auto& binding : bindings.gamepad)
    if (const auto button = SDL_GameControllerGetButtonFromString(binding.device_button.c_str());
        button != SDL_CONTROLLER_BUTTON_INVALID)
      buttons_.emplace(int(button), binding.button);
}

GamepadSource::~GamepadSource() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

namespace {
// Stick value past the dead zone, rescaled so the edge of the dead zone reads 0.
float shape(int16_t raw) {
  // The clamp matters for -32768, which divides to slightly less than -1.
  const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
  const float magnitude = std::abs(v);
  if (magnitude < GamepadSource::kDeadZone) return 0.0f;
  // Without the rescale the value would jump to 0.15 at the dead zone's edge. A raw 16384 is about
  // 0.5, giving (0.5 - 0.15) / 0.85, about 0.41; full deflection still gives 1.
  return std::copysign((magnitude - GamepadSource::kDeadZone) / (1.0f - GamepadSource::kDeadZone), v);
}
}  // namespace

bool GamepadSource::handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts opens per controller, so closing here drops only the extra reference and the
        // stored pointer stays valid.
        if (open_.contains(id))
          SDL_GameControllerClose(controller);
        else
          open_[id] = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // A removal event carries the instance id, the key of open_, whereas an added event carries
      // a device index.
      auto it = open_.find(event.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        open_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float v = shape(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.set_axis("Horizontal", v, InputSource::Gamepad); return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
          input.set_axis("Vertical", -v, InputSource::Gamepad);
          return true;  // stick up is negative
        case SDL_CONTROLLER_AXIS_RIGHTX: input.set_axis(kCameraLookAxis, v, InputSource::Gamepad); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          // Each event reports one trigger, so both are remembered to form the difference: right 1
          // and left 0.25 give 0.75, and equal pulls cancel to 0.
          triggers_[event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1 : 0] = std::max(v, 0.0f);
          input.set_axis("BowThruster", triggers_[1] - triggers_[0], InputSource::Gamepad);
          return true;
        default: return false;
      }
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const uint8_t button = event.cbutton.button;
      // A binding takes precedence: a bound shoulder, Start or D-pad button never reaches its
      // built-in role below.
      if (auto bound = buttons_.find(button); bound != buttons_.end()) {
        if (down)
          input.press(bound->second);
        else
          input.release(bound->second);
        if (down && button == SDL_CONTROLLER_BUTTON_A) submit_ = true;
        return true;
      }
      if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER || button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        shoulders_[button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ? 1 : 0] = down ? 1.0f : 0.0f;
        input.set_axis("SternThruster", shoulders_[1] - shoulders_[0], InputSource::Gamepad);
        return true;
      }
      // Shoulders needed their release above to return to 0; the roles below act on the press
      // alone.
      if (!down) return false;
      switch (button) {
        case SDL_CONTROLLER_BUTTON_START: pause_ = true; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: navigation_ = Vec2{0, -1}; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: navigation_ = Vec2{0, 1}; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: navigation_ = Vec2{-1, 0}; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: navigation_ = Vec2{1, 0}; return true;
        default: return false;
      }
    }
    default: return false;
  }
}

bool GamepadSource::take_pause_request() { return std::exchange(pause_, false); }
bool GamepadSource::take_submit() { return std::exchange(submit_, false); }
// Holds one direction, so of several D-pad presses between calls the last wins.
std::optional<Vec2> GamepadSource::take_navigation() { return std::exchange(navigation_, std::nullopt); }

}  // namespace engine
