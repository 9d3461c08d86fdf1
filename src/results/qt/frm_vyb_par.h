#pragma once
// frmVybPar "Výběr parcel": the parcel filter dialog over its widget-free
// state (results/parcel_filter.h). Modal, as large as its content (at most
// the screen), over the window that opened it; the frames of option buttons
// and check boxes that its list can answer, each as wide as its longest
// caption, in a scrollable area, built from the code lists of the imported
// data; "OK" hands the filter back once every check-box frame has
// something ticked; "Storno", Escape and the close box cancel.
//
//   const results::ParcelFilter f = results::askParcelFilter(1, lists, dialogs, parent);
//   if (f.cancelled()) return;
#include <QDialog>
#include <map>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "results/parcel_filter.h"
#include "store/codelists.h"

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace velan::results {

class FrmVybPar : public QDialog {
  Q_OBJECT
 public:
  // `typVyberu`: kVyberParcel, kVyberBpej or kVyberBpejVse (parcel_filter.h).
  FrmVybPar(int typVyberu, const store::CodeListCollection& lists, platform::Dialogs& dialogs,
            QWidget* parent = nullptr);

  // The filter of "OK", or the cancelled one (intSelParOption2 == -1).
  const ParcelFilter& result() const { return result_; }
  const ParcelFilterChoice& choice() const { return choice_; }

  // Item k of a frame (nullptr when there is none) and the frames' boxes.
  QAbstractButton* item(FilterFrame f, int k) const;
  QGroupBox* frameBox(FilterFrame f) const;
  QScrollArea* area() const { return area_; }
  QPushButton* bttnOK() const { return bttnOK_; }
  QPushButton* bttnStorno() const { return bttnStorno_; }
  // Its whole content: every frame and the button row.
  QSize sizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void clicked(FilterFrame f, int k);
  void showState();
  void ok();

  ParcelFilterChoice choice_;
  platform::Dialogs& dialogs_;
  ParcelFilter result_ = ParcelFilterChoice::storno();
  bool accepted_ = false;
  std::map<FilterFrame, std::vector<QAbstractButton*>> items_;
  std::map<FilterFrame, QGroupBox*> boxes_;
  QScrollArea* area_ = nullptr;
  QPushButton* bttnOK_ = nullptr;
  QPushButton* bttnStorno_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

// Shows the dialog modally; its filter (cancelled: intSelParOption2 == -1).
ParcelFilter askParcelFilter(int typVyberu, const store::CodeListCollection& lists, platform::Dialogs& dialogs,
                             QWidget* parent = nullptr);

}  // namespace velan::results
