#pragma once
// Where the running game reads authored content, what the build made from it (baked
// navigation meshes), and where it keeps its own files (store, caches, logs). The
// executable sets it as a world service; tests point it at temporary folders.
#include <filesystem>

namespace engine {

struct AppPaths {
  AppPaths(std::filesystem::path content, std::filesystem::path data, std::filesystem::path baked = {})
      : content_dir(std::move(content)), data_dir(std::move(data)), baked_dir(std::move(baked)) {}

  std::filesystem::path content_dir;
  std::filesystem::path data_dir;
  std::filesystem::path baked_dir;  // empty: nothing baked, everything is built at run time
};

}  // namespace engine
