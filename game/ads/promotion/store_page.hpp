#pragma once
// The store page of an app: the store's web address + "/store/apps/details?id=" + the
// URL-encoded package id, opened with the platform's external opener.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

std::string UrlEncode(std::string_view text);
std::string StorePageAddress(std::string_view storeWebAddress, std::string_view appId);
// The click action that opens the page (logged when the world has no opener).
std::function<void()> StorePageAction(engine::World& world, std::string address);
