/*
 * Keeps mesh bytes on disk behind a fixed header. write_cache stamps the header with the input's
 * hash and a checksum; read_cache compares both, then has tile_is_whole inspect the bytes before
 * handing them out.
 */
#include <cstring>
#include <fstream>

#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Covers the file layout only; a change in how meshes are built is told apart by the format number
// inside input_hash.
constexpr uint32_t kVersion = 1;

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

uint64_t checksum(const std::vector<unsigned char>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace

// On success why may still hold text, as tile_is_whole fills it in advance; read it only when
// nothing is returned.
std::optional<std::vector<unsigned char>> read_cache(const std::filesystem::path& file, const NavInput& input,
                                                     std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    why = "no cache file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
    why = "the header is cut short";
    return std::nullopt;
  }
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) {
    why = "not a mesh cache of this version";
    return std::nullopt;
  }
  if (h.input_hash != input_hash(input)) {
    why = "made from other content";
    return std::nullopt;
  }
  auto file_size = std::filesystem::file_size(file, ec);
  // Checked before the buffer is allocated, so a damaged size cannot ask for huge memory. A file
  // of 1040 bytes must declare 1000.
  if (ec || h.size == 0 || h.size != file_size - sizeof h) {
    why = "the mesh size does not match the file";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(h.size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(h.size)) || checksum(bytes) != h.checksum) {
    why = "the mesh bytes are damaged";
    return std::nullopt;
  }
  if (!tile_is_whole(bytes, input, why)) return std::nullopt;
  return bytes;
}

bool write_cache(const std::filesystem::path& file, uint64_t hash, const std::vector<unsigned char>& bytes,
                 std::string& why) {
  std::error_code ec;
  // An error here is not examined: without the directory the stream fails to open, and the flush
  // below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so a crash never leaves half a cache under the name.
  auto temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.input_hash = hash;
    h.size = bytes.size();
    h.checksum = checksum(bytes);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
