#pragma once
// The list-window frame: the widget every list and statistics window stands
// on (its plain half, the description ListFrameConfig, the report and the
// export, is results/list_frame.h).
//
// From the description the frame builds, lays out and wires:
// - the header boxes (district, municipality, territory, date) with their
//   labels; the territory box is a link to the parcel statistics when the
//   description says so and the navigator opens them;
// - the grid (column set-up from the caption and width lists) in a
//   GridView, with the column search on a right click on a caption (full or
//   simple variant);
// - the buttons "Tisk", "Náhled" (the common report through the report
//   writer: preview window or printer/PDF), "Export XLS" (when configured),
//   "Nový výběr" (when configured) and "Storno" (also Escape: closes the
//   window; a window held in a slot frees it as it goes);
// - link double-clicks: only on a link cell, and only while the loaded data
//   are those the grid was filled from; a window that outlived a change of
//   territory or versions keeps its rows and answers its links with
//   kOknoJinehoKU.
//
// Sizes: after every fill each column is as wide as designed or as its
// longest text needs, whichever is wider, so nothing that must be read is
// cut; the window grows to show them (at most to its screen's width). The
// window can be made larger: the grid follows it, its stretch column (the
// report's, else the last visible one) takes the extra width, the buttons
// keep to its bottom and "Storno" and the right-hand header column to the
// grid's right edge.
//
// A window derives from ListWindow, passes its description to the
// constructor, adds its own controls (place(), placeRight() for controls of
// the right-hand header column, which move with the layout's shift), fills
// grid() and calls gridFilled(). It answers linkDoubleClicked() (opening
// through ctx_.navigator), and may extend report() with its own blocks or
// table, newChoice() for "Nový výběr" and ownTexts() for window-dump:
//
//   class FrmSoupPar : public results::ListWindow {
//    public:
//     FrmSoupPar(results::WindowContext ctx) : ListWindow(ctx, config()) { fill(); }
//    protected:
//     void linkDoubleClicked(int row, int col) override {
//       if (auto q = parcelRequest(grid().text(row, col))) results::follow(ctx_.navigator, *q);
//     }
//   };
//
// The program opens a drill-down instance in a window slot
// (ProgramNavigator::showInSlot) and the menu's instance as the one shared
// window of its kind (showSingle).
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/column_search.h"
#include "platform/grid_model.h"
#include "platform/qt/window_helpers.h"
#include "results/list_frame.h"
#include "results/window_context.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace velan::platform {
class GridView;
}

namespace velan::results {

// Writes a frame report (kind 1 to the preview, 2 to the printer or a PDF
// file) under the hourglass and shows or prints it, as "Náhled" and "Tisk"
// of the list windows do. `ownPrinter` is the window's printer when the
// program has chosen none.
void showFrameReport(QWidget* window, const WindowContext& ctx, int kind, const FrameReport& report,
                     std::unique_ptr<QPrinter>& ownPrinter);

class ListWindow : public QWidget, public EmptyAnswer {
  Q_OBJECT
 public:
  ~ListWindow() override;

  // Window slot (1..20) of a drill-down instance, 0 for the shared one.
  int intFrmIndex = 0;

  const ListFrameConfig& config() const { return config_; }
  const WindowContext& context() const { return ctx_; }
  platform::GridModel& grid() { return grid_; }
  const platform::GridModel& grid() const { return grid_; }
  platform::GridView* view() const { return view_; }
  platform::ColumnSearch& columnSearch() { return search_; }
  const HeaderTexts& header() const { return header_; }
  // The header boxes; nullptr for a box the description leaves out.
  QLineEdit* okres() const { return okres_; }
  QLineEdit* obec() const { return obec_; }
  QLineEdit* katUz() const { return katUz_; }
  QLineEdit* datum() const { return datum_; }
  QPushButton* cmdTisk() const { return cmdTisk_; }
  QPushButton* cmdNahled() const { return cmdNahled_; }
  QPushButton* cmdExport() const { return cmdExport_; }  // nullptr without export
  QPushButton* cmdVyber() const { return cmdVyber_; }    // nullptr without "Nový výběr"
  QPushButton* cmdStorno() const { return cmdStorno_; }
  // The layout: the shift of the right-hand column and the grid's width.
  const FrameGeometry& geometryTwips() const { return geometry_; }

  // True while the loaded data are those the grid was filled from.
  bool dataCurrent() const { return stamp_.current(); }
  // The same for a link about to be followed: false after the message
  // kOknoJinehoKU.
  bool linksCurrent();

  // Every box and label the window shows, by control name, in window order:
  // the frame's header boxes, then the window's own (ownTexts()).
  std::vector<std::pair<std::string, std::string>> shownTexts() const;

