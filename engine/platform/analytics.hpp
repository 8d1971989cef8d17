#pragma once
// Analytics custom events, kept as JSON lines in the data directory (analytics.jsonl):
// {"event": name, "params": {key: value, ...}, "time": unscaled seconds of game time}.
// Implemented: local recording. Not implemented: sending events anywhere.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // `time`, when given, must outlive the service (the world's clock).
  explicit Analytics(const std::filesystem::path& data_dir, const Time* time = nullptr);

  // Never throws; the first failed write is logged, later ones are silent.
  void custom_event(std::string_view name, const std::vector<std::pair<std::string, std::string>>& params = {});
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  const Time* time_;
  bool failure_logged_ = false;
};

}  // namespace engine
