#include "store/catalogue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>

#include "platform/reading.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "support/other_user.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

class CatalogueTest : public ::testing::Test {
 protected:

  void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  void version(const std::string& code, const std::string& id) { testing::writeEmptyVersion(data_, std::stoll(code), id); }
  // Territory table: rows of (code, municipality, name).
  void territories(const std::vector<std::array<std::string, 3>>& rows) {
    testing::Rows r;
    for (const auto& row : rows) r.push_back({row[0], row[1], row[2], ""});
    testing::writeCommonTable(data_, 18, testing::makeTable(r));
  }
  std::string read(const std::string& name) {
    return platform::cp1250ToUtf8(platform::readFile(velan::platform::Location(data_ / name)));
  }

  testing::TempFolder temp_;
  fs::path data_ = temp_.path();
};

TEST(VersionText, FormsOfAnId) {
  EXPECT_EQ(versionText("090715"), "15.07.09");
  EXPECT_EQ(versionText(""), "..");
  EXPECT_EQ(versionIdFromText("01.03.09"), "090301");
  EXPECT_EQ(versionIdFromText("0103.09"), "");
  EXPECT_EQ(versionIdFromText(""), "");
  EXPECT_EQ(reportDate("090715"), "15.7.2009");
  EXPECT_EQ(reportDate("081201"), "1.12.2008");
  EXPECT_EQ(reportDate("090705"), "5.7.2009");
  EXPECT_EQ(reportDate(""), "..20");
}

TEST(VersionText, QueryFileNames) {
  EXPECT_EQ(queryFileVersion("t090301789160.out"), "090301");
  EXPECT_EQ(queryFileVersion("t789160.out"), "");
  EXPECT_EQ(queryFileVersion("s090301789160.sek"), std::nullopt);
  EXPECT_EQ(queryFileVersion("t090301789160.OUT"), std::nullopt);
  EXPECT_EQ(queryFileVersion("tab123789160.out"), std::nullopt);
}

TEST_F(CatalogueTest, NewestVersionOfAFolder) {
  version("789160", "081201");
  version("789160", "090715");
  version("789160", "090301");
  auto n = findNewestVersion(velan::platform::Location(data_ / "789160"));
  EXPECT_EQ(n.status, NewestVersion::Found);
  EXPECT_EQ(n.id, "090715");
  EXPECT_EQ(findNewestVersion(velan::platform::Location(data_ / "111111")).status, NewestVersion::NoFolder);
  fs::create_directories(data_ / "222222");
  EXPECT_EQ(findNewestVersion(velan::platform::Location(data_ / "222222")).status, NewestVersion::NoVersion);
  // The last day of the 1990s compares greater than any id of the 2000s.
  version("789160", "991231");
  EXPECT_EQ(findNewestVersion(velan::platform::Location(data_ / "789160")).id, "991231");
}

TEST_F(CatalogueTest, UndatedFileNeverOutranksDatedVersions) {
  touch(data_ / "789160" / "t789160.out");
  auto n = findNewestVersion(velan::platform::Location(data_ / "789160"));
  EXPECT_EQ(n.status, NewestVersion::Found);
  EXPECT_EQ(n.id, "");  // only the undated version: it is taken
  version("789160", "090301");
  n = findNewestVersion(velan::platform::Location(data_ / "789160"));
  EXPECT_EQ(n.id, "090301");
  std::vector<std::string> ids;
  ASSERT_TRUE(ZjistiVerze(velan::platform::Location(data_ / "789160"), ids));
  EXPECT_EQ(ids, std::vector<std::string>{"090301"});
  EXPECT_EQ(PoslVerzeSlozky(velan::platform::Location(data_ / "789160")), "090301");
}

TEST_F(CatalogueTest, ListsOfVersions) {
  version("789160", "090715");
  version("789160", "081201");
  version("600001", "090301");
  version("600001", "081201");
  touch(data_ / "600001" / "readme.txt");
  std::vector<std::string> ids;
  ASSERT_TRUE(ZjistiVerze(velan::platform::Location(data_ / "789160"), ids));
  EXPECT_EQ(ids, (std::vector<std::string>{"081201", "090715"}));
  EXPECT_FALSE(ZjistiVerze(velan::platform::Location(data_ / "999999"), ids));
  EXPECT_TRUE(ids.empty());
  std::vector<std::string> all{"keep"};
  ASSERT_TRUE(ZjistiVsechnyVerze(testing::heldOpen(data_), all));
  EXPECT_EQ(all, (std::vector<std::string>{"081201", "090301", "090715"}));
}

