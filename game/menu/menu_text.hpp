#pragma once
// Numbers as the menus print them: floats in their shortest decimal form ("8.5", "10").
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline std::string FloatText(float value) {
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
#else
  // Libraries without floating-point to_chars: the shorter of the fewest fixed and the fewest
  // exponent digits that read back (fixed on a tie), as to_chars chooses.
  char fixed[64];
  for (int decimals = 0; decimals <= 9; ++decimals) {
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, double(value));
    if (std::strtof(fixed, nullptr) == value) break;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, double(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return std::strlen(buffer) < std::strlen(fixed) ? std::string(buffer) : std::string(fixed);
#endif
}