  // The window's report (the common one; windows add their blocks).
  virtual FrameReport report() const;
  // "Náhled" (1) and "Tisk" (2): the report to the preview or the printer.
  void VypisSestavu(int kind);
  // "Export XLS"; true when a workbook was written.
  bool exportXls();
  // A double-click on grid cell (row, col) and on the territory box, as
  // the view and the box report them.
  void gridDoubleClicked(int row, int col);
  void katUzDoubleClicked();
  // The loaded territory or versions have changed (a switch, also one that
  // was cancelled or failed): a window whose links follow the territory
  // loaded now (relink()) paints them for it at once; any other keeps the
  // links of the data it was filled from, which it refuses now.
  void followLoadedData();

 protected:
  ListWindow(WindowContext ctx, ListFrameConfig config, QWidget* parent = nullptr);

  // Places one of the window's own controls at its design place (twips);
  // placeRight() also moves it by the right-hand column's shift.
  void place(QWidget* w, double left, double top, double width, double height);
  void placeRight(QWidget* w, double left, double top, double width, double height);
  // A right-aligned label and a read-only box, as the header boxes are.
  QLabel* label(const std::string& text, double left, double top, double width, double height, bool right = false);
  QLineEdit* box(double left, double top, double width, double height, bool right = false);
  // A horizontal line from the left margin to the grid's right edge.
  void lineToGrid(double top);
  // A control placed by place() or placeRight() gets a new design place:
  // its left edge and width (twips); the next layout puts it there.
  void replace(QWidget* w, double left, double width);
  // The right-hand header column stands at least this far (twips) right of
  // its design place, the grid widening as needed: the window's own
  // controls on the left need the room.
  void setMinimumShift(double twips);
  // Fits the window to what it holds now: its columns and its controls.
  void fitWindow();
  // A box that reacts to a double-click (a link box of the window).
  void onDoubleClick(QWidget* w, std::function<void()> handler);

  // The grid holds new rows from the data loaded now: the column search
  // starts afresh (when the description says so) and links follow again.
  void gridFilled();
  // Paints the links anew (`paint`) where the user is: the painters move the
  // current cell, which comes back, with the first row shown.
  void repaintInPlace(const std::function<void()>& paint);
  // The header boxes from the data loaded now.
  void fillHeaderBoxes();

  // A double-click on a link cell while the data are current.
  virtual void linkDoubleClicked(int row, int col) {
    (void)row;
    (void)col;
  }
  // Makes the territory of a territory code current (navigator) and
  // paints the links for whatever is loaded afterwards: the new territory,
  // the one before when the new one did not load, none after a cancelled
  // version dialog.
  void switchTerritory(std::int64_t code);
  // "Nový výběr": a search of the data loaded now (the frame checks first
  // that they may be reached, newChoiceAllowed()).
  virtual void newChoice() {}
  // A window whose links follow whichever territory is loaded (the windows
  // over all territories) repaints them for the data loaded now and returns
  // true; its links then stay usable after a change of territory. Others
  // keep the links of the data they were filled from.
  virtual bool relink() { return false; }
  // The window's own boxes for shownTexts().
  virtual std::vector<std::pair<std::string, std::string>> ownTexts() const { return {}; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  WindowContext ctx_;
  DataStamp stamp_;
  ListFrameConfig config_;
  HeaderTexts header_;
  const platform::TwipsLayout tw_;

 private:
  void build();
  // Puts every control at its place for the window's present size.
  void layoutFrame();
  // The grid's columns for its present width.
  void fitColumns();

  // A control at its design place (twips); `right`: it moves with the
  // right-hand column; `toGrid`: it reaches the grid's right edge.
  struct Placed {
    QWidget* w;
    double left, top, width, height;
    bool right = false, toGrid = false;
  };
  std::vector<Placed> placed_;
  std::vector<std::pair<QPushButton*, ButtonPlace>> buttons_;
  // Column widths as designed, and what the texts of the last fill need.
  std::vector<double> designed_, needs_;
  FrameGeometry minimal_;
  double minShift_ = -1e9;
  bool built_ = false;

  platform::GridModel grid_;
  platform::ColumnSearch search_;
  platform::GridView* view_ = nullptr;
  FrameGeometry geometry_;
  QLineEdit* okres_ = nullptr;
  QLineEdit* obec_ = nullptr;
  QLineEdit* katUz_ = nullptr;
  QLineEdit* datum_ = nullptr;
  QPushButton* cmdTisk_ = nullptr;
  QPushButton* cmdNahled_ = nullptr;
  QPushButton* cmdExport_ = nullptr;
  QPushButton* cmdVyber_ = nullptr;
  QPushButton* cmdStorno_ = nullptr;
  std::map<QObject*, std::function<void()>> doubleClicks_;
  std::unique_ptr<QPrinter> ownPrinter_;
};

}  // namespace velan::results
