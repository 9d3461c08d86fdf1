#pragma once
// The page-image preview "Náhled": shows the pages that a printout drew onto
// the canvases of PreviewPages, one at a time at the paper's own size, in a
// scrollable page area, with the buttons "První", "Další", "Předchozí",
// "Poslední", the page caption and "Konec". It renders nothing itself and
// says nothing at either end of the pages.
#include <QDialog>

#include "report/page_preview.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace velan::report {

class FrmPreview : public QDialog {
  Q_OBJECT
 public:
  FrmPreview(const PreviewPages& pages, QWidget* parent = nullptr);

  // Shows the pages modally, maximised, from page 1; when the user closes
  // the window every canvas is discarded (one empty canvas 0 and maxPage 0
  // remain for the next preview).
  static void showModal(PreviewPages& pages, QWidget* parent);

  // Page 1 again, as every time the window is shown.
  void activate();
  // A click of pg(index): 0 První, 1 Další, 2 Předchozí, 3 Poslední.
  void clickPage(int index);
  int currentPage() const { return nav_.current(); }
  QString pageCaption() const;
  QScrollArea* pageArea() const { return area_; }
  QPushButton* pageButton(int index) const { return pg_[index]; }
  // The image of the page shown.
  QImage pageImage() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showCurrent();
  const PreviewPages& pages_;
  PreviewNavigator nav_;
  QPushButton* pg_[4] = {};
  QLabel* cPAge_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  QScrollArea* area_ = nullptr;
  QLabel* picChild_ = nullptr;
};

}  // namespace velan::report
