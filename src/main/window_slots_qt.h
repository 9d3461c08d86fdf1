#pragma once
// Result windows in the registry of window_slots.h: a window opened in a
// slot, or as the single window of its kind, is registered with its closer,
// and it leaves the registry by itself whenever it closes (its "Storno", its
// close box, or a territory choice), so slots never leak.
#include <string>

#include "session/window_slots.h"

class QWidget;

namespace velan::ui {

// Holds `window` in `slot` (taken with DejSlotFormulare). The window is
// deleted when it closes, and its slot is freed then.
void holdInSlot(WindowSlots& registry, int slot, QWidget* window);
// Registers `window` as the open single window `name` ("nknform", ...).
// The window is deleted when it closes and leaves the registry then.
void holdSingle(WindowSlots& registry, const std::string& name, QWidget* window);

}  // namespace velan::ui
