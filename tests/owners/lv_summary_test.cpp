// The LV summary against the generator's ground truth: the parcels' areas
// by land kind summed into the totals, the parcel count and the parcels in
// simplified evidence, the owners with their identifiers (a right that is
// no ownership listed with its right type, not counted); its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "owners/lv_summary.h"
#include "owners_store.h"
#include "platform/lines.h"
#include "platform/text.h"
#include "report/report_fixture.h"
#include "results/section_a_rights.h"

namespace velan::owners {
namespace {

using testing::Fields;

bool simplifiedEvidence(const std::string& designation) {
  for (const char* prefix : {"EN", "PK", "PP", "JK"})
    if (designation.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(LvSummary, AreasCountsAndOwnersOfEveryLv) {
  testing::OwnersStore& g = testing::ownersStore();
  const std::string ku = g.territories[0];
  std::map<std::string, std::vector<Fields>> parcels, owners;
  for (const Fields& p : g.facts("PAR", ku)) parcels[p[4]].push_back(p);
  for (const Fields& o : g.facts("OWN", ku)) owners[o[2]].push_back(o);
  int withPze = 0, withOtherRights = 0;
  for (const Fields& lvFact : g.facts("LV", ku)) {
    const std::string& lv = lvFact[2];
    SCOPED_TRACE("LV " + lv);
    const LvSummary s = NactiUhrnLV(std::stoi(lv), g.set(ku), g.typy);
    // Parcels of the simplified evidence have no land kind: they count
    // apart.
    double area = 0, pzeArea = 0;
    long pze = 0;
    for (const Fields& p : parcels[lv]) {
      if (simplifiedEvidence(p[2])) {
        ++pze;
        pzeArea += std::stod(p[6]);
      } else {
        area += std::stod(p[6]);
      }
    }
    EXPECT_EQ(s.parcels, static_cast<long>(parcels[lv].size()) - pze);
    EXPECT_NEAR(s.agricultural + s.nonAgricultural, area, 1e-6);
    EXPECT_EQ(s.pzeCount, pze);
    EXPECT_NEAR(s.pzeArea, pzeArea, 1e-6);
    double byKind = 0, agricultural = 0;
    for (const auto& [code, m2] : s.area) {
      byKind += m2;
      if (code < 9) agricultural += m2;
    }
    EXPECT_NEAR(byKind, area, 1e-6);
    EXPECT_NEAR(s.agricultural, agricultural, 1e-6);
    withPze += pze > 0;

    // The owners in the order of the ownership rows.
    ASSERT_EQ(s.owners.size(), owners[lv].size());
    long proper = 0;
    for (std::size_t i = 0; i < s.owners.size(); ++i) {
      const Fields& own = owners[lv][i];
      const Fields& subject = g.subjects.at(own[4]);
      EXPECT_EQ(s.owners[i].identifier, testing::shownIdentity(g, subject));
      const bool ownership = results::isOwnershipRight(g.typy, own[5], own[6]);
      EXPECT_EQ(s.owners[i].ownership, ownership);
      proper += ownership;
      if (!ownership) {
        ++withOtherRights;
        const std::string type = " (" + results::shareOrRightName(g.typy, own[5], own[6]) + ")";
        EXPECT_TRUE(s.owners[i].line.ends_with(type)) << s.owners[i].line;
      }
      if (subject[2] == "OFO") {
        // Empty parts of a name or an address leave no blank behind.
        EXPECT_EQ(s.owners[i].line, platform::trim(s.owners[i].line));
        EXPECT_EQ(s.owners[i].line.find("  "), std::string::npos) << s.owners[i].line;
        const testing::TruthName n = testing::truthName(subject[4]);
        EXPECT_NE(s.owners[i].line.find(n.surname + " " + n.first), std::string::npos) << s.owners[i].line;
        EXPECT_EQ(s.owners[i].searchKey, testing::truthName(subject[4]).surname);
      } else if (subject[2] == "OPO" && subject[4].find('"') == std::string::npos) {
        EXPECT_EQ(s.owners[i].searchKey, subject[4]);
      }
    }
    EXPECT_EQ(s.ownerCount, proper);
  }
  EXPECT_GT(withPze, 0);
  EXPECT_GT(withOtherRights, 0);
}

TEST(LvSummary, HectaresAndTheReport) {
  LvSummary s;
  s.lv = 12;
  s.area = {{2, 15000}, {12, 500}, {14, 4500}, {25, 100}};  // kind 12 and an unknown kind count in the totals only
  s.agricultural = 15000;
  s.nonAgricultural = 5100;
  s.parcels = 4;
  s.pzeCount = 1;
  s.pzeArea = 2000;
  s.owners = {{"Novák Jan Husova 3, 38001 Ředhošť", "500101/1234", "2", "Novák", true},
              {"Česká republika (Právo hospodařit s majetkem státu)", "", "3", "Česká republika", false}};
  s.ownerCount = 1;
  store::CodeListCollection lists;
  store::NactiCiselnikyText(platform::utf8ToCp1250("&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orná půda\"\r\n"
                                                    "&DDRUPOZ;14;\"ostatní plocha\"\r\n"),
                            lists);

  report::testing::FakeReportHost host;
  report::ReportWriter w(host, report::testing::scratchDir());
  int orientation = 1;
  w.InitReport(1, orientation);
  writeSummaryBody(w, w.GetPageWidth(), s, lists);
  w.CloseLineFile();
  std::string all;
  int records = 0;
  for (const std::string& l : report::testing::lineFileLines(w)) {
    all += l + "\n";
    records += l.find("\\row") != std::string::npos;
  }
  for (const char* text : {"Úhrnné údaje listu vlastnictví číslo: 12", "Novák Jan Husova 3, 38001 Ředhošť",
                           "Identifikátor:", "500101/1234", "Právo hospodařit s majetkem státu", "orná půda",
                           "1,5", "ostatní plocha", "0,45", "Celkem", "0,51", "Počet parcel", "Celková výměra", "2,01",
                           "Parcely ve zjednodušené evidenci", "0,2"})
    EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
  // Two owners' records, the land kinds' header and seven records, three
  // records of totals.
  EXPECT_EQ(records, 2 + 1 + 7 + 3);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace velan::owners
