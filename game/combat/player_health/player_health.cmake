# The player boat's repair kits and sinking.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/health_controller.cpp
)
