// A right against a person named beside an LV or a building right (an
// enforcement written with the LV of another territory, or with a building
// right) stands on every LV of its subject, whichever file brought it: the
// LV extracts of a file of two territories imported whole are those of each
// territory imported alone from its own export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/vfk_fixture.h"
#include "platform/text.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/result_columns.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;
using import::test::data;
using import::test::header;

// Territory A (100001) has LV 11 of Q; territory B (100002) LV 21 of P.
// Proceeding 1 of A brought three enforcements against P: one written with
// the LV of A, one with a building right, one with P alone (and the
// document of that one). Proceeding 2 is of B. `only` 0 gives the whole
// file; 1 or 2 the export of A or of B alone: its own records, and the
// rights of the other territory against its owners with their documents
// and proceedings (without RIZKU rows, as an export writes RIZKU for its
// own territory).
std::string exportFile(int only) {
  const bool a = only != 2, b = only != 1;
  std::string f = "&HVERZE;\"6.0\"\r\n&HVYTVORENO;\"14.03.2009 10:12:34\"\r\n&HCODEPAGE;\"EE8MSWIN1250\"\r\n";
  f += header("KATUZE", 3, {{0, "KOD N6"}, {2, "NAZEV T48"}});
  if (a) f += data("KATUZE", 3, {{0, "100001"}, {2, "\"Alfa\""}});
  if (b) f += data("KATUZE", 3, {{0, "100002"}, {2, "\"Beta\""}});
  f += header("TYPRAV", 14,
              {{0, "KOD T3"}, {2, "NAZEV T100"}, {3, "VLASTNICTVI T1"}, {4, "PRO_OS T1"}, {5, "PRO_NEMOVITOST T1"},
               {6, "K_NEMOVITOSTI T1"}, {8, "SEKCE T2"}, {11, "K_OS T1"}}) +
       data("TYPRAV", 14, {{0, "\"10\""}, {2, "\"Vlastnické právo\""}, {3, "\"a\""}, {8, "\"A\""}}) +
       data("TYPRAV", 14,
            {{0, "\"104\""}, {2, "\"Zahájení exekuce\""}, {4, "\"n\""}, {5, "\"n\""}, {6, "\"n\""}, {8, "\"D\""},
             {11, "\"a\""}});
  f += header("RIZENI", 16, {{0, "ID N30"}, {1, "TYPRIZ_KOD T3"}, {2, "PORADOVE_CISLO N6"}}) +
       data("RIZENI", 16, {{0, "1"}, {1, "\"Z\""}, {2, "7"}}) + data("RIZENI", 16, {{0, "2"}, {1, "\"V\""}, {2, "8"}});
  f += header("RIZKU", 2, {{0, "KATUZE_KOD N6"}, {1, "RIZENI_ID N30"}});
  if (a) f += data("RIZKU", 2, {{0, "100001"}, {1, "1"}});
  if (b) f += data("RIZKU", 2, {{0, "100002"}, {1, "2"}});
  f += header("TEL", 9, {{0, "ID N30"}, {7, "KATUZE_KOD N6"}, {8, "CISLO_TEL N6"}});
  if (a) f += data("TEL", 9, {{0, "10"}, {7, "100001"}, {8, "11"}});
  if (b) f += data("TEL", 9, {{0, "20"}, {7, "100002"}, {8, "21"}});
  f += header("PAR", 28, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}, {12, "KMENOVE_CISLO_PAR N5"}, {24, "TEL_ID N30"}});
  if (a) f += data("PAR", 28, {{0, "101"}, {9, "100001"}, {12, "5"}, {24, "10"}});
  if (b) f += data("PAR", 28, {{0, "201"}, {9, "100002"}, {12, "6"}, {24, "20"}});
  f += header("BUD", 13, {{0, "ID N30"}, {12, "TEL_ID N30"}});
  if (a) f += data("BUD", 13, {{0, "51"}, {12, "10"}});
  if (b) f += data("BUD", 13, {{0, "52"}, {12, "20"}});
  f += header("VLA", 12, {{0, "ID N30"}, {7, "OPSUB_ID T255"}, {8, "TYPRAV_KOD T3"}, {9, "TEL_ID N30"}});
  if (b) f += data("VLA", 12, {{0, "81"}, {7, "\"P\""}, {8, "\"10\""}, {9, "20"}});
  if (a) f += data("VLA", 12, {{0, "82"}, {7, "\"Q\""}, {8, "\"10\""}, {9, "10"}});
  f += header("OPSUB", 31, {{0, "ID T255"}, {11, "CHAROS_KOD N2"}, {14, "NAZEV T255"}}) +
       data("OPSUB", 31, {{0, "\"P\""}, {11, "2"}, {14, "\"Pavel\""}});
  if (a) f += data("OPSUB", 31, {{0, "\"Q\""}, {11, "2"}, {14, "\"Quido\""}});
  f += header("JPV", 29,
              {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {13, "TYPRAV_KOD T3"}, {14, "POPIS_PRAVNIHO_VZTAHU T255"},
               {15, "TEL_ID N30"}, {17, "OPSUB_ID_K T255"}, {28, "PS_ID_K N30"}}) +
       data("JPV", 29, {{0, "71"}, {5, "1"}, {13, "\"104\""}, {14, "\"s listem 71/2009\""}, {15, "10"}, {17, "\"P\""}}) +
       data("JPV", 29, {{0, "72"}, {5, "1"}, {13, "\"104\""}, {14, "\"se stavbou 72/2009\""}, {17, "\"P\""}, {28, "5"}}) +
       data("JPV", 29, {{0, "73"}, {5, "1"}, {13, "\"104\""}, {14, "\"jen osoba 73/2009\""}, {17, "\"P\""}});
  f += header("LISTIN", 14, {{0, "ID N30"}, {11, "RIZENI_ID N30"}}) + data("LISTIN", 14, {{0, "91"}, {11, "1"}});
  f += header("LDU", 2, {{0, "LISTIN_ID N30"}, {1, "DUL_KOD T3"}}) + data("LDU", 2, {{0, "91"}, {1, "\"250\""}});
  f += header("RL", 13, {{0, "ID N30"}, {7, "LISTIN_ID N30"}, {12, "JPV_ID N30"}}) +
       data("RL", 13, {{0, "1"}, {7, "91"}, {12, "73"}});
  f += header("RZO", 11, {{0, "ID N30"}, {8, "PAR_ID N30"}});
  if (a) f += data("RZO", 11, {{0, "41"}, {8, "101"}});
  if (b) f += data("RZO", 11, {{0, "42"}, {8, "201"}});
  f += header("BDP", 9, {{6, "PAR_ID N30"}, {7, "BPEJ_KOD N5"}});
  if (a) f += data("BDP", 9, {{6, "101"}, {7, "10100"}});
  if (b) f += data("BDP", 9, {{6, "201"}, {7, "20200"}});
  for (const char* block : {"MAPLIS", "OBCE", "OKRESY"}) f += header(block, 3, {}) + data(block, 3, {{0, "1"}});
  return f + "&K\r\n";
}

