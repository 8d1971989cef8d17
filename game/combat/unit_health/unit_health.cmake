# Hit points, death and kill reporting of every destructible unit.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/after_dead_effect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_shake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cash_mode_particle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/damage_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/damage_smoke.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dead_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_health_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_sprite_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sinking_motion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_marker.cpp
)
target_link_libraries(seawick_game PUBLIC seawick_engine_physics)
target_link_libraries(seawick_game PUBLIC seawick_engine_render seawick_engine_audio)
