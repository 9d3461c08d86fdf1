// window-dump on a store built from the real exchange file: the LV extract
// of one LV as the window shows it (caption, boxes, seven grids with every
// column), every LV with all=1, the parcel window and the parcel statistics
// of the territory, the BPEJ statistics, the building list and register and
// the unit commands' message, and the exit statuses of a missing LV or parcel, an
// unknown window and a missing territory. On a generated store of two
// territories: the owner windows (the four modes of the owner list, the
// search over all territories with and without a territory, the LV
// summary) against the generator's ground truth; the LV comparison and the
// easement comparison over a store of two generated versions. On a
// generated store with a code table or an all-territory table missing or
// damaged: the message of the start-up or of the window, exit 2; with a
// link or a pipe planted under the report's line file: the refusal alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/program_store_testing.h"
#include "support/refused_call.h"
#include "vfkgen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBin = velan::testing::binFolder();

using DumpResult = velan::testing::ToolRun;

DumpResult run(const std::string& args) { return velan::testing::windowDump(args); }

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return f;
    start = tab + 1;
  }
}

using velan::testing::buildStore;
using velan::testing::programFolder;

class WindowDump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
    if (!fs::exists(vfk)) return;
    dir_ = programFolder("velan-window-dump-");
    built_ = buildStore(dir_, "--new", vfk);
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override {
    if (dir_.empty()) GTEST_SKIP() << "no real exchange file";
    ASSERT_TRUE(built_);
  }
  static std::string program() { return "--program-dir " + (dir_ / "prog").string(); }

  static inline fs::path dir_;
  static inline bool built_ = false;
};

TEST_F(WindowDump, OneLvAsTheWindowShowsIt) {
  const DumpResult r = run(program() + " --territory 789160 nknForm lngCisloLV=3");
  ASSERT_EQ(r.status, 0);
  ASSERT_GT(r.lines.size(), 20u);
  EXPECT_EQ(r.lines[0], "C\tVýpis z katastru nemovitostí    k datu: 5.11.2021");
  const std::vector<std::string> boxes = {"B\tOkres\t3306    Prachatice", "B\tKatUzTxt\t789160    Saladín",
                                          "B\tObec\t550680    Záblatí", "B\tListVlast\t3",
                                          "B\tLVText\t A   Oprávněné subjekty"};
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(r.lines[1 + i], boxes[i]);
  // Seven grids in order, each after the alignment of its columns, from
  // its caption row 0 with every column on every row, the rows numbered.
  int grid = 0;
  std::size_t columns = 0;
  int row = 0;
  std::size_t aligned = 0;
  for (std::size_t i = 1 + boxes.size(); i < r.lines.size(); ++i) {
    const std::string& l = r.lines[i];
    if (l.rfind("A", 0) == 0) {
      ASSERT_EQ(l.rfind("A" + std::to_string(grid + 1) + "\t", 0), 0u) << l;
      ASSERT_EQ(r.lines[i + 1], "G" + std::to_string(grid + 1));
      aligned = fields(l).size() - 1;
      continue;
    }
    if (l.size() == 2 && l[0] == 'G') {
      ASSERT_EQ(l, "G" + std::to_string(++grid));
      row = 0;
      columns = 0;
      continue;
    }
    ASSERT_GT(grid, 0) << l;
    const std::vector<std::string> f = fields(l);
    EXPECT_EQ(f[0], std::to_string(row++)) << l;
    if (columns == 0) columns = f.size();
    EXPECT_EQ(f.size(), columns) << l;
    EXPECT_EQ(aligned + 1, columns) << "one alignment a column";
  }
  EXPECT_EQ(grid, 7);
  // Section B: the areas stand right, the parcels left.
  const auto b = std::find(r.lines.begin(), r.lines.end(), "G2");
  ASSERT_NE(b, r.lines.end());
  EXPECT_EQ(*(b - 1), "A2\tL\tR\tL\tL\tL\tL\tL");
  const auto at = [&](const std::string& start) {
    for (const auto& l : r.lines)
      if (l.rfind(start, 0) == 0) return l;
    return std::string();
  };
  EXPECT_EQ(at("0\tParcela\t"), "0\tParcela\tVýměra\tDruh pozemku\tZpůsob využití\tZpůsob ochrany\t\tsort");
  EXPECT_EQ(at("2\t@353\t").rfind("2\t@353\t14778\tlesní pozemek\t\tchráněná krajinná oblast - II.-IV.zóna, ", 0), 0u)
      << "a parcel link, its protections as the parcel window lists them";
  // The owner's name and identifier open the owner list.
  // (The anonymised export names no one: the name cell is empty, without
  // a stray comma.)
  EXPECT_EQ(at("1\t\t@\t"), "1\t\t@\t@00000001-001\t1/1");
}

