// The video network: two placements, each loading one video at a time, shown with a
// finished, skipped or failed result delivered through the platform's queue.
#include <algorithm>

#include "engine/packages/ads/ad_views.hpp"
#include "engine/packages/ads/ads.hpp"

namespace engine::ads {

struct VideoNetwork::Placement {
  std::string name;
  bool rewarded = false;
  bool ready = false;
  bool loading = false;
  const Creative* creative = nullptr;
};

VideoNetwork::VideoNetwork(AdPlatform& platform, NetworkSettings settings) : platform_(platform), settings_(settings) {
  placements_.push_back(std::make_shared<Placement>(Placement{kDefaultPlacement, false}));
  placements_.push_back(std::make_shared<Placement>(Placement{kRewardedPlacement, true}));
}

VideoNetwork::~VideoNetwork() = default;

void VideoNetwork::Initialize(std::string game_id, bool test_mode) {
  if (game_id.empty()) return;
  const bool first = game_id_.empty();
  game_id_ = std::move(game_id);
  test_mode_ = test_mode;
  if (first)
    for (auto& placement : placements_) load(placement);
}

void VideoNetwork::load(const std::shared_ptr<Placement>& placement) {
  if (placement->loading || placement->ready) return;
  placement->loading = true;
  // A placement that finds no video tries again after the same wait.
  platform_.after(double(settings_.load_seconds), [this, weak = std::weak_ptr<Placement>(placement)] {
    auto live = weak.lock();
    if (!live) return;
    live->loading = false;
    const bool filled = platform_.chance(settings_.fill_rate);
    live->creative = filled ? platform_.pick_creative() : nullptr;
    live->ready = live->creative != nullptr;
    if (!live->ready) load(live);
  });
}

bool VideoNetwork::IsReady(std::string_view placement) const {
  for (auto& p : placements_)
    if (p->name == placement) return p->ready;
  return false;
}

void VideoNetwork::Show(std::string_view name, const std::function<void(ShowResult)>& result) {
  auto report = [this, result](ShowResult outcome) {
    if (result) platform_.queue().post([result, outcome] { result(outcome); });
  };
  auto it = std::find_if(placements_.begin(), placements_.end(), [&](const auto& p) { return p->name == name; });
  if (it == placements_.end() || !(*it)->ready || !(*it)->creative) {
    report(ShowResult::Failed);
    return;
  }
  std::shared_ptr<Placement> placement = *it;
  placement->ready = false;
  if (platform_.chance(settings_.fail_rate)) {
    report(ShowResult::Failed);
    load(placement);
    return;
  }
  // The video takes the screen the way the network's own player would: the game pauses.
  detail::play_video(platform_, *placement->creative, double(settings_.video_seconds), placement->rewarded, true,
                     test_mode_, [this, report, weak = std::weak_ptr<Placement>(placement)](bool finished) {
                       auto live = weak.lock();
                       if (!live) return;  // the network is gone
                       report(finished ? ShowResult::Finished : ShowResult::Skipped);
                       load(live);
                     });
}

}  // namespace engine::ads
