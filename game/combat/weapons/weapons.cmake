# The player's guns and missiles, computer turrets' mounts, air strikes, sea mines and aiming helpers.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/air_craft_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cannon_radar_pos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/missile_direction_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sea_mins_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stabilised_mount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_controller.cpp
)
target_link_libraries(seawick_game PUBLIC seawick_engine_weapons seawick_engine_render)
