/*
 * Implements ReportHost for the Qt program around the shared active QPrinter. printerOptions turns
 * the printer and an orientation into open options, and printerPage takes the paper and
 * printable-area sizes from them. showPreview runs a modal FrmNahled. printPages lets PrintPages
 * open its target through openPrintTarget, then shows either an error or where the PDF file was
 * written.
 */
#include "report/qt/report_host_qt.h"

#include <QPrinter>

#include "platform/text_measurer.h"
#include "report/qt/frm_nahled_report.h"
#include "report/qt/print_target.h"

namespace velan::report {

QtReportHost::QtReportHost(platform::Dialogs& dialogs, QPrinter& printer, QWidget* parent)
    : dialogs_(dialogs),
      printer_(printer),
      parent_(parent),
      preview_(std::make_shared<platform::QtTextMeasurer>()),
      printerMeasurer_() {}

platform::PrinterOptions QtReportHost::printerOptions(int orientation) const {
  // Only orientation 2 sets the flag; any other value passes false.
  return platform::activePrinterOptions(&printer_, orientation == 2, "Výpis údajů z katastru nemovitostí");
}

PrinterPage QtReportHost::printerPage(int orientation) {
  // The page as the printer form will open it for this printer and paper.
  const platform::PageGeometry g = platform::pageGeometry(printerOptions(orientation));
  PrinterPage page;
  page.paperWidth = g.paperWidth;
  page.paperHeight = g.paperHeight;
  page.scaleWidth = g.areaWidth;
  page.scaleHeight = g.areaHeight;
  return page;
}

void QtReportHost::message(const std::string& text) { dialogs_.message(text); }

void QtReportHost::showPreview(ReportWriter& writer) {
  FrmNahled preview(writer, *this, parent_);
  preview.ShowPreview();
}

void QtReportHost::printPages(ReportWriter& writer) {
  std::string file;
  const std::string error =
      PrintPages(writer, [&](int orientation, std::string& message) -> std::unique_ptr<platform::PageSurface> {
        OpenedPrinter opened = openPrintTarget(printerOptions(orientation), dialogs_, kReportPdfName);
        message = opened.error;
        file = opened.file;
        return std::move(opened.surface);
      });
  // An error message takes precedence, so a failed printout into a file does not also claim the
  // file was saved.
  if (!error.empty())
    dialogs_.message(error);
  else if (!file.empty())
    dialogs_.message(savedToFileMessage(file));
}

bool nastaveniAktivniTiskarny(platform::Dialogs& dialogs) { return dialogs.printerSetup(); }

}  // namespace velan::report
