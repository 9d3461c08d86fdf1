#pragma once
// The report preview frmNahled: shows the report's pages one at a time, as
// they will be printed, in a scrollable viewport, with the buttons "Tisk"
// (the print options dialog), "První", "Předchozí", "Další", "Poslední", the
// page number and page count boxes and "Konec". Closing it deletes the page
// file.
#include <QDialog>
#include <QImage>
#include <memory>
#include <vector>

#include "platform/page_surface.h"
#include "report/report_printing.h"
#include "report/report_writer.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velan::report {

class QtReportHost;
class FrmVlastTisk;

class FrmNahled : public QDialog {
  Q_OBJECT
 public:
  FrmNahled(ReportWriter& writer, QtReportHost& host, QWidget* parent = nullptr);
  ~FrmNahled() override;

  // Paginates, shows page 1 and runs the window modally; returns when it closes.
  void ShowPreview();
  // ShowPreview without the modal run (the window is shown or driven by a
  // caller); false when the report could not be paginated.
  bool preparePreview();

  // The four page moves (the buttons' clicks).
  void ShowFirstPage() { movePage(PageMove::First); }
  void ShowPrevPage() { movePage(PageMove::Previous); }
  void ShowNextPage() { movePage(PageMove::Next); }
  void ShowLastPage() { movePage(PageMove::Last); }

  // The print options dialog over the preview, not yet shown.
  std::unique_ptr<FrmVlastTisk> createPrintDialog();

  int currentPage() const { return writer_.intCurrentPage; }
  QString pageNumberText() const;
  QString pageCountText() const;
  // The page shown, as drawn (its texts) and as an image. A page too long
  // for one sheet shows its further sheets below the first.
  const platform::RecordedPage& shownPage() const { return shown_.front(); }
  const std::vector<platform::RecordedPage>& shownSheets() const { return shown_; }
  QImage pageImage() const { return image_; }
  QScrollArea* viewport() const { return picPodklad_; }
  QPushButton* button(const char* name) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void done(int result) override;

 private:
  void movePage(PageMove m);
  bool showPage(int page);
  void renderCurrent();
  void LayoutPreview();
  void ClosePreview();

  ReportWriter& writer_;
  QtReportHost& host_;
  bool closed_ = false;
  std::vector<platform::RecordedPage> shown_{1};
  QImage image_;
  QPushButton* bttnTisk_ = nullptr;
  QPushButton* bttnFirstPage_ = nullptr;
  QPushButton* bttnPrevPage_ = nullptr;
  QPushButton* bttnNextPage_ = nullptr;
  QPushButton* bttnLastPage_ = nullptr;
  QPushButton* bttnKonec_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLineEdit* txtCisloStranky_ = nullptr;
  QLineEdit* txtPocetStranek_ = nullptr;
  QScrollArea* picPodklad_ = nullptr;
  QLabel* picture1_ = nullptr;
};

}  // namespace velan::report
