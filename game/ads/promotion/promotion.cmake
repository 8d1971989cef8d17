# Cross-promotion: the panels that promote other apps from downloaded descriptors, their
# cached files and images, the list of more apps and the store pages they open.
target_sources(seawick_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cross_promo_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cross_promotion_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/more_apps_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/more_apps_scroll_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promo_descriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promo_file_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promo_image_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_page.cpp
)
