#pragma once
// Numbers as the menus print them: floats in their shortest decimal form ("8.5", "10").
#include <charconv>
#include <string>

inline std::string FloatText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
