#include <gtest/gtest.h>

#include <fstream>
#include <span>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace velan::import {
namespace {

struct Split {
  HeadlessProgress progress{nullptr, true};
  MemoryProtocol protocol;
  std::unique_ptr<VfkData> data;
  std::unique_ptr<TerritorySplit> split;

  explicit Split(const std::string& utf8) {
    data = readVfkBytes(platform::utf8ToCp1250(utf8), "t.vfk", progress, protocol);
    split = std::make_unique<TerritorySplit>(*data, progress, protocol);
  }
  // IDs (field 0) of the records of a block in a territory, joined by ",".
  std::string ids(std::size_t territory, int b) const {
    std::string s;
    for (std::uint32_t r : split->records(territory, b)) s += (s.empty() ? "" : ",") + data->block(b).field(r, 0);
    return s;
  }
  std::string list(int b, std::uint32_t r) const { return split->territoryList(b, r); }

  // The territory list of each record (by its ID, field 0).
  struct ListCase {
    int block;
    const char* id;
    const char* territories;
  };
  void expectLists(std::span<const ListCase> cases) const {
    for (const auto& c : cases) {
      const VfkBlock& b = data->block(c.block);
      std::uint32_t r = 0;
      while (r < b.size() && b.field(r, 0) != c.id) ++r;
      ASSERT_LT(r, b.size()) << c.id;
      EXPECT_EQ(list(c.block, r), c.territories) << kBlockNames[static_cast<std::size_t>(c.block)] << " " << c.id;
    }
  }
};
using ListCase = Split::ListCase;

TEST(TerritorySplit, RecordsFollowTheirKeys) {
  Split s(test::twoTerritoryFile());
  const auto& t = s.split->territories();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].codeText, "100001");
  EXPECT_EQ(t[0].name, "Alfa");
  EXPECT_EQ(t[1].codeText, "100002");
  EXPECT_EQ(s.split->territoryIndex("100002"), 1u);
  EXPECT_EQ(s.split->territoryIndex("999999"), TerritorySplit::npos);
  constexpr std::size_t A = 0, B = 1;

  // Proceedings take the territories of their RIZKU rows, in row order, each once.
  // Proceeding 4 is named only by a document whose one link names nothing:
  // tied to no territory, it is stored in none.
  EXPECT_EQ(s.list(block::RIZENI, 2), "100001;100002");
  EXPECT_EQ(s.list(block::RIZENI, 3), "");
  EXPECT_EQ(s.ids(A, block::RIZENI), "1,3");
  EXPECT_EQ(s.ids(B, block::RIZENI), "2,3");
  // Parcels by their own code; one of a territory outside the import goes nowhere.
  // IDs 2^53 and 2^53 + 1 must not meet.
  EXPECT_EQ(s.ids(A, block::PAR), "9007199254740992");
  EXPECT_EQ(s.ids(B, block::PAR), "9007199254740993");
  EXPECT_EQ(s.ids(A, block::BDP).size(), 0u);  // BDP has no ID field: check by records
  EXPECT_EQ(s.split->records(A, block::BDP), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(s.split->records(B, block::BDP), (std::vector<std::uint32_t>{1}));
  // Buildings by their proceeding; one whose proceeding is missing goes nowhere.
  EXPECT_EQ(s.ids(A, block::BUD), "50,60");
  EXPECT_EQ(s.ids(B, block::BUD), "60");
  EXPECT_EQ(s.ids(A, block::JED), "61");
  EXPECT_EQ(s.ids(B, block::JED), "61");
  EXPECT_EQ(s.ids(B, block::RZO), "40");
  EXPECT_EQ(s.ids(A, block::RZO), "");
  EXPECT_EQ(s.ids(A, block::OBJRIZ), "30");
  EXPECT_EQ(s.ids(B, block::OBJRIZ), "30");
  // Title deeds and ownership.
  EXPECT_EQ(s.ids(A, block::TEL), "10");
  EXPECT_EQ(s.ids(B, block::VLA), "1001,1003");
  // Subjects: through ownership, proceedings, rights and the spouses' joint
  // ownership (X3 owns in Beta and is a partner of SJM1 in Alfa); X7 is
  // linked to nothing and is stored nowhere.
  EXPECT_EQ(s.ids(A, block::OPSUB), "X1,SJM1,X3,X4");
  EXPECT_EQ(s.ids(B, block::OPSUB), "X2,X3,X5,X6");
  EXPECT_EQ(s.list(block::OPSUB, 3), "100002;100001");
  EXPECT_EQ(s.list(block::OPSUB, 7), "");
  EXPECT_EQ(s.ids(B, block::JPV), "5000");
  // Documents and what hangs on them.
  EXPECT_EQ(s.ids(A, block::LISTIN), "800");
  EXPECT_EQ(s.ids(B, block::LISTIN), "");
  EXPECT_EQ(s.ids(A, block::LDU), "800");
  EXPECT_EQ(s.ids(B, block::LDU), "");
  EXPECT_EQ(s.ids(B, block::RL), "");
  // Blocks that are not split give every record.
  EXPECT_EQ(s.split->records(A, block::RIZKU).size(), 4u);
  EXPECT_EQ(s.split->records(B, block::MAPLIS).size(), 1u);
}

