#include "store/territory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/file_messages.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/other_user.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

// Version dialogs answering by script: the dated version's id, or the two
// version texts; empty answers cancel.
struct ScriptedVersions : VersionDialogs {
  std::string dated;
  std::string first, second;
  int shown = 0;
  bool chooseDatedVersion(TerritoryState& st) override {
    ++shown;
    st.strVerze1 = dated;
    if (dated.empty()) st.forgetChosen();
    return true;
  }
  bool chooseTwoVersions(TerritoryState& st) override {
    ++shown;
    st.strVybrVerze1 = first;
    st.strVybrVerze2 = second;
    return true;
  }
};

class TerritoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    matTabKU_.dimension(3, 2);
    // 1: Lhota (municipality 500001), 2: a long name
    const char* rows[2][4] = {{"500001", "789160", "1", "Lhota"}, {"500002", "600001", "2", "Dlouhé Jméno KÚ"}};
    for (int r = 0; r < 2; ++r)
      for (int f = 0; f < 4; ++f) matTabKU_.at(f, r + 1) = rows[r][f];
    obce_.dimension(4, 2);
    obce_.at(4, 1) = "500002";
    obce_.at(1, 1) = "3702";
    obce_.at(4, 2) = "500001";
    obce_.at(1, 2) = "3701";
    okresy_.dimension(4, 2);
    okresy_.at(4, 1) = "3701";
    okresy_.at(3, 1) = "Okres A";
    okresy_.at(1, 1) = "K1";
    okresy_.at(4, 2) = "3702";
    okresy_.at(3, 2) = "Okres B";
    version(789160, "090301", "A1");
    version(789160, "090715", "A2");
  }
  void version(std::int64_t code, const std::string& id, const std::string& parId) {
    testing::writeVersion(root_ / "data", code, id, {{table_no::PAR, testing::makeTable(27, {{parId}})}});
  }

  TerritoryContext ctx() {
    return TerritoryContext{st_, s1_, s2_, matTabKU_, obce_, okresy_, {root_, root_}, dialogs_, versions_,
                            [this](const std::string& t) { statuses_.push_back(t); }, nullptr};
  }
  void choose(const std::string& name, const std::string& code, const std::string& ordinal) {
    st_.strVybrNazevKU = name;
    st_.strVybrKodKU = code;
    st_.strVybrPoradiKU = ordinal;
  }

  testing::TempFolder temp_;
  fs::path root_ = temp_.path();
  TerritoryState st_;
  TableSet s1_, s2_;
  Table matTabKU_, obce_, okresy_;
  platform::FakeDialogs dialogs_;
  ScriptedVersions versions_;
  std::vector<std::string> statuses_;
};

TEST(StatusTexts, ByNameLengthAndVersions) {
  EXPECT_EQ(statusPicked("Jedenáctka1"), "Katastrální území: Jedenáctka1");   // 11 characters
  EXPECT_EQ(statusPicked("Dvanáctka123"), "KÚ: Dvanáctka123");                 // 12 characters
  EXPECT_EQ(statusOneVersion("Lhota", "090715"), "KÚ: Lhota 15.07.09");
  EXPECT_EQ(statusTwoVersions("Lhota", "090301", "090715"), "KÚ: Lhota 01.03.09  15.07.09");
  EXPECT_EQ(statusOneVersion("Lhota", ""), "KÚ: Lhota ..");
  TerritoryState st;
  st.strVerze1 = "090715";
  EXPECT_EQ(DatumVerze(st), "15.7.2009");
  EXPECT_EQ(DatumPoslVerze("081201"), "1.12.2008");
}

TEST_F(TerritoryTest, SwitchInNewestVersionMode) {
  choose("Lhota", "789160", "001");
  PrepniKU(ctx());
  EXPECT_EQ(st_.panel3, "KÚ: Lhota 15.07.09");
  EXPECT_EQ(statuses_.front(), "Katastrální území: Lhota");
  EXPECT_EQ(st_.strVerze1, "090715");
  EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A2");
  EXPECT_EQ(st_.lngKodKU, 789160);
  EXPECT_EQ(st_.intIndexObce, 2);
  EXPECT_EQ(obce_.at(3, 0), "Okres A");
  EXPECT_EQ(versions_.shown, 0);
}

