/*
 * Prints the page printer's sections on the active printer or draws them into the page-image
 * preview, and both paths lay the pages out with layoutPrintout() and a newly made Qt text
 * measurer. Printing opens the target first and lays the pages out on that job's own printable
 * area. The preview takes the area from the same printer options without opening anything.
 * activePrinter() finds the QPrinter behind the dialogs, and printSections() and previewSections()
 * pass it on, so both outputs follow the printer set-up.
 */
#include "results/qt/page_printing_qt.h"

#include <QPageLayout>
#include <memory>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/qt/frm_preview_image.h"

namespace velan::results {

namespace {

// One measurer for the layout of both outputs, so that they break their
// lines and pages alike.
std::shared_ptr<platform::TextMeasurer> layoutMeasurer() { return std::make_shared<platform::QtTextMeasurer>(); }

}  // namespace

platform::PrinterOptions lvPrinterOptions(const QPrinter* active) {
  // Landscape only for a non-null printer that is set to landscape; with no active printer the
  // pages open in portrait.
  const bool landscape = active && active->pageLayout().orientation() == QPageLayout::Landscape;
  return platform::activePrinterOptions(active, landscape, "Výpis z katastru nemovitostí");
}

PageArea pageAreaOf(const platform::PrinterOptions& o) {
  const platform::PageGeometry g = platform::pageGeometry(o);
  return {g.paperWidth, g.paperHeight, g.areaWidth, g.areaHeight, g.offsetX, g.offsetY};
}

bool tiskPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                  platform::Dialogs& dialogs, const std::string& defaultPdfName, const PrintoutStyle& style) {
  report::OpenedPrinter opened = report::openPrintTarget(lvPrinterOptions(active), dialogs, defaultPdfName);
  // No surface means the job did not start; an empty error, as after a cancelled file choice,
  // returns false without a message.
  if (!opened.surface) {
    if (!opened.error.empty()) dialogs.message(opened.error);
    return false;
  }
  platform::PrinterSurface* printer = opened.surface.get();
  // The pages are laid out on the printable area of the job just opened.
  const PageArea area{printer->paperWidth(), printer->paperHeight(), printer->areaWidth(),
                      printer->areaHeight(), printer->offsetX(), printer->offsetY()};
  const auto pages = layoutPrintout(layoutMeasurer(), area, head, sections, style);
  // A failed print gets only the generic kTiskSeNezdaril message.
  if (!printPages(pages, *printer)) {
    dialogs.message(kTiskSeNezdaril);
    return false;
  }
  // A non-empty file name means the printout went into a PDF file, and the user is told where it
  // was saved.
  if (!opened.file.empty()) dialogs.message(report::savedToFileMessage(opened.file));
  return true;
}

int nahledPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                   report::PreviewPages& preview, platform::Dialogs& dialogs, const PrintoutStyle& style) {
  const PageArea area = pageAreaOf(lvPrinterOptions(active));
  const auto pages = layoutPrintout(layoutMeasurer(), area, head, sections, style);
  std::string message;
  // A non-zero result means the page limit was reached; previewPages() fills message, which is
  // shown under kPreviewLimitTitle.
  if (previewPages(pages, area, preview, &message, style.limitNamesPagesHeld) != 0) {
    dialogs.message(message, kPreviewLimitTitle);
    return 1;
  }
  return 0;
}

const QPrinter* activePrinter(platform::Dialogs& dialogs) {
  // QtDialogs is tried before PrinterOfDialogs; any other dialogs give nullptr, so the system's
  // default printer is used.
  if (auto* qtDialogs = dynamic_cast<platform::QtDialogs*>(&dialogs)) return &qtDialogs->printer();
  if (const auto* own = dynamic_cast<const PrinterOfDialogs*>(&dialogs)) return &own->activePrinter();
  return nullptr;
}

bool printSections(const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                   platform::Dialogs& dialogs, const std::string& defaultPdfName, const PrintoutStyle& style) {
  return tiskPrintout(head, sections, activePrinter(dialogs), dialogs, defaultPdfName, style);
}

void previewSections(const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                     platform::Dialogs& dialogs, QWidget* parent, const PrintoutStyle& style) {
  // The preview pages get a measurer of their own to draw with, and they are shown only when
  // nahledPrintout() drew every page.
  report::PreviewPages pages(std::make_shared<platform::QtTextMeasurer>());
  if (nahledPrintout(head, sections, activePrinter(dialogs), pages, dialogs, style) == 0)
    report::FrmPreview::showModal(pages, parent);
}

}  // namespace velan::results
