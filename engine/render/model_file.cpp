// Model files: glTF 2.0 read with tinygltf, checked here, and turned into flat-shaded meshes.
//
// Implemented: .gltf with external or embedded buffers and .glb; triangle lists, indexed
// (8, 16 or 32-bit) or not; float positions with any byte stride; node translation, rotation,
// scale and matrices; materials' base colour and roughness factors (roughness as shine).
// Missing: textures, metalness, normals from the file (faces are lit flat), sparse accessors,
// skins and morph targets.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/render.hpp"

namespace engine::render {

namespace {

// Collects faults as "file: $.json-path: message"; a model with any fault is not used.
class Checker {
 public:
  // Keeps a reference to the caller's list, which must outlive the checker. ok_ covers only faults
  // reported through this object, whatever the list held before.
  Checker(std::string file, std::vector<std::string>& faults) : file_(std::move(file)), faults_(faults) {}
  // Always returns false, so a bool function can report and leave in one statement. With file
  // "a.gltf" and path "nodes[2].mesh" the entry starts "a.gltf: $.nodes[2].mesh: "; a bare "$"
  // stands for the whole document.
  bool fault(const std::string& path, const std::string& message) {
    faults_.push_back(file_ + ": " + (path == "$" ? path : "$." + path) + ": " + message);
    ok_ = false;
    return false;
  }
  bool ok() const { return ok_; }

 private:
  std::string file_;
  std::vector<std::string>& faults_;
  bool ok_ = true;
};

std::string at(const char* list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

// The bytes an accessor reads, checked against its buffer view and buffer.
struct AccessorData {
  // Points into the model's own buffer, so it is good only while the model lives unchanged.
  const unsigned char* bytes = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int component = 0;
};

// Follows accessor, buffer view and buffer, testing each index before using it. out is written
// only after the last test has passed, and a false return has already been reported.
bool read_accessor(const tinygltf::Model& model, int index, const std::string& path, int wanted_type, Checker& check,
                   AccessorData& out) {
  if (index < 0 || size_t(index) >= model.accessors.size())
    return check.fault(path, "no accessor " + std::to_string(index));
  const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
  const std::string apath = at("accessors", size_t(index));
  if (accessor.sparse.isSparse) return check.fault(apath, "sparse accessors are not supported");
  if (accessor.type != wanted_type) return check.fault(apath + ".type", "has the wrong element type");
  if (accessor.bufferView < 0 || size_t(accessor.bufferView) >= model.bufferViews.size())
    return check.fault(apath + ".bufferView", "no buffer view " + std::to_string(accessor.bufferView));
  const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
  const std::string vpath = at("bufferViews", size_t(accessor.bufferView));
  if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size())
    return check.fault(vpath + ".buffer", "no buffer " + std::to_string(view.buffer));
  const tinygltf::Buffer& buffer = model.buffers[size_t(view.buffer)];
  // Subtracts instead of adding offset and length, since the sum of two huge values could wrap
  // round. In a buffer of 100 bytes, a view at 60 may have at most 40.
  if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
    return check.fault(vpath, "reaches past the end of its buffer");
  // tinygltf gives the element's packed size when the view sets no stride, and -1 when the stride
  // is invalid, hence the signed type and the test before any cast to size_t.
  const int stride = accessor.ByteStride(view);
  const int element = tinygltf::GetComponentSizeInBytes(uint32_t(accessor.componentType)) *
                      tinygltf::GetNumComponentsInType(uint32_t(accessor.type));
  if (stride <= 0 || element <= 0) return check.fault(apath, "has an invalid component type or stride");
  // Refuses a huge count before it reaches the multiplication below, where it could wrap and seem
  // to fit.
  if (accessor.count > view.byteLength)  // every element takes a byte at least
    return check.fault(apath + ".count",
                       std::to_string(accessor.count) + " elements reach past the end of its buffer view");
  // The last element needs only its own size, not a full stride: three float VEC3s at stride 16
  // take 2 * 16 + 12 = 44 bytes. A count of zero skips the test, as count - 1 would wrap.
  if (accessor.count > 0 &&
      (accessor.byteOffset > view.byteLength ||
       (accessor.count - 1) * size_t(stride) + size_t(element) > view.byteLength - accessor.byteOffset))
    return check.fault(apath + ".count",
                       std::to_string(accessor.count) + " elements reach past the end of its buffer view");
  out.bytes = buffer.data.data() + view.byteOffset + accessor.byteOffset;
  out.stride = size_t(stride);
  out.count = accessor.count;
  out.component = accessor.componentType;
  return true;
}

Mat4 node_matrix(const tinygltf::Node& node) {
  // A full matrix takes precedence over separate translation, rotation and scale. glTF and glm
  // both store columns first, so the 16 values are copied straight across.
  if (node.matrix.size() == 16) {
    Mat4 m(1.0f);
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(node.matrix[size_t(i)]);
    return m;
  }
  // Builds translation * rotation * scale, so a point is scaled first and moved last: x = 1 with
  // scale 2 and translation 5 ends at 7. Parts that are absent leave the identity.
  Mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vec3(float(node.translation[0]), float(node.translation[1]), float(node.translation[2])));
  // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(
        Quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vec3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2])));
  return m;
}

