/*
 * Turns each event into one JSON object on a line of its own and appends it to the file, with
 * building and writing failures sharing one error path.
 */
#include "engine/platform/analytics.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_files.hpp"

namespace engine {

Analytics::Analytics(const std::filesystem::path& data_dir, const Time* time)
    : file_(data_dir / kFileName), time_(time) {}

void Analytics::custom_event(std::string_view name, const std::vector<std::pair<std::string, std::string>>& params) {
  std::string error;
  try {
    nlohmann::ordered_json line;
    line["event"] = name;
    // Starts as an object so that no params gives {} rather than null.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // A repeated key keeps its last value: a=1 then a=2 writes "a":"2".
    for (const auto& [key, value] : params) fields[key] = value;
    line["params"] = std::move(fields);
    if (time_) line["time"] = time_->unscaled_time;
    // Invalid UTF-8 is replaced rather than refused: an event is never lost to its text.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (append_text(file_, text, error)) return;
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Never reset, so a later success does not re-arm the message.
  if (failure_logged_) return;
  failure_logged_ = true;
  log_error("analytics: event \"" + std::string(name) + "\" not recorded: " + error);
}

}  // namespace engine
