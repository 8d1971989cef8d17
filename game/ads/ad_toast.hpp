#pragma once
// The short toast the advert components show; nothing where the world has no toasts.
#include <string>

#include "engine/render/render.hpp"

inline void ShowAdToast(engine::World& world, std::string text) {
  if (auto* toasts = world.service<engine::render::Toasts>()) toasts->show(std::move(text));
}
