#include <cstring>
#include <fstream>
#include <set>
#include <string_view>
#include <utility>

#include "engine/data/json_reader.hpp"
#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// 2: the mesh in tiles, each behind its size (1 held one tile).
constexpr uint32_t kVersion = 2;
// A sea's mesh takes well under a megabyte; a larger file is not one of ours.
constexpr size_t kMaxCacheBytes = size_t(64) << 20;

// Written as raw memory, 40 bytes; reserved fills the gap that would otherwise be padding before
// the 64-bit fields.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t reserved;
  uint64_t input_hash;
  uint64_t size;
  uint64_t checksum;
};

uint64_t checksum(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char b : bytes) h = (h ^ uint8_t(b)) * 1099511628211ull;
  return h;
}

// The tiles one after the other, each behind its size.
std::string tile_bytes(const MeshTiles& tiles) {
  std::string out;
  for (const auto& tile : tiles) {
    const uint32_t size = uint32_t(tile.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
  }
  return out;
}

// The tiles of bytes, each checked; nothing when a size runs past the end, a tile is not
// whole, two share a place of the grid or there are none.
std::optional<MeshTiles> tiles_of(std::string_view bytes, const NavInput& input, std::string& why) {
  const TileGrid grid = tile_grid(input);
  std::set<std::pair<int, int>> places;
  MeshTiles tiles;
  while (!bytes.empty()) {
    uint32_t size = 0;
    if (bytes.size() >= sizeof size) std::memcpy(&size, bytes.data(), sizeof size);
    if (bytes.size() < sizeof size || bytes.size() - sizeof size < size) {
      why = "a tile's size runs past the end of the file";
      return std::nullopt;
    }
    std::vector<unsigned char> tile(bytes.begin() + sizeof size, bytes.begin() + sizeof size + size);
    bytes.remove_prefix(sizeof size + size);
    if (!tile_is_whole(tile, input, grid, why)) return std::nullopt;
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    if (!places.insert({header.x, header.y}).second) {
      why = "two tiles at one place of the grid";
      return std::nullopt;
    }
    tiles.push_back(std::move(tile));
  }
  if (tiles.empty()) {
    why = "the mesh has no tiles";
    return std::nullopt;
  }
  return tiles;
}

}  // namespace

std::optional<MeshTiles> read_cache(const std::filesystem::path& file, const NavInput& input, std::string& why) {
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
    why = "no cache file";
    return std::nullopt;
  }
  // Read without blocking and never past the cap: a FIFO or a device in its place is refused.
  auto text = data::read_text_file(file, kMaxCacheBytes, why);
  if (!text) return std::nullopt;
  Header h{};
  if (text->size() < sizeof h) {
    why = "the header is cut short";
    return std::nullopt;
  }
  std::memcpy(&h, text->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) {
    why = "not a mesh cache of this version";
    return std::nullopt;
  }
  if (h.input_hash != input_hash(input)) {
    why = "made from other content";
    return std::nullopt;
  }
  const std::string_view bytes = std::string_view(*text).substr(sizeof h);
  if (h.size == 0 || h.size != bytes.size()) {
    why = "the mesh size does not match the file";
    return std::nullopt;
  }
  if (checksum(bytes) != h.checksum) {
    why = "the mesh bytes are damaged";
    return std::nullopt;
  }
  return tiles_of(bytes, input, why);
}

bool write_cache(const std::filesystem::path& file, uint64_t hash, const MeshTiles& tiles, std::string& why) {
  const std::string bytes = tile_bytes(tiles);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so a crash never leaves half a cache under the name.
  auto temp = file;
  temp += ".tmp";
  // Whatever is left under the temporary name (a FIFO would block the open) goes first.
  std::filesystem::remove(temp, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.input_hash = hash;
    h.size = bytes.size();
    h.checksum = checksum(bytes);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) {
      why = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    why = "cannot rename the cache into place: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine::nav
