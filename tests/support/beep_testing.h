#pragma once
// Counts the program's beeps while it lives (the beep handler it replaced
// comes back after).
#include "platform/beep.h"

namespace velan::testing {

struct BeepCounter {
  int count = 0;
  platform::BeepHandler previous;
  BeepCounter() { previous = platform::setBeepHandler([this] { ++count; }); }
  ~BeepCounter() { platform::setBeepHandler(previous); }
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;
};

}  // namespace velan::testing
