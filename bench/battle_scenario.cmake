# The battle benchmark's scenario, a library of its own: battle_bench times it and the
# determinism test pins its kills and shots.
seawick_library(seawick_battle_scenario ${CMAKE_CURRENT_LIST_DIR}/battle_scenario.cpp)
target_link_libraries(seawick_battle_scenario PUBLIC seawick_game)
