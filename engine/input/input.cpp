#include "engine/input/input.hpp"

#include <cmath>

namespace engine {

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  const SourceValue* best = &it->second.front();
  for (const SourceValue& v : it->second) {
    const float strength = std::abs(v.value), best_strength = std::abs(best->value);
    if (strength > best_strength || (strength == best_strength && v.changed > best->changed)) best = &v;
  }
  return best->value;
}

void Input::set_axis(std::string_view name, float value, InputSource source) {
  tell(InputEvent::Kind::Axis, name, value, source);
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), std::array<SourceValue, kSources>{}).first;
  SourceValue& slot = it->second[size_t(source)];
  if (slot.value == value && slot.changed != 0) return;  // unchanged: keeps its place among ties
  slot = {value, ++changes_};
}

bool Input::button(std::string_view name) const { return held_.contains(name); }

bool Input::button_down(std::string_view name) const { return down_now_.contains(name); }

void Input::press(std::string_view name) {
  tell(InputEvent::Kind::Press, name);
  // Already down, unless it was let go (a tap whose release is still pending).
  if (held_.contains(name) && !release_next_.contains(name) && !release_after_frame_.contains(name)) return;
  down_next_.emplace(name);
  held_.emplace(name);
  release_next_.erase(std::string(name));
}

void Input::release(std::string_view name) {
  tell(InputEvent::Kind::Release, name);
  // A press and release before the same frame must still be seen going down once.
  if (down_next_.contains(name))
    release_next_.emplace(name);
  else
    held_.erase(std::string(name));
}

void Input::tap(std::string_view name) {
  tell(InputEvent::Kind::Tap, name);
  in_tap_ = true;
  press(name);
  release(name);
  in_tap_ = false;
}

void Input::frame_begin(World&) {
  for (auto& name : release_after_frame_)
    if (!down_next_.contains(name)) held_.erase(name);  // pressed again meanwhile: stays held
  down_now_ = std::move(down_next_);
  down_next_.clear();
  // Tapped between frames: down and held for this one frame, released after it.
  release_after_frame_ = std::move(release_next_);
  release_next_.clear();
}

}  // namespace engine
