/*
 * Turns SDL key events into axis values, button presses and a few one-shot requests. The
 * constructor resolves the bound key names to scancodes; handle then takes each event, reads the
 * axis table and those buttons, and writes to Input. Pause, submit and navigation are kept in
 * members until a take call hands them over and clears them. The state of the axis keys is kept
 * between events, since an axis is worked out from its keys together.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>

#include "engine/input/input.hpp"

namespace engine {

namespace {

struct AxisKey {
  SDL_Scancode key;
  const char* axis;
  float value;
};
constexpr std::array<AxisKey, 12> kAxisKeys{{
    {SDL_SCANCODE_W, "Vertical", 1},
    {SDL_SCANCODE_S, "Vertical", -1},
    {SDL_SCANCODE_UP, "Vertical", 1},
    {SDL_SCANCODE_DOWN, "Vertical", -1},
    {SDL_SCANCODE_A, "Horizontal", -1},
    {SDL_SCANCODE_D, "Horizontal", 1},
    {SDL_SCANCODE_LEFT, "Horizontal", -1},
    {SDL_SCANCODE_RIGHT, "Horizontal", 1},
    {SDL_SCANCODE_Q, "BowThruster", -1},
    {SDL_SCANCODE_E, "BowThruster", 1},
    {SDL_SCANCODE_Z, "SternThruster", -1},
    {SDL_SCANCODE_C, "SternThruster", 1},
}};

}  // namespace

bool is_key_name(std::string_view name) {
  // The view need not end in a null, which SDL needs, hence the copy.
  return SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

KeyboardSource::KeyboardSource(const InputBindings& bindings) {
  for (const auto& binding : bindings.keys)
    if (const SDL_Scancode key = SDL_GetScancodeFromName(binding.device_button.c_str()); key != SDL_SCANCODE_UNKNOWN)
      buttons_.emplace_back(int(key), binding.button);
}

bool KeyboardSource::handle(const SDL_Event& event, Input& input) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDL_Scancode key = event.key.keysym.scancode;
  const bool down = event.type == SDL_KEYDOWN;
  // A repeat counts as handled but changes nothing, whether or not the key is mapped.
  if (down && event.key.repeat) return true;
  bool mapped = false;
  if (down) {
    switch (key) {
      case SDL_SCANCODE_ESCAPE:
        pause_ = true;
        mapped = true;
        break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        submit_ = true;
        mapped = true;
        break;
      // The arrows are marked as mapped further down, by their rows in the axis table.
      case SDL_SCANCODE_UP: navigation_ = Vec2{0, -1}; break;
      case SDL_SCANCODE_DOWN: navigation_ = Vec2{0, 1}; break;
      case SDL_SCANCODE_LEFT: navigation_ = Vec2{-1, 0}; break;
      case SDL_SCANCODE_RIGHT: navigation_ = Vec2{1, 0}; break;
      default: break;
    }
  }
  for (const auto& binding : kAxisKeys) {
    if (binding.key != key) continue;
    mapped = true;
    if (held_[key] == down) break;
    held_[key] = down;
    // The axis is the sum of its held keys: both directions held cancel out.
    float value = 0.0f;
    // W and Up held give 2, clamped to 1; S pressed as well still leaves 1.
    for (const auto& other : kAxisKeys)
      if (std::string_view(other.axis) == binding.axis && held_[other.key]) value += other.value;
    input.set_axis(binding.axis, std::clamp(value, -1.0f, 1.0f), InputSource::Keyboard);
    break;
  }
  for (const auto& [code, button] : buttons_) {
    if (code != key) continue;
    mapped = true;
    if (down)
      input.press(button);
    else
      input.release(button);
  }
  return mapped;
}

bool KeyboardSource::take_pause_request() { return std::exchange(pause_, false); }
bool KeyboardSource::take_submit() { return std::exchange(submit_, false); }
std::optional<Vec2> KeyboardSource::take_navigation() { return std::exchange(navigation_, std::nullopt); }

}  // namespace engine
