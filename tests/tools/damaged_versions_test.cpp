// A store of the generator's two versions of three territories, damaged in
// one of the ways that lose data where a command takes the file names for
// the store: a stray file named like a query file, newer than every
// version; an old version's query file gone, its index kept; a territory
// folder gone that the version list names; the version list cut at a line
// end; something else than a file in place of the version list or of the
// marking list. Every command that goes over the store's territories, run
// as a script runs it (build-store, window-dump), serves the whole versions,
// names what is damaged, and its exit code says that something was left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic.h"
#include "platform/listing.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "support/program_store_testing.h"

namespace {

namespace fs = std::filesystem;

// The store, built once.
struct Built {
  fs::path dir = velan::testing::programFolder("velan-damaged-base-");
  std::vector<std::string> codes;
  std::vector<std::string> dates;  // of the two versions, as the dialogs show them
  bool ok = false;
  Built() {
    if (!velan::testing::buildGeneratedVersions(dir, "--territories 3 --parcels 30 --seed 5", 2)) return;
    for (const std::string& name : velan::platform::listFolders(velan::platform::Location(dir / "root" / "data")))
      if (name.size() == 6) codes.push_back(name);
    if (codes.size() != 3) return;
    dates = velan::testing::shownVersionDates(dir, codes[0]);
    ok = dates.size() == 2;
  }
  ~Built() { fs::remove_all(dir); }
};

const Built& built() {
  static const Built b;
  return b;
}

std::string idOf(const std::string& date) { return date.substr(6, 2) + date.substr(3, 2) + date.substr(0, 2); }

// A copy of the store to damage, removed with the object.
struct Store {
  fs::path dir = velan::testing::newTempFolder("velan-damaged-");
  fs::path data = dir / "root" / "data";
  Store() {
    fs::copy(built().dir / "root", dir / "root", fs::copy_options::recursive);
    fs::create_directories(dir / "prog");
    std::ofstream(dir / "prog" / "cesty.dat", std::ios::binary) << (dir / "root").string() << "\r\n";
    fs::copy_file(built().dir / "v2.vfk", dir / "v2.vfk");
  }
  ~Store() { fs::remove_all(dir); }
  // What a command printed (standard output and errors) after its exit
  // status.
  static std::string said(const velan::testing::ToolRun& r) {
    std::string out = "exit " + std::to_string(r.status);
    for (const std::string& line : r.lines) out += "\n" + line;
    return out;
  }
  std::string store(const std::string& args) const {
    return said(velan::testing::runTool((velan::testing::binFolder() / "build-store").string() + " --program-dir " +
                                        (dir / "prog").string() + " " + args + " 2>&1"));
  }
  std::string dump(const std::string& args) const {
    return said(velan::testing::windowDump("--program-dir " + (dir / "prog").string() + " " + args));
  }
  std::string statistics() const { return dump("StatistikaParcel out=" + (dir / "StatistikaParcel.xlsx").string()); }
  fs::path query(const std::string& code, const std::string& date) const {
    return data / code / ("t" + idOf(date) + code + ".out");
  }
  fs::path index(const std::string& code, const std::string& date) const {
    return data / code / ("s" + idOf(date) + code + ".sek");
  }
};

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// The rows of the territory `code` in the dump of a window over all
// territories, without their row numbers.
std::vector<std::string> rowsOf(const std::string& dump, const std::string& code) {
  std::vector<std::string> rows;
  for (const std::string& line : velan::platform::splitCopies(dump, '\n'))
    if (has(line, "\t@" + code + "\t")) rows.push_back(line.substr(line.find('\t')));
  return rows;
}

// `count` bytes "X" written over a file from byte `at` on, its size kept.
void overwrite(const fs::path& file, std::uintmax_t at, std::size_t count) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(std::string(count, 'X').data(), static_cast<std::streamsize>(count));
}

// The statistics message as window-dump prints it, line breaks as "\n".
std::string shown(std::string text) {
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.replace(at, 1, "\\n");
  return text;
}