TEST_F(CatalogueTest, AllTerritoryTables) {
  touch(data_ / "5" / "tt090301.d05");
  touch(data_ / "5" / "tt090715.d05");
  EXPECT_EQ(GetLastDateAll(velan::platform::Location(data_ / "5")), "090715");
  std::string v;
  EXPECT_TRUE(VyberPoslVerziAll(velan::platform::Location(data_), 5, v));
  EXPECT_EQ(v, "090715");
  touch(data_ / "5" / "tt.d05");
  EXPECT_EQ(GetLastDateAll(velan::platform::Location(data_ / "5")), "");
  EXPECT_TRUE(VyberPoslVerziAll(velan::platform::Location(data_), 5, v));
  EXPECT_EQ(v, "");
  fs::create_directories(data_ / "6");
  touch(data_ / "6" / "other.dat");
  EXPECT_EQ(GetLastDateAll(velan::platform::Location(data_ / "6")), "000000");
  v = "x";
  EXPECT_FALSE(VyberPoslVerziAll(velan::platform::Location(data_), 6, v));
  EXPECT_EQ(v, "");
}

TEST_F(CatalogueTest, VersionListWrittenAndRead) {
  territories({{{"600001", "1", "Alfa"}}, {{"789160", "2", "Beta"}}, {{"700000", "3", "Gama"}}});
  version("789160", "090715");
  version("789160", "081201");
  version("600001", "090301");
  fs::create_directories(data_ / "700000");  // no version: no line
  version("555555", "090301");               // not in the territory table: no line
  VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")), "600001 090301\r\n789160 090715\r\n");
  VersionMap m{{"x", "y"}};
  ASSERT_TRUE(CtiSznKU(velan::platform::Location(data_), m));
  EXPECT_EQ(m, (VersionMap{{"600001", "090301"}, {"789160", "090715"}}));
  EXPECT_EQ(NajdiPoslVerzi(velan::platform::Location(data_ / "verzeKU.txt")), "090715");  // name matched without case
}

// A territory whose folder or version file is a link cannot be read: its
// newest version cannot be told, so the list keeps the entry it had for it
// (none when it had none) and the territory is named with why.
TEST_F(CatalogueTest, VersionListKeepsTheEntryOfATerritoryThatCannotBeRead) {
  territories({{{"600001", "1", "Alfa"}}, {{"789160", "2", "Beta"}}, {{"700000", "3", "Gama"}}});
  version("600001", "090301");
  // 789160: a folder elsewhere behind a link; 700000: its newest version
  // file a link.
  const fs::path elsewhere = temp_.path() / "jinde";
  touch(elsewhere / "789160" / "t090801789160.out");
  fs::create_directory_symlink(elsewhere / "789160", data_ / "789160");
  version("700000", "090101");
  touch(elsewhere / "t090901700000.out");
  fs::create_symlink(elsewhere / "t090901700000.out", data_ / "700000" / "t090901700000.out");
  std::ofstream(data_ / "VerzeKU.txt") << "789160 090715\r\n700000 090901\r\n600001 080101\r\n";
  std::vector<LeftOut> leftOut;
  VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed), &leftOut);
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")),
            "600001 090301\r\n700000 090901\r\n789160 090715\r\n");
  ASSERT_EQ(leftOut.size(), 2u);
  EXPECT_EQ(leftOut[0].code, "700000");
  EXPECT_EQ(leftOut[0].why,
            *territoryLinkText(velan::platform::Location(data_ / "700000" / "t090901700000.out"), "Soubor"));
  EXPECT_EQ(leftOut[1].code, "789160");
  EXPECT_EQ(leftOut[1].why, *territoryLinkText(velan::platform::Location(data_ / "789160"), "Adresář"));
  // Without an entry of its own the territory gets none.
  std::ofstream(data_ / "VerzeKU.txt") << "600001 080101\r\n";
  VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")), "600001 090301\r\n");
}

