#pragma once
// The system beep. Plain code calls beep(); the windowing layer installs the
// real sound at start-up (and tests install a counter). Without a handler the
// beep is silent.
#include <functional>

namespace velan::platform {

using BeepHandler = std::function<void()>;

// Sounds the beep through the installed handler, if any.
void beep();
// Installs the handler (an empty function removes it) and returns the previous one.
BeepHandler setBeepHandler(BeepHandler handler);

}  // namespace velan::platform
