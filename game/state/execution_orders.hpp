#pragma once
// The game's execution orders in one table: the components that must run a hook before the
// rest of their scene (lower first; every other component has 0, then creation order; see
// engine/core/component.hpp). Each class's own comment says why it is early; this table is
// where the order between them is read and changed.
namespace execution_orders {

// Battle set-up: everything else in a battle scene reads the level handler.
inline constexpr int kLevelHandler = -1000;
// The advert ids, and the connectivity check the advert placements ask for.
inline constexpr int kAdsIds = -50;
inline constexpr int kInternetPing = -50;
// The display network, after its ids and before the scene's own components.
inline constexpr int kAdMob = -40;

}  // namespace execution_orders
