# Arming a battle scene: weapons and boat AI on the templates, the level's islands, then the scene's traffic.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/battle_combat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/islands.cpp
)
