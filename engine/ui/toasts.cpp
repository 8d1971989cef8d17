#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ui {

Toasts& Toasts::of(World& world) { return world.installed<Toasts>("toasts"); }

void Toasts::show(std::string text, float seconds) {
  log_info("Toast: " + text);
  entries_.push_back({std::move(text), seconds, std::nullopt});
}

std::vector<std::string> Toasts::visible(double unscaled_now) {
  // A toast's clock starts when it is first asked for, so one shown during a long frame
  // (a scene build) is still seen for its whole time.
  std::vector<std::string> out;
  std::erase_if(entries_, [&](Entry& e) {
    if (!e.shown_at) e.shown_at = unscaled_now;
    if (unscaled_now - *e.shown_at >= double(e.seconds)) return true;
    out.push_back(e.text);
    return false;
  });
  return out;
}

}  // namespace engine::ui
