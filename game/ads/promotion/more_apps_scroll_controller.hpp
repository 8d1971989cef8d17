#pragma once
// MoreAppsScrollController: the rows of the list of more apps, copies of a row template
// placed in the content container.
#include <cstdint>

#include "game/ads/promotion/more_apps_items.hpp"

class MoreAppsScrollController : public engine::Component {
 public:
  engine::Template _itemTemplate;  // builds one row; the row carries an ItemView
  engine::Handle<engine::Object> _fitter;
  int32_t _itemCount = 0;

  void AddItem(const MoreAppsItemContainer& itemData);
  void ClearList();
  int32_t ItemCount() const { return _itemCount; }
};
