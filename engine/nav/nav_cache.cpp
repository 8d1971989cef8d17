#include <cstring>
#include <fstream>

#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;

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

size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// `count` records of T copied out of the tile bytes (which need not be aligned for T).
template <class T>
std::vector<T> records(const unsigned char* at, int count) {
  std::vector<T> out(static_cast<size_t>(count));
  if (!out.empty()) std::memcpy(out.data(), at, sizeof(T) * out.size());
  return out;
}

// Whether the bytes are one whole Detour tile whose counts and indices stay inside it.
// Detour trusts its input: a file with a matching checksum but made by hand (or by a
// bug) would otherwise be read out of bounds when the mesh is set up or queried.
bool tile_is_whole(const std::vector<unsigned char>& bytes, std::string& why) {
  why = "the mesh bytes do not describe a whole tile";
  if (bytes.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                    h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
    if (count < 0 || count > (1 << 24)) return false;
  // Every ground polygon (those before offMeshBase) has its detail mesh; each off-mesh
  // connection its polygon after them.
  if (h.offMeshBase > h.polyCount || h.detailMeshCount != h.offMeshBase ||
      h.offMeshConCount != h.polyCount - h.offMeshBase)
    return false;
  const size_t header = align4(sizeof(dtMeshHeader));
  const size_t verts = align4(sizeof(float) * 3 * size_t(h.vertCount));
  const size_t polys = align4(sizeof(dtPoly) * size_t(h.polyCount));
  const size_t links = align4(sizeof(dtLink) * size_t(h.maxLinkCount));
  const size_t details = align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
  const size_t detail_verts = align4(sizeof(float) * 3 * size_t(h.detailVertCount));
  const size_t detail_tris = align4(4 * size_t(h.detailTriCount));
  const size_t bv = align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
  const size_t off_mesh = align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
  if (header + verts + polys + links + details + detail_verts + detail_tris + bv + off_mesh != bytes.size()) return false;

  const unsigned char* at = bytes.data() + header + verts;
  const std::vector<dtPoly> poly_list = records<dtPoly>(at, h.polyCount);
  for (const dtPoly& p : poly_list) {
    if (p.vertCount < 1 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short nei = p.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
  }
  at += polys + links;
  const std::vector<dtPolyDetail> detail_list = records<dtPolyDetail>(at, h.detailMeshCount);
  const unsigned char* tris = at + details + detail_verts;
  for (size_t i = 0; i < detail_list.size(); ++i) {
    const dtPolyDetail& d = detail_list[i];
    if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount)) return false;
    if (size_t(d.triBase) + d.triCount > size_t(h.detailTriCount)) return false;
    for (size_t t = d.triBase; t < size_t(d.triBase) + d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[t * 4 + k] >= poly_list[i].vertCount + d.vertCount) return false;
  }
  for (const dtBVNode& n : records<dtBVNode>(tris + detail_tris, h.bvNodeCount))
    if (n.i >= 0 ? n.i >= h.polyCount : -n.i > h.bvNodeCount) return false;
  for (const dtOffMeshConnection& c : records<dtOffMeshConnection>(tris + detail_tris + bv, h.offMeshConCount))
    if (c.poly >= h.polyCount) return false;
  return true;
}

}  // namespace

std::optional<std::vector<unsigned char>> read_cache(const std::filesystem::path& file, uint64_t hash, std::string& why) {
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
  if (h.input_hash != hash) {
    why = "made from other content";
    return std::nullopt;
  }
  auto file_size = std::filesystem::file_size(file, ec);
  if (ec || h.size == 0 || h.size != file_size - sizeof h) {
    why = "the mesh size does not match the file";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(h.size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(h.size)) || checksum(bytes) != h.checksum) {
    why = "the mesh bytes are damaged";
    return std::nullopt;
  }
  if (!tile_is_whole(bytes, why)) return std::nullopt;
  return bytes;
}

bool write_cache(const std::filesystem::path& file, uint64_t hash, const std::vector<unsigned char>& bytes,
                 std::string& why) {
  std::error_code ec;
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
