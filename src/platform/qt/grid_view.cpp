/*
 * Shows a GridModel in a QTableView. GridTableModel observes the grid and, when the grid has fixed
 * rows, turns grid row 0 into the horizontal header. It gathers change notices and flushes them
 * once, on the next event-loop turn, as a reset, a widths signal or a dataChanged. GridView
 * answers the flushed signals by applying widths, spans, the current cell and the top row, and it
 * sends the user's selection and scrolling back to the grid; the syncing_ flag stops each
 * direction from echoing into the other. A custom delegate and header draw item columns,
 * right-aligned numbers and merged captions.
 */
#include "platform/qt/grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/item_columns.h"
#include "platform/qt/qt_text_measurer.h"

namespace velan::platform {

// ------------------------------------------------------------- the adapter ---

GridTableModel::GridTableModel(GridModel* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
  if (grid_) {
    grid_->addObserver(this);
    // With fixed rows, base_ is 1 and view row v is grid row v+1; a grid of 10 rows then shows 9.
    base_ = grid_->fixedRows() >= 1 ? 1 : 0;
    // max keeps the count at zero or above for a grid without rows.
    rows_ = std::max(grid_->rows() - base_, 0);
    cols_ = grid_->cols();
  }
}

GridTableModel::~GridTableModel() {
  if (grid_) grid_->removeObserver(this);
}

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  const int r = index.row() + base_;
  const int c = index.column();
  // The grid may already have shrunk before the flush resets the model.
  if (!grid_->contains(r, c)) return {};  // between a change and its flush
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(grid_->text(r, c));
    case Qt::BackgroundRole:
      switch (grid_->colour(r, c)) {
        case CellColour::Link: return QColor(QRgb(kLinkRgb));
        case CellColour::Menu: return QApplication::palette().color(QPalette::Base);
        case CellColour::Window: return QApplication::palette().color(QPalette::Window);
        case CellColour::Default: break;
      }
      // Fixed cells with no colour of their own take the button colour; other cells keep the
      // view's default.
      if (c < grid_->fixedCols() || r < grid_->fixedRows()) return QApplication::palette().color(QPalette::Button);
      return {};
    case Qt::TextAlignmentRole: {
      const HAlign a = grid_->colAlignment(c);
      const Qt::Alignment h = a == HAlign::Right ? Qt::AlignRight : a == HAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default: return {};
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The caption of a right-aligned column stands right, over its numbers.
  if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && grid_ && section < grid_->cols() &&
      grid_->colAlignment(section) == HAlign::Right)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Captions come from grid row 0 only when that row is the header; otherwise the header shows no
  // text.
  if (orientation == Qt::Horizontal && grid_ && base_ == 1 && section < grid_->cols())
    return QString::fromStdString(grid_->text(0, section));
  // Vertical sections are numbered by grid row, so with base_ 1 section 0 is row 1.
  if (orientation == Qt::Vertical) return section + base_;
  return {};
}

void GridTableModel::schedule() {
  // Every notice that arrives before the event loop runs is merged into one flush.
  if (scheduled_) return;
  scheduled_ = true;
  // The timer has this as its context, so it does not fire after the adapter is gone.
  QTimer::singleShot(0, this, [this] { flush(); });
}

void GridTableModel::gridStructureChanged() {
  structureDirty_ = true;
  schedule();
}

void GridTableModel::gridWidthsChanged() {
  widthsDirty_ = true;
  schedule();
}

void GridTableModel::gridCellsChanged(int first, int last) {
  // The dirty range grows to cover every report: (5,7) followed by (2,3) gives 2..7, and -1 means
  // no range.
  dirtyFirst_ = dirtyFirst_ < 0 ? first : std::min(dirtyFirst_, first);
  dirtyLast_ = std::max(dirtyLast_, last);
  schedule();
}

// Current-cell and top-row notices are not deferred; they are passed on at once.
void GridTableModel::gridCurrentChanged() { emit currentChanged(); }

void GridTableModel::gridTopRowChanged() { emit topRowChanged(); }

void GridTableModel::gridDestroyed() {
  // Clearing the pointer inside a reset makes the views drop their indexes first, and every later
  // notice finds grid_ null.
  beginResetModel();
  grid_ = nullptr;
  rows_ = cols_ = 0;
  endResetModel();
}