TEST(TerritorySplit, AnImportOfOneTerritoryKeepsWhatIsTiedToNone) {
  // The header lets Alfa through, twice, and the KATUZE block lists it twice
  // (a row of another name; the same row twice would be one row doubled):
  // one territory. What is tied to no territory goes to it; Beta's own
  // records go nowhere.
  std::string file = test::twoTerritoryFile({}, "&HKATUZE;KOD N6;OBCE_KOD N6;NAZEV T48\r\n"
                                                "&DKATUZE;100001;500001;\"Alfa\"\r\n&DKATUZE;100001;500001;\"Alfa\"\r\n");
  const std::string alfa = "&DKATUZE;100001;500001;\"Alfa\"\r\n";
  file.insert(file.find(alfa, file.find("&BKATUZE")) + alfa.size(), "&DKATUZE;100001;500001;\"Alfa II\"\r\n");
  Split s(file);
  ASSERT_EQ(s.split->territories().size(), 1u);
  EXPECT_EQ(s.ids(0, block::RIZENI), "1,3,4");
  EXPECT_EQ(s.ids(0, block::PAR), "9007199254740992");
  EXPECT_EQ(s.split->records(0, block::BDP), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(s.ids(0, block::BUD), "50,60,70");
  EXPECT_EQ(s.ids(0, block::OPSUB), "X1,SJM1,X3,X4,X7");
  EXPECT_EQ(s.ids(0, block::LISTIN), "800,801");
  EXPECT_EQ(s.ids(0, block::RL), "900");
  for (const std::string& line : s.protocol.lines()) EXPECT_EQ(line.find("Záznamy bez vazby"), std::string::npos) << line;
}

// The header of a file of the given format version and its three
// territories A (100001), B (100002) and C (100003).
std::string threeTerritories(const std::string& format) {
  std::string f = "&HVERZE;\"" + format + "\"\r\n&HVYTVORENO;\"14.03.2009 10:12:34\"\r\n&HCODEPAGE;\"EE8MSWIN1250\"\r\n";
  f += test::header("KATUZE", 3, {{0, "KOD N6"}, {2, "NAZEV T48"}});
  for (const char* k : {"100001", "100002", "100003"}) f += test::data("KATUZE", 3, {{0, k}, {2, "\"K\""}});
  return f;
}

// Three territories; proceeding 1 has RIZKU rows of A and B, proceedings 2
// to 9 have none.
std::string objectsFile() {
  using test::data;
  using test::header;
  std::string f = threeTerritories("3.2");
  f += header("RIZENI", 16, {{0, "ID N30"}, {1, "TYPRIZ_KOD T3"}});
  for (const char* r : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) f += data("RIZENI", 16, {{0, r}, {1, "\"V\""}});
  f += header("RIZKU", 2, {{0, "KATUZE_KOD N6"}, {1, "RIZENI_ID N30"}}) + data("RIZKU", 2, {{0, "100001"}, {1, "1"}}) +
       data("RIZKU", 2, {{0, "100002"}, {1, "1"}});
  // LV 20 was closed by proceeding 9.
  f += header("TEL", 9, {{0, "ID N30"}, {7, "KATUZE_KOD N6"}, {8, "CISLO_TEL N6"}}) +
       data("TEL", 9, {{0, "10"}, {7, "100001"}, {8, "1"}}) + data("TEL", 9, {{0, "20"}, {6, "9"}, {7, "100002"}, {8, "1"}});
  // Parcel 102 was created by proceeding 6, which nothing else names.
  f += header("PAR", 28, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}, {24, "TEL_ID N30"}, {26, "BUD_ID N30"}}) +
       data("PAR", 28, {{0, "101"}, {9, "100001"}, {24, "10"}, {26, "51"}}) +
       data("PAR", 28, {{0, "102"}, {5, "6"}, {9, "100002"}, {24, "20"}}) + data("PAR", 28, {{0, "103"}, {9, "100003"}});
  // Buildings: on parcel 101; on LV 20; on nothing (proceeding 1); of a
  // proceeding the file lacks; of a proceeding the file lacks, named by
  // right 71.
  f += header("BUD", 13, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {12, "TEL_ID N30"}}) +
       data("BUD", 13, {{0, "51"}, {5, "1"}}) + data("BUD", 13, {{0, "52"}, {5, "1"}, {12, "20"}}) +
       data("BUD", 13, {{0, "53"}, {5, "1"}}) + data("BUD", 13, {{0, "54"}, {5, "99"}}) +
       data("BUD", 13, {{0, "55"}, {5, "99"}});
  // Unit 63 of building 53 was created by proceeding 8, which nothing else
  // names.
  f += header("JED", 15, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {7, "BUD_ID N30"}, {12, "TEL_ID N30"}}) +
       data("JED", 15, {{0, "61"}, {5, "1"}, {7, "51"}}) + data("JED", 15, {{0, "62"}, {5, "1"}, {12, "20"}}) +
       data("JED", 15, {{0, "63"}, {5, "8"}, {7, "53"}});
  f += header("RZO", 11, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {8, "PAR_ID N30"}, {9, "BUD_ID N30"}, {10, "JED_ID N30"}}) +
       data("RZO", 11, {{0, "41"}, {5, "1"}, {8, "101"}}) + data("RZO", 11, {{0, "42"}, {5, "1"}, {10, "62"}}) +
       data("RZO", 11, {{0, "43"}, {5, "1"}});
  // Objects: parcel 103; a parcel the file lacks (twice, of proceedings 2
  // and 5); building 51 of proceeding 1.
  f += header("OBJRIZ", 7, {{0, "ID N30"}, {1, "RIZENI_ID N30"}, {2, "PAR_ID N30"}, {3, "BUD_ID N30"}, {4, "JED_ID N30"}}) +
       data("OBJRIZ", 7, {{0, "31"}, {1, "2"}, {2, "103"}}) + data("OBJRIZ", 7, {{0, "32"}, {1, "2"}, {2, "999"}}) +
       data("OBJRIZ", 7, {{0, "33"}, {1, "5"}, {2, "999"}}) + data("OBJRIZ", 7, {{0, "34"}, {1, "1"}, {3, "51"}});
  f += header("JPV", 18, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {10, "PAR_ID_K N30"}, {15, "TEL_ID N30"},
                          {16, "OPSUB_ID_PRO T255"}, {17, "OPSUB_ID_K T255"}}) +
       data("JPV", 18, {{0, "71"}, {5, "3"}, {8, "55"}, {10, "102"}}) +
       data("JPV", 18, {{0, "72"}, {5, "1"}, {17, "\"S2\""}});
  f += header("VLA", 12, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {7, "OPSUB_ID T255"}, {9, "TEL_ID N30"}}) +
       data("VLA", 12, {{0, "81"}, {5, "4"}, {7, "\"S1\""}, {9, "10"}});
  f += header("OPSUB", 31, {{0, "ID T255"}}) + data("OPSUB", 31, {{0, "\"S1\""}}) + data("OPSUB", 31, {{0, "\"S2\""}}) +
       data("OPSUB", 31, {{0, "\"S3\""}}) + data("OPSUB", 31, {{0, "\"S4\""}});
  f += header("LISTIN", 14, {{0, "ID N30"}, {11, "RIZENI_ID N30"}}) + data("LISTIN", 14, {{0, "91"}, {11, "2"}}) +
       data("LISTIN", 14, {{0, "92"}, {11, "5"}});
  f += header("LDU", 2, {{0, "LISTIN_ID N30"}, {1, "DUL_KOD T3"}}) + data("LDU", 2, {{0, "91"}, {1, "\"1\""}});
  f += header("RL", 13, {{0, "ID N30"}, {7, "LISTIN_ID N30"}, {8, "PAR_ID N30"}, {11, "OPSUB_ID T255"}, {12, "JPV_ID N30"}}) +
       data("RL", 13, {{0, "1"}, {7, "92"}, {8, "101"}, {11, "\"S3\""}}) +
       data("RL", 13, {{0, "2"}, {7, "92"}, {12, "71"}}) + data("RL", 13, {{0, "3"}, {7, "92"}}) +
       data("RL", 13, {{0, "4"}, {7, "91"}, {8, "102"}});
  // A BPEJ part of parcel 101 created by proceeding 7, which nothing else names.
  f += header("BDP", 9, {{6, "PAR_ID N30"}, {7, "BPEJ_KOD T5"}}) +
       data("BDP", 9, {{4, "7"}, {6, "101"}, {7, "\"10100\""}});
  for (const char* b : {"MAPLIS", "OBCE", "OKRESY"}) f += header(b, 3, {}) + data(b, 3, {{0, "1"}});
  return f + "&K\r\n";
}

