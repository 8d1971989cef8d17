// Each of the five promo handlers runs the shared implementation with its own files and log prefix.
#include "cross_promo_fixture.hpp"
#include "game/ads/promotion/cross_promotion_panels.hpp"

namespace {

template <class Handler, class Utils>
struct Family {
  using handler = Handler;
  using utils = Utils;
};

template <class F>
class HandlerFamilyTest : public CrossPromoTest {};

using Families = ::testing::Types<Family<SelfCrossPromotionHandler, SelfCrossPromoUtils>,
                                  Family<GameLink2Handler, GameLink2Utils>, Family<GameLink3Handler, GameLink3Utils>,
                                  Family<IconLinkHandler, IconLinkUtils>, Family<NativeAdsHandler, NativeAdsUtils>>;
TYPED_TEST_SUITE(HandlerFamilyTest, Families);

TYPED_TEST(HandlerFamilyTest, fills_its_own_cache_files_and_logs_with_its_own_prefix) {
  using Handler = typename TypeParam::handler;
  using Utils = typename TypeParam::utils;
  std::string text = DescriptorText(1, this->ServeApps(2), this->server);
  this->server.set("/d.json", text);
  engine::LogCapture log;
  this->StartRun();
  Handler& handler = BuildPromoPanel<Handler>(*this->canvas, "panel", {0, 0});
  handler.logOn = true;
  handler.configFileUrl = this->server.url("/d.json");
  this->RunUntilIdle();

  const auto& dir = this->data.path();
  EXPECT_EQ(engine::read_all_text(Utils::GetSettingsFilePath(dir), size_t(1) << 20), text);
  EXPECT_TRUE(Utils::ConfigFileExists(dir));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Utils::GetImagePath(dir, i), dir / (std::string(Utils::ICON_PREFIX) + std::to_string(i) + ".png"));
    auto sprite = Utils::GetSprite(dir, i);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->image->rgba, test_pixels(8, 8, i));
  }
  EXPECT_FALSE(Utils::LoadPNG(Utils::GetImagePath(dir, 2)));
  const std::string prefix = std::is_same_v<Handler, SelfCrossPromotionHandler> ? "SelfCrossPromo: " : "NativeAds: ";
  EXPECT_TRUE(log.contains(prefix + "First time file load"));
  EXPECT_TRUE(handler.promotionShown());
  EXPECT_TRUE(Handler::_updatesChecked);
}

// Each panel picks its app from a source of its own: with one shared seed every panel of a
// menu showed the same entry.
TEST_F(CrossPromoTest, panels_on_one_descriptor_pick_their_apps_apart_and_the_same_seed_picks_them_again) {
  server.set("/d.json", DescriptorText(1, ServeApps(8), server));
  auto picks = [&] {
    StartRun();
    std::vector<int> out;
    std::vector<PromoImageHandler*> panels = {&BuildPromoPanel<SelfCrossPromotionHandler>(*canvas, "a", {0, 0}),
                                              &BuildPromoPanel<GameLink2Handler>(*canvas, "b", {0, 0}),
                                              &BuildPromoPanel<GameLink3Handler>(*canvas, "c", {0, 0}),
                                              &BuildPromoPanel<IconLinkHandler>(*canvas, "d", {0, 0})};
    for (auto* panel : panels) panel->configFileUrl = server.url("/d.json");
    RunUntilIdle();
    out.reserve(panels.size());
    for (auto* panel : panels) out.push_back(panel->randomNumberofApps);
    return out;
  };
  const std::vector<int> first = picks();
  EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 4) << "every panel showed app " << first.front();
  EXPECT_EQ(picks(), first);
}

TEST_F(CrossPromoTest, each_class_looks_for_an_update_once_per_run) {
  server.set("/d.json", DescriptorText(1, ServeApps(1), server));
  StartRun();
  auto& first = BuildPromoPanel<GameLink2Handler>(*canvas, "a", {0, 0});
  first.configFileUrl = server.url("/d.json");
  RunUntilIdle();
  // Cached now: a second component of the class in the same run shows it without a check,
  // while another class still makes its own.
  auto& second = BuildPromoPanel<GameLink2Handler>(*canvas, "b", {0, 0});
  second.configFileUrl = server.url("/d.json");
  auto& other = BuildPromoPanel<GameLink3Handler>(*canvas, "c", {0, 0});
  other.configFileUrl = server.url("/d.json");
  RunUntilIdle();
  EXPECT_EQ(server.hits("/d.json"), 2);
  EXPECT_TRUE(second.promotionShown());
  EXPECT_TRUE(other.promotionShown());
}

}  // namespace
