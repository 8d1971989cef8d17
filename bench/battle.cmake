# The battle benchmark: many enemy boats with turrets against the player's boat, headless,
# through the game's own damage, turret and weapon components. Its scenario
# (seawick_battle_scenario) is defined by the top-level list, since the tests pin it too.
add_executable(battle_bench ${CMAKE_CURRENT_LIST_DIR}/battle_bench.cpp)
seawick_configure_target(battle_bench)
target_link_libraries(battle_bench PRIVATE seawick_battle_scenario)
