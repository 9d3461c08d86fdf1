/*
 * Keeps one test hook; with none set, leftoverStepAllowed allows every step.
 */
#include "store/leftover_steps.h"

#include <cerrno>
#include <utility>

namespace velan::store {

namespace {

LeftoverHook leftoverHook = nullptr;

}  // namespace

LeftoverHook setLeftoverHook(LeftoverHook hook) { return std::exchange(leftoverHook, hook); }

bool leftoverStepAllowed(LeftoverStep step) {
  if (!leftoverHook) return true;
  if (const int refused = leftoverHook(step)) {
    // A refusal leaves its number in errno, as a failed system call would.
    errno = refused;
    return false;
  }
  return true;
}

}  // namespace velan::store
