#include <cmath>

#include "engine/render/render.hpp"

namespace engine::render {

void orbit_about(Object& object, Vec3 pivot, float degrees) {
  const Quat turn = glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0});
  object.set_position(pivot + turn * (object.position() - pivot));
  object.set_rotation(turn * object.rotation());
}

}  // namespace engine::render
