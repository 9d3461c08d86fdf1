#pragma once
// The BPEJ statistics of the loaded version (bpejsum) on the list-window
// frame: counted once when it opens (bpej_statistics.h); a code cell opens
// the parcels of that code in a new window.
#include "bpej_buildings/bpej_statistics.h"
#include "results/qt/list_window.h"

namespace velan::bpej_buildings {

inline constexpr const char* kKodBPEJNeexistuje = "Kód BPEJ neexistuje ";
inline constexpr const char* kChybaVyberu = "Chyba výběru";

class Bpejsum : public results::ListWindow {
  Q_OBJECT

 public:
  explicit Bpejsum(results::WindowContext ctx);

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::bpej_buildings
