# Adverts: the two networks, their placements at the game's breaks, banners, native
# adverts and rewarded videos, and what a watched video pays.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ad_break_comfort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_consent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_placements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adscaller_seawick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_internet_ping_seawick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/admob_seawick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ads_ids_seawick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ads_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/advertising.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_seawick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/house_ad_opener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native_ads_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rewarded_ads_controller.cpp
)