TEST_F(TerritoryTest, SwitchInTwoVersionMode) {
  st_.blnDveVerze = true;
  st_.blnPoslVerze = false;
  choose("Lhota", "789160", "001");
  versions_.first = "01.03.09";
  versions_.second = "15.07.09";
  PrepniKU(ctx());
  EXPECT_EQ(st_.panel3, "KÚ: Lhota 01.03.09  15.07.09");
  EXPECT_EQ(st_.strVerze1, "090301");
  EXPECT_EQ(st_.strVerze2, "090715");
  EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A1");
  EXPECT_EQ(s2_.matTabPAR.at(0, 1), "A2");
  EXPECT_EQ(s1_.PAR.size(), 1);  // two-version indexes of set 1
}

TEST_F(TerritoryTest, CancelledDialogsLeaveNoTerritory) {
  for (bool two : {false, true}) {
    st_.blnDveVerze = two;
    st_.blnPoslVerze = false;
    choose("Lhota", "789160", "001");
    PrepniKU(ctx());
    EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
    EXPECT_FALSE(st_.territoryChosen());
  }
}

TEST_F(TerritoryTest, MissingFolderOrVersionInNewestMode) {
  choose("Dlouhé Jméno KÚ", "600001", "002");
  PrepniKU(ctx());
  EXPECT_EQ(statuses_.front(), "KÚ: Dlouhé Jméno KÚ");
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, "Katastrální území 600001 neexistuje.");
  // A folder without versions (a deletion took the last one): the territory
  // has none, and how to have it again is said.
  fs::create_directories(root_ / "data" / "600001");
  choose("Dlouhé Jméno KÚ", "600001", "002");
  PrepniKU(ctx());
  ASSERT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_EQ(dialogs_.messages()[1].text,
            "Katastrální území 600001 nemá v databázi žádnou verzi.\r\nChcete-li s ním pracovat, přidejte znovu jeho "
            "export (v nabídce „Databáze KN“ příkaz „Přidání (oprava) katastrálních území“).");
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());
  // A damaged undated version alone: said without a date to delete it by.
  std::ofstream(root_ / "data" / "600001" / "t600001.out") << "damaged";
  choose("Dlouhé Jméno KÚ", "600001", "002");
  PrepniKU(ctx());
  ASSERT_EQ(dialogs_.messages().size(), 3u);
  EXPECT_EQ(dialogs_.messages()[2].text.rfind("Katastrální území 600001 nelze načíst.\r\n", 0), 0u)
      << dialogs_.messages()[2].text;
  EXPECT_EQ(dialogs_.messages()[2].text.find("opravíte"), std::string::npos) << dialogs_.messages()[2].text;
}

TEST_F(TerritoryTest, NoNameMeansNothingChosen) {
  choose("", "", "");
  PrepniKU(ctx());
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  // A switch from a loaded territory to a row of the territory table
  // without a name: nothing is chosen, and the data loaded before counts as
  // changed, so no window filled from it reaches it any more.
  choose("Lhota", "789160", "001");
  ASSERT_TRUE(PrepniKU(ctx()));
  const std::uint64_t loaded = st_.loadGeneration;
  choose("", "600001", "002");
  EXPECT_FALSE(PrepniKU(ctx()));
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());
  EXPECT_EQ(st_.currentTerritoryCode(), "");
  EXPECT_GT(st_.loadGeneration, loaded);
}

TEST_F(TerritoryTest, AVersionThatCannotBeLoadedIsReportedAndThePreviousTerritoryStays) {
  choose("Lhota", "789160", "001");
  PrepniKU(ctx());
  ASSERT_EQ(s1_.matTabPAR.at(0, 1), "A2");
  const TerritoryState loaded = st_;
  // Another territory whose newest version is cut short.
  version(600001, "090715", "B2");
  const fs::path q = queryFilePath(platform::Location(root_ / "data"), 600001, "090715").path();
  fs::resize_file(q, 6);
  for (bool two : {false, true}) {
    st_.blnDveVerze = two;
    st_.blnPoslVerze = !two;
    versions_.first = "15.07.09";
    versions_.second = "15.07.09";
    dialogs_.clear();
    choose("Dlouhé Jméno KÚ", "600001", "002");
    PrepniKU(ctx());
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const std::string text = dialogs_.messages()[0].text;
    EXPECT_EQ(text.rfind("Katastrální území 600001 nelze načíst (verze 15.07.09).\r\nSoubor " + q.string() +
                             " je poškozen: ",
                         0),
              0u)
        << text;
    // Its only version: what to do with it is said.
    EXPECT_TRUE(text.ends_with(".\r\n" + damagedVersionAdvice("600001", "090715"))) << text;
    EXPECT_EQ(st_.panel3, "KÚ: Lhota 15.07.09");
    EXPECT_EQ(statuses_.back(), "KÚ: Lhota 15.07.09");
    EXPECT_EQ(st_.lngKodKU, 789160);
    EXPECT_EQ(st_.strVybrKodKU, "789160");
    EXPECT_EQ(st_.loadGeneration, loaded.loadGeneration);
    EXPECT_EQ(st_.intIndexObce, loaded.intIndexObce);
    EXPECT_EQ(obce_.at(3, 0), "Okres A");
    EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A2");
    st_.blnDveVerze = false;
    st_.blnPoslVerze = true;
  }
}

