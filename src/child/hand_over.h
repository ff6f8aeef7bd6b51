// What the child calls share: the terminal handed to a child and taken back, the key wait
// for the pager's last page, and the error box of a program that could not be started.
#pragma once
#include <functional>
#include <string>

#include "dos/spawn.h"
#include "kit/session.h"

namespace orv {

// The terminal handed to a child and taken back, whatever happens in between.
class HandOver {
 public:
  explicit HandOver(kit::Session& s) : s_(s) {}
  ~HandOver() { take_back(); }
  void give() {
    if (given_) return;
    given_ = true;
    s_.terminal().suspend();
  }
  void take_back() {
    if (!given_) return;
    given_ = false;
    s_.terminal().resume();
  }

 private:
  kit::Session& s_;
  bool given_ = false;
};

// The wait set by set_handed_over_key_wait (empty when the kit waits instead).
std::function<void()>& handed_over_wait();

// The error box after a start that failed, naming the program word; nothing after a run.
void report_start_failure(const dos::SpawnResult& r, const std::string& word);

}  // namespace orv
