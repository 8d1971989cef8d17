/*
 * Puts the fixed notice on the world's toasts for five seconds.
 */
#include "game/state/progress_warning.hpp"

#include "engine/ui/ui.hpp"

namespace {
constexpr float kToastSeconds = 5.0f;
}

void ShowProgressNotSaved(engine::World& world) {
  engine::ui::Toasts::of(world).show(kProgressNotSavedToast, kToastSeconds);
}