// A stray file of random bytes named like the newest version of all: no
// command takes it for a version, none deletes a whole version because of
// it, each names it.
TEST(DamagedVersions, AStrayFileIsNeverTheNewestVersion) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[2];
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  const std::string strayDate = "31.12.99";  // ids compare as text: newer than any of the 2000s
  Store s;
  const fs::path stray = s.query(code, strayDate);
  std::ofstream(stray, std::ios::binary) << std::string("\x93\x11\xfe\x07 nahodne bajty \x01\x02", 21);
  const std::string named = "Nepřečteno: " + code + ": Soubor " + stray.string() + " je poškozen: ";
  const std::string notWhole = ": verze 31.12.99 není celá.";

  // The list of versions: the whole ones, the stray file named.
  std::string out = s.store("--list-versions");
  EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
  EXPECT_TRUE(has(out, named) && has(out, notWhole)) << out;
  const std::string list = velan::platform::readFile(velan::platform::Location(s.data / "SeznamKU.txt"));
  EXPECT_TRUE(has(list, code + " " + newer + " 2 ")) << list;
  EXPECT_FALSE(has(list, strayDate)) << list;

  // The newest date is never chosen: the newest whole version stays.
  out = s.store("--delete-dates '" + newer + "'");
  EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
  EXPECT_TRUE(has(out, "[Rušení verzí] Některé verze nejsou celé a nelze je načíst; v seznamu jsou, abyste je mohli "
                      "zrušit. Zrušte je podle data a export k tomuto datu přidejte znovu.\n" + named))
      << out;
  EXPECT_TRUE(fs::exists(s.query(code, newer)));

  // The statistics count the newest whole version of every territory.
  out = s.statistics();
  EXPECT_TRUE(has(out, "Statistika parcel 3 katastrálních území je uložena v souboru ")) << out;
  EXPECT_TRUE(has(out, shown("\n" + named))) << out;

  // The territory's window loads its newest whole version.
  out = s.dump("--territory " + code + " psum");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_FALSE(has(out, "nelze načíst")) << out;

  // Keeping one version keeps the newest whole one of each territory; the
  // stray file stays, named.
  out = s.store("--keep 1");
  EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
  EXPECT_TRUE(has(out, "Staré verze zrušeny. Zachována 1 nejnovější verze.\n" + named)) << out;
  for (const std::string& c : built().codes) {
    EXPECT_FALSE(fs::exists(s.query(c, older))) << c;
    EXPECT_TRUE(fs::exists(s.query(c, newer))) << c;
  }
  EXPECT_TRUE(fs::exists(stray));
  out = s.dump("--territory " + code + " psum");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
}