struct Loaded {
  TableSet set;
  Table typy;
  CodeListCollection lists;
};

void load(const testing::BuiltStore& built, std::int64_t code, Loaded& out) {
  NactiVerziKU(out.set, 1, code, built.version, false, {built.root, built.root});
  ASSERT_EQ(NactiTypyPrav(velan::platform::Location(built.dataFolder), out.typy), 0);
  NactiCiselniky(velan::platform::Location(built.dataFolder / "cisel1.dat"), out.lists, CodeListFile::Imported);
}

// The IDs of the rights that an LV's sections B1, C and D show.
std::string rightsShown(const LvSections& s, const TableSet& set) {
  std::string ids;
  for (int r = 0; s.matRadkyBCD.lastField() == res::D::kCount - 1 && r <= s.matRadkyBCD.lastRecord(); ++r)
    ids += (ids.empty() ? "" : ",") + set.matTabJPV.at(0, std::stoi(s.matRadkyBCD.at(res::D::RADEK_JPV, r)));
  return ids;
}

TEST(RightsAgainstPersons, TheLvExtractsOfTwoTerritoriesImportedTogetherAreThoseOfEachImportedAlone) {
  const velan::testing::TempFolder tmp;
  auto build = [&](int only) {
    const fs::path file = tmp.path() / ("export" + std::to_string(only) + ".vfk");
    std::ofstream(file, std::ios::binary) << platform::utf8ToCp1250(exportFile(only));
    return testing::buildStoreFromVfk(file, tmp.path() / ("root" + std::to_string(only)));
  };
  const testing::BuiltStore together = build(0);
  ASSERT_EQ(together.territories, (std::vector<std::int64_t>{100001, 100002}));
  // The LV of each territory and the rights it shows: on the LV of A the
  // one written with it; on the LV of P in B all three.
  const std::pair<std::int64_t, std::pair<const char*, const char*>> territories[] = {
      {100001, {"11", "71"}}, {100002, {"21", "71,72,73"}}};
  for (const auto& [code, lv] : territories) {
    SCOPED_TRACE(code);
    const testing::BuiltStore alone = build(code == 100001 ? 1 : 2);
    ASSERT_EQ(alone.territories, std::vector<std::int64_t>{code});
    Loaded whole, own;
    load(together, code, whole);
    load(alone, code, own);
    const LvIndexes wholeIx = buildLvIndexes(whole.set), ownIx = buildLvIndexes(own.set);
    ASSERT_EQ(wholeIx.lvNumbers, std::vector<std::string>{lv.first});
    ASSERT_EQ(ownIx.lvNumbers, wholeIx.lvNumbers);
    const LvSections a = VyberSekceLV(lv.first, whole.set, wholeIx, whole.typy, whole.lists);
    const LvSections b = VyberSekceLV(lv.first, own.set, ownIx, own.typy, own.lists);
    EXPECT_EQ(rightsShown(a, whole.set), lv.second);
    EXPECT_EQ(rightsShown(b, own.set), lv.second);
    EXPECT_EQ(a.matRadkyA, b.matRadkyA);
    EXPECT_EQ(a.matVlastnici, b.matVlastnici);
    EXPECT_EQ(a.matParcelyLV, b.matParcelyLV);
    EXPECT_EQ(a.matRadkyBCD, b.matRadkyBCD);
    EXPECT_EQ(a.matRadkyE, b.matRadkyE);
    EXPECT_EQ(a.matDilyBPEJ, b.matDilyBPEJ);
  }
}

}  // namespace
}  // namespace velan::store
