#include <cstring>
#include <fstream>

#include "engine/data/json_reader.hpp"
#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// A sea's mesh takes well under a megabyte; a larger file is not one of ours.
constexpr size_t kMaxCacheBytes = size_t(64) << 20;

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

std::optional<std::vector<unsigned char>> read_cache(const std::filesystem::path& file, const NavInput& input,
                                                     std::string& why) {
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
  if (h.size == 0 || h.size != text->size() - sizeof h) {
    why = "the mesh size does not match the file";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(text->begin() + sizeof h, text->end());
  if (checksum(bytes) != h.checksum) {
    why = "the mesh bytes are damaged";
    return std::nullopt;
  }
  if (!tile_is_whole(bytes, input, why)) return std::nullopt;
  return bytes;
}

bool write_cache(const std::filesystem::path& file, uint64_t hash, const std::vector<unsigned char>& bytes,
                 std::string& why) {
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
