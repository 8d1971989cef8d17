#include "engine/platform/image_decode.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};

template <size_t N>
bool starts_with(std::span<const uint8_t> bytes, const uint8_t (&signature)[N]) {
  return bytes.size() >= N && std::memcmp(bytes.data(), signature, N) == 0;
}

uint32_t big_endian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The bytes a PNG's pixel data inflates to at most: one filter byte and the packed samples of
// each row, plus the extra rows and byte roundings of the seven interlace passes.
uint64_t inflated_bound(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type) {
  const uint64_t channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
  const uint64_t row = (uint64_t(width) * channels * depth + 7) / 8;
  return uint64_t(height) * (row + 1) + 14 * uint64_t(height) + 64;
}

// A PNG is walked chunk by chunk before the decoder sees it: every chunk's length must fit
// in the bytes there are (the decoder reserves what a length claims), the header's sides
// must be within max_side, and the pixel data must not inflate past what those sides hold.
// So the decoder's buffers stay within a few times the image's own size. Empty when the
// bytes may be decoded, else why not.
std::string png_fault(std::span<const uint8_t> bytes, int max_side) {
  size_t at = sizeof kPngSignature;
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colour_type = 0;
  std::vector<uint8_t> pixel_data;
  for (bool first = true;; first = false) {
    if (bytes.size() - at < 12) return "the PNG ends inside a chunk";
    const uint32_t length = big_endian(&bytes[at]);
    const uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - 12)
      return "a PNG chunk claims " + std::to_string(length) + " bytes where " + std::to_string(bytes.size() - at - 12) +
             " are left";
    const uint8_t* data = &bytes[at + 8];
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "the PNG does not start with its header chunk";
      width = big_endian(data);
      height = big_endian(data + 4);
      depth = data[8];
      colour_type = data[9];
      if (width == 0 || height == 0 || width > uint32_t(max_side) || height > uint32_t(max_side))
        return "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds " +
               std::to_string(max_side) + " per side";
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      pixel_data.insert(pixel_data.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += size_t(length) + 12;
  }
  if (pixel_data.empty()) return "the PNG has no pixel data";
  // Inflated into a buffer one byte larger than the bound: filling it means the data
  // inflates beyond what the sides hold.
  const uint64_t bound = inflated_bound(width, height, depth, colour_type);
  if (bound >= uint64_t(INT_MAX) || pixel_data.size() > size_t(INT_MAX)) return "the PNG is too large to decode";
  std::vector<char> inflated(size_t(bound) + 1);
  const int size = stbi_zlib_decode_buffer(inflated.data(), int(inflated.size()),
                                           reinterpret_cast<const char*>(pixel_data.data()), int(pixel_data.size()));
  if (size < 0 || uint64_t(size) > bound)
    return "the PNG's pixel data is damaged or inflates beyond its " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels";
  return {};
}

}  // namespace

std::optional<Image> decode_image(std::span<const uint8_t> bytes) {
  std::string ignored;
  return decode_image(bytes, ignored);
}

std::optional<Image> decode_image(std::span<const uint8_t> bytes, std::string& error, int max_side) {
  auto fail = [&](std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image bytes");
  if (bytes.size() > size_t(INT_MAX)) return fail("image data too large");
  // Only the two formats pictures come in reach the decoder: its readers of the others
  // (PNM, PSD, TGA...) read past the end of a damaged file.
  if (starts_with(bytes, kPngSignature)) {
    if (std::string fault = png_fault(bytes, max_side); !fault.empty()) return fail(fault);
  } else if (!starts_with(bytes, kJpegSignature)) {
    return fail("not an image: neither a PNG nor a JPEG");
  }
  int length = int(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return fail(std::string("not an image: ") + stbi_failure_reason());
  if (width <= 0 || height <= 0 || width > max_side || height > max_side)
    return fail("image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds " +
                std::to_string(max_side) + " per side");
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) return fail(std::string("cannot decode image: ") + stbi_failure_reason());
  Image image;
  image.width = width;
  image.height = height;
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
