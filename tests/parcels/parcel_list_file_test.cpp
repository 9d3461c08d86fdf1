// Parcel list files: the entries of a text file, an .xlsx and an .xls
// workbook (recognised by content), the messages of a file without entries,
// and the matching of entries to parcels, table by table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "parcels/parcel_list_file.h"
#include "platform/file_messages.h"
#include "platform/text.h"
#include "platform/workbook.h"
#include "results/parcel_row.h"
#include "store/columns.h"
#include "support/other_user.h"
#include "support/parcel_testing.h"
#include "support/store_testing.h"

namespace velan::parcels {
namespace {

namespace fs = std::filesystem;
using velan::testing::parcelRecord;
using velan::testing::Record;

// st.12, 12, 12/1, 12//2, 12/1/1, PKst.12, PK12, EN12/3, EN12, JK 12, st.5,
// 5, 13, EN2 - in a shuffled table order when asked.
store::TableSet territory(bool shuffled = false) {
  std::vector<Record> rows = {parcelRecord(1, "12"),      parcelRecord(2, "12"),      parcelRecord(2, "12", "1"),
                              parcelRecord(2, "12", "", "2"), parcelRecord(2, "12", "1", "1"), parcelRecord(4, "12"),
                              parcelRecord(5, "12"),      parcelRecord(3, "12", "3"), parcelRecord(3, "12"),
                              parcelRecord(9, "12"),      parcelRecord(1, "5"),       parcelRecord(2, "5"),
                              parcelRecord(2, "13"),      parcelRecord(3, "2")};
  if (shuffled) std::reverse(rows.begin(), rows.end());
  store::TableSet set;
  set.matTabPAR = store::testing::makeTable(store::col::PAR::kCount - 1, rows);
  return set;
}

// The designations of matched rows, sorted (the order within an entry is
// the table's).
std::vector<std::string> designations(const store::TableSet& set, const std::vector<int>& rows) {
  std::vector<std::string> out;
  for (int r : rows)
    if (r) out.push_back(results::parcelRowTexts(set.matTabPAR, r, results::parcelKind(set.matTabPAR, r), {})[0]);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ParcelListMatching, EntriesSelectTheirParcelsWhateverTheTableOrder) {
  struct Case {
    const char* entry;
    std::vector<std::string> parcels;
    int skipped;
  } cases[] = {
      {"12", {"12", "12//2", "st.12"}, 0},            // no "/": no subdivision
      {"12/1", {"12/1", "12/1/1"}, 0},                // any part
      {"12//2", {"12//2"}, 0},
      {"st.12", {"st.12"}, 0},
      {"PK12", {"PK12", "PKst.12"}, 0},
      {"PKst.12", {"PKst.12"}, 0},
      {"EN12/3", {"EN12/3"}, 0},
      {"EN 12", {"EN12"}, 0},
      {"12*", {"12", "12//2", "12/1", "12/1/1", "st.12"}, 0},  // the whole stem
      {"12/*", {"12", "12//2", "12/1", "12/1/1", "st.12"}, 0},
      {"*12", {"12", "12//2", "12/1", "12/1/1", "EN12", "EN12/3", "JK 12", "PK12", "PKst.12", "st.12"}, 0},
      {"*/1", {"12/1", "12/1/1"}, 0},
      {"*", {"12", "12//2", "12/1", "12/1/1", "13", "5", "st.12", "st.5"}, 0},
      {"012", {"12"}, 0},                             // by its key only
      {"5", {"5", "st.5"}, 0},
      {" 13 ", {"13"}, 0},
      {"E12", {"EN2"}, 0},                            // two letters count as EN
      {"St.12", {}, 1},                               // "ST" then ".12": not a number
      {"x", {}, 1},
      {"12/a", {}, 1},
      {"1/2/3/4", {}, 1},
      {"Parcela", {}, 1},
      {"", {}, 0},
      {"99", {}, 0},                                  // names no parcel
      {"9999/9", {}, 0},
      {"*/7", {}, 0},
      {"*//9", {}, 0},
  };
  for (bool shuffled : {false, true}) {
    const store::TableSet set = territory(shuffled);
    for (const Case& c : cases) {
      const ParcelListMatch m = matchParcelList({c.entry}, set);
      EXPECT_EQ(designations(set, m.lngParcelyXls), c.parcels) << c.entry;
      EXPECT_EQ(m.skipped.size(), static_cast<std::size_t>(c.skipped)) << c.entry;
      if (c.parcels.empty()) {
        EXPECT_EQ(m.lngParcelyXls, std::vector<int>{0}) << c.entry;
      }
      const bool namesNone = c.parcels.empty() && c.skipped == 0 && *c.entry;
      EXPECT_EQ(m.unmatched, namesNone ? std::vector<std::string>{c.entry} : std::vector<std::string>{}) << c.entry;
    }
  }
  // "**": every parcel; each parcel once in table order however often and
  // by however many entries it is named; an entry named twice is read once.
  const store::TableSet set = territory();
  EXPECT_EQ(matchParcelList({"**"}, set).lngParcelyXls.size(), 14u);
  const ParcelListMatch m = matchParcelList({"13", "x", "13", "12/a", "x", "*", " 13", "5"}, set);
  EXPECT_EQ(designations(set, m.lngParcelyXls),
            (std::vector<std::string>{"12", "12//2", "12/1", "12/1/1", "13", "5", "st.12", "st.5"}));
  EXPECT_TRUE(std::is_sorted(m.lngParcelyXls.begin(), m.lngParcelyXls.end()));
  EXPECT_EQ(m.skipped, (std::vector<std::string>{"x", "12/a"})) << "each once, in list order";
  EXPECT_EQ(skippedMessage(m.skipped), "Položky seznamu, které nejsou čísly parcel, byly vynechány (2): x, 12/a");
  EXPECT_EQ(skippedMessage({}), "");
}

TEST(ParcelListMatching, EntriesLeftOutAreToldTheFirstFiveByName) {
  const store::TableSet set = territory();
  const ParcelListMatch none = matchParcelList({"9999/9", "x", "13/5", "9999/9"}, set);
  EXPECT_EQ(none.lngParcelyXls, std::vector<int>{0});
  EXPECT_EQ(none.unmatched, (std::vector<std::string>{"9999/9", "13/5"}));
  EXPECT_EQ(listMessage(none),
            "Položky seznamu, které nejsou čísly parcel, byly vynechány (1): x\r\n"
            "Položky seznamu, které neoznačují žádnou parcelu KÚ, byly vynechány (2): 9999/9, 13/5");
  // Entries that are no parcel numbers: named as those that name no parcel.
  const ParcelListMatch bad = matchParcelList({"a", "13", "b/x", " c ", "1/2/3/4", "d", "e", "a"}, set);
  EXPECT_EQ(listMessage(bad),
            "Položky seznamu, které nejsou čísly parcel, byly vynechány (6): a, b/x, c, 1/2/3/4, d, …");
  const ParcelListMatch seven = matchParcelList({"91", "13", "92", "93", " 94 ", "95", "96", "97"}, set);
  EXPECT_EQ(designations(set, seven.lngParcelyXls), std::vector<std::string>{"13"});
  EXPECT_EQ(listMessage(seven),
            "Položky seznamu, které neoznačují žádnou parcelu KÚ, byly vynechány (7): 91, 92, 93, 94, 95, …");
  EXPECT_EQ(listMessage(matchParcelList({"13", "x"}, set)), skippedMessage({"x"}));
  EXPECT_EQ(listMessage(matchParcelList({"13"}, set)), "");
}

struct Folder {
  store::testing::TempFolder tmp;
  fs::path file(const std::string& name, const std::string& bytes) const {
    const fs::path p = tmp.path() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST(ParcelListFile, TextAndWorkbooksByTheirContent) {
  Folder f;
  const store::TableSet set = territory();
  // A text file: every line an entry (code page 1250), the first one too.
  const fs::path txt = f.file("seznam.txt", platform::utf8ToCp1250("12/1\r\nČíslo\r\n\r\nst.5\r\n"));
  ParcelListEntries t = readParcelListFile(txt);
  ASSERT_TRUE(t.ok) << t.message;
  EXPECT_EQ(t.entries, (std::vector<std::string>{"12/1", "Číslo", "st.5"}));
  const ParcelListMatch tm = matchParcelList(t.entries, set);
  EXPECT_EQ(designations(set, tm.lngParcelyXls), (std::vector<std::string>{"12/1", "12/1/1", "st.5"}));
  EXPECT_EQ(tm.skipped, std::vector<std::string>{"Číslo"});

  // An .xlsx workbook named .xls: column A from row 2 to the first empty cell.
  platform::WorkbookWriter w;
  w.setText(0, 0, "Parcela");
  w.setNumber(1, 0, 13);
  w.setText(2, 0, "PKst.12");
  w.setText(3, 0, " ");  // blanks only: passed over, not the end
  w.setText(3, 1, "B is never read");
  w.setText(4, 0, "5");
  w.setText(5, 0, " 13");  // an entry again
  w.setText(7, 0, "12");   // after the empty cell
  const fs::path xlsx = f.tmp.path() / "seznam.xls";
  ASSERT_TRUE(w.save(xlsx)) << w.error();
  ParcelListEntries x = readParcelListFile(xlsx);
  ASSERT_TRUE(x.ok) << x.message;
  EXPECT_EQ(x.entries, (std::vector<std::string>{"13", "PKst.12", "5"}));
  EXPECT_EQ(designations(set, matchParcelList(x.entries, set).lngParcelyXls),
            (std::vector<std::string>{"13", "5", "PKst.12", "st.5"}));

  // A BIFF8 workbook (written by LibreOffice): numbers as their digits.
  ParcelListEntries b = readParcelListFile(fs::path(VELAN_SOURCE_DIR) / "tests/parcels/data/seznam.xls");
  ASSERT_TRUE(b.ok) << b.message;
  EXPECT_EQ(b.entries, (std::vector<std::string>{"12", "st.5", "PKst.12", "*/1", "x", "12/a", "E12"}));
  const ParcelListMatch bm = matchParcelList(b.entries, set);
  EXPECT_EQ(designations(set, bm.lngParcelyXls),
            (std::vector<std::string>{"12", "12//2", "12/1", "12/1/1", "EN2", "PKst.12", "st.12", "st.5"}));
  EXPECT_EQ(bm.skipped, (std::vector<std::string>{"x", "12/a"}));
}

TEST(ParcelListFile, FilesWithoutEntriesAreReported) {
  Folder f;
  const fs::path empty = f.file("prazdny.txt", "");
  const fs::path missing = f.tmp.path() / "chybi.txt";
  // A file of blank lines holds no entry either.
  const fs::path blank = f.file("radky.txt", "\r\n \r\n\r\t\n");
  for (const fs::path& p : {empty, missing, blank}) {
    const ParcelListEntries r = readParcelListFile(p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(r.message, "Soubor " + p.string() + " neexistuje nebo je prazdny.");
  }
  // No file named at all.
  const ParcelListEntries none = readParcelListFile("");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Nebyl zadán žádný soubor.");
  // A workbook whose A2 is empty.
  platform::WorkbookWriter w;
  w.setText(0, 0, "Parcela");
  w.setText(2, 0, "12");
  const fs::path heading = f.tmp.path() / "nadpis.xlsx";
  ASSERT_TRUE(w.save(heading));
  EXPECT_EQ(readParcelListFile(heading).message, "Soubor " + heading.string() + " neexistuje nebo je prazdny.");
  // A damaged workbook says it cannot be read.
  const ParcelListEntries bad = readParcelListFile(f.file("poskozeny.xlsx", std::string("PK\x03\x04", 4) + "garbage"));
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.message.find("poskozeny.xlsx"), std::string::npos);
}

// A list the user may not read, itself or behind a folder the user may not
// enter, says which right is missing and whose the entry is that denies it,
// as the store's files are said.
TEST(ParcelListFile, AFileTheUserMayNotReadIsSaidWithTheRightAndItsOwner) {
  Folder f;
  fs::permissions(f.tmp.path(), fs::perms::owner_all | fs::perms::others_exec);
  const auto owner = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return platform::ownerText(st);
  };
  platform::WorkbookWriter w;
  w.setText(0, 0, "Parcela");
  w.setText(1, 0, "12");
  const fs::path xlsx = f.tmp.path() / "seznam.xlsx";
  ASSERT_TRUE(w.save(xlsx)) << w.error();
  const fs::path txt = f.file("seznam.txt", "12\r\n");
  fs::create_directory(f.tmp.path() / "zavreny");
  const fs::path behind = f.file("zavreny/seznam.txt", "12\r\n");
  const fs::path closed = behind.parent_path();
  for (const fs::path& p : {xlsx, txt}) fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(closed, fs::perms::owner_all);
  struct Case {
    fs::path file;
    std::string why;
  } cases[] = {
      {txt, "chybí právo čtení souboru " + txt.string() + " " + owner(txt)},
      {xlsx, "chybí právo čtení souboru " + xlsx.string() + " " + owner(xlsx)},
      {behind, "chybí právo vstupu do adresáře " + closed.string() + " " + owner(closed)},
  };
  for (const Case& c : cases) {
    const std::string said = velan::testing::asOtherUser([&] {
      const ParcelListEntries r = readParcelListFile(c.file);
      return r.ok ? std::string("přečteno") : r.message;
    });
    EXPECT_EQ(said, "Soubor " + c.file.string() + " nelze otevřít: " + c.why + ".");
  }
}

TEST(ParcelListFile, LinesEndAtCrOrLfAndEachDistinctEntryIsKeptOnce) {
  Folder f;
  struct Case {
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"1\r2\r3\r", {"1", "2", "3"}},
      {"1\n\n\n2\r\n\r\n 1 \n3", {"1", "2", "3"}},
      {std::string(1 << 20, '\n') + "12\r" + std::string(1 << 20, '\r') + "12", {"12"}},
      {"Parcela\r" + std::string(300, '7') + "\r" + std::string(300, '7'), {"Parcela", std::string(256, '7') + "…"}},
  };
  for (const Case& c : cases) {
    const ParcelListEntries r = readParcelListFile(f.file("seznam.txt", c.bytes));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.entries, c.entries);
  }
  std::string stars;
  for (int i = 0; i < 200000; ++i) stars += "*\r\n";
  EXPECT_EQ(readParcelListFile(f.file("hvezdy.txt", stars)).entries, std::vector<std::string>{"*"});
}

TEST(ParcelListFile, AListOfMoreDistinctEntriesThanTheWindowHasRowsIsRefused) {
  Folder f;
  std::string text;
  for (int i = 1; i <= kMaxListEntries; ++i) text += std::to_string(i) + "\r\n" + std::to_string(i) + "\r\n";
  const ParcelListEntries full = readParcelListFile(f.file("plny.txt", text));
  ASSERT_TRUE(full.ok) << full.message;
  EXPECT_EQ(full.entries.size(), static_cast<std::size_t>(kMaxListEntries));
  const fs::path over = f.file("velky.txt", text + "0\r\n");
  const ParcelListEntries refused = readParcelListFile(over);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.entries.empty());
  EXPECT_EQ(refused.message, "Seznam v souboru " + over.string() +
                                 " má více než 26 920 různých položek.\r\n"
                                 "Zpracovat lze nejvýše 26 920 položek; rozdělte seznam na menší části.");
  // A workbook alike.
  platform::WorkbookWriter w;
  for (int i = 1; i <= kMaxListEntries + 1; ++i) w.setNumber(i, 0, i);
  const fs::path book = f.tmp.path() / "velky.xlsx";
  ASSERT_TRUE(w.save(book)) << w.error();
  EXPECT_NE(readParcelListFile(book).message.find("více než 26 920 různých položek"), std::string::npos);
}

}  // namespace
}  // namespace velan::parcels
