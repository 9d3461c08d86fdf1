// frmSoupPar as the user meets it: captions by the filter, the rows, links
// through the navigator, "Nový výběr" of the comparison list, the row cap's
// message, and the report with its title and hidden key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "parcels/qt/frm_soup_par.h"
#include "platform/dialogs_fake.h"
#include "report/report_fixture.h"
#include "results/parcel_row.h"
#include "store/columns.h"
#include "support/parcel_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/window_context_testing.h"

namespace velan::parcels {
namespace {

using P = store::col::PAR;
using results::ParcelCol;
using velan::testing::parcelRecord;
using velan::testing::Record;

struct Fixture {
  store::TableSet set;
  store::CodeListCollection lists =
      velan::testing::codeLists({{"DRUPOZ", {{"2", "orná půda"}, {"13", "zastavěná plocha a nádvoří"}}}});
  velan::testing::TestData data;
  platform::FakeDialogs dialogs;
  velan::testing::RecordingNavigator nav;

  explicit Fixture(std::vector<Record> parcels) {
    velan::testing::testApplication();
    set.matTabPAR = store::testing::makeTable(P::kCount - 1, parcels);
    data.set1 = &set;
    data.lists = &lists;
    data.header = results::headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"}, {"789160", "Saladín"},
                                         "5.3.2009");
    nav.targets.parcel = nav.targets.lv = true;
  }
  results::WindowContext context() { return {data, dialogs, nav, false}; }
};

std::vector<std::string> column(const platform::GridModel& g, int col) {
  std::vector<std::string> v;
  for (int r = 1; r < g.rows(); ++r) v.push_back(g.text(r, col));
  return v;
}

TEST(FrmSoupPar, ListCaptionsRowsAndLinks) {
  Record kn = parcelRecord(2, "10"), linked = parcelRecord(3, "4"), st = parcelRecord(2, "2");
  kn[P::CISLO_LV] = "14";
  kn[P::VYMERA_PARCELY] = "1200";
  linked[P::CISLO_PKN] = "10";
  st[P::DRUPOZ_KOD] = "13";  // a KN land parcel with land kind 13 is a building parcel
  Fixture f({kn, linked, st, parcelRecord(2, "1")});
  SoupParInputs all;
  FrmSoupPar w(f.context(), all);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Soupis všech parcel v KÚ"));
  EXPECT_EQ(w.cmdVyber(), nullptr);
  EXPECT_EQ(column(w.grid(), ParcelCol::PARCELA), (std::vector<std::string>{"st.2", "1", "10", "EN4"}));
  // Areas and LV numbers stand right; the designations, and the codes,
  // though digits, left.
  EXPECT_EQ(w.grid().colAlignment(ParcelCol::VYMERA), platform::HAlign::Right);
  EXPECT_EQ(w.grid().colAlignment(ParcelCol::LV), platform::HAlign::Right);
  EXPECT_EQ(w.grid().colAlignment(ParcelCol::PARCELA), platform::HAlign::Left);
  EXPECT_EQ(w.grid().colAlignment(ParcelCol::DP), platform::HAlign::Left);
  EXPECT_EQ(w.shownTexts()[2], (std::pair<std::string, std::string>{"KatUzTxt", "789160    Saladín"}));
  w.gridDoubleClicked(1, ParcelCol::PARCELA);
  w.gridDoubleClicked(3, ParcelCol::LV);
  w.gridDoubleClicked(2, ParcelCol::LV);  // "0": the LV extract says the LV does not exist
  w.gridDoubleClicked(3, ParcelCol::VYMERA);
  EXPECT_EQ(f.nav.opened, (std::vector<std::string>{"parcel st.2", "lv 14", "lv 0"}));

  SoupParInputs kn2;
  kn2.filter = {1, 2, 1, "", "", "", ""};
  FrmSoupPar buildings(f.context(), kn2);
  EXPECT_EQ(buildings.windowTitle(), QString::fromUtf8("Soupis parcel KN v KÚ"));
  EXPECT_EQ(column(buildings.grid(), ParcelCol::PARCELA), (std::vector<std::string>{"st.2"}));
  // The report: the list's title, the key column left out.
  report::testing::FakeReportHost host;
  report::ReportWriter writer(host, report::testing::scratchDir());
  results::writeFrameReport(writer, 1, buildings.report());
  std::string all_;
  for (const auto& l : report::testing::lineFileLines(writer)) all_ += l + "\n";
  EXPECT_NE(all_.find("Soupis parcel KN"), std::string::npos);
  EXPECT_EQ(all_.find("1000020000"), std::string::npos) << "the key stays out";

  // The comparison list: the parcels linked to one KN number; "Nový výběr"
  // asks for another and refills in place, an empty answer keeps it.
  std::vector<std::string> answers{"", "1"};
  SoupParInputs cmp;
  cmp.ParCis = "10";
  cmp.filter.intSelParOption1 = cmp.filter.intSelParOption2 = 10;
  FrmSoupPar c(f.context(), cmp, [&] {
    const std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  EXPECT_EQ(c.windowTitle(), QString::fromUtf8("Srovnávací sestavení s parcelou KN cislo 10"));
  EXPECT_EQ(column(c.grid(), ParcelCol::PARCELA), (std::vector<std::string>{"EN4"}));
  ASSERT_TRUE(c.cmdVyber());
  c.cmdVyber()->click();
  EXPECT_EQ(column(c.grid(), ParcelCol::PARCELA), (std::vector<std::string>{"EN4"}));
  EXPECT_TRUE(f.dialogs.shown().empty());
  // "Nový výběr" with a KN parcel without related parcels: a message that
  // says why, and the list of the parcel before stays.
  c.cmdVyber()->click();
  ASSERT_EQ(f.dialogs.shown().size(), 1u);
  EXPECT_EQ(f.dialogs.shown()[0].text, "Parcela KN 1 nemá žádné související parcely zjednodušené evidence (ZE).");
  EXPECT_EQ(c.windowTitle(), QString::fromUtf8("Srovnávací sestavení s parcelou KN cislo 10"));
  EXPECT_EQ(column(c.grid(), ParcelCol::PARCELA), (std::vector<std::string>{"EN4"}));
  EXPECT_FALSE(c.emptyAnswer());
  // Opened for it: the message is the answer, the window is not to be shown.
  f.dialogs.clear();
  cmp.ParCis = "1";
  FrmSoupPar none(f.context(), cmp);
  EXPECT_TRUE(none.emptyAnswer());
  ASSERT_EQ(f.dialogs.shown().size(), 1u);
  EXPECT_EQ(f.dialogs.shown()[0].text, "Parcela KN 1 nemá žádné související parcely zjednodušené evidence (ZE).");
  // A parcel list whose filter no parcel passes says nothing: its caption
  // row is the answer.
  f.dialogs.clear();
  SoupParInputs pp;  // PP parcels: the territory has none
  pp.filter.intSelParOption1 = 6;
  pp.filter.intSelParOption2 = 7;
  FrmSoupPar noParcel(f.context(), pp);
  EXPECT_FALSE(noParcel.emptyAnswer());
  EXPECT_EQ(noParcel.grid().rows(), 1);
  EXPECT_TRUE(f.dialogs.shown().empty());
}

TEST(FrmSoupPar, TheRowCapCutsInDisplayOrderWithItsMessage) {
  std::vector<Record> parcels;
  for (int i = results::kMaxParcelRows + 1; i >= 1; --i) parcels.push_back(parcelRecord(2, std::to_string(i)));
  Fixture f(parcels);
  FrmSoupPar w(f.context(), {});
  ASSERT_EQ(f.dialogs.shown().size(), 1u);
  EXPECT_EQ(f.dialogs.shown()[0].title, "Omezení počtu vypisovaných parcel");
  EXPECT_EQ(f.dialogs.shown()[0].text,
            "Příliš velký počet parcel, výpis bude omezen\r\n před novým výpisem proveďte výběr parcel");
  ASSERT_EQ(w.grid().rows(), results::kMaxParcelRows + 1);
  EXPECT_EQ(w.grid().text(1, ParcelCol::PARCELA), "1");
  EXPECT_EQ(w.grid().text(results::kMaxParcelRows, ParcelCol::PARCELA), std::to_string(results::kMaxParcelRows));
  // Exactly the cap: no message.
  parcels.erase(parcels.begin());
  Fixture exact(parcels);
  FrmSoupPar all(exact.context(), {});
  EXPECT_TRUE(exact.dialogs.shown().empty());
  EXPECT_EQ(all.grid().rows(), results::kMaxParcelRows + 1);
}

}  // namespace
}  // namespace velan::parcels
