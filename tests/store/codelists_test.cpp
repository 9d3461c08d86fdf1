#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/atomic.h"
#include "platform/text.h"
#include "store/codelists.h"
#include "support/temp_folder.h"

using namespace velan::store;
namespace fs = std::filesystem;
using velan::platform::utf8ToCp1250;

namespace {

// A code-list file's bytes: UTF-8 lines in code page 1250, CR LF.
std::string file(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += utf8ToCp1250(l) + "\r\n";
  return s;
}

CodeListCollection load(const std::string& bytes) {
  CodeListCollection c;
  NactiCiselnikyText(bytes, c);
  return c;
}

}  // namespace

TEST(CodeLists, ReadsCodeListBlocksOnly) {
  const auto c = load(file({
      "&HVERZE;\"3.2\"",
      "&BDRUPOZ;KOD N2;NAZEV T60;ZKRATKA T9",
      "&DDRUPOZ;2;\"orná půda\";\"orná\"",
      "&DDRUPOZ;14;\"ostatní plocha\";\"ost.\"",
      "&BPAR;ID N30;STAV_DAT N2",
      "&DPAR;1;0",
      "&BTYPLIS;KOD N8;POPIS T60",  // second field not NAZEV: not a code list
      "&DTYPLIS;5;\"x\"",
      "&BDUL;KOD T3;NAZEV T60",
      "&DDUL;\"A\";\"první\"",
      "&K",
  }));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c.entry(1).key, "DRUPOZ");
  EXPECT_EQ(c.entry(2).key, "DUL");
  EXPECT_EQ(c.list("drupoz").caption("2"), "orná půda");
  EXPECT_EQ(c.list("DRUPOZ").entry(2).value, "ostatní plocha");
  EXPECT_EQ(c.list("dul").caption("a"), "první");
  EXPECT_FALSE(c.contains("TYPLIS"));
  EXPECT_FALSE(c.contains("PAR"));
  EXPECT_THROW(c.list("ZPVYPO"), CodeListError);
  EXPECT_THROW(c.list("DRUPOZ").caption("99"), CodeListError);
  EXPECT_THROW(c.list("DRUPOZ").caption(""), CodeListError);
}

TEST(CodeLists, QuotesVanishAndSemicolonsSplit) {
  const auto c = load(file({
      "&BZPVYPO;KOD N4;NAZEV T60",
      "&DZPVYPO;2;\"caption\";\"more\"",
      "&DZPVYPO;3;\"say \"\"hi\"\"\"",
      "&DZPVYPO;4;\"left; right\"",
      "&DZPVYPO;5",  // no caption: passed over
  }));
  const CodeList& l = c.list("ZPVYPO");
  EXPECT_EQ(l.caption("2"), "caption");
  EXPECT_EQ(l.caption("3"), "say hi");
  EXPECT_EQ(l.caption("4"), "left");
  EXPECT_FALSE(l.contains("5"));
}

TEST(CodeLists, HeaderFollowedByHeaderGivesEmptyList) {
  const auto c = load(file({"&BDOPLKOD;KOD N3;NAZEV T60", "&BDUL;KOD T3;NAZEV T60", "&DDUL;1;\"a\""}));
  ASSERT_TRUE(c.contains("DOPLKOD"));
  EXPECT_TRUE(c.list("DOPLKOD").empty());
  EXPECT_EQ(c.list("DUL").caption("1"), "a");
  // A last block without a closing line, and a header as the very last line.
  const auto d = load("&BDUL;KOD T3;NAZEV T60\r\n&DDUL;1;\"a\"");
  EXPECT_EQ(d.list("DUL").caption("1"), "a");
  const auto e = load("&BDUL;KOD T3;NAZEV T60\r\n");
  EXPECT_TRUE(e.list("DUL").empty());
}

TEST(CodeLists, IsoLettersInDataLines) {
  // 0xAE, 0xBE, 0xA9, 0xB9 are Ž, ž, Š, š in data lines; a header is plain
  // code page 1250.
  const auto c = load(std::string("&BZPVYBU;KOD N4;NAZEV T60\r\n&DZPVYBU;1;\"\xAE\x65lezni\xE8ni \xBE\xA9\xB9\"\r\n"));
  EXPECT_EQ(c.list("ZPVYBU").caption("1"), "Železnični žŠš");
}

