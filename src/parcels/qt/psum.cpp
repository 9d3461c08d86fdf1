/*
 * Shows the territory statistics on the list frame. The constructor places six figure boxes, then
 * gridinit() counts a StatistikaKU over table set 1, writes statisticsRows into the grid and
 * writes the PZE, building, LV and co-owner figures into the boxes. report() prints the grid under
 * two heading lines of its own and then the six box figures as a four-column table.
 * checkedParcelStatistics builds the window and turns any std::exception, such as a missing code
 * list, into a message and a null result.
 */
#include "parcels/qt/psum.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/qt/dialogs_qt.h"
#include "platform/text.h"
#include "results/qt/section_window.h"

namespace velan::parcels {

using platform::fromQString;
using platform::toQString;

results::ListFrameConfig Psum::config() {
  results::ListFrameConfig c;
  c.formName = "psum";
  c.caption = "Statistika parcel v KÚ k datu ";
  c.captions = kStatCaptions;
  c.widths = kStatWidths;
  c.fixedCols = 1;
  // The area, parcel and part columns of both halves; columns 0 and 4 hold captions.
  c.numberColumns = {1, 2, 3, 5, 6, 7};
  c.labels.katUz = "Katastrální území";
  c.labels.datum = "Datum";
  c.territoryLink = false;
  c.stretchColumn = 5;  // the uses take the width of a larger window
  c.search = results::FrameSearch::Simple;
  c.exportMode = results::FrameExport::Rows;
  c.exportName = "StatistikaParcelKU";
  c.reportTitle2 = "Statistické údaje o katastrálním území";
  c.takesSlot = false;
  results::FramePlaces& p = c.places;
  p.gridLeft = 120;
  p.gridTop = 3000;
  p.gridHeight = 3372;
  p.buttonTop = 6600;
  p.buttonHeight = 372;
  p.tisk = {120, 1092};
  p.nahled = {1440, 1092};
  p.exportXls = {6360, 975};
  p.storno = {8520, 1212};
  return c;
}

Psum::Psum(results::WindowContext ctx, QWidget* parent)
    : results::ListWindow(ctx, config(), parent) {
  lineToGrid(1200);
  // Each figure is a label and a box at the same top; right is passed to both.
  const auto figure = [&](const char* text, double left, double top, double labelWidth, double boxLeft,
                          double boxWidth, bool right) {
    label(text, left, top, labelWidth, 255, right);
    return box(boxLeft, top, boxWidth, 288, right);
  };
  txtDomy_ = figure("Domy s čísly popisnými", 360, 1320, 2535, 3120, 975, false);
  txtStavby_ = figure("Stavby s čísly evidenčními", 360, 1680, 2535, 3120, 975, false);
  txtParcely_ = figure("Parcely ve zjednodušené evidenci", 360, 2040, 2535, 3120, 975, false);
  txtListy_ = figure("Listy vlastnictví", 5160, 1320, 1815, 7320, 1095, true);
  txtSpoluvlastnici_ = figure("Spoluvlastníci", 5160, 1680, 1815, 7320, 1095, true);
  txtVymera_ = figure("Výměra v ha ", 5160, 2040, 1815, 7320, 1095, true);
  QLabel* title = label("Úhrnné hodnoty druhů pozemků a počty objektů", 240, 2640, 4935, 255);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Counting happens during construction, so an exception from statisticsRows leaves the
  // constructor and reaches checkedParcelStatistics.
  gridinit();
}

void Psum::gridinit() {
  stat_ = spocitejStatistiku(ctx_.data.sada1(), ctx_.data.matTypyPrav());
  const auto rows = statisticsRows(stat_, ctx_.data.colCiselniky1());
  platform::GridModel& g = grid();
  g.setRows(static_cast<int>(rows.size()));
  // Starts at row 1 because row 0 of statisticsRows is the caption row.
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) g.setText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  txtParcely_->setText(QString::number(stat_.lngPocetParcelPZE));
  // The PZE area is written as hectare text with the default decimal mark; the counts are written
  // as plain integers.
  results::setBoxText(txtVymera_, platform::hectaresText(stat_.dblVymeraPZE));
  txtDomy_->setText(QString::number(stat_.lngDomySPopCisly));
  txtStavby_->setText(QString::number(stat_.lngStavbySEvCisly));
  txtListy_->setText(QString::number(stat_.lngLV));
  txtSpoluvlastnici_->setText(QString::number(stat_.lngSpoluvlastnici));
  gridFilled();
}

