#pragma once
// A world with the input services and helpers to run frames.
#include <gtest/gtest.h>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "tests/input/test_bindings.hpp"

class InputWorld : public ::testing::Test {
 protected:
  InputWorld() {
    world.emplace_service<engine::Tilt>();
    world.emplace_service<engine::ui::Toasts>();
    world.emplace_service<engine::UiFocus>();
  }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(1.0 / 60.0);
  }
  // Frames in which the button read as "went down", over the next `count` frames.
  int down_frames(std::string_view button, int count) {
    int downs = 0;
    for (int i = 0; i < count; ++i) {
      frame();
      downs += input.button_down(button) ? 1 : 0;
    }
    return downs;
  }

  engine::World world;
  engine::Input& input = world.emplace_service<engine::Input>();
  engine::Pointers& pointers = world.emplace_service<engine::Pointers>();
  engine::InputBindings& bindings = world.emplace_service<engine::InputBindings>(TestBindings());
};
