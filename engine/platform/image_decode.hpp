#pragma once
// PNG and JPEG decoding from bytes (stb_image) into the engine's RGBA image, and sprites
// made from an image. Implemented: PNG and JPEG, always decoded to 4 channels; any other
// format is refused before decoding. Not implemented: writing images, animated formats.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/image.hpp"

namespace engine {

// Nothing (and the reason in `error`) for bytes that are not an image, or an image with a
// side longer than max_side, which is refused before any pixel is decoded. A PNG's chunk
// lengths and the size its pixel data inflates to are checked first too, so no input makes
// the decoder reserve more than a few times max_side x max_side pixels.
std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string& error, int max_side = 4096);
// The same for callers that only need the image.
std::optional<Image> decode_image(std::span<const uint8_t> bytes);

// A sprite covering the whole image.
Sprite make_sprite(std::shared_ptr<const Image> image, Vec2 pivot, float pixels_per_unit, std::string name = "");

}  // namespace engine
