#include "report/qt/report_host_qt.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/text_measurer.h"
#include "report/qt/frm_nahled.h"

namespace velan::report {

namespace {

bool printsToPdf(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

}  // namespace

QtReportHost::QtReportHost(platform::Dialogs& dialogs, QPrinter& printer, QWidget* parent)
    : dialogs_(dialogs),
      printer_(printer),
      parent_(parent),
      preview_(std::make_shared<platform::QtTextMeasurer>()),
      printerMeasurer_() {}

platform::PrinterOptions QtReportHost::printerOptions(int orientation) const {
  platform::PrinterOptions o;
  o.landscape = orientation == 2;
  o.documentName = "Výpis údajů z katastru nemovitostí";
  if (printsToPdf(printer_)) {
    o.forcePdf = true;
    o.pdfFile = printer_.outputFileName().toStdString();
    if (o.pdfFile.empty()) o.pdfFile = pdfFallback_;
  } else {
    o.printerName = printer_.printerName().toStdString();
    o.pdfFile = pdfFallback_;
  }
  return o;
}

PrinterPage QtReportHost::printerPage(int orientation) {
  const auto qOrientation = orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
  QPageLayout layout;
  bool fullPage = false;
  const platform::PrinterOptions o = printerOptions(orientation);
  const QPrinterInfo info = o.printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(QString::fromStdString(o.printerName));
  if (o.forcePdf || info.isNull()) {
    // A PDF page: A4 without an unprintable edge, as the PDF printer draws it.
    layout = QPageLayout(QPageSize(QPageSize::A4), qOrientation, QMarginsF(0, 0, 0, 0));
    fullPage = true;
  } else {
    // The page as the printer form will open it for this printer.
    QPrinter probe(QPrinter::HighResolution);
    probe.setPrinterName(info.printerName());
    layout = probe.pageLayout();
    layout.setOrientation(qOrientation);
    fullPage = probe.fullPage();
  }
  const QRectF full = layout.fullRectPoints();
  const QRectF paint = fullPage ? full : layout.paintRectPoints();
  PrinterPage page;
  page.paperWidth = full.width() * platform::kTwipsPerPoint;
  page.paperHeight = full.height() * platform::kTwipsPerPoint;
  page.scaleWidth = paint.width() * platform::kTwipsPerPoint;
  page.scaleHeight = paint.height() * platform::kTwipsPerPoint;
  return page;
}

void QtReportHost::message(const std::string& text) { dialogs_.message(text); }

void QtReportHost::showPreview(ReportWriter& writer) {
  FrmNahled preview(writer, *this, parent_);
  preview.ShowPreview();
}

void QtReportHost::printPages(ReportWriter& writer) {
  const std::string error =
      PrintPages(writer, [this](int orientation, std::string& message) -> std::unique_ptr<platform::PageSurface> {
        return platform::PrinterSurface::open(printerOptions(orientation), &message);
      });
  if (!error.empty()) dialogs_.message(error);
}

bool nastaveniAktivniTiskarny(platform::Dialogs& dialogs) { return dialogs.printerSetup(); }

}  // namespace velan::report
