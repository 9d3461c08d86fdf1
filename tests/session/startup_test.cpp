#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/resolve.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/catalogue.h"
#include "store/places.h"
#include "store/store_layout.h"
#include "support/other_user.h"
#include "support/program_fixture.h"
#include "support/program_mark.h"
#include "support/refused_call.h"
#include "support/scoped_hook.h"
#include "support/swapped_folder.h"

using namespace velan::ui;
using velan::platform::FakeDialogs;
using velan::testing::StoreFixture;
namespace fs = std::filesystem;

namespace {
const std::string kTitle = "Informační systém VELAN-KN";
const std::string kNoDatabaseAdvice =
    "Program poběží bez databáze; obnovte adresář DATA ze zálohy.";
// Imported code lists as an import writes them.
const std::string kWholeCodeLists = "&HZAKONCENI;\"&K\"\r\n&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orna puda\"\r\n&K\r\n";
}

TEST(Startup, NoDatabaseState) {
  StoreFixture f;
  const auto before = f.snapshot();
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
  EXPECT_TRUE(d.shown().empty());
  EXPECT_EQ(s.strCestaKoren, f.root.string());
  EXPECT_EQ(s.strCestaData, f.root.string() + "/data/");
  EXPECT_EQ(s.vCestaProgramu, f.program);
  EXPECT_TRUE(s.colCiselniky.contains("DOPLKOD"));
  EXPECT_TRUE(s.colCiselniky1.empty());
  EXPECT_FALSE(s.blnDatabaze);
  EXPECT_EQ(s.matOkresObec.lastField(), 3);
  EXPECT_EQ(s.matOkresObec.lastRecord(), 3);
  EXPECT_EQ(s.lngKodKU, 0);
  EXPECT_TRUE(s.serverMode());
  // Start values.
  EXPECT_TRUE(s.blnPoslVerze);
  EXPECT_FALSE(s.blnDveVerze);
  EXPECT_EQ(s.linkRgb(), 0xFFFFC0u);
  ASSERT_EQ(s.strPredponyParcel.size(), 10u);
  EXPECT_EQ(s.strPredponyParcel[1], "st.");
  EXPECT_EQ(s.strPredponyParcel[9], "JK ");
  ASSERT_EQ(s.strMalaSlova.size(), 9u);
  EXPECT_EQ(s.strMalaSlova[0], "");
  EXPECT_EQ(s.strMalaSlova[5], "Při");
  // The writability checks leave nothing behind.
  EXPECT_EQ(f.snapshot(), before);
}

TEST(Startup, M1ProgramFolderNotWritable) {
  StoreFixture f;
  const fs::path missing = f.base / "gone";
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, missing, d), StartupOutcome::Fatal);
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, "Do adresáře " + missing.string() +
                                   " nelze zapisovat\r\nnastavte právo zápisu pro tohoto uživatele");
  EXPECT_EQ(d.shown()[0].title, kTitle);
}

// A program folder of the user's own that the user may not write stops
// before "cesty.dat" is looked at; one installed for its users to read
// (root's) does not: their places lie in folders of their own.
TEST(Startup, M1ReadOnlyProgramFolder) {
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed by root" : "the user's own");
    StoreFixture f;
    fs::remove(f.program / "cesty.dat");
    if (!installed) velan::testing::giveToOtherUser(f.program);
    fs::permissions(f.program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = f.snapshot();
    const auto start = [&] {
      Session s;
      FakeDialogs d;
      std::string said = runStartup(s, f.program, d) == StartupOutcome::Fatal ? "fatal" : "went on";
      for (const auto& shown : d.shown()) said += "\n" + shown.text;
      return said;
    };
    // Permissions do not bind the superuser: it is tried as another user.
    const std::string said = velan::testing::asOtherUser(start);
    EXPECT_EQ(said, "fatal\n" + (installed ? messageNoCesty(f.program.string()) : messageNotWritable(f.program.string())));
    EXPECT_EQ(f.snapshot(), before);
  }
}

TEST(Startup, M1DataRootNotWritable) {
  StoreFixture f;
  // The data root of root's, which another user may not write.
  const auto before = f.snapshot();
  const auto outcome = velan::testing::asOtherUser([&] {
    Session s;
    FakeDialogs d;
    const auto o = runStartup(s, f.program, d);
    std::string said = o == StartupOutcome::Fatal ? "fatal" : "went on";
    for (const auto& m : d.shown()) said += "\n" + m.text + "\n" + m.title;
    return said;
  });
  EXPECT_EQ(outcome, "fatal\nDo adresáře " + f.root.string() +
                         " nelze zapisovat\r\nnastavte právo zápisu pro tohoto uživatele\n" + kTitle);
  EXPECT_EQ(f.snapshot(), before);
}

// What the first line of "cesty.dat" names is said as what it is where it
// is no folder to write in: nothing there, a file, a line that names
// nothing; a path that is not whole is taken from the program folder and
// said so; "/" is named as "/".
TEST(Startup, ADataRootThatIsNoFolderIsSaidAsWhatItIs) {
  StoreFixture f;
  const std::string kTwoDots =
      "cesta končí „..“, a to není jméno adresáře, které program může použít.\r\nOpravte první řádek souboru "
      "cesty.dat: uveďte cestu k datovému adresáři bez „..“ na konci.";
  const std::string missing = (f.base / "chybi").string();
  velan::testing::putFile(f.base / "soubor", "x");
  struct Case {
    std::string line;
    std::string said;
  };
  const Case cases[] = {
      {missing, "Datový adresář " + missing + ", který uvádí soubor cesty.dat, neexistuje.\r\nOpravte první řádek "
                "souboru cesty.dat, nebo adresář založte."},
      {(f.base / "soubor").string(), "Datový adresář " + (f.base / "soubor").string() +
                                         ", který uvádí soubor cesty.dat, není adresář: je to soubor.\r\nOpravte "
                                         "první řádek souboru cesty.dat."},
      {"../jinde", "Datový adresář " + (f.program / "../jinde").string() +
                       ", který uvádí soubor cesty.dat (jako „../jinde“, vzhledem k adresáři programu), neexistuje."
                       "\r\nOpravte první řádek souboru cesty.dat, nebo adresář založte."},
      {"", "Soubor cesty.dat neuvádí datový adresář: jeho první řádek je prázdný.\r\nNa první řádek souboru "
           "cesty.dat zapište celou cestu k datovému adresáři."},
      // A path that ends in "..", whole or from the program folder, with a
      // backslash at its end or without.
      {(f.root / "..").string(), "Datový adresář " + (f.root / "..").string() + ", který uvádí soubor cesty.dat: " +
                                     kTwoDots},
      {(f.root / "..").string() + "\\", "Datový adresář " + (f.root / "..").string() +
                                             ", který uvádí soubor cesty.dat: " + kTwoDots},
      {"..", "Datový adresář " + (f.program / "..").string() +
                 ", který uvádí soubor cesty.dat (jako „..“, vzhledem k adresáři programu): " + kTwoDots},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    f.writeCesty(c.line + "\r\n");
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, c.said);
  }
  // "/" is the root folder, named as such (another user may not write it).
  f.writeCesty("/\r\n");
  const std::string said = velan::testing::asOtherUser([&] {
    Session s;
    FakeDialogs d;
    (void)runStartup(s, f.program, d);
    return d.shown().empty() ? std::string() : d.shown()[0].text;
  });
  EXPECT_EQ(said, messageNotWritable("/"));
  // The user who may write it gets on to what is missing in it: the data
  // folder (where the machine has none), never "/" said not to exist.
  if (!velan::platform::findNoCase(fs::path("/"), "data")) {
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, messageNoDataFolder("/"));
    EXPECT_EQ(d.shown()[0].text,
              "Není založen adresář DATA\r\nZkopírujte tento adresář z instalačního CD do adresáře\r\n/");
    EXPECT_EQ(s.strCestaData, "/data/");
  }
}

