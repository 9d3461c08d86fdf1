#pragma once
// PageSurface over a QPainter: the printer form (a real printer, or a PDF
// file when no printer is set up) and page images for previews. All of them
// draw recorded pages the same way, so a page shows its texts and rules at
// the same places on paper, in a PDF and on screen.
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <memory>
#include <optional>
#include <string>

#include "platform/page_surface.h"
#include "platform/qt/qt_text_measurer.h"

class QPainter;

namespace velan::platform {

// Draws on whatever device the painter is open on. Twips are converted at the
// device's resolution; (0, 0) is the painter's origin.
class PainterSurface : public PageSurface {
 public:
  PainterSurface(QPainter* painter, double paperWidth, double paperHeight, double areaWidth,
                 double areaHeight, double offsetX = 0.0, double offsetY = 0.0);

  void setFont(const FontSpec& font) override;
  const FontSpec& font() const override { return measurer_.font(); }
  double textWidth(std::string_view utf8) const override { return measurer_.textWidth(utf8); }
  double textHeight() const override { return measurer_.textHeight(); }

  double paperWidth() const override { return paperW_; }
  double paperHeight() const override { return paperH_; }
  double areaWidth() const override { return areaW_; }
  double areaHeight() const override { return areaH_; }
  double offsetX() const override { return offX_; }
  double offsetY() const override { return offY_; }
  double twipsPerDot() const override;

  void drawText(double x, double y, std::string_view utf8) override;
  void drawLine(double x1, double y1, double x2, double y2) override;
  void drawRect(double x, double y, double w, double h, bool filled, Rgb fill) override;
  void drawPicture(double x, double y, double w, double h, const Picture& picture) override;
  bool newPage() override { return false; }
  bool endDocument() override { return true; }

  // Every text is drawn as wide as the layout's measurer (QtTextMeasurer
  // without a device) measures it, not as wide as the device's font makes
  // it: a page laid out for paper shows on a screen image as on paper, each
  // text within the room the layout gave it.
  void drawAtLayoutWidths() { layout_.emplace(measurer_.font()); }

 protected:
  void setGeometry(double paperW, double paperH, double areaW, double areaH, double offX, double offY);
  QPainter* painter_;

 private:
  double dx(double twips) const;
  double dy(double twips) const;
  void applyPen();
  QtTextMeasurer measurer_;
  std::optional<QtTextMeasurer> layout_;
  double paperW_, paperH_, areaW_, areaH_, offX_, offY_;
};

struct PrinterOptions {
  std::string printerName;   // empty: the system's default printer
  std::string pdfFile;       // written when no printer is set up (or forcePdf)
  bool forcePdf = false;
  bool landscape = false;
  std::string documentName = "VELAN";
  // What the printer set-up chose besides the device; a PDF file takes the
  // paper, a printer all of them.
  QPageSize paper = QPageSize(QPageSize::A4);
  QPrinter::PaperSource tray = QPrinter::Auto;
  int copies = 1;
  bool collate = true;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
  QPrinter::ColorMode colour = QPrinter::Color;
};

// The options of a printout on the active printer, the one that the printer
// set-up configures: its device or output file, its paper, tray, copies and
// two-sided printing. Without an active printer: the system's default
// printer, A4.
PrinterOptions activePrinterOptions(const QPrinter* active, bool landscape, std::string documentName);
// Whether the options lead to a PDF file: the active printer prints to a
// file, or the printer it names (or any printer at all) is not installed.
bool printsToPdf(const PrinterOptions& options);

// The paper and its drawing area, twips, as PrinterSurface::open gives them.
struct PageGeometry {
  double paperWidth = 0.0;
  double paperHeight = 0.0;
  double areaWidth = 0.0;
  double areaHeight = 0.0;
  double offsetX = 0.0;  // where the drawing area begins on the paper
  double offsetY = 0.0;
};
PageGeometry pageGeometry(const PrinterOptions& options);

// The printer form. Drawing begins on page 1 at once; newPage() starts the
// next page and endDocument() ends the job (or closes the PDF file).
class PrinterSurface : public PainterSurface {
 public:
  // nullptr and a Czech message in `error` when neither a printer nor the PDF
  // file can be opened.
  static std::unique_ptr<PrinterSurface> open(const PrinterOptions& options, std::string* error);
  ~PrinterSurface() override;

  bool newPage() override;
  bool endDocument() override;
  bool isPdf() const { return pdf_; }
  // The job's printer, as configured from the options.
  const QPrinter& printer() const { return *printer_; }

 private:
  PrinterSurface(std::unique_ptr<QPrinter> printer, std::unique_ptr<QPainter> painter, bool pdf);
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> ownedPainter_;
  bool pdf_;
  bool ended_ = false;
};

// The page as an image at the given resolution, on white paper, its texts
// as wide as the layout measured them (PainterSurface::drawAtLayoutWidths).
QImage renderPageImage(const RecordedPage& page, double dpi);

// Twips to device dots and back at a resolution.
inline double twipsToDots(double twips, double dpi) { return twips * dpi / kTwipsPerInch; }

}  // namespace velan::platform