// A version is whole when the load accepts it. The newest version that the
// load refuses (its first section's header overwritten, every section still
// where its index says), or of which only its index is left while the
// version list names it, is passed over: the territory opens at its newest
// version that loads, and the message says what was passed over and what
// to do with it.
TEST_F(TerritoryTest, TheNewestVersionTheLoadRefusesIsPassedOverForTheNewestWholeOne) {
  const std::string mend15 =
      "Verzi 15.07.09 opravíte tak, že ji zrušíte (v nabídce „Databáze KN“ příkaz „Rušení verzí podle data“, datum "
      "15.07.09) a export katastrálního území 789160 k datu 15.07.09 přidáte znovu (příkaz „Přidání (oprava) "
      "katastrálních území“).";
  const fs::path q = queryFilePath(platform::Location(root_ / "data"), 789160, "090715").path();
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string why;
  };
  const Case cases[] = {
      {"bytes overwritten inside it",
       [&] {
         std::fstream f(q, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4);
         f.write("XXXXXXXX", 8);
       },
       "Soubor " + q.string() + " je poškozen: sekce PAR je poškozena nebo neúplná."},
      {"its query file gone, the list naming it",
       [&] {
         fs::remove(q);
         platform::writeFileAtomic(platform::Location(root_ / "data" / "VerzeKU.txt"), "789160 090715\r\n");
       },
       "Soubor " + q.string() + " neexistuje, ale jeho index sekcí s090715789160.sek v adresáři zůstal: verze "
       "15.07.09 není celá."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    version(789160, "090715", "A2");
    c.damage();
    dialogs_.clear();
    choose("Lhota", "789160", "001");
    EXPECT_TRUE(PrepniKU(ctx()));
    EXPECT_EQ(st_.strVerze1, "090301");
    EXPECT_EQ(s1_.matTabPAR.get(0, 1), "A1");
    EXPECT_EQ(st_.panel3, "KÚ: Lhota 01.03.09");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, "Katastrální území 789160 nelze načíst (verze 15.07.09).\r\n" + c.why +
                                               "\r\nNačtena je nejnovější celá verze 01.03.09.\r\n" + mend15);
  }
  // Where no version loads, the territory loaded before stays; what to do
  // is said of each version.
  std::fstream(queryFilePath(platform::Location(root_ / "data"), 789160, "090301").path(),
               std::ios::in | std::ios::out | std::ios::binary)
      .seekp(4)
      .write("XXXXXXXX", 8);
  version(789160, "090715", "A2");
  std::fstream(q, std::ios::in | std::ios::out | std::ios::binary).seekp(4).write("XXXXXXXX", 8);
  dialogs_.clear();
  choose("Lhota", "789160", "001");
  EXPECT_FALSE(PrepniKU(ctx()));
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text.rfind("Katastrální území 789160 nelze načíst (verze 15.07.09).\r\nSoubor " +
                                                   q.string() + " je poškozen: sekce PAR je poškozena nebo neúplná."
                                                   "\r\nKatastrální území 789160 nelze načíst (verze 01.03.09).",
                                               0),
            0u)
      << dialogs_.messages()[0].text;
  EXPECT_TRUE(dialogs_.messages()[0].text.ends_with("\r\n" + mend15 + "\r\n" + damagedVersionAdvice("789160", "090301")))
      << dialogs_.messages()[0].text;
  EXPECT_EQ(s1_.matTabPAR.get(0, 1), "A1");
}