TEST(CodeLists, RepeatedCodeKeepsFirstCaptionAndLoadingGoesOn) {
  const auto c = load(file({"&BTYPJED;KOD N2;NAZEV T60", "&DTYPJED;1;\"první\"", "&DTYPJED;1;\"druhý\"",
                            "&DTYPJED;2;\"dva\"", "&BTYPJED;KOD N2;NAZEV T60", "&DTYPJED;1;\"jiný\"",
                            "&BDUL;KOD T3;NAZEV T60", "&DDUL;1;\"a\""}));
  EXPECT_EQ(c.list("TYPJED").caption("1"), "první");
  EXPECT_EQ(c.list("TYPJED").size(), 2u);
  EXPECT_EQ(c.list("DUL").caption("1"), "a");
}

TEST(CodeLists, CtrlZJoinsLinesOrEndsTheFile) {
  // Ctrl-Z at the start of a line joins it to the line before.
  const auto c = load("&BDUL;KOD T3;NAZEV T60\r\n&DDUL;1;\"a\"\r\n\x1A\";x\"\r\n&DDUL;2;\"b\"\r\n");
  EXPECT_EQ(c.list("DUL").caption("1"), "a");
  EXPECT_EQ(c.list("DUL").caption("2"), "b");
  // Near the end it ends the file.
  const auto d = load("&BDUL;KOD T3;NAZEV T60\r\n&DDUL;1;\"a\"\r\n\x1A\r\n");
  EXPECT_EQ(d.list("DUL").size(), 1u);
}

TEST(CodeLists, HeaderWithTooFewFieldsIsNotACodeList) {
  const auto c = load(file({"&BDUL;KOD T3", "&DDUL;1;\"a\"", "&B", "&BZPVYJE;KOD N4;NAZEV T60", "&DZPVYJE;1;\"byt\""}));
  EXPECT_FALSE(c.contains("DUL"));
  EXPECT_EQ(c.list("ZPVYJE").caption("1"), "byt");
}

TEST(CodeLists, UnreadableFileIsAnError) {
  CodeListCollection c;
  EXPECT_THROW(NactiCiselniky(velan::platform::Location("/nonexistent/cisel.dat"), c, CodeListFile::Installed), CodeListError);
}

