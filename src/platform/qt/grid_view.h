#pragma once
// The grid of a result window on screen: a QTableView over a GridModel. The
// model's caption row is the horizontal header; link cells are light yellow;
// equal neighbouring cells of merged rows show as one cell, and equal
// neighbouring captions of a merged caption row as one caption over their
// columns; a line of items (platform/item_columns.h) shows its items in the
// grid's item columns, measured in the view's font; a cell whose text is
// wider than the cell shows the whole text as its tooltip; a double-click on
// a link cell and a right click on a caption are reported as signals in the
// model's row and column numbers. A right-aligned text (a number) ends one
// blank before its cell's margin, and its caption likewise: between the
// texts of two neighbouring columns there is always at least a blank beside
// the margins that part the cells. Changes of the model are gathered and
// shown once the event loop runs (or at sync()), so filling tens of
// thousands of rows costs no repaint per cell.
#include <QAbstractTableModel>
#include <QTableView>

#include "platform/column_search.h"
#include "platform/grid_model.h"
#include "platform/text_measurer.h"

namespace velan::platform {

// Presents a GridModel to Qt's item views. View row i is grid row i + 1 when
// the grid has a caption row (grid row 0 becomes the header), else row i.
class GridTableModel : public QAbstractTableModel, public GridObserver {
  Q_OBJECT
 public:
  explicit GridTableModel(GridModel* grid, QObject* parent = nullptr);
  ~GridTableModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  GridModel* grid() const { return grid_; }
  // Grid rows above the first view row (1 with a caption row, else 0).
  int base() const { return base_; }
  // Shows what changed since the last flush, now.
  void flush();

  void gridStructureChanged() override;
  void gridWidthsChanged() override;
  void gridCellsChanged(int first, int last) override;
  void gridCurrentChanged() override;
  void gridTopRowChanged() override;
  void gridDestroyed() override;

 signals:
  void structureFlushed();
  void widthsFlushed();
  void currentChanged();
  void topRowChanged();

 private:
  void schedule();
  GridModel* grid_;
  int rows_ = 0, cols_ = 0, base_ = 1;
  bool structureDirty_ = false;
  bool widthsDirty_ = false;
  int dirtyFirst_ = -1, dirtyLast_ = -1;
  bool scheduled_ = false;
};

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(GridModel* grid, QWidget* parent = nullptr);

  GridModel* grid() const { return adapter_->grid(); }
  GridTableModel* adapter() const { return adapter_; }
  // The window's font; column widths stay as the model gives them in twips.
  void setGridFont(const FontSpec& font);
  // Applies pending model changes at once (widths, spans, cells, current cell).
  void sync();
  // Grid coordinates of a point in the viewport; (-1, -1) outside the cells.
  std::pair<int, int> cellAt(const QPoint& viewportPos) const;
  // The columns that the caption of column `col` stands over (first, last):
  // the run of equal captions when the caption row merges, else the column.
  std::pair<int, int> captionSpan(int col) const;
  // The whole text of cell (row, col) when the cell shows only part of it
  // (its tooltip), else empty. Items are parted by blanks.
  QString cutText(int row, int col) const;
  // The distance of the item columns, pixels (0 without item cells).
  int itemStop() const { return itemStopPx_; }
  // Where the text of a cell may stand within the cell's rectangle `cell`
  // (viewport pixels): the cell less the margin the style leaves on each
  // side, and less a blank on the right in a right-aligned column.
  QRect textArea(const QRect& cell, int col) const;
  // Where the text of cell (row, col) is drawn (its advance, viewport
  // pixels), cut to its text area; empty for an empty or unseen cell.
  QRect textRect(int row, int col) const;
  // The width of a blank in the grid's font, pixels.
  int blankWidth() const;
  // Whether the grid aligns column `col` right.
  bool rightAligned(int col) const;

 signals:
  // A double-click on any cell, and on a cell whose colour is the link colour.
  void cellDoubleClicked(int row, int col);
  void linkDoubleClicked(int row, int col);
  // A press of the right button on the caption of the column.
  void headerRightClicked(int col);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void applyStructure();
  void applyWidths();
  void applyCurrent();
  void applyTopRow();
  void takeCurrentFromView();
  void reportVisibleRows();
  int toPixels(double twips) const;

  GridTableModel* adapter_;
  FontSpec font_;
  int itemStopPx_ = 0;
  bool syncing_ = false;
};

// Runs the column search on every right click on a caption of the view, in
// the clicked column. The search object must outlive the connection (keep
// it beside the view in the window).
void connectColumnSearch(GridView* view, ColumnSearch* search);

}  // namespace velan::platform
