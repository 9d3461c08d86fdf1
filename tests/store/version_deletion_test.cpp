// Deleting old versions by count, by ids and by the marked list, in the
// data folder held open; what the file system refuses, and a run cut
// between the two files of a version.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_messages.h"
#include "platform/lines.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/version_deletion.h"
#include "support/other_user.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace velan::store;

namespace {

struct VersionDeletion : ::testing::Test {
  const velan::testing::TempFolder tmp{"velan-deletion-"};
  fs::path data = tmp.path() / "data";
  void SetUp() override {
    // Alfa 610001 with three versions, Beta 610002 with two.
    addVersions("610001", {"230105", "240210", "250315"});
    addVersions("610002", {"240210", "250101"});
    Table katuze;
    katuze.dimension(2, 2);
    katuze.at(0, 1) = "610001";
    katuze.at(2, 1) = "Alfa";
    katuze.at(0, 2) = "610002";
    katuze.at(2, 2) = "Beta";
    fs::create_directories(data / "18");
    writeTableFile(velan::platform::Location(data / "18" / "tt18.dat"), katuze);
  }
  void addVersions(const std::string& code, const std::vector<std::string>& ids) {
    fs::create_directories(data / code);
    for (const auto& id : ids) velan::store::testing::writeEmptyVersion(data, std::stoll(code), id);
  }
  std::vector<std::string> versions(const std::string& code) {
    std::vector<std::string> ids;
    ZjistiVerze(velan::platform::Location(data / code), ids);
    return ids;
  }
  void writeList(const std::string& bytes) { velan::platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), bytes); }
  // Keeps a copy of the data folder as it stands; restore() puts it back.
  void save() { fs::copy(data, saved.path() / "data", fs::copy_options::recursive); }
  void restore() {
    fs::remove_all(data);
    fs::copy(saved.path() / "data", data, fs::copy_options::recursive);
  }
  const velan::testing::TempFolder saved{"velan-deletion-saved-"};
  // The data folder held open, as a command holds it.
  velan::platform::Folder held() const { return velan::store::testing::heldOpen(data); }
  // The outcome of a deletion by the list as the command tells it: 0 no list,
  // 1 nothing deleted, 2 deleted.
  int byList() const {
    const auto r = ZrusPodleSeznamu(held());
    return !r ? 0 : r->anyDeleted() ? 2 : 1;
  }
};

}  // namespace

TEST_F(VersionDeletion, ByCountKeepsTheNewestOfEveryTerritory) {
  EXPECT_FALSE(ZrusStarsi(held(), 3).anyDeleted());
  EXPECT_TRUE(ZrusStarsi(held(), 2).anyDeleted());
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"240210", "250315"}));
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"240210", "250101"}));
  EXPECT_FALSE(fs::exists(data / "610001" / "s230105610001.sek"));
  EXPECT_TRUE(ZrusStarsi(held(), 1).anyDeleted());
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

TEST_F(VersionDeletion, ByIdsNeverDeletesANewestVersion) {
  // 250101 is Beta's newest; 240210 is old in both.
  EXPECT_FALSE(ZrusOznacene(held(), "").anyDeleted());
  EXPECT_FALSE(ZrusOznacene(held(), "250101;250315").anyDeleted());
  EXPECT_TRUE(ZrusOznacene(held(), "250101;240210").anyDeleted());
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "250315"}));
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

TEST_F(VersionDeletion, ByTheWrittenListWithMarks) {
  EXPECT_EQ(byList(), 0);
  ASSERT_TRUE(ZapisSeznamKU(held(), 1));
  const auto lines = velan::platform::splitLines(velan::platform::readFile(velan::platform::Location(data / "SeznamKU.txt")));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "610001 15.03.25 3 Alfa");
  EXPECT_EQ(lines[1], "610001 10.02.24   Alfa");
  // Marked: the newest of Alfa (protected), its 10.02.24 with "x ", its
  // 05.01.23 with "X" before the code; Beta's old one with a separate "X"
  // (not a mark).
  writeList("x 610001 15.03.25 3 Alfa\r\nx 610001 10.02.24   Alfa\r\nX610001 05.01.23   Alfa\r\n"
            "610002 01.01.25 2 Beta\r\nX 610002 10.02.24   Beta\r\n");
  EXPECT_EQ(byList(), 2);
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"240210", "250101"}));
  EXPECT_EQ(byList(), 1);  // nothing left to delete
}

