#pragma once
// Coin arithmetic shared by every place that pays or charges coins: a total never wraps.
#include <cstdint>
#include <limits>

// The stored total plus a payment (or minus a charge, as a negative amount), held inside
// the 32-bit range the store keeps, so a total near the limit stays at the limit.
constexpr int32_t AddCoins(int32_t total, int64_t amount) {
  int64_t sum = int64_t(total) + amount;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}
