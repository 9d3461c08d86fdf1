#pragma once
// The report writer's surroundings in the program: text measured with Qt's
// font metrics, the page of the active printer (the one that "Nastavení
// aktivní tiskárny" sets up, with its paper, tray, copies and two-sided
// printing), messages through the dialog interface, the
// preview window frmNahled and printing onto the printer or a PDF file.
#include <QPointer>
#include <string>

#include "platform/dialogs.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/report_printing.h"
#include "report/report_writer.h"

class QPrinter;
class QWidget;

namespace velan::report {

// The name the save dialog offers for a report printed into a PDF file.
inline constexpr const char* kReportPdfName = "Vypis.pdf";

class QtReportHost : public ReportHost {
 public:
  // `printer` is the program's active printer (QtDialogs::printer()); its
  // choice of device, paper and output file holds for every report.
  QtReportHost(platform::Dialogs& dialogs, QPrinter& printer, QWidget* parent = nullptr);

  void setParent(QWidget* parent) { parent_ = parent; }

  platform::TextMeasurer& previewMeasurer() override { return *preview_; }
  platform::TextMeasurer& printerMeasurer() override { return printerMeasurer_; }
  PrinterPage printerPage(int orientation) override;
  void message(const std::string& text) override;
  void showPreview(ReportWriter& writer) override;
  // Prints onto the active printer, or into a PDF file: the one its set-up
  // names (replaced only after the user's word) or, with no printer
  // installed, the one the save dialog names; then says where the file is.
  void printPages(ReportWriter& writer) override;

  // The measurer the preview canvas shares with its recorded pages.
  std::shared_ptr<platform::TextMeasurer> previewMeasurerShared() { return preview_; }
  // How the active printer is opened for a report of this orientation.
  platform::PrinterOptions printerOptions(int orientation) const;
  platform::Dialogs& dialogs() { return dialogs_; }

 private:
  platform::Dialogs& dialogs_;
  QPrinter& printer_;
  QPointer<QWidget> parent_;
  std::shared_ptr<platform::QtTextMeasurer> preview_;
  platform::QtTextMeasurer printerMeasurer_;
};

// "Nastavení aktivní tiskárny": the printer set-up dialog; a confirmed choice
// holds for the program's later printing. True when the user confirmed.
bool nastaveniAktivniTiskarny(platform::Dialogs& dialogs);

}  // namespace velan::report