// An old version whose query file is gone, its index kept: the territory
// is served from its whole versions, the incomplete one named, and its
// deletion removes what is left of it.
TEST(DamagedVersions, AnIncompleteOldVersionIsNamedAndDeletable) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[2];
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  struct Case {
    const char* what;
    std::function<std::string(const Store&)> deletion;
  };
  const Case cases[] = {
      {"by its date", [&](const Store& s) { return s.store("--delete-dates '" + older + "'"); }},
      {"keeping one", [](const Store& s) { return s.store("--keep 1"); }},
      {"by the marked list",
       [&](const Store& s) {
         std::string list = velan::platform::readFile(velan::platform::Location(s.data / "SeznamKU.txt"));
         const std::size_t line = list.find(code + " " + older);
         if (line == std::string::npos) return "no line: " + list;
         list.insert(line, "x ");
         velan::platform::writeFileAtomic(velan::platform::Location(s.data / "SeznamKU.txt"), list);
         return s.store("--delete-marked");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store s;
    fs::remove(s.query(code, older));
    const std::string why = "Soubor " + s.query(code, older).string() + " neexistuje, ale jeho index sekcí " +
                            s.index(code, older).filename().string() + " v adresáři zůstal: verze " + older +
                            " není celá.";

    // Every window of the territory loads its newest version.
    std::string out = s.dump("--territory " + code + " psum");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_FALSE(has(out, "nelze načíst")) << out;
    // The statistics count it, whole.
    out = s.statistics();
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_TRUE(has(out, "Statistika parcel 3 katastrálních území je uložena v souboru ")) << out;
    // The list of versions offers what is left of it, and names it.
    out = s.store("--list-versions");
    EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
    EXPECT_TRUE(has(out, "\nNepřečteno: " + code + ": " + why)) << out;
    const std::string list = velan::platform::readFile(velan::platform::Location(s.data / "SeznamKU.txt"));
    EXPECT_TRUE(has(list, code + " " + newer + " 1 ")) << list;
    EXPECT_TRUE(has(list, code + " " + older + "   ")) << list;

    out = c.deletion(s);
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_TRUE(has(out, "Staré verze zrušeny.")) << out;
    EXPECT_FALSE(fs::exists(s.index(code, older)));
    EXPECT_TRUE(fs::exists(s.query(code, newer)));
    EXPECT_TRUE(fs::exists(s.index(code, newer)));
    // Nothing is left to name.
    out = s.store("--list-versions");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  }
}

// The newest version of a territory that the windows' load refuses, in
// four ways: bytes overwritten inside it, its index kept (every section
// starts where the index says); another territory's version copied in
// under a newer date, with its index and without it; its query file gone,
// its index kept. It is not whole: no command takes it for the
// territory's newest version nor counts it among those to keep, so none
// deletes the version that loads because of it; the windows open the
// territory at its newest whole version, saying what they passed over;
// the windows over all territories take their date from whole versions
// only. Deleting it by its date removes what is left of it, and the
// territory then opens at its newest whole version without a word.
TEST(DamagedVersions, AVersionTheWindowsRefuseIsNeverTheReasonAnotherGoes) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[2];
  const std::string& other = built().codes[0];
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  const std::string copyDate = "01.01.26";  // newer than every version
  struct Case {
    const char* what;
    std::function<void(const Store&)> damage;
    std::string damaged, whole;  // the date not whole; the newest whole one
  };
  const Case cases[] = {
      {"bytes overwritten inside the newest version",
       [&](const Store& s) { overwrite(s.query(code, newer), fs::file_size(s.query(code, newer)) / 2, 512); },
       newer, older},
      {"another territory's version under a newer date, with its index",
       [&](const Store& s) {
         fs::copy_file(s.query(other, newer), s.query(code, copyDate));
         fs::copy_file(s.index(other, newer), s.index(code, copyDate));
       },
       copyDate, newer},
      {"the same without its index",
       [&](const Store& s) { fs::copy_file(s.query(other, newer), s.query(code, copyDate)); }, copyDate, newer},
      {"the newest version's query file gone, its index kept",
       [&](const Store& s) { fs::remove(s.query(code, newer)); }, newer, older},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store s;
    c.damage(s);
    const std::string notWhole = ": verze " + c.damaged + " není celá.";
    const std::string named = "Nepřečteno: " + code + ": Soubor " + s.query(code, c.damaged).string();
    const std::string versionsLeft = c.whole == older ? "1" : "2";

    // The windows open the territory at its newest whole version.
    std::string out = s.dump("--territory " + code + " psum");
    EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
    EXPECT_TRUE(has(out, "Katastrální území " + code + " nelze načíst (verze " + c.damaged + ").")) << out;
    EXPECT_TRUE(has(out, "Načtena je nejnovější celá verze " + c.whole + ".")) << out;
    // And what to do with the one passed over.
    EXPECT_TRUE(has(out, shown("Načtena je nejnovější celá verze " + c.whole + ".\nVerzi " + c.damaged +
                               " opravíte tak, že ji zrušíte (v nabídce „Databáze KN“ příkaz „Rušení verzí podle "
                               "data“, datum " + c.damaged + ") a export katastrálního území " + code + " k datu " +
                               c.damaged + " přidáte znovu (příkaz „Přidání (oprava) katastrálních území“).")))
        << out;
    EXPECT_TRUE(has(out, "\nB\tDatum\t" + velan::store::reportDate(idOf(c.whole)) + "\n")) << out;
    // The statistics count it, and name the other with the version counted.
    out = s.statistics();
    EXPECT_TRUE(has(out, "Statistika parcel 3 katastrálních území je uložena v souboru ")) << out;
    EXPECT_TRUE(has(out, shown("\n" + named))) << out;
    EXPECT_TRUE(has(out, notWhole + " Započtena je nejnovější celá verze " + c.whole + ".")) << out;
    // The windows over all territories date from whole versions.
    out = s.dump("bpejFormAll vyber=all");
    EXPECT_TRUE(has(out, "\nB\tDatum\t" + velan::store::reportDate(idOf(newer)) + "\n")) << out;

    // The list of versions lists the whole ones and names the other.
    out = s.store("--list-versions");
    EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
    EXPECT_TRUE(has(out, named) && has(out, notWhole)) << out;
    std::string list = velan::platform::readFile(velan::platform::Location(s.data / "SeznamKU.txt"));
    EXPECT_TRUE(has(list, code + " " + c.whole + " " + versionsLeft + " ")) << list;
    EXPECT_FALSE(has(list, code + " " + c.damaged + " ")) << list;

    // Every line of the territory marked: the version that loads stays.
    for (std::size_t at = 0; (at = list.find(code + " ", at)) != std::string::npos; at += 2 + code.size())
      if (at == 0 || list[at - 1] == '\n') list.insert(at, "x ");
    velan::platform::writeFileAtomic(velan::platform::Location(s.data / "SeznamKU.txt"), list);
    out = s.store("--delete-marked");
    EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
    EXPECT_TRUE(has(out, named) && has(out, notWhole)) << out;
    EXPECT_TRUE(fs::exists(s.query(code, c.whole)));

    // Keeping one keeps the version that loads.
    out = s.store("--keep 1");
    EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
    EXPECT_TRUE(has(out, named) && has(out, notWhole)) << out;
    EXPECT_TRUE(fs::exists(s.query(code, c.whole)));
    EXPECT_FALSE(fs::exists(s.query(other, older)));
    // The version list names the newest whole version; the windows open it.
    EXPECT_TRUE(has(velan::platform::readFile(velan::platform::Location(s.data / "VerzeKU.txt")),
                    code + " " + idOf(c.whole) + "\r\n"));
    EXPECT_TRUE(has(s.dump("--territory " + code + " psum"),
                    "\nB\tDatum\t" + velan::store::reportDate(idOf(c.whole)) + "\n"));

    // Deleted by its date, what is left of it goes, and the territory opens
    // at its newest whole version without a word.
    out = s.store("--delete-dates '" + c.damaged + "'");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_TRUE(has(out, "[Rušení starých verzí] Staré verze zrušeny.")) << out;
    EXPECT_FALSE(fs::exists(s.query(code, c.damaged)));
    EXPECT_FALSE(fs::exists(s.index(code, c.damaged)));
    EXPECT_TRUE(fs::exists(s.query(code, c.whole)));
    EXPECT_TRUE(has(velan::platform::readFile(velan::platform::Location(s.data / "VerzeKU.txt")),
                    code + " " + idOf(c.whole) + "\r\n"));
    out = s.dump("--territory " + code + " psum");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_TRUE(s.store("--list-versions").starts_with("exit 0\n"));
  }
}