// What stands where a territory keeps its folder or a version file, if it
// is not that, leaves the territory out, said as what it is. The territory
// is listed among the territory folders, its versions are none.
TEST_F(CatalogueTest, AnEntryOfAnotherKindLeavesTheTerritoryOut) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> damage;
    std::string why;  // after the territory folder's path: of the lower-case reason
  };
  const std::string q = "t090301789160.out", i = "s090301789160.sek";
  const Case cases[] = {
      {"a named pipe in place of a query file",
       [&](const fs::path& f) { fs::remove(f / q), ::mkfifo((f / q).c_str(), 0644); },
       "místo souboru {}/" + q + " je pojmenovaná roura; není to obyčejný soubor."},
      {"a folder in place of a section index",
       [&](const fs::path& f) { fs::remove(f / i), fs::create_directory(f / i); },
       "místo souboru {}/" + i + " je adresář; není to obyčejný soubor."},
      {"a file in place of the folder",
       [](const fs::path& f) { fs::remove_all(f), std::ofstream(f) << "x"; },
       "místo adresáře {} je soubor; není to adresář."},
      {"a named pipe in place of the folder",
       [](const fs::path& f) { fs::remove_all(f), ::mkfifo(f.c_str(), 0644); },
       "místo adresáře {} je pojmenovaná roura; není to adresář."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = data_ / "789160";
    fs::remove_all(folder);
    version("789160", "090301");
    version("789160", "090715");
    c.damage(folder);
    std::string why = c.why;
    why.replace(why.find("{}"), 2, folder.string());
    EXPECT_EQ(territoryFolders(velan::platform::Location(data_)), std::vector<std::string>{"789160"});
    const TerritoryVersions small = readTerritory(velan::platform::Location(data_), "789160", false, VersionCheck::Placed);
    EXPECT_EQ(small.leftOut, why);
    EXPECT_TRUE(small.ids.empty());
    const TerritoryVersions capital = readTerritory(velan::platform::Location(data_), "789160", true, VersionCheck::Placed);
    EXPECT_EQ(capital.leftOut, platform::toUpper(why.substr(0, 1)) + why.substr(1));
  }
  // Whole, the territory is read with both its versions.
  fs::remove_all(data_ / "789160");
  version("789160", "090301");
  version("789160", "090715");
  const TerritoryVersions whole = readTerritory(velan::platform::Location(data_), "789160", true, VersionCheck::Placed);
  EXPECT_EQ(whole.leftOut, "");
  EXPECT_EQ(whole.ids, (std::vector<std::string>{"090301", "090715"}));
}

