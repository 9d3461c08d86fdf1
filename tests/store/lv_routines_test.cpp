// The LV, owner, parcel and easement routines on a small hand-made table set
// that holds the cases the real exports show: context flags in PAR 4, rights
// with both sides on one LV, notes that name only a person, rights with more
// than one document, units numbered house × 10000 + unit, and so on.
#include <gtest/gtest.h>

#include <map>

#include "platform/dialogs_fake.h"
#include "store/codelists.h"
#include "store/easements.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/right_rows.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

using testing::makeTable;
using Cells = std::map<int, std::string>;

std::vector<std::string> rec(int lastField, const Cells& cells) {
  std::vector<std::string> r(static_cast<std::size_t>(lastField) + 1);
  for (const auto& [f, v] : cells) r.at(static_cast<std::size_t>(f)) = v;
  return r;
}

Table table(int lastField, const std::vector<Cells>& rows) {
  testing::Rows rs;
  for (const auto& c : rows) rs.push_back(rec(lastField, c));
  return makeTable(lastField, rs);
}

// Right types: code, TPR_KOD, PRO_OS, PRO_NEMOVITOST, SEKCE, K_OS.
Table rightTypes() {
  Table t;
  t.dimension(13, 200);
  auto add = [&](int code, const char* tpr, const char* proOs, const char* proNem, const char* sekce,
                 const char* kOs) {
    t.at(0, code) = std::to_string(code);
    t.at(1, code) = tpr;
    t.at(4, code) = proOs;
    t.at(5, code) = proNem;
    t.at(8, code) = sekce;
    t.at(11, code) = kOs;
  };
  add(30, "2", "n", "n", "1", "n");
  add(32, "3", "a", "n", "C", "a");
  add(36, "5", "a", "a", "C", "n");
  add(40, "5", "a", "a", "D", "n");
  add(101, "5", "n", "a", "C", "n");
  add(170, "18", "n", "n", "D", "a");
  return t;
}

CodeListCollection codeLists() {
  CodeListCollection c;
  CodeList typlis;
  typlis.add("124", "Smlouva");
  CodeList dul;
  dul.add("152", "o zřízení věcného břemene");
  c.add("TYPLIS", typlis);
  c.add("DUL", dul);
  return c;
}

