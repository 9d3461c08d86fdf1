#pragma once
// The preview's page moves, the print options and the printing of report
// pages, without widgets: the preview window and the print options dialog
// call these and only show what they return.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page_surface.h"
#include "report/report_writer.h"

namespace velan::report {

// ---- page moves of the preview ----
enum class PageMove { First, Previous, Next, Last };
// The page a move leads to, or the message that refuses it ("Toto je první
// stránka.", "Toto je poslední stránka."); the current page is not changed.
struct MoveTarget {
  int page = 0;         // 0 when refused
  std::string message;  // non-empty when refused
};
MoveTarget pageMoveTarget(const ReportWriter& writer, PageMove move);

// ---- print options ----
inline constexpr int kMaxPageList = 1001;
// The entries of the print options dialog.
struct PrintOptionsInput {
  int range = 1;              // 1 all pages, 2 the current page, 3 the page list
  std::string pageListText;   // the "Stránky:" box
  std::string stepText;       // the page step's combo box
};
// Turns "1,3,5-12" into page numbers (at most 1001). On failure returns false
// with the message ("Chyba v zadání.", "Příliš mnoho stránek.").
bool ParsePageList(std::string_view text, std::vector<int>& pages, std::string& message);
// Checks the entries and, when they are all right, stores the range, the page
// list and the step in the writer's print settings. Otherwise nothing is
// stored and the message is returned ("Musí být zadány stránky.", the page
// list's messages, "Chybný počet stránek.").
std::optional<std::string> ApplyPrintSettings(ReportWriter& writer, const PrintOptionsInput& input);

// ---- printing ----
// The pages that the print range chooses, in print order: all pages; the
// current page; or the page list up to its first 0, pages outside the report
// skipped.
std::vector<int> pagesToPrint(const ReportWriter& writer);
// Opens the printer (or PDF) for the report's orientation; nullptr with a
// message when it cannot be opened, nullptr without one when the user
// cancelled (the choice of the PDF file).
using PrinterOpener = std::function<std::unique_ptr<platform::PageSurface>(int orientation, std::string& error)>;
// Prints the chosen pages from the page file, each rendered onto its own
// sheet with its page number (a page too long for one sheet goes on over
// further sheets). Returns an empty text on success (also when no page was
// chosen: then the printer is not opened, and when the user cancelled), else
// the message of the failure.
std::string PrintPages(ReportWriter& writer, const PrinterOpener& openPrinter);

// The message after an output into a file, a printout or a workbook:
// "Výstup byl uložen do souboru <file>."
std::string savedToFileMessage(const std::string& file);

}  // namespace velan::report