// The version list naming a version that no folder holds whole (a date
// its folder lacks, or a territory whose folder is gone): the windows over
// all territories take their date from the list, whose versions' rows the
// import and the deletions write into their tables with it, and say where
// the list and the folders disagree.
TEST(DamagedVersions, AVersionListNamingAVersionNoFolderHoldsIsSaid) {
  ASSERT_TRUE(built().ok);
  const std::string& newer = built().dates[1];
  Store s;
  const fs::path list = s.data / "VerzeKU.txt";
  {
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    out << built().codes[0] << " " << idOf(newer) << "\r\n" << built().codes[1] << " 251231\r\n"
        << built().codes[2] << " " << idOf(newer) << "\r\n999999 991231\r\n";
  }
  const std::string out = s.dump("bpejFormAll vyber=all");
  EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
  EXPECT_TRUE(has(out, "\nB\tDatum\t" + velan::store::reportDate("991231") + "\n")) << out;
  EXPECT_TRUE(has(out, "Seznam verzí " + list.string() + " nesouhlasí s adresáři katastrálních území:\\nkatastrální "
                       "území " + built().codes[1] + " nemá celou verzi 31.12.25, kterou uvádí seznam (jeho "
                       "nejnovější celá verze je " + newer + ");\\nseznam uvádí verzi 31.12.99 katastrálního území "
                       "999999, jehož adresář neexistuje.\\nOkna ze všech katastrálních území u nich nemusí ukazovat údaje verze, ve které se otevírají. "
                       "Seznam i tyto údaje uvede do souladu s adresáři příští rušení verzí nebo import; katastrální "
                       "území, jehož adresář neexistuje, ze seznamu vyřadí jen rušení verzí."))
      << out;
}