// Only a version that reads whole with its section index is a version: a
// stray or damaged query file, and a section index whose query file is
// gone, is a version that is not whole. It is named with why and never
// counted, nor taken for the newest; the territory is served from its whole
// versions.
// A version file that the user may not open says nothing of the version:
// the territory is left out with the right that is missing, never listed
// with a whole version named as not whole (which a deletion would then
// remove or pass over as the one to keep).
TEST_F(CatalogueTest, AVersionFileTheUserMayNotOpenLeavesTheTerritoryOutNotTheVersionNotWhole) {
  const std::string code = "789160";
  version(code, "090301");
  version(code, "090715");
  fs::permissions(data_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(data_ / code, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  for (const char* name : {"t090715789160.out", "s090715789160.sek"}) {
    SCOPED_TRACE(name);
    for (const char* each : {"t090715789160.out", "s090715789160.sek"})
      fs::permissions(data_ / code / each, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::permissions(data_ / code / name, fs::perms::owner_read | fs::perms::owner_write);
    const std::string said = velan::testing::asOtherUser([&] {
      const TerritoryVersions t = readTerritory(platform::Location(data_), code, true, VersionCheck::Placed);
      std::string out = t.leftOut + "|";
      for (const std::string& id : t.ids) out += id + " ";
      for (const TerritoryVersions::Incomplete& v : t.incomplete) out += "incomplete " + v.why;
      return out;
    });
    EXPECT_EQ(said.find("incomplete"), std::string::npos) << said;
    EXPECT_TRUE(said.starts_with("Soubor " + (data_ / code / name).string() + " nelze otevřít: chybí právo čtení"))
        << said;
    EXPECT_TRUE(said.ends_with("|")) << said;
  }
}

// A list of versions that cannot be made says why: the territory table
// missing, or damaged.
TEST_F(CatalogueTest, AListOfVersionsNotMadeSaysWhy) {
  version("789160", "090301");
  const platform::Folder data = testing::heldOpen(data_);
  std::string why;
  EXPECT_FALSE(ZapisSeznamKU(data, 1, nullptr, &why));
  EXPECT_NE(why.find((data_ / "18" / "tt18.dat").string()), std::string::npos) << why;
  territories({{"789160", "550680", "Saladín"}});
  fs::resize_file(data_ / "18" / "tt18.dat", 4);
  why.clear();
  EXPECT_FALSE(ZapisSeznamKU(data, 1, nullptr, &why));
  EXPECT_NE(why.find("je poškozen"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(data_ / "SeznamKU.txt"));
}

TEST_F(CatalogueTest, OnlyAWholeVersionIsAVersion) {
  struct Case {
    const char* what;
    std::string id;  // of the version not whole
    std::function<void(const fs::path& folder)> damage;
    std::string why;  // "{}" the folder
  };
  const std::string code = "789160";
  auto bytes = [](const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary) << b; };
  const Case cases[] = {
      {"random bytes newer than every version, without an index", "190101",
       [&](const fs::path& f) { bytes(f / "t190101789160.out", std::string("\x93\x11\xfe\x07random", 10)); },
       "Soubor {}/t190101789160.out je poškozen: na bajtu 1 není kód sekce (1 až 14), ale 134091155: verze "
       "01.01.19 není celá."},
      {"an old version whose query file is gone, its index kept", "090301",
       [&](const fs::path& f) { fs::remove(f / ("t090301" + code + ".out")); },
       "Soubor {}/t090301789160.out neexistuje, ale jeho index sekcí s090301789160.sek v adresáři zůstal: verze "
       "01.03.09 není celá."},
      {"the newest query file cut short: the index places a section past its end", "090715",
       [&](const fs::path& f) { fs::resize_file(f / ("t090715" + code + ".out"), 2); },
       "Soubor {}/t090715789160.out je poškozen: končí před sekcí PAR, kterou uvádí index sekcí: verze 15.07.09 "
       "není celá."},
      {"the newest version's index cut short", "090715",
       [&](const fs::path& f) { fs::resize_file(f / ("s090715" + code + ".sek"), 100); },
       "Index sekcí {}/s090715789160.sek je poškozen: má 100 bajtů místo 124: verze 15.07.09 není celá."},
      {"an undated index whose query file is gone", "",
       [&](const fs::path& f) { bytes(f / "s789160.sek", "x"); },
       "Soubor {}/t789160.out neexistuje, ale jeho index sekcí s789160.sek v adresáři zůstal: verze bez data není "
       "celá."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = data_ / code;
    fs::remove_all(folder);
    version(code, "090301");
    version(code, "090715");
    c.damage(folder);
    std::string why = c.why;
    why.replace(why.find("{}"), 2, folder.string());
    std::vector<std::string> whole{"090301", "090715"};
    std::erase(whole, c.id);
    const TerritoryVersions t = readTerritory(velan::platform::Location(data_), code, true, VersionCheck::Placed);
    EXPECT_EQ(t.leftOut, "");
    EXPECT_EQ(t.ids, whole);
    ASSERT_EQ(t.incomplete.size(), 1u);
    EXPECT_EQ(t.incomplete[0].id, c.id);
    EXPECT_EQ(t.incomplete[0].why, why);
    EXPECT_EQ(readTerritory(velan::platform::Location(data_), code, false, VersionCheck::Placed).incomplete[0].why,
              platform::toLower(why.substr(0, 1)) + why.substr(1));
    // Every list of the versions takes the whole ones and names the other.
    std::vector<std::string> all;
    std::vector<LeftOut> named;
    std::vector<std::string> incomplete;
    ASSERT_TRUE(ZjistiVsechnyVerze(testing::heldOpen(data_), all, &named, &incomplete));
    EXPECT_EQ(all, whole);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].code, code);
    EXPECT_EQ(named[0].why, why);
    EXPECT_EQ(incomplete, c.id.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.id});
    territories({{{code, "1", "Beta"}}});
    VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed));
    EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")), code + " " + whole.back() + "\r\n");
  }
}

