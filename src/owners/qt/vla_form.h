#pragma once
// The owner list window vlaForm: the list-window frame configured for the
// mode (owner_list.h) and filled from one owner search. Its LV cells open
// the LV extract; "Nový výběr" (modes 1 and 2) asks for a new name or
// RČ/IČO and fills the list anew when that finds owners.
#include <string>

#include "owners/owner_list.h"
#include "results/qt/list_window.h"

namespace velan::owners {

class VlaForm : public results::ListWindow {
  Q_OBJECT
 public:
  // A window over a search that found owners (modes 1 and 2: the opener
  // has checked that; modes 3 and 4 list every owner).
  VlaForm(results::WindowContext ctx, OwnerSearch search, QWidget* parent = nullptr);

  int vlaFormMode() const { return mode_; }
  const std::string& str() const { return str_; }

  // "Nový výběr": the prompt of the mode, the existence check (its message
  // when nothing is found, the list stays), then the new list.
  void NovyVyber();

 protected:
  void linkDoubleClicked(int row, int col) override;
  void newChoice() override { NovyVyber(); }

 private:
  void fill(const OwnerSearch& search);

  int mode_;
  std::string str_;
};

}  // namespace velan::owners