TEST_F(VersionDeletion, ListSavedAsUtf8WithImpossibleDatesAndUnsafeCodes) {
  addVersions("610001", {"240229"});
  // A Linux editor: byte order mark, LF line ends, UTF-8 names. 31.02.24 is
  // no date and must not become a file name; a code with a path is no code.
  writeList("\xEF\xBB\xBFx 610001 29.02.24   Čáslav\nx 610001 31.02.24   Čáslav\nx ../610 10.02.24   Čáslav\n"
            "x 610001 10.02.24   Čáslav\n");
  EXPECT_EQ(byList(), 2);
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "250315"}));
  EXPECT_EQ(versionIdOfListDate("29.02.24"), "240229");
  EXPECT_EQ(versionIdOfListDate("29.02.23"), "");
  EXPECT_EQ(versionIdOfListDate("1.2.24"), "");
  EXPECT_EQ(versionIdOfListDate("aa.bb.cc"), "");
}

namespace {

struct Cut {};

// The removal hook of a test, taken away again when it ends.
struct RemovalHook {
  explicit RemovalHook(RemovedFileHook hook) : previous(setRemovedFileHook(hook)) {}
  ~RemovalHook() { setRemovedFileHook(previous); }
  RemovedFileHook previous;
};

// What a deletion did, a line for each territory.
std::string reportText(const DeletionReport& r) {
  std::string out;
  for (const auto& d : r.deleted) out += "zrušeno " + d.code + " " + velan::platform::join(d.ids, ',') + "\n";
  for (const auto& f : r.refused)
    out += "nezrušeno " + f.code + " " + velan::platform::join(f.ids, ',') + ": " + f.why + "\n";
  for (const auto& n : r.leftOut) out += "nepřečteno " + n.code + ": " + n.why + "\n";
  for (const auto& k : r.keptNewest) out += "zůstává " + k.code + " " + k.id + "\n";
  for (const auto& f : r.follows) out += "otevírá " + f.code + " " + f.now + " místo " + f.deleted + "\n";
  for (const auto& d : r.dropped) out += "vyřazeno " + d.code + "\n";
  return out;
}

}  // namespace

// A run cut between the two removals of a version (the process killed, the
// machine stopped) leaves a version that is still listed, by its query
// file; the next run removes what is left of it, so nothing stays behind
// that no listing finds again.
TEST_F(VersionDeletion, ARunCutBetweenTheTwoRemovalsLeavesNothingTheNextRunMisses) {
  {
    const RemovalHook cut([](const fs::path&) { throw Cut{}; });
    EXPECT_THROW(ZrusStarsi(held(), 2), Cut);
  }
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "240210", "250315"}));
  const DeletionReport next = ZrusStarsi(held(), 2);
  EXPECT_EQ(reportText(next), "zrušeno 610001 230105\n");
  for (const auto& e : fs::directory_iterator(data / "610001"))
    EXPECT_EQ(e.path().filename().string().find("230105"), std::string::npos) << e.path();
}

// A removal that the file system refuses keeps the version, and the report
// says which file could not be removed, the right that is missing and whose
// the folder is; what the user may remove goes all the same.
TEST_F(VersionDeletion, ARefusedRemovalSaysTheFileTheRightAndWhoseTheFolderIs) {
  using velan::testing::kGroupOfTwo;
  // Alfa's folder is root's, which the group may only read; Beta's the
  // group may change.
  for (const auto& [code, mode] : {std::pair{"610001", 02750}, std::pair{"610002", 02770}}) {
    ASSERT_EQ(::chown((data / code).c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod((data / code).c_str(), static_cast<mode_t>(mode)), 0);
  }
  struct stat alfa {};
  ASSERT_EQ(::stat((data / "610001").c_str(), &alfa), 0);
  const std::string said = velan::testing::asUser(velan::testing::groupMember(4242, 022),
                                                  [&] { return reportText(ZrusStarsi(held(), 1)); });
  EXPECT_EQ(said, "zrušeno 610002 240210\nnezrušeno 610001 230105,240210: soubor " +
                      (data / "610001" / "s230105610001.sek").string() +
                      " nelze odstranit: chybí právo zápisu do adresáře " + (data / "610001").string() + " " +
                      velan::platform::ownerText(alfa) + "\n");
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "240210", "250315"}));
  EXPECT_TRUE(fs::exists(data / "610001" / "s230105610001.sek"));
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

