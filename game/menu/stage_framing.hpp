#pragma once
// How large a boat stands on the boat-selection stage: framed by its model's bounds (masts
// and bow included), so every boat fits between the browse arrows and under the title while
// a larger boat still looks a little larger.
#include "engine/render/render.hpp"

struct StageFrame {
  float scale = 1.0f;
  engine::Vec3 offset{0.0f};  // moves the model's middle (in x and z) onto the turntable
};

// On the stage a boat reaching kReferenceReach metres from its middle reaches kStageReach;
// others by the fourth root of their size, never past kStageMostReach, nor higher than
// kStageHeight above the water.
inline constexpr float kReferenceReach = 10.0f;
inline constexpr float kStageReach = 5.5f;
inline constexpr float kStageMostReach = 6.5f;
inline constexpr float kStageHeight = 5.0f;

StageFrame FrameOnStage(const engine::render::MeshData& mesh);
