// Image decoding of downloaded icons, behind its size cap.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/platform/image_decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // A small cap keeps each run quick; the cap is checked before any pixel is decoded.
  engine::decode_image(std::span<const uint8_t>(data, size), error, 256);
  return 0;
}
