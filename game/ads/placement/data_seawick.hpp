#pragma once
// Data_Seawick::RewardedAdWatched: the one place that pays a completed rewarded video, by
// what GlobalConstant::watchVideoIndex names: 0 the store's selected coin pack, 1 six
// missiles, 2 a repair kit, 3 an air strike (each for the battle in progress), anything
// else nothing.
struct Data_Seawick {
  Data_Seawick() = delete;
  static void RewardedAdWatched();
};