TEST(Startup, M2NoCestyDat) {
  StoreFixture f;
  fs::remove(f.program / "cesty.dat");
  const auto before = f.snapshot();
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, "V pracovním adresáři programu " + f.program.string() +
                                   "/ neexistuje soubor cesty.dat\r\n"
                                   "Vytvořte tento soubor nebo zopakujte instalaci programu na tomto počítači");
  EXPECT_EQ(d.shown()[0].title, kTitle);
  EXPECT_EQ(f.snapshot(), before);
}

int waitsForASwap = 0;

TEST(Startup, M3NoDataFolder) {
  // Beside it, no import's swap: a user's backup "data-stara", a file or a
  // user's folder named "data-nova" (one a clerk renamed so, its mark
  // naming the data folder it was; a cut run's staging folder, marked for
  // its own name alone; one with a staging folder's mark copied in, which
  // names another folder): nothing is waited for. Only an import's staging
  // folder marked to go in is (the swap's tests).
  const std::function<void(const StoreFixture&)> beside[] = {
      [](const StoreFixture&) {},
      [](const StoreFixture& f) { fs::rename(f.data, f.root / "data-stara"); },
      [](const StoreFixture& f) { velan::platform::writeFileAtomic(velan::platform::Location(f.root / "data-nova"), "x"); },
      [](const StoreFixture& f) { fs::create_directory(f.root / "data-nova"); },
      [](const StoreFixture& f) {
        ASSERT_TRUE(velan::testing::markAsPrograms(f.data));
        fs::rename(f.data, f.root / "data-nova");
      },
      [](const StoreFixture& f) {
        fs::create_directory(f.root / "data-nova");
        ASSERT_TRUE(velan::testing::markAsPrograms(f.root / "data-nova"));
      },
      [](const StoreFixture& f) {
        fs::create_directory(f.root / "made");
        ASSERT_TRUE(velan::testing::markAsPrograms(f.root / "made", {"data-nova", "data"}));
        fs::copy(f.root / "made", f.root / "data-nova", fs::copy_options::recursive);
        fs::remove_all(f.root / "made");
      },
  };
  for (std::size_t row = 0; row < std::size(beside); ++row) {
    SCOPED_TRACE(row);
    StoreFixture f;
    beside[row](f);
    fs::remove_all(f.data);
    const auto before = f.snapshot();
    Session s;
    FakeDialogs d;
    waitsForASwap = 0;
    velan::testing::ScopedHook waits(velan::store::setSwapWaitObserver, [] { ++waitsForASwap; });
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    EXPECT_EQ(waitsForASwap, 0);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text,
              "Není založen adresář DATA\r\nZkopírujte tento adresář z instalačního CD do adresáře\r\n" +
                  f.root.string() + "/");
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
    EXPECT_EQ(f.snapshot(), before);
  }
}

TEST(Startup, M4MissingCodeListFile) {
  for (const char* missing : {"cisel1.dat", "cisel.dat"}) {
    StoreFixture f;
    fs::remove(f.data / missing);
    const auto before = f.snapshot();
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text,
              "V adresáři DATA nejsou potřebné soubory\r\nZkopírujte obsah adresáře DATA z instalačního CD do adresáře\r\n" +
                  f.root.string() + "/data/");
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
    EXPECT_EQ(f.snapshot(), before);
  }
}

// Beside territories every import has written the code lists: one missing
// there is a damaged database, said naming it, and the program runs
// without it (the installation's advice would not bring the imported
// lists back); a data folder without territories still lacks what the
// installation brings (M4).
TEST(Startup, ACodeListMissingBesideTerritoriesIsADamagedDatabase) {
  for (const char* missing : {"cisel1.dat", "cisel.dat"}) {
    for (const bool territory : {true, false}) {
      SCOPED_TRACE(std::string(missing) + (territory ? " beside a territory" : " without territories"));
      StoreFixture f;
      f.writeDatabase();
      if (territory) velan::testing::putFile(f.data / "789160" / "t250303789160.out", "x");
      fs::remove(f.data / missing);
      const auto before = f.snapshot();
      Session s;
      FakeDialogs d;
      const StartupOutcome outcome = runStartup(s, f.program, d);
      ASSERT_EQ(d.shown().size(), 1u);
      EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
      EXPECT_EQ(f.snapshot(), before);
      if (!territory) {
        EXPECT_EQ(outcome, StartupOutcome::Fatal);
        EXPECT_EQ(d.shown()[0].text.rfind("V adresáři DATA nejsou potřebné soubory\r\n", 0), 0u);
        continue;
      }
      EXPECT_EQ(outcome, StartupOutcome::NoDatabase);
      EXPECT_FALSE(s.blnDatabaze);
      EXPECT_EQ(d.shown()[0].text, "Soubor " + (f.data / missing).string() + " neexistuje.\r\n" + kNoDatabaseAdvice);
    }
  }
}

TEST(Startup, CestyDatBackslashesAndCase) {
  StoreFixture f;
  fs::rename(f.data, f.root / "DATA");
  fs::remove(f.program / "cesty.dat");
  std::string windowsStyle = f.root.string();
  std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
  velan::testing::putFile(f.program / "CESTY.DAT", windowsStyle + "\\\r\nsecond line\r\n");
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
  EXPECT_EQ(s.strCestaKoren, f.root.string());
  EXPECT_EQ(s.strCestaData, f.root.string() + "/DATA/");
  // Two trailing separators lose only the last one.
  EXPECT_EQ(dataRootFromLine("/a/b\\\\", "/p"), "/a/b/");
  EXPECT_EQ(dataRootFromLine("/a/b/", "/p"), "/a/b");
  EXPECT_EQ(dataRootFromLine("rel", "/p"), "/p/rel");
  EXPECT_EQ(dataRootFromLine("\xEF\xBB\xBF/a/b", "/p"), "/a/b");
  EXPECT_EQ(dataRootFromLine("/d\xE1ta", "/p"), "/dáta");  // code page 1250
}

TEST(Startup, TestZapisuTouchesNoOtherFile) {
  StoreFixture f;
  velan::testing::putFile(f.program / "tmp99999.tmp", "user data");
  const auto before = f.snapshot();
  EXPECT_TRUE(TestZapisu(f.program));
  EXPECT_TRUE(TestZapisu(f.program.string() + "/"));
  EXPECT_FALSE(TestZapisu(f.base / "missing"));
  EXPECT_FALSE(TestZapisu(""));
  EXPECT_EQ(f.snapshot(), before);
}

