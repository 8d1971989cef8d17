# Arming a battle scene: what units fight with (weapon templates and equipment) and the weapon
# system with its turret aiming, weapons and boat AI on the templates, the level's islands, then
# the scene's traffic.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/battle_combat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapons_and_equipment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combat_weapons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/islands.cpp
)