TEST_F(WindowDump, EveryLvInAscendingOrder) {
  const DumpResult r = run(program() + " --territory 789160 nknForm all=1");
  ASSERT_EQ(r.status, 0);
  std::vector<long> lvs;
  for (const auto& l : r.lines)
    if (l.rfind("LV ", 0) == 0) lvs.push_back(std::stol(l.substr(3)));
  ASSERT_GT(lvs.size(), 10u);
  for (std::size_t i = 1; i < lvs.size(); ++i) EXPECT_LT(lvs[i - 1], lvs[i]);
  std::size_t captions = 0;
  for (const auto& l : r.lines) captions += l.rfind("C\t", 0) == 0;
  EXPECT_EQ(captions, lvs.size());
}

TEST_F(WindowDump, ExitStatusesOfMissingLvsAndBadUse) {
  const DumpResult missing = run(program() + " --territory 789160 nknForm lngCisloLV=999999");
  EXPECT_EQ(missing.status, 2);
  ASSERT_EQ(missing.lines.size(), 1u);
  EXPECT_EQ(missing.lines[0], "M\tChyba výběru\tV daném KU neexistuje toto LV ");
  EXPECT_EQ(run(program() + " --territory 789160 noSuchForm").status, 1);
  EXPECT_EQ(run(program() + " nknForm lngCisloLV=3").status, 1);                    // no territory
  EXPECT_EQ(run(program() + " --territory 789160 nknForm lngCisloLV=3x").status, 1);  // not a number
  EXPECT_EQ(run(program() + " --territory 789160 nknForm colour=red").status, 1);     // no such input
  EXPECT_EQ(run("nknForm").status, 1);
}

TEST_F(WindowDump, ParcelWindowAndStatisticsOfTheTerritory) {
  const DumpResult p = run(program() + " --territory 789160 pForm strCisloParcely=353");
  ASSERT_EQ(p.status, 0);
  const std::vector<std::string> head = {"C\tHledání podle parcelního čísla k datu 5.11.2021",
                                         "B\tOkres\t3306    Prachatice", "B\tObec\t550680    Záblatí",
                                         "B\tKatUzTxt\t789160    Saladín", "B\tListVlast\t3", "B\tParCisTxt\t353",
                                         "B\tcPop\t", "B\tVymera\t14778", "B\tdPoz\t10  lesní pozemek"};
  ASSERT_GT(p.lines.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(p.lines[i], head[i]);
  const auto pos = std::find(p.lines.begin(), p.lines.end(), "G1");
  ASSERT_NE(pos, p.lines.end());
  EXPECT_EQ(*(pos + 1), "0\tRČ/IČO\tChar\tvlastník\tpodíl");
  EXPECT_EQ(*(pos + 3), "2\t@57558755\tOPO\t@\t1/1 Právo hospodařit s majetkem státu")
      << "a right that is not ownership, its share before its name; the owner's identifier and name open the "
         "owner list";
  EXPECT_EQ(run(program() + " --territory 789160 pForm strCisloParcely=st.999").status, 2);
  // No number, or letters: the parcel number dialog's own answer.
  for (const std::string& given : {std::string(), std::string(" strCisloParcely=12a")}) {
    const DumpResult refused = run(program() + " --territory 789160 pForm" + given);
    EXPECT_EQ(refused.status, 2);
    ASSERT_EQ(refused.lines.size(), 1u);
    EXPECT_EQ(fields(refused.lines[0]).back(), "Chyba v zadani: " + given.substr(given.find('=') + 1)) << given;
  }

  // The statistics: 144 parcels, 124.3759 ha, 7 houses, 19 LVs.
  const DumpResult s = run(program() + " --territory 789160 psum");
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.lines[0], "C\tStatistika parcel v KÚ k datu 5.11.2021");
  const auto has = [&](const std::string& l) { return std::find(s.lines.begin(), s.lines.end(), l) != s.lines.end(); };
  EXPECT_TRUE(has("B\ttxtDomy\t7"));
  EXPECT_TRUE(has("B\ttxtListy\t19"));
  EXPECT_TRUE(has("B\ttxtParcely\t0"));
  EXPECT_TRUE(has("19\tCelkem\t124,3759\t144\t0\t\t\t\t") || has("19\tCelkem\t124.3759\t144\t0\t\t\t\t"));
  EXPECT_TRUE(has("5\tlesní pozemek\t42,0433\t42\t0\t\t\t\t") || has("5\tlesní pozemek\t42.0433\t42\t0\t\t\t\t"));
  EXPECT_EQ(run(program() + " --territory 789160 psum x=1").status, 1);

  // The statistics of the store: the workbook's cells and the command's
  // report, which is no message.
  const fs::path out = dir_ / "StatistikaParcel.xlsx";
  const DumpResult db = run(program() + " StatistikaParcel out=" + out.string());
  ASSERT_EQ(db.status, 0);
  EXPECT_EQ(db.lines[0], "C\tStatistika parcel v databázi");
  EXPECT_EQ(db.lines.back(), "B\tZprava\tStatistika parcel 1 katastrálního území je uložena v souboru " +
                                 out.string() + ".");
}

