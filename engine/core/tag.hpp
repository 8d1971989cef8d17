#pragma once
// Tags interned as small ids: an object keeps its tag as an id, so comparing and indexing
// tags costs no string work; each name is stored once, for the life of the process.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

using TagId = uint16_t;
inline constexpr TagId kNoTag = std::numeric_limits<TagId>::max();
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr TagId kUntaggedId = 0;  // interned first

// The id of a name, made on first use (thread-safe).
TagId intern_tag(std::string_view name);
// The id of a name already interned, else kNoTag.
TagId find_tag(std::string_view name);
// The name of an interned id; the reference stays valid.
const std::string& tag_name(TagId id);

}  // namespace engine
