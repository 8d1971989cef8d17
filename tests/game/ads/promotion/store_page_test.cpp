/*
 * Tests two string functions of the promotion code: the store address built from a host and an id,
 * and the JSON app list read into a descriptor.
 */
#include "game/ads/promotion/store_page.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/ads/promotion/promo_descriptor.hpp"

namespace {

TEST(StorePage, the_id_is_url_encoded_into_the_details_page) {
  EXPECT_EQ(StorePageAddress("https://play.google.com", "com.corvane.reef"),
            "https://play.google.com/store/apps/details?id=com.corvane.reef");
  // Left raw, the & or # would end the id early; the host's own slash must not double.
  EXPECT_EQ(StorePageAddress("https://play.google.com/", "a&id=evil #x"),
            "https://play.google.com/store/apps/details?id=a%26id%3Devil%20%23x");
  EXPECT_EQ(UrlEncode("\xc3\xa9/~_-."), "%C3%A9%2F~_-.");
}

TEST(PromoDescriptorParsing, keeps_the_list_order_without_the_game_and_refuses_what_is_no_list) {
  auto desc = ParsePromoDescriptor(
      R"({"Version": 7, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "u", "Id": "a"},
          {"Id": "me"}, {"AppTitle": 5, "Id": "c"}, "junk"], "AppsList-iOS": [{"Id": "x"}]})",
      "me", "P: ");
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->Version, 7);
  // Only "me" is dropped: "junk" still takes a slot as an empty item.
  ASSERT_EQ(desc->AppsCount, 3);
  EXPECT_EQ(desc->Items[0].AppTitle, "A");
  EXPECT_EQ(desc->Items[1].Id, "c");
  EXPECT_EQ(desc->Items[1].AppTitle, "");
  EXPECT_EQ(desc->Items[2].Id, "");

  engine::LogCapture log;
  // Each bad text must log once, hence five lines.
  for (const char* bad : {"", "[]", "{\"Version\": 2}", "{\"AppsList-Android\": {}}", "{\"AppsList-iOS\": []}"})
    EXPECT_FALSE(ParsePromoDescriptor(bad, "me", "P: ")) << bad;
  EXPECT_EQ(log.count("P: Json parse error"), 5);
}

}  // namespace