TEST(TerritorySplit, RecordsTakeTheTerritoryOfTheirObjects) {
  Split s(objectsFile());
  constexpr const char* kNone = "";
  const ListCase cases[] = {
      // Proceedings: their RIZKU rows and every record that names them
      // (documents by their links); one that only an object outside the
      // file names is tied to no territory.
      {block::RIZENI, "1", "100001;100002"}, {block::RIZENI, "2", "100002;100003"}, {block::RIZENI, "3", "100002"},
      {block::RIZENI, "4", "100001"},        {block::RIZENI, "5", "100001;100002"},
      // Named only by a parcel, a BPEJ part, a unit (that takes its
      // territories from its building's proceeding) and an LV it closed.
      {block::RIZENI, "6", "100002"}, {block::RIZENI, "7", "100001"}, {block::RIZENI, "8", "100001;100002"},
      {block::RIZENI, "9", "100002"},
      // Buildings: their parcels, else their LV, else their proceeding, else
      // where the records that name them are.
      {block::BUD, "51", "100001"}, {block::BUD, "52", "100002"}, {block::BUD, "53", "100001;100002"},
      {block::BUD, "54", kNone}, {block::BUD, "55", "100002"},
      // Units: their building, else their LV.
      {block::JED, "61", "100001"}, {block::JED, "62", "100002"}, {block::JED, "63", "100001;100002"},
      // Protection rows and objects: what they name, else their proceeding.
      {block::RZO, "41", "100001"}, {block::RZO, "42", "100002"}, {block::RZO, "43", "100001;100002"},
      {block::OBJRIZ, "31", "100003"}, {block::OBJRIZ, "32", "100002;100003"}, {block::OBJRIZ, "33", "100001;100002"},
      {block::OBJRIZ, "34", "100001"},
      // Rights: their objects, else their proceeding.
      {block::JPV, "71", "100002"}, {block::JPV, "72", "100001;100002"},
      // Subjects: ownership, either side of a right, a link; else nothing.
      {block::OPSUB, "S1", "100001"}, {block::OPSUB, "S2", "100001;100002"}, {block::OPSUB, "S3", "100001"},
      {block::OPSUB, "S4", kNone},
      // Documents: the links that name them, else their proceeding; links
      // their parcel, else their right, else their document.
      {block::LISTIN, "91", "100002"}, {block::LISTIN, "92", "100001;100002"},
      {block::RL, "1", "100001"}, {block::RL, "2", "100002"}, {block::RL, "3", "100001;100002"},
      {block::RL, "4", "100002"},
  };
  s.expectLists(cases);
  // A territory's part holds its own records and what they name; what is
  // tied to no territory is in none, and the protocol counts it.
  EXPECT_EQ(s.ids(2, block::BUD), "");
  EXPECT_EQ(s.ids(2, block::OBJRIZ), "31,32");
  EXPECT_EQ(s.ids(0, block::JED), "61,63");
  EXPECT_EQ(s.ids(0, block::OPSUB), "S1,S2,S3");
  EXPECT_EQ(s.protocol.lines().back(), "Záznamy bez vazby na katastrální území nebyly uloženy: BUD 1, OPSUB 1");
  // A document's other data follow it.
  EXPECT_EQ(s.ids(1, block::LDU), "91");
}