TableSet sampleSet() {
  TableSet s;
  s.matTabPAR = table(30, {
      {{0, "1001"}, {4, "3"}, {8, "PKN"}, {11, "2"}, {12, "10"}, {24, "3"}},
      {{0, "1002"}, {4, "3"}, {8, "PKN"}, {11, "2"}, {12, "11"}, {24, "5"}},
      {{0, "1003"}, {4, "7"}, {8, "PKN"}, {11, "1"}, {12, "12"}, {24, "5"}, {26, "1"}, {27, "a"}},
      {{0, "1004"}, {8, "PZE"}, {11, "2"}, {13, "4"}, {12, "12"}, {24, "0"}},
      {{0, "1005"}, {8, "PZE"}, {11, "1"}, {13, "4"}, {12, "13"}, {24, "0"}},
      {{0, "1006"}, {8, "PKN"}, {11, "2"}, {12, "12"}, {14, "1"}, {24, "10"}, {23, "6500"}},
      {{0, "1007"}, {8, "PKN"}, {11, "2"}, {12, "20"}, {24, "10"}},
      {{0, "1008"}, {8, "PKN"}, {11, "2"}, {12, "21"}, {24, "11"}},
  });
  s.matTabBUD = table(15, {
      {{0, "2001"}, {7, "1"}, {9, "26"}, {12, "7"}},
      {{0, "2002"}, {7, "2"}, {9, "4"}, {12, "10"}},
      {{0, "2003"}, {7, "3"}, {12, "10"}},
  });
  s.matTabJED = table(15, {
      {{0, "4001"}, {7, "1"}, {9, "260001"}, {12, "7"}, {13, "1"}, {14, "2"}},
      {{0, "4002"}, {9, "12003"}, {12, "7"}},
  });
  s.matTabBDP = table(8, {
      {{2, "12"}, {3, "1;"}, {5, "PKN;2"}, {6, "6"}, {7, "06500"}, {8, "300"}},
      {{2, "12"}, {3, "1;"}, {5, "PKN;2"}, {6, "6"}, {7, "00003"}, {8, "200"}},
      {{2, "12"}, {3, ";"}, {5, "PZE;2"}, {6, "4"}, {7, "06500"}, {8, "100"}},
  });
  s.matTabOPSUB = table(32, {
      {{0, "P1"}, {10, "OFO"}, {16, "8001011234"}, {18, "Jan"}, {20, "Novák"}, {27, "Praha"}, {30, "11000"}},
      {{0, "P2"}, {10, "OFO"}, {16, "8551011234"}, {18, "Jana"}, {20, "Nováková"}, {27, "Praha"}, {30, "11000"}},
      {{0, "S1"}, {7, "P1"}, {8, "P2"}, {10, "BSM"}, {11, "1"}},
      {{0, "F1"}, {10, "OPO"}, {12, "1234"}, {13, "7"}, {14, "Firma a.s."}},
      {{0, "P3"}, {10, "OFO"}, {14, "Ing. Novák Jan"}},
      {{0, "P4"}, {10, "OFO"}, {18, "PETR"}, {20, "NOVOTNÝ"}},
      {{0, "P5"}, {10, "OFO"}, {20, "Anovák"}},
      {{0, "P6"}, {10, "OFO"}, {16, "7001011111"}, {20, "Dlužník"}},
  });
  s.matTabVLA = table(17, {
      {{5, "V-1/2001"}, {7, "3"}, {8, "30"}, {9, "10"}, {10, "1"}, {11, "2"}},
      {{7, "4"}, {8, "30"}, {9, "10"}, {10, "1"}, {11, "2"}},
      {{7, "1"}, {8, "30"}, {9, "11"}, {10, "1"}, {11, "1"}},
      {{7, "8"}, {8, "30"}, {9, "5"}, {10, "1"}, {11, "1"}},
      {{7, "5"}, {8, "30"}, {9, "3"}, {10, "1"}, {11, "1"}},
  });
  s.matTabTEL = table(8, {{{8, "3"}}, {{8, "5"}}, {{8, "7"}}, {{8, "10"}}, {{8, "11"}}});
  s.matTabJPV = table(28, {
      /*1*/ {{0, "J1"}, {4, "V-1/2005"}, {5, "10"}, {6, "10"}, {7, "6"}, {10, "7"}, {13, "36"}, {14, "VB cesty"}},
      /*2*/ {{0, "J2"}, {13, "170"}, {14, "Zahájení exekuce"}, {17, "2"}},
      /*3*/ {{0, "J3"}, {4, "V-2/2010"}, {6, "10"}, {10, "6"}, {13, "36"}, {14, "VB dle GP č. 12/2010"}},
      /*4*/ {{0, "J4"}, {4, "V-2/2010"}, {6, "10"}, {10, "7"}, {13, "36"}, {14, "VB dle GP č. 12/2011"}},
      /*5*/ {{0, "J5"}, {4, "V-3/2012"}, {6, "11"}, {10, "8"}, {13, "32"}, {14, "Zástavní právo"}, {16, "4"}},
      /*6*/ {{0, "J6"}, {4, "V-4/2013"}, {6, "11"}, {10, "8"}, {13, "101"}, {14, "VB"}},
      /*7*/ {{0, "J7"}, {4, "V-5/2013"}, {6, "11"}, {10, "8"}, {13, "40"}, {14, "VB"}},
      /*8*/ {{0, "J8"}, {4, "V-6/2013"}, {6, "11"}, {10, "8"}, {13, "36"}, {14, "VB"}},
      /*9*/ {{0, "J9"}, {4, "V-7/2014"}, {5, "10"}, {6, "11"}, {7, "7"}, {10, "8"}, {13, "36"}, {14, "VB/1"}},
      /*10*/ {{0, "J10"}, {4, "V-7/2014"}, {5, "11"}, {6, "10"}, {7, "8"}, {10, "6"}, {13, "36"}, {14, "VB/2"}},
  });
  s.matTabLISTIN = table(20, {
      {{0, "5000000010"}, {1, "124"}},
      {{0, "5000001010"}, {1, "124"}},
      {{0, "5000002010"}, {1, "124"}},
      {{0, "5000003010"}, {1, "124"}},
      {{0, "5000004010"}, {1, "124"}},
      {{0, "5000005010"}, {1, "124"}, {6, "GP"}, {7, "15"}, {8, "01.01.2019"}, {11, "R1"}, {14, "152"}},
      {{0, "5000006010"}, {1, "124"}, {11, "R2"}},
  });
  s.matTabRL = table(15, {
      /*1*/ {{1, "10"}, {7, "1"}, {12, "1"}},
      /*2*/ {{1, "10"}, {7, "2"}, {12, "1"}},
      /*3*/ {{1, "10"}, {7, "3"}, {12, "3"}},
      /*4*/ {{1, "10"}, {7, "3"}, {12, "4"}},
      /*5*/ {{7, "4"}, {12, "2"}},
      /*6*/ {{1, "11"}, {7, "5"}, {12, "5"}},
      /*7*/ {{1, "11"}, {7, "5"}, {12, "6"}},
      /*8*/ {{1, "10"}, {5, "R1"}, {7, "6"}, {8, "6"}, {11, "3"}},
      /*9*/ {{1, "10"}, {5, "R1"}, {7, "6"}, {8, "7"}, {11, "4"}},
      /*10*/ {{1, "10;11"}, {7, "7"}, {12, "9"}},
      /*11*/ {{1, "10;11"}, {7, "7"}, {12, "10"}},
      /*12*/ {{1, "10"}, {5, "R2"}, {7, "7"}},
  });
  s.matTabRIZENI = table(17, {{{0, "R1"}, {1, "V"}, {2, "12"}, {3, "01.01.2005"}, {17, "306"}},
                              {{0, "R2"}, {1, "Z"}, {2, "9"}, {3, "01.01.2001"}}});
  s.matTabOBJRIZ = table(6, {{{2, "6"}}});
  s.OPSUB = IndexTabulky(s.matTabOPSUB);
  IndexLV(s);
  s.intCislovaniPAR = 2;
  return s;
}

