/*
 * Decodes an encoded image held in memory to RGBA pixels and wraps an image in a Sprite. The
 * dimensions are checked against the limit before the full decode, and each refusal goes through
 * one helper that fills the optional error text.
 */
#include "engine/platform/image_decode.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string* error, int max_side) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image bytes");
  // stb_image takes the length as an int, so the size must fit before it is narrowed.
  if (bytes.size() > size_t(INT_MAX)) return fail("image data too large");
  int length = int(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return fail(std::string("not an image: ") + stbi_failure_reason());
  if (width <= 0 || height <= 0 || width > max_side || height > max_side)
    return fail("image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds " +
                std::to_string(max_side) + " per side");
  // The final 4 forces RGBA output, while channels still receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) return fail(std::string("cannot decode image: ") + stbi_failure_reason());
  Image image;
  image.width = width;
  image.height = height;
  // Widening to size_t comes before multiplying, since 65536 x 65536 x 4 does not fit in an int.
  image.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return image;
}

Sprite make_sprite(std::shared_ptr<const Image> image, Vec2 pivot, float pixels_per_unit, std::string name) {
  Sprite sprite;
  sprite.name = std::move(name);
  sprite.image = std::move(image);
  sprite.pivot = pivot;
  sprite.pixels_per_unit = pixels_per_unit;
  return sprite;
}

}  // namespace engine
