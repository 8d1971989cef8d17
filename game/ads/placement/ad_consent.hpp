#pragma once
// Adverts wait for the player's answer to the privacy policy: before it is accepted (the
// store holds "PrivacyPolicy" = 1) no break, banner or native advert shows.
namespace engine {
class World;
}

bool AdvertsConsented(const engine::World& world);