// A territory folder gone while the version list names it is named by
// every command that goes over the territories.
TEST(DamagedVersions, ATerritoryFolderGoneThatTheVersionListNamesIsNamed) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[2];
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  Store s;
  fs::rename(s.data / code, s.dir / code);
  const std::string why = "seznam verzí VerzeKU.txt uvádí verzi " + newer + ", ale adresář " +
                          (s.data / code).string() + " neexistuje.";
  const std::string named = "Nepřečteno: " + code + ": " + why;

  std::string out = s.statistics();
  EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
  EXPECT_TRUE(has(out, "Statistika parcel 2 katastrálních území je uložena v souboru ")) << out;
  EXPECT_TRUE(has(out, shown("\n" + named))) << out;

  out = s.store("--list-versions");
  EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
  EXPECT_TRUE(has(out, "\n" + named)) << out;

  // The dialog of dates names it; a deletion says what it did, then takes
  // it out of the version list and of the tables over all territories, as
  // a clerk who removed the folder on purpose wants: after it nothing names
  // it any more.
  out = s.store("--delete-dates '" + older + "'");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(has(out, "[Rušení verzí] Seznam verzí není úplný: verze těchto katastrálních území v něm nejsou.\n" +
                       named))
      << out;
  EXPECT_TRUE(has(out, "[Rušení starých verzí] Staré verze zrušeny.\nKatastrální území " + code + ", jehož adresář " +
                       (s.data / code).string() +
                       " neexistuje, je vyřazeno ze seznamu verzí VerzeKU.txt i z tabulek všech katastrálních území."))
      << out;
  EXPECT_FALSE(has(velan::platform::readFile(velan::platform::Location(s.data / "VerzeKU.txt")), code + " "));
  EXPECT_TRUE(rowsOf(s.dump("bpejFormAll vyber=all"), code).empty());

  out = s.store("--keep 1");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(has(out, "[Rušení starých verzí] Nebylo co rušit.")) << out;
  EXPECT_FALSE(has(out, code)) << out;

  // An addition of the territory stores it anew (an addition without it
  // keeps its entry in the version list and names it: the catalogue's
  // test).
  out = s.store("--add " + (s.dir / "v2.vfk").string());
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(fs::exists(s.query(code, newer)));
  EXPECT_TRUE(s.store("--list-versions").starts_with("exit 0\n"));
}

// A territory whose only version is damaged, and then deleted by its date
// as the choice advises: the choice says what is wrong and what to do,
// then that the territory has no version and how to have it again; the
// statistics name it each time rather than count one territory fewer
// without a word.
TEST(DamagedVersions, ATerritoryWithoutAWholeVersionIsSaidByItsChoiceAndTheStatistics) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[2];
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  Store s;
  ASSERT_TRUE(s.store("--delete-dates '" + older + "'").starts_with("exit 0\n"));
  const fs::path q = s.query(code, newer);
  overwrite(q, fs::file_size(q) * 2 / 5, 16);
  std::string out = s.dump("--territory " + code + " psum");
  EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
  EXPECT_TRUE(has(out, "Katastrální území " + code + " nelze načíst (verze " + newer + ").")) << out;
  EXPECT_TRUE(has(out, shown(".\nVerzi " + newer + " opravíte tak, že ji zrušíte (v nabídce „Databáze KN“ příkaz "
                             "„Rušení verzí podle data“, datum " + newer + ")")))
      << out;
  out = s.statistics();
  EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
  EXPECT_TRUE(has(out, "Statistika parcel 2 katastrálních území je uložena v souboru ")) << out;
  EXPECT_TRUE(has(out, shown("\nNepřečteno: " + code +
                             ": katastrální území nemá celou verzi, do statistiky není započteno.")))
      << out;

  // Deleted by its date, as advised: the territory stays in the list.
  out = s.store("--delete-dates '" + newer + "'");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_FALSE(fs::exists(q));
  out = s.dump("--territory " + code + " psum");
  EXPECT_EQ(out, "exit 2\nM\tInformační systém VELAN-KN\tKatastrální území " + code +
                     " nemá v databázi žádnou verzi.\\nChcete-li s ním pracovat, přidejte znovu jeho export (v "
                     "nabídce „Databáze KN“ příkaz „Přidání (oprava) katastrálních území“).");
  out = s.statistics();
  EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
  EXPECT_TRUE(has(out, "Statistika parcel 2 katastrálních území je uložena v souboru ")) << out;
  EXPECT_TRUE(has(out, shown("\nNepřečteno: " + code + ": katastrální území nemá v databázi žádnou verzi."))) << out;

  // Its export added again, as advised: it opens and is counted.
  ASSERT_TRUE(s.store("--add " + (s.dir / "v2.vfk").string()).starts_with("exit 0\n"));
  EXPECT_TRUE(s.dump("--territory " + code + " psum").starts_with("exit 0\n"));
  out = s.statistics();
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(has(out, "Statistika parcel 3 katastrálních území je uložena v souboru ")) << out;
}