void GridTableModel::flush() {
  // The flag is cleared first, so a notice raised by the signals below schedules a new flush.
  scheduled_ = false;
  if (!grid_) return;
  const int base = grid_->fixedRows() >= 1 ? 1 : 0;
  const int rows = std::max(grid_->rows() - base, 0);
  // A structure notice or any change of shape resets the whole model. Pending widths and cell
  // ranges are then dropped, because structureFlushed leads to applyStructure, which also applies
  // the widths.
  if (structureDirty_ || rows != rows_ || grid_->cols() != cols_ || base != base_) {
    beginResetModel();
    base_ = base;
    rows_ = rows;
    cols_ = grid_->cols();
    endResetModel();
    structureDirty_ = widthsDirty_ = false;
    dirtyFirst_ = dirtyLast_ = -1;
    // The captions may change with base_; max keeps the range valid when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
    emit structureFlushed();
    return;
  }
  if (widthsDirty_) {
    widthsDirty_ = false;
    emit widthsFlushed();
  }
  if (dirtyFirst_ >= 0 && cols_ > 0) {
    // A dirty range that touches grid row 0 while it is the header means the captions changed.
    if (dirtyFirst_ < base_) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    // Grid rows are turned into clamped view rows: with base_ 1, dirty rows 0..3 give view rows
    // 0..2.
    const int first = std::clamp(dirtyFirst_ - base_, 0, std::max(rows_ - 1, 0));
    const int last = std::clamp(dirtyLast_ - base_, 0, std::max(rows_ - 1, 0));
    if (rows_ > 0) emit dataChanged(index(first, 0), index(last, cols_ - 1));
    // Equal neighbours of merged rows may have changed.
    if (grid_->mergeCells() != MergeMode::Never) emit structureFlushed();
  }
  // The range is also cleared when there are no columns, so a stale range never reaches a later
  // flush.
  dirtyFirst_ = dirtyLast_ = -1;
}

// ------------------------------------------------ items and merged captions ---

namespace {

// The separator marks where one item ends and the next begins within a cell's text.
constexpr QChar kItemChar{kItemSeparator};

// The blank that a cell leaves on each side of its text.
int textMargin(const QWidget* w) {
  const QStyle* style = w ? w->style() : QApplication::style();
  // The margin is the style's focus-frame margin plus one pixel.
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}

// Draws a line of items at the view's item columns; other cells as usual.
class ItemCellDelegate : public QStyledItemDelegate {
 public:
  explicit ItemCellDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Cells with no items that are not in a right-aligned column are painted the default way.
    const bool items = text.contains(kItemChar);
    if (!items && !view_->rightAligned(index.column())) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style draws background, selection and focus with empty text; the text is drawn by hand
    // afterwards.
    opt.text.clear();
    const QWidget* w = opt.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    // textArea narrows the style's text rectangle by the margin, and for right-aligned columns by
    // one blank more.
    const QRect r = view_->textArea(style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w), index.column());
    p->save();
    // The clip keeps long items from spilling into the next cell.
    p->setClipRect(r);
    p->setFont(opt.font);
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    if (items) {
      const QStringList parts = text.split(kItemChar);
      // Item i starts i stops from the left edge: with an 80-pixel stop, the third item starts 160
      // pixels in.
      for (qsizetype i = 0; i < parts.size(); ++i)
        p->drawText(QRect(r.left() + static_cast<int>(i) * view_->itemStop(), r.top(), r.width(), r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
    } else {
      // A number, right-aligned a blank before the margin.
      p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, r.width()));
    }
    p->restore();
  }

 private:
  GridView* view_;
};