TEST(Startup, ProbesAndCopiesLeftByAStoppedRunAreRemovedOnceOld) {
  StoreFixture f;
  const auto now = fs::file_time_type::clock::now();
  struct File {
    fs::path path;
    std::chrono::seconds age;
    bool stays;
  };
  const File files[] = {
      {f.program / ".velan-zapis-a1B2c3", std::chrono::seconds(120), false},
      {f.root / ".velan-zapis-Zz9y8x", std::chrono::seconds(3600), false},
      {f.root / ".velan-zapis-q1w2e3", std::chrono::seconds(10), true},  // another instance's probe, in use
      {f.program / "velan-zapis-old.txt", std::chrono::seconds(3600), true},
      // Unfinished copies of the local cache, removed once an hour old.
      {f.program / "data" / "tmp" / "tt.d06.a1b2c3d4e5f6.tmp~", std::chrono::seconds(7200), false},
      {f.program / "data" / "tmp" / "tt.d06.f6e5d4c3b2a1.tmp~", std::chrono::seconds(600), true},
      {f.program / "data" / "tmp" / "tt.d06", std::chrono::seconds(7200), true},
      // The program folder's own: the version list copied into its data
      // folder, cut by a kill at its rename.
      {f.program / "data" / "VerzeKU.txt.0a1b2c3d4e5f.tmp~", std::chrono::seconds(7200), false},
      {f.program / "data" / "VerzeKU.txt.5f4e3d2c1b0a.tmp~", std::chrono::seconds(600), true},
      {f.program / "data" / "VerzeKU.txt", std::chrono::seconds(7200), true},
      {f.program / "prot.lst.0a1b2c3d4e5f.tmp~", std::chrono::seconds(7200), false},
      // Names the program does not make, whatever their end.
      {f.program / "poznamky.tmp~", std::chrono::seconds(7200), true},
      {f.program / "data" / "poznamky.tmp~", std::chrono::seconds(7200), true},
      {f.program / "data" / "tmp" / "tt.d06.A1B2C3D4E5F6.tmp~", std::chrono::seconds(7200), true},
      {f.program / "prot.lst.0a1b2c3.tmp~", std::chrono::seconds(7200), true},
      {f.root / ".velan-zapis-notes.txt", std::chrono::seconds(3600), true},
      // Another user's file of the program's names.
      {f.program / "VerzeKU.txt.a0b1c2d3e4f5.tmp~", std::chrono::seconds(7200), true},
      {f.root / ".velan-zapis-Ab12Cd", std::chrono::seconds(3600), true},
  };
  for (const File& file : files) {
    velan::testing::putFile(file.path, "");
    fs::last_write_time(file.path, now - file.age);
  }
  for (const fs::path& others : {f.program / "VerzeKU.txt.a0b1c2d3e4f5.tmp~", f.root / ".velan-zapis-Ab12Cd"})
    velan::testing::giveToOtherUser(others);
  // A link of the program's temporary name is no file of its own.
  fs::create_symlink(f.program / "poznamky.tmp~", f.program / "prot.lst.a1a1a1a1a1a1.tmp~");
  const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (f.program / "prot.lst.a1a1a1a1a1a1.tmp~").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  // A link of the probes' name is removed itself, never what it names.
  fs::create_symlink(f.program / "velan-zapis-old.txt", f.root / ".velan-zapis-link00");
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
  for (const File& file : files) EXPECT_EQ(fs::exists(file.path), file.stays) << file.path;
  EXPECT_TRUE(fs::exists(f.program / "velan-zapis-old.txt"));
  EXPECT_TRUE(fs::is_symlink(f.program / "prot.lst.a1a1a1a1a1a1.tmp~"));
  // The probe itself leaves no file, named or not.
  EXPECT_TRUE(TestZapisu(f.program));
  for (const auto& e : fs::directory_iterator(f.program))
    EXPECT_FALSE(e.path().filename().string().starts_with(".velan-zapis-")) << e.path();
}

TEST(Startup, DatabaseLoadsTheStartTables) {
  StoreFixture f;
  f.writeDatabase();
  velan::testing::putFile(f.data / "VerzeKU.txt", "789160 090715\r\n");
  // The version the list names, as its folder's files name it.
  velan::testing::putFile(f.data / "789160" / "t090715789160.out", "");
  Session s;
  FakeDialogs d;
  bool initCalled = false;
  fs::path asked;
  StartupHooks hooks;
  hooks.initKU = [&](Session& ses) { initCalled = ses.matTabKU.recordCount() == 2; };
  hooks.najdiPoslVerzi = [&](const velan::platform::Location& p) {
    asked = p.path();
    return std::string("090715");
  };
  std::vector<bool> cursor;
  hooks.hourglass = [&](bool on) { cursor.push_back(on); };
  EXPECT_EQ(runStartup(s, f.program, d, hooks), StartupOutcome::Database);
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(d.shown().empty());
  EXPECT_TRUE(s.blnDatabaze);
  EXPECT_TRUE(initCalled);
  EXPECT_EQ(asked, f.data / "VerzeKU.txt");
  EXPECT_EQ(s.strPoslVerze, "090715");
  // Territories: municipality, code, row number, name.
  EXPECT_EQ(s.matTabKU.at(0, 1), "550680");
  EXPECT_EQ(s.matTabKU.at(1, 1), "789160");
  EXPECT_EQ(s.matTabKU.at(2, 2), "2");
  EXPECT_EQ(s.matTabKU.at(3, 2), "Lhota U Příbramě");
  // Districts with their municipality counts; the unknown district is not counted.
  EXPECT_EQ(s.matOkresy.at(2, 1), "1");
  EXPECT_EQ(s.matOkresy.at(2, 2), "2");
  EXPECT_EQ(s.matOkresy.at(4, 2), "3713");
  // Row 0: the district with the most municipalities.
  EXPECT_EQ(s.matOkresObec.at(1, 0), "14");
  EXPECT_EQ(s.matOkresObec.at(2, 0), "1");
  EXPECT_EQ(s.matOkresObec.at(3, 0), "Jihlava");
  EXPECT_EQ(s.matOkresObec.at(4, 0), "3713");
  EXPECT_EQ(s.matOkresObec.at(3, 3), "Dolní Obec");
  EXPECT_EQ(s.matOkresObec.at(2, 3), "3");
  EXPECT_EQ(s.matTypyPrav.at(8, 91), "C");
}

// In a sandbox that refuses the kernel's own resolution below a folder
// (a seccomp filter of a container: openat2 refused with EPERM, or said to
// be missing), the store is read all the same: the database loads, and no
// table is said to be missing.
TEST(Startup, TheStoreIsReadWhereASandboxRefusesTheKernelsResolution) {
  for (const int refusal : {EPERM, ENOSYS}) {
    SCOPED_TRACE(refusal == EPERM ? "EPERM" : "ENOSYS");
    StoreFixture f;
    f.writeDatabase();
    const std::string said = velan::testing::withOpenat2Refused(refusal, [&] {
      Session s;
      FakeDialogs d;
      const StartupOutcome outcome = runStartup(s, f.program, d);
      std::string all = outcome == StartupOutcome::Database ? "database" : "no database";
      for (const auto& shown : d.shown()) all += "; " + shown.text;
      return all + "; " + s.matTabKU.at(3, 2) + "; " + s.matTypyPrav.at(8, 91);
    });
    EXPECT_EQ(said, "database; Lhota U Příbramě; C");
  }
}

TEST(Startup, TieOfDistrictsTakesTheFirst) {
  StoreFixture f;
  f.writeDatabase();
  StoreFixture::writeTable(f.data / "20" / "tt20.dat", {{"1", "3713", "A"}, {"2", "3707", "B"}}, 4);
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Database);
  EXPECT_EQ(s.matOkresObec.at(3, 0), "Havlíčkův Brod");
}

TEST(Startup, WithoutRightTypesOrWithDamagedTablesThereIsNoDatabase) {
  {
    StoreFixture f;
    f.writeDatabase();
    fs::remove(f.data / "16" / "tt16.dat");
    Session s;
    FakeDialogs d;
    bool asked = false;
    StartupHooks hooks;
    hooks.najdiPoslVerzi = [&](const velan::platform::Location&) {
      asked = true;
      return std::string();
    };
    EXPECT_EQ(runStartup(s, f.program, d, hooks), StartupOutcome::NoDatabase);
    EXPECT_TRUE(asked);  // the newest version is looked up all the same
    EXPECT_TRUE(d.shown().empty());
  }
  {
    StoreFixture f;
    f.writeDatabase();
    StoreFixture::writeTable(f.data / "16" / "tt16.dat", {{"1", "", "", "", "", "", "", "", "B"}}, 11);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
    EXPECT_EQ(s.matOkresObec.lastRecord(), 3);
    EXPECT_EQ(s.matOkresObec.get(3, 0), "");
  }
}

