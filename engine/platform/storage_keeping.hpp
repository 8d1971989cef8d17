#pragma once
// Whether the game's saved progress may be cleared without the player asking: a browser
// that refused the page's request to keep its storage may clear it when space runs low.
// Natively the data folder stays until someone deletes it.
namespace engine {

struct StorageKeeping {
  virtual ~StorageKeeping() = default;
  virtual bool may_be_cleared() const = 0;
};

// The platform's answer, asked each time (the browser answers the page's request some time
// after the game starts).
class PlatformStorageKeeping final : public StorageKeeping {
 public:
  bool may_be_cleared() const override;
};

}  // namespace engine
