#pragma once
// Numbers as the menus print them: floats in their shortest decimal form ("8.5", "10").
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string FloatText(float value) {
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
#else
  // Libraries without floating-point to_chars: the fewest %g digits that read back.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
#endif
}
