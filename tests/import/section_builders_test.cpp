#include "import/section_builders.h"

#include <gtest/gtest.h>

#include "import/writer_fixture.h"

namespace velan::import {
namespace {

using testing::Fixture;
using testing::sectionsOf;

const std::string kKU = "600001";

// One territory with a bit of everything: two LVs, parcels with and without
// LV, a building on two parcels, protection, BPEJ, owners with a joint
// ownership, a right with its document.
Fixture smallTerritory() {
  Fixture x;
  x.add(kRIZENI, {{0, "501"}, {1, "V"}, {2, "1234"}, {3, "15.03.2005"}, {13, "13.12.2005"}, {15, "Zápis"}});
  x.add(kRIZENI, {{0, "502"}, {1, "Z"}, {2, "7"}, {3, "31.02.2005"}, {13, "01.01.2006"}, {15, "Pro Konverzi Položek"}});
  x.add(kTEL, {{0, "801"}, {4, "3"}, {5, "501"}, {7, kKU}, {8, "10"}});
  x.add(kTEL, {{0, "802"}, {4, "3"}, {5, "999"}, {7, kKU}, {8, "0020"}});
  x.add(kMAPLIS, {{0, "6780"}, {1, "DKM-1"}});
  // Parcels: 101 (LV 10, building 201 identified), 102 (LV 20, under the
  // same building, "n"), 103 (no LV, names parcel 101 in field 7), 104 (names
  // a building of another territory).
  x.add(kPAR, {{0, "101"}, {4, "3"}, {5, "501"}, {7, ""}, {9, kKU}, {12, "123"}, {14, "4"}, {16, "6780"}, {24, "801"}, {26, "201"}, {27, "a"}});
  x.add(kPAR, {{0, "102"}, {4, "3"}, {5, "777"}, {9, kKU}, {12, "124"}, {16, "9"}, {24, "802"}, {26, "201"}, {27, "n"}});
  x.add(kPAR, {{0, "103"}, {4, "3"}, {7, "101"}, {9, kKU}, {12, "125"}});
  x.add(kPAR, {{0, "104"}, {4, "3"}, {7, "102"}, {9, kKU}, {12, "126"}, {24, "801"}, {26, "999"}, {27, "a"}});
  x.add(kBUD, {{0, "201"}, {4, "3"}, {9, "77"}, {12, "802"}});
  x.add(kRZO, {{0, "301"}, {7, "2"}, {8, "101"}});
  x.add(kRZO, {{0, "302"}, {7, "5"}, {8, "101"}});
  x.add(kRZO, {{0, "303"}, {7, "2"}, {8, "101"}});
  x.add(kRZO, {{0, "304"}, {7, "7"}, {9, "201"}, {8, "55555"}});
  x.add(kBDP, {{4, "501"}, {6, "101"}, {7, "06500"}, {8, "100"}});
  x.add(kBDP, {{4, "502"}, {6, "101"}, {7, "06500"}, {8, "50"}});
  x.add(kBDP, {{6, "888"}, {7, "83431"}, {8, "10"}});
  // Subjects: 601 and 602 are partners of the joint ownership 603.
  x.add(kOPSUB, {{0, "601"}, {5, "502"}});
  x.add(kOPSUB, {{0, "602"}});
  x.add(kOPSUB, {{0, "603"}, {5, "501"}, {7, "601"}, {8, "602"}, {11, "1"}});
  x.add(kVLA, {{0, "701"}, {5, "501"}, {7, "603"}, {9, "801"}});
  x.add(kVLA, {{0, "702"}, {5, "999"}, {7, "601"}, {9, "802"}});
  x.add(kVLA, {{0, "703"}, {7, "nobody"}, {9, "55"}});
  // Rights: 901 from parcel 101 (LV 10) to parcel 102 (LV 20); 902 an
  // enforcement note on person 602 with no property.
  x.add(kJPV, {{0, "901"}, {4, "3"}, {5, "501"}, {7, "101"}, {10, "102"}, {13, "20"}, {16, "601"}});
  x.add(kJPV, {{0, "902"}, {4, "3"}, {5, "502"}, {13, "145"}, {17, "602"}});
  x.add(kJPV, {{0, "903"}, {4, "3"}, {5, "4444"}, {7, "77777"}, {13, "20"}});
  x.add(kLISTIN, {{0, "1001"}, {10, "KSCB 25"}, {11, "501"}, {12, "a"}});
  x.add(kLISTIN, {{0, "1002"}, {10, "X"}, {11, "4444"}, {12, "n"}});
  x.add(kLDU, {{0, "1001"}, {1, "131"}});
  x.add(kLDU, {{0, "1001"}, {1, "030"}});
  x.add(kLDU, {{0, "1001"}, {1, "131"}});
  x.add(kRL, {{0, "1201"}, {1, "0"}, {4, "3"}, {5, "501"}, {7, "1001"}, {12, "901"}});
  x.add(kRL, {{0, "1202"}, {4, "3"}, {7, "1001"}, {8, "104"}, {12, "902"}});
  x.add(kRL, {{0, "1203"}, {4, "3"}, {5, "31337"}, {7, "1002"}, {8, "101"}, {11, "602"}});
  x.add(kRL, {{0, "1204"}, {7, "9999"}, {11, "0"}, {12, "9999"}});
  x.add(kOBJRIZ, {{0, "1401"}, {1, "501"}, {2, "103"}, {3, "201"}, {5, "01.01.2020"}});
  x.add(kOBJRIZ, {{0, "1402"}, {1, "9"}, {2, "101"}});
  return x;
}

class SmallTerritory : public ::testing::Test {
 protected:
  void SetUp() override {
    x = smallTerritory();
    v = buildTerritoryVersion(x.source, kKU, true);
    s = sectionsOf(v.query);
  }
  const store::Table& t(int code) { return s.at(code); }
  Fixture x;
  TerritoryVersion v;
  std::map<int, store::Table> s;
};

TEST_F(SmallTerritory, ProceedingsGetDesignationsAndNotes) {
  EXPECT_EQ(t(kRIZENI).at(5, 1), "V-1234/2005");
  EXPECT_EQ(t(kRIZENI).at(5, 2), "Z-7/");  // 31.02.2005 is no date: empty year
  EXPECT_EQ(t(kRIZENI).at(15, 1), "Zápis");
  // The note follows the designation in JPV field 4; a conversion note gives none.
  EXPECT_EQ(t(kJPV).at(4, 1), "V-1234/2005\\13.12.2005\\Zápis");
  EXPECT_EQ(t(kJPV).at(4, 2), "Z-7/");
  // An unresolved proceeding leaves neither its ID nor the context flag.
  EXPECT_EQ(t(kJPV).at(4, 3), "");
  EXPECT_EQ(t(kTEL).at(5, 1), "V-1234/2005");
  EXPECT_EQ(t(kTEL).at(5, 2), "");
  EXPECT_EQ(t(kRL).at(5, 3), "");
}

TEST_F(SmallTerritory, ParcelFields) {
  const store::Table& par = t(kPAR);
  ASSERT_EQ(par.lastRecord(), 4);
  EXPECT_EQ(par.at(3, 1), "2;5");  // protection codes without repeats, RZO order
  EXPECT_EQ(par.at(5, 1), "V-1234/2005");
  EXPECT_EQ(par.at(5, 2), "");
  EXPECT_EQ(par.at(16, 1), "DKM-1");
  EXPECT_EQ(par.at(16, 2), "");  // unknown map sheet: no raw ID
  EXPECT_EQ(par.at(23, 1), "6500,6500");
  EXPECT_EQ(par.at(23, 2), "");
  EXPECT_EQ(par.at(24, 1), "10");
  EXPECT_EQ(par.at(24, 2), "20");
  EXPECT_EQ(par.at(24, 3), "0");
  EXPECT_EQ(par.at(7, 3), "123/4");
  EXPECT_EQ(par.at(7, 4), "124");
  // Building: linked only through the identifying parcel.
  EXPECT_EQ(par.at(26, 1), "1");
  EXPECT_EQ(par.at(27, 1), "a");
  EXPECT_EQ(par.at(4, 1), "20");  // the building's LV
  EXPECT_EQ(par.at(26, 2), "");
  EXPECT_EQ(par.at(27, 2), "n");
  EXPECT_EQ(par.at(4, 2), "");  // never the context flag "3"
  // A building that is not in the territory: no raw ID, no LV.
  EXPECT_EQ(par.at(26, 4), "");
  EXPECT_EQ(par.at(4, 4), "");
  EXPECT_EQ(par.at(27, 4), "a");
  EXPECT_EQ(par.at(4, 3), "");
}

TEST_F(SmallTerritory, BuildingsUnitsAndProtection) {
  EXPECT_EQ(t(kBUD).at(4, 1), "10;20");  // LVs of both parcels under it
  EXPECT_EQ(t(kBUD).at(12, 1), "20");
  EXPECT_EQ(s.count(kJED), 0u);
  const store::Table& rzo = t(kRZO);
  EXPECT_EQ(rzo.at(1, 1), "10");
  EXPECT_EQ(rzo.at(8, 1), "1");
  EXPECT_EQ(rzo.at(1, 4), "20");  // the building's LV replaces the parcel's
  EXPECT_EQ(rzo.at(8, 4), "");    // parcel not in the territory
  EXPECT_EQ(rzo.at(9, 4), "1");
}

TEST_F(SmallTerritory, SoilParts) {
  const store::Table& bdp = t(kBDP);
  ASSERT_EQ(bdp.lastRecord(), 3);
  EXPECT_EQ(bdp.at(0, 1), kKU);
  EXPECT_EQ(bdp.at(1, 1), "10");
  EXPECT_EQ(bdp.at(2, 1), "123");
  EXPECT_EQ(bdp.at(3, 1), "4;");
  EXPECT_EQ(bdp.at(4, 1), "V-1234/2005");
  EXPECT_EQ(bdp.at(5, 1), ";;;4;;1;a");
  EXPECT_EQ(bdp.at(6, 1), "1");
  EXPECT_EQ(bdp.at(7, 1), "06500");
  // Parcel not found: row 0, the territory code, empty parcel fields.
  EXPECT_EQ(bdp.at(6, 3), "0");
  EXPECT_EQ(bdp.at(0, 3), kKU);
  EXPECT_EQ(bdp.at(1, 3), "");
  EXPECT_EQ(bdp.at(5, 3), "");
}

TEST_F(SmallTerritory, OwnershipAndSubjects) {
  const store::Table& vla = t(kVLA);
  EXPECT_EQ(vla.at(5, 1), "V-1234/2005");
  EXPECT_EQ(vla.at(7, 1), "3");
  EXPECT_EQ(vla.at(9, 1), "10");
  EXPECT_EQ(vla.at(5, 2), "");
  EXPECT_EQ(vla.at(7, 3), "");  // unknown subject, unknown title deed: no raw IDs
  EXPECT_EQ(vla.at(9, 3), "");
  const store::Table& op = t(kOPSUB);
  EXPECT_EQ(op.at(1, 1), kKU);
  EXPECT_EQ(op.at(2, 1), "20");
  EXPECT_EQ(op.at(2, 3), "10");
  EXPECT_EQ(op.at(2, 2), "");
  // Own designation, then the one passed on from the joint ownership.
  EXPECT_EQ(op.at(5, 1), "Z-7/;V-1234/2005");
  EXPECT_EQ(op.at(5, 2), "V-1234/2005");
  EXPECT_EQ(op.at(5, 3), "V-1234/2005");
}

TEST_F(SmallTerritory, RightsLinksAndDocuments) {
  const store::Table& jpv = t(kJPV);
  EXPECT_EQ(jpv.at(5, 1), "10");
  EXPECT_EQ(jpv.at(6, 1), "20");
  EXPECT_EQ(jpv.at(7, 1), "1");
  EXPECT_EQ(jpv.at(10, 1), "2");
  EXPECT_EQ(jpv.at(16, 1), "1");
  // Enforcement note on a person: the LVs of the person's shares, including
  // those held through the joint ownership.
  EXPECT_EQ(jpv.at(6, 2), "10");
  EXPECT_EQ(jpv.at(17, 2), "2");
  EXPECT_EQ(jpv.at(7, 3), "");  // unknown parcel: no raw ID
  const store::Table& rl = t(kRL);
  EXPECT_EQ(rl.at(1, 1), "20;10");  // both sides of the right
  EXPECT_EQ(rl.at(4, 1), "");
  EXPECT_EQ(rl.at(7, 1), "1");
  EXPECT_EQ(rl.at(12, 1), "1");
  EXPECT_EQ(rl.at(1, 2), "10");
  EXPECT_EQ(rl.at(8, 2), "4");
  EXPECT_EQ(rl.at(11, 3), "2");
  EXPECT_EQ(rl.at(7, 4), "");
  EXPECT_EQ(rl.at(12, 4), "");
  EXPECT_EQ(rl.at(11, 4), "0");  // not a key: as read
  const store::Table& doc = t(kLISTIN);
  EXPECT_EQ(doc.lastField(), 21);  // the register prefix added at the end
  EXPECT_EQ(doc.at(10, 1), "V");
  EXPECT_EQ(doc.at(21, 1), "KSCB 25");
  EXPECT_EQ(doc.at(12, 1), "20;10");  // "a" replaced by the union of its RL lists
  EXPECT_EQ(doc.at(14, 1), "131;30");
  EXPECT_EQ(doc.at(10, 2), "");
  EXPECT_EQ(doc.at(12, 2), "n");
  EXPECT_EQ(doc.at(21, 2), "X");
}

TEST_F(SmallTerritory, ProceedingObjects) {
  const store::Table& o = t(kOBJRIZ);
  ASSERT_EQ(o.lastField(), 11);
  EXPECT_EQ(o.at(0, 1), "");
  EXPECT_EQ(o.at(1, 1), "1");
  EXPECT_EQ(o.at(2, 1), "");  // parcel without LV
  EXPECT_EQ(o.at(3, 1), "1");
  EXPECT_EQ(o.at(10, 1), "V-1234/2005");
  EXPECT_EQ(o.at(11, 1), "20");
  EXPECT_EQ(o.at(1, 2), "");
  EXPECT_EQ(o.at(2, 2), "1");
  EXPECT_EQ(o.at(10, 2), "");
  EXPECT_EQ(o.at(11, 2), "10");
}

TEST_F(SmallTerritory, SectionOrderIndexAndCounts) {
  std::vector<int> order;
  store::BlockReader in(v.query);
  while (!in.atEnd()) {
    const auto pos = static_cast<std::int32_t>(in.position() + 1);
    const int code = in.readInt32();
    EXPECT_EQ(v.positions[code - 1], pos);
    order.push_back(code);
    store::skipBlock(in);
  }
  EXPECT_EQ(order, (std::vector<int>{13, 8, 2, 3, 7, 1, 5, 14, 12, 6, 10, 9}));
  EXPECT_EQ(v.positions[3], 0);  // no units
  EXPECT_EQ(v.positions[12], 1);  // proceedings first
  const std::string idx = sectionIndexBytes(v);
  ASSERT_EQ(idx.size(), 124u);
  EXPECT_EQ(protocolCountLine(kKU, v), kKU + "     4     1     4     0     3|     3     3     2     3     2|     3     4     2");
  EXPECT_EQ(v.bdpCount, 3);
  EXPECT_EQ(v.opsubCount, 3);
  EXPECT_TRUE(v.notes.empty());
}

TEST(SectionBuilders, EmptyTerritoryWritesTheSixAlwaysPresentSections) {
  Fixture x;
  const TerritoryVersion v = buildTerritoryVersion(x.source, kKU, true);
  const auto s = sectionsOf(v.query);
  std::vector<int> codes;
  for (const auto& [c, tab] : s) {
    codes.push_back(c);
    EXPECT_EQ(tab.lastRecord(), 0);
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 7, 9, 10}));
  // Each is the empty table: code word and two zero words.
  EXPECT_EQ(v.query.size(), 6u * 12u);
  EXPECT_EQ(v.bdpCount, 0);
  EXPECT_EQ(protocolCountLine(kKU, v), kKU + "     0     0     0     0     0|     0     0     0     0     0|     0     0     0");
}