// Three territories. Proceeding 1 has a RIZKU row of A only, as an export
// writes RIZKU for its own territory. P owns in B, O in C; Q owns in C as a
// partner of the joint ownership J of spouses; X owns nothing. Building 51 stands on no parcel
// and no LV and its proceeding is missing; its unit 61 is on an LV of B,
// its unit 62 on none.
std::string personsFile() {
  using test::data;
  using test::header;
  std::string f = threeTerritories("6.0");
  f += header("RIZENI", 16, {{0, "ID N30"}, {1, "TYPRIZ_KOD T3"}}) + data("RIZENI", 16, {{0, "1"}, {1, "\"Z\""}});
  f += header("RIZKU", 2, {{0, "KATUZE_KOD N6"}, {1, "RIZENI_ID N30"}}) + data("RIZKU", 2, {{0, "100001"}, {1, "1"}});
  f += header("TEL", 9, {{0, "ID N30"}, {7, "KATUZE_KOD N6"}, {8, "CISLO_TEL N6"}}) +
       data("TEL", 9, {{0, "10"}, {7, "100001"}, {8, "1"}}) + data("TEL", 9, {{0, "20"}, {7, "100002"}, {8, "1"}}) +
       data("TEL", 9, {{0, "30"}, {7, "100003"}, {8, "1"}});
  f += header("PAR", 28, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}, {24, "TEL_ID N30"}}) +
       data("PAR", 28, {{0, "101"}, {9, "100001"}, {24, "10"}});
  f += header("BUD", 13, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {12, "TEL_ID N30"}}) +
       data("BUD", 13, {{0, "51"}, {5, "99"}});
  f += header("JED", 15, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {7, "BUD_ID N30"}, {12, "TEL_ID N30"}}) +
       data("JED", 15, {{0, "61"}, {5, "99"}, {7, "51"}, {12, "20"}}) +
       data("JED", 15, {{0, "62"}, {5, "99"}, {7, "51"}});
  f += header("VLA", 12, {{0, "ID N30"}, {7, "OPSUB_ID T255"}, {9, "TEL_ID N30"}}) +
       data("VLA", 12, {{0, "81"}, {7, "\"P\""}, {9, "20"}}) + data("VLA", 12, {{0, "82"}, {7, "\"O\""}, {9, "30"}}) +
       data("VLA", 12, {{0, "83"}, {7, "\"J\""}, {9, "30"}});
  f += header("OPSUB", 31, {{0, "ID T255"}, {7, "ID_JE_1_PARTNER_BSM T255"}, {8, "ID_JE_2_PARTNER_BSM T255"},
                            {11, "CHAROS_KOD N2"}});
  for (const char* o : {"\"P\"", "\"O\"", "\"Q\"", "\"R\"", "\"X\""}) f += data("OPSUB", 31, {{0, o}, {11, "2"}});
  f += data("OPSUB", 31, {{0, "\"J\""}, {7, "\"Q\""}, {8, "\"R\""}, {11, "1"}});
  // Rights of proceeding 1 against a person: P; Q; X; entitled O and
  // burdened P; the same against P with a parcel of A, with the LV of A,
  // with a building right; and against P without a proceeding.
  f += header("JPV", 29, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {10, "PAR_ID_K N30"}, {15, "TEL_ID N30"},
                          {16, "OPSUB_ID_PRO T255"}, {17, "OPSUB_ID_K T255"}, {28, "PS_ID_K N30"}}) +
       data("JPV", 29, {{0, "71"}, {5, "1"}, {17, "\"P\""}}) + data("JPV", 29, {{0, "72"}, {5, "1"}, {17, "\"Q\""}}) +
       data("JPV", 29, {{0, "73"}, {5, "1"}, {17, "\"X\""}}) +
       data("JPV", 29, {{0, "74"}, {5, "1"}, {16, "\"O\""}, {17, "\"P\""}}) +
       data("JPV", 29, {{0, "75"}, {5, "1"}, {10, "101"}, {17, "\"P\""}}) +
       data("JPV", 29, {{0, "76"}, {5, "1"}, {15, "10"}, {17, "\"P\""}}) +
       data("JPV", 29, {{0, "77"}, {5, "1"}, {17, "\"P\""}, {28, "5"}}) + data("JPV", 29, {{0, "78"}, {17, "\"P\""}});
  // The document of right 71 and its links: one naming the right alone, one
  // also a parcel of A; the document of right 75.
  f += header("LISTIN", 14, {{0, "ID N30"}, {11, "RIZENI_ID N30"}}) + data("LISTIN", 14, {{0, "91"}, {11, "1"}}) +
       data("LISTIN", 14, {{0, "92"}, {11, "1"}});
  f += header("LDU", 2, {{0, "LISTIN_ID N30"}, {1, "DUL_KOD T3"}}) + data("LDU", 2, {{0, "91"}, {1, "\"250\""}});
  f += header("RL", 13, {{0, "ID N30"}, {7, "LISTIN_ID N30"}, {8, "PAR_ID N30"}, {12, "JPV_ID N30"}}) +
       data("RL", 13, {{0, "1"}, {7, "91"}, {12, "71"}}) + data("RL", 13, {{0, "2"}, {7, "91"}, {8, "101"}, {12, "71"}}) +
       data("RL", 13, {{0, "3"}, {7, "92"}, {12, "75"}});
  f += header("RZO", 11, {}) + data("RZO", 11, {{0, "41"}, {8, "101"}}) + header("BDP", 9, {}) +
       data("BDP", 9, {{6, "101"}});
  for (const char* b : {"MAPLIS", "OBCE", "OKRESY"}) f += header(b, 3, {}) + data(b, 3, {{0, "1"}});
  return f + "&K\r\n";
}

