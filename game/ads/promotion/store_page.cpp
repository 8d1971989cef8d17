/*
 * Builds a store address from a web address and an app id, and wraps opening it in a click action
 * that can be stored on a button.
 */
#include "game/ads/promotion/store_page.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Plain char may be signed; without the cast a byte above 127 could give a negative index into
    // kHex. A space, 0x20, becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StorePageAddress(std::string_view storeWebAddress, std::string_view appId) {
  while (!storeWebAddress.empty() && storeWebAddress.back() == '/') storeWebAddress.remove_suffix(1);
  return std::string(storeWebAddress) + "/store/apps/details?id=" + UrlEncode(appId);
}

std::function<void()> StorePageAction(engine::World& world, std::string address) {
  // The address is owned by the action, but the world is held by reference and must outlive it.
  return [&world, address = std::move(address)] {
    if (auto* opener = world.service<engine::ExternalOpener>())
      opener->open(address);
    else
      engine::log_error("cannot open \"" + address + "\": no external opener");
  };
}
