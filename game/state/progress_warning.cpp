/*
 * Shows the unsaved-progress notice as a toast in the given world for five seconds.
 */
#include "game/state/progress_warning.hpp"

#include "engine/render/render.hpp"

namespace {
constexpr float kToastSeconds = 5.0f;
}

void ShowProgressNotSaved(engine::World& world) { engine::render::Toasts::of(world).show(kProgressNotSavedToast, kToastSeconds); }
