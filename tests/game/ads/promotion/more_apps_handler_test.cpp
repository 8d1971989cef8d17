#include "cross_promo_fixture.hpp"
#include "game/ads/promotion/cross_promotion_panels.hpp"
#include "game/ads/promotion/more_apps_scroll_controller.hpp"

namespace {

class MoreAppsTest : public CrossPromoTest {
 protected:
  MoreAppsHandler* handler = nullptr;

  MoreAppsHandler& Build(std::vector<ItemElement> builtIn) {
    handler = &BuildMoreAppsPanel(*canvas, std::move(builtIn));
    handler->logOn = true;
    handler->configFileUrl = server.url("/more.json");
    return *handler;
  }
  MoreAppsScrollController& List() const { return *handler->object().get_component<MoreAppsScrollController>(); }
  bool ButtonShown() const { return handler->_moreAppsBtn->active_self(); }
  // Names on the rows still in the list.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (engine::Object* row : List()._fitter->children())
      if (!row->is_destroyed()) names.push_back(row->get_component<ItemView>()->appName->text);
    return names;
  }
  static std::vector<ItemElement> BuiltIn() {
    return {{nullptr, "Built-in Harbour", "com.corvane.harbour"}, {nullptr, "Seawick", kOwnAppId}};
  }
};

TEST_F(MoreAppsTest, built_in_rows_show_at_once_and_give_way_to_the_descriptor_rows) {
  auto reply = TestHttpServer::Reply{.body = DescriptorText(1, ServeApps(2), server), .delay_ms = 200};
  server.set("/more.json", reply);
  engine::LogCapture log;
  StartRun();
  Build(BuiltIn());
  Frames(1);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Built-in Harbour"});
  EXPECT_TRUE(ButtonShown());
  Frames(10);  // 0.1 s later the loader is gone
  EXPECT_FALSE(handler->object().get_component<ItemLoader>());

  RunUntilIdle();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Title 0", "Title 1"}));
  EXPECT_EQ(List().ItemCount(), 2);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(log.contains("MoreAppsPage: First time file load"));
  EXPECT_TRUE(Exists("Corvane_MoreApps.json"));
  EXPECT_TRUE(Exists("MoreAppIcon_1.png"));

  // The list opens behind its own button.
  ASSERT_TRUE(handler->_moreAppsBtn->get_component<engine::ui::Button>()->click());
  engine::Object* second = List()._fitter->children().back();
  ASSERT_TRUE(second->get_component<ItemView>()->btn->click());
  auto pages = wait_opened(1);
  EXPECT_EQ(pages.at(0), std::string(kStore) + "/store/apps/details?id=com.corvane.app1");
  ASSERT_TRUE(second->get_component<ItemView>()->icon->sprite);
}

TEST_F(MoreAppsTest, rows_whose_icon_fails_are_left_out_and_built_in_rows_stay_when_all_fail) {
  std::vector<App> apps = ServeApps(3);
  server.set(apps[1].icon_path, TestHttpServer::Reply{.status = 500});
  server.set("/more.json", DescriptorText(1, apps, server));
  engine::LogCapture log;
  StartRun();
  Build({});
  RunUntilIdle();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Title 0", "Title 2"}));
  EXPECT_EQ(log.count("MoreAppsPage: Failded to load image"), 1);

  std::filesystem::remove_all(data.path());
  std::filesystem::create_directories(data.path());
  for (const App& app : apps) server.set(app.icon_path, TestHttpServer::Reply{.status = 404});
  StartRun();
  Build(BuiltIn());
  RunUntilIdle();
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Built-in Harbour"});
  EXPECT_TRUE(ButtonShown());
}

TEST_F(MoreAppsTest, with_neither_built_in_apps_nor_a_usable_descriptor_the_button_stays_hidden) {
  engine::LogCapture log;
  StartRun();
  Build({});
  RunUntilIdle();
  EXPECT_TRUE(log.contains("MoreAppsPage: WWW error: HTTP status 404"));
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(List().ItemCount(), 0);

  server.set("/more.json", DescriptorText(1, {{"Seawick", kOwnAppId, "/icons/own.png"}}, server));
  StartRun();
  Build({});
  RunUntilIdle();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(MoreAppsTest, a_newer_descriptor_rebuilds_the_list_from_the_cached_one) {
  server.set("/more.json", DescriptorText(1, ServeApps(3, "old"), server));
  StartRun();
  Build({});
  RunUntilIdle();
  server.set("/more.json", DescriptorText(2, ServeApps(1, "new"), server));
  StartRun();
  Build({});
  RunUntilIdle();
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Title 0"});
  EXPECT_EQ(List().ItemCount(), 1);
  EXPECT_FALSE(Exists("MoreAppIcon_1.png"));
  EXPECT_FALSE(Exists("MoreAppIcon_2.png"));
}

}  // namespace