// A code-list file the import writes begins with the head line and ends
// with the end line "&K" and its line break: cut anywhere before that (a
// full disk, a copy cut off) it is damaged, said naming the file, and
// nothing of it is loaded; whole, empty (nothing imported yet), with an
// end-of-file mark or empty lines after the end line it loads. A file of the earlier form
// (no head line: an earlier build's, merged or not, with or without an end
// line) loads when its last line is whole; only a last line without its
// line break tells that it was cut. The installed file is read as it
// stands.
TEST(CodeLists, ImportedFileCutShortIsDamaged) {
  const velan::testing::TempFolder tmp;
  const fs::path path = tmp.path() / "cisel1.dat";
  const std::string lists =
      file({"&BDRUPOZ;KOD N2;NAZEV T60", "&DDRUPOZ;2;\"orná půda\"", "&BDUL;KOD T3;NAZEV T60", "&DDUL;\"A\";\"první\""});
  const std::string head = "&HZAKONCENI;\"&K\"\r\n";
  const std::string whole = head + lists + "&K\r\n";
  EXPECT_EQ(importedCodeListText(lists), whole);
  const std::string missing = "chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen)",
                    open = "jeho koncový řádek &K není ukončen (soubor byl zřejmě zkrácen)",
                    lastOpen = "jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)";
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // empty: loads
    std::size_t lists;
  };
  const std::vector<Case> cases = {
      {"whole", whole, "", 2},
      {"empty", "", "", 0},
      {"the head and end lines alone", head + "&K\r\n", "", 0},
      {"an end-of-file mark after the end line", whole + "\x1A", "", 2},
      {"a line end more after the end line", whole + "\r\n", "", 2},
      {"empty lines after the end line, ended by LF", whole + "\n\n", "", 2},
      {"cut, with an empty line after the cut", head + lists + "\r\n", missing, 0},
      {"lines ended by LF", "&HZAKONCENI;\"&K\"\n&BDUL;KOD T3;NAZEV T60\n&DDUL;1;\"a\"\n&K\n", "", 1},
      {"without the end line", whole.substr(0, whole.size() - 4), missing, 0},
      {"cut in the last data line", whole.substr(0, whole.size() - 8), missing, 0},
      {"cut after the head line", head, missing, 0},
      {"cut in the end line", whole.substr(0, whole.size() - 3), missing, 0},
      {"cut before the line break of the end line", whole.substr(0, whole.size() - 2), open, 0},
      {"cut between CR and LF of the end line", whole.substr(0, whole.size() - 1), open, 0},
      {"an end line before other lines", head + "&K\r\n" + lists, missing, 0},
      {"cut in the head line", head.substr(0, 5), lastOpen, 0},
      {"the earlier form", lists, "", 2},
      {"the earlier form with an end line", lists + "&K\r\n", "", 2},
      {"the earlier form, lines ended by LF", "&BDUL;KOD T3;NAZEV T60\n&DDUL;1;\"a\"\n", "", 1},
      {"the earlier form cut in its last line", lists.substr(0, lists.size() - 5), lastOpen, 0},
      {"the earlier form cut between CR and LF", lists.substr(0, lists.size() - 1), lastOpen, 0},
      {"the earlier form cut in its first line", lists.substr(0, 5), lastOpen, 0},
      {"the earlier form, its end line without its line break", lists + "&K", open, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velan::platform::writeFileAtomic(velan::platform::Location(path), c.bytes);
    CodeListCollection imported, installed;
    NactiCiselniky(velan::platform::Location(path), installed, CodeListFile::Installed);
    try {
      NactiCiselniky(velan::platform::Location(path), imported, CodeListFile::Imported);
      EXPECT_TRUE(c.why.empty());
      EXPECT_EQ(imported.size(), c.lists);
      EXPECT_EQ(installed.size(), c.lists);
    } catch (const CodeListDamaged& e) {
      EXPECT_EQ(e.what(), "Soubor číselníků " + path.string() + " je poškozen: " + c.why + ".");
      EXPECT_TRUE(imported.empty());
    }
    EXPECT_EQ(codeListCut(c.bytes), c.why);
  }
  // Every cut of a whole file is damage; a cut of the earlier form is
  // damage unless it falls at a line's end.
  for (std::size_t n = 1; n < whole.size(); ++n) EXPECT_FALSE(codeListCut(whole.substr(0, n)).empty()) << n;
  for (std::size_t n = 1; n < lists.size(); ++n)
    EXPECT_EQ(codeListCut(lists.substr(0, n)).empty(), lists[n - 1] == '\n') << n;
}