TEST(Startup, ADamagedCommonTableIsReportedAndTheProgramRunsWithoutADatabase) {
  // Damage a shorter table would hide: a table cut short, a zeroed header
  // before records, and a table without records while the store holds a
  // territory. Beside a territory a missing table is damage too; in a store
  // without territories (a fresh install) it is not. The parts of
  // municipalities may be empty (an exchange file without them).
  const std::string empty("\x04\0\0\0\0\0\0\0", 8);
  const std::optional<std::string> removed;
  struct Case {
    const char* folder;
    const char* file;
    std::optional<std::string> bytes;  // none: the file removed
    bool territory;
    std::string reason;  // after "Soubor tabulky <file> je poškozen: "; empty: no damage
  };
  const std::string missing = "\x01";  // the reason of a removed table: "Soubor <file> neexistuje."
  const std::string cut19 = std::string("\x04\0\0\0\x02\0\0\0\x06\0" "400007", 16);
  const Case cases[] = {
      {"20", "tt20.dat", std::string("\x04\0\0\0\x09\0\0\0\x01", 9), false, "záznamy jsou kratší"},
      {"18", "tt18.dat", empty + std::string(20, 'x'), false, "hlavička neuvádí žádné záznamy"},
      {"18", "tt18.dat", empty, true, "neobsahuje žádné záznamy"},
      {"20", "tt20.dat", empty, true, "neobsahuje žádné záznamy"},
      {"21", "tt21.dat", empty, true, "neobsahuje žádné záznamy"},
      {"16", "tt16.dat", empty, true, "neobsahuje žádné záznamy"},
      {"20", "tt20.dat", empty, false, ""},
      {"16", "tt16.dat", removed, true, missing},
      {"18", "tt18.dat", removed, true, missing},
      {"19", "tt19.dat", removed, true, missing},
      {"20", "tt20.dat", removed, true, missing},
      {"21", "tt21.dat", removed, true, missing},
      {"19", "tt19.dat", std::string(40, '\0'), true, "hlavička neuvádí žádné záznamy"},
      {"19", "tt19.dat", cut19, true, "záznamy jsou kratší"},
      {"19", "tt19.dat", std::string(), true, "chybí hlavička tabulky"},
      {"19", "tt19.dat", std::string("\x04\0\0\0\xff\xff\xff\x7f\0\0", 10), false, "záznamy jsou kratší"},
      {"19", "tt19.dat", empty, true, ""},
      {"19", "tt19.dat", removed, false, ""},
      {"20", "tt20.dat", removed, false, ""},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    f.writeDatabase();
    const fs::path file = f.data / c.folder / c.file;
    if (c.bytes) velan::testing::putFile(file, *c.bytes);
    else fs::remove(file);
    if (c.territory) velan::testing::putFile(f.data / "789160" / "t250303789160.out", "x");
    Session s;
    FakeDialogs d;
    const StartupOutcome outcome = runStartup(s, f.program, d);
    if (c.reason.empty()) {
      EXPECT_EQ(outcome, StartupOutcome::Database) << file;
      EXPECT_TRUE(d.shown().empty()) << file;
      continue;
    }
    EXPECT_EQ(outcome, StartupOutcome::NoDatabase) << file;
    ASSERT_EQ(d.shown().size(), 1u) << file;
    const std::string text = d.shown()[0].text;
    if (c.reason == missing) {
      EXPECT_EQ(text, "Soubor " + file.string() + " neexistuje.\r\n" + kNoDatabaseAdvice);
    } else {
      EXPECT_EQ(text.rfind("Soubor tabulky " + file.string() + " je poškozen: " + c.reason, 0), 0u) << text;
      EXPECT_NE(text.find("\r\n" + kNoDatabaseAdvice), std::string::npos) << text;
    }
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
  }
  // A table that is a link round in a loop: said in Czech, naming it.
  StoreFixture f;
  f.writeDatabase();
  const fs::path table = f.data / "18" / "tt18.dat";
  fs::remove(table);
  fs::create_symlink(table, table);
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text.rfind("Soubor " + table.string() + " je symbolický odkaz, který nevede k souboru", 0), 0u)
      << d.shown()[0].text;
}

// The imported code lists ("cisel1.dat") cut short would read as fewer
// lists, and LV extracts would lose the names of documents unseen: a file
// that does not end as the import writes it is said as damaged, and the
// program runs without the database (a new import writes the file whole).
// An empty one (nothing imported yet) is whole, and so is one of the
// earlier form (no head line, an earlier build's) whose last line is
// whole: cut in a line it is damaged too. The installed "cisel.dat"
// is read as it stands.
TEST(Startup, ImportedCodeListsCutShortAreReportedAndTheProgramRunsWithoutADatabase) {
  const std::string lists = "&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orna puda\"\r\n&BDUL;KOD T3;NAZEV T60\r\n"
                            "&DDUL;\"A\";\"prvni\"\r\n";
  const std::string head = "&HZAKONCENI;\"&K\"\r\n";
  const std::string missing = "chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen)",
                    open = "jeho koncový řádek &K není ukončen (soubor byl zřejmě zkrácen)",
                    lastOpen = "jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)";
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::string why;  // empty: whole
    bool dul = false;  // whole, with the list DUL
  };
  const Case cases[] = {
      {"whole", "cisel1.dat", head + lists + "&K\r\n", "", true},
      {"empty", "cisel1.dat", "", ""},
      {"the earlier form", "cisel1.dat", lists, "", true},
      {"the earlier form with an end line", "cisel1.dat", lists + "&K\r\n", "", true},
      {"no end line", "cisel1.dat", head + lists, missing},
      {"cut in a line", "cisel1.dat", head + lists.substr(0, lists.size() - 5), missing},
      {"the earlier form cut in a line", "cisel1.dat", lists.substr(0, lists.size() - 5), lastOpen},
      {"cut in the end line", "cisel1.dat", head + lists + "&", missing},
      {"the end line without its line break", "cisel1.dat", head + lists + "&K", open},
      {"a line end more after the end line", "cisel1.dat", head + lists + "&K\r\n\r\n", "", true},
      {"the installed lists without an end line", "cisel.dat", lists, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path file = f.data / c.file;
    velan::testing::putFile(file, c.bytes);
    Session s;
    FakeDialogs d;
    const StartupOutcome outcome = runStartup(s, f.program, d);
    if (c.why.empty()) {
      EXPECT_EQ(outcome, StartupOutcome::Database);
      EXPECT_TRUE(d.shown().empty());
      EXPECT_EQ(s.colCiselniky1.contains("DUL"), c.dul);
      continue;
    }
    EXPECT_EQ(outcome, StartupOutcome::NoDatabase);
    EXPECT_FALSE(s.blnDatabaze);
    EXPECT_TRUE(s.colCiselniky1.empty());
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Soubor číselníků " + file.string() + " je poškozen: " + c.why + ".\r\n" +
                                     kNoDatabaseAdvice);
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
  }
}