// Draws a run of equal captions once over its columns.
class CaptionHeader : public QHeaderView {
 public:
  explicit CaptionHeader(GridView* view) : QHeaderView(Qt::Horizontal, view), view_(view) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    // This is the run of equal captions that holds the column; a lone column gives first == last.
    const auto [first, last] = view_->captionSpan(logical);
    if (first == last && view_->rightAligned(logical)) {
      // The caption of a column of numbers ends where its numbers end: the
      // section drawn without its text, then the text a blank further left.
      QStyleOptionHeader opt;
      initStyleOption(&opt);
      initStyleOptionForIndex(&opt, logical);
      opt.rect = rect;
      opt.text.clear();
      p->save();
      style()->drawControl(QStyle::CE_Header, &opt, p, this);
      p->restore();
      opt.text = model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
      opt.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
      const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
      const QRect area = view_->textArea(rect, logical);
      // The style's label rectangle gets textArea's right edge, so the caption ends one blank
      // before the margin, like the numbers under it.
      opt.rect = QRect(QPoint(label.left(), label.top()), QPoint(area.right(), label.bottom()));
      style()->drawControl(QStyle::CE_HeaderLabel, &opt, p, this);
      return;
    }
    if (first == last) {
      QHeaderView::paintSection(p, rect, logical);
      return;
    }
    // Each section of the run draws the whole run, so that a repaint of
    // any part of it shows the caption whole.
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    // The whole run is drawn with the first column's caption.
    QHeaderView::paintSection(p, QRect(left, rect.top(), right - left, rect.height()), first);
  }

 private:
  GridView* view_;
};

}  // namespace

// ---------------------------------------------------------------- the view ---

GridView::GridView(GridModel* model, QWidget* parent) : QTableView(parent), adapter_(new GridTableModel(model, this)) {
  // The header and the delegate keep a pointer to this view for spans, alignment and item stops.
  setHorizontalHeader(new CaptionHeader(this));
  setItemDelegate(new ItemCellDelegate(this));
  setModel(adapter_);
  // A contiguous selection is one rectangle, which fits the two corners the grid keeps.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // ScrollPerItem makes the vertical scroll-bar value a view row, which the scrolling handlers
  // shift by base to get grid rows.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The font is applied through setGridFont, which ends in applyStructure.
  setGridFont(FontSpec{});

  // A resized column repaints the header from its own left edge on; a merged
  // caption that begins further left is drawn whole again, or its old
  // drawing would stay beside the new one.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
    // logicalIndexAt gives -1 past the last section; such clicks are ignored.
    if (captionSpan(logical).first != logical) horizontalHeader()->viewport()->update();
  });
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
    const int col = horizontalHeader()->logicalIndexAt(pos);
    if (col >= 0) emit headerRightClicked(col);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
    if (!idx.isValid() || !grid()) return;
    // The signals carry grid coordinates: view row plus base.
    const int r = idx.row() + adapter_->base();
    const int c = idx.column();
    emit cellDoubleClicked(r, c);
    // grid() is checked again because a cellDoubleClicked handler may have left the view without a
    // grid.
    if (grid() && grid()->isLink(r, c)) emit linkDoubleClicked(r, c);
  });
  connect(adapter_, &GridTableModel::structureFlushed, this, &GridView::applyStructure);
  connect(adapter_, &GridTableModel::widthsFlushed, this, &GridView::applyWidths);
  connect(adapter_, &GridTableModel::currentChanged, this, &GridView::applyCurrent);
  connect(adapter_, &GridTableModel::topRowChanged, this, &GridView::applyTopRow);
  // Both signals report back, since dragging can change the selection without moving the current
  // cell.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { takeCurrentFromView(); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { takeCurrentFromView(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (syncing_ || !grid()) return;
    syncing_ = true;
    // With syncing_ set, the grid's top-row notice does not come back through applyTopRow.
    grid()->setTopRow(v + adapter_->base());
    syncing_ = false;
  });
  // The constructor applies the grid's initial shape once the model is set.
  applyStructure();
}

