# Goal points, money pickups and coin groups.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/coins_rotator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dollar_move.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pickup_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reach_point.cpp
)
