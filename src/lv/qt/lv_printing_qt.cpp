/*
 * Prints and previews the LV extract through Qt. lvPrinterOptions takes the job options from the
 * printer of the program's dialogs: a printer set to PDF, or to an output file, forces PDF output.
 * printsToPdf is also true when the named or default printer is not found. tiskPrintout asks for a
 * PDF name when one is needed and missing, then opens the job and lays the pages out on its
 * printable area. nahledPrintout lays them out on the area that pageAreaOf computes.
 * installLvPrinting stores both as callbacks in the context.
 */
#include "lv/qt/lv_printing_qt.h"

#include <QPageLayout>
#include <QPrinterInfo>
#include <memory>

#include "lv/qt/nkn_form.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/qt/frm_preview.h"

namespace velan::lv {

namespace {

// Twips per millimetre, from twips per inch over 25.4 mm per inch.
constexpr double kTwipsPerMm = platform::kTwipsPerInch / 25.4;

// A null printer prints to no file. PDF format, or any output file name, counts as printing to a
// file.
bool activePrintsToFile(const QPrinter* p) {
  return p && (p->outputFormat() == QPrinter::PdfFormat || !p->outputFileName().isEmpty());
}

// One measurer for the layout of both outputs, so that they break their
// lines and pages alike.
std::shared_ptr<platform::TextMeasurer> layoutMeasurer() { return std::make_shared<platform::QtTextMeasurer>(); }

}  // namespace

platform::PrinterOptions lvPrinterOptions(const QPrinter* active, const std::string& pdfFile) {
  platform::PrinterOptions o;
  o.documentName = "Výpis z katastru nemovitostí";
  // Without an active printer the page is portrait.
  o.landscape = active && active->pageLayout().orientation() == QPageLayout::Landscape;
  if (activePrintsToFile(active)) {
    o.forcePdf = true;
    o.pdfFile = active->outputFileName().toStdString();
    // A PDF printer without a file name falls back to `pdfFile`.
    if (o.pdfFile.empty()) o.pdfFile = pdfFile;
  } else {
    if (active) o.printerName = active->printerName().toStdString();
    o.pdfFile = pdfFile;
  }
  return o;
}

bool printsToPdf(const platform::PrinterOptions& o) {
  if (o.forcePdf) return true;
  // A null QPrinterInfo means the printer is not known to the system, so the output becomes PDF.
  const QPrinterInfo info = o.printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(QString::fromStdString(o.printerName));
  return info.isNull();
}

PageArea pageAreaOf(const platform::PrinterOptions& o) {
  const auto orientation = o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  PageArea a;
  // For PDF the whole A4 sheet is the area; the offsets are not set here.
  if (printsToPdf(o)) {
    // A PDF page: A4 without an unprintable edge.
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    a.paperWidth = a.areaWidth = full.width() * kTwipsPerMm;
    a.paperHeight = a.areaHeight = full.height() * kTwipsPerMm;
    return a;
  }
  QPrinter probe(QPrinter::HighResolution);
  const QPrinterInfo info = o.printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(QString::fromStdString(o.printerName));
  probe.setPrinterName(info.printerName());
  probe.setPageOrientation(orientation);
  const QPageLayout layout = probe.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  // With fullPage the paint area is the whole paper. Otherwise it is the paint rectangle inside
  // the margins, and its top-left corner gives the offsets.
  const QRectF paint = probe.fullPage() ? full : layout.paintRect(QPageLayout::Millimeter);
  a.paperWidth = full.width() * kTwipsPerMm;
  a.paperHeight = full.height() * kTwipsPerMm;
  a.areaWidth = paint.width() * kTwipsPerMm;
  a.areaHeight = paint.height() * kTwipsPerMm;
  a.offsetX = paint.left() * kTwipsPerMm;
  a.offsetY = paint.top() * kTwipsPerMm;
  return a;
}

bool tiskPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                  platform::Dialogs& dialogs, const std::string& defaultPdfName, const PrintoutStyle& style) {
  platform::PrinterOptions o = lvPrinterOptions(active);
  // PDF output without a file name asks for one. Cancelling, or giving an empty name, prints
  // nothing and returns false.
  if (printsToPdf(o) && o.pdfFile.empty()) {
    const auto file = dialogs.saveFile(kPdfSaveTitle, kPdfFilter, defaultPdfName);
    if (!file || file->empty()) return false;
    o.forcePdf = true;
    o.pdfFile = *file;
  }
  std::string error;
  auto printer = platform::PrinterSurface::open(o, &error);
  if (!printer) {
    // The error text from open() is shown when there is one, otherwise kTiskNelzeZahajit.
    dialogs.message(error.empty() ? kTiskNelzeZahajit : error);
    return false;
  }
  // The pages are laid out on the printable area of the job just opened.
  const PageArea area{printer->paperWidth(), printer->paperHeight(), printer->areaWidth(),
                      printer->areaHeight(), printer->offsetX(), printer->offsetY()};
  const auto pages = layoutPrintout(layoutMeasurer(), area, head, sections, style);
  if (!printPages(pages, *printer)) {
    dialogs.message(kTiskSeNezdaril);
    return false;
  }
  return true;
}

int nahledPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                   report::PreviewPages& preview, platform::Dialogs& dialogs, const PrintoutStyle& style) {
  const PageArea area = pageAreaOf(lvPrinterOptions(active));
  const auto pages = layoutPrintout(layoutMeasurer(), area, head, sections, style);
  std::string message;
  // A nonzero result shows previewPages' message and returns 1. The preview callback opens the
  // window only on 0.
  if (previewPages(pages, area, preview, &message) != 0) {
    dialogs.message(message, kPreviewLimitTitle);
    return 1;
  }
  return 0;
}

void installLvPrinting(NknContext& ctx) {
  // The context's texts are copied and captured by value, so the callbacks keep the values they
  // had at installation.
  const std::string okres = ctx.okres, obec = ctx.obec, katUz = ctx.katUz, datum = ctx.datumVerze;
  platform::Dialogs* dialogs = ctx.dialogs;
  auto* qtDialogs = dynamic_cast<platform::QtDialogs*>(dialogs);
  // Only QtDialogs supplies a printer. With other dialogs `active` is null, which means the
  // default printer and portrait.
  QPrinter* active = qtDialogs ? &qtDialogs->printer() : nullptr;
  // Without dialogs no callbacks are set, and printLv and previewLv stay as they were.
  if (!dialogs) return;
  ctx.printLv = [=](NknForm& form) {
    const PrintoutHead head = lvPrintoutHead(okres, obec, katUz, form.listVlast(), datum);
    // The suggested PDF name is "VypisLV", the LV text and ".pdf".
    tiskPrintout(head, lvPrintoutSections(form.extract(), form.intTiskOddilu()), active, *dialogs,
                 "VypisLV" + form.listVlast() + ".pdf");
  };
  ctx.previewLv = [=](NknForm& form) {
    const PrintoutHead head = lvPrintoutHead(okres, obec, katUz, form.listVlast(), datum);
    report::PreviewPages pages(std::make_shared<platform::QtTextMeasurer>());
    if (nahledPrintout(head, lvPrintoutSections(form.extract(), form.intTiskOddilu()), active, pages, *dialogs) ==
        0)
      report::FrmPreview::showModal(pages, &form);
  };
}

}  // namespace velan::lv