TEST(TerritorySplit, ARightAgainstAPersonStandsWhereThePersonOwns) {
  Split s(personsFile());
  const ListCase cases[] = {
      // Besides its proceeding's territory, where the subjects of both sides
      // own: directly, or as a partner of a joint ownership of spouses.
      {block::JPV, "71", "100001;100002"}, {block::JPV, "72", "100001;100003"}, {block::JPV, "73", "100001"},
      {block::JPV, "74", "100001;100003;100002"},
      // A right that names a parcel keeps its object's territory. One that
      // names an LV or a building right beside its subject is still a right
      // against a person, as the LV extract shows it: besides the territory
      // of its LV or its proceeding it goes where its subject owns, and so
      // does one without a proceeding.
      {block::JPV, "75", "100001"}, {block::JPV, "76", "100001;100002"}, {block::JPV, "77", "100001;100002"},
      {block::JPV, "78", "100002"},
      // Its links and their documents follow it; so does its proceeding.
      {block::RL, "1", "100001;100002"}, {block::RL, "2", "100001;100002"}, {block::RL, "3", "100001"},
      {block::LISTIN, "91", "100001;100002"}, {block::LISTIN, "92", "100001"},
      {block::RIZENI, "1", "100001;100002;100003"},
      // A unit follows its building, which only its other unit places.
      {block::BUD, "51", "100002"}, {block::JED, "61", "100002"}, {block::JED, "62", "100002"},
  };
  s.expectLists(cases);
  // The LV of B holds the right against P with its document.
  EXPECT_EQ(s.ids(1, block::JPV), "71,74,76,77,78");
  EXPECT_EQ(s.ids(1, block::LISTIN), "91");
  EXPECT_EQ(s.ids(1, block::LDU), "91");
  EXPECT_EQ(s.ids(1, block::JED), "61,62");
}

