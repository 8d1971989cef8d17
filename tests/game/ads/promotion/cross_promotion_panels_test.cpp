#include "game/ads/promotion/cross_promotion_panels.hpp"

#include "cross_promo_fixture.hpp"
#include "game/ads/promotion/more_apps_scroll_controller.hpp"

namespace {

TEST_F(CrossPromoTest, the_menu_panels_run_all_six_handlers_from_the_content_settings) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "settings");
  std::filesystem::create_directories(content.path() / "icons");
  ASSERT_TRUE(engine::write_all_text(content.path() / "icons/builtin.png", png_bytes(4, 4)));
  nlohmann::json settings_json;
  for (const char* key : {"SelfCrossPromotionHandler", "GameLink2Handler", "GameLink3Handler", "IconLinkHandler",
                          "NativeAdsHandler", "MoreAppsHandler"}) {
    std::string path = std::string("/") + key + ".json";
    server.set(path, DescriptorText(1, ServeApps(2, key), server));
    settings_json[key] = {{"configFileUrl", server.url(path)}, {"logOn", false}};
  }
  settings_json["ItemLoader"] = {
      {"AndroidApps", {{{"AppName", "Built in"}, {"AppId", "com.corvane.builtin"}, {"AppIcon", "icons/builtin.png"}}}}};
  ASSERT_TRUE(engine::write_all_text(content.path() / "settings/cross_promotion.json", settings_json.dump()));

  engine::LogCapture log;
  StartRun(content.path());
  BuildCrossPromotionPanels(*world, *canvas);
  RunUntilIdle();
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();

  for (const char* close :
       {"Canvas/selfCrossPromoPanel/closeBtn", "Canvas/gameLink2Panel/closeButton", "Canvas/gameLink3Panel/closeButton",
        "Canvas/iconLinkPanel/closeButton", "Canvas/nativeAdsPanel/closeButton"}) {
    engine::Object* object = world->find_path(close);
    ASSERT_TRUE(object) << close;
    EXPECT_TRUE(object->active_in_hierarchy()) << close;
    EXPECT_TRUE(object->get_component<engine::ui::Panel>());
  }
  // A package id means nothing to a player: no panel spells one out.
  for (auto* text : world->find_components<engine::ui::Text>()) {
    if (!text->object().active_in_hierarchy() || !text->enabled()) continue;
    EXPECT_EQ(text->text.find("com.corvane"), std::string::npos) << text->object().name() << ": " << text->text;
  }
  auto* list = world->find_path("Canvas/moreAppsPanel")->get_component<MoreAppsScrollController>();
  EXPECT_EQ(list->ItemCount(), 2);
  EXPECT_TRUE(world->find_path("Canvas/moreAppsPanel/moreAppsBtn")->active_self());
  for (const char* file : {"Corvane_SelfCrossPromo.json", "GameLink2_NativeAds.json", "GameLink3_NativeAds.json",
                           "icon_Ads.json", "Corvane_NativeAds.json", "Corvane_MoreApps.json"})
    EXPECT_TRUE(Exists(file)) << file;
}

TEST_F(CrossPromoTest, the_shipped_settings_name_every_handler) {
  engine::LogCapture log;
  StartRun(SEAWICK_CONTENT_DIR);
  BuildCrossPromotionPanels(*world, *canvas);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