int GridView::toPixels(double twips) const {
  // Twips are converted at the logical DPI, or at 96 when that is unknown, and rounded to the
  // nearest pixel.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

void GridView::setGridFont(const FontSpec& font) {
  font_ = font;
  setFont(toQFont(font));
  horizontalHeader()->setFont(toQFont(font));
  applyStructure();
}

void GridView::sync() {
  // Pending changes are flushed first, so the current cell is placed in up-to-date rows.
  adapter_->flush();
  applyCurrent();
}

std::pair<int, int> GridView::cellAt(const QPoint& viewportPos) const {
  const QModelIndex idx = indexAt(viewportPos);
  if (!idx.isValid()) return {-1, -1};
  // The result is in grid coordinates; (-1,-1) means no cell.
  return {idx.row() + adapter_->base(), idx.column()};
}

std::pair<int, int> GridView::captionSpan(int col) const {
  const GridModel* g = grid();
  // Captions are merged only while row 0 is the header, using that row's merged runs.
  if (g && adapter_->base() == 1)
    for (const auto& [first, last] : g->mergedRuns(0))
      if (col >= first && col <= last) return {first, last};
  return {col, col};
}

int GridView::blankWidth() const { return QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')); }

bool GridView::rightAligned(int col) const {
  const GridModel* g = grid();
  return g && col >= 0 && col < g->cols() && g->colAlignment(col) == HAlign::Right;
}

QRect GridView::textArea(const QRect& cell, int col) const {
  const int m = textMargin(this);
  // For example, with a margin of 3 and a blank of 4, a right-aligned cell 100 pixels wide keeps a
  // text area of 90.
  return cell.adjusted(m, 0, -m - (rightAligned(col) ? blankWidth() : 0), 0);
}

QRect GridView::textRect(int row, int col) const {
  const GridModel* g = grid();
  // The header row, an empty text or a cell outside the grid gives an empty rectangle.
  if (!g || !g->contains(row, col) || row < adapter_->base() || g->text(row, col).empty()) return {};
  const QRect cell = visualRect(adapter_->index(row - adapter_->base(), col));
  if (cell.width() <= 0) return {};
  const QRect area = textArea(cell, col);
  // The width is capped at the area, so the rectangle never reaches past the cell.
  const int width = std::min(QFontMetrics(font()).horizontalAdvance(QString::fromStdString(g->text(row, col))), area.width());
  const HAlign a = g->colAlignment(col);
  // The right edge needs +1 because QRect::right() is left + width - 1.
  const int left = a == HAlign::Right    ? area.right() + 1 - width
                   : a == HAlign::Centre ? area.left() + (area.width() - width) / 2
                                         : area.left();
  return QRect(left, area.top(), width, area.height());
}

QString GridView::cutText(int row, int col) const {
  const GridModel* g = grid();
  if (!g || !g->contains(row, col) || row < adapter_->base()) return {};
  const QModelIndex idx = adapter_->index(row - adapter_->base(), col);
  const QRect cell = visualRect(idx);
  if (!idx.isValid() || cell.width() <= 0) return {};
  const std::string& text = g->text(row, col);
  const QFontMetrics fm(font());
  int width = 0;
  // Items are measured as the start of the last stop plus the width of the last item.
  if (hasItems(text)) {
    const std::vector<std::string_view> items = itemsOf(text);
    const std::string_view last = items.back();
    width = static_cast<int>(items.size() - 1) * itemStopPx_ +
            fm.horizontalAdvance(QString::fromUtf8(last.data(), static_cast<qsizetype>(last.size())));
  } else {
    width = fm.horizontalAdvance(QString::fromStdString(text));
  }
  // A text that fits gives no tip.
  if (width <= textArea(cell, col).width()) return {};
  return QString::fromStdString(itemsAsText(text));
}

bool GridView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const auto [row, col] = cellAt(help->pos());
    const QString tip = row >= 0 ? cutText(row, col) : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      // An empty tip hides any tip still shown, and the event is still taken, so the view shows no
      // tip of its own.
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
    }
    return true;
  }
  return QTableView::viewportEvent(e);
}

void GridView::applyWidths() {
  GridModel* g = grid();
  if (!g) return;
  // Both bounds keep a widths change that arrives before a structure flush away from missing
  // columns.
  for (int c = 0; c < g->cols() && c < adapter_->columnCount(); ++c) {
    const double w = g->colWidth(c);
    // A width of zero or less hides the column; a tiny positive width still gets at least one
    // pixel.
    setColumnHidden(c, w <= 0);
    if (w > 0) setColumnWidth(c, std::max(toPixels(w), 1));
  }
}

