#include "engine/packages/daily_prize/daily_prize.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/ui/ui.hpp"

namespace engine::daily_prize {
namespace {

constexpr ui::Color kClaimedColor{0.16f, 0.45f, 0.25f, 0.95f};
constexpr ui::Color kTodayColor{0.85f, 0.62f, 0.12f, 0.98f};
constexpr ui::Color kLockedColor{0.22f, 0.26f, 0.32f, 0.9f};

const char* state_text(DayState state) {
  switch (state) {
    case DayState::Claimed: return "Claimed";
    case DayState::Today: return "Today";
    case DayState::Locked: return "Locked";
  }
  return "";
}

// The whole seconds left: the clock reads whole seconds, and part of the current one has gone,
// so a wait that began this second shows 23:59:59 (and the last second 00:00:00).
std::string wait_text(int64_t seconds_to_wait) {
  const int64_t seconds = std::max<int64_t>(seconds_to_wait - 1, 0);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "Next prize in %02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buffer;
}

// The panel's layout may nest its parts in frames: names are looked up at any depth.
Object* find_named(Object* root, std::string_view name) {
  if (!root) return nullptr;
  for (Object* child : root->children()) {
    if (child->name() == name) return child;
    if (Object* found = find_named(child, name)) return found;
  }
  return nullptr;
}

ui::Text* text_named(Object* root, std::string_view name) {
  Object* o = find_named(root, name);
  return o ? o->get_component<ui::Text>() : nullptr;
}

ui::Button* button(Object* panel, std::string_view name) {
  Object* o = find_named(panel, name);
  return o ? o->get_component<ui::Button>() : nullptr;
}

}  // namespace

int DailyPrize::subscribe(Listener listener) {
  listeners_.emplace_back(next_id_, std::move(listener));
  return next_id_++;
}

void DailyPrize::unsubscribe(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void DailyPrize::bind_panel() {
  Handle<DailyPrize> self(this);
  if (auto* claim = button(panel.get(), "btnClaimPrize"))
    claim->add_listener([self] {
      if (self) self->claim();
    });
  else
    log_error("DailyPrize: the panel has no button \"btnClaimPrize\"");
  if (auto* close = button(panel.get(), "btnCloseDailyPrize"))
    close->add_listener([self] {
      if (self) self->close();
    });
}

ClaimRecord DailyPrize::checked_record(const Prefs& prefs, int64_t now) {
  ClaimRecord record = read_record(prefs);
  if (record.damaged && !warned_damaged_) {
    warned_damaged_ = true;
    log_warning("DailyPrize: the stored claim (day " + std::to_string(prefs.get_int(kLastDayKey, 0)) + ", date " +
                std::to_string(prefs.get_int(kClaimDateKey, -1)) + ", second " +
                std::to_string(prefs.get_int(kClaimSecondKey, -1)) +
                ") is damaged; the calendar starts again at day 1");
  }
  if (record.last_claim && now < *record.last_claim && !warned_clock_behind_) {
    warned_clock_behind_ = true;
    log_warning(
        "DailyPrize: the clock reads earlier than the last claim; no prize until it has passed the claim by "
        "24 hours");
  }
  return record;
}

Calendar DailyPrize::calendar() const {
  auto* prefs = world().service<Prefs>();
  return evaluate(prefs ? read_record(*prefs) : ClaimRecord{}, wall_clock_now(world()));
}

void DailyPrize::start() {
  refresh();
  if (open_when_claimable && calendar().claimable) open();
}

void DailyPrize::update() {
  // The labels change once a second at most; the calendar is read only then.
  if (wall_clock_now(world()) != shown_second_) refresh();
}

void DailyPrize::open() {
  if (!panel) return;
  panel->set_active(true);
  refresh();
}

void DailyPrize::close() {
  if (panel) panel->set_active(false);
}

int DailyPrize::claim() {
  auto* prefs = world().service<Prefs>();
  if (!prefs) return 0;
  const int64_t now = wall_clock_now(world());
  // From the read of the record to the prize, nothing else (another game on the same
  // folder) can claim: the transaction holds the store's write lock.
  Prefs::Transaction claim(*prefs);
  const Calendar today = evaluate(checked_record(*prefs, now), now);
  if (!today.claimable) return 0;
  write_record(*prefs, {today.prize_day, now});
  // A listener may unsubscribe (or close the menu) while we walk the list.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(today.prize_day);
  const bool saved = claim.commit();
  refresh();
  if (!saved && on_not_saved) on_not_saved();
  return today.prize_day;
}

void DailyPrize::refresh() {
  auto* prefs = world().service<Prefs>();
  const int64_t now = wall_clock_now(world());
  shown_second_ = now;
  // The record is only read here: a clock behind the last claim must not move it back.
  const ClaimRecord record = prefs ? checked_record(*prefs, now) : ClaimRecord{};
  const Calendar calendar = evaluate(record, now);
  Object* root = panel.get();
  if (!root) return;
  for (int d = 1; d <= kDays; ++d) {
    Object* cell = find_named(root, "day" + std::to_string(d));
    if (!cell) continue;
    const DayState state = calendar.days[size_t(d - 1)];
    if (auto* background = cell->get_component<ui::Panel>())
      background->color = state == DayState::Claimed ? kClaimedColor
                          : state == DayState::Today ? kTodayColor
                                                     : kLockedColor;
    if (auto* text = text_named(cell, "state")) text->text = state_text(state);
  }
  if (auto* claim = button(root, "btnClaimPrize")) claim->interactable = calendar.claimable;
  if (auto* text = text_named(root, "timerText"))
    text->text = calendar.claimable ? "Day " + std::to_string(calendar.prize_day) + " prize is ready"
                                    : wait_text(calendar.seconds_to_wait);
}

}  // namespace engine::daily_prize
