#pragma once
// Where a printout goes, for every printout of the program (report pages and
// the page printer's pages alike): the active printer with what its set-up
// chose, or a PDF file. A PDF file is never overwritten without the user's
// word, and after a printout into a file the user is told where it is.
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/qt/painter_surface.h"
#include "report/report_printing.h"  // savedToFileMessage

namespace velan::report {

// The save dialog offered when the printout goes into a PDF file that no
// set-up has named (no printer is installed).
inline constexpr const char* kPdfSaveTitle = "Uložit výpis jako PDF";
inline constexpr const char* kPdfFilter = "Soubory *.pdf|*.pdf";

// The message when the printer cannot be opened and says no more.
inline constexpr const char* kTiskNelzeZahajit = "Tisk se nepodařilo zahájit.";

// The printer opened for a printout; without a surface either the user
// cancelled (no error) or the printer could not be opened (the error).
struct OpenedPrinter {
  std::unique_ptr<platform::PrinterSurface> surface;
  std::string error;
  std::string file;  // the PDF file being written; empty for a printer
};

// Opens the printer of the options. When the printout goes into a PDF
// file: a file named by the set-up that exists already is replaced only
// after "Ano" (on "Ne" the save dialog offers another name); with no file
// named, the save dialog asks for one (`defaultPdfName` offered).
OpenedPrinter openPrintTarget(platform::PrinterOptions options, platform::Dialogs& dialogs,
                              const std::string& defaultPdfName);

}  // namespace velan::report
