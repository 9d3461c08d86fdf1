#pragma once
// The owner search over all territories, vlaFormAll: the list-window frame
// over the rows of one search (owner_search_all.h). A territory code of
// another territory is a link that makes that territory current; the name
// and the RČ/IČO of the current territory's rows open the owner list of
// that territory in a new window. The links follow whichever territory is
// loaded: after a switch (here or anywhere) they are painted anew.
#include <string>

#include "owners/owner_search_all.h"
#include "results/qt/list_window.h"

namespace velan::owners {

class VlaFormAll : public results::ListWindow {
  Q_OBJECT
 public:
  VlaFormAll(results::WindowContext ctx, AllOwnerSearch found, std::string strAll, QWidget* parent = nullptr);

  const AllOwnerSearch& found() const { return found_; }
  const std::string& strAll() const { return strAll_; }

 protected:
  void linkDoubleClicked(int row, int col) override;
  bool relink() override;

 private:
  std::string loadedTerritory() const;

  AllOwnerSearch found_;
  std::string strAll_;
};

}  // namespace velan::owners
