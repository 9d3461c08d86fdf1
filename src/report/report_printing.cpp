/*
 * Holds the report's page logic that needs no window. This covers where a page move lands from the
 * current page and step, parsing and checking the print options entries, the pages that a print
 * run covers, and the print loop. That loop reads each page back from the writer and renders it
 * onto a PageSurface obtained from a caller-supplied opener. Errors come back as message strings
 * for the caller to show.
 */
#include "report/report_printing.h"

#include <cstdint>
#include <limits>

#include "platform/text.h"
#include "platform/values.h"
#include "report/rtf_page.h"

namespace velan::report {

MoveTarget pageMoveTarget(const ReportWriter& writer, PageMove move) {
  const long current = writer.intCurrentPage;
  const long step = writer.intPageStep;
  switch (move) {
    case PageMove::First:
      return {1, {}};
    case PageMove::Last:
      return {writer.pageCount(), {}};
    case PageMove::Previous:
      // The move is refused, not clamped: on page 3 with step 5, 3 - 5 = -2 is below 1, so the
      // result is target 0 with the message. The sum is computed in long.
      if (current - step < 1) return {0, "Toto je první stránka."};
      return {static_cast<int>(current - step), {}};
    case PageMove::Next:
      // On page 8 of 10 with step 5, 13 is past the last page, so the move is refused rather than
      // landing on page 10.
      if (current + step > writer.pageCount()) return {0, "Toto je poslední stránka."};
      return {static_cast<int>(current + step), {}};
  }
  return {};
}

namespace {

// A part of the page list: a number that fits 16 bits, halves to even.
std::optional<int> pageNumber(std::string_view part) {
  // "2.5" rounds to 2 and "3.5" rounds to 4; a result outside the 16-bit signed range is refused.
  const auto v = platform::toDouble(part);
  if (!v) return std::nullopt;
  const double r = platform::roundHalfEven(*v);
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<int>(r);
}

}  // namespace

bool ParsePageList(std::string_view text, std::vector<int>& pages, std::string& message) {
  pages.clear();
  for (const std::string& piece : platform::splitCopies(text, ',')) {
    // This is checked before each piece, so a list already at kMaxPageList refuses any further
    // piece.
    if (pages.size() >= static_cast<std::size_t>(kMaxPageList)) {
      message = "Příliš mnoho stránek.";
      return false;
    }
    const auto parts = platform::splitCopies(piece, '-');
    // A piece such as "1-2-3" has three parts and is an input error.
    if (parts.size() > 2) {
      message = "Chyba v zadání.";
      return false;
    }
    std::vector<int> values;
    for (const std::string& part : parts) {
      const auto v = pageNumber(part);
      if (!v) {
        message = "Chyba v zadání.";
        return false;
      }
      values.push_back(*v);
    }
    if (values.size() == 1) {
      pages.push_back(values[0]);
      continue;
    }
    const int a = values[0], b = values[1];
    // A reversed range such as "5-3" is skipped silently and adds no pages.
    if (a > b) continue;
    // The size is checked before the range is expanded, so a huge range is refused without pushing
    // any of its pages.
    if (pages.size() + static_cast<std::size_t>(b - a + 1) > static_cast<std::size_t>(kMaxPageList)) {
      message = "Příliš mnoho stránek.";
      return false;
    }
    for (int p = a; p <= b; ++p) pages.push_back(p);
  }
  return true;
}

std::optional<std::string> ApplyPrintSettings(ReportWriter& writer, const PrintOptionsInput& input) {
  // Everything is checked before anything is stored, so that "Storno" after a
  // refused entry leaves the settings as they were.
  std::string listText;
  std::vector<int> list;
  if (input.range == 3) {
    listText = platform::trim(input.pageListText);
    if (listText.empty()) return std::string("Musí být zadány stránky.");
    std::string message;
    if (!ParsePageList(listText, list, message)) return message;
  }
  const auto step = platform::toDouble(input.stepText);
  const double rounded = step ? platform::roundHalfEven(*step) : 0.0;
  // The step must round to between 1 and 32767: "0.4" rounds to 0 and is refused, while "1.5"
  // rounds to 2.
  if (!step || rounded > std::numeric_limits<std::int16_t>::max() || rounded <= 0)
    return std::string("Chybný počet stránek.");

  // The list is stored only for range 3; other ranges keep the previous list, and any range other
  // than 2 or 3 is stored as 1.
  if (input.range == 3) {
    writer.intPrintRange = 3;
    writer.strPageList = listText;
    writer.intPageList = list;
  } else {
    writer.intPrintRange = input.range == 2 ? 2 : 1;
  }
  writer.intPageStep = static_cast<int>(rounded);
  return std::nullopt;
}

std::vector<int> pagesToPrint(const ReportWriter& writer) {
  std::vector<int> pages;
  const int count = writer.pageCount();
  switch (writer.intPrintRange) {
    case 2:
      // When the current page lies outside 1 to pageCount, range 2 prints nothing.
      if (writer.intCurrentPage >= 1 && writer.intCurrentPage <= count) pages.push_back(writer.intCurrentPage);
      break;
    case 3:
      for (int p : writer.intPageList) {
        // A 0 ends the list, out-of-range pages are skipped and duplicates print again. With 10
        // pages, "3,0,5" prints only page 3.
        if (p == 0) break;
        if (p >= 1 && p <= count) pages.push_back(p);
      }
      break;
    default:
      for (int p = 1; p <= count; ++p) pages.push_back(p);
  }
  return pages;
}

namespace {
constexpr const char* kPrinterRefused = "Tiskárna odmítla další stránku; tisk byl přerušen.";
}  // namespace

std::string savedToFileMessage(const std::string& file) { return "Výstup byl uložen do souboru " + file + "."; }

std::string PrintPages(ReportWriter& writer, const PrinterOpener& openPrinter) {
  const std::vector<int> pages = pagesToPrint(writer);
  // An empty selection opens no printer and reports no error.
  if (pages.empty()) return {};
  std::string error;
  std::unique_ptr<platform::PageSurface> printer = openPrinter(writer.orientation(), error);
  if (!printer) return error;  // empty: cancelled by the user
  bool first = true;
  for (int p : pages) {
    // Every failure ends the document before returning, so the surface is never left open.
    if (!writer.ReadPage(p)) {
      printer->endDocument();
      return "Stránku " + std::to_string(p) + " sestavy nelze přečíst.";
    }
    // Each page on a sheet of its own; no empty sheet after the last one.
    if (!first && !printer->newPage()) {
      printer->endDocument();
      return kPrinterRefused;
    }
    first = false;
    // The page text is wrapped in braces so that RenderPage receives it as one group.
    if (RenderPage("{" + writer.pageText() + "}", *printer, p, true).failed) {
      printer->endDocument();
      return kPrinterRefused;
    }
  }
  // A failure here comes after all pages were sent, so it gets its own message.
  if (!printer->endDocument()) return "Tisk se nepodařilo dokončit.";
  return {};
}

}  // namespace velan::report
