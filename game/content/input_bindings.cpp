/*
 * Reads the two device tables and the list of touch buttons into one InputBindings. The keyboard
 * and the gamepad share read_bindings and differ only in the check that knows their button names.
 * A bad entry is reported and skipped, so the others still work.
 */
#include "game/content/input_bindings.hpp"

#include <nlohmann/json.hpp>

#include "game/content/content_reader.hpp"

namespace {

constexpr const char* kInputFile = "settings/input.json";
constexpr size_t kMaxBindings = 64;

// {"device button": "virtual button", ...}; names the device does not know are faults.
void read_bindings(ContentReader& reader, const engine::data::Json& root, const char* key,
                   bool (*known)(std::string_view), std::vector<engine::InputBindings::Binding>& out) {
  const engine::data::Json* table = reader.object(root, "", key);
  if (!table) return;
  // A table over the limit is dropped whole: with 65 entries none of them is bound.
  if (table->size() > kMaxBindings) {
    reader.fault(key, "more than " + std::to_string(kMaxBindings) + " bindings");
    return;
  }
  // The device button is the key, so several keys may trigger the same virtual button.
  for (const auto& [device_button, value] : table->items()) {
    std::string button;
    if (!reader.read(*table, key, device_button, button)) continue;
    if (!known(device_button)) {
      reader.fault(join_path(key, device_button), "no such key or button \"" + device_button + "\"");
      continue;
    }
    if (button.empty()) {
      reader.fault(join_path(key, device_button), "expected a button name");
      continue;
    }
    out.push_back({device_button, button});
  }
}

}  // namespace

engine::InputBindings ReadInputBindings(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  engine::InputBindings bindings;
  ContentReader reader(kInputFile, faults);
  const auto root = reader.parse_file(content_dir / kInputFile);
  // An unreadable file leaves the bindings as they were constructed.
  if (!root) return bindings;
  if (!root->is_object()) {
    reader.fault("", "expected a JSON object");
    return bindings;
  }
  read_bindings(reader, *root, "keyboard", engine::is_key_name, bindings.keys);
  read_bindings(reader, *root, "gamepad", engine::is_gamepad_button_name, bindings.gamepad);
  const auto* touch = reader.array(*root, "", "touchButtons", engine::InputBindings::kTouchButtons);
  // touch is null when the array could not be read, and the loop then does not run.
  for (size_t i = 0; touch && i < touch->size(); ++i) {
    const std::string where = index_path("touchButtons", i);
    engine::InputBindings::TouchButton button;
    // Button and label are both read before either is tested, so an entry lacking both gets both
    // faults.
    const bool named = reader.read((*touch)[i], where, "button", button.button);
    const bool labelled = reader.read((*touch)[i], where, "label", button.label);
    if (named && button.button.empty()) reader.fault(join_path(where, "button"), "expected a button name");
    if (named && labelled && !button.button.empty()) bindings.touch.push_back(std::move(button));
  }
  return bindings;
}
