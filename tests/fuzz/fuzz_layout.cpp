// UI layouts (content/ui/*.json): panels, labels, buttons and images built from the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once, on the first input, and shared by all later ones.
  static engine::World* world = [] {
    engine::set_log_echo(false);
    return new engine::World();
  }();
  engine::Object& root = world->create("Canvas");
  std::vector<std::string> faults;
  engine::ui::load_layout(root, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", faults);
  // Each input builds under its own Canvas, destroyed here so that layouts do not pile up in the
  // shared world.
  world->destroy(root);
  world->step(1.0 / 60.0);
  return 0;
}
