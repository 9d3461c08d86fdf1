/*
 * Draws recorded page content through a QPainter, turning twip coordinates into device dots at the
 * resolution of the painter's device, and opens printer or PDF jobs. PainterSurface keeps the page
 * geometry and two measurers: one for the device, and an optional layout measurer that, once
 * drawAtLayoutWidths is called, makes drawText stretch each text to its device-neutral width. The
 * printer helpers turn PrinterOptions into a configured QPrinter and switch to PDF output when the
 * named or default printer is not installed. PrinterSurface::open begins a painter on that
 * printer, and the surface ends the job on destruction if endDocument was not called.
 * renderPageImage replays a page onto a white image at a chosen resolution.
 */
#include "platform/qt/painter_surface.h"

#include "platform/file_messages.h"

#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace velan::platform {

namespace {
// Rgb holds red in bits 16–23, green in 8–15 and blue in 0–7; 0x336699 gives QColor(0x33, 0x66,
// 0x99).
QColor toQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
}  // namespace

// The measurer measures on the painter's device, so textWidth gives the width the device will
// draw; with no painter it measures at the neutral 1440 dpi.
PainterSurface::PainterSurface(QPainter* painter, double paperWidth, double paperHeight,
                               double areaWidth, double areaHeight, double offsetX, double offsetY)
    : painter_(painter),
      measurer_(FontSpec{}, painter ? painter->device() : nullptr),
      paperW_(paperWidth),
      paperH_(paperHeight),
      areaW_(areaWidth),
      areaH_(areaHeight),
      offX_(offsetX),
      offY_(offsetY) {
  // The painter gets the measurer's default font at once, so a text drawn before any setFont uses
  // the font that textWidth measured.
  if (painter_) painter_->setFont(toQFont(measurer_.font()));
}

void PainterSurface::setGeometry(double paperW, double paperH, double areaW, double areaH, double offX,
                                 double offY) {
  paperW_ = paperW;
  paperH_ = paperH;
  areaW_ = areaW;
  areaH_ = areaH;
  offX_ = offX;
  offY_ = offY;
}

// Without a painter or device this falls back to 96 dpi, where one dot is 1440 / 96 = 15 twips;
// 15.0 also covers a device that reports no positive resolution.
double PainterSurface::twipsPerDot() const {
  const int dpi = painter_ && painter_->device() ? painter_->device()->logicalDpiX() : 96;
  return dpi > 0 ? kTwipsPerInch / dpi : 15.0;
}

// Each axis converts at its own resolution, because a printer may differ horizontally and
// vertically; 1440 twips at 600 dpi become 600 dots. This needs a painter with a device, so the
// drawing methods check painter_ first.
double PainterSurface::dx(double twips) const {
  return twipsToDots(twips, painter_->device()->logicalDpiX());
}

double PainterSurface::dy(double twips) const {
  return twipsToDots(twips, painter_->device()->logicalDpiY());
}

// The device measurer, the layout measurer (once drawAtLayoutWidths has created it) and the
// painter's font are kept in step, so measuring and drawing agree.
void PainterSurface::setFont(const FontSpec& font) {
  measurer_.setFont(font);
  if (layout_) layout_->setFont(font);
  if (painter_) painter_->setFont(toQFont(font));
}

void PainterSurface::applyPen() {
  QPen pen(toQColor(colour_));
  // The line width is in twips and converted horizontally; flat caps end a rule exactly at its end
  // points, so rules that meet do not overshoot by half their width.
  pen.setWidthF(lineWidth_ > 0 ? dx(lineWidth_) : 0.0);  // 0: the thinnest line
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
}

void PainterSurface::drawText(double x, double y, std::string_view utf8) {
  if (!painter_) return;
  // y is the top of the text but QPainter::drawText takes the baseline, so the font's ascent on
  // this device is added.
  const QFontMetricsF fm(painter_->font(), painter_->device());
  painter_->setPen(toQColor(colour_));
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QPointF at(dx(x), dy(y) + fm.ascent());
  // drawn stays 0 unless layout widths are on (or the text is empty), and then the text is drawn
  // as the device font makes it.
  const double drawn = layout_ ? fm.horizontalAdvance(text) : 0.0;
  if (drawn <= 0.0) {
    painter_->drawText(at, text);
    return;
  }
  // A screen font at a small size is hinted wider (or narrower) than the
  // layout measured: the text is drawn squeezed (or widened) to its width.
  painter_->save();
  painter_->translate(at);
  // Translating first makes the scale act from the text's start, not from the origin. At 96 dpi, a
  // text the layout measured at 1440 twips is 96 dots; if the screen font advances 100 dots the
  // scale is 0.96. save/restore keeps the transform out of later drawing.
  painter_->scale(dx(layout_->textWidth(utf8)) / drawn, 1.0);
  painter_->drawText(QPointF(0.0, 0.0), text);
  painter_->restore();
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2) {
  if (!painter_) return;
  applyPen();
  painter_->drawLine(QPointF(dx(x1), dy(y1)), QPointF(dx(x2), dy(y2)));
}

