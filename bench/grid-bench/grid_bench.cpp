// Fills a result grid of 100 000 rows as the list windows do (texts, link
// cells, a zero-padded sort key), sorts it in the ways the windows sort,
// searches a column, shows it in a GridView (reset, scroll to the end,
// paint), and exports it to a workbook and reads it back. Prints each time.
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/column_search.h"
#include "platform/grid_model.h"
#include "platform/qt/grid_view.h"
#include "platform/workbook.h"
#include "report/grid_export.h"
#include "results/links.h"
#include "support/temp_folder.h"

using namespace velan::platform;
using Clock = std::chrono::steady_clock;

namespace {

// Milliseconds from `since` to now, on the steady clock, so changes to the system time cannot
// distort a step's time.
double ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Row 0 holds the captions and rows 1 to `rows` the data. Redraw stays off while filling so the
// view is not updated cell by cell, and it is switched back on at the end.
void fill(GridModel& g, int rows, std::mt19937& rng) {
  static const char* names[] = {"Novák", "Svoboda", "Dvořák", "Černý", "Procházka", "Kučera", "Veselý", "Horák"};
  g.setRedraw(false);
  g.setCols(9);
  g.setRows(rows + 1);
  const char* caps[9] = {"LV", "Parcela", "Výměra", "Druh", "Vlastník", "Podíl", "Řízení", "Tel", "Dummy"};
  for (int c = 0; c < 9; ++c) g.setText(0, c, caps[c]);
  // Width 0 hides the last two columns: column 7 stays empty and column 8 holds the sort key.
  g.setColWidth(7, 0);
  g.setColWidth(8, 0);
  std::uniform_int_distribution<int> lv(1, 9999), par(1, 99999), area(1, 500000), nm(0, 7);
  for (int r = 1; r <= rows; ++r) {
    const int l = lv(rng), p = par(rng);
    g.setText(r, 0, std::to_string(l));
    g.setText(r, 1, std::to_string(p) + "/" + std::to_string(r % 17));
    g.setText(r, 2, std::to_string(area(rng)));
    g.setText(r, 3, "orná půda");
    g.setText(r, 4, std::string(names[nm(rng)]) + " Jan, Jihlava " + std::to_string(r));
    g.setText(r, 5, "1/2");
    g.setText(r, 6, "V-" + std::to_string(r) + "/2009");
    char key[32];
    // The key is "2", the parcel number padded to 5 digits, r % 17 padded to 3, "0", and the LV
    // padded to 5. For example, p 123, r 20 and l 45 give "200123003000045". The padding makes a
    // text sort order rows by parcel, then by sub-number, then by LV.
    std::snprintf(key, sizeof key, "2%05d%03d0%05d", p, r % 17, l);
    g.setText(r, 8, key);
    velan::results::OznacOdkaz(g, r, 0);
  }
  g.setRedraw(true);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The first argument sets the row count; text that is not a number gives 0 rows.
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  // The fixed seed fills the same grid on every run, so times can be compared between runs.
  std::mt19937 rng(42);
  GridModel g;
  GridView view(&g);
  view.resize(1000, 700);
  // The view is shown and its events are processed before any timing, so the window's own set-up
  // is not counted in the fill.
  view.show();
  QApplication::processEvents();

  std::printf("grid-bench: %d rows x 9 columns\n", rows);
  auto t = Clock::now();
  fill(g, rows, rng);
  std::printf("  fill (texts, link cells, key)         %8.1f ms\n", ms(t));

  t = Clock::now();
  view.sync();
  std::printf("  view reset after fill                 %8.1f ms\n", ms(t));

  t = Clock::now();
  // Each sort covers rows 1 to the last, which keeps the caption row 0 on top.
  g.sortRows(1, g.rows() - 1, 8, SortKind::StringAscending);
  std::printf("  sort key column, text ascending       %8.1f ms\n", ms(t));
  t = Clock::now();
  g.sortRows(1, g.rows() - 1, 4, SortKind::StringNoCaseAscending);
  std::printf("  sort name column, letter case ignored %8.1f ms\n", ms(t));
  t = Clock::now();
  g.sortRows(1, g.rows() - 1, 2, SortKind::NumericAscending);
  std::printf("  sort area column, numeric             %8.1f ms\n", ms(t));

  t = Clock::now();
  view.sync();
  // Scrolling to the end and grabbing the view forces the last rows to be painted inside the timed
  // step.
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  const QPixmap shot = view.grab();
  std::printf("  view reset + scroll to end + paint    %8.1f ms\n", ms(t));

  // The callbacks do no work of their own, so the timed step is the search's pass over column 4.
  ColumnSearch search(SearchStyle::List, [](auto&, auto&, auto&) { return std::string("nenajdu"); },
                      [](const std::string&) {});
  t = Clock::now();
  search.run(g, 4);
  std::printf("  column search, no hit in %d rows   %8.1f ms\n", rows, ms(t));

  const velan::testing::TempFolder tmp("grid-bench-");
  const auto file = tmp.path() / "grid-bench.xlsx";
  t = Clock::now();
  std::string error;
  // On failure, the export's message goes into `error` and is printed after the time.
  const bool ok = velan::report::GridDoExcelu(file.string(), g, &error);
  std::printf("  export to workbook (.xlsx)            %8.1f ms %s\n", ms(t), ok ? "" : error.c_str());
  t = Clock::now();
  const ColumnRead back = readFirstColumn(file);
  std::printf("  read column A back (%zu cells)     %8.1f ms\n", back.values.size(), ms(t));
  std::filesystem::remove(file);
  // The exit code is 0 only when the export, the read-back and the painted grab all succeeded.
  return ok && back.ok && shot.width() > 0 ? 0 : 1;
}