// The version list cut at a line end lacks the newest versions: the date
// of the windows over all territories is the folders' newest whole
// version, and the start-up says where the list and the folders disagree.
TEST(DamagedVersions, AVersionListCutAtALineEndGivesTheFoldersDate) {
  ASSERT_TRUE(built().ok);
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  Store s;
  const fs::path list = s.data / "VerzeKU.txt";
  {
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    out << built().codes[0] << " " << idOf(older) << "\r\n";
  }
  const std::string out = s.dump("bpejFormAll vyber=all");
  EXPECT_TRUE(has(out, "\nB\tDatum\t" + velan::store::reportDate(idOf(newer)) + "\n")) << out;
  EXPECT_TRUE(has(out, "Seznam verzí " + list.string() + " nesouhlasí s adresáři katastrálních území:\\nkatastrální "
                       "území " + built().codes[0] + " má verzi " + newer + ", seznam uvádí " + older + ";"))
      << out;
  EXPECT_TRUE(has(out, "\\nkatastrální území " + built().codes[2] + " v seznamu chybí, jeho nejnovější verze je " +
                       newer + ".\\nOkna ze všech katastrálních území u nich nemusí ukazovat údaje verze, ve které se otevírají. "
                       "Seznam i tyto údaje uvede do souladu s adresáři příští rušení verzí nebo import; katastrální "
                       "území, jehož adresář neexistuje, ze seznamu vyřadí jen rušení verzí."))
      << out;
}

// Something else than a file in place of the version list, or of the
// marking list, is said as what it is.
TEST(DamagedVersions, AFolderInPlaceOfAListIsSaid) {
  ASSERT_TRUE(built().ok);
  const std::string& code = built().codes[0];
  {
    Store s;
    const fs::path list = s.data / "VerzeKU.txt";
    fs::remove(list);
    fs::create_directory(list);
    // The LV window of the first LV of the territory.
    const std::string out = s.dump("--territory " + code + " nknForm lngCisloLV=10001");
    EXPECT_TRUE(out.starts_with("exit 2\n")) << out;
    EXPECT_TRUE(has(out, "\nB\tListVlast\t10001\n")) << out;
    EXPECT_TRUE(has(out, "Místo souboru " + list.string() + " je adresář; není to obyčejný soubor.")) << out;
  }
  {
    Store s;
    const fs::path marks = s.data / "SeznamKU.txt";
    fs::create_directory(marks);
    const std::string out = s.store("--delete-marked");
    EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
    EXPECT_TRUE(has(out, "Místo souboru " + marks.string() + " je adresář; není to obyčejný soubor.")) << out;
    EXPECT_FALSE(has(out, "Neexistuje soubor")) << out;
  }
}

}  // namespace

// The store of the generator's first version alone, as a new database.
struct FirstVersionStore : Store {
  FirstVersionStore() {
    fs::remove_all(dir / "root");
    fs::create_directories(dir / "root" / "data");
    fs::copy_file(built().dir / "root" / "data" / "cisel.dat", dir / "root" / "data" / "cisel.dat");
    std::ofstream(dir / "root" / "data" / "cisel1.dat").close();
    ok = velan::testing::buildStore(dir, "--new", built().dir / "v1.vfk");
  }
  bool ok = false;
};

