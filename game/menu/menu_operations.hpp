#pragma once
// Menu buttons call operations by name: a button named "btn" + operation (+ its integer
// argument, "btnSelectMode2") runs that operation of the panel's component when clicked.
// Layouts only name their buttons; the binding below joins them to the code.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"

struct MenuOperation {
  std::string name;
  std::function<void()> run;             // set for operations without an argument
  std::function<void(int32_t)> runWith;  // set for operations taking one integer
};
using MenuOperations = std::vector<MenuOperation>;

// The operation a button name calls, from the first table that has it; nullopt when none.
// The bound action carries the argument parsed from the name.
std::optional<std::function<void()>> FindButtonAction(std::string_view buttonName,
                                                      const std::vector<const MenuOperations*>& tables);

// Adds the click action to every button under `root` whose name starts with "btn", looking
// the operation up in `tables` in order. A "btn" button that names no operation is logged
// as "source: path: message" and left without an action; one that already has a click
// action is left as it is. Returns how many were bound.
int BindMenuButtons(engine::Object& root, const std::vector<const MenuOperations*>& tables, std::string_view source);