// A link in place of a territory folder (the user's own, another user's,
// one that leads nowhere) is never followed, by any way of deleting: the
// files of the folder it names stay, and the territory is refused (once),
// saying whose link it is; it is never passed by as a territory without
// anything to delete.
TEST_F(VersionDeletion, ALinkInPlaceOfATerritoryFolderIsRefusedAndNeverFollowed) {
  const fs::path outside = tmp.path() / "outside", link = data / "610001";
  fs::create_directories(outside);
  fs::rename(link, outside / "610001");
  const auto before = velan::store::testing::filesBelow(outside);
  struct Case {
    const char* whose;
    bool other;
    bool leads;
  };
  for (const Case& c : {Case{"the user's own", false, true}, Case{"another user's", true, true},
                        Case{"leading nowhere", false, false}}) {
    fs::remove(link);
    fs::create_directory_symlink(outside / (c.leads ? "610001" : "chybi"), link);
    if (c.other) velan::testing::giveToOtherUser(link);
    const std::string refused =
        "nezrušeno 610001 : adresář " + link.string() + " je symbolický odkaz uživatele " +
        velan::platform::userName(c.other ? velan::testing::kOtherUser : ::geteuid()) +
        ".\r\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen obyčejné soubory a "
        "adresáře.\n";
    EXPECT_EQ(reportText(ZrusStarsi(held(), 2)), refused) << c.whose;
    EXPECT_EQ(reportText(ZrusOznacene(held(), "230105")), refused) << c.whose;
    writeList("x 610001 05.01.23   Alfa\r\nx 610001 10.02.24   Alfa\r\n");
    const auto byList = ZrusPodleSeznamu(held());
    ASSERT_TRUE(byList);
    EXPECT_EQ(reportText(*byList), refused) << c.whose;
    EXPECT_EQ(velan::store::testing::filesBelow(outside), before) << c.whose;
  }
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"240210", "250101"}));
}

// Only a whole version is a version: a stray file named like a query file,
// newer than every version, is never counted as the newest nor as one to
// keep, and never the reason a whole version goes; it is named. What is
// left of a version not whole goes where the deletion's choice reaches it.
TEST_F(VersionDeletion, AVersionNotWholeIsNeverTheOneToKeep) {
  const fs::path stray = data / "610002" / "t260101610002.out";
  const std::string strayWhy = "Soubor " + stray.string() +
                               " je poškozen: na bajtu 1 není kód sekce (1 až 14), ale 1684234849: verze 01.01.26 "
                               "není celá. " + std::string(kNotWholeAdvice);
  // Alfa's 10.02.24 lost its query file, its index kept.
  const fs::path alone = data / "610001" / "s240210610001.sek";
  fs::remove(data / "610001" / "t240210610001.out");
  const std::string aloneWhy = "Soubor " + (data / "610001" / "t240210610001.out").string() +
                               " neexistuje, ale jeho index sekcí s240210610001.sek v adresáři zůstal: verze "
                               "10.02.24 není celá. " + std::string(kNotWholeAdvice);
  struct Case {
    const char* what;
    std::function<DeletionReport()> run;
    std::string said;
    std::vector<std::string> alfa, beta;  // the query files' versions left
    bool aloneLeft;
  };
  const Case cases[] = {
      {"keeping one: Beta keeps its newest whole version, the stray file stays; Alfa's index goes with its oldest",
       [&] { return ZrusStarsi(held(), 1); },
       "zrušeno 610001 230105,240210\nzrušeno 610002 240210\nnepřečteno 610002: " + strayWhy + "\n",
       {"250315"}, {"250101", "260101"}, false},
      {"keeping two: Alfa's index between the two it keeps stays, named",
       [&] { return ZrusStarsi(held(), 2); },
       "nepřečteno 610001: " + aloneWhy + "\nnepřečteno 610002: " + strayWhy + "\n",
       {"230105", "250315"}, {"240210", "250101", "260101"}, true},
      {"by the date of the newest whole version of Beta: it stays, said",
       [&] { return ZrusOznacene(held(), "250101"); },
       "nepřečteno 610001: " + aloneWhy + "\nnepřečteno 610002: " + strayWhy + "\nzůstává 610002 250101\n",
       {"230105", "250315"}, {"240210", "250101", "260101"}, true},
      {"by the date of the index alone: it goes",
       [&] { return ZrusOznacene(held(), "240210"); },
       "zrušeno 610001 240210\nzrušeno 610002 240210\nnepřečteno 610002: " + strayWhy + "\n",
       {"230105", "250315"}, {"250101", "260101"}, false},
      {"by the marked list: the index alone goes, Beta's newest whole version stays",
       [&] {
         writeList("x 610001 10.02.24   Alfa\r\nx 610002 01.01.25   Beta\r\n");
         return *ZrusPodleSeznamu(held());
       },
       "zrušeno 610001 240210\nnepřečteno 610002: " + strayWhy + "\nzůstává 610002 250101\n",
       {"230105", "250315"}, {"240210", "250101", "260101"}, false},
  };
  save();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    velan::platform::writeFileAtomic(velan::platform::Location(stray), "abcdefgh");
    EXPECT_EQ(reportText(c.run()), c.said);
    EXPECT_EQ(versions("610001"), c.alfa);
    EXPECT_EQ(versions("610002"), c.beta);
    EXPECT_EQ(fs::exists(alone), c.aloneLeft);
  }
}

