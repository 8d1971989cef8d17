# The --autopilot bot that plays the player's boat.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/autopilot.cpp
)