TEST_F(WindowDump, BpejStatisticsBuildingsAndUnitsOfTheRealFile) {
  const DumpResult sum = run(program() + " --territory 789160 bpejsum");
  ASSERT_EQ(sum.status, 0);
  EXPECT_EQ(sum.lines[0], "C\tVýpis z katastru nemovitostí    k datu: 5.11.2021 - statistika BPEJ");
  // The row numbers, counts and areas right-aligned, the codes left.
  EXPECT_EQ(sum.lines[5], "A1\tR\tL\tR\tR");
  EXPECT_EQ(sum.lines[7], "0\t\tKód BPEJ\tpočet\tvýměra");
  EXPECT_EQ(sum.lines[8], "1\t1\t@83401\t3\t20133");
  EXPECT_EQ(sum.lines.back(), "18\t18\tCelkem\t90\t711021");
  // Buildings named by their own part of town (Saladín, not the
  // municipality Záblatí), each once, in house-number order.
  const DumpResult bud = run(program() + " --territory 789160 frmSoupBud intTyp=1");
  ASSERT_EQ(bud.status, 0);
  EXPECT_EQ(bud.lines[0], "C\tSoupis budov v KÚ");
  ASSERT_EQ(bud.lines.size(), 7u + 1 + 8);
  EXPECT_EQ(bud.lines[5], "A1\tL\tL\tL\tL\tR\tL") << "the LV numbers right-aligned";
  EXPECT_EQ(bud.lines[8].rfind("1\tNa parcele st.14/1\tbez čp/če\tst.14/1\t", 0), 0u) << bud.lines[8];
  EXPECT_EQ(bud.lines[9].rfind("2\tSaladín,č.p.5\tč.p.\tst.5/1\tobjekt k bydlení\t154\t", 0), 0u) << bud.lines[9];
  EXPECT_EQ(run(program() + " --territory 789160 frmSoupBud intTyp=2").lines[0], "C\tRejstřík budov v KÚ");
  // No units in the file: the message of the menu's unit commands alone, as
  // the program shows it.
  for (const char* typ : {"1", "2"}) {
    const DumpResult jed = run(program() + " --territory 789160 frmSoupJed intTyp=" + typ);
    EXPECT_EQ(jed.status, 2);
    EXPECT_EQ(jed.lines, std::vector<std::string>{"M\tSoupis jednotek\tV daném KU nejsou jednotky "});
  }
  EXPECT_EQ(run(program() + " --territory 789160 frmSoupJed intTyp=3").status, 1);
}

// A generated store of two territories, built as the sample store is.
class OwnerDump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = programFolder("velan-owner-dump-");
    const fs::path vfk = dir_ / "owners.vfk";
    const std::string gen = (kBin / "vfkgen").string() + " --out " + vfk.string() + " --truth " + vfk.string() +
                            ".truth --territories 2 --parcels 200 --seed 11 >/dev/null 2>&1";
    built_ = std::system(gen.c_str()) == 0 && buildStore(dir_, "--new", vfk);
    std::ifstream truth(vfk.string() + ".truth");
    for (std::string l; std::getline(truth, l);)
      if (!l.empty() && l[0] != '#') truth_.push_back(fields(l));
    fs::remove(vfk);
    fs::remove(vfk.string() + ".truth");
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override { ASSERT_TRUE(built_); }
  static std::string program() { return "--program-dir " + (dir_ / "prog").string(); }
  // Facts of a kind of a territory.
  static std::vector<std::vector<std::string>> facts(const std::string& kind, const std::string& ku) {
    std::vector<std::vector<std::string>> out;
    for (const auto& f : truth_)
      if (f[0] == kind && f[1] == ku) out.push_back(f);
    return out;
  }
  static std::vector<std::string> kuCodes() {
    std::vector<std::string> out;
    for (const auto& f : truth_)
      if (f[0] == "KU") out.push_back(f[1]);
    return out;
  }
  // Lines of a kind ("B", "M") and the grid rows after "G1".
  static std::vector<std::string> gridRows(const DumpResult& r) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : r.lines) {
      if (l == "G1") in = true;
      else if (in && !l.empty() && l[0] != 'M') out.push_back(l);
    }
    return out;
  }

  static inline fs::path dir_;
  static inline bool built_ = false;
  static inline std::vector<std::vector<std::string>> truth_;
};

TEST_F(OwnerDump, OwnerListInItsFourModes) {
  const std::string ku = kuCodes()[0];
  const std::size_t owners = facts("OWN", ku).size();
  for (const char* mode : {"3", "4"}) {
    const DumpResult r = run(program() + " --territory " + ku + " vlaForm mode=" + mode);
    ASSERT_EQ(r.status, 0) << mode;
    EXPECT_EQ(r.lines[0], std::string("C\t") + (mode[0] == '3' ? "Seznam vlastníků" : "Rejstřík vlastníků"));
    const auto rows = gridRows(r);
    ASSERT_EQ(rows.size(), owners + 1) << "the captions and one row for each ownership row";
    EXPECT_EQ(rows[0], "0\tLV\tPořadí\tJméno - název\tChar  \tRČ/IČO\tDruhLV\t Podíl\t Pol.VZ\t Posl.změna\tdummy");
    EXPECT_EQ(fields(rows[1])[1].substr(0, 1), "@") << "LV cells are links";
  }
  const DumpResult byName = run(program() + " --territory " + ku + " vlaForm mode=1 key=nov");
  ASSERT_EQ(byName.status, 0);
  EXPECT_EQ(byName.lines[0], "C\tVýpis vlastníků podle příjmení");
  const DumpResult none = run(program() + " --territory " + ku + " vlaForm mode=2 key=1");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.lines, (std::vector<std::string>{"M\tChyba výběru\tNeexistuje vlastník s tímto rodným číslem"}));
  for (const std::string bad : {"vlaForm mode=5", "vlaForm mode=1", "vlaForm mode=3 key=x", "vlaForm"})
    EXPECT_EQ(run(program() + " --territory " + ku + " " + bad).status, 1) << bad;
  EXPECT_EQ(run(program() + " vlaForm mode=3").status, 1) << "no territory";
}