void PainterSurface::drawRect(double x, double y, double w, double h, bool filled, Rgb fill) {
  if (!painter_) return;
  // Width and height convert like coordinates, so the rectangle keeps its size in twips on any
  // device.
  const QRectF r(dx(x), dy(y), dx(w), dy(h));
  // A filled rectangle is painted in the fill colour with no outline; an outlined one uses the
  // current pen and no brush, so it is never filled.
  if (filled) {
    painter_->fillRect(r, toQColor(fill));
  } else {
    applyPen();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(r);
  }
}

void PainterSurface::drawPicture(double x, double y, double w, double h, const Picture& picture) {
  // The picture must hold at least width × height pixels of 4 bytes each, as the image below reads
  // width × 4 bytes per row; the product is taken in size_t so a large picture cannot overflow
  // int. Otherwise nothing is drawn.
  if (!painter_ || picture.width <= 0 || picture.height <= 0 ||
      picture.argb.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    return;
  // This QImage constructor does not copy: it reads the picture's pixels in place, which holds
  // because the image lives only for the drawImage call below.
  const QImage img(reinterpret_cast<const uchar*>(picture.argb.data()), picture.width, picture.height,
                   picture.width * 4, QImage::Format_ARGB32);
  painter_->drawImage(QRectF(dx(x), dy(y), dx(w), dy(h)), img);
}

// ---------------------------------------------------------------- printer ---

namespace {

// 1440 / 25.4 gives about 56.69 twips per millimetre, for the millimetre rectangles of
// QPageLayout.
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

// An empty name means the system's default printer; a name that is not installed yields a null
// QPrinterInfo, which configuredPrinter and printsToPdf take as printing to PDF.
QPrinterInfo installedPrinter(const std::string& name) {
  return name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(QString::fromStdString(name));
}

// Everything but the device: paper and orientation for every job; tray,
// copies, two-sided printing and colour for a printer. A PDF has no
// unprintable edge: its drawing area is the whole paper.
void configure(QPrinter& printer, const PrinterOptions& o, bool pdf) {
  // An invalid page size in the options leaves the printer's own paper.
  if (o.paper.isValid()) printer.setPageSize(o.paper);
  if (pdf) {
    // A PDF draws on the whole sheet with no margins, so its paint rectangle equals the paper.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  } else {
    printer.setPaperSource(o.tray);
    // A copy count below 1 is raised to 1.
    printer.setCopyCount(std::max(1, o.copies));
    printer.setCollateCopies(o.collate);
    printer.setDuplex(o.duplex);
    printer.setColorMode(o.colour);
  }
  printer.setPageOrientation(o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setDocName(QString::fromStdString(o.documentName));
}

// A4 at 210 × 297 mm gives about 11906 × 16838 twips of paper; the offsets are the paint
// rectangle's left and top margins, and both are 0 for a full-page printer.
PageGeometry geometryOf(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  const QRectF paint = printer.fullPage() ? full : layout.paintRect(QPageLayout::Millimeter);
  return {full.width() * kTwipsPerMm,  full.height() * kTwipsPerMm, paint.width() * kTwipsPerMm,
          paint.height() * kTwipsPerMm, paint.left() * kTwipsPerMm, paint.top() * kTwipsPerMm};
}

// A printer for the options, not yet begun; `pdf` tells whether it writes a
// PDF file (the file name is not set here).
std::unique_ptr<QPrinter> configuredPrinter(const PrinterOptions& o, bool& pdf) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // pdf ends up true when the options force it or when the printer they name is not installed.
  pdf = o.forcePdf;
  if (!pdf) {
    const QPrinterInfo info = installedPrinter(o.printerName);
    if (info.isNull())
      pdf = true;
    else
      printer->setPrinterName(info.printerName());
  }
  if (pdf) printer->setOutputFormat(QPrinter::PdfFormat);
  configure(*printer, o, pdf);
  return printer;
}

}  // namespace

// A printer with the PDF format or with any output file name counts as a file target: pdfFile
// takes its file name and printerName stays empty.
PrinterOptions activePrinterOptions(const QPrinter* active, bool landscape, std::string documentName) {
  PrinterOptions o;
  o.landscape = landscape;
  o.documentName = std::move(documentName);
  if (!active) return o;
  if (active->outputFormat() == QPrinter::PdfFormat || !active->outputFileName().isEmpty()) {
    o.forcePdf = true;
    o.pdfFile = active->outputFileName().toStdString();
  } else {
    o.printerName = active->printerName().toStdString();
  }
  const QPageSize paper = active->pageLayout().pageSize();
  // An invalid page size keeps the A4 default of PrinterOptions.
  if (paper.isValid()) o.paper = paper;
  o.tray = active->paperSource();
  o.copies = std::max(1, active->copyCount());
  o.collate = active->collateCopies();
  o.duplex = active->duplex();
  o.colour = active->colorMode();
  return o;
}

bool printsToPdf(const PrinterOptions& o) { return o.forcePdf || installedPrinter(o.printerName).isNull(); }

// A throw-away printer is configured only to read its page layout; no job begins, and the printer
// is destroyed on return.
PageGeometry pageGeometry(const PrinterOptions& o) {
  bool pdf = false;
  return geometryOf(*configuredPrinter(o, pdf));
}

// The base starts with zero geometry because the page layout can be read only once printer_ holds
// the printer. The painter pointer is taken before the move, and the object stays alive in
// ownedPainter_.
PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> printer, std::unique_ptr<QPainter> painter, bool pdf)
    : PainterSurface(painter.get(), 0, 0, 0, 0), printer_(std::move(printer)), ownedPainter_(std::move(painter)),
      pdf_(pdf) {
  const PageGeometry g = geometryOf(*printer_);
  setGeometry(g.paperWidth, g.paperHeight, g.areaWidth, g.areaHeight, g.offsetX, g.offsetY);
}

