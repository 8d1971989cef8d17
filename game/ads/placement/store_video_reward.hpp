#pragma once
// What a rewarded video watched from the store pays: the store's own reward, when the menu's
// store is open (nothing otherwise). The menu defines it, so adverts need not know the store.
void RewardStoreVideo();