// A program started in a sandbox that refuses the kernel's resolution below
// a folder (openat2, with EPERM as a container's filter does, ENOSYS as an
// older kernel, or an error a file could give, EACCES): it learns so at its
// start, takes the other road for every call, and answers as elsewhere.
TEST_F(OwnerDump, AProgramStartedWhereASandboxRefusesTheKernelsResolutionAnswersAsElsewhere) {
  const std::string args = program() + " --territory " + kuCodes()[0] + " vlaForm mode=3";
  auto said = [&] {
    const DumpResult r = run(args);
    std::string all = std::to_string(r.status);
    for (const std::string& l : r.lines) all += "\n" + l;
    return all;
  };
  const std::string elsewhere = said();
  ASSERT_EQ(elsewhere.rfind("0\n", 0), 0u) << elsewhere;
  for (const int refusal : {EPERM, ENOSYS, EACCES})
    EXPECT_EQ(velan::testing::withOpenat2Refused(refusal, said), elsewhere) << refusal;
}

// The windows over all territories where the version list gives no newest
// date: the window without a date and the message the program shows before
// it, so the dump exits with 2.
TEST_F(OwnerDump, TheWindowsOverAllTerritoriesWithoutTheNewestDateSayWhy) {
  const fs::path list = dir_ / "root" / "data" / "VerzeKU.txt", aside = dir_ / "VerzeKU.txt.aside";
  fs::rename(list, aside);
  struct PutBack {
    fs::path from, to;
    ~PutBack() { fs::rename(from, to); }
  } putBack{aside, list};
  const std::string said = "M\tInformační systém VELAN-KN\tDatum nejnovější verze nelze uvést: seznam verzí " +
                           list.string() + " neexistuje.\\nSeznam obnoví příští import.";
  for (const char* window : {"vlaFormAll key=nov", "bpejFormAll vyber=all"}) {
    const DumpResult r = run(program() + " " + window);
    EXPECT_EQ(r.status, 2) << window;
    ASSERT_GE(r.lines.size(), 2u) << window;
    EXPECT_EQ(r.lines[1], "B\tDatum\t") << window;
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), said), r.lines.end()) << window;
  }
}

TEST_F(OwnerDump, SearchOverAllTerritoriesAndTheLvSummary) {
  const auto codes = kuCodes();
  const DumpResult all = run(program() + " vlaFormAll key=nov");
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(all.lines[0], "C\tHledání vlastníků podle příjmení ze všech KÚ");
  std::set<std::string> territories;
  for (const std::string& row : gridRows(all)) {
    const auto f = fields(row);
    if (f[0] == "0") continue;
    territories.insert(f[2].substr(1));
    EXPECT_EQ(f[2][0], '@') << "without a territory every code is a link";
    EXPECT_NE(f[5][0], '@');
  }
  EXPECT_EQ(territories.size(), 2u);
  // With a territory its rows link by name.
  const DumpResult here = run(program() + " --territory " + codes[0] + " vlaFormAll key=nov");
  // No district over rows of every territory, not even that of the one
  // loaded; the date alone.
  for (const DumpResult* d : {&all, &here}) {
    ASSERT_GE(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[1].rfind("B\tDatum\t", 0), 0u) << d->lines[1];
    for (const std::string& line : d->lines) EXPECT_NE(line.rfind("B\tOkres", 0), 0u) << line;
  }
  for (const std::string& row : gridRows(here)) {
    const auto f = fields(row);
    if (f[0] == "0") continue;
    EXPECT_EQ(f[5][0] == '@', f[2] == codes[0]) << row;
  }
  EXPECT_EQ(run(program() + " vlaFormAll key=Qqq").lines,
            (std::vector<std::string>{"M\tChyba výběru\tNeexistuje vlastník tohoto jména"}));

  // The summary of an LV: one owner line for each ownership row of the LV.
  const auto lvs = facts("LV", codes[1]);
  ASSERT_FALSE(lvs.empty());
  const std::string lv = lvs[0][2];
  std::size_t owners = 0;
  for (const auto& own : facts("OWN", codes[1])) owners += own[2] == lv;
  const DumpResult summary = run(program() + " --territory " + codes[1] + " frmUhrnLV lngCisloLV=" + lv);
  ASSERT_EQ(summary.status, 0);
  EXPECT_EQ(summary.lines[0], "C\tÚhrnné údaje listu vlastnictví");
  std::size_t lines = 0;
  bool kinds = false;
  for (const std::string& l : summary.lines) {
    lines += l.rfind("B\tcbVlastnik\t", 0) == 0;
    kinds = kinds || l.rfind("B\ttxtCelkVymera\t", 0) == 0;
  }
  EXPECT_EQ(lines, owners);
  EXPECT_TRUE(kinds);
  EXPECT_EQ(run(program() + " --territory " + codes[1] + " frmUhrnLV lngCisloLV=999999").status, 2);
}

