#pragma once
// PNG and JPEG bytes made on the spot for tests.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

// A width x height RGBA picture whose pixels depend on their position and `seed`.
inline std::vector<uint8_t> test_pixels(int width, int height, int seed = 0) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = uint8_t(x * 8 + seed * 40);
      p[1] = uint8_t(y * 8);
      p[2] = uint8_t(128 + seed);
      p[3] = uint8_t(255 - x);
    }
  return rgba;
}

inline void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), size_t(size));
}

inline std::string png_bytes(int width, int height, int seed = 0) {
  std::string out;
  auto pixels = test_pixels(width, height, seed);
  stbi_write_png_to_func(append_bytes, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

inline std::string jpeg_bytes(int width, int height, int seed = 0) {
  std::string out;
  auto pixels = test_pixels(width, height, seed);
  stbi_write_jpg_to_func(append_bytes, &out, width, height, 4, pixels.data(), 95);
  return out;
}