class LvRoutines : public ::testing::Test {
 protected:
  TableSet set = sampleSet();
  LvIndexes ix = buildLvIndexes(set);
  Table typy = rightTypes();
  CodeListCollection lists = codeLists();

  std::vector<std::string> column(const Table& t, int c) {
    std::vector<std::string> v;
    for (int r = 0; t.lastField() >= c && r <= t.lastRecord(); ++r) v.push_back(t.at(c, r));
    return v;
  }
};

TEST_F(LvRoutines, ParcelsStandOnTheLvOrCarryItsBuilding) {
  Table m;
  // PAR 4 holds the context flag "3" where no building is linked: LV 3 keeps
  // its own parcel only.
  EXPECT_EQ(ParcelyLV("3", set, ix, m), 0);
  EXPECT_EQ(column(m, 11), (std::vector<std::string>{"1"}));
  EXPECT_EQ(ParcelyLV("7", set, ix, m), 0);
  EXPECT_EQ(column(m, 11), (std::vector<std::string>{"3"}));
  EXPECT_EQ(m.at(13, 0), "7");
  EXPECT_EQ(m.at(0, 0), "1");
  EXPECT_EQ(ParcelyLV("5", set, ix, m), 0);
  EXPECT_EQ(column(m, 11), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(m.at(13, 0), "");
  // The proceedings mark on the first row.
  EXPECT_EQ(ParcelyLV("10", set, ix, m), 0);
  EXPECT_EQ(column(m, 18), (std::vector<std::string>{"-6", "7"}));
  EXPECT_EQ(ParcelyLV("99", set, ix, m), 1);
  EXPECT_EQ(m, Table::emptyTable());
}

TEST_F(LvRoutines, BuildingsAndUnitsAreNamedByTheirNumbers) {
  EXPECT_EQ(NazevBudovy(set.matTabBUD, 1), "č.p. 26");
  EXPECT_EQ(NazevBudovy(set.matTabBUD, 2), "č.e. 4");
  EXPECT_EQ(NazevBudovy(set.matTabBUD, 3), "bez čp/če");
  EXPECT_EQ(CisloJednotky(set, 1), "26/1");   // 260001 in house 26
  EXPECT_EQ(CisloJednotky(set, 2), "1/2003");  // no building, five digits: split at 10000
  const Table u = JednotkyLV("7", set, ix);
  EXPECT_EQ(column(u, 0), (std::vector<std::string>{"4001", "4002"}));
}

TEST_F(LvRoutines, RightsOfBothSidesNotesOfOwnersAndMergedGroups) {
  Table uv, ob, d, e;
  ASSERT_EQ(VyberVlastnictvi("10", set, ix, uv), 0);
  ASSERT_EQ(DoplnVlastniky(set, uv, ob), 0);
  Table rl = VyberRL("10", set, ix);
  PravaLV("10", set, ix, typy, lists, ob, rl, d, e);
  // J1 has both sides on LV 10: a B1 row and a C row, with both documents.
  // J2 names only Jana, a partner of the joint holding on LV 10: section D.
  // J3 and J4 merge into one C row; J9 (entitled) is B1, J10 (burdened) C.
  std::vector<std::string> got;
  for (int r = 0; r <= d.lastRecord(); ++r)
    got.push_back(set.matTabJPV.at(0, std::stoi(d.at(12, r))) + ":" + SekceRadku(d, r, typy) + ":" + d.at(0, r));
  EXPECT_EQ(got, (std::vector<std::string>{"J1:B1:1,2", "J1:C:1,2", "J2:D:4", "J3:C:3", "J9:B1:7", "J10:C:7"}));
  const int merged = 3;
  EXPECT_EQ(d.at(5, merged), "2000120010,2000200000");  // burdened parcels of J3 and J4
  // The merged row names both rights.
  const std::string rights = d.at(12, merged);
  ASSERT_NE(rights.find(','), std::string::npos);
  EXPECT_EQ(set.matTabJPV.at(0, std::stoi(rights.substr(rights.find(',') + 1))), "J4");
  // The mortgage of the company on LV 11 does not reach the company's LV 10.
  for (int r = 0; r <= d.lastRecord(); ++r) EXPECT_NE(set.matTabJPV.at(0, std::stoi(d.at(12, r))), "J5");

  // LV 11: Jan owns it directly; the note on his wife stays off it.
  ASSERT_EQ(VyberVlastnictvi("11", set, ix, uv), 0);
  DoplnVlastniky(set, uv, ob);
  rl = VyberRL("11", set, ix);
  PravaLV("11", set, ix, typy, lists, ob, rl, d, e);
  got.clear();
  for (int r = 0; r <= d.lastRecord(); ++r)
    got.push_back(set.matTabJPV.at(0, std::stoi(d.at(12, r))) + ":" + SekceRadku(d, r, typy));
  EXPECT_EQ(got, (std::vector<std::string>{"J5:C", "J6:C", "J7:D", "J8:C", "J9:C", "J10:B1"}));
}

TEST_F(LvRoutines, DocumentsOfSectionE) {
  Table uv, ob, d, e;
  VyberVlastnictvi("10", set, ix, uv);
  DoplnVlastniky(set, uv, ob);
  Table rl = VyberRL("10", set, ix);
  PravaLV("10", set, ix, typy, lists, ob, rl, d, e);
  ASSERT_EQ(e.lastRecord(), 1);
  // Two RL rows of one document: one row with both parcels and subjects.
  EXPECT_EQ(e.at(0, 0), "6");
  EXPECT_EQ(e.at(1, 0), "3,4");
  EXPECT_EQ(e.at(7, 0), "2000120010,2000200000");
  EXPECT_EQ(e.at(3, 0), "Smlouva o zřízení věcného břemene GP");
  EXPECT_EQ(e.at(6, 0), "15/19");
  // The workplace of the proceedings, else the end of the document ID.
  EXPECT_EQ(e.at(5, 0), "V-12/2005-306");
  EXPECT_EQ(e.at(5, 1), "Z-9/2001-010");
  EXPECT_EQ(e.at(9, 1), std::to_string(rl.lastRecord()));

  // A second version without proceedings takes them from the first.
  TableSet set2 = sampleSet();
  set2.matTabRIZENI = Table::emptyTable();
  const LvIndexes ix2 = buildLvIndexes(set2);
  Table d3, e3;
  rl = VyberRL("10", set2, ix2);
  PravaLV("10", set2, ix2, typy, lists, ob, rl, d3, e3, {&set, &ix});
  EXPECT_EQ(e3, e);
  rl = VyberRL("10", set2, ix2);
  PravaLV("10", set2, ix2, typy, lists, ob, rl, d3, e3);
  EXPECT_EQ(e3.at(5, 0), "R1");  // the stored ID when no proceedings are known

  // Without code lists the type text is empty; every row stands.
  CodeListCollection none;
  Table d2, e2;
  rl = VyberRL("10", set, ix);
  PravaLV("10", set, ix, typy, none, ob, rl, d2, e2);
  EXPECT_EQ(d2, d);
  ASSERT_EQ(e2.lastRecord(), 1);
  EXPECT_EQ(e2.at(3, 0), "");
  EXPECT_EQ(e2.at(7, 0), e.at(7, 0));
}

TEST_F(LvRoutines, BpejPartsOfTheLv) {
  Table bo;
  EXPECT_EQ(VyberDilyBPEJ("10", set, ix, bo), 0);
  EXPECT_EQ(column(bo, 4), (std::vector<std::string>{"06500", "00003"}));
  EXPECT_EQ(column(bo, 0), (std::vector<std::string>{"2", "2"}));
  EXPECT_EQ(VyberDilyBPEJ("7", set, ix, bo), 1);
  EXPECT_EQ(bo.lastField(), 8);
  EXPECT_EQ(bo.lastRecord(), 0);
}

TEST_F(LvRoutines, EasementsOfTheTerritory) {
  const Table c = PravaCKU(set, ix, typy);
  std::vector<std::string> got;
  for (int r = 0; r <= c.lastRecord(); ++r)
    got.push_back(set.matTabJPV.at(0, std::stoi(c.at(12, r))) + ":" + c.at(0, r) + ":" + c.at(13, r) + ":" +
                  c.at(14, r) + ":" + c.at(15, r));
  // 36 and 101 are easements; 32 is not, 40 stands in section D here, J8 has
  // no document. J9 and J10 merge and keep both LV lists.
  EXPECT_EQ(got, (std::vector<std::string>{"J1:1,2:10:10:0", "J3:3::10:0", "J6:5::11:0", "J9:7:10;11:11;10:0"}));
  EXPECT_EQ(c.at(5, 3), "2000210000,2000120010");
}

TEST_F(LvRoutines, OwnersOfTheLvWithCouples) {
  Table uv, ob;
  ASSERT_EQ(VyberVlastnictvi("10", set, ix, uv), 0);
  ASSERT_EQ(DoplnVlastniky(set, uv, ob), 0);
  ASSERT_EQ(uv.lastRecord(), 1);
  EXPECT_EQ(uv.at(3, 0), "SJM 11000 Praha");  // a couple without a name of its own
  EXPECT_EQ(uv.at(5, 0), "800101/1234");
  EXPECT_EQ(uv.at(8, 0), "855101/1234");
  EXPECT_EQ(uv.at(7, 0), "1/2");
  EXPECT_EQ(uv.at(5, 1), "00001234-007");
  EXPECT_EQ(uv.at(3, 1), "Firma a.s.");
  Table x;
  UdajeVlastnika(5, x, set);
  EXPECT_EQ(x.at(2, 0), "Ing. Jan Novák");
  EXPECT_EQ(VyberVlastnictvi("99", set, ix, uv), 1);
  EXPECT_EQ(uv.lastField(), 11);
}

TEST_F(LvRoutines, OwnerSearch) {
  Table owners, rows;
  auto ids = [&] {
    std::vector<std::string> v;
    for (int r = 0; owners.lastField() >= 5 && r <= owners.lastRecord(); ++r)
      v.push_back(set.matTabOPSUB.at(0, std::stoi(owners.at(5, r))));
    return v;
  };
  std::string text = "nov";
  HledejVlastnika(text, 1, set, ix, owners, rows);
  // Novák finds the joint holding of Jan and Jana too.
  EXPECT_EQ(ids(), (std::vector<std::string>{"P1", "P2", "S1", "P4"}));  // not Anovák
  text = "800101/1234";
  HledejVlastnika(text, 2, set, ix, owners, rows);
  EXPECT_EQ(text, "8001011234");
  EXPECT_EQ(ids(), (std::vector<std::string>{"P1", "S1"}));
  // Jan's own LV 11 and the joint holding on LV 10.
  ASSERT_EQ(rows.lastRecord(), 1);
  EXPECT_EQ(rows.at(0, 0), "10");
  EXPECT_EQ(rows.at(2, 0), "1");
  EXPECT_EQ(rows.at(0, 1), "11");
  EXPECT_EQ(owners.at(6, 0), "1");
  EXPECT_EQ(owners.at(6, 1), "0");
  text = "1234-5";
  HledejVlastnika(text, 2, set, ix, owners, rows);
  EXPECT_EQ(ids(), (std::vector<std::string>{"F1"}));
  // An empty birth number finds nothing, although some persons have none.
  text = "";
  Table before = rows;
  HledejVlastnika(text, 2, set, ix, owners, rows);
  EXPECT_EQ(owners, Table::emptyTable());
  EXPECT_EQ(rows, before);
  text = "";
  HledejVlastnika(text, 4, set, ix, owners, rows);
  EXPECT_EQ(owners.lastRecord(), 7);
}

TEST(OwnerTexts, TitlesSurnameKeysAndAddresses) {
  EXPECT_TRUE(JeTitul("Ing."));
  EXPECT_TRUE(JeTitul("ing."));
  EXPECT_TRUE(JeTitul("Arch."));
  EXPECT_TRUE(JeTitul("h.c"));
  EXPECT_FALSE(JeTitul("In"));
  EXPECT_FALSE(JeTitul("g."));
  EXPECT_FALSE(JeTitul("Dr"));
  EXPECT_FALSE(JeTitul(""));
  // The surname key reads the name before the first comma; a person
  // without a first name is found by the one name word.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"Jan Novák", "Novák"},
      {"Ing. Jan Novák, Praha", "Novák"},
      {"Ing. Jan Novák , Praha", "Novák"},
      {"SJM Novák Jan a Nováková Jana, Husova 3", "Novák"},
      {"Mgr. Kos, Husova 3, č.p. 88", "Kos"},
      {"Novák", "Novák"},
      {"In Novák", "Novák"},  // "In" is no title
      {"Ing., Praha", ""},
      {"", ""},
  };
  for (const auto& [text, key] : keys) EXPECT_EQ(PrijmeniKlic(text), key) << text;
  EXPECT_EQ(UpravMezery("  a   b "), "a b");
  // Addresses: an empty part leaves no separator and no doubled blank.
  const Table o = table(32, {{{23, "12"}, {24, "3a"}, {25, "Hlavní"}, {26, "Praha 4"}, {27, "Praha"}, {29, "ČR"}, {30, "14000"}},
                             {{26, "Lhota"}, {27, "Dolní Újezd"}, {30, "56961"}},
                             {},
                             {{23, "88"}, {27, "Písek"}, {30, "39701"}},
                             {{24, "3"}, {25, "Husova "}, {27, "Písek"}},
                             {{25, "Quellenstraße"}, {29, "Rakousko"}}});
  EXPECT_EQ(AdresaOS(o, 1), "Hlavní 3a, č.p. 12, 14000 Praha 4, ČR");
  EXPECT_EQ(AdresaOS(o, 2), "56961 Dolní Újezd - Lhota");
  EXPECT_EQ(AdresaOS(o, 3), "");
  EXPECT_EQ(AdresaOS(o, 4), "č.p. 88, 39701 Písek");
  EXPECT_EQ(AdresaOS(o, 5), "Husova 3, Písek");
  EXPECT_EQ(AdresaOS(o, 6), "Quellenstraße, Rakousko");
  EXPECT_EQ(AdresaOS(o, -1), "");
  // Names: titles, first name, surname, titles joined by single blanks; a
  // name and an address by ", " only when both are there.
  const Table n = table(32, {{{10, "OFO"}, {18, "Jan"}, {20, "Novák"}},
                             {{10, "OFO"}, {17, "Mgr."}, {20, "Kos"}, {22, "Ph.D."}},
                             {{10, "OFO"}, {14, "Ing.  Novák Jan"}},
                             {{10, "OPO"}, {14, " Firma a.s. "}}});
  EXPECT_EQ(TextJmena(n, 1), "Jan Novák");
  EXPECT_EQ(TextJmena(n, 1, true), "Novák Jan");
  EXPECT_EQ(TextJmena(n, 2), "Mgr. Kos Ph.D.");
  EXPECT_EQ(TextJmena(n, 3), "Ing. Jan Novák");
  EXPECT_EQ(TextJmena(n, 4), "Firma a.s.");
  EXPECT_EQ(SpojJmenoAdresu("Josef Chalupa", "Husova 3, č.p. 88"), "Josef Chalupa, Husova 3, č.p. 88");
  EXPECT_EQ(SpojJmenoAdresu("Josef Chalupa", ""), "Josef Chalupa");
  EXPECT_EQ(SpojJmenoAdresu("", "Husova 3"), "Husova 3");
}