TEST_F(WindowDump, BpejListsOfTheTerritoryAndOfAllTerritoriesOfTheRealFile) {
  const DumpResult code = run(program() + " --territory 789160 bpejForm lngKodBPEJ=83401");
  ASSERT_EQ(code.status, 0);
  EXPECT_EQ(code.lines[0], "C\tSoupis všech parcel se zadaným kódem BPEJ  83401");
  EXPECT_EQ(code.lines[5], "A1\tL\tR\tL\tL\tL");
  EXPECT_EQ(code.lines[7], "0\tČíslo parcely\tVýměra\tKód BPEJ\tPolVZ\tDummy");
  EXPECT_EQ(code.lines[8].rfind("1\t@428\t5951\t83401\tZ-1416/2017\t", 0), 0u) << code.lines[8];
  EXPECT_EQ(code.lines.back(), "4\t3\t20133\t\t\t");
  // Every KN part; no ZE parcel in the file.
  EXPECT_EQ(run(program() + " --territory 789160 bpejForm vyber=KN").lines.back(), "91\t90\t711021\t\t\t");
  // The code frames of the filter dialog, by codes: the parts on arable
  // land (2), on arable land and gardens (5), in a protected zone (11).
  for (const auto& [ticks, last] : std::vector<std::pair<std::string, std::string>>{
           {"druhy=2", "30\t29\t268939\t\t\t"},
           {"druhy=2,5", "37\t36\t275871\t\t\t"},
           {"ochrany=11", "88\t87\t690789\t\t\t"},
           {"druhy=2 ochrany=26", "1\t0\t0\t\t\t"}})
    EXPECT_EQ(run(program() + " --territory 789160 bpejForm lngKodBPEJ=0 " + ticks).lines.back(), last) << ticks;
  // The table of all territories tells no land kind or protection.
  EXPECT_EQ(run(program() + " bpejFormAll vyber=all druhy=2").status, 1);
  EXPECT_EQ(run(program() + " bpejFormAll vyber=all ochrany=11").status, 1);
  // A window that shows a message exits with 2, whatever the window; the
  // menu's ZE list and a typed code are checked as the menu checks them.
  const DumpResult ze = run(program() + " --territory 789160 bpejForm vyber=ZE");
  EXPECT_EQ(ze.lines.back(), "M\tChyba výběru\tParcely ZE v tabulce BDP neexistují ");
  EXPECT_EQ(ze.status, 2);
  for (const char* args : {" bpejFormAll vyber=ZE", " bpejFormAll lngKodBPEJ=12345"}) {
    const DumpResult empty = run(program() + args);
    ASSERT_FALSE(empty.lines.empty()) << args;
    EXPECT_EQ(empty.lines.back().rfind("M\tChyba výběru\t", 0), 0u) << empty.lines.back();
    EXPECT_EQ(empty.status, 2) << args;
  }
  const DumpResult noCode = run(program() + " --territory 789160 bpejForm lngKodBPEJ=12345");
  EXPECT_EQ(noCode.lines.back(), "M\tChyba výběru\tKód BPEJ v tabulce BDP neexistuje ");
  EXPECT_EQ(noCode.status, 2);
  // All territories: no territory needed; the store's newest date.
  const DumpResult all = run(program() + " bpejFormAll lngKodBPEJ=83401");
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(all.lines[0], "C\tSoupis všech parcel ze všech KÚ se zadaným kódem BPEJ  83401");
  // No district over rows of every territory.
  EXPECT_EQ(all.lines[1], "B\tDatum\t5.11.2021");
  EXPECT_EQ(all.lines[2], "A1\tL\tL\tR\tL\tL\tL");
  EXPECT_EQ(all.lines[5].rfind("1\t@789160\t428\t5951\t83401\t", 0), 0u) << all.lines[5];
  EXPECT_EQ(all.lines.back(), "4\t3\t\t20133\t\t\t");
  EXPECT_EQ(run(program() + " bpejFormAll vyber=XY").status, 1);
}