// A version is whole when the windows' load accepts it: what deletes
// versions, or lists them to be deleted, reads each version whole
// (VersionCheck::Loaded) and finds what only the load finds: a block
// damaged inside while every section starts where its index says, and
// another territory's version under this territory's name, with its index
// or without it. Placed, which reads no block, takes those for whole; both
// take a version whose query file is gone, its index kept, for one that
// is not.
TEST_F(CatalogueTest, WhatTheLoadRefusesIsNotWholeReadWhole) {
  const std::string code = "789160";
  const fs::path folder = data_ / code;
  // Versions whose parcels name `named`, the newest of 15.07.09.
  auto parcels = [&](const std::string& id, std::int64_t named) {
    Table par;
    par.dimension(col::PAR::KATUZE_KOD, 3);
    for (int r = 1; r <= 3; ++r) {
      par.at(col::PAR::ID, r) = std::to_string(1000 + r);
      par.at(col::PAR::KATUZE_KOD, r) = std::to_string(named);
    }
    std::vector<testing::Section> sections{{table_no::PAR, par}};
    for (int c = 2; c <= kLastSectionCode; ++c)
      if (sectionWrittenWhenEmpty(c)) sections.push_back({c, Table::emptyTable()});
    return testing::writeVersion(data_, std::stoll(code), id, sections);
  };
  struct Case {
    const char* what;
    std::string id;  // of the version not whole
    std::function<void()> damage;
    std::string why;  // "{}" the folder
    bool placed;      // Placed finds it too
  };
  const Case cases[] = {
      {"bytes overwritten inside the newest version, its index kept", "090715",
       [&] {
         // The length of the first parcel's first field.
         std::fstream f(folder / "t090715789160.out", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4 + 8);
         f.write("XXXXXXXX", 8);
       },
       "Soubor {}/t090715789160.out je poškozen: sekce PAR je poškozena nebo neúplná: verze 15.07.09 není celá.",
       false},
      {"another territory's version copied in under a newer date, with its index", "190101",
       [&] { parcels("190101", 789151); },
       "Soubor {}/t190101789160.out je poškozen: je to verze katastrálního území 789151 (záznam 1 sekce PAR), ne "
       "789160: verze 01.01.19 není celá.",
       false},
      {"the same without its index", "190101",
       [&] { fs::remove(parcels("190101", 789151).sectionIndex); },
       "Soubor {}/t190101789160.out je poškozen: je to verze katastrálního území 789151 (záznam 1 sekce PAR), ne "
       "789160: verze 01.01.19 není celá.",
       false},
      {"the newest version's query file gone, its index kept", "090715",
       [&] { fs::remove(folder / "t090715789160.out"); },
       "Soubor {}/t090715789160.out neexistuje, ale jeho index sekcí s090715789160.sek v adresáři zůstal: verze "
       "15.07.09 není celá.",
       true},
  };
  territories({{{code, "1", "Beta"}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    parcels("090301", 789160);
    parcels("090715", 789160);
    c.damage();
    std::string why = c.why;
    why.replace(why.find("{}"), 2, folder.string());
    std::vector<std::string> whole{"090301", "090715", "190101"};
    std::erase(whole, c.id);
    if (c.id != "190101") whole.pop_back();
    const TerritoryVersions loaded =
        readTerritory(velan::platform::Location(data_), code, true, VersionCheck::Loaded);
    EXPECT_EQ(loaded.leftOut, "");
    EXPECT_EQ(loaded.ids, whole);
    ASSERT_EQ(loaded.incomplete.size(), 1u);
    EXPECT_EQ(loaded.incomplete[0].id, c.id);
    EXPECT_EQ(loaded.incomplete[0].why, why);
    const TerritoryVersions placed = readTerritory(velan::platform::Location(data_), code, true, VersionCheck::Placed);
    EXPECT_EQ(placed.incomplete.size(), c.placed ? 1u : 0u);
    // The lists of versions to delete read them whole: the newest whole
    // version is the one that loads, the other named.
    std::vector<std::string> all;
    std::vector<LeftOut> named;
    ASSERT_TRUE(ZjistiVsechnyVerze(testing::heldOpen(data_), all, &named));
    EXPECT_EQ(all, whole);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].why, why);
    named.clear();
    ASSERT_TRUE(ZapisSeznamKU(testing::heldOpen(data_), 1, &named));
    EXPECT_EQ(read("SeznamKU.txt").substr(0, 18),
              code + " " + versionText(whole.back()) + " " + std::to_string(whole.size()) + " ");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].why, why);
  }
}