// Imported code lists emptied in a store that holds territories would show
// codes where their names stand: the store is damaged, said naming the
// file, and the program runs without it. Without territories (nothing
// imported yet) an empty file is whole, and so is what an import writes.
// A table that the system will not open for want of files is no damage:
// the start-up says the want, that the database is not damaged, and never
// sends the clerk to a backup.
TEST(Startup, ATableThatCannotBeOpenedForWantOfFilesIsSaidAsSuchNotAsDamage) {
  StoreFixture f;
  f.writeDatabase();
  velan::testing::putFile(f.data / "789160" / "t250303789160.out", "x");
  int refused = 0;
  for (int spare = 0; spare < 24; ++spare) {
    SCOPED_TRACE(spare);
    const std::string said = velan::testing::withFilesLeft(spare, [&] {
      Session s;
      FakeDialogs d;
      const StartupOutcome outcome = runStartup(s, f.program, d);
      std::string out = outcome == StartupOutcome::Database ? "database" : "";
      for (const auto& shown : d.shown()) out += "\n" + shown.text;
      return out;
    });
    ASSERT_NE(said, "(no limit)");
    if (said == "database") break;
    EXPECT_EQ(said.find("ze zálohy"), std::string::npos) << said;
    if (said.find("Program poběží bez databáze; databáze poškozena není.") != std::string::npos) {
      ++refused;
      EXPECT_NE(said.find("příliš mnoho souborů"), std::string::npos) << said;
    }
  }
  EXPECT_GE(refused, 1);
}

TEST(Startup, ImportedCodeListsEmptiedBesideTerritoriesAreReportedAndTheProgramRunsWithoutADatabase) {
  struct Case {
    const char* what;
    std::string bytes;
    bool territory;
    bool damaged;
  };
  const Case cases[] = {
      {"emptied beside a territory", "", true, true},
      {"emptied without territories", "", false, false},
      {"whole beside a territory", kWholeCodeLists, true, false},
      {"the head and end lines alone beside a territory", "&HZAKONCENI;\"&K\"\r\n&K\r\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path file = f.data / "cisel1.dat";
    velan::testing::putFile(file, c.bytes);
    if (c.territory) velan::testing::putFile(f.data / "789160" / "t250303789160.out", "x");
    Session s;
    FakeDialogs d;
    const StartupOutcome outcome = runStartup(s, f.program, d);
    if (!c.damaged) {
      EXPECT_EQ(outcome, StartupOutcome::Database);
      EXPECT_TRUE(d.shown().empty());
      continue;
    }
    EXPECT_EQ(outcome, StartupOutcome::NoDatabase);
    EXPECT_FALSE(s.blnDatabaze);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Soubor číselníků " + file.string() +
                                     " je poškozen: je prázdný, ačkoli databáze obsahuje katastrální území.\r\n" +
                                     kNoDatabaseAdvice);
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
  }
}

// A folder of the common tables that is a link (another member's, or the
// user's own), with territories in the store or without, is said as the
// link it is, never taken for a missing table nor followed; the program
// runs without a database.
TEST(Startup, AFolderOfTheCommonTablesThatIsALinkIsSaidAsTheLink) {
  struct Case {
    const char* folder;
    bool others;
    bool territory;
  };
  const Case cases[] = {{"16", true, true}, {"16", true, false}, {"18", true, false}, {"21", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.others ? ", another user's" : ", the user's own") +
                 (c.territory ? ", beside a territory" : ""));
    StoreFixture f;
    f.writeDatabase();
    if (c.territory) velan::testing::putFile(f.data / "789160" / "t250303789160.out", "x");
    const fs::path folder = f.data / c.folder, elsewhere = f.base / "jinde" / c.folder;
    fs::create_directories(elsewhere.parent_path());
    fs::rename(folder, elsewhere);
    fs::create_directory_symlink(elsewhere, folder);
    if (c.others) velan::testing::giveToOtherUser(folder);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
    EXPECT_FALSE(s.blnDatabaze);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Adresář " + folder.string() + " je symbolický odkaz uživatele " +
                                     velan::platform::userName(c.others ? velan::testing::kOtherUser : ::geteuid()) +
                                     ".\r\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat "
                                     "jen obyčejné soubory a adresáře.\r\nProgram poběží bez databáze; odkaz "
                                     "odstraňte (nebo jej nahraďte adresářem, na který ukazuje).");
    EXPECT_EQ(d.shown()[0].title, "Chyba VELAN");
  }
}

TEST(Startup, WhatStandsInPlaceOfACommonTableIsSaid) {
  struct Case {
    const char* folder;
    const char* file;
    bool pipe;
    const char* kind;
  };
  const Case cases[] = {
      {"18", "tt18.dat", false, "adresář"},
      {"21", "tt21.dat", true, "pojmenovaná roura"},
      {"16", "tt16.dat", true, "pojmenovaná roura"},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    f.writeDatabase();
    const fs::path table = f.data / c.folder / c.file;
    fs::remove(table);
    if (c.pipe) ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
    else fs::create_directory(table);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Místo souboru " + table.string() + " je " + c.kind + "; není to obyčejný soubor.\r\n" +
                                     kNoDatabaseAdvice);
  }
}

// A named pipe, a device or a folder in place of the configuration, a code
// list or the version list is said as what it is, as the tables are (not
// taken for a missing file, nor waited on); a link there that leads to a
// folder or a device, where it leads and what stands there.
TEST(Startup, WhatStandsInPlaceOfTheConfigurationTheCodeListsOrTheVersionListIsSaid) {
  enum class What { Pipe, Device, Folder, LinkToFolder, LinkToDevice };
  struct Case {
    const char* name;
    What what;
    const char* kind;
  };
  const Case cases[] = {
      {"cesty.dat", What::Pipe, "pojmenovaná roura"},   {"cesty.dat", What::Device, "zařízení"},
      {"cesty.dat", What::Folder, "adresář"},           {"cisel.dat", What::Pipe, "pojmenovaná roura"},
      {"cisel.dat", What::Device, "zařízení"},          {"cisel1.dat", What::Folder, "adresář"},
      {"VerzeKU.txt", What::Pipe, "pojmenovaná roura"}, {"VerzeKU.txt", What::Device, "zařízení"},
      {"cesty.dat", What::LinkToFolder, "adresář"},     {"cesty.dat", What::LinkToDevice, "zařízení"},
      {"cisel.dat", What::LinkToFolder, "adresář"},     {"cisel1.dat", What::LinkToDevice, "zařízení"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.kind);
    StoreFixture f;
    f.writeDatabase();
    const std::string name = c.name;
    const fs::path file = (name == "cesty.dat" ? f.program : f.data) / name;
    fs::remove(file);
    if (c.what == What::Pipe) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); }
    if (c.what == What::Device) { ASSERT_EQ(::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0); }
    if (c.what == What::Folder) fs::create_directory(file);
    const fs::path leads = c.what == What::LinkToFolder ? f.base / "jinde" : fs::path("/dev/null");
    if (c.what == What::LinkToFolder) fs::create_directory(leads);
    if (c.what == What::LinkToFolder || c.what == What::LinkToDevice) fs::create_symlink(leads, file);
    Session s;
    FakeDialogs d;
    StartupHooks hooks;
    hooks.najdiPoslVerzi = [](const velan::platform::Location& p) { return velan::store::NajdiPoslVerzi(p); };
    const StartupOutcome outcome = runStartup(s, f.program, d, hooks);
    const bool link = c.what == What::LinkToFolder || c.what == What::LinkToDevice;
    const std::string said =
        link ? "Soubor " + file.string() + " je symbolický odkaz, který nevede k souboru: vede k " +
                   fs::canonical(leads).string() + ", a tam je " + c.kind + "."
             : "Místo souboru " + file.string() + " je " + c.kind + "; není to obyčejný soubor.";
    if (d.shown().size() != 1u) {
      ADD_FAILURE() << d.shown().size() << " messages";
      continue;
    }
    EXPECT_EQ(d.shown()[0].title, kStartupErrorTitle);
    if (name == "VerzeKU.txt") {
      // Without the list the start goes on, without the newest version.
      EXPECT_EQ(outcome, StartupOutcome::Database);
      EXPECT_EQ(d.shown()[0].text, messageVersionListUnreadable(said));
    } else {
      EXPECT_EQ(outcome, StartupOutcome::Fatal);
      EXPECT_EQ(d.shown()[0].text, said);
    }
  }
}