TEST(CodeLists, InstalledFileHoldsDoplkod) {
  CodeListCollection c;
  NactiCiselniky(velan::platform::Location(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat"), c, CodeListFile::Installed);
  ASSERT_TRUE(c.contains("DOPLKOD"));
  EXPECT_FALSE(c.list("DOPLKOD").empty());
  EXPECT_EQ(c.list("DRUPOZ").caption("2"), "orná půda");
  for (const auto& list : c.entries())
    for (const auto& e : list.value.entries())
      EXPECT_TRUE(velan::platform::isValidUtf8(e.value)) << list.key << " " << e.key;
}

TEST(CiselnikDoPole, ArrayByCode) {
  const auto c = load(file({"&BA;KOD N1;NAZEV T9", "&DA;1;\"j\"", "&DA;2;\"d\"", "&DA;4;\"c\"",  //
                            "&BB;KOD N1;NAZEV T9", "&DB;1;\"1\"", "&DB;2;\"2\"", "&DB;3;\"3\"", "&DB;4;\"4\"",
                            "&DB;5;\"5\"",  //
                            "&BE;KOD N1;NAZEV T9",  //
                            "&BZ;KOD N1;NAZEV T9", "&DZ;0;\"nula\"", "&DZ;1;\"jedna\"",  //
                            "&BH;KOD N4;NAZEV T9", "&DH;1;\"a\"", "&DH;1001;\"b\""}));
  auto a = CiselnikDoPole(c, "A");
  EXPECT_EQ(a, (std::vector<std::string>{"", "j", "d", "", "c"}));
  EXPECT_EQ(CiselnikDoPole(c, "b").size(), 6u);
  EXPECT_EQ(CiselnikDoPole(c, "E"), (std::vector<std::string>{"", ""}));
  const auto z = CiselnikDoPole(c, "Z");
  EXPECT_EQ(z.size(), 1002u);
  EXPECT_EQ(z[1], "jedna");
  EXPECT_EQ(z[1001], "");
  EXPECT_EQ(CiselnikDoPole(c, "H").size(), 1002u);
  EXPECT_THROW(CiselnikDoPole(c, "missing"), CodeListError);
}

namespace {
struct DataFolder {
  fs::path path;
  DataFolder() {
    path = velan::testing::newTempFolder("velan-typrav-");
    fs::create_directories(path / "16");
  }
  ~DataFolder() { fs::remove_all(path); }
  void write(const std::vector<std::vector<std::string>>& rows, int lastField = 11) {
    Table t;
    t.dimension(lastField, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t f = 0; f < rows[r].size(); ++f) t.at(static_cast<int>(f), static_cast<int>(r) + 1) = rows[r][f];
    writeTableFile(velan::platform::Location(path / "16" / "tt16.dat"), t);
  }
};
}  // namespace

TEST(NactiTypyPrav, RowsByCodeAndSection91IsC) {
  DataFolder d;
  d.write({{"1", "10", "Vlastnické právo", "a", "", "", "", "", "B"},
           {"2", "10", "Spoluvlastnictví", "a", "", "", "", "", "B"},
           {"91", "20", "Věcné břemeno", "n", "", "", "", "", "D"}});
  Table m;
  ASSERT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), 0);
  EXPECT_EQ(m.lastRecord(), 91);
  EXPECT_EQ(m.lastField(), 11);
  EXPECT_EQ(m.at(2, 1), "Vlastnické právo");
  EXPECT_EQ(m.at(8, 2), "B");
  for (int r = 3; r <= 90; ++r) EXPECT_EQ(m.at(0, r), "");
  EXPECT_EQ(m.at(8, 91), "C");
  EXPECT_EQ(m.at(2, 91), "Věcné břemeno");
}

TEST(NactiTypyPrav, FailuresGiveMinusOne) {
  Table m;
  {
    DataFolder d;  // no file
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);
  }
  {
    DataFolder d;
    d.write({{"1", "", "", "", "", "", "", "", "B"}, {"60", "", "", "", "", "", "", "", "B"}});
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // highest code below 91
  }
  {
    DataFolder d;
    d.write({{"91", "", "", "", "", "", "", "", "B"}, {"x", "", "", "", "", "", "", "", "B"}});
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // not a number
  }
  {
    DataFolder d;
    d.write({{"91", "", "", "", "", "", "", "", "B"}, {"0", "", "", "", "", "", "", "", "B"}});
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // not positive
  }
  {
    DataFolder d;
    d.write({{"91", "", "", "", "", "", ""}}, 6);
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // fewer than nine fields
  }
  {
    DataFolder d;
    d.write({{"91", "", "", "", "", "", "", "", "B"}, {"2000000000", "", "", "", "", "", "", "", "B"}});
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // absurd code: no giant table
  }
  {
    DataFolder d;
    velan::platform::writeFileAtomic(velan::platform::Location(d.path / "16" / "tt16.dat"), std::string("\x0B\0\0\0\x05\0\0\0", 8));
    EXPECT_EQ(NactiTypyPrav(velan::platform::Location(d.path), m), -1);  // damaged
  }
}
