#pragma once
// CustomInput: one process-wide table of named axis values; a name read before it was set
// is added with 0.
#include <map>
#include <string>

#include "engine/core/process_resets.hpp"

class CustomInput {
 public:
  CustomInput() = delete;

  inline static std::map<std::string, float, std::less<>> inputs;

  static float GetAxis(const std::string& name) { return inputs.try_emplace(name, 0.0f).first->second; }
  static void SetAxis(const std::string& name, float value) { inputs.insert_or_assign(name, value); }
};

inline const bool kCustomInputResets = engine::register_process_reset([] { CustomInput::inputs.clear(); });