std::vector<std::pair<std::string, std::string>> Psum::ownTexts() const {
  return {{"txtDomy", fromQString(txtDomy_->text())},
          {"txtStavby", fromQString(txtStavby_->text())},
          {"txtParcely", fromQString(txtParcely_->text())},
          {"txtListy", fromQString(txtListy_->text())},
          {"txtSpoluvlastnici", fromQString(txtSpoluvlastnici_->text())},
          {"txtVymera", fromQString(txtVymera_->text())}};
}

results::FrameReport Psum::report() const {
  results::FrameReport r = ListWindow::report();
  const platform::GridModel& g = grid();
  const std::vector<std::pair<std::string, std::string>> boxes = ownTexts();
  // Captures the grid by reference and the box texts by value.
  r.table = [&g, boxes](report::ReportWriter& w, double pw) {
    // The grid's rows under two heading lines of the report's own.
    const int rows = g.rows();
    // One row more than the grid, because grid row r goes to a[r+1], which leaves a[0] and a[1]
    // for the two heading lines. For example, a grid with a caption row and 4 data rows gives 6
    // rows here, with the data at rows 2 to 5.
    report::TextArray a(static_cast<std::size_t>(rows) + 1, std::vector<std::string>(8));
    for (int row = 1; row < rows; ++row)
      for (int c = 0; c < 8; ++c) a[static_cast<std::size_t>(row) + 1][static_cast<std::size_t>(c)] = g.text(row, c);
    w.ResetTableFormat();
    w.SetColCount(8);
    w.SetRowCount(rows + 1);
    w.SetTableHeader("Druh pozemku|Výměra|Počet||z toho|Výměra|Počet|", a, 0);
    w.SetTableHeader("|ha|parcel|dílů|Využití nemovitostí|ha|parcel|dílů", a, 1);
    w.SetBoldRows(0);
    w.SetBoldRows(1);
    w.FitWidthsToArray(a);
    results::rightAlignAsGrid(w, g);
    w.FitColumnsToPage(5, 0);
    w.AddArrayRows(a);
    w.AddParagraph("");
    // The figures of the boxes.
    const double q = pw / 4;
    w.ResetTableFormat();
    w.SetColCount(4);
    w.SetWidthString(results::widthString({1.5 * q, 0.5 * q, 1.5 * q, 0.5 * q}));
    w.SetRightAligned(2);
    w.SetRightAligned(4);
    w.SetBoldRows("|Počet||Počet");
    // Looks up a box text by its ownTexts name; an unknown name gives "".
    const auto text = [&boxes](const char* name) {
      for (const auto& [n, t] : boxes)
        if (n == name) return t;
      return std::string();
    };
    w.AddRecord("Domy s čísly popisnými|" + text("txtDomy") + "|Listy vlastnictví|" + text("txtListy"));
    w.AddRecord("Stavby s čísly evidenčními|" + text("txtStavby") + "|Spoluvlastníci|" + text("txtSpoluvlastnici"));
    w.AddRecord("Parcely ve zjednodušené evidenci|" + text("txtParcely") + "|Výměra v ha|" + text("txtVymera"));
  };
  return r;
}

std::unique_ptr<Psum> checkedParcelStatistics(results::WindowContext ctx) {
  try {
    return std::make_unique<Psum>(ctx);
  } catch (const std::exception& e) {
    // The exception text follows the fixed sentence on a new line.
    ctx.dialogs.message(std::string("Statistiku parcel nelze sestavit.\r\n") + e.what());
    return nullptr;
  }
}

}  // namespace velan::parcels