// "cesty.dat", and every link on the way to the file it stands for, is
// followed only when it belongs to the user who runs the program or to
// root: another user's file or link (which could lead the program to a data
// root of theirs, or to a private file of the user's, whose first line would
// show in a message) is refused, naming its owner.
TEST(Startup, TheConfigurationIsFollowedOnlyWhenItBelongsToTheUserOrToRoot) {
  const std::string rule =
      "\r\nProgram čte soubor cesty.dat (i přes symbolický odkaz) jen tehdy, když patří uživateli, který program "
      "spouští, nebo správci systému (root).";
  struct Case {
    const char* what;
    // Puts what stands at `cesty` (below `base`); returns the entry that
    // belongs to another user.
    std::function<fs::path(const fs::path& cesty, const fs::path& base, const std::string& line)> plant;
    const char* said;  // what the message says of that entry
  };
  const Case cases[] = {
      {"another user's file",
       [](const fs::path& cesty, const fs::path&, const std::string& line) {
         velan::testing::putFile(cesty, line);
         velan::testing::giveToOtherUser(cesty);
         return cesty;
       },
       " patří uživateli nobody"},
      {"another user's link to a private file of the user's",
       [](const fs::path& cesty, const fs::path& base, const std::string&) {
         velan::testing::putFile(base / "soukromy.txt", "/tajne/misto\r\n");
         fs::create_symlink(base / "soukromy.txt", cesty);
         velan::testing::giveToOtherUser(cesty);
         return cesty;
       },
       " je symbolický odkaz uživatele nobody"},
      {"root's link to another user's file",
       [](const fs::path& cesty, const fs::path& base, const std::string& line) {
         velan::testing::putFile(base / "cizi.txt", line);
         velan::testing::giveToOtherUser(base / "cizi.txt");
         fs::create_symlink(base / "cizi.txt", cesty);
         return base / "cizi.txt";
       },
       " vede k souboru {} uživatele nobody"},
      {"root's link to another user's link to a private file of the user's",
       [](const fs::path& cesty, const fs::path& base, const std::string&) {
         velan::testing::putFile(base / "soukromy.txt", "/tajne/misto\r\n");
         fs::create_symlink(base / "soukromy.txt", base / "cizi-odkaz");
         velan::testing::giveToOtherUser(base / "cizi-odkaz");
         fs::create_symlink("../cizi-odkaz", cesty);
         return base / "program" / ".." / "cizi-odkaz";
       },
       " vede k symbolickému odkazu {} uživatele nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path cesty = f.program / "cesty.dat";
    fs::remove(cesty);
    const fs::path foreign = c.plant(cesty, f.base, f.root.string() + "\r\n");
    std::string what = c.said;
    if (const auto at = what.find("{}"); at != std::string::npos) what.replace(at, 2, foreign.string());
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    if (d.shown().size() != 1u) {
      ADD_FAILURE() << d.shown().size() << " messages";
      continue;
    }
    EXPECT_EQ(d.shown()[0].text, "Soubor " + cesty.string() + what + "." + rule);
    EXPECT_EQ(d.shown()[0].title, kStartupErrorTitle);
    EXPECT_TRUE(s.strCestaKoren.empty());
  }
  // Links of root's own (or the user's) to a file of root's are followed.
  StoreFixture f;
  f.writeDatabase();
  const fs::path cesty = f.program / "cesty.dat";
  fs::rename(cesty, f.base / "konfigurace.txt");
  fs::create_symlink(f.base / "konfigurace.txt", f.base / "odkaz");
  fs::create_symlink(f.base / "odkaz", cesty);
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Database);
  EXPECT_TRUE(d.shown().empty());
  EXPECT_EQ(s.strCestaKoren, f.root.string());
}

namespace swapping {
fs::path replaced;  // the file put aside for another user's
std::string line;   // the first line of that user's file
void replace(const fs::path&) {
  fs::rename(replaced, replaced.string() + ".puvodni");
  velan::testing::putFile(replaced, line);
  velan::testing::giveToOtherUser(replaced);
}
}  // namespace swapping

// What is read is the file whose owner was checked: "cesty.dat", or the file
// a link of root's leads to, replaced by another user's file between the
// check and the opening (which would lead the program to that user's data
// root) is refused.
TEST(Startup, TheConfigurationReadIsTheOneChecked) {
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "the file a link leads to" : "cesty.dat itself");
    StoreFixture f;
    f.writeDatabase();
    const fs::path cesty = f.program / "cesty.dat";
    swapping::replaced = cesty;
    if (throughLink) {
      swapping::replaced = f.base / "konfigurace.txt";
      fs::rename(cesty, swapping::replaced);
      fs::create_symlink(swapping::replaced, cesty);
    }
    const fs::path foreignRoot = f.base / "cizi-koren";
    fs::create_directories(foreignRoot / "data");
    swapping::line = foreignRoot.string() + "\r\n";
    velan::testing::ScopedHook configurationObserver(setConfigurationObserver, swapping::replace);
    Session s;
    FakeDialogs d;
    const StartupOutcome outcome = runStartup(s, f.program, d);
    configurationObserver.restore();
    EXPECT_EQ(outcome, StartupOutcome::Fatal);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Soubor " + cesty.string() + " byl během čtení nahrazen jiným souborem.");
    EXPECT_EQ(d.shown()[0].title, kStartupErrorTitle);
    EXPECT_TRUE(s.strCestaKoren.empty());
  }
}

// "data" in the data root swapped by another user for a link to a folder of
// the user's: start-up refuses to follow it, naming the link and its
// owner, and clears nothing beside the folder it leads to, not even
// folders of the program's names that the user made there.
TEST(Startup, ADataFolderThatIsAnotherUsersLinkIsNotFollowedAndNothingBesideWhereItLeadsIsCleared) {
  StoreFixture f;
  const fs::path proj = f.base / "projekty" / "proj";
  fs::create_directories(proj / "podklady");
  velan::testing::putFile(proj / "podklady" / "plan.txt", "root's");
  for (const char* beside : {"proj-nova", "proj-stara", "proj-stara-00112233aabb"}) {
    fs::create_directories(proj.parent_path() / beside);
    velan::testing::putFile(proj.parent_path() / beside / "plan.txt", "root's");
  }
  std::map<std::string, std::string> before;
  for (const auto& e : fs::recursive_directory_iterator(proj.parent_path()))
    before[e.path().string()] = e.is_regular_file() ? velan::platform::readFile(velan::platform::Location(e.path())) : "<folder>";
  fs::rename(f.data, f.root / "data.x");
  velan::testing::putOtherUsersLink(proj, f.data);
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text,
            "Adresář " + f.data.string() +
                " je symbolický odkaz uživatele nobody.\r\nProgram pracuje s databází přes symbolický odkaz jen "
                "tehdy, když odkaz (i každý další na cestě k ní) patří uživateli, který program spouští, nebo správci "
                "systému (root).");
  EXPECT_EQ(d.shown()[0].title, kStartupErrorTitle);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::recursive_directory_iterator(proj.parent_path()))
    after[e.path().string()] = e.is_regular_file() ? velan::platform::readFile(velan::platform::Location(e.path())) : "<folder>";
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::is_symlink(f.data));
}

