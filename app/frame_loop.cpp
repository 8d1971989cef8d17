/*
 * Calls frame repeatedly until it returns false; both references go unused.
 */
#include "app/frame_loop.hpp"

bool RunFrames(engine::World&, engine::render::Window&, const std::function<bool()>& frame) {
  while (frame()) {
  }
  return true;
}
