/*
 * Builds, lays out and wires the common frame of the list windows: header boxes, a grid in a
 * GridView, and the print, preview, export, new-choice and close buttons. Every control is placed
 * in twips through tw_, and each own control's design place is also kept in placed_, so
 * layoutFrame() can put it back on every resize with the current shift and grid width. A subclass
 * fills grid_ and calls gridFilled(), which measures the texts into needs_, refits the window
 * through fitWindow() and lays out again. stamp_ records which loaded data the grid came from, and
 * link double-clicks are refused while it is stale.
 */
#include "results/qt/list_window.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScreen>
#include <algorithm>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/grid_view.h"
#include "platform/item_columns.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/qt/report_host_qt.h"
#include "report/report_writer.h"
#include "results/qt/page_printing_qt.h"
#include "results/qt/section_window.h"

namespace velan::results {

using platform::fromQString;
using platform::toQString;

// searchStyle() reads config_ and not the parameter, which has been moved from by then; this works
// because config_ is declared, and so initialized, before search_.
ListWindow::ListWindow(WindowContext ctx, ListFrameConfig config, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(ctx),
      stamp_(ctx.data),
      config_(std::move(config)),
      header_(ctx.data.headerTexts()),
      tw_(this),
      search_(searchStyle(config_.search),
              [this](const std::string& prompt, const std::string& title, const std::string& proposed) {
                return ctx_.dialogs.input(prompt, title, proposed);
              },
              [this](const std::string& text) { ctx_.dialogs.message(text); }) {
  // Set before build() so the controls created there take this font.
  setFont(platform::toQFont(config_.font));
  build();
}

// Defined here, where QPrinter is a complete type, because ownPrinter_ must destroy one.
ListWindow::~ListWindow() = default;

// The design place is recorded so layoutFrame() can apply it again after each resize.
void ListWindow::place(QWidget* w, double left, double top, double width, double height) {
  placed_.push_back({w, left, top, width, height});
  tw_.place(w, left, top, width, height);
}

// The unshifted left edge is stored; the shift is added now and again by every layout, so the
// control follows the current shift.
void ListWindow::placeRight(QWidget* w, double left, double top, double width, double height) {
  placed_.push_back({w, left, top, width, height, true});
  tw_.place(w, left + geometry_.shift, top, width, height);
}

// Changes every record of `w`, but moves nothing now; a widget never placed through place() or
// placeRight() is left as it is.
void ListWindow::replace(QWidget* w, double left, double width) {
  for (Placed& p : placed_)
    if (p.w == w) {
      p.left = left;
      p.width = width;
    }
}

// The default of -1e9 means no minimum; fitWindow() only applies one above -1e8.
void ListWindow::setMinimumShift(double twips) { minShift_ = twips; }

QLabel* ListWindow::label(const std::string& text, double left, double top, double width, double height,
                          bool right) {
  auto* l = new QLabel(toQString(text), this);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (right) placeRight(l, left, top, width, height);
  else place(l, left, top, width, height);
  return l;
}

QLineEdit* ListWindow::box(double left, double top, double width, double height, bool right) {
  QLineEdit* e = headerBox(this);
  if (right) placeRight(e, left, top, width, height);
  else place(e, left, top, width, height);
  return e;
}

void ListWindow::lineToGrid(double top) {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  // The line starts 240 twips from the left and 30 twips above `top`, 60 twips high. With gridLeft
  // 240 and gridWidth 9000 it is 9000 wide; toGrid makes each layout recompute that width from the
  // current grid edge.
  place(line, 240, top - 30, config_.places.gridLeft + geometry_.gridWidth - 240, 60);
  placed_.back().toGrid = true;
}

void ListWindow::onDoubleClick(QWidget* w, std::function<void()> handler) {
  doubleClicks_[w] = std::move(handler);
  // The window filters this widget's events; eventFilter() runs the handler stored here.
  w->installEventFilter(this);
}

void ListWindow::build() {
  const FramePlaces& p = config_.places;
  // The grid first: its width gives the layout.
  const platform::QtTextMeasurer measurer(config_.font);
  // Columns are set up before anything else is placed, since frameGeometry() derives the shift,
  // the Storno place and the window size from this width.
  const double gridWidth = setupFrameGrid(grid_, config_, measurer);
  for (int c = 0; c < grid_.cols(); ++c) designed_.push_back(grid_.colWidth(c));
  geometry_ = minimal_ = results::frameGeometry(p, gridWidth, !config_.labels.katUz.empty());
  grid_.setRows(1);

  // Header boxes: the left column stays, the right one moves with the grid.
  const auto header = [&](const std::string& text, bool right, double top, double width) -> QLineEdit* {
    // A header the description leaves empty gets neither label nor box, and its getter stays
    // nullptr.
    if (text.empty()) return nullptr;
    if (right) {
      label(text, p.rightLabel, top, p.rightLabelWidth, p.labelHeight, true);
      return box(p.rightBox, top, width, p.boxHeight, true);
    }
    label(text, p.leftLabel, top, p.leftLabelWidth, p.labelHeight);
    return box(p.leftBox, top, width, p.boxHeight);
  };
  okres_ = header(config_.labels.okres, false, p.row1, p.leftBoxWidth);
  obec_ = header(config_.labels.obec, false, p.row2, p.leftBoxWidth);
  katUz_ = header(config_.labels.katUz, true, p.row1, p.rightBoxWidth);
  datum_ = header(config_.labels.datum, true, p.row2, p.datumBoxWidth);
  if (katUz_) onDoubleClick(katUz_, [this] { katUzDoubleClicked(); });
  fillHeaderBoxes();

  // Placed at the designed width for now; layoutFrame() replaces it with geometry_'s width.
  view_ = new platform::GridView(&grid_, this);
  view_->setGridFont(config_.font);
  place(view_, geometry_.gridLeft, p.gridTop, gridWidth, p.gridHeight);
  connect(view_, &platform::GridView::cellDoubleClicked, this, [this](int r, int c) { gridDoubleClicked(r, c); });
  platform::connectColumnSearch(view_, &search_);

  const auto button = [&](const char* caption, const ButtonPlace& at) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    tw_.place(b, at.left, p.buttonTop, at.width, p.buttonHeight);
    // Buttons are kept apart from placed_ because their top follows geometry_.buttonTop, not a
    // fixed design top.
    buttons_.emplace_back(b, at);
    return b;
  };
  cmdTisk_ = button("Tisk", p.tisk);
  cmdNahled_ = button("Náhled", p.nahled);
  if (config_.exportMode != FrameExport::None) cmdExport_ = button("Export XLS", p.exportXls);
  if (config_.newChoice) cmdVyber_ = button("Nový výběr", p.vyber);
  // Storno is placed on its own: its left edge follows the grid's right edge through
  // geometry_.stornoLeft.
  cmdStorno_ = new QPushButton(QStringLiteral("Storno"), this);
  tw_.place(cmdStorno_, geometry_.stornoLeft, p.buttonTop, p.storno.width, p.buttonHeight);
  // Without printing (the headless dump, some tests) the two buttons are
  // shown but disabled.
  cmdTisk_->setEnabled(ctx_.printing);
  cmdNahled_->setEnabled(ctx_.printing);
  connect(cmdTisk_, &QPushButton::clicked, this, [this] { VypisSestavu(2); });
  connect(cmdNahled_, &QPushButton::clicked, this, [this] { VypisSestavu(1); });
  if (cmdExport_) connect(cmdExport_, &QPushButton::clicked, this, [this] { exportXls(); });
  if (cmdVyber_)
    connect(cmdVyber_, &QPushButton::clicked, this, [this] {
      // Whether the data may be reached is checked at each click, not once when the window is
      // built.
      if (newChoiceAllowed(stamp_, ctx_)) newChoice();
    });
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });
  platform::escapePresses(this, cmdStorno_);

  setWindowTitle(toQString(frameCaption(config_, header_, ctx_.data.territory())));
  setMinimumSize(tw_.px(geometry_.width), tw_.px(geometry_.height));
  resize(minimumSize());
  // Only now may layoutFrame() run: before this, the view and the buttons it places do not exist
  // yet.
  built_ = true;
  layoutFrame();
  platform::openOverOpener(this);
}