TEST_F(LvRoutines, ParcelLookups) {
  std::string lv;
  EXPECT_EQ(HledejParcelu("st.12", set, lv), 3);
  EXPECT_EQ(lv, "5");
  EXPECT_EQ(HledejParcelu("12/1", set, lv), 6);
  EXPECT_EQ(HledejParcelu("PK 12", set, lv), 4);
  EXPECT_EQ(HledejParcelu("PK13", set, lv), 5);       // the PK building parcel too
  EXPECT_EQ(HledejParcelu("PKst.12", set, lv), 0);    // building parcels only
  EXPECT_EQ(HledejParcelu("KP12", set, lv), 0);       // not a pair of the list
  EXPECT_EQ(HledejParcelu("St.12", set, lv), 0);
  EXPECT_EQ(lv, "");
  // Malformed designations find nothing instead of failing.
  for (const char* bad : {"12/a", "12/1/2/3", "x", "", "st.", "12.5", "99999999999999"})
    EXPECT_EQ(HledejParcelu(bad, set, lv), 0) << bad;

  EXPECT_EQ(HledejParcely({"12"}, set), (std::vector<int>{3}));  // no subdivision: st.12, not 12/1
  EXPECT_EQ(HledejParcely({"12*"}, set), (std::vector<int>{3, 6}));
  EXPECT_EQ(HledejParcely({"*"}, set), (std::vector<int>{1, 2, 3, 6, 7, 8}));
  EXPECT_EQ(HledejParcely({"PK12", "st.10"}, set), (std::vector<int>{4}));
  int skipped = 0;
  EXPECT_EQ(HledejParcely({"12/x", "1/2/3/4", " ", "x"}, set, &skipped), (std::vector<int>{0}));
  EXPECT_EQ(skipped, 3);
  EXPECT_EQ(HledejParcely({"*12"}, set), (std::vector<int>{3, 4, 6}));  // any kind
}