// The LV comparison over a store of the generator's two versions of one
// territory (build-store --new and --add): the changes of an LV of the
// change list as the grids show them, with their marks.
class WindowDumpComparison : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = programFolder("velan-window-dump-cmp-");
    built_ = true;
    for (int v : {1, 2}) {
      velan::vfkgen::Options o;
      o.out = (dir_ / ("v" + std::to_string(v) + ".vfk")).string();
      o.territories = 1;
      o.parcels = 300;
      o.seed = 3;
      o.version = v;
      const auto r = velan::vfkgen::generate(o);
      if (v == 2) changes_ = r.changes;
      built_ = built_ && buildStore(dir_, v == 1 ? "--new" : "--add", o.out);
    }
    // The territory and its two versions as the version dialog shows them.
    for (const auto& e : fs::directory_iterator(dir_ / "root" / "data")) {
      const std::string name = e.path().filename().string();
      if (e.is_directory() && name.size() == 6) territory_ = name;
    }
    for (const auto& e : fs::directory_iterator(dir_ / "root" / "data" / territory_)) {
      const std::string name = e.path().filename().string();
      if (name.front() == 't' && name.size() > 7)
        dates_.push_back(name.substr(5, 2) + "." + name.substr(3, 2) + "." + name.substr(1, 2));
    }
    std::sort(dates_.begin(), dates_.end(), [](const std::string& a, const std::string& b) {
      return a.substr(6) + a.substr(3, 2) + a.substr(0, 2) < b.substr(6) + b.substr(3, 2) + b.substr(0, 2);
    });
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override {
    ASSERT_TRUE(built_);
    ASSERT_EQ(dates_.size(), 2u);
  }
  static std::string args(const std::string& rest) {
    return "--program-dir " + (dir_ / "prog").string() + " --territory " + territory_ + " --versions " + dates_[0] +
           " " + dates_[1] + " " + rest;
  }
  static inline fs::path dir_;
  static inline bool built_ = false;
  static inline std::string territory_;
  static inline std::vector<std::string> dates_;
  static inline std::vector<std::string> changes_;
};

TEST_F(WindowDumpComparison, TheChangesOfAnLvWithTheirMarks) {
  std::string lv, before;
  for (const std::string& c : changes_) {
    const auto f = fields(c);
    if (f[1] == "share-change") {
      lv = f[2].substr(f[2].rfind(' ') + 1);
      before = f[3].substr(0, f[3].find("->"));
    }
  }
  ASSERT_FALSE(lv.empty());
  const DumpResult r = run(args("frmHorNkn lngCisloLV=" + lv));
  ASSERT_EQ(r.status, 0);
  ASSERT_GT(r.lines.size(), 10u);
  EXPECT_EQ(r.lines[0], "C\tVýpis změn údajů v listu vlastnictví -  Srovnání verzí " + dates_[0] + " a " + dates_[1]);
  EXPECT_EQ(r.lines[4], "B\tListVlast\t" + lv);
  // Grid 1: the two shares of version 1, "-----", the two of version 2,
  // each record behind the blank mark of a changed pair; the owners of
  // version 1 are links ("@"), those of version 2 are not.
  std::vector<std::vector<std::string>> g1;
  bool in = false;
  for (const auto& l : r.lines) {
    if (l == "G1" || l == "G2" || l.rfind("A", 0) == 0) {
      in = l == "G1";
      continue;
    }
    if (in) g1.push_back(fields(l));
  }
  ASSERT_EQ(g1.size(), 6u);
  EXPECT_EQ(g1[3][2], "-----");
  for (int row : {1, 2}) EXPECT_EQ(g1[static_cast<std::size_t>(row)][2].substr(0, 2), "@ ");
  for (int row : {4, 5}) EXPECT_EQ(g1[static_cast<std::size_t>(row)][2].substr(0, 1), " ");
  const auto shares = fields(before.replace(before.find(','), 1, "\t"));
  EXPECT_EQ(g1[1][4] + "," + g1[2][4], shares[0] + "," + shares[1]);
  EXPECT_EQ(g1[4][4] + "," + g1[5][4], "3/4,1/4");
  // An LV of neither version.
  const DumpResult missing = run(args("frmHorNkn lngCisloLV=999999"));
  EXPECT_EQ(missing.status, 2);
  ASSERT_EQ(missing.lines.size(), 1u);
  EXPECT_EQ(fields(missing.lines[0]).back(), "LV neexistuje ani v jednom z obou KU.");
}

// Every comparison of "Časové horizonty" without --versions answers as its
// command answers when two versions are not chosen: the message alone,
// exit 2.
TEST_F(WindowDumpComparison, EveryComparisonWithoutTwoVersionsSaysSo) {
  for (const char* window :
       {"frmHorPar", "frmHorBpej", "frmHorVla order=1", "frmHorZm", "frmHorNkn lngCisloLV=1", "frmHorVbr"}) {
    SCOPED_TRACE(window);
    const DumpResult r = run("--program-dir " + (dir_ / "prog").string() + " --territory " + territory_ + " " + window);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.lines, std::vector<std::string>{"M\tInformační systém VELAN-KN\tNejsou vybrána 2 katastrální území"});
  }
}