// The file of personsFile() with more rights: after right 74 (of three
// territories) right 79 of one territory, its line continued on the next,
// and right 80 of three territories; then rights of one territory whose
// texts fill more than 64 KiB, and right 81 of three territories.
std::string nearAndFarFile() {
  using test::data;
  const std::string persons = personsFile();
  const std::size_t head = persons.find("&BJPV"), rows = persons.find("\r\n", head) + 2;
  const std::size_t after74 = persons.find("&DJPV;75;");
  const std::string jpv = test::header("JPV", 29,
                                       {{0, "ID N30"},
                                        {5, "RIZENI_ID_VZNIKU N30"},
                                        {10, "PAR_ID_K N30"},
                                        {14, "POPIS_PRAVNIHO_VZTAHU T4000"},
                                        {15, "TEL_ID N30"},
                                        {16, "OPSUB_ID_PRO T255"},
                                        {17, "OPSUB_ID_K T255"},
                                        {28, "PS_ID_K N30"}});
  std::string rights = data("JPV", 29, {{0, "79"}, {5, "1"}, {14, "\"začátek ¤\r\npokračování\""}, {17, "\"X\""}}) +
                       data("JPV", 29, {{0, "80"}, {5, "1"}, {14, "\"blízko\""}, {16, "\"O\""}, {17, "\"P\""}});
  for (int i = 0; i < 20; ++i)
    rights += data("JPV", 29,
                   {{0, std::to_string(1000 + i)}, {5, "1"}, {14, "\"" + std::string(4000, 'v') + "\""}, {17, "\"X\""}});
  rights += data("JPV", 29, {{0, "81"}, {5, "1"}, {14, "\"daleko\""}, {16, "\"O\""}, {17, "\"P\""}});
  return persons.substr(0, head) + jpv + persons.substr(rows, after74 - rows) + rights + persons.substr(after74);
}

// The records of three or more territories are copied into memory when the
// reader of the territories' records is made (each is read for every one
// of them); read from there they are what they were in the file, from a
// file mapped and from bytes alike, and their messages name the same
// lines. Lines close together are read in one piece: those after the first
// of a piece come from their own place in it, past a line continued on the
// next between them; a line far away is a piece of its own.
TEST(TerritorySplit, RecordsOfManyTerritoriesReadFromMemoryAsTheyStoodInTheFile) {
  const velan::testing::TempFolder tmp;
  for (const auto& [what, file] : {std::pair{"persons", personsFile()}, {"near and far", nearAndFarFile()}})
    for (const bool mapped : {true, false}) {
      SCOPED_TRACE(std::string(what) + (mapped ? ", mapped" : ", bytes"));
      const std::string bytes = platform::utf8ToCp1250(file);
      std::ofstream(tmp.path() / "t.vfk", std::ios::binary | std::ios::trunc) << bytes;
      HeadlessProgress progress{nullptr, true};
      MemoryProtocol protocol;
      auto data = mapped ? readVfkFile(tmp.path() / "t.vfk", progress, protocol)
                         : readVfkBytes(bytes, "t.vfk", progress, protocol);
      TerritorySplit split(*data, progress, protocol);
      auto ids = [&](int b, const std::vector<std::uint32_t>& records) {
        std::string s;
        for (std::uint32_t r : records) s += (s.empty() ? "" : ",") + data->block(b).field(r, 0);
        return s;
      };
      const VfkBlock& jpv = data->block(block::JPV);
      const std::vector<std::uint32_t> manyRights = split.recordsOfTerritories(block::JPV, SplitSource::kManyTerritories);
      // Two territories are not many; three are.
      if (std::string(what) == "persons") {
        EXPECT_EQ(ids(block::JPV, manyRights), "74");
      } else {
        ASSERT_EQ(ids(block::JPV, manyRights), "74,80,81");
        // Right 80 lies close after 74, past the two lines of 79 (rebuilt
        // in memory as they were read); right 81 more than 64 KiB after 80.
        const std::uint32_t r74 = manyRights[0], r80 = manyRights[1], r81 = manyRights[2];
        auto end = [&](std::uint32_t r) { return jpv.lineOffset(r) + jpv.lineLength(r); };
        ASSERT_EQ(r80, r74 + 2);
        ASSERT_TRUE(VfkData::inMemory(jpv.lineOffset(r74 + 1)));
        ASSERT_EQ(jpv.lineNumber(r80), jpv.lineNumber(r74) + 3);
        ASSERT_LT(jpv.lineOffset(r80) - end(r74), 200u);
        ASSERT_GT(jpv.lineOffset(r81) - end(r80), std::uint64_t{64} << 10);
      }
      EXPECT_EQ(ids(block::RIZENI, split.recordsOfTerritories(block::RIZENI, 3)), "1");
      EXPECT_TRUE(split.recordsOfTerritories(block::RL, 3).empty());
      EXPECT_EQ(ids(block::JPV, split.recordsOfTerritories(block::JPV, 4)), "");

      // Each record's fields, the line as its bytes, and its number.
      auto text = [&](int b, std::uint32_t r) {
        return std::string(data->line(data->block(b).lineOffset(r), data->block(b).lineLength(r)));
      };
      std::vector<std::vector<std::string>> before;
      std::vector<std::string> bytesOf;
      std::vector<std::uint32_t> lines;
      std::size_t many = 0;
      for (int b = 1; b <= block::kCount; ++b) {
        for (std::uint32_t r = 0; r < data->block(b).size(); ++r) {
          before.push_back(data->block(b).record(r));
          bytesOf.push_back(text(b, r));
          lines.push_back(data->block(b).lineNumber(r));
        }
        many += split.recordsOfTerritories(b, SplitSource::kManyTerritories).size();
      }
      const SplitSource source(*data, split);
      std::size_t k = 0, moved = 0;
      for (int b = 1; b <= block::kCount; ++b)
        for (std::uint32_t r = 0; r < data->block(b).size(); ++r, ++k) {
          EXPECT_EQ(data->block(b).record(r), before[k]) << kBlockNames[static_cast<std::size_t>(b)] << " " << r;
          EXPECT_EQ(text(b, r), bytesOf[k]) << kBlockNames[static_cast<std::size_t>(b)] << " " << r;
          EXPECT_EQ(data->block(b).lineNumber(r), lines[k]) << kBlockNames[static_cast<std::size_t>(b)] << " " << r;
          moved += VfkData::inMemory(data->block(b).lineOffset(r));
        }
      // The copies, and the one line that was continued.
      EXPECT_EQ(moved, many + (std::string(what) == "persons" ? 0 : 1));
      EXPECT_GT(many, 1u);
      // A territory's part holds them as the file did.
      const PartRecords part = source.part(block::JPV, "100003");
      std::string texts;
      for (std::size_t i = 0; i < part.size(); ++i)
        texts += std::string(part.at(i, 0)) + ":" + platform::cp1250ToUtf8(std::string(part.at(i, 14))) + " ";
      EXPECT_EQ(texts, std::string(what) == "persons" ? "72: 74: " : "72: 74: 80:blízko 81:daleko ");
    }
}

