#include "cross_promo_fixture.hpp"
#include "game/ads/promotion/cross_promotion_panels.hpp"
#include "game/ads/promotion/store_page.hpp"

namespace {

class PromoHandlerTest : public CrossPromoTest {
 protected:
  SelfCrossPromotionHandler* handler = nullptr;

  SelfCrossPromotionHandler& Build(const std::string& url_path = "/self.json") {
    handler = &BuildPromoPanel<SelfCrossPromotionHandler>(*canvas, "selfCrossPromoPanel", {0, 0});
    handler->logOn = true;
    handler->configFileUrl = server.url(url_path);
    return *handler;
  }
  bool CloseShown() const { return handler->closeBtn && handler->closeBtn->active_self(); }
};

TEST_F(PromoHandlerTest, first_run_downloads_caches_and_shows_one_app_without_the_game_itself) {
  std::vector<App> apps = {{"Harbour", "com.corvane.harbour&b=c d", "/icons/h.png"},
                           {"Seawick", kOwnAppId, "/icons/own.png"},
                           {"Reef", "com.corvane.reef", "/icons/r.jpg"}};
  ServeIcon("/icons/h.png", 1);
  ServeIcon("/icons/own.png", 2);
  ServeIcon("/icons/r.jpg", 3, true);
  std::string text = DescriptorText(1, apps, server);
  server.set("/self.json", text);

  engine::LogCapture log;
  StartRun();
  Build();
  const engine::Random untouched = world->random();
  RunUntilIdle();
  // The pick drew nothing from the game's generator: the download's timing cannot shift
  // the game's later draws.
  engine::Random after = world->random(), expected = untouched;
  EXPECT_EQ(after.next_u32(), expected.next_u32());

  EXPECT_EQ(Read("Corvane_SelfCrossPromo.json"), text);
  // Icons are numbered by position among the kept entries.
  EXPECT_EQ(Read("SelfCrossPromo_0.png"), png_bytes(8, 8, 1));
  EXPECT_EQ(Read("SelfCrossPromo_1.png"), jpeg_bytes(8, 8, 3));
  EXPECT_FALSE(Exists("SelfCrossPromo_2.png"));
  EXPECT_EQ(server.hits("/icons/own.png"), 0);
  ASSERT_TRUE(handler->_currentDesc);
  EXPECT_EQ(handler->_currentDesc->AppsCount, 2);

  EXPECT_TRUE(log.contains("SelfCrossPromo: First time file load"));
  EXPECT_TRUE(log.contains("SelfCrossPromo: Descriptor downloaded"));
  EXPECT_EQ(log.count("SelfCrossPromo: data path: " + DataFile("Corvane_SelfCrossPromo.json").string()), 1);

  EXPECT_TRUE(CloseShown());
  ASSERT_TRUE(handler->PromoImage->enabled());
  const auto& sprite = handler->PromoImage->sprite;
  ASSERT_TRUE(sprite && sprite->image);
  EXPECT_EQ(sprite->image->width, 8);
  EXPECT_EQ(sprite->pixels_per_unit, 40.0f);
  EXPECT_EQ(sprite->pivot, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(handler->id, handler->_currentDesc->Items[size_t(handler->randomNumberofApps)].Id);
  EXPECT_NE(handler->id, kOwnAppId);

  ASSERT_EQ(handler->PlayBtn->listener_count(), 1u);
  handler->PlayBtn->click();
  auto pages = wait_opened(1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], std::string(kStore) + "/store/apps/details?id=" + UrlEncode(handler->id));
  if (handler->id == apps[0].id) {
    EXPECT_EQ(pages[0], "https://store.example/store/apps/details?id=com.corvane.harbour%26b%3Dc%20d");
  }
}

TEST_F(PromoHandlerTest, without_the_server_nothing_is_cached_or_shown_and_the_next_run_downloads) {
  std::string url;
  {
    TestHttpServer gone;
    url = gone.url("/self.json");
  }
  engine::LogCapture log;
  StartRun();
  Build().configFileUrl = url;
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: WWW error: "));
  EXPECT_FALSE(Exists("Corvane_SelfCrossPromo.json"));
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(handler->PromoImage->enabled());

  server.set("/self.json", DescriptorText(1, ServeApps(2), server));
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(Exists("Corvane_SelfCrossPromo.json"));
  EXPECT_TRUE(CloseShown());
}

TEST_F(PromoHandlerTest, a_cached_promotion_shows_at_once_and_the_same_version_changes_no_file) {
  server.set("/self.json", DescriptorText(4, ServeApps(3), server));
  StartRun();
  Build();
  RunUntilIdle();
  std::map<std::string, std::string> before;
  for (auto& entry : std::filesystem::directory_iterator(data.path()))
    before[entry.path().filename()] = Read(entry.path().filename());
  int hits_before = server.total_hits();

  // The same version again, slow to arrive.
  auto reply = TestHttpServer::Reply{.body = Read("Corvane_SelfCrossPromo.json"), .delay_ms = 300};
  server.set("/self.json", reply);
  engine::LogCapture log;
  StartRun();
  Build();
  Frames(2);
  EXPECT_TRUE(CloseShown()) << "shown from the cache before the descriptor arrives";
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: Downloaded version is not new."));
  EXPECT_EQ(server.total_hits(), hits_before + 1);  // the descriptor only
  std::map<std::string, std::string> after;
  for (auto& entry : std::filesystem::directory_iterator(data.path()))
    after[entry.path().filename()] = Read(entry.path().filename());
  EXPECT_TRUE(before == after);
}

TEST_F(PromoHandlerTest, a_newer_descriptor_with_three_apps_replaces_five_and_one_tap_opens_one_page) {
  std::vector<App> five = ServeApps(5, "old");
  server.set("/self.json", DescriptorText(1, five, server));
  StartRun();
  Build();
  RunUntilIdle();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Exists("SelfCrossPromo_" + std::to_string(i) + ".png"));

