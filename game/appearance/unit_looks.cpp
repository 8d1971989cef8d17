#include "game/appearance/unit_looks.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"

namespace {

namespace fs = std::filesystem;
using Parts = std::vector<engine::render::ModelPart>;

constexpr const char* kCatalogueFile = "models/models.json";
constexpr const char* kModelsFolder = "models";
constexpr const char* kBodyPart = "body";

// What a file looked like on disk when it was read.
struct FileStamp {
  fs::path path;
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const fs::path& path) {
  std::error_code ec;
  FileStamp s{path, fs::file_size(path, ec), {}};
  if (ec) s.size = 0;
  s.time = fs::last_write_time(path, ec);
  return s;
}

// One model file as read: its parts or its faults, and the files it came from.
struct ModelEntry {
  std::shared_ptr<const Parts> parts;
  std::vector<std::string> faults;
  std::vector<FileStamp> stamps;
};

// Model files are read once per process and shared by every look and renderer; a file is
// read again only when it or one of its buffers changed on disk (a content check after an edit).
const ModelEntry& read_model(const fs::path& file, const std::string& display) {
  static std::map<fs::path, ModelEntry> cache;
  if (auto it = cache.find(file); it != cache.end()) {
    const bool unchanged = std::all_of(it->second.stamps.begin(), it->second.stamps.end(),
                                       [](const FileStamp& s) { return stamp(s.path) == s; });
    if (unchanged) return it->second;
  }
  ModelEntry entry;
  std::vector<fs::path> files{file};
  if (auto parts = engine::render::load_model_file(file, display, entry.faults, &files))
    entry.parts = std::make_shared<const Parts>(std::move(*parts));
  for (const auto& f : files) entry.stamps.push_back(stamp(f));
  return cache[file] = std::move(entry);
}

// A plain file name inside the models folder: no folders, no way out of it.
bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

int LoadUnitLooks(engine::World& world, const fs::path& content_dir, std::vector<std::string>& faults) {
  const size_t before = faults.size();
  engine::data::JsonReader reader(kCatalogueFile, faults);
  auto root = reader.parse_file(content_dir / kCatalogueFile);
  if (!root) return int(faults.size() - before);
  const auto* models = reader.array(*root, "", "models");
  if (!models) return int(faults.size() - before);
  std::vector<std::string> names;
  for (size_t i = 0; i < models->size(); ++i) {
    const std::string path = engine::data::index_path("models", i);
    std::string name, file;
    const bool read_name = reader.read((*models)[i], path, "name", name);
    const bool read_file = reader.read((*models)[i], path, "file", file);
    if (!read_name || !read_file) continue;
    if (name.empty() || name.find('/') != std::string::npos) {
      reader.fault(engine::data::join_path(path, "name"), "a look's name is a word without \"/\"");
      continue;
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      reader.fault(engine::data::join_path(path, "name"), "\"" + name + "\" is already used");
      continue;
    }
    if (!is_plain_file_name(file)) {
      reader.fault(engine::data::join_path(path, "file"), "expected a file name in models/");
      continue;
    }
    names.push_back(name);
    const std::string display = std::string(kModelsFolder) + "/" + file;
    const ModelEntry& model = read_model(content_dir / kModelsFolder / file, display);
    faults.insert(faults.end(), model.faults.begin(), model.faults.end());
    if (!model.parts) continue;
    const auto body = std::find_if(model.parts->begin(), model.parts->end(),
                                   [](const auto& p) { return p.name == kBodyPart; });
    if (body == model.parts->end() || body->mesh.vertices.empty()) {
      faults.push_back(display + ": $.nodes: has no node \"body\" with triangles");
      continue;
    }
    // Shared with the model cache, so a scene load registers the same meshes and renderers
    // keep their uploads.
    for (const auto& part : *model.parts)
      if (!part.mesh.vertices.empty())
        engine::render::register_mesh(world, part.name == kBodyPart ? name : LookPart(name, part.name),
                                      std::shared_ptr<const engine::render::MeshData>(model.parts, &part.mesh));
  }
  return int(faults.size() - before);
}

bool IsLook(const engine::World& world, std::string_view name) { return engine::render::has_mesh(world, name); }

std::string LookPart(std::string_view look, std::string_view part) {
  return std::string(look) + "/" + std::string(part);
}