// The easement comparison: its caption, boxes without the LV, and its one
// grid (4) with the removed easements above "-----" behind "+" and the
// added ones below it behind "-".
TEST_F(WindowDumpComparison, TheEasementsThatDifferWithTheirMarks) {
  const DumpResult r = run(args("frmHorVbr"));
  ASSERT_EQ(r.status, 0);
  ASSERT_GT(r.lines.size(), 8u);
  EXPECT_EQ(r.lines[0], "C\tVýpis změn věcných břemen -  Srovnání verzí " + dates_[0] + " a " + dates_[1]);
  EXPECT_EQ(r.lines[1].rfind("B\tOkres\t", 0), 0u);
  EXPECT_EQ(r.lines[2].rfind("B\tKatUzTxt\t" + territory_, 0), 0u);
  EXPECT_EQ(r.lines[4], "B\tLVText\t Omezení vlastnického práva");
  EXPECT_EQ(r.lines[5], "A4\tL\tL\tL\tL\tL\tL");
  ASSERT_EQ(r.lines[6], "G4");
  EXPECT_EQ(r.lines[7], "0\t Typ vztahu\tJiné právo pro\tJiné právo pro\tJiné právo k\tJiné právo k\t");
  int block = 1, plus = 0, minus = 0;
  for (std::size_t i = 8; i < r.lines.size(); ++i) {
    const auto f = fields(r.lines[i]);
    if (f.size() > 2 && f[2] == "-----") block = 2;
    if (f.size() > 1 && f[1].size() > 3 && f[1].substr(1, 3) == "*  ") {
      EXPECT_EQ(f[1].substr(0, 1), block == 1 ? "+" : (f[1][0] == ' ' ? " " : "-")) << r.lines[i];
      plus += f[1][0] == '+';
      minus += f[1][0] == '-';
    }
  }
  EXPECT_EQ(block, 2);
  int added = 0, removed = 0;
  for (const std::string& c : changes_) {
    added += fields(c)[1] == "easement-added";
    removed += fields(c)[1] == "easement-removed";
  }
  EXPECT_GE(minus, added);
  EXPECT_GE(plus, removed);
}

}  // namespace

// A generated store whose common tables or all-territory tables are missing
// or damaged, as a script finds it: window-dump runs the program's start-up,
// so a store that the program would run without a database stops every
// window with the start-up's message (exit 2); a window over all
// territories whose table is missing names it.
class DamagedStoreDump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = programFolder("velan-damaged-dump-");
    const fs::path vfk = dir_ / "gen.vfk";
    const std::string gen = (kBin / "vfkgen").string() + " --out " + vfk.string() + " --truth " + vfk.string() +
                            ".truth --territories 1 --parcels 30 --seed 5 >/dev/null 2>&1";
    built_ = std::system(gen.c_str()) == 0 && buildStore(dir_, "--new", vfk);
    std::ifstream truth(vfk.string() + ".truth");
    for (std::string l; std::getline(truth, l);)
      if (l.rfind("KU\t", 0) == 0) ku_ = fields(l)[1];
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override {
    ASSERT_TRUE(built_);
    ASSERT_FALSE(ku_.empty());
  }
  static fs::path data() { return dir_ / "root" / "data"; }
  static DumpResult dump(const std::string& window) {
    const bool all = window.rfind("bpejFormAll", 0) == 0 || window.rfind("vlaFormAll", 0) == 0;
    return run("--program-dir " + (dir_ / "prog").string() + (all ? "" : " --territory " + ku_) + " " + window);
  }

  static inline fs::path dir_;
  static inline bool built_ = false;
  static inline std::string ku_;
};

TEST_F(DamagedStoreDump, AMissingOrDamagedCodeTableStopsEveryWindowWithTheStartUpMessage) {
  const char* const windows[] = {"psum", "frmSoupBud", "frmSoupJed intTyp=2", "bpejFormAll vyber=all"};
  const std::string advice =
      "\\nProgram poběží bez databáze; obnovte adresář DATA ze zálohy.";
  for (const char* w : windows) {
    const DumpResult whole = dump(w);
    EXPECT_EQ(whole.status, 0) << w;
    for (const std::string& l : whole.lines)
      EXPECT_EQ(l.find("Program poběží"), std::string::npos) << w << ": " << l;
  }
  // Each table removed, and the parts of municipalities spoilt in each way
  // a table file can be: no window fills anything from it.
  struct Case {
    int table;
    std::function<void(std::string&)> spoil;  // none: the file removed
    std::string damage;                       // the start of the message after "M\tChyba VELAN\t"
  };
  const std::string damaged = "Soubor tabulky {file} je poškozen: ";
  const std::vector<Case> cases = {
      {16, {}, "Soubor {file} neexistuje."},
      {18, {}, "Soubor {file} neexistuje."},
      {19, {}, "Soubor {file} neexistuje."},
      {20, {}, "Soubor {file} neexistuje."},
      {21, {}, "Soubor {file} neexistuje."},
      {19, [](std::string& b) { b.assign(b.size(), '\0'); }, damaged + "hlavička neuvádí žádné záznamy"},
      {19, [](std::string& b) { b.resize(b.size() - 5); }, damaged + "záznamy jsou kratší"},
      {19, [](std::string& b) { b.clear(); }, damaged + "chybí hlavička tabulky"},
      {19, [](std::string& b) { b += std::string(12, '\x01'); }, damaged},
      {19, [](std::string& b) { b.replace(4, 4, "\xff\xff\xff\x7f"); }, damaged + "záznamy jsou kratší"},
  };
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.table);
    const fs::path file = data() / n / ("tt" + n + ".dat");
    const std::string bytes = velan::testing::readWholeFile(file);
    std::string spoilt = bytes;
    if (c.spoil) c.spoil(spoilt);
    else fs::remove(file);
    if (c.spoil) std::ofstream(file, std::ios::binary | std::ios::trunc) << spoilt;
    std::string expected = "M\tChyba VELAN\t" + c.damage;
    expected.replace(expected.find("{file}"), 6, file.string());
    // The windows of a case run side by side.
    std::vector<std::future<DumpResult>> runs;
    for (const char* w : windows) runs.push_back(std::async(std::launch::async, [w] { return dump(w); }));
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const char* w = windows[k];
      const DumpResult r = runs[k].get();
      EXPECT_EQ(r.status, 2) << file << " " << w;
      ASSERT_EQ(r.lines.size(), 1u) << file << " " << w << ": " << (r.lines.empty() ? "" : r.lines.front());
      EXPECT_EQ(r.lines[0].rfind(expected, 0), 0u) << r.lines[0];
      EXPECT_EQ(r.lines[0].substr(r.lines[0].size() - advice.size()), advice) << r.lines[0];
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
}

