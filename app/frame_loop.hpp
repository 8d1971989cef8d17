#pragma once
// Runs the window's frames: natively a loop until frame() returns false, then true. In the
// browser it hands frame to the page's animation frames (paused in a background tab) and
// returns false at once: frame, the world and the window must then live on.
#include <functional>

namespace engine {
class World;
namespace render {
class Window;
}
}  // namespace engine

bool RunFrames(engine::World& world, engine::render::Window& window, const std::function<bool()>& frame);
