// build-store over a store of territories that the program cannot read
// whole (its imported code lists emptied, the folder of a common table
// gone), as a script runs it: the start-up says the database is damaged
// and advises the backup, not founding it anew; an addition is refused
// before it changes anything (exit 1); a new database asks, naming how
// many territories go, and "ne" keeps everything (exit 1); "ano" founds
// it anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/program_store_testing.h"
#include "support/swapped_folder.h"

namespace {

namespace fs = std::filesystem;

// The generator's two versions of two territories in a store, built once.
struct Built {
  fs::path dir = velan::testing::programFolder("velan-unread-store-base-");
  bool ok = velan::testing::buildGeneratedVersions(dir, "--territories 2 --parcels 30 --seed 5", 2);
  ~Built() { fs::remove_all(dir); }
};

const Built& built() {
  static const Built b;
  return b;
}

struct Case {
  const char* name;
  std::function<void(const fs::path& data)> damage;
  std::string (*said)(const fs::path& data);
};

const Case kCases[] = {
    {"the imported code lists emptied", [](const fs::path& data) { fs::resize_file(data / "cisel1.dat", 0); },
     [](const fs::path& data) {
       return "Soubor číselníků " + (data / "cisel1.dat").string() +
              " je poškozen: je prázdný, ačkoli databáze obsahuje katastrální území.";
     }},
    {"the folder of the right types gone", [](const fs::path& data) { fs::remove_all(data / "16"); },
     [](const fs::path& data) { return "Soubor " + (data / "16" / "tt16.dat").string() + " neexistuje."; }},
};

}  // namespace

TEST(UnreadStore, AnAdditionIsRefusedAndANewDatabaseAsksWithTheCountOfTerritories) {
  ASSERT_TRUE(built().ok);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = velan::testing::newTempFolder("velan-unread-store-");
    const fs::path data = dir / "root" / "data";
    fs::copy(built().dir / "root", dir / "root", fs::copy_options::recursive);
    fs::create_directories(dir / "prog");
    std::ofstream(dir / "prog" / "cesty.dat", std::ios::binary) << (dir / "root").string() << "\r\n";
    c.damage(data);
    const auto before = velan::testing::treeOf(data);
    auto run = [&](const std::string& args) {
      const velan::testing::ToolRun r = velan::testing::runTool((velan::testing::binFolder() / "build-store").string() +
                                                                " --program-dir " + (dir / "prog").string() + " " +
                                                                args + " 2>&1");
      std::string out = "exit " + std::to_string(r.status) + "\n";
      for (const std::string& line : r.lines) out += line + "\n";
      return out;
    };
    const std::string damaged = "[Chyba VELAN] " + c.said(data) +
                                "\nProgram poběží bez databáze; obnovte adresář DATA ze zálohy.\n";

    std::string out = run("--add " + (built().dir / "v2.vfk").string());
    EXPECT_EQ(out.rfind("exit 1\n" + damaged, 0), 0u) << out;
    EXPECT_NE(out.find("[Chyba importu] Katastrální území nelze přidat: databázi nelze celou přečíst.\n" + c.said(data) +
                       "\nObnovte adresář DATA ze zálohy.\nDatabáze zůstala beze změny.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(velan::testing::treeOf(data), before);

    out = run("--new " + (built().dir / "v2.vfk").string() + " --answer ne");
    EXPECT_EQ(out, "exit 1\n" + damaged +
                       "[Založení nové databáze] opravdu chcete smazat všechna data a založit novou databázi?\n"
                       "Počet katastrálních území, která budou smazána: 2.\n  -> Storno\nImport neproběhl.\n");
    EXPECT_EQ(velan::testing::treeOf(data), before);

    out = run("--new " + (built().dir / "v2.vfk").string() + " --answer ano");
    EXPECT_EQ(out.rfind("exit 0\n", 0), 0u) << out;
    EXPECT_NE(out.find("uložená katastrální území: 2\n"), std::string::npos) << out;
    fs::remove_all(dir);
  }
}