TEST_F(TerritoryTest, AListedVersionWhoseQueryFileIsGoneIsReported) {
  // The version list names a version of 1 September that the folder lacks.
  platform::writeFileAtomic(velan::platform::Location(root_ / "data" / "VerzeKU.txt"), "789160 090901\r\n600001 090101\r\n");
  choose("Lhota", "789160", "001");
  PrepniKU(ctx());
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text,
            "Katastrální území 789160 nelze načíst (verze 01.09.09).\r\nSoubor " +
                queryFilePath(velan::platform::Location(root_ / "data"), 789160, "090901").string() + " neexistuje.");
  EXPECT_FALSE(st_.territoryChosen());
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  // The list naming the newest version there is, or an older one: loaded.
  for (const char* list : {"789160 090715\r\n", "789160 090301\r\n"}) {
    platform::writeFileAtomic(velan::platform::Location(root_ / "data" / "VerzeKU.txt"), list);
    dialogs_.clear();
    choose("Lhota", "789160", "001");
    PrepniKU(ctx());
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A2");
  }
}

TEST_F(TerritoryTest, WhatStandsInPlaceOfAQueryFileIsSaid) {
  // The newest version's query file, which the version list names, is a
  // folder, or a named pipe (never opened: it would wait for a writer).
  platform::writeFileAtomic(velan::platform::Location(root_ / "data" / "VerzeKU.txt"), "789160 090715\r\n");
  const fs::path query = queryFilePath(platform::Location(root_ / "data"), 789160, "090715").path();
  for (const bool pipe : {false, true}) {
    fs::remove(query);
    if (pipe) ASSERT_EQ(::mkfifo(query.c_str(), 0600), 0);
    else fs::create_directory(query);
    dialogs_.clear();
    choose("Lhota", "789160", "001");
    PrepniKU(ctx());
    ASSERT_EQ(dialogs_.messages().size(), 1u) << pipe;
    const std::string text = dialogs_.messages()[0].text;
    EXPECT_NE(text.find("Místo souboru " + query.string() + " je " + (pipe ? "pojmenovaná roura" : "adresář") +
                        "; není to obyčejný soubor."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("neexistuje"), std::string::npos) << text;
    fs::remove(query);
  }
}

// A link in place of the territory folder, the user's own or another
// user's, is said as such whenever the territory is chosen or a version of
// it loaded (never "neexistuje", never a territory without versions), and
// never followed.
TEST_F(TerritoryTest, ALinkInPlaceOfTheTerritoryFolderIsSaidAndNotFollowed) {
  const fs::path data = root_ / "data", link = data / "789160", elsewhere = root_ / "jinde" / "789160";
  fs::create_directories(elsewhere.parent_path());
  fs::rename(link, elsewhere);
  struct Mode {
    const char* what;
    bool newest, two;
    const char* list;  // the version list, if any
    const char* version;
  };
  const Mode modes[] = {
      {"the newest", true, false, nullptr, ""},
      {"the newest, listed", true, false, "789160 090715\r\n", ""},
      {"a dated version", false, false, nullptr, " (verze 15.07.09)"},
      {"two versions", false, true, nullptr, " (verze 01.03.09)"},
  };
  for (const bool other : {false, true}) {
    fs::remove(link);
    fs::create_directory_symlink(elsewhere, link);
    if (other) velan::testing::giveToOtherUser(link);
    for (const Mode& m : modes) {
      fs::remove(data / "VerzeKU.txt");
      if (m.list) platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), m.list);
      st_.blnPoslVerze = m.newest;
      st_.blnDveVerze = m.two;
      versions_.dated = "090715";
      versions_.first = "01.03.09";
      versions_.second = "15.07.09";
      dialogs_.clear();
      choose("Lhota", "789160", "001");
      PrepniKU(ctx());
      ASSERT_EQ(dialogs_.messages().size(), 1u) << m.what;
      const uid_t owner = other ? velan::testing::kOtherUser : ::geteuid();
      EXPECT_EQ(dialogs_.messages()[0].text,
                "Katastrální území 789160 nelze načíst" + std::string(m.version) + ".\r\nAdresář " + link.string() +
                    " je symbolický odkaz uživatele " + platform::userName(owner) +
                    ".\r\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen obyčejné "
                    "soubory a adresáře.")
          << m.what << " " << other;
      EXPECT_LT(s1_.matTabPAR.lastRecord(), 1) << m.what;
    }
  }
}

}  // namespace
}  // namespace velan::store
