#include "engine/platform/image_decode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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
  EXPECT_FALSE(engine::decode_image(as_bytes(garbage), error));
  EXPECT_FALSE(error.empty());
  std::string truncated = png_bytes(32, 32).substr(0, 60);
  EXPECT_FALSE(engine::decode_image(as_bytes(truncated), error));
  EXPECT_FALSE(engine::decode_image({}, error));
  std::string wide = png_bytes(65, 2);
  EXPECT_FALSE(engine::decode_image(as_bytes(wide), error, 64));
  EXPECT_NE(error.find("65 x 2"), std::string::npos) << error;
}

std::vector<uint8_t> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inputs that once made the decoder reserve gigabytes (a 64 x 64 picture whose chunk length
// claims 2 GiB; 16 x 16 pixels whose data inflates to 48 MiB) or read past their end (a
// format the game never ships) are refused by the checks made before decoding, with their reason.
TEST(ImageDecode, inputs_that_once_broke_the_decoder_are_refused_before_decoding) {
  const std::filesystem::path saved = SEAWICK_TEST_FUZZ_DIR "/crashes/image";
  const std::pair<const char*, const char*> cases[] = {
      {"chunk_length_claims_2_gib.png", "a PNG chunk claims 2147483632 bytes where "},
      {"pixel_data_inflates_far_beyond_its_size.png", "the PNG's pixel data is damaged or inflates beyond its 16 x 16"},
      // 13 bytes of a damaged PGM: the decoder's PNM reader read past their end.
      {"damaged_pnm_read_past_its_end.pgm", "neither a PNG nor a JPEG"},
  };
  for (const auto& [file, reason] : cases) {
    const auto bytes = read_file(saved / file);
    ASSERT_FALSE(bytes.empty()) << file;
    std::string error;
    EXPECT_FALSE(engine::decode_image(bytes, error)) << file;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

// The checks pass every picture the game ships (and the seed inputs of the image fuzz target).
TEST(ImageDecode, every_shipped_png_passes_the_checks_and_decodes) {
  int decoded = 0;
  for (const char* folder : {SEAWICK_CONTENT_DIR, SEAWICK_TEST_FUZZ_DIR "/corpus/image"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".png") {
        std::string error;
        EXPECT_TRUE(engine::decode_image(read_file(entry.path()), error)) << entry.path() << ": " << error;
        ++decoded;
      }
  EXPECT_GT(decoded, 10);
}

TEST(ImageDecode, a_sprite_covers_its_image_with_the_given_pivot_and_scale) {
  auto image = std::make_shared<const engine::Image>(*engine::decode_image(as_bytes(png_bytes(4, 4))));
  engine::Sprite sprite = engine::make_sprite(image, {0.5f, 0.5f}, 40.0f, "icon");
  EXPECT_EQ(sprite.image, image);
  EXPECT_EQ(sprite.pixels_per_unit, 40.0f);
  EXPECT_EQ(sprite.pivot, engine::Vec2(0.5f, 0.5f));
}

}  // namespace
