#pragma once
// The UI font (DejaVu Sans) baked into one RGBA atlas (white, coverage in alpha) with
// text measuring and line breaking; the renderer uploads the atlas and draws the quads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

struct GlyphQuad {
  Vec2 min, max;        // pixels relative to the pen at the baseline, at the asked size
  Vec2 uv_min, uv_max;  // in the atlas
};

class Font {
 public:
  static constexpr float kBakeSize = 48.0f;
  static constexpr int kAtlasSize = 1024;
  // Loads the first font file that exists among the usual places; nullptr with a message.
  static std::unique_ptr<Font> load_default(std::string& error);
  static std::unique_ptr<Font> load(const std::string& path, std::string& error);

  const std::vector<uint8_t>& atlas_rgba() const { return atlas_; }
  // The centre of an opaque white patch of the atlas, so plain rectangles can share the
  // text's texture (and its draw call); empty when the glyphs left no room for one.
  std::optional<Vec2> white_uv() const { return white_uv_; }
  // Glyph of a code point at `size` pixels, advancing pen_x; false for unknown code points
  // (they advance like a space).
  bool glyph(uint32_t code_point, float size, float& pen_x, GlyphQuad& quad) const;
  float advance(uint32_t code_point, float size) const;
  float measure(std::string_view utf8, float size) const;
  float line_height(float size) const { return size * 1.17f; }
  float ascent(float size) const { return size * ascent_; }
  // Splits text into lines no wider than max_width (words kept whole where they fit).
  std::vector<std::string> wrap(std::string_view utf8, float size, float max_width) const;
  // The largest size from `size` down to `min_size` at which the wrapped text fits a box:
  // no line wider than the box and, when it breaks, no more lines than the box is tall.
  // min_size when none does.
  float fit_size(std::string_view utf8, float size, float min_size, float max_width, float max_height) const;

 private:
  struct Packed {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  std::vector<uint8_t> atlas_;
  std::optional<Vec2> white_uv_;
  std::vector<Packed> chars_;  // code points 32..255
  float ascent_ = 0.76f;
};

// Decodes one UTF-8 code point at i and moves i past it (bad bytes read as '?').
uint32_t next_code_point(std::string_view text, size_t& i);

}  // namespace engine::render
