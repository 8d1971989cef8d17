#pragma once
// Images and sprites as the engine passes them around: RGBA8 pixels, rows top first.
// Decoding from PNG/JPEG bytes lives in the platform module; drawing in the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<const Image> image;  // empty for a plain coloured sprite
  Vec2 pivot{0.5f, 0.5f};              // in 0..1 of the image
  float pixels_per_unit = 100.0f;
};

}  // namespace engine