TEST(TerritorySplit, ProtocolAndProgress) {
  Split s(test::twoTerritoryFile());
  std::vector<std::string> phase2(s.protocol.lines().begin() + 19, s.protocol.lines().end());
  // One line per split block, in the order the blocks get their territories;
  // "neurceno KU" counts the records that go to no territory. Then one line
  // of what was left out for that.
  auto line = [](int b, int records, int none, int several) {
    return "\"Tabulka\"," + std::to_string(b) + ",\" pocet pol. \"," + std::to_string(records) + ",\" neurceno KU: \"," +
           std::to_string(none) + ",\"nasob. KU\"," + std::to_string(several);
  };
  const std::vector<std::string> expected = {
      line(8, 2, 0, 0),  line(1, 3, 0, 0),  line(2, 3, 1, 1), line(4, 1, 0, 1), line(3, 1, 0, 0),
      line(7, 4, 0, 0),  line(5, 3, 1, 0),  line(9, 1, 0, 0), line(10, 2, 1, 0), line(12, 1, 1, 0),
      line(6, 8, 1, 1),  line(13, 4, 1, 1), line(14, 1, 0, 1), line(11, 1, 0, 0),
      "Záznamy bez vazby na katastrální území nebyly uloženy: BUD 1, BDP 1, OPSUB 1, LISTIN 1, RL 1, RIZENI 1",
  };

  EXPECT_EQ(phase2, expected);
  EXPECT_EQ(s.progress.label1(), "Fáze 2 - třídění dat podle katastrálních území");
  // Every line of the file has been summed up: the lower bar ends full.
  EXPECT_GT(s.progress.bar2(), 60.0);
}

TEST(TerritorySplit, MissingOptionalBlocksAreEmpty) {
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  VfkReadOptions o;
  o.askContinue = [](std::string_view, std::string_view) { return true; };
  auto data = readVfkBytes(platform::utf8ToCp1250(test::twoTerritoryFile({"JED", "OBJRIZ", "LDU", "BDP"})), "t.vfk",
                           progress, protocol, o);
  TerritorySplit split(*data, progress, protocol);
  for (int b : {block::JED, block::OBJRIZ, block::LDU, block::BDP}) {
    EXPECT_TRUE(split.records(0, b).empty());
    EXPECT_EQ(data->block(b).table().recordCount(), 0);
  }
  EXPECT_EQ(split.records(0, block::PAR).size(), 1u);
}