void ListWindow::fitWindow() {
  const FramePlaces& p = config_.places;
  const bool territoryBox = !config_.labels.katUz.empty();
  // The grid as wide as the designed columns or the measured texts, whichever each column needs
  // more, plus the grid's own chrome.
  double gridWidth = naturalColumnsWidth(designed_, needs_) + kGridChrome;
  // The right-hand column no further left than the window's own controls
  // allow.
  if (p.anchor == FrameAnchor::Grid && minShift_ > -1e8)
    gridWidth = std::max(gridWidth, p.rightBox + (territoryBox ? p.rightBoxWidth : p.datumBoxWidth) + minShift_ -
                                        p.gridLeft);
  // At most as wide as the screen holds (the stretch column then gives up
  // width, and what it cuts shows in its tooltips).
  if (const QScreen* s = screen()) {
    // Screen width less 40 pixels, in twips, less what the frame needs beside the grid.
    const double room = tw_.twips(s->availableGeometry().width() - 40) - frameWidthBesideGrid(p, territoryBox);
    // Never narrower than the designed columns, even on a small screen. With a wanted 12000, room
    // 9000 and designed columns needing 10000, the grid gets max(9000, 10000) = 10000.
    gridWidth = std::min(gridWidth, std::max(room, naturalColumnsWidth(designed_, {}) + kGridChrome));
  }
  minimal_ = results::frameGeometry(p, gridWidth, territoryBox);
  const QSize least(tw_.px(minimal_.width), tw_.px(minimal_.height));
  // (A window smaller than its new minimum grows at once; one not shown yet
  // is centred on its opener at its new size when it is shown.)
  setMinimumSize(least);
  layoutFrame();
}