// Flattens one root node and all below it into a single mesh, with every transform already applied
// to the positions. Its methods return nothing: faults go to the shared checker, and
// load_model_file asks it at the end whether the result may be used.
class PartBuilder {
 public:
  PartBuilder(const tinygltf::Model& model, Checker& check) : model_(model), check_(check) {}

  // The caller must have checked index, as load_model_file does for roots and the loop below does
  // for children. A node reached by two paths is added once for each.
  void node(int index, const Mat4& parent, MeshData& out, int depth) {
    const std::string path = at("nodes", size_t(index));
    // Without a limit, a node that is its own descendant would recurse until the stack ran out.
    // Roots are at depth 0, so 33 levels are accepted.
    if (depth > 32) {
      check_.fault(path, "nodes nest too deep (a cycle?)");
      return;
    }
    const tinygltf::Node& n = model_.nodes[size_t(index)];
    const Mat4 world = parent * node_matrix(n);
    // A negative index means the node has no mesh and only places its children. A bad index is
    // reported but the children are still visited, so one load can list several faults.
    if (n.mesh >= 0) {
      if (size_t(n.mesh) >= model_.meshes.size())
        check_.fault(path + ".mesh", "no mesh " + std::to_string(n.mesh));
      else
        mesh(size_t(n.mesh), world, out);
    }
    for (int child : n.children) {
      if (child < 0 || size_t(child) >= model_.nodes.size())
        check_.fault(path + ".children", "no node " + std::to_string(child));
      else
        node(child, world, out, depth + 1);
    }
  }

 private:
  // All primitives of a mesh go into the same output; their colours and shine survive because they
  // are stored per vertex.
  void mesh(size_t index, const Mat4& world, MeshData& out) {
    const tinygltf::Mesh& m = model_.meshes[index];
    for (size_t p = 0; p < m.primitives.size(); ++p)
      primitive(m.primitives[p], at("meshes", index) + "." + at("primitives", p), world, out);
  }

  // Gathers an index list, then the material, then writes triangles. A fault can leave earlier
  // triangles in out, which does no harm because a model with any fault is dropped whole.
  void primitive(const tinygltf::Primitive& prim, const std::string& path, const Mat4& world, MeshData& out) {
    // -1 is tinygltf's mark for an unset mode, and triangles are the glTF default.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) {
      check_.fault(path + ".mode", "only triangle lists are supported");
      return;
    }
    auto position = prim.attributes.find("POSITION");
    if (position == prim.attributes.end()) {
      check_.fault(path + ".attributes", "has no POSITION");
      return;
    }
    AccessorData pos;
    if (!read_accessor(model_, position->second, path + ".attributes.POSITION", TINYGLTF_TYPE_VEC3, check_, pos))
      return;
    if (pos.component != TINYGLTF_COMPONENT_TYPE_FLOAT) {
      check_.fault(at("accessors", size_t(position->second)) + ".componentType", "positions must be floats");
      return;
    }
    std::vector<uint32_t> indices;
    if (prim.indices >= 0) {
      AccessorData idx;
      if (!read_accessor(model_, prim.indices, path + ".indices", TINYGLTF_TYPE_SCALAR, check_, idx)) return;
      const std::string ipath = at("accessors", size_t(prim.indices));
      for (size_t i = 0; i < idx.count; ++i) {
        const unsigned char* e = idx.bytes + i * idx.stride;
        uint32_t v = 0;
        // Indices of each width are widened to 32 bits. Shorts are put together low byte first, as
        // glTF stores them: bytes 0x34, 0x12 give 0x1234.
        if (idx.component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
          v = *e;
        else if (idx.component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
          v = uint32_t(e[0] | (e[1] << 8));
        else if (idx.component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
          std::memcpy(&v, e, 4);
        else {
          check_.fault(ipath + ".componentType", "indices must be unsigned bytes, shorts or ints");
          return;
        }
        // point() below does no range test of its own; this one keeps its reads within the
        // elements read_accessor has checked.
        if (v >= pos.count) {
          check_.fault(ipath,
                       "index " + std::to_string(v) + " is past the " + std::to_string(pos.count) + " positions");
          return;
        }
        indices.push_back(v);
      }
      if (indices.size() % 3 != 0) {
        check_.fault(ipath + ".count", std::to_string(indices.size()) + " indices are not whole triangles");
        return;
      }
    } else {
      if (pos.count % 3 != 0) {
        check_.fault(path + ".attributes.POSITION", std::to_string(pos.count) + " positions are not whole triangles");
        return;
      }
      // Without indices the positions are taken in order, three to a triangle, so the code below
      // handles both forms alike.
      for (uint32_t i = 0; i < pos.count; ++i) indices.push_back(i);
    }
    // Without a material the faces are white, untinted and without shine. Alpha here is the mark
    // for taking the side colour, not opacity.
    Vec4 color{1.0f, 1.0f, 1.0f, 0.0f};
    float shine = 0.0f;
    if (prim.material >= 0) {
      if (size_t(prim.material) >= model_.materials.size()) {
        check_.fault(path + ".material", "no material " + std::to_string(prim.material));
        return;
      }
      const tinygltf::Material& material = model_.materials[size_t(prim.material)];
      const auto& base = material.pbrMetallicRoughness.baseColorFactor;
      // The file's own alpha, base[3], is dropped so that it can't be mistaken for the tint mark.
      if (base.size() == 4) color = Vec4(float(base[0]), float(base[1]), float(base[2]), 0.0f);
      // A material with exactly this name gets the same alpha as kTinted in the mesh builder.
      if (material.name == "tinted") color.a = 1.0f;
      // Shine is the reverse of roughness: 0.3 gives 0.7, and the glTF default of 1 gives none.
      // Values outside 0 to 1 are clamped.
      shine = std::clamp(1.0f - float(material.pbrMetallicRoughness.roughnessFactor), 0.0f, 1.0f);
    }
    auto point = [&](uint32_t i) {
      float xyz[3];
      // Copied rather than cast, as the offset and stride need not leave the bytes aligned for a
      // float.
      std::memcpy(xyz, pos.bytes + size_t(i) * pos.stride, sizeof xyz);
      const Vec4 p = world * Vec4(xyz[0], xyz[1], xyz[2], 1.0f);
      return Vec3(-p.x, p.y, p.z);  // glTF's +X is the model's left, ours its right
    };
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      // Mirrored, so the winding turns round: c, b, a.
      const Vec3 a = point(indices[t + 2]), b = point(indices[t + 1]), c = point(indices[t]);
      // A NaN or infinity in any of the nine coordinates carries through the sum, so one test
      // covers them all.
      if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) {
        check_.fault(path + ".attributes.POSITION", "holds a value that is not a finite number");
        return;
      }
      const Vec3 n = glm::cross(b - a, c - a);
      const float length = glm::length(n);
      // Faces with almost no area are left out without a fault, since they have no direction to
      // light.
      if (length < 1e-12f) continue;
      // Each corner is written anew with the face's normal, even where the file shares it between
      // faces.
      for (const Vec3& v : {a, b, c}) out.vertices.push_back({v, n / length, color, shine});
    }
  }