// The windows over all territories, dumped.
const char* const kAllTerritoryWindows[] = {"bpejFormAll vyber=all", "vlaFormAll key=N"};

// Bytes overwritten at 40 % of a file.
void overwriteAt40(const fs::path& file) { overwrite(file, fs::file_size(file) * 2 / 5, 8); }

// A territory's newest version damaged (8 bytes overwritten at 40 % of its
// query file), then deleted by its date: the windows over all territories
// show the rows of the version the territory now opens at (those of the
// first version, as a store of it alone shows them), the other territories'
// rows as before, and a heading date that is their rows' date: the
// older date once every territory's newest version went. The deletion says
// what each territory opens at now.
TEST(DamagedVersions, ADamagedNewestVersionDeletedLeavesTheRowsOfTheVersionTheTerritoryOpensAt) {
  ASSERT_TRUE(built().ok);
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  FirstVersionStore first;
  ASSERT_TRUE(first.ok);
  const Store whole;
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "every territory's newest version" : "one territory's newest version");
    const std::vector<std::string> damaged =
        all ? built().codes : std::vector<std::string>{built().codes[0]};
    Store s;
    for (const std::string& code : damaged) overwriteAt40(s.query(code, newer));
    std::string out = s.store("--delete-dates '" + newer + "'");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    for (const std::string& code : damaged)
      EXPECT_TRUE(has(out, "\nKatastrální území " + code + " se nyní otevírá ve verzi " + older + "; údaje k datu " +
                               newer + " budou zpět, až export k tomuto datu přidáte znovu."))
          << out;
    for (const char* window : kAllTerritoryWindows) {
      SCOPED_TRACE(window);
      const std::string after = s.dump(window), before = whole.dump(window), ofFirst = first.dump(window);
      EXPECT_TRUE(after.starts_with("exit 0\n")) << after;
      for (const std::string& code : built().codes) {
        const bool went = std::find(damaged.begin(), damaged.end(), code) != damaged.end();
        EXPECT_EQ(rowsOf(after, code), rowsOf(went ? ofFirst : before, code)) << code;
      }
      if (all) {
        EXPECT_EQ(after, ofFirst);
      }
      EXPECT_TRUE(has(after, "\nB\tDatum\t" + velan::store::reportDate(idOf(all ? older : newer)) + "\n")) << after;
    }
  }
  // The two versions differ where the windows look.
  bool differ = false;
  for (const char* window : kAllTerritoryWindows)
    differ = differ || rowsOf(first.dump(window), built().codes[0]) != rowsOf(whole.dump(window), built().codes[0]);
  EXPECT_TRUE(differ);
}

// A territory whose only version is damaged, then deleted by its date: it
// has no version; the windows over all territories show none of its rows
// and the others' as before; the deletion says that it has none and to add
// that date's export again; the list of versions names it.
TEST(DamagedVersions, ATerritoryWhoseOnlyVersionWentLeavesTheWindowsOverAllTerritories) {
  ASSERT_TRUE(built().ok);
  const std::string& newer = built().dates[1];
  const std::string& code = built().codes[2];
  Store s;
  ASSERT_TRUE(s.store("--keep 1").starts_with("exit 0\n"));
  const Store kept;  // keeping one changed no row the windows show
  overwriteAt40(s.query(code, newer));
  std::string out = s.store("--delete-dates '" + newer + "'");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(has(out, "\nKatastrální území " + code + " nyní nemá žádnou verzi; přidejte znovu jeho export k datu " +
                           newer + "."))
      << out;
  for (const std::string& other : {built().codes[0], built().codes[1]})
    EXPECT_TRUE(has(out, "\nKatastrální území " + other + ": verze " + newer +
                             " zůstává, je to jeho nejnovější celá verze."))
        << out;
  for (const char* window : kAllTerritoryWindows) {
    SCOPED_TRACE(window);
    const std::string after = s.dump(window), before = kept.dump(window);
    EXPECT_TRUE(after.starts_with("exit 0\n")) << after;
    ASSERT_FALSE(rowsOf(before, code).empty()) << before;
    EXPECT_TRUE(rowsOf(after, code).empty()) << after;
    for (const std::string& other : {built().codes[0], built().codes[1]})
      EXPECT_EQ(rowsOf(after, other), rowsOf(before, other)) << other;
  }
  out = s.store("--list-versions");
  EXPECT_TRUE(out.starts_with("exit 1\n")) << out;
  EXPECT_TRUE(has(out, "\nNepřečteno: " + code +
                           ": katastrální území nemá žádnou verzi, kterou lze načíst; přidejte znovu jeho export."))
      << out;
}