// The report's work files lie in the program's data folder, which every
// user writes, and are made there without a name: a link to another user's
// private file, a named pipe or a link to /dev/zero planted under the line
// file's or the page file's name is neither read nor waited on nor removed,
// and "Statistika parcel v KÚ" prints as ever. Each run is ended after two
// minutes, so a regression fails rather than hangs.
TEST_F(DamagedStoreDump, WhatIsPlantedUnderTheReportsWorkFilesNamesIsLeftAlone) {
  const fs::path scratch = dir_ / "prog" / "data";
  fs::create_directories(scratch);
  const fs::path secret = dir_ / "cizi.txt";
  std::ofstream(secret, std::ios::binary) << "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n";
  ASSERT_EQ(::chown(secret.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const fs::path pdf = dir_ / "psum.pdf";
  auto print = [&] {
    fs::remove(pdf);
    return velan::testing::runTool("QT_QPA_PLATFORM=offscreen timeout 120 " + (kBin / "window-dump").string() +
                                   " --program-dir " + (dir_ / "prog").string() + " --territory " + ku_ +
                                   " psum pdf=" + pdf.string() + " 2>/dev/null");
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const std::vector<Case> cases = {
      {"a link to another user's file", [&](const fs::path& at) { fs::create_symlink(secret, at); }},
      {"a named pipe", [&](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a link to /dev/zero", [&](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
  };
  for (const Case& c : cases) {
    for (const char* name : {"nahled1.txt", "nahled2.txt"}) {
      fs::remove(scratch / name);
      c.plant(scratch / name);
    }
    const DumpResult r = print();
    EXPECT_EQ(r.status, 0) << c.what;
    for (const std::string& l : r.lines) {
      EXPECT_NE(l.rfind("M\t", 0), 0u) << c.what << ": " << l;
      EXPECT_EQ(l.find("tajny"), std::string::npos) << c.what << ": " << l;
    }
    ASSERT_TRUE(fs::exists(pdf)) << c.what;
    ASSERT_TRUE(velan::testing::requireTool("pdftotext"));
    std::string text;
    for (const std::string& l : velan::testing::runTool("pdftotext " + pdf.string() + " -").lines) text += l + "\n";
    EXPECT_NE(text.find("Statistické údaje o katastrálním území"), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(text.find("tajny"), std::string::npos) << c.what;
    for (const char* name : {"nahled1.txt", "nahled2.txt"})
      EXPECT_TRUE(fs::exists(fs::symlink_status(scratch / name))) << c.what << " " << name;
  }
  EXPECT_EQ(velan::testing::readWholeFile(secret), "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n");
}

TEST_F(DamagedStoreDump, AMissingAllTerritoryTableIsNamed) {
  struct Case {
    const char* window;
    fs::path removed, named;
  };
  const Case cases[] = {
      {"bpejFormAll vyber=all", data() / "5" / "tt.d05", data() / "5" / "tt.d05"},
      {"bpejFormAll vyber=all", data() / "5", data() / "5" / "tt.d05"},
      {"vlaFormAll key=a", data() / "6" / "tt.d06", data() / "6" / "tt.d06"},
  };
  for (const Case& c : cases) {
    const fs::path kept = dir_ / "kept";
    fs::rename(c.removed, kept);
    const DumpResult r = dump(c.window);
    fs::rename(kept, c.removed);
    EXPECT_EQ(r.status, 2) << c.removed;
    const std::string message = "M\tInformační systém VELAN-KN\tSoubor " + c.named.string() + " neexistuje.";
    EXPECT_EQ(r.lines, std::vector<std::string>{message}) << c.removed;
  }
}
