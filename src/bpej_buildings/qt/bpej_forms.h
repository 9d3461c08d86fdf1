#pragma once
// The BPEJ parcel lists on the list-window frame (bpej_lists.h fills them).
//
// BpejForm, the parcels of a BPEJ selection in the loaded territory: opened
// from the menu "BPEJ" as the one window of its kind, or in a window slot
// from a code of the BPEJ statistics or of an LV. The designation opens the
// parcel window. "Nový výběr" (not for the KN and ZE lists) asks for a code
// and the filter and loads the window again in place; a cancelled prompt or
// dialog, or a code without parts, leaves the window as it was.
//
// BpejFormAll, the parts of all territories: the command reads the table
// and hands the rows over. A territory code makes that territory current;
// a designation (only in rows of the loaded territory) opens the parcel
// window. The links follow whichever territory is loaded: after a switch
// (here or anywhere) they are painted anew.
#include <functional>
#include <optional>

#include "bpej_buildings/bpej_lists.h"
#include "results/qt/list_window.h"

namespace velan::bpej_buildings {

class BpejForm : public results::ListWindow {
  Q_OBJECT

 public:
  // Asks the filter of "Nový výběr"; the cancelled filter ends it. By
  // default the filter dialog frmVybPar for the BPEJ lists.
  using AskFilter = std::function<results::ParcelFilter()>;
  BpejForm(results::WindowContext ctx, BpejSelection sel, results::ParcelFilter filter = {}, AskFilter askFilter = {});

  const BpejSelection& selection() const { return sel_; }
  const results::ParcelFilter& filter() const { return filter_; }
  const BpejListFill& filled() const { return filled_; }
  void NovyVyber() { newChoice(); }

 protected:
  void linkDoubleClicked(int row, int col) override;
  void newChoice() override;

 private:
  void load();

  BpejSelection sel_;
  results::ParcelFilter filter_;
  AskFilter askFilter_;
  BpejListFill filled_;
};

class BpejFormAll : public results::ListWindow {
  Q_OBJECT

 public:
  BpejFormAll(results::WindowContext ctx, BpejSelection sel, results::ParcelFilter filter, const AllBpejRead& read);

  const BpejSelection& selection() const { return sel_; }

 protected:
  void linkDoubleClicked(int row, int col) override;
  bool relink() override;

 private:
  BpejSelection sel_;
};

}  // namespace velan::bpej_buildings