// An addition that imports none of a territory whose newest version's
// files went by hand: its line of the version list then names the version
// it opens at, and the windows over all territories show that version's
// rows, as after a deletion.
TEST(DamagedVersions, AnAdditionBringsTheRowsOfATerritoryWhoseLineChangesInLine) {
  ASSERT_TRUE(built().ok);
  const std::string& older = built().dates[0];
  const std::string& newer = built().dates[1];
  const std::string& code = built().codes[1];
  FirstVersionStore first;
  ASSERT_TRUE(first.ok);
  const Store whole;
  Store s;
  fs::remove(s.query(code, newer));
  fs::remove(s.index(code, newer));
  const std::string out = s.store("--add " + (s.dir / "v2.vfk").string() + " --answer ne");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  EXPECT_TRUE(has(velan::platform::readFile(velan::platform::Location(s.data / "VerzeKU.txt")),
                  code + " " + idOf(older) + "\r\n"));
  for (const char* window : kAllTerritoryWindows) {
    SCOPED_TRACE(window);
    const std::string after = s.dump(window);
    EXPECT_TRUE(after.starts_with("exit 0\n")) << after;
    EXPECT_EQ(rowsOf(after, code), rowsOf(first.dump(window), code));
    EXPECT_EQ(rowsOf(after, built().codes[0]), rowsOf(whole.dump(window), built().codes[0]));
  }
}

// An addition judges the version a territory's line names as the windows'
// load does: another territory's version copied in under a newer date with
// its index (whose sections stand where the index says, but whose rows
// name the other territory) is not taken for the territory's newest.
TEST(DamagedVersions, AnAdditionNamesTheNewestVersionThatLoads) {
  ASSERT_TRUE(built().ok);
  const std::string& newer = built().dates[1];
  const std::string& code = built().codes[2];
  const std::string& other = built().codes[0];
  Store s;
  fs::copy_file(s.query(other, newer), s.query(code, "01.01.26"));
  fs::copy_file(s.index(other, newer), s.index(code, "01.01.26"));
  const std::string out = s.store("--add " + (s.dir / "v2.vfk").string() + " --answer ne");
  EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
  const std::string list = velan::platform::readFile(velan::platform::Location(s.data / "VerzeKU.txt"));
  EXPECT_TRUE(has(list, code + " " + idOf(newer) + "\r\n")) << list;
}

// What the imports write into the tables over all territories is, byte for
// byte, what the versions the territories open at hold: a deletion that
// deletes nothing leaves both tables as they are, after a new database
// and an addition of the generator's files and after a new database of the
// real export.
TEST(DamagedVersions, TheImportsTablesAreTheRowsOfTheVersionsTheTerritoriesOpenAt) {
  ASSERT_TRUE(built().ok);
  Store generated;
  FirstVersionStore real;
  const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  const bool realThere = fs::exists(vfk);
  if (realThere) {
    fs::remove_all(real.data);
    fs::create_directories(real.data);
    fs::copy_file(built().dir / "root" / "data" / "cisel.dat", real.data / "cisel.dat");
    std::ofstream(real.data / "cisel1.dat").close();
    ASSERT_TRUE(velan::testing::buildStore(real.dir, "--new", vfk));
  }
  for (const Store* s : {static_cast<const Store*>(&generated), static_cast<const Store*>(&real)}) {
    if (s == &real && !realThere) continue;
    const auto read = [&](const char* table) {
      return velan::platform::readFile(velan::platform::Location(s->data / table));
    };
    const std::string bdp = read("5/tt.d05"), opsub = read("6/tt.d06");
    const std::string out = s->store("--keep 99");
    EXPECT_TRUE(out.starts_with("exit 0\n")) << out;
    EXPECT_TRUE(has(out, "Nebylo co rušit.")) << out;
    EXPECT_EQ(read("5/tt.d05"), bdp);
    EXPECT_EQ(read("6/tt.d06"), opsub);
  }
}
