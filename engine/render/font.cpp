/*
 * Bakes a TrueType font into one texture at 48 pixels and answers text layout questions from the
 * glyph table made with it. Drawing and measuring scale the stored numbers to the asked size, so a
 * new size needs no new atlas. Text flows from the UTF-8 decoder into the width sum, line breaking
 * relies on that sum, and size fitting repeats the line breaking at falling sizes. A loaded font
 * is only read afterwards.
 */
#include "engine/render/font.hpp"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {
// Glyph tables are indexed by code point minus kFirst, so U+00E9 (233) sits at 201. Packing,
// drawing and measuring must all use the same range.
constexpr int kFirst = 32;
constexpr int kCount = 224;  // up to U+00FF
}  // namespace

// The caller must pass i < s.size(). Each call moves i by at least one byte, which is what lets
// loops over a text end.
uint32_t next_code_point(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(s[k]); };
  uint8_t c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The high bits of the first byte give the number of bytes that follow; a stray continuation
  // byte gives -1.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return '?';
  }
  // Keeps the payload bits of the first byte: 5, 4 or 3 of them. For C3 A9, C3 leaves 3, and (3 <<
  // 6) | 0x29 makes 233.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + size_t(k) >= s.size() || (byte(i + size_t(k)) & 0xC0) != 0x80) {
      // Skips only the first byte, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      return '?';
    }
    cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

std::unique_ptr<Font> Font::load_default(std::string& error) {
  const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                              "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  // The first path that exists decides the result: if loading it fails, the later ones are not
  // tried.
  for (const char* path : candidates)
    if (std::filesystem::exists(path)) return load(path, error);
  error = "the DejaVu Sans font is missing (install fonts-dejavu-core)";
  return nullptr;
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that cannot be opened reads as empty and is caught before stb_truetype looks at the
  // data. info keeps pointing into ttf, so ttf must live until the metrics are read below.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = path + ": not a readable TrueType font";
    return nullptr;
  }
  std::vector<unsigned char> coverage(size_t(kAtlasSize) * kAtlasSize);
  std::vector<stbtt_packedchar> packed(kCount);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    error = "cannot pack the font atlas";
    return nullptr;
  }
  // Has to come before the packing call. Glyphs get twice the texels in each direction, so atlas
  // rectangles are larger than the quads they fill.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, kFirst, kCount, packed.data());
  // Runs before ok is tested, so the packer's memory is freed on failure too.
  stbtt_PackEnd(&pack);
  if (!ok) {
    error = path + ": the glyphs do not fit the atlas";
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  font->atlas_.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    font->atlas_[i * 4 + 0] = font->atlas_[i * 4 + 1] = font->atlas_[i * 4 + 2] = 255;
    font->atlas_[i * 4 + 3] = coverage[i];
  }
  // A white patch in the bottom right corner, where the packer (filling rows from the top) left
  // no glyph; four texels wide so filtering at its centre sees only white.
  constexpr int kPatch = 4;
  // All 16 texels must be empty; otherwise white_uv_ stays unset and no glyph is overwritten.
  bool corner_free = true;
  for (int y = kAtlasSize - kPatch; y < kAtlasSize; ++y)
    for (int x = kAtlasSize - kPatch; x < kAtlasSize; ++x)
      corner_free &= coverage[size_t(y) * kAtlasSize + size_t(x)] == 0;
  if (corner_free) {
    for (int y = kAtlasSize - kPatch; y < kAtlasSize; ++y)
      for (int x = kAtlasSize - kPatch; x < kAtlasSize; ++x)
        font->atlas_[(size_t(y) * kAtlasSize + size_t(x)) * 4 + 3] = 255;
    // With a 1024 atlas this is 1022, two texels in from the edge.
    const float patch_middle = float(kAtlasSize) - float(kPatch) / 2.0f;
    font->white_uv_ = Vec2{patch_middle / kAtlasSize, patch_middle / kAtlasSize};
  }
  for (auto& p : packed) font->chars_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // descent is negative, so the divisor is the full height that the bake size stands for. An
  // ascent of 1900 and a descent of -500 give 1900 / 2400, about 0.79 of the size.
  font->ascent_ = float(ascent) / float(ascent - descent);
  return font;
}

// On false the quad is left untouched and must not be drawn. The y values are relative to the
// baseline, so the caller adds the line's position.
bool Font::glyph(uint32_t cp, float size, float& pen_x, GlyphQuad& quad) const {
  if (cp < uint32_t(kFirst) || cp >= uint32_t(kFirst + kCount)) {
    pen_x += advance(' ', size);
    return false;
  }
  const Packed& p = chars_[cp - kFirst];
  const float s = size / kBakeSize;
  quad.min = {pen_x + p.xoff * s, p.yoff * s};
  quad.max = {pen_x + p.xoff2 * s, p.yoff2 * s};
  quad.uv_min = {float(p.x0) / kAtlasSize, float(p.y0) / kAtlasSize};
  quad.uv_max = {float(p.x1) / kAtlasSize, float(p.y1) / kAtlasSize};
  pen_x += p.xadvance * s;
  return true;
}

float Font::advance(uint32_t cp, float size) const {
  if (cp < uint32_t(kFirst) || cp >= uint32_t(kFirst + kCount)) cp = ' ';
  return chars_[cp - kFirst].xadvance * size / kBakeSize;
}

float Font::measure(std::string_view text, float size) const {
  float width = 0.0f;
  // No kerning is added, and a newline counts as wide as a space.
  for (size_t i = 0; i < text.size();) width += advance(next_code_point(text, i), size);
  return width;
}

std::vector<std::string> Font::wrap(std::string_view text, float size, float max_width) const {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets empty text give one empty line and a trailing newline give a last empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start,
                                             end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      std::string_view word = paragraph.substr(pos,
                                               space == std::string_view::npos ? std::string_view::npos : space - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The first word of a line is taken without a check, so a word wider than max_width stays
      // whole on its own line instead of looping or leaving a blank line.
      if (!line.empty() && measure(candidate, size) > max_width) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = candidate;
      }
      if (space == std::string_view::npos) break;
      pos = space + 1;
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// A single line is accepted whatever its height. The result at min_size is returned untested, also
// when size is not above it. From 24 down to 12 there are at most 17 tries.
float Font::fit_size(std::string_view text, float size, float min_size, float max_width, float max_height) const {
  auto fits = [&](float s) {
    const auto lines = wrap(text, s, max_width);
    for (const auto& line : lines)
      if (measure(line, s) > max_width) return false;
    return lines.size() == 1 || float(lines.size()) * line_height(s) <= max_height;
  };
  // Steps of 4 % keep it to a handful of tries for a label that runs long.
  for (float s = size; s > min_size; s *= 0.96f)
    if (fits(s)) return s;
  return min_size;
}

}  // namespace engine::render
