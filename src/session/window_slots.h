#pragma once
// The policy for result windows, without widgets:
// - twenty window slots for the windows that a drill-down opens as new
//   instances; a window keeps its slot number in intFrmIndex and frees the
//   slot whenever it closes ("Storno" or its close box);
// - the single windows (one of a kind, opened from the menu) by name, so
//   that a territory choice can close them all;
// - the key memory of the single windows and the reload test ZmenaKlice;
// - the shared error report ChybaHlaseni.
// (Painting a link cell is OznacOdkaz of report/grid_utils.h.)
//
// A window is registered with a function that closes it. Closing must not
// call back into the registry for a slot that is already free; release()
// is idempotent, so a window may simply release its slot in its close
// handler.
#include <array>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace velan::ui {

class WindowSlots {
 public:
  static constexpr int kSlots = 20;
  using Closer = std::function<void()>;

  // DejSlotFormulare: the lowest free slot, now used; 0 and the message
  // "Je otevřeno příliš mnoho formulářů." CR LF "Je potřeba některé
  // formuláře zrušit." when all are used.
  int DejSlotFormulare(platform::Dialogs& dialogs);
  // The window now held in a used slot. `owner` identifies the window (any
  // pointer), so that a late release of a window that is gone already does
  // not free the slot of its successor. A window that is held already (in a
  // slot or as a single window) is shown already: FormularZobrazenError,
  // and nothing changes.
  void setWindow(int slot, Closer close, const void* owner = nullptr);
  // Frees a slot (a window's "Storno" or close box); 0 and free slots are
  // ignored, and so is a slot held by another owner than the one given.
  void release(int slot, const void* owner = nullptr);
  bool used(int slot) const;
  int usedCount() const;

  // Single windows: registered by their lower-case name while open (a
  // window held already: FormularZobrazenError, as setWindow).
  void setSingle(const std::string& name, Closer close, const void* owner = nullptr);
  void releaseSingle(const std::string& name, const void* owner = nullptr);
  bool singleOpen(const std::string& name) const;

  // ZrusFormulare: closes the single windows bpejForm, bpejFormAll,
  // frmSoupPar, frmUhrnLV, nknForm, pForm, psum, vlaForm, vlaFormAll (in this
  // order) and every window held in a slot, and frees the slots. The other
  // single windows stay open; the key memory is kept.
  void ZrusFormulare();

  // Key memory of the ten single windows
  // "bpejform;bpejformall;bpejsum;frmsouppar;frmuhrnlv;nknform;pform;psum;vlaform;vlaformall".
  static int IndexFormulare(std::string_view name);  // 1..10, 0 for another name (case-sensitive)
  void UlozKlicFormulare(std::string_view name, const std::string& key);
  std::string KlicFormulare(std::string_view name) const;
  // True when the key differs from the stored one; stores it in any case.
  bool ZmenaKlice(std::string_view name, const std::string& key);

 private:
  std::array<bool, kSlots + 1> intSlotyOken_{};
  struct Held {
    Closer close;
    const void* owner = nullptr;
  };
  std::array<Held, kSlots + 1> objOknaSlotu_{};
  std::map<std::string, Held> singles_;
  std::array<std::string, 11> strKliceOken_{};
  // Throws FormularZobrazenError when `owner` (not null) is held.
  void refuseHeld(const void* owner) const;
};

// Window names that ZrusFormulare closes, in its order.
inline constexpr std::array<const char*, 9> kClosedOnTerritoryChoice = {
    "bpejform", "bpejformall", "frmsouppar", "frmuhrnlv", "nknform", "pform", "psum", "vlaform", "vlaformall"};

// The message of a window that is already shown, and the number of that
// error: the error every opener of a window expects.
inline constexpr std::string_view kFormularZobrazen = "Formulář je už zobrazen.";
inline constexpr int kChybaFormularZobrazen = 400;

// The error of a window that is already shown: the registry raises it when
// a window that it holds (in a slot or as a single window) is registered
// again.
struct FormularZobrazenError : std::runtime_error {
  FormularZobrazenError() : std::runtime_error(std::string(kFormularZobrazen)) {}
};

// ChybaHlaseni: reports an error that occurred while a window was opened:
// `text` when the error's number is the expected one, else "Chyba: " +
// number + CR LF + description.
void ChybaHlaseni(platform::Dialogs& dialogs, int expected, const std::string& text, int errorNumber,
                  const std::string& description);
// The same for an exception caught while a window was opened: a window
// already shown has the number kChybaFormularZobrazen; any other error has
// no number and reads "Chyba: " + its text (lack of memory "Chyba: Pro
// otevření okna není dost paměti.").
void ChybaHlaseni(platform::Dialogs& dialogs, int expected, const std::string& text, const std::exception_ptr& error);

}  // namespace velan::ui
