// window-dump --versions D1 D2 of the four comparison lists on a program
// folder whose store holds the generated territory in both versions: each
// window as the menu opens it (caption, boxes, the listing's rows), the owner
// comparison in both orders, and the exit statuses of a missing second
// version and of a bad order.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "compare/bpej_changes.h"
#include "compare/lv_list_changes.h"
#include "compare/owner_changes.h"
#include "compare/parcel_changes.h"
#include "support/generated_store_testing.h"
#include "support/program_store_testing.h"

namespace velan::compare {
namespace {

namespace fs = std::filesystem;

using DumpResult = testing::ToolRun;

DumpResult run(const std::string& args) { return testing::windowDump(args); }

// "yymmdd" as the version dialog shows it: "dd.mm.yy".
std::string shown(const std::string& id) { return id.substr(4, 2) + "." + id.substr(2, 2) + "." + id.substr(0, 2); }

class ComparisonDump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::TwoVersionStore& g = testing::twoVersionStore({600, 11});
    dir_ = testing::programFolder("velan-compare-dump-");
    built_ = testing::buildStore(dir_, "--new", g.dir / "gen1.vfk") && testing::buildStore(dir_, "--add", g.dir / "gen2.vfk");
    args_ = "--program-dir " + (dir_ / "prog").string() + " --territory " + g.ku;
    versions_ = " --versions " + shown(g.built1.version) + " " + shown(g.built2.version);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override { ASSERT_TRUE(built_); }

  // The grid rows of a dump (after "G1" and its caption row).
  static std::vector<std::string> gridRows(const DumpResult& d) {
    const auto g1 = std::find(d.lines.begin(), d.lines.end(), "G1");
    if (g1 == d.lines.end() || g1 + 1 == d.lines.end()) return {};
    return {g1 + 2, d.lines.end()};
  }

  static inline fs::path dir_;
  static inline bool built_ = false;
  static inline std::string args_, versions_;
};

TEST_F(ComparisonDump, EveryComparisonAsTheMenuOpensIt) {
  testing::TwoVersionStore& g = testing::twoVersionStore({600, 11});
  const std::string suffix = shown(g.built1.version) + " a " + shown(g.built2.version);
  const OwnerVersion v1 = ownersOf(g.set1, g.ix1()), v2 = ownersOf(g.set2, g.ix2());
  struct Case {
    std::string window, caption;
    std::size_t rows;
  } cases[] = {
      {"frmHorPar", "Soupis změn údajů o parcelách  -  Srovnání verzí ", SrovnejParcely(g.set1, g.set2, g.lists).rows.size()},
      {"frmHorBpej", "Výpis změn údajů BPEJ - Srovnání verzí ", SrovnejBPEJ(g.set1, g.set2).listing.rows.size()},
      {"frmHorVla order=3", "Výpis změn údajů o vlastnících - srovnání verzí ",
       SrovnejVlastniky(v1, v2, g.typy, kPodleLV).rows.size()},
      {"frmHorVla order=1", "Výpis změn údajů o vlastnících - srovnání verzí ",
       SrovnejVlastniky(v1, v2, g.typy, kPodleJmena).rows.size()},
      {"frmHorZm", "Zjištění rozdílů v listech vlastnictví  -  Srovnání verzí ",
       VypisZmenyLV(ZjistiZmenyLV(g.set1, g.set2), g.set1, g.set2).rows.size()},
  };
  for (const Case& c : cases) {
    const DumpResult d = run(args_ + versions_ + " " + c.window);
    ASSERT_EQ(d.status, 0) << c.window;
    ASSERT_FALSE(d.lines.empty());
    EXPECT_EQ(d.lines[0], "C\t" + c.caption + suffix) << c.window;
    EXPECT_EQ(d.lines[3], "B\tKatUzTxt\t" + g.ku + "    " + d.lines[3].substr(d.lines[3].rfind(' ') + 1));
    const auto rows = gridRows(d);
    EXPECT_EQ(rows.size(), c.rows) << c.window;
    EXPECT_GT(rows.size(), 0u) << c.window;
  }
  // The two orders: the same rows, by LV and by name.
  EXPECT_NE(gridRows(run(args_ + versions_ + " frmHorVla order=3")), gridRows(run(args_ + versions_ + " frmHorVla order=1")));
}

TEST_F(ComparisonDump, ExitStatuses) {
  const DumpResult one = run(args_ + " frmHorPar");
  EXPECT_EQ(one.status, 2);
  EXPECT_TRUE(std::any_of(one.lines.begin(), one.lines.end(), [](const std::string& l) {
    return l.starts_with("M\t") && l.ends_with("\tNejsou vybrána 2 katastrální území");
  }));
  EXPECT_EQ(run(args_ + versions_ + " frmHorVla order=2").status, 1);
  EXPECT_EQ(run(args_ + versions_ + " frmHorZm x=1").status, 1);
}

}  // namespace
}  // namespace velan::compare