TEST(TerritorySplit, ManyTerritories) {
  // 251 territories (two groups of 250 in the protocol), one parcel each, one
  // subject without any link, and 1 234 objects of a proceeding the file
  // lacks, naming parcels it lacks.
  std::string f = "&HVYTVORENO;\"01.01.2020\"\r\n";
  f += test::header("KATUZE", 3, {{0, "KOD N6"}, {2, "NAZEV T48"}});
  for (int i = 0; i < 251; ++i) f += test::data("KATUZE", 3, {{0, std::to_string(600000 + i)}, {2, "\"K\""}});
  f += test::header("PAR", 28, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}});
  for (int i = 0; i < 251; ++i)
    f += test::data("PAR", 28, {{0, std::to_string(i + 1)}, {9, std::to_string(600000 + i)}});
  f += test::header("OPSUB", 31, {{0, "ID T255"}}) + test::data("OPSUB", 31, {{0, "\"S\""}});
  f += test::header("OBJRIZ", 7, {{0, "ID N30"}, {1, "RIZENI_ID N30"}, {2, "PAR_ID N30"}});
  for (int i = 0; i < 1234; ++i) f += test::data("OBJRIZ", 7, {{0, std::to_string(i + 1)}, {1, "77"}, {2, "5000"}});
  for (const char* b : {"BUD", "RZO", "BDP", "VLA", "TEL", "JPV", "LISTIN", "LDU", "RL", "RIZENI", "RIZKU", "MAPLIS",
                        "OBCE", "OKRESY"})
    f += test::header(b, 20, {}) + test::data(b, 20, {{0, "1"}});
  f += "&K\r\n";
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  auto data = readVfkBytes(f, "t.vfk", progress, protocol);
  TerritorySplit split(*data, progress, protocol);
  ASSERT_EQ(split.territories().size(), 251u);
  for (std::size_t t = 0; t < 251; ++t) {
    ASSERT_EQ(split.records(t, block::PAR), std::vector<std::uint32_t>{static_cast<std::uint32_t>(t)});
    ASSERT_TRUE(split.records(t, block::OPSUB).empty());
    ASSERT_TRUE(split.records(t, block::OBJRIZ).empty());
  }
  EXPECT_EQ(protocol.lines().back(),
            "Záznamy bez vazby na katastrální území nebyly uloženy: BUD 1, RZO 1, BDP 1, OPSUB 1, VLA 1, TEL 1, JPV 1, "
            "LISTIN 1, LDU 1, RL 1, RIZENI 1, OBJRIZ 1 234");
}

TEST(PridejDoSeznamu, UnionOfLists) {
  const struct {
    std::string list, item, result;
  } cases[] = {
      {"1;12", "2", "1;12;2"}, {"1;12", "12;3", "1;12;3"}, {"", "5", "5"},         {"5", "", "5"},
      {"a;B", "b", "a;B"},     {"", "1;1;2", "1;2"},       {"1", "01", "1;01"},
  };
  for (const auto& c : cases) {
    std::string l = c.list;
    pridejDoSeznamu(l, c.item);
    EXPECT_EQ(l, c.result) << c.list << " + " << c.item;
  }
}

TEST(KeyPool, ExactIds) {
  KeyPool pool;
  EXPECT_EQ(pool.key(""), kNoKey);
  EXPECT_EQ(pool.key("0"), kNoKey);
  EXPECT_EQ(pool.key("-5"), kNoKey);
  EXPECT_EQ(pool.key("007"), 7u);
  EXPECT_NE(pool.key("9007199254740993"), pool.key("9007199254740992"));
  // Numbers of up to 18 digits are their value, read eight digits at a time;
  // a letter anywhere makes a text.
  const std::vector<std::pair<std::string, KeyValue>> numbers = {
      {"12345678", 12345678u},
      {"123456789", 123456789u},
      {"1234567890123456", 1234567890123456u},
      {"123456789012345678", 123456789012345678u},
      {"999999999999999999", 999999999999999999u},
      {"000000000012345678", 12345678u},
      {"90000000", 90000000u},
      {"10000000000000001", 10000000000000001u}};
  for (const auto& [text, value] : numbers) {
    EXPECT_EQ(pool.key(text), value) << text;
    EXPECT_EQ(pool.find(text), value) << text;
  }
  for (const std::string text : {"1234567x", "1234567x9", "12345678901234567x", "1234:678", "1234567890123456789"}) {
    const KeyValue k = pool.key(text);
    EXPECT_TRUE(k & kTextKeyBit) << text;
    EXPECT_EQ(pool.text(k), text);
  }
  // Numbers beyond 62 bits stay exact as text, leading zeros aside.
  const KeyValue big = pool.key("123456789012345678901234567890");
  EXPECT_TRUE(big & kTextKeyBit);
  EXPECT_EQ(pool.key("0123456789012345678901234567890"), big);
  EXPECT_NE(pool.key("123456789012345678901234567891"), big);
  const KeyValue text = pool.key("VGv/Ox3c+Wu");
  EXPECT_EQ(pool.find("VGv/Ox3c+Wu"), text);
  EXPECT_EQ(pool.find("VGv/Ox3c+WU"), kNoKey);
  EXPECT_EQ(pool.text(text), "VGv/Ox3c+Wu");
  EXPECT_EQ(pool.text(7), "7");
  const std::vector<KeyValue> keys = {5, 3, kNoKey, 3, text};
  KeyIndex index(keys);
  EXPECT_EQ(index.find(3), 1u);
  EXPECT_EQ(index.find(text), 4u);
  EXPECT_EQ(index.find(4), KeyIndex::npos);
  EXPECT_EQ(index.find(kNoKey), KeyIndex::npos);
}

}  // namespace
}  // namespace velan::import