// The marking list holds the whole versions; one not whole that is older
// than the newest whole one is listed among the older versions, to be
// marked for deletion, and named.
TEST_F(CatalogueTest, MarkingListOffersWhatIsLeftOfAnOldVersion) {
  territories({{{"789160", "1", "Beta"}}});
  version("789160", "081201");
  version("789160", "090301");
  version("789160", "090715");
  fs::remove(data_ / "789160" / "t090301789160.out");
  std::ofstream(data_ / "789160" / "t190101789160.out") << "nahodne bajty";
  std::vector<LeftOut> named;
  ASSERT_TRUE(ZapisSeznamKU(testing::heldOpen(data_), 1, &named));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "SeznamKU.txt")),
            "789160 15.07.09 2 Beta\r\n"
            "789160 01.03.09   Beta\r\n"
            "789160 01.12.08   Beta\r\n");
  ASSERT_EQ(named.size(), 2u);
  EXPECT_NE(named[0].why.find("verze 01.03.09 není celá."), std::string::npos) << named[0].why;
  EXPECT_NE(named[1].why.find("verze 01.01.19 není celá."), std::string::npos) << named[1].why;
}

// A territory that the version list names but whose folder is gone is
// named wherever the territories are gone over; the new list keeps its
// entry.
TEST_F(CatalogueTest, ATerritoryTheVersionListNamesWhoseFolderIsGoneIsNamed) {
  territories({{{"600001", "1", "Alfa"}}, {{"789160", "2", "Beta"}}});
  version("600001", "090301");
  std::ofstream(data_ / "VerzeKU.txt") << "600001 090301\r\n789160 090715\r\n";
  const std::string why = "seznam verzí VerzeKU.txt uvádí verzi 15.07.09, ale adresář " + (data_ / "789160").string() +
                          " neexistuje.";
  const std::vector<LeftOut> gone = listedFoldersGone(velan::platform::Location(data_));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].code, "789160");
  EXPECT_EQ(gone[0].why, why);
  std::vector<std::string> all;
  std::vector<LeftOut> named;
  ASSERT_TRUE(ZjistiVsechnyVerze(testing::heldOpen(data_), all, &named));
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].why, why);
  named.clear();
  ASSERT_TRUE(ZapisSeznamKU(testing::heldOpen(data_), 1, &named));
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].code, "789160");
  named.clear();
  VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed), &named);
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")), "600001 090301\r\n789160 090715\r\n");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].why, why);
}

TEST_F(CatalogueTest, VersionListEdgeCases) {
  EXPECT_EQ(NajdiPoslVerzi(velan::platform::Location(data_ / "VerzeKU.txt")), "");
  VersionMap m;
  EXPECT_FALSE(CtiSznKU(velan::platform::Location(data_), m));
  std::ofstream(data_ / "VerzeKU.txt") << "";
  EXPECT_EQ(NajdiPoslVerzi(velan::platform::Location(data_ / "VerzeKU.txt")), "000000");
  // No territory table: nothing is written, the old list stays.
  std::ofstream(data_ / "VerzeKU.txt") << "old";
  version("789160", "090715");
  VytvorSeznamKU(velan::platform::Location(data_), velan::platform::Location(data_),
                 readingWith(velan::platform::Location(data_), VersionCheck::Placed));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "VerzeKU.txt")), "old");
  EXPECT_FALSE(ZapisSeznamKU(testing::heldOpen(data_), 1));
  EXPECT_FALSE(fs::exists(data_ / "SeznamKU.txt"));
}

