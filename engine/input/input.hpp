#pragma once
// Input: named axes ("Vertical", "Horizontal", ...) and virtual buttons ("Fire1", ...) as the
// game reads them. Device sources (keyboard, gamepad, touch controls) and scripts write here;
// this module does not open devices itself.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

namespace engine {

class Input : public System {
 public:
  // Axis value, 0 when never set. Values hold until changed.
  float axis(std::string_view name) const;
  void set_axis(std::string_view name, float value);

  // Held now.
  bool button(std::string_view name) const;
  // Went down in the current frame (true in exactly one frame per press).
  bool button_down(std::string_view name) const;
  // A press made between frames counts as going down in the next frame.
  void press(std::string_view name);
  void release(std::string_view name);
  // press + release: down for one frame, not held afterwards.
  void tap(std::string_view name);

  void frame_begin(World&) override;

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> down_now_;
  std::set<std::string, std::less<>> down_next_;
  std::set<std::string, std::less<>> release_next_;
  std::set<std::string, std::less<>> release_after_frame_;
};

}  // namespace engine