void ListWindow::layoutFrame() {
  if (!built_) return;
  const FramePlaces& p = config_.places;
  // The minimal geometry, grown to the window's present size in twips.
  geometry_ = grownGeometry(minimal_, p, tw_.twips(width()), tw_.twips(height()));
  for (const Placed& c : placed_) {
    const double left = c.left + (c.right ? geometry_.shift : 0.0);
    // A toGrid control reaches from its own left edge to the grid's right edge as it is now.
    const double width = c.toGrid ? geometry_.gridLeft + geometry_.gridWidth - c.left : c.width;
    tw_.place(c.w, left, c.top, width, c.height);
  }
  tw_.place(view_, geometry_.gridLeft, p.gridTop, geometry_.gridWidth, geometry_.gridHeight);
  for (const auto& [b, at] : buttons_) tw_.place(b, at.left, geometry_.buttonTop, at.width, p.buttonHeight);
  tw_.place(cmdStorno_, geometry_.stornoLeft, geometry_.buttonTop, p.storno.width, p.buttonHeight);
  fitColumns();
}

void ListWindow::fitColumns() {
  // The grid's room for its columns: its width less its frame and, when its
  // rows need one, its vertical scroll bar.
  const int frame = view_->frameWidth();
  // An estimate from the default row height and the header height; when it exceeds the grid's
  // inner height, room is kept for the vertical scroll bar.
  const int rowsHeight = std::max(grid_.rows() - grid_.fixedRows(), 0) * view_->verticalHeader()->defaultSectionSize() +
                         view_->horizontalHeader()->sizeHint().height();
  const bool scrolls = rowsHeight > tw_.px(geometry_.gridHeight) - 2 * frame;
  // (Each column is rounded to whole pixels: half a pixel a column spare.)
  const int shown = static_cast<int>(std::count_if(designed_.begin(), designed_.end(), [](double w) { return w > 0; }));
  // Half a pixel per visible column, rounded up, is kept spare: 7 visible columns give 4 pixels.
  const int room = tw_.px(geometry_.gridWidth) - 2 * frame -
                   (scrolls ? view_->verticalScrollBar()->sizeHint().width() : 0) - (shown + 1) / 2;
  const std::vector<double> widths = frameColumnWidths(designed_, needs_, config_.stretchColumn - 1, tw_.twips(room));
  for (int c = 0; c < grid_.cols() && c < static_cast<int>(widths.size()); ++c)
    grid_.setColWidth(c, widths[static_cast<std::size_t>(c)]);
}

void ListWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // After Qt's own handling, everything is put back for the new size.
  layoutFrame();
}

void ListWindow::fillHeaderBoxes() {
  // header_ is refreshed first, so report() and the export file name use the same texts the boxes
  // show.
  header_ = ctx_.data.headerTexts();
  if (okres_) setBoxText(okres_, header_.okres);
  if (obec_) setBoxText(obec_, header_.obec);
  if (katUz_) {
    setBoxText(katUz_, header_.katUz);
    // The box looks like a link only when the description allows it and the navigator can open the
    // parcel statistics.
    paintLinkBox(katUz_, config_.territoryLink && ctx_.navigator.opens(LinkTarget::ParcelStats));
  }
  if (datum_) setBoxText(datum_, config_.newestDate ? header_.datumPoslVerze : header_.datumVerze);
}

void ListWindow::repaintInPlace(const std::function<void()>& paint) {
  // The current cell and the first row shown are saved before painting moves them, and restored
  // afterwards.
  const int row = grid_.row(), col = grid_.col(), top = grid_.topRow();
  paint();
  grid_.setCurrent(row, col);
  grid_.setTopRow(top);
}

