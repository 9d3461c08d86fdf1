/*
 * Keeps one process-wide beep handler in a function-local static, and beep calls it only when one
 * is set.
 */
#include "platform/beep.h"

#include <utility>

namespace velan::platform {

namespace {
BeepHandler& handlerSlot() {
  static BeepHandler handler;
  return handler;
}
}  // namespace

void beep() {
  if (const BeepHandler& h = handlerSlot()) h();
}

BeepHandler setBeepHandler(BeepHandler handler) { return std::exchange(handlerSlot(), std::move(handler)); }

}  // namespace velan::platform
