/*
 * Keeps the registry of result windows: twenty numbered slots handed out lowest-first, single
 * windows held by name, and the remembered keys of the ten keyed windows. A window takes a slot
 * with DejSlotFormulare and then registers its closer with setWindow. refuseHeld makes a second
 * registration of the same non-null owner throw, and ChybaHlaseni turns that throw into the shown
 * message. ZrusFormulare closes the listed single windows and every slot window, taking each
 * closer out of the registry before calling it.
 */
#include "session/window_slots.h"

#include <new>

namespace velan::ui {

namespace {
// The order gives IndexFormulare its numbers: "bpejform" is 1 and "vlaformall" is 10, which fits
// the eleven-entry key array whose index 0 stays unused.
constexpr std::array<std::string_view, 10> kKeyedWindows = {"bpejform",  "bpejformall", "bpejsum", "frmsouppar",
                                                            "frmuhrnlv", "nknform",     "pform",   "psum",
                                                            "vlaform",   "vlaformall"};
}  // namespace

int WindowSlots::DejSlotFormulare(platform::Dialogs& dialogs) {
  // Index 0 is never handed out, so 0 can mean "no slot" both here and in release.
  for (int i = 1; i <= kSlots; ++i)
    if (!intSlotyOken_[i]) {
      intSlotyOken_[i] = true;
      return i;
    }
  dialogs.message("Je otevřeno příliš mnoho formulářů.\r\nJe potřeba některé formuláře zrušit.");
  return 0;
}

void WindowSlots::refuseHeld(const void* owner) const {
  // A null owner is never checked, so registrations without an owner may repeat.
  if (!owner) return;
  for (int i = 1; i <= kSlots; ++i)
    if (intSlotyOken_[i] && objOknaSlotu_[i].owner == owner) throw FormularZobrazenError();
  for (const auto& [name, held] : singles_)
    if (held.owner == owner) throw FormularZobrazenError();
}

void WindowSlots::setWindow(int slot, Closer close, const void* owner) {
  refuseHeld(owner);
  // A slot not taken through DejSlotFormulare is ignored silently, but refuseHeld has already run
  // and may have thrown.
  if (slot >= 1 && slot <= kSlots && intSlotyOken_[slot]) objOknaSlotu_[slot] = {std::move(close), owner};
}

void WindowSlots::release(int slot, const void* owner) {
  if (slot < 1 || slot > kSlots) return;
  // With no owner given, the slot is freed whoever holds it; with one, a late release cannot free
  // a successor's slot.
  if (owner && objOknaSlotu_[slot].owner != owner) return;
  intSlotyOken_[slot] = false;
  objOknaSlotu_[slot] = {};
}

bool WindowSlots::used(int slot) const { return slot >= 1 && slot <= kSlots && intSlotyOken_[slot]; }

int WindowSlots::usedCount() const {
  int n = 0;
  for (int i = 1; i <= kSlots; ++i) n += intSlotyOken_[i] ? 1 : 0;
  return n;
}

void WindowSlots::setSingle(const std::string& name, Closer close, const void* owner) {
  refuseHeld(owner);
  singles_[name] = {std::move(close), owner};
}

void WindowSlots::releaseSingle(const std::string& name, const void* owner) {
  const auto it = singles_.find(name);
  if (it != singles_.end() && (!owner || it->second.owner == owner)) singles_.erase(it);
}

bool WindowSlots::singleOpen(const std::string& name) const { return singles_.count(name) != 0; }

void WindowSlots::ZrusFormulare() {
  for (const char* name : kClosedOnTerritoryChoice) {
    const auto it = singles_.find(name);
    if (it == singles_.end()) continue;
    // The closer is moved out and the entry erased before it runs, so a close handler that calls
    // releaseSingle finds nothing to remove.
    Closer close = std::move(it->second.close);
    singles_.erase(it);
    if (close) close();
  }
  for (int i = 1; i <= kSlots; ++i) {
    if (!intSlotyOken_[i]) continue;
    Closer close = std::move(objOknaSlotu_[i].close);
    release(i);  // first, so a window that releases its slot on closing finds it free
    if (close) close();
  }
}

int WindowSlots::IndexFormulare(std::string_view name) {
  for (std::size_t i = 0; i < kKeyedWindows.size(); ++i)
    if (kKeyedWindows[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

void WindowSlots::UlozKlicFormulare(std::string_view name, const std::string& key) {
  // Unknown names give 0 and are dropped, so KlicFormulare returns an empty string for them.
  if (const int i = IndexFormulare(name)) strKliceOken_[i] = key;
}

std::string WindowSlots::KlicFormulare(std::string_view name) const {
  const int i = IndexFormulare(name);
  return i ? strKliceOken_[i] : std::string();
}

bool WindowSlots::ZmenaKlice(std::string_view name, const std::string& key) {
  // Example: a first call with "x" differs from the empty stored key and returns true; repeating
  // it returns false.
  const bool changed = key != KlicFormulare(name);
  UlozKlicFormulare(name, key);
  return changed;
}

void ChybaHlaseni(platform::Dialogs& dialogs, int expected, const std::string& text, int errorNumber,
                  const std::string& description) {
  if (errorNumber == expected)
    dialogs.message(text);
  else
    dialogs.message("Chyba: " + std::to_string(errorNumber) + "\r\n" + description);
}

void ChybaHlaseni(platform::Dialogs& dialogs, int expected, const std::string& text, const std::exception_ptr& error) {
  // A null exception_ptr shows nothing.
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const FormularZobrazenError& e) {
    // The description is kFormularZobrazen, so the caller's text shows only when it expects 400;
    // otherwise "Chyba: 400" and that message.
    ChybaHlaseni(dialogs, expected, text, kChybaFormularZobrazen, e.what());
  } catch (const std::bad_alloc&) {
    dialogs.message("Chyba: Pro otevření okna není dost paměti.");
  } catch (const std::exception& e) {
    dialogs.message(std::string("Chyba: ") + e.what());
  } catch (...) {
    dialogs.message("Chyba: neznámá chyba.");
  }
}

}  // namespace velan::ui
