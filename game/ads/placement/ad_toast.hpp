#pragma once
// The short toast the advert components show; nothing where the world has no toasts.
#include <string>

#include "engine/ui/ui.hpp"

inline void ShowAdToast(engine::World& world, std::string text) {
  if (auto* toasts = world.service<engine::ui::Toasts>()) toasts->show(std::move(text));
}