  std::vector<App> three = ServeApps(3, "new");
  std::string text = DescriptorText(2, three, server);
  server.set("/self.json", text);
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_EQ(Read("Corvane_SelfCrossPromo.json"), text);
  EXPECT_FALSE(Exists("SelfCrossPromo_3.png"));
  EXPECT_FALSE(Exists("SelfCrossPromo_4.png"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(server.hits(three[size_t(i)].icon_path), 1);
    EXPECT_EQ(Read("SelfCrossPromo_" + std::to_string(i) + ".png"), png_bytes(8, 8, i));
  }
  // The cached pass and the newer pass each set up the promotion; the button keeps one action.
  ASSERT_EQ(handler->PlayBtn->listener_count(), 1u);
  EXPECT_NE(handler->id.find("com.corvane.new"), std::string::npos);
  handler->PlayBtn->click();
  auto pages = wait_opened(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(opened().size(), 1u);
  EXPECT_EQ(pages.at(0), std::string(kStore) + "/store/apps/details?id=" + handler->id);
}

TEST_F(PromoHandlerTest, a_failed_or_unusable_icon_is_skipped_and_fetched_again_on_the_next_pass) {
  std::vector<App> apps = ServeApps(3);
  server.set(apps[1].icon_path, TestHttpServer::Reply{.status = 404});
  server.set(apps[2].icon_path, TestHttpServer::Reply{.body = "<html>moved</html>", .content_type = "text/html"});
  server.set("/self.json", DescriptorText(1, apps, server));
  engine::LogCapture log;
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: WWW error: HTTP status 404"));
  EXPECT_EQ(log.count("SelfCrossPromo: Failded to load image"), 2);
  EXPECT_TRUE(Exists("SelfCrossPromo_0.png"));
  EXPECT_FALSE(Exists("SelfCrossPromo_1.png"));
  EXPECT_FALSE(Exists("SelfCrossPromo_2.png"));

  ServeIcon(apps[1].icon_path, 7);
  ServeIcon(apps[2].icon_path, 8);
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_EQ(Read("SelfCrossPromo_1.png"), png_bytes(8, 8, 7));
  EXPECT_EQ(Read("SelfCrossPromo_2.png"), png_bytes(8, 8, 8));
  EXPECT_EQ(server.hits(apps[0].icon_path), 1);
}

TEST_F(PromoHandlerTest, a_newer_descriptors_icon_that_fails_clears_the_old_apps_icon_and_is_fetched_later) {
  std::vector<App> old_apps = ServeApps(1, "old");
  server.set("/self.json", DescriptorText(1, old_apps, server));
  StartRun();
  Build();
  RunUntilIdle();
  ASSERT_EQ(Read("SelfCrossPromo_0.png"), png_bytes(8, 8, 0));

  // Version 2 promotes another app in the same place; its icon cannot be fetched yet.
  std::vector<App> new_apps = ServeApps(1, "new");
  server.set(new_apps[0].icon_path, TestHttpServer::Reply{.status = 503});
  server.set("/self.json", DescriptorText(2, new_apps, server));
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_FALSE(Exists("SelfCrossPromo_0.png")) << "the old app's icon would stand for the new app";
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(handler->PromoImage->enabled());

  // The next launch fetches the new icon and shows the new app.
  ServeIcon(new_apps[0].icon_path, 5);
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_EQ(Read("SelfCrossPromo_0.png"), png_bytes(8, 8, 5));
  EXPECT_TRUE(CloseShown());
  EXPECT_NE(handler->id.find("com.corvane.new"), std::string::npos);
}

TEST_F(PromoHandlerTest, a_damaged_cache_is_replaced_by_a_fresh_download_in_the_same_run) {
  ASSERT_TRUE(engine::write_all_text(DataFile("Corvane_SelfCrossPromo.json"), "{\"Version\": 3, \"AppsList-And"));
  ASSERT_TRUE(engine::write_all_text(DataFile("SelfCrossPromo_0.png"), "not an image"));
  std::string text = DescriptorText(1, ServeApps(1), server);
  server.set("/self.json", text);
  engine::LogCapture log;
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: Json parse error"));
  EXPECT_FALSE(log.contains("desciptor is NULL"));
  EXPECT_EQ(Read("Corvane_SelfCrossPromo.json"), text);
  EXPECT_EQ(Read("SelfCrossPromo_0.png"), png_bytes(8, 8, 0));
  EXPECT_TRUE(CloseShown());
}

TEST_F(PromoHandlerTest, a_descriptor_without_a_usable_app_leaves_the_promotion_hidden_and_says_why) {
  server.set("/icons/own.png", TestHttpServer::Reply{.body = png_bytes(4, 4)});
  server.set("/self.json", DescriptorText(1, {{"Seawick", kOwnAppId, "/icons/own.png"}}, server));
  engine::LogCapture log;
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: the descriptor lists no app to promote; promotion hidden"));
  EXPECT_FALSE(CloseShown());
  EXPECT_EQ(handler->PlayBtn->listener_count(), 0u);

  // A newer descriptor whose only icon cannot be fetched.
  server.set("/self.json", DescriptorText(2, {{"Gone", "com.corvane.gone", "/icons/gone.png"}}, server));
  log.clear();
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: Failded to load image"));
  EXPECT_TRUE(log.contains("SelfCrossPromo: the icon of app 0 is missing; promotion hidden"));
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(handler->PromoImage->enabled());
}

TEST_F(PromoHandlerTest, a_broken_download_keeps_the_cache) {
  std::string text = DescriptorText(1, ServeApps(1), server);
  server.set("/self.json", text);
  StartRun();
  Build();
  RunUntilIdle();
  server.set("/self.json", "<html>captive portal</html>");
  engine::LogCapture log;
  StartRun();
  Build();
  RunUntilIdle();
  EXPECT_TRUE(log.contains("SelfCrossPromo: Json parse error"));
  EXPECT_TRUE(log.contains("SelfCrossPromo: Error parsing downloaded descriptor file"));
  EXPECT_EQ(Read("Corvane_SelfCrossPromo.json"), text);
  EXPECT_TRUE(CloseShown());
}

struct RefusedCase {
  const char* name;
  std::function<std::string(TestHttpServer&)> url;
  const char* error;
};

class PromoRefusal : public PromoHandlerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PromoRefusal, is_logged_as_a_www_error_and_caches_nothing) {
  settings.text_max_bytes = 1000;
  StartRun();
  Build().configFileUrl = GetParam().url(server);
  engine::LogCapture log;
  RunUntilIdle();
  EXPECT_TRUE(log.contains(std::string("SelfCrossPromo: WWW error: ") + GetParam().error));
  EXPECT_FALSE(Exists("Corvane_SelfCrossPromo.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, PromoRefusal,
    ::testing::Values(RefusedCase{"not_http", [](TestHttpServer&) { return std::string("file:///etc/passwd"); },
                                  "only http and https"},
                      RefusedCase{"oversized",
                                  [](TestHttpServer& s) {
                                    s.set("/big.json", std::string(2000, ' ') + "{}");
                                    return s.url("/big.json");
                                  },
                                  "download larger than 1000 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