// A territory that the version list names but whose folder is gone (a
// clerk removed it) is taken out of the list by the next deletion, which
// says so, whatever it deletes; the deletions after it no longer name it.
TEST_F(VersionDeletion, ATerritoryTheVersionListNamesWhoseFolderIsGoneLeavesTheListByTheNextDeletion) {
  Table katuze;
  katuze.dimension(2, 3);
  for (int r = 1; r <= 3; ++r) katuze.at(0, r) = "61000" + std::to_string(r);
  writeTableFile(velan::platform::Location(data / "18" / "tt18.dat"), katuze);
  const std::string list = "610001 250315\r\n610002 250101\r\n610003 250101\r\n";
  const struct {
    const char* what;
    std::function<DeletionReport()> run;
    std::string said;
  } cases[] = {
      {"keeping three", [&] { return ZrusStarsi(held(), 3); }, ""},
      {"by a date", [&] { return ZrusOznacene(held(), "230105"); }, "zrušeno 610001 230105\n"},
      {"by the list",
       [&] {
         writeList("x 610001 10.02.24   Alfa\r\n");
         return *ZrusPodleSeznamu(held());
       },
       "zrušeno 610001 240210\n"},
  };
  save();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    velan::platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), list);
    EXPECT_EQ(reportText(c.run()), c.said + "vyřazeno 610003\n");
    EXPECT_EQ(velan::platform::readFile(velan::platform::Location(data / "VerzeKU.txt")),
              "610001 250315\r\n610002 250101\r\n");
    EXPECT_EQ(reportText(ZrusStarsi(held(), 3)), "");
  }
}

// A version the windows' load refuses is not whole, whatever its name and
// wherever its sections start: it is never the one a deletion keeps as a
// territory's newest nor counts among those to keep, so it is never the
// reason a version that loads goes. Every deletion names it, also in a
// territory no mark reaches; deleting it by its date removes it. The
// version list is then brought in line: it names each territory's newest
// version that loads.
TEST_F(VersionDeletion, AVersionTheLoadRefusesIsNeverTheReasonAnotherGoes) {
  // Beta's newest, 01.01.25: its first section's header overwritten, each
  // section still where its index says.
  const fs::path beta = data / "610002" / "t250101610002.out";
  const std::string why = "Soubor " + beta.string() +
                          " je poškozen: sekce PAR je poškozena nebo neúplná: verze 01.01.25 není celá. " +
                          std::string(kNotWholeAdvice);
  const std::string list = "610001 250315\r\n610002 250101\r\n";
  Table katuze;
  katuze.dimension(2, 2);
  katuze.at(0, 1) = "610001";
  katuze.at(0, 2) = "610002";
  writeTableFile(velan::platform::Location(data / "18" / "tt18.dat"), katuze);
  struct Case {
    const char* what;
    std::function<DeletionReport()> run;
    std::string said;
    std::vector<std::string> alfa, beta;  // the query files' versions left
    std::string list;                     // VerzeKU.txt afterwards
  };
  const Case cases[] = {
      {"keeping one: Beta keeps 10.02.24, the one that loads",
       [&] { return ZrusStarsi(held(), 1); },
       "zrušeno 610001 230105,240210\nnepřečteno 610002: " + why + "\n",
       {"250315"}, {"240210", "250101"}, "610001 250315\r\n610002 240210\r\n"},
      {"by the date of Beta's 10.02.24: the one that loads stays",
       [&] { return ZrusOznacene(held(), "240210"); },
       "zrušeno 610001 240210\nnepřečteno 610002: " + why + "\nzůstává 610002 240210\n",
       {"230105", "250315"}, {"240210", "250101"}, "610001 250315\r\n610002 240210\r\n"},
      {"by the date of the damaged one: it goes, and Beta opens at 10.02.24",
       [&] { return ZrusOznacene(held(), "250101"); },
       "zrušeno 610002 250101\notevírá 610002 240210 místo 250101\n",
       {"230105", "240210", "250315"}, {"240210"}, "610001 250315\r\n610002 240210\r\n"},
      {"by a mark in Alfa only: Beta's is named all the same",
       [&] {
         writeList("x 610001 05.01.23   Alfa\r\n");
         return *ZrusPodleSeznamu(held());
       },
       "zrušeno 610001 230105\nnepřečteno 610002: " + why + "\n",
       {"240210", "250315"}, {"240210", "250101"}, "610001 250315\r\n610002 240210\r\n"},
  };
  save();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    velan::platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), list);
    {
      std::fstream f(beta, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(4);
      f.write("XXXXXXXX", 8);
    }
    EXPECT_EQ(reportText(c.run()), c.said);
    EXPECT_EQ(versions("610001"), c.alfa);
    EXPECT_EQ(versions("610002"), c.beta);
    EXPECT_EQ(velan::platform::readFile(velan::platform::Location(data / "VerzeKU.txt")), c.list);
  }
}
