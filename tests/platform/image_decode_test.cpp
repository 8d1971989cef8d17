/*
 * Generated PNG and JPEG bytes are decoded and compared with the pixels they were made from,
 * followed by inputs the decoder must refuse with a reason. The last case wraps a decoded image in
 * a sprite.
 */
#include "engine/platform/image_decode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_images.hpp"

namespace {

// The span only borrows the string's bytes, so the string must outlive the use. A temporary
// argument lasts just to the end of the full expression, which is enough for one decode call.
std::span<const uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecode, png_decodes_losslessly_with_alpha) {
  std::string png = png_bytes(12, 7, 1);
  auto image = engine::decode_image(as_bytes(png));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 12);
  EXPECT_EQ(image->height, 7);
  EXPECT_EQ(image->rgba, test_pixels(12, 7, 1));
}

TEST(ImageDecode, jpeg_decodes_close_to_the_original) {
  std::string jpeg = jpeg_bytes(16, 16, 2);
  auto image = engine::decode_image(as_bytes(jpeg));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->rgba.size(), 16u * 16u * 4u);
  auto original = test_pixels(16, 16, 2);
  int worst = 0;
  for (size_t i = 0; i < original.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int(image->rgba[i]) - int(original[i])));
  EXPECT_LE(worst, 24);
  EXPECT_EQ(image->rgba[3], 255);  // JPEG has no alpha: opaque
}

TEST(ImageDecode, bytes_that_are_no_image_or_too_big_are_refused_with_a_reason) {
  std::string error;
  const std::string garbage = "<html>not found</html>";
  EXPECT_FALSE(engine::decode_image(as_bytes(garbage), &error));
  EXPECT_FALSE(error.empty());
  // The cut falls after the 8-byte signature and 25-byte header chunk, so the start still looks
  // like a PNG.
  std::string truncated = png_bytes(32, 32).substr(0, 60);
  EXPECT_FALSE(engine::decode_image(as_bytes(truncated), &error));
  EXPECT_FALSE(engine::decode_image({}, &error));
  // The width is one over the limit of 64 while the height fits.
  std::string wide = png_bytes(65, 2);
  EXPECT_FALSE(engine::decode_image(as_bytes(wide), &error, 64));
  EXPECT_NE(error.find("65 x 2"), std::string::npos) << error;
}

TEST(ImageDecode, a_sprite_covers_its_image_with_the_given_pivot_and_scale) {
  auto image = std::make_shared<const engine::Image>(*engine::decode_image(as_bytes(png_bytes(4, 4))));
  engine::Sprite sprite = engine::make_sprite(image, {0.5f, 0.5f}, 40.0f, "icon");
  EXPECT_EQ(sprite.image, image);
  EXPECT_EQ(sprite.pixels_per_unit, 40.0f);
  EXPECT_EQ(sprite.pivot, engine::Vec2(0.5f, 0.5f));
}

}  // namespace
