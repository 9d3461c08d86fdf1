#pragma once
// A process-wide hook of the program's that a test sets (the swap hook, an
// observer of copies, folders, syncs or mappings, the removal refusal) for
// a scope: whatever ends the scope (a failed ASSERT that returns early, an
// exception), the hook set before is back, so that one failure never shows
// again in the tests that run after it.
//
//   velan::testing::ScopedHook swap(store::setSwapHook, refuseTheExchange);
//   ...
//   swap.restore();  // where the test goes on without it (else at the scope's end)
#include <type_traits>

namespace velan::testing {

template <class Hook>
class ScopedHook {
 public:
  ScopedHook(Hook (*set)(Hook), std::type_identity_t<Hook> hook) : set_(set), previous_(set(hook)) {}
  ~ScopedHook() { restore(); }
  // The hook set before is back from here on (a test that goes on without
  // the hook).
  void restore() {
    if (set_) set_(previous_);
    set_ = nullptr;
  }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  Hook (*set_)(Hook);
  Hook previous_;
};

}  // namespace velan::testing