void GridView::applyStructure() {
  GridModel* g = grid();
  if (!g) return;
  applyWidths();
  // The item columns, in the view's font on its own screen.
  const QtTextMeasurer onScreen(font_, viewport());
  const double stop = platform::itemStop(*g, onScreen);
  // Zero means no item columns; any positive stop gets at least one pixel.
  itemStopPx_ = stop > 0 ? std::max(static_cast<int>(std::lround(stop * logicalDpiX() / kTwipsPerInch)), 1) : 0;
  // The row is at least the font height plus 2, even when the grid asks for less.
  const int rowPx = std::max(toPixels(g->rowHeight()), QFontMetrics(font()).height() + 2);
  // A minimum of 1 lets the default row height below go smaller than the style's minimum.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowPx);
  // Spans are rebuilt from scratch, shifted by base because row 0 may be the header.
  clearSpans();
  if (g->mergeCells() != MergeMode::Never) {
    const int base = adapter_->base();
    for (int r = base; r < g->rows(); ++r) {
      if (!g->mergeRow(r)) continue;
      for (const auto& [first, last] : g->mergedRuns(r)) setSpan(r - base, first, 1, last - first + 1);
    }
  }
  // A reset loses the selection and the scroll position, so both are restored from the grid; the
  // visible rows are reported again because the row height may have changed.
  applyCurrent();
  applyTopRow();
  reportVisibleRows();
}

void GridView::applyCurrent() {
  GridModel* g = grid();
  if (!g || syncing_) return;
  syncing_ = true;
  const int base = adapter_->base();
  QItemSelectionModel* sm = selectionModel();
  // A current row in the header, or an empty model, clears the selection.
  if (g->row() < base || adapter_->rowCount() == 0 || adapter_->columnCount() == 0) {
    sm->clear();
  } else {
    const int last = adapter_->rowCount() - 1;
    // Grid rows are clamped into the view, so a row past the end lands on the last row.
    const auto vr = [&](int r) { return std::clamp(r - base, 0, last); };
    const QModelIndex cur = adapter_->index(vr(g->row()), g->col());
    // The selection's other corner is kept at base or below, so it never points into the header.
    const QModelIndex other = adapter_->index(vr(std::max(g->rowSel(), base)), g->colSel());
    // The current cell moves without changing the selection, and the selection from cur to other
    // then replaces the old one.
    sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    sm->select(QItemSelection(cur, other), QItemSelectionModel::ClearAndSelect);
  }
  syncing_ = false;
}

void GridView::applyTopRow() {
  GridModel* g = grid();
  if (!g || syncing_) return;
  syncing_ = true;
  verticalScrollBar()->setValue(std::max(g->topRow() - adapter_->base(), 0));
  syncing_ = false;
}

void GridView::takeCurrentFromView() {
  GridModel* g = grid();
  if (!g || syncing_) return;
  const QModelIndex cur = selectionModel()->currentIndex();
  if (!cur.isValid()) return;
  syncing_ = true;
  const int base = adapter_->base();
  int r2 = cur.row(), c2 = cur.column();
  const QItemSelection sel = selectionModel()->selection();
  if (!sel.isEmpty()) {
    // Only the first range is used, since the selection is contiguous.
    const QItemSelectionRange& range = sel.first();
    // The other corner is the one opposite the current cell: rows 2 to 5 with the current cell in
    // row 2 give r2 = 5.
    r2 = range.top() == cur.row() ? range.bottom() : range.top();
    c2 = range.left() == cur.column() ? range.right() : range.left();
  }
  // The grid's own notices from setSelection arrive while syncing_ is set, so applyCurrent skips
  // them.
  g->setSelection(cur.row() + base, cur.column(), r2 + base, c2);
  syncing_ = false;
}

void GridView::reportVisibleRows() {
  GridModel* g = grid();
  if (!g) return;
  const int rowPx = std::max(verticalHeader()->defaultSectionSize(), 1);
  // Only whole rows count: 205 pixels at 20 per row give 10.
  g->setVisibleRows(viewport()->height() / rowPx);
}

void GridView::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  // The base class handles the resize first, so the viewport height is already the new one.
  reportVisibleRows();
}

void connectColumnSearch(GridView* view, ColumnSearch* search) {
  // The view is the connection's context, so it ends with the view; search is held as a raw
  // pointer and must outlive the view.
  QObject::connect(view, &GridView::headerRightClicked, view, [view, search](int col) {
    if (view->grid() && search) search->run(*view->grid(), col);
  });
}

}  // namespace velan::platform