TEST(SectionBuilders, ProtocolLineWidensForLongCounts) {
  TerritoryVersion v;
  v.counts[0] = 1523;
  v.counts[10] = 1234567;
  EXPECT_EQ(protocolCountLine("000042", v),
            "000042  1523     0     0     0     0|     0     0     0     0     0|1234567     0     0");
}

TEST(SectionBuilders, TextIdsLinkExactly) {
  Fixture x;
  const std::string a = "VGv/Ox3cjM3aVrEFulv+Wh/cGw6==", b = "VGv/Ox3cjM3aVrEFulv+Wh/cGw7==";
  x.add(kTEL, {{0, "5"}, {8, "44"}});
  x.add(kOPSUB, {{0, a}});
  x.add(kOPSUB, {{0, b}, {7, a}});
  x.add(kVLA, {{0, "1"}, {7, b}, {9, "5"}});
  x.add(kVLA, {{0, "2"}, {7, a + "x"}, {9, "5"}});
  const auto s = sectionsOf(buildTerritoryVersion(x.source, kKU, false).query);
  EXPECT_EQ(s.at(kVLA).at(7, 1), "2");
  EXPECT_EQ(s.at(kVLA).at(7, 2), "");
  EXPECT_EQ(s.at(kOPSUB).at(2, 2), "44");
  EXPECT_EQ(s.at(kOPSUB).at(0, 1), a);
}

