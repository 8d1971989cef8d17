#include "game/menu/stage_framing.hpp"

#include <algorithm>
#include <cmath>

StageFrame FrameOnStage(const engine::render::MeshData& mesh) {
  if (mesh.vertices.empty()) return {};
  engine::Vec3 low = mesh.vertices.front().position, high = low;
  for (const auto& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  const engine::Vec3 middle = 0.5f * (low + high);
  // The turntable shows every side: the longest reach from the middle in x/z is what it holds.
  float reach = 0.0f;
  for (const auto& vertex : mesh.vertices)
    reach = std::max(reach, glm::length(engine::Vec2(vertex.position.x - middle.x, vertex.position.z - middle.z)));
  StageFrame frame;
  // Small boats are enlarged and large ones shrunk, keeping a hint of their size; a tall one
  // is shrunk further so its mast stays under the title.
  if (reach > 0.0f)
    frame.scale = std::min(kStageReach * std::pow(reach / kReferenceReach, 0.25f), kStageMostReach) / reach;
  if (high.y > 0.0f) frame.scale = std::min(frame.scale, kStageHeight / high.y);
  frame.offset = {-middle.x * frame.scale, 0.0f, -middle.z * frame.scale};
  return frame;
}