  const tinygltf::Model& model_;
  Checker& check_;
};

}  // namespace

// Returns either all parts or nothing. Faults are added to the caller's list without clearing it,
// and files_read, if given, is filled in even when loading fails.
std::optional<std::vector<ModelPart>> load_model_file(const std::filesystem::path& file, const std::string& display,
                                                      std::vector<std::string>& faults,
                                                      std::vector<std::filesystem::path>* files_read) {
  // Set before the first test, so the caller learns the model's own path even if it is missing or
  // broken.
  if (files_read) files_read->assign({file});
  Checker check(display, faults);
  std::error_code ec;
  // The overload with an error code reports failure as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    check.fault("$", "cannot be read");
    return std::nullopt;
  }
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  // Only this exact extension selects the binary reader; any other name is read as JSON text.
  const bool binary = file.extension() == ".glb";
  const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                             : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
  if (!loaded) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    check.fault("$", "is not a readable glTF 2.0 model" + (error.empty() ? std::string() : " (" + error + ")"));
    return std::nullopt;
  }
  // Lists the buffers kept in files of their own, relative to the model's folder. Buffers inside a
  // .glb have no uri and embedded ones start with "data:", so neither names a file.
  if (files_read)
    for (const auto& buffer : model.buffers)
      if (!buffer.uri.empty() && buffer.uri.rfind("data:", 0) != 0)
        files_read->push_back(file.parent_path() / buffer.uri);
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    // A negative defaultScene means the file names none, and the first scene is used.
    const size_t scene = model.defaultScene >= 0 ? size_t(model.defaultScene) : 0;
    if (scene >= model.scenes.size()) {
      check.fault("scene", "no scene " + std::to_string(scene));
      return std::nullopt;
    }
    roots = model.scenes[scene].nodes;
  } else {
    for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(int(i));
  }
  std::vector<ModelPart> parts;
  PartBuilder builder(model, check);
  // Each root node becomes one part under its own name. A bad root is reported and skipped, so
  // faults in the others are still found.
  for (int root : roots) {
    if (root < 0 || size_t(root) >= model.nodes.size()) {
      check.fault("scenes.nodes", "no node " + std::to_string(root));
      continue;
    }
    ModelPart part;
    part.name = model.nodes[size_t(root)].name;
    // The identity as parent leaves the part in the model's space, including the root's own
    // transform.
    builder.node(root, Mat4(1.0f), part.mesh, 0);
    float radius = 0.0f;
    // Measured from the model's origin, not the part's middle, so a small part 10 units off to the
    // side has a radius of about 10.
    for (const auto& v : part.mesh.vertices) radius = std::max(radius, glm::length(Vec2{v.position.x, v.position.z}));
    part.mesh.radius = std::max(radius, 0.1f);
    parts.push_back(std::move(part));
  }
  // Asked only after all roots are done, since the builder carries on past most faults and may
  // have left parts incomplete.
  if (!check.ok()) return std::nullopt;
  return parts;
}

}  // namespace engine::render