TEST(SectionBuilders, ExactItemsInDesignationLists) {
  Fixture x;
  x.add(kRIZENI, {{0, "1"}, {1, "PV"}, {2, "1"}, {3, "01.01.2005"}});
  x.add(kRIZENI, {{0, "2"}, {1, "V"}, {2, "1"}, {3, "01.01.2005"}});
  x.add(kOPSUB, {{0, "10"}, {5, "1"}});
  x.add(kVLA, {{0, "1"}, {5, "2"}, {7, "10"}});
  x.add(kVLA, {{0, "2"}, {5, "1"}, {7, "10"}});
  const auto s = sectionsOf(buildTerritoryVersion(x.source, kKU, false).query);
  EXPECT_EQ(s.at(kOPSUB).at(5, 1), "PV-1/2005;V-1/2005");
}

TEST(SectionBuilders, LongListIsCutAtAWholeItemAndNoted) {
  Fixture x;
  x.add(kOPSUB, {{0, "1"}});
  for (int i = 0; i < 7000; ++i) {
    const std::string id = std::to_string(1000 + i);
    x.add(kTEL, {{0, id}, {8, std::to_string(100000 + i)}});
    x.add(kVLA, {{0, id}, {7, "1"}, {9, id}});
  }
  const TerritoryVersion v = buildTerritoryVersion(x.source, kKU, true);
  const auto s = sectionsOf(v.query);
  const std::string list = s.at(kOPSUB).at(2, 1);
  EXPECT_LE(list.size(), 32767u);
  EXPECT_GT(list.size(), 32700u);
  EXPECT_EQ(list.substr(0, 13), "100000;100001");
  EXPECT_EQ(list.back() != ';', true);
  EXPECT_EQ((list.size() + 1) % 7, 0u);  // whole six-digit items
  ASSERT_EQ(v.notes.size(), 1u);
  EXPECT_NE(v.notes[0].find("OPSUB"), std::string::npos);
}