TEST_F(LvRoutines, BpejSelectionsInOneForm) {
  auto codes = [](const Table& t) {
    std::vector<std::string> v;
    for (int r = 0; t.lastField() >= 5 && r <= t.lastRecord(); ++r) v.push_back(t.at(5, r));
    return v;
  };
  EXPECT_EQ(codes(VyberBDP(6500, set)), (std::vector<std::string>{"06500", "06500"}));
  EXPECT_EQ(codes(VyberBDP(3, set)), (std::vector<std::string>{"00003"}));
  EXPECT_EQ(codes(VyberBDP(1, set)), (std::vector<std::string>{"06500", "00003"}));
  EXPECT_EQ(codes(VyberBDP(2, set)), (std::vector<std::string>{"06500"}));
  EXPECT_EQ(VyberBDP(-1, set), Table::emptyTable());
  EXPECT_EQ(VyberBDP(12345, set), Table::emptyTable());
  EXPECT_TRUE(stejnyKodBPEJ("06500", "6500"));
  EXPECT_FALSE(stejnyKodBPEJ("", "0"));
  BpejParcely(set, ix, 6);
  EXPECT_EQ(set.matTabPAR.at(23, 6), "6500,3");
}

TEST_F(LvRoutines, LvExistence) {
  platform::FakeDialogs dialogs;
  EXPECT_TRUE(ExistujeLV(10, set, dialogs));
  EXPECT_TRUE(ExistujeLV1(3, set));
  EXPECT_FALSE(ExistujeLV2(4, set));
  EXPECT_FALSE(ExistujeLV(0, set, dialogs));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "V daném KU neexistuje toto LV ");
  EXPECT_EQ(dialogs.messages()[0].title, "Chyba výběru");
}

TEST(LvIndexHelpers, ListsAndLinks) {
  EXPECT_FALSE(lvListHas("112;120", "12"));
  EXPECT_TRUE(lvListHas("5;12", "12"));
  EXPECT_FALSE(lvListHas("", ""));
  EXPECT_EQ(linkRow("3", 5), 3);
  EXPECT_EQ(linkRow("600000000112010", 5), 0);
  EXPECT_EQ(linkRow("P1", 5), 0);
  EXPECT_EQ(linkRow("0", 5), 0);
  TableSet s = sampleSet();
  LvIndexCache cache;
  const LvIndexes* first = &cache.get(s);
  EXPECT_EQ(first->lvNumbers, (std::vector<std::string>{"3", "5", "7", "10", "11"}));
  EXPECT_EQ(&cache.get(s), first);
  s.matTabTEL = table(8, {{{8, "4"}}});
  EXPECT_EQ(cache.get(s).lvNumbers, (std::vector<std::string>{"4"}));
}

}  // namespace
}  // namespace velan::store
