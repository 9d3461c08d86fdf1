#pragma once
// "Tisk" and "Náhled" of the LV windows and their comparisons: the page
// printer's pages (results/lv_page_printer.h) on the program's active
// printer, or in the page-image preview. Both lay the pages out once, measured in the same way, so the
// preview shows exactly the pages that the printer gets.
//
// The active printer is the one that "Nastavení aktivní tiskárny" set up
// (QtDialogs::printer()), with its paper, tray, copies and two-sided
// printing. When it prints to a file, that PDF is written (an existing one
// only after the user's word); when no printer is installed at all, the
// user is asked where to save the printout as a PDF file. After a printout
// into a file the user is told where it is.
#include <QPrinter>
#include <array>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/qt/painter_surface.h"
#include "report/page_preview.h"
#include "report/qt/print_target.h"
#include "results/lv_page_printer.h"

class QWidget;

namespace velan::results {

// The save dialog offered when no printer is installed.
using report::kPdfFilter;
using report::kPdfSaveTitle;
// Messages of a printout that failed.
using report::kTiskNelzeZahajit;
inline constexpr const char* kTiskSeNezdaril = "Tisk se nezdařil.";

// How the active printer opens (nullptr: the system's default printer, A4),
// in the orientation the active printer has.
platform::PrinterOptions lvPrinterOptions(const QPrinter* active);
// The paper and the printable area that PrinterSurface::open gives for the
// options.
PageArea pageAreaOf(const platform::PrinterOptions& options);

// Prints the sections; false after a message to the user (or when the user
// cancelled the choice of the PDF file).
bool tiskPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                  platform::Dialogs& dialogs, const std::string& defaultPdfName = "VypisLV.pdf",
                  const PrintoutStyle& style = {});
// Draws the sections onto the preview's canvases for the active printer's
// paper: 0 when every page was drawn, 1 after the page-limit message.
int nahledPrintout(const PrintoutHead& head, const std::vector<PrintoutSection>& sections, const QPrinter* active,
                   report::PreviewPages& preview, platform::Dialogs& dialogs, const PrintoutStyle& style = {});

// Dialogs that bring a printer of their own, as the program's dialogs
// bring the one that the printer set-up configures (window-dump's PDF
// file): every printout of a window opened over them goes to it.
class PrinterOfDialogs {
 public:
  virtual ~PrinterOfDialogs() = default;
  virtual const QPrinter& activePrinter() const = 0;
};

// The active printer of the program's dialogs, or of dialogs that bring
// their own; nullptr for other dialogs (the system's default printer then).
const QPrinter* activePrinter(platform::Dialogs& dialogs);
// "Tisk" of a window: the sections on the active printer.
bool printSections(const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                   platform::Dialogs& dialogs, const std::string& defaultPdfName, const PrintoutStyle& style = {});
// "Náhled" of a window: the sections in the page-image preview, shown
// modally over `parent`.
void previewSections(const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                     platform::Dialogs& dialogs, QWidget* parent, const PrintoutStyle& style = {});

}  // namespace velan::results
