#pragma once
// The named steps of an import at which a test cuts its process off: each
// entry it removes (platform::setRemovalRefusal, named by the entry), each
// step that marks a folder beside the data folder or sets one aside
// (store::setLeftoverHook), each step of the swap (store::setSwapHook), and
// each label of a phase that the run shows (cutAtLabel(), from a progress
// of the test's), numbered from 1 as a run meets them. A whole run (cutAt
// 0) records them; a run cut at step N ends there, as the test said (an
// exit of its own or SIGKILL), so a cut lands at the same point of the run
// however loaded the machine is. A test may also do something of its own
// at a step (`onStep`, given the step's number and name), as another user
// would at that moment.
//
//   velan::testing::CutHooks hooks;   // in the child process
//   velan::testing::cutSteps().cutAt = n;
//   velan::testing::cutSteps().onStep = [](int step, const std::string& name) { ... };
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/removal.h"
#include "store/leftover_steps.h"
#include "store/staged_store.h"
#include "support/scoped_hook.h"

namespace velan::testing {

struct CutSteps {
  enum class How { Exit, Kill };
  static constexpr int kCutExit = 77;
  int cutAt = 0;                // the step that ends the process (0: never)
  int seen = 0;                 // steps met so far
  How how = How::Exit;          // Exit: _exit(kCutExit); Kill: SIGKILL
  bool refuseExchange = false;  // the swap's exchange refused, as a file system without it does
  // The name of each step of a whole run (what was removed, else what the
  // step does).
  std::vector<std::string> names;
  // The entry each step of a whole run removed (empty for the others).
  std::vector<std::filesystem::path> removed;
  // Called at each step before it is taken.
  std::function<void(int step, const std::string& name)> onStep;
};

inline CutSteps& cutSteps() {
  static CutSteps steps;
  return steps;
}

// One step met; the process ends when it is the one to cut at.
inline int cutStep(const std::string& name, const std::filesystem::path& removed = {}) {
  CutSteps& s = cutSteps();
  if (s.onStep) s.onStep(s.seen + 1, name);
  if (++s.seen == s.cutAt) {
    if (s.how == CutSteps::How::Kill) ::kill(::getpid(), SIGKILL);
    ::_exit(CutSteps::kCutExit);
  }
  if (s.cutAt == 0) {
    s.names.push_back(name);
    s.removed.push_back(removed);
  }
  return 0;
}

inline int cutAtRemoval(const std::filesystem::path& p) { return cutStep("removal of " + p.string(), p); }
inline int cutAtLeftoverStep(store::LeftoverStep step) {
  if (step == store::LeftoverStep::Judge) return 0;  // changes nothing: no cut there
  return cutStep(step == store::LeftoverStep::Mark ? "mark" : "set aside");
}
inline int cutAtSwapStep(store::SwapStep step) {
  if (cutSteps().refuseExchange && step == store::SwapStep::Exchange) return EINVAL;
  return cutStep(step == store::SwapStep::Exchange     ? "swap: exchange"
                 : step == store::SwapStep::RenameAway ? "swap: rename away"
                                                       : "swap: rename in");
}
// A label of a phase shown (a progress of the test's calls it).
inline void cutAtLabel(const std::string& label) { (void)cutStep("label " + label); }

// The hooks of the named steps, set for a scope; the count starts anew.
class CutHooks {
 public:
  CutHooks() {
    cutSteps().seen = 0;
    cutSteps().names.clear();
    cutSteps().removed.clear();
  }

 private:
  ScopedHook<platform::RemovalRefusal> removal_{platform::setRemovalRefusal, cutAtRemoval};
  ScopedHook<store::LeftoverHook> leftover_{store::setLeftoverHook, cutAtLeftoverStep};
  ScopedHook<store::SwapHook> swap_{store::setSwapHook, cutAtSwapStep};
};

// The steps worth a cut, of the steps of a whole run (numbered from 1):
// every step that removes nothing; of the entries removed from one folder
// of `root`, the first two and the last three (its mark, the folder
// itself): those between leave what the ones before them leave.
inline std::vector<int> stepsToCut(const std::vector<std::filesystem::path>& all, const std::filesystem::path& root) {
  auto folderOf = [&](std::size_t i) {
    return all[i].empty() ? std::filesystem::path() : *all[i].lexically_relative(root).begin();
  };
  std::vector<int> chosen;
  for (std::size_t i = 0; i < all.size();) {
    std::size_t end = i + 1;
    while (!all[i].empty() && end < all.size() && folderOf(end) == folderOf(i)) ++end;
    for (std::size_t k = i; k < end; ++k)
      if (k < i + 2 || k + 3 >= end) chosen.push_back(static_cast<int>(k) + 1);
    i = end;
  }
  return chosen;
}

}  // namespace velan::testing