// The marking list is the user's to edit: UTF-8, as the editors of the
// machine read it ("Čáslav", not its code page 1250 bytes).
TEST_F(CatalogueTest, MarkingListByCodeAndByName) {
  territories({{{"789160", "1", " Zbraslav "}},
               {{"600001", "2", "Čáslav"}},
               {{"650000", "3", "Adamov"}},
               {{"610000", "4", ""}}});
  version("789160", "090715");
  version("789160", "081201");
  version("789160", "090301");
  version("600001", "090301");
  version("610000", "090301");
  version("610000", "081201");
  // 650000 has no folder
  ASSERT_TRUE(ZapisSeznamKU(testing::heldOpen(data_), 1));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "SeznamKU.txt")),
            "600001 01.03.09 1 Čáslav\r\n"
            "610000 01.03.09 2\r\n"
            "610000 01.12.08  \r\n"
            "789160 15.07.09 3 Zbraslav\r\n"
            "789160 01.03.09   Zbraslav\r\n"
            "789160 01.12.08   Zbraslav\r\n");
  ASSERT_TRUE(ZapisSeznamKU(testing::heldOpen(data_), 2));
  // By name: the empty name first, Č after Z.
  EXPECT_EQ(platform::readFile(velan::platform::Location(data_ / "SeznamKU.txt")),
            "610000 01.03.09 2\r\n"
            "610000 01.12.08  \r\n"
            "789160 15.07.09 3 Zbraslav\r\n"
            "789160 01.03.09   Zbraslav\r\n"
            "789160 01.12.08   Zbraslav\r\n"
            "600001 01.03.09 1 Čáslav\r\n");
}

TEST(SortOfLists, EqualKeysComeOutReversed) {
  std::vector<std::string> keys{"b", "a", "b", "a"};
  std::vector<std::string> comp{"1", "2", "3", "4"};
  TridPoleSKlicem(keys, comp);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "a", "b", "b"}));
  EXPECT_EQ(comp, (std::vector<std::string>{"4", "2", "3", "1"}));
}

struct Asked {
  std::vector<std::string> messages;
  std::vector<int> answers;
  QuestionFn fn() {
    return [this](const std::string& caption, const std::string& message) {
      EXPECT_EQ(caption, "Dotaz na přidání katastrálního území");
      messages.push_back(message);
      const int a = answers.empty() ? 0 : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return a;
    };
  }
};

TEST(AddDecision, NewAndNewerTerritoriesAreTakenWithoutAQuestion) {
  VersionMap col{{"600001", "090301"}, {"600002", "090301"}};
  Asked asked;
  EXPECT_EQ(VyberKU({"600001", "700000"}, "090715", col, asked.fn()), (std::vector<int>{1, 1}));
  EXPECT_TRUE(asked.messages.empty());
}

TEST(AddDecision, AnswersAndModes) {
  VersionMap col{{"600001", "090301"}, {"600002", "090301"}, {"600003", "090715"}, {"600004", "090101"}};
  {
    Asked asked;
    asked.answers = {1, 3};
    EXPECT_EQ(VyberKU({"600001", "600003", "600002", "600003", "600004"}, "090301", col, asked.fn()),
              (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(asked.messages, (std::vector<std::string>{
                                  "Přidávané KU 600001 je stejného data jako stávající. Přepsat?",
                                  "Přidávané KU 600003 je starší než stávající. Přidat?"}));
  }
  {
    Asked asked;
    asked.answers = {4};
    EXPECT_EQ(VyberKU({"600001", "600003", "600004", "999999"}, "090301", col, asked.fn()),
              (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(asked.messages.size(), 1u);
  }
  {
    Asked asked;
    asked.answers = {2, 0};  // "Ne", then a closed dialog keeps the offered value
    EXPECT_EQ(VyberKU({"600001", "600003"}, "090301", col, asked.fn()), (std::vector<int>{0, 2}));
  }
}

}  // namespace
}  // namespace velan::store
