# Computer boats and turrets: boat AI on the navigation mesh, patrols, traffic spawner, turrets, range markers, path follower.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ai_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ai_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/battle_navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/create_ai_traffic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/patrol_route.cpp
  ${CMAKE_CURRENT_LIST_DIR}/range_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turret_turn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turret_turner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/waypoints.cpp
)
target_link_libraries(seawick_game PUBLIC seawick_engine_nav)
# OFF builds the turret batch without its vector lanes, to tell a fault from the optimisation.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/turret_turn.cpp TARGET_DIRECTORY seawick_game APPEND PROPERTY COMPILE_DEFINITIONS
             SEAWICK_TURRET_LANES=$<BOOL:${SEAWICK_TURRET_LANES}>)