// "data" a link of root's (as an administrator sets one up) whose way
// cannot be followed: start-up names the folder that is missing on the way
// the link leads; a link to a folder that merely lacks "data" is a data
// folder not made.
TEST(Startup, ADataLinkWhoseWayLacksAFolderNamesTheFolderMissing) {
  StoreFixture f;
  const fs::path disk = f.base / "disk", elsewhere = f.base / "jinde";
  fs::create_directories(disk);
  velan::testing::putFile(f.base / "soubor", "no folder");
  fs::create_directory_symlink(f.base / "chybi", f.base / "odkaz");  // to a folder removed since
  ASSERT_EQ(::lchown((f.base / "odkaz").c_str(), 0, 0), 0);
  fs::rename(f.data, elsewhere);
  const std::string lead = "Adresář " + f.data.string() + " nelze otevřít: adresář ";
  struct Case {
    fs::path target;
    std::string message;
  };
  const Case cases[] = {
      {f.base / "chybi" / "data", lead + (f.base / "chybi").string() + " neexistuje."},
      {f.base / "chybi" / "mnt" / "data", lead + (f.base / "chybi").string() + " neexistuje."},
      {disk / "chybi" / "data", lead + (disk / "chybi").string() + " neexistuje."},
      {f.base / "odkaz" / "data", lead + (f.base / "chybi").string() + " neexistuje."},
      {f.base / "soubor" / "data", lead + (f.base / "soubor").string() + " neexistuje."},
      {disk / "data", messageNoDataFolder(f.root.string())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    fs::create_directory_symlink(c.target, f.data);
    ASSERT_EQ(::lchown(f.data.c_str(), 0, 0), 0);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, c.message);
    EXPECT_EQ(d.shown()[0].title, kStartupErrorTitle);
    EXPECT_TRUE(fs::is_symlink(f.data));
    fs::remove(f.data);
  }
  EXPECT_FALSE(fs::exists(f.base / "chybi"));
  EXPECT_FALSE(fs::exists(disk / "data"));
}

// The old store left by a swap that another user cut off (a folder of
// theirs under the data folder's name) stays, and start-up says where it is.
TEST(Startup, AnOldStoreLeftBesideAnotherUsersFolderInPlaceOfTheDataFolderStaysAndIsSaid) {
  StoreFixture f;
  const fs::path retired = f.root / "data-stara";
  ASSERT_TRUE(velan::testing::markAsPrograms(f.data, {"data-stara"}));  // as a swap marks the store it sets aside
  fs::rename(f.data, retired);
  fs::create_directories(f.data);
  velan::testing::giveToOtherUser(f.data);
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Fatal);  // no code lists in that folder
  ASSERT_GE(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, "Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                                   retired.string() + "; program jej neodstranil, protože na místě adresáře " +
                                   f.data.string() + " je adresář, který patří jinému uživateli (nobody).\r\nAž na "
                                   "místě adresáře " + f.data.string() +
                                   " nebude nic, program při dalším spuštění vrátí databázi na místo.");
  EXPECT_TRUE(fs::exists(retired / "cisel.dat"));
  // Once that folder is gone, the store comes back.
  fs::remove(f.data);
  Session again;
  FakeDialogs quiet;
  EXPECT_EQ(runStartup(again, f.program, quiet), StartupOutcome::NoDatabase);
  EXPECT_TRUE(quiet.shown().empty());
  EXPECT_TRUE(fs::exists(f.data / "cisel.dat"));
  EXPECT_FALSE(fs::exists(retired));
}

