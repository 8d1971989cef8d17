#pragma once
// Where the running game reads authored content and keeps its own files (store, caches,
// logs). The executable sets it as a world service; tests point it at temporary folders.
#include <filesystem>

namespace engine {

struct AppPaths {
  std::filesystem::path content_dir;
  std::filesystem::path data_dir;
};

}  // namespace engine
