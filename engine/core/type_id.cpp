/*
 * Hands out type ids counting from 0 and grows the cast table on demand; a returned entry may move
 * when a later call grows its row.
 */
#include "engine/core/type_id.hpp"

#include <vector>

namespace engine::detail {

uint32_t new_type_id() {
  static uint32_t next = 0;
  return next++;
}

int32_t& cast_entry(uint32_t wanted, uint32_t concrete) {
  static std::vector<std::vector<int32_t>> table;
  if (wanted >= table.size()) table.resize(wanted + 1);
  auto& row = table[wanted];
  if (concrete >= row.size()) row.resize(concrete + 1, kCastUnknown);
  return row[concrete];
}

}  // namespace engine::detail
