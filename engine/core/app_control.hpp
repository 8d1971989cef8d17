#pragma once
// Requests from the game to the program around it: quitting. A world service.

namespace engine {

class AppControl {
 public:
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  bool quit_requested_ = false;
};

}  // namespace engine
