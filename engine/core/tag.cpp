#include "engine/core/tag.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// Names are read without the lock: a slot is written once, before its id is handed out.
struct TagTable {
  std::mutex lock;
  std::unordered_map<std::string_view, TagId> ids;
  std::atomic<const std::string*> names[kNoTag] = {};
  TagId count = 0;

  TagTable() { add(kUntagged); }
  TagId add(std::string_view name) {
    if (count == kNoTag) {
      std::fputs("engine: more distinct tags than an id can hold\n", stderr);
      std::abort();
    }
    const std::string* stored = new std::string(name);
    const TagId id = count++;
    names[id].store(stored, std::memory_order_release);
    ids.emplace(*stored, id);
    return id;
  }
};

// Never destroyed: objects in static storage may read their tag's name after main.
TagTable& table() {
  static TagTable* tags = new TagTable;
  return *tags;
}

}  // namespace

TagId intern_tag(std::string_view name) {
  TagTable& tags = table();
  std::lock_guard guard(tags.lock);
  auto it = tags.ids.find(name);
  return it != tags.ids.end() ? it->second : tags.add(name);
}

TagId find_tag(std::string_view name) {
  TagTable& tags = table();
  std::lock_guard guard(tags.lock);
  auto it = tags.ids.find(name);
  return it != tags.ids.end() ? it->second : kNoTag;
}

const std::string& tag_name(TagId id) {
  static const std::string kNone;
  if (id == kNoTag) return kNone;
  const std::string* name = table().names[id].load(std::memory_order_acquire);
  return name ? *name : kNone;
}

}  // namespace engine
