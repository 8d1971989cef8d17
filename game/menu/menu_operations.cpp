/*
 * Turns button names into click actions. BindMenuButtons() walks the buttons under a panel and
 * asks FindButtonAction() for each name, which drops the prefix and tries the tables in order; the
 * first match wins.
 */
#include "game/menu/menu_operations.hpp"

#include <charconv>

#include "engine/ui/ui.hpp"

namespace {
constexpr std::string_view kPrefix = "btn";
}

std::optional<std::function<void()>> FindButtonAction(std::string_view buttonName,
                                                      const std::vector<const MenuOperations*>& tables) {
  if (!buttonName.starts_with(kPrefix)) return std::nullopt;
  std::string_view call = buttonName.substr(kPrefix.size());
  for (const MenuOperations* table : tables) {
    for (const MenuOperation& op : *table) {
      if (op.run && call == op.name) return op.run;
      // "SelectMode2" against "SelectMode" leaves "2" as the argument; a call of equal length has
      // no digits and is passed over.
      if (!op.runWith || !call.starts_with(op.name) || call.size() == op.name.size()) continue;
      std::string_view digits = call.substr(op.name.size());
      int32_t argument = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), argument);
      // The whole remainder must be a number that fits: "2x" and "99999999999" both fail, and the
      // search goes on.
      if (error != std::errc() || end != digits.data() + digits.size()) continue;
      // The function is copied into the action, so the table need not outlive the button.
      return [run = op.runWith, argument] { run(argument); };
    }
  }
  return std::nullopt;
}

int BindMenuButtons(engine::Object& root, const std::vector<const MenuOperations*>& tables, std::string_view source) {
  int bound = 0;
  for (engine::ui::Button* button : root.get_components_in_children<engine::ui::Button>(true)) {
    const std::string& name = button->object().name();
    // A button its own component has bound already (a package's panel) is left alone.
    if (!name.starts_with(kPrefix) || button->listener_count() > 0) continue;
    if (auto action = FindButtonAction(name, tables)) {
      button->add_listener(std::move(*action));
      ++bound;
    } else {
      engine::log_error(std::string(source) + ": " + button->object().path() + ": no menu operation named \"" +
                        name.substr(kPrefix.size()) + "\"");
    }
  }
  return bound;
}
