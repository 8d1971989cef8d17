/*
 * Lets a test compare hook calls as plain text: a recorder with id "a" writes lines such as
 * "a.awake", and several recorders can share one journal to show their relative order.
 */
#pragma once
// A component that writes each lifecycle hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/core.hpp"

struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& line) { lines.push_back(line); }
  // Counts whole-line matches, so "a" does not count "a.update".
  int count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void awake() override { journal_.add(id_ + ".awake"); }
  void on_enable() override { journal_.add(id_ + ".enable"); }
  void start() override { journal_.add(id_ + ".start"); }
  void fixed_update() override { journal_.add(id_ + ".fixed"); }
  void update() override { journal_.add(id_ + ".update"); }
  void late_update() override { journal_.add(id_ + ".late"); }
  void on_disable() override { journal_.add(id_ + ".disable"); }
  void on_destroy() override { journal_.add(id_ + ".destroy"); }

 private:
  // Held by reference and written to even in on_destroy, so the journal must be declared before
  // the world.
  Journal& journal_;
  std::string id_;
};

inline constexpr double kFrame = 1.0 / 60.0;
