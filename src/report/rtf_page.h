#pragma once
// Draws one report page onto a page surface (the preview's canvas, the
// printer, a PDF): the small RTF subset that the report writer emits -
// paragraphs ("\pard", "\par", "\ql", "\qc", "\qr", "\li", "\ri"), bold
// ("\b", "\b0"), borderless table rows ("\trowd", "\trgaph", "\trleft",
// "\cellx", "\intbl", "\cell", "\row") and the escapes "\\", "\{", "\}".
// Every paragraph and every row line takes one text line of the report font;
// the page is laid out in the surface's drawing area, and what runs past its
// bottom is not drawn.
#include <string_view>

#include "platform/page_surface.h"

namespace velan::report {

struct RenderResult {
  int linesDrawn = 0;  // paragraph and row lines that fit the page
  int linesCut = 0;    // lines with text below the page's bottom, not drawn
};

// Renders the page's RTF (with or without its enclosing braces) and draws
// the page number centred near the bottom: 4 text heights above it on the
// printer, 2 on the preview's canvas.
RenderResult RenderPage(std::string_view rtf, platform::PageSurface& target, int pageNumber, bool toPrinter);

}  // namespace velan::report
