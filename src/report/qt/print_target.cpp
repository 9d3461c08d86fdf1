#include "report/qt/print_target.h"

namespace velan::report {

OpenedPrinter openPrintTarget(platform::PrinterOptions o, platform::Dialogs& dialogs,
                              const std::string& defaultPdfName) {
  OpenedPrinter opened;
  if (platform::printsToPdf(o)) {
    o.forcePdf = true;
    std::string offered = defaultPdfName;
    if (!o.pdfFile.empty() && !platform::mayReplaceFile(o.pdfFile, dialogs)) {
      // Not this file: the user may name another one.
      offered = o.pdfFile;
      o.pdfFile.clear();
    }
    if (o.pdfFile.empty()) {
      // The save dialog itself asks before it names an existing file.
      const auto file = dialogs.saveFile(platform::FileKind::Printout, kPdfSaveTitle, kPdfFilter, offered);
      if (!file || file->empty()) return opened;
      o.pdfFile = *file;
    }
    opened.file = o.pdfFile;
  }
  opened.surface = platform::PrinterSurface::open(o, &opened.error);
  if (!opened.surface && opened.error.empty()) opened.error = kTiskNelzeZahajit;
  if (!opened.surface) opened.file.clear();
  return opened;
}

}  // namespace velan::report