// A job that was not ended is ended here, so the painter finishes the printout or the file.
PrinterSurface::~PrinterSurface() {
  if (!ended_) endDocument();
}

std::unique_ptr<PrinterSurface> PrinterSurface::open(const PrinterOptions& options, std::string* error) {
  bool pdf = false;
  auto printer = configuredPrinter(options, pdf);
  if (pdf) {
    // PDF output needs a file name; without one, open reports an error and returns before any
    // painter is begun.
    if (options.pdfFile.empty()) {
      if (error) *error = "Není nastavena žádná tiskárna.";
      return nullptr;
    }
    printer->setOutputFileName(QString::fromStdString(options.pdfFile));
  }
  auto painter = std::make_unique<QPainter>();
  // begin fails when the job cannot start or the file cannot be made; for a PDF the message names
  // the file and adds the reason whyFileNotMade gives, if it gives one.
  if (!painter->begin(printer.get())) {
    if (error && pdf) {
      // Why, as far as it is seen: the writer opens the file by its name.
      const std::string why = whyFileNotMade(options.pdfFile);
      *error = "Soubor " + options.pdfFile + " nelze vytvořit" + (why.empty() ? "." : " (" + why + ").");
    } else if (error) {
      *error = "Tisk se nepodařilo zahájit.";
    }
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<PrinterSurface>(new PrinterSurface(std::move(printer), std::move(painter), pdf));
}

bool PrinterSurface::newPage() {
  // After endDocument no further page can be started.
  if (ended_) return false;
  curX_ = curY_ = 0.0;
  return printer_->newPage();
}

bool PrinterSurface::endDocument() {
  if (ended_) return true;
  // ended_ is set before end(), so a failed end is not tried again by the destructor; a repeated
  // call returns true.
  ended_ = true;
  return ownedPainter_->end();
}

// ---------------------------------------------------------------- images ---

QImage renderPageImage(const RecordedPage& page, double dpi) {
  // The size is rounded to the nearest dot and is at least 1; an A4 width of 11906 twips at 96 dpi
  // is 793.7, giving 794 pixels.
  const int w = std::max(1, static_cast<int>(twipsToDots(page.width, dpi) + 0.5));
  const int h = std::max(1, static_cast<int>(twipsToDots(page.height, dpi) + 0.5));
  QImage img(w, h, QImage::Format_RGB32);
  // The image's logical resolution is set to dpi, so the surface converts twips at the same rate
  // the size used; 96 dpi is 3779.5, rounded to 3780 dots per metre.
  const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  // Rules stay crisp without antialiasing, while text is still smoothed.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The drawing area is the whole page with no offset, since a recorded page has no unprintable
  // edge.
  PainterSurface surface(&p, page.width, page.height, page.width, page.height);
  // This comes before replay, so every text of the page is stretched to its layout width.
  surface.drawAtLayoutWidths();
  replay(page, surface);
  // The painter is ended before the image is returned, so all drawing is finished in it.
  p.end();
  return img;
}

}  // namespace velan::platform