TEST(SectionBuilders, AllTerritoryRowsHaveFixedWidths) {
  Fixture x;
  x.source.declare(kOPSUB, 36);  // a newer format: 37 fields
  x.source.declare(kBDP, 6);     // an older one: 7 fields
  std::vector<std::string> subject(37);
  subject[0] = "1";
  subject[36] = "extra";
  x.source.add(kOPSUB, subject);
  x.source.add(kBDP, {"", "", "", "", "", "", "1"});
  const TerritoryVersion v = buildTerritoryVersion(x.source, kKU, true);
  EXPECT_EQ(sectionsOf(v.query).at(kOPSUB).lastField(), 36);
  auto countFields = [](const std::string& rows) {
    store::BlockReader in(rows);
    int n = 0;
    while (!in.atEnd()) {
      in.readBytes(in.readUInt16());
      ++n;
    }
    return n;
  };
  EXPECT_EQ(countFields(v.opsubRows), 33);
  EXPECT_EQ(countFields(v.bdpRows), 9);
  EXPECT_EQ(buildTerritoryVersion(x.source, kKU, false).opsubCount, 0);
}

TEST(SectionBuilders, DesignationAndDates) {
  EXPECT_EQ(proceedingDesignation("V", "1234", "15.03.2005"), "V-1234/2005");
  EXPECT_EQ(proceedingDesignation("PGP", "1053", "01.01.2005 00:00:00"), "PGP-1053/2005");
  EXPECT_EQ(proceedingDesignation("V", "1", ""), "V-1/");
  EXPECT_EQ(proceedingDesignation("V", "1", "29.02.2001"), "V-1/");
  EXPECT_EQ(proceedingDesignation("V", "1", "29.02.2004"), "V-1/2004");
  EXPECT_EQ(shortDate("1.2.2004"), "01.02.2004");
  EXPECT_EQ(shortDate("xx"), "");
}

}  // namespace
}  // namespace velan::import