void ListWindow::gridFilled() {
  if (config_.resetSearchOnFill) search_.reset();
  // Renewed so that the links just painted count as current.
  stamp_.renew();
  // Numbers stand right, on screen and on paper.
  alignNumberColumns(grid_, config_.textColumns, config_.numberColumns);
  // The columns and the window for what the grid holds now, measured in the
  // grid's font on its screen.
  const platform::QtTextMeasurer onScreen(config_.font, view_->viewport());
  // Measured on the view's viewport, so the widths match the grid's font on the screen it is shown
  // on.
  platform::TextWidths widths(onScreen);
  needs_ = platform::longestTextNeeds(grid_, widths, platform::cellPad(onScreen));
  fitWindow();
  // The painters leave the last link current; the window opens on its first
  // row (a current cell at the bottom would scroll the view there).
  if (grid_.rows() > grid_.fixedRows()) grid_.setCurrent(grid_.fixedRows(), 0);
  grid_.setTopRow(grid_.fixedRows());
  view_->sync();
  view_->scrollToTop();
}

bool ListWindow::linksCurrent() {
  if (stamp_.current()) return true;
  ctx_.dialogs.message(kOknoJinehoKU);
  return false;
}

void ListWindow::followLoadedData() {
  // A stale window that cannot relink stays stale, and its links keep being refused by
  // linksCurrent().
  if (stamp_.current() || !relink()) return;
  stamp_.renew();
  view_->sync();
}

void ListWindow::switchTerritory(std::int64_t code) {
  ctx_.navigator.makeTerritoryCurrent(code);
  followLoadedData();
}

void ListWindow::gridDoubleClicked(int row, int col) {
  // (The links of a window that follows the territory are those of the
  // data loaded now, whatever happened since it painted them.)
  followLoadedData();
  // followLoadedData() runs first, so a window that relinks answers for the data loaded now rather
  // than refusing.
  if (!grid_.isLink(row, col) || !linksCurrent()) return;
  linkDoubleClicked(row, col);
}

void ListWindow::katUzDoubleClicked() {
  // The same conditions as the link look of the box in fillHeaderBoxes(), plus current data.
  if (!config_.territoryLink || !ctx_.navigator.opens(LinkTarget::ParcelStats) || !linksCurrent()) return;
  ctx_.navigator.openParcelStatistics();
}

std::vector<std::pair<std::string, std::string>> ListWindow::shownTexts() const {
  std::vector<std::pair<std::string, std::string>> out;
  const auto add = [&](const char* name, const QLineEdit* e) {
    // A box the description leaves out is skipped rather than listed empty.
    if (e) out.emplace_back(name, fromQString(e->text()));
  };
  add("Okres", okres_);
  add("Obec", obec_);
  add("KatUzTxt", katUz_);
  add("Datum", datum_);
  for (auto& t : ownTexts()) out.push_back(std::move(t));
  return out;
}

FrameReport ListWindow::report() const { return frameReport(config_, header_, grid_); }

void showFrameReport(QWidget* window, const WindowContext& ctx, int kind, const FrameReport& r,
                     std::unique_ptr<QPrinter>& ownPrinter) {
  // Without printing nothing is written; the Tisk and Náhled buttons are disabled then anyway.
  if (!ctx.printing) return;
  QPrinter* printer = const_cast<QPrinter*>(activePrinter(ctx.dialogs));
  if (!printer) {
    // Created once and kept in the caller's pointer, so later reports from the same window use the
    // same printer.
    if (!ownPrinter) ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer = ownPrinter.get();
  }
  report::QtReportHost host(ctx.dialogs, *printer, window);
  report::ReportWriter writer(host, ctx.data.reportFolder());
  writer.setPlatformCode(ctx.data.platformCode());
  {
    // The hourglass is shown only while the report is written; EndReport() runs after it is gone.
    const platform::WaitCursor busy;
    writeFrameReport(writer, kind, r);
  }
  writer.EndReport();
}

void ListWindow::VypisSestavu(int kind) { showFrameReport(this, ctx_, kind, report(), ownPrinter_); }

bool ListWindow::exportXls() {
  // Without export configured there is no button, and a direct call writes nothing and returns
  // false.
  if (config_.exportMode == FrameExport::None) return false;
  const platform::WaitCursor busy;
  return exportFrameGrid(grid_, config_, ctx_.dialogs, exportFileName(config_, header_.katUzKod));
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    const auto it = doubleClicks_.find(watched);
    // The handler runs, but the event is still passed on rather than consumed.
    if (it != doubleClicks_.end()) it->second();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velan::results