// A swap cut between its renames left the old store at "data-stara" and a
// folder under the data folder's name: the old state goes only where that
// folder is the user's own (or root's) and holds each file of a whole store
// that the old state holds (the code lists, the territory and right-type
// tables); else it stays, and start-up says why.
TEST(Startup, TheOldStoreGoesOnlyWhenAWholeStoreOfTheUsersOwnStandsInItsPlace) {
  const std::string notWhole = "adresář, který neobsahuje celou databázi";
  struct Case {
    const char* what;
    const char* lacking;  // the file left out of the folder in place of the store
    bool othersFolder;
    std::string standing;  // what start-up says stands there; empty: the old state goes
  };
  const Case cases[] = {
      {"another user's folder with every file", nullptr, true, "adresář, který patří jinému uživateli (nobody)"},
      {"an own folder without cisel.dat", "cisel.dat", false, notWhole},
      {"an own folder without cisel1.dat", "cisel1.dat", false, notWhole},
      {"an own folder without tt16.dat", "16/tt16.dat", false, notWhole},
      {"an own folder without tt18.dat", "18/tt18.dat", false, notWhole},
      {"an own folder with every file", nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path retired = f.root / "data-stara";
    fs::copy(f.data, retired, fs::copy_options::recursive);
    ASSERT_TRUE(velan::testing::markAsPrograms(retired));  // the old state that a swap set aside
    if (c.lacking) fs::remove(f.data / c.lacking);
    if (c.othersFolder) velan::testing::giveToOtherUser(f.data);
    const auto oldStore = velan::testing::treeOf(retired);
    Session s;
    FakeDialogs d;
    (void)runStartup(s, f.program, d);
    if (c.standing.empty()) {
      EXPECT_FALSE(fs::exists(retired));
      EXPECT_TRUE(d.shown().empty());
      continue;
    }
    ASSERT_TRUE(fs::is_directory(retired));
    EXPECT_EQ(velan::testing::treeOf(retired), oldStore);
    ASSERT_GE(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, "Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                                     retired.string() + "; program jej neodstranil, protože na místě adresáře " +
                                     f.data.string() + " je " + c.standing + ".\r\nAž na místě adresáře " +
                                     f.data.string() + " nebude nic, program při dalším spuštění vrátí databázi na "
                                     "místo.");
  }
}

TEST(Startup, ASwapCutBetweenItsRenamesIsCompleted) {
  StoreFixture f;
  // The new state complete beside the store, the store renamed away.
  fs::copy(f.data, f.root / "data-nova", fs::copy_options::recursive);
  ASSERT_TRUE(velan::testing::markAsPrograms(f.root / "data-nova", {"data-nova", "data"}) &&
              velan::testing::markAsPrograms(f.data, {"data-stara"}));
  fs::rename(f.data, f.root / "data-stara");
  Session s;
  FakeDialogs d;
  EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
  EXPECT_TRUE(d.shown().empty());
  EXPECT_TRUE(fs::exists(f.data / "cisel.dat"));
  EXPECT_FALSE(fs::exists(f.root / "data-nova"));
  EXPECT_FALSE(fs::exists(f.root / "data-stara"));
}

// The newest version's date comes from the version list: a list that is
// missing, names no version (emptied), is cut short (its newest line may be
// what was cut) or cannot be read gives no date, and the start-up keeps
// why, for the windows that would show the date.
TEST(Startup, ANewestDateThatTheVersionListDoesNotGiveIsKeptAsUnknown) {
  struct Case {
    const char* what;
    std::optional<std::string> list;  // none: missing; "/": a folder in its place
    std::string newest, state;        // state empty: the date is known
  };
  const Case cases[] = {
      {"whole", "789160 090715\r\n600001 100101\r\n", "100101", ""},
      {"missing", std::nullopt, "", "neexistuje"},
      {"emptied", "", "000000", "neuvádí žádnou verzi"},
      {"blank lines", "\r\n\r\n", "000000", "neuvádí žádnou verzi"},
      {"no version", "789160\r\n", "000000", "neuvádí žádnou verzi"},
      {"cut in the middle of a line", "789160 180401\r\n600001 ", "",
       "je poškozen: jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)"},
      {"a folder in its place", "/", "", "nelze přečíst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path list = f.data / "VerzeKU.txt";
    if (c.list == "/")
      fs::create_directory(list);
    else if (c.list)
      velan::testing::putFile(list, *c.list);
    // The versions a whole list names, as their folders' files name them.
    if (c.state.empty())
      for (const char* file : {"789160/t090715789160.out", "600001/t100101600001.out"})
        velan::testing::putFile(f.data / file, "");
    Session s;
    FakeDialogs d;
    StartupHooks hooks;
    hooks.najdiPoslVerzi = [](const velan::platform::Location& p) { return velan::store::NajdiPoslVerzi(p); };
    EXPECT_EQ(runStartup(s, f.program, d, hooks), StartupOutcome::Database);
    EXPECT_EQ(s.strPoslVerze, c.newest);
    EXPECT_EQ(s.newestDateUnknown,
              c.state.empty() ? "" : "Datum nejnovější verze nelze uvést: seznam verzí " + list.string() + " " + c.state +
                                         ".\r\nSeznam obnoví příští import.");
    d.clear();
    sayNewestDateUnknown(s, d);
    ASSERT_EQ(d.shown().size(), c.state.empty() ? 0u : 1u);
    if (!c.state.empty()) {
      EXPECT_EQ(d.shown()[0].text, s.newestDateUnknown);
    }
  }
}

TEST(Startup, AnUnreadableVersionListIsReportedAndTheStartGoesOn) {
  StoreFixture f;
  Session s;
  FakeDialogs d;
  std::vector<bool> pointer;
  StartupHooks hooks;
  hooks.najdiPoslVerzi = [](const velan::platform::Location& p) -> std::string {
    throw velan::platform::FileError("Soubor " + p.string() + " nelze otevřít.");
  };
  hooks.hourglass = [&](bool on) { pointer.push_back(on); };
  EXPECT_EQ(runStartup(s, f.program, d, hooks), StartupOutcome::NoDatabase);
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text.rfind("Seznam verzí VerzeKU.txt nelze přečíst: Soubor ", 0), 0u) << d.shown()[0].text;
  EXPECT_TRUE(s.strPoslVerze.empty());
  EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
}


// A territory folder that cannot be read may hold versions: the store is a
// database, not a fresh install, so a missing or empty table beside it is
// damage, said with the territory and why. Beside a territory that can be
// read the damage is said as ever.
TEST(Startup, ATerritoryThatCannotBeReadStandsForADatabaseAndIsNamedWithTheDamage) {
  struct Case {
    const char* what;
    bool folderLink;  // else a link in place of its version file
    bool emptyTable;  // else the territory table removed
    bool readable;    // a second territory that can be read
  };
  const Case cases[] = {{"a link in place of the folder", true, false, false},
                        {"a link in place of a version file", false, false, false},
                        {"a link in place of the folder, an empty table", true, true, false},
                        {"beside a territory that can be read", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    const fs::path territory = f.data / "789160", elsewhere = f.base / "jinde";
    fs::create_directories(elsewhere);
    velan::testing::putFile(elsewhere / "t250303789160.out", "x");
    std::string why;
    if (c.folderLink) {
      fs::create_directory_symlink(elsewhere, territory);
      velan::testing::giveToOtherUser(territory);
      why = *velan::store::territoryLinkText(velan::platform::Location(territory), "Adresář");
    } else {
      fs::create_directories(territory);
      fs::create_symlink(elsewhere / "t250303789160.out", territory / "t250303789160.out");
      why = *velan::store::territoryLinkText(velan::platform::Location(territory / "t250303789160.out"), "Soubor");
    }
    if (c.readable) velan::testing::putFile(f.data / "600001" / "t250303600001.out", "x");
    const fs::path table = f.data / (c.emptyTable ? "20" : "18") / (c.emptyTable ? "tt20.dat" : "tt18.dat");
    if (c.emptyTable) velan::testing::putFile(table, std::string("\x04\0\0\0\0\0\0\0", 8));
    else fs::remove(table);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::NoDatabase);
    ASSERT_EQ(d.shown().size(), 1u);
    const std::string named = c.readable ? "" : "\r\nNepřečteno: 789160: " + why;
    if (c.emptyTable)
      EXPECT_EQ(d.shown()[0].text, "Soubor tabulky " + table.string() +
                                       " je poškozen: neobsahuje žádné záznamy, ačkoli databáze obsahuje katastrální "
                                       "území." + named + "\r\n" + kNoDatabaseAdvice);
    else
      EXPECT_EQ(d.shown()[0].text, "Soubor " + table.string() + " neexistuje." + named + "\r\n" + kNoDatabaseAdvice);
  }
}

// What stands in the data folder that no store holds is said once at
// start-up, each entry with its kind and whose it is, and the windows open
// all the same. A folder in it that holds a store of its own is said as
// such: "mv data B" where B already stood moves the store into B, and
// "cp -a B data" then brings the older state back as the data folder. The
// README's backup ("mv -T data <a name that is free>; cp -a <it> data")
// leaves nothing of the kind, and nothing is said.
TEST(Startup, WhatStandsInTheDataFolderThatNoStoreHoldsIsSaidOnce) {
  const std::string owner = velan::platform::userName(::geteuid());
  struct Case {
    const char* what;
    std::string backup;  // the shell commands in the data root
    std::string said;    // with "<data>" for the data folder
  };
  const Case cases[] = {
      {"the README's backup", "mv -T data data-zaloha-202612170600 && cp -a data-zaloha-202612170600 data", ""},
      {"the README's old backup over an older one",
       "mkdir data-stara && cp -a data/. data-stara/ && touch data-stara/starsi.txt && mv data data-stara && "
       "cp -a data-stara data",
       "V adresáři <data> je, co do databáze nepatří: data (adresář uživatele " + owner + "), starsi.txt (soubor "
       "uživatele " + owner + ").\r\nAdresář <data>/data obsahuje databázi (soubor cisel.dat); program ale pracuje "
       "s databází v adresáři <data>. Je-li ta pravá databáze v adresáři <data>/data, vraťte ji na místo adresáře "
       "<data>.\r\nProgram to nečte a import to do nové databáze nepřenese; přesuňte to, kam patří."},
      {"a file in a territory's folder", "touch data/789160/mapa.txt",
       "V adresáři <data> je, co do databáze nepatří: 789160/mapa.txt (soubor uživatele " + owner +
           ").\r\nProgram to nečte a import to do nové databáze nepřenese; přesuňte to, kam patří."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.writeDatabase();
    velan::testing::putFile(f.data / "VerzeKU.txt", "789160 090715\r\n");
    velan::testing::putFile(f.data / "789160" / "t090715789160.out", "");
    ASSERT_EQ(std::system(("cd " + f.root.string() + " && " + c.backup).c_str()), 0);
    Session s;
    FakeDialogs d;
    EXPECT_EQ(runStartup(s, f.program, d), StartupOutcome::Database);
    std::string said = c.said;
    for (std::size_t at = said.find("<data>"); at != std::string::npos; at = said.find("<data>", at))
      said.replace(at, 6, f.data.string());
    if (said.empty()) {
      EXPECT_TRUE(d.shown().empty()) << d.shown().at(0).text;
    } else {
      ASSERT_EQ(d.shown().size(), 1u);
      EXPECT_EQ(d.shown()[0].text, said);
    }
  }
}
