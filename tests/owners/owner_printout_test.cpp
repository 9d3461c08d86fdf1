// The owner list printed: the list per LV ("Seznam (LV)") of every territory
// of the sample database (the generated four-territory store that
// scripts/sample.sh builds) on a few pages, its name column taking most of
// the page, a long right's name wrapped in the share column.
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>

#include "owners/owner_list.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/qt/report_host_qt.h"
#include "report/report_writer.h"
#include "results/list_frame.h"
#include "store/loader.h"
#include "support/generated_store_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/tool_testing.h"

namespace velan::owners {
namespace {

namespace fs = std::filesystem;

// Prints the list into a PDF file as "Tisk" does; returns its page count,
// and the column widths and page width of its table.
struct Printed {
  int pages = 0;
  std::vector<double> widths;
  double pageWidth = 0;
};
Printed print(const platform::GridModel& grid, const fs::path& pdf, const std::string& ku) {
  const results::FrameReport report = results::frameReport(
      vlaFormConfig(kSeznam),
      results::headerTextsOf({"3306", "Prachatice"}, {"536010", "Ředhošť"}, {ku, "Území"}, "1.4.2024"), grid);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  platform::FakeDialogs dialogs;
  report::QtReportHost host(dialogs, printer);
  report::ReportWriter writer(host, pdf.parent_path());
  results::writeFrameReport(writer, 2, report);
  Printed out;
  out.pageWidth = writer.GetPageWidth();
  out.widths = writer.colWidths();
  writer.EndReport();
  EXPECT_FALSE(writer.tableAborted());
  out.pages = velan::testing::pdfPageCount(pdf);
  return out;
}

TEST(OwnerListPrintout, SampleTerritoriesOnFewPagesWithTheNamesWide) {
  velan::testing::testApplication();
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({600, 2024, 4});
  store::testing::TempFolder tmp;
  const results::ListFrameConfig config = vlaFormConfig(kSeznam);
  ASSERT_EQ(g.built.territories.size(), 4u);
  int longRights = 0;
  for (const std::int64_t code : g.built.territories) {
    const std::string ku = std::to_string(code);
    SCOPED_TRACE(ku);
    store::TableSet set;
    store::NactiVerziKU(set, 1, code, g.built.version, false, {g.built.root, g.built.root});
    store::LvIndexCache cache;
    platform::GridModel grid;
    results::setupFrameGrid(grid, config, platform::QtTextMeasurer(config.font));
    fillOwnerList(grid, searchOwners(kSeznam, "", set, cache.get(set)), set, g.typy, {});
    const int rows = grid.rows() - 1;
    ASSERT_GT(rows, 150);
    for (int r = 1; r < grid.rows(); ++r)
      longRights += grid.text(r, vla::PODIL) == "Příslušnost hospodařit s majetkem státu" ? 1 : 0;

    // The whole list: the columns but the names at most as wide as their
    // captions or twelve characters (the share wider by the room that the
    // empty "Posl.změna" gives up, its caption broken, while a long right
    // stays broken), the names the rest of the page, more than a third of
    // it beside the six other columns and the room each keeps beside its
    // text (it printed on 18 pages, the names an eighth of the page wide,
    // when one long right widened the share column); six pages for every
    // 150 rows.
    const Printed whole = print(grid, tmp.path() / (ku + ".pdf"), ku);
    EXPECT_GE(whole.widths[vla::JMENO], 0.35 * whole.pageWidth) << whole.widths[vla::JMENO] << " of " << whole.pageWidth;
    double total = 0;
    for (double w : whole.widths) total += w;
    EXPECT_NEAR(total, whole.pageWidth, 1) << "the name column takes the rest of the page";
    EXPECT_LT(whole.widths[vla::PODIL], whole.pageWidth / 6);
    EXPECT_LE(whole.pages, (6 * rows + 149) / 150) << rows << " rows";
    // A list of 150 rows on at most six pages.
    grid.setRows(151);
    EXPECT_LE(print(grid, tmp.path() / (ku + "-150.pdf"), ku).pages, 6);
  }
  EXPECT_GT(longRights, 0) << "the sample holds the long right's name that widened the share column";
}

}  // namespace
}  // namespace velan::owners
