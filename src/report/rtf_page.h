#pragma once
// Draws one report page onto a page surface (the preview's canvas, the
// printer, a PDF): the small RTF subset that the report writer emits -
// paragraphs ("\pard", "\par", "\ql", "\qc", "\qr", "\li", "\ri"), bold
// ("\b", "\b0"), borderless table rows ("\trowd", "\trgaph", "\trleft",
// "\cellx", "\intbl", "\cell", "\row") and the escapes "\\", "\{", "\}".
// Every paragraph and every row line takes one text line of the report font;
// a text wider than its paragraph or its cell goes on over further lines,
// so no text leaves its cell. The page is laid out in the surface's drawing
// area; what runs past its bottom goes on over further sheets of the same
// page, so no line is lost.
#include <string_view>

#include "platform/page_surface.h"

namespace velan::report {

struct RenderResult {
  int linesDrawn = 0;      // lines drawn, blank ones included
  int sheets = 1;          // sheets the page took
  int linesContinued = 0;  // lines with text that went onto further sheets
  bool failed = false;     // the surface refused a further sheet
};

// What the page number of a further sheet of a page carries after it.
inline constexpr const char* kContinuedMark = " (pokračování)";

// Renders the page's RTF (with or without its enclosing braces) and draws
// the page number centred near the bottom of every sheet: 4 text heights
// above it on the printer, 2 on the preview's canvas. A further sheet is
// begun with the surface's newPage() and starts below the page's top blank
// lines; its number carries kContinuedMark. Blank lines past the bottom are
// dropped.
RenderResult RenderPage(std::string_view rtf, platform::PageSurface& target, int pageNumber, bool toPrinter);

}  // namespace velan::report
