// A database that the members of an office's group share, set up as the
// README shows: the data root a folder of the group with the setgid bit and
// without the sticky bit, the program folder installed for its users to
// read only (root's). Two members (no accounts: ids taken in a child
// process, each with a home folder of their own) import and read, and
// print, each other's territories in turn through the headless tools, the
// first under umask 077; what each member's run keeps for itself (the local
// copies, the protocol, the work folder) lies in that member's own folders,
// where neither the other member nor a user outside the group reaches it,
// and nothing of the database is readable outside the group. Where the file
// system forbids a step (what an older run under a narrow umask left, a
// sticky data root), the message names the right that is missing and whose
// the entry is. The members run copies of the programs that lie in the
// test's folder, which they may enter: the build itself may lie where they
// may not (a checkout in a private home folder or in a folder of mktemp's).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/listing.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "store/import_lock.h"
#include "store/staged_store.h"
#include "support/other_user.h"
#include "support/program_mark.h"
#include "support/program_store_testing.h"
#include "support/store_testing.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::asUser;
using velan::testing::kAlice;
using velan::testing::kBob;
using velan::testing::kGroupOfTwo;
using velan::testing::TestUser;
// A user of the machine outside the group.
const TestUser kOutsider{4244, 4244, {}, 022};

// What a command printed (its standard output and errors) after its exit
// status, run as `user`.
std::string runAs(const TestUser& user, const std::string& command) {
  return asUser(user, [&] {
    const velan::testing::ToolRun r = velan::testing::runTool(command + " 2>&1");
    std::string out = "exit " + std::to_string(r.status);
    for (const std::string& line : r.lines) out += "\n" + line;
    return out;
  });
}

struct Office : ::testing::Test {
  fs::path dir = velan::testing::newTempFolder("velan-shared-store-");
  fs::path root = dir / "katastr", program = dir / "bin", out = dir / "out", programs = dir / "programs";
  fs::path vfk1 = dir / "v1.vfk", vfk2 = dir / "v2.vfk";
  mode_t testsUmask = 0;

  // As the administrator does it (README), under the usual umask whatever
  // the test's: the group's data root, the database's folder in it, the
  // program folder installed for its users to read, and the programs
  // installed where every user may run them.
  void SetUp() override {
    testsUmask = ::umask(022);
    // The programs the members run.
    ASSERT_TRUE(velan::testing::copyPrograms(programs, {"build-store", "window-dump"}));
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0) << dir;
    for (int v = 1; v <= 2; ++v) {
      velan::vfkgen::Options o;
      o.out = (v == 1 ? vfk1 : vfk2).string();
      o.territories = 2;
      o.parcels = 40;
      o.seed = 21;
      o.version = v;
      velan::vfkgen::generate(o);
    }
    for (const fs::path& everyones : {out, dir / "run", dir / "home"}) {
      fs::create_directories(everyones);
      ASSERT_EQ(::chmod(everyones.c_str(), 01777), 0);
    }
    fs::create_directories(root);
    ASSERT_EQ(::chown(root.c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
    fs::create_directories(program);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const std::string script = (fs::path(VELAN_SOURCE_DIR) / "scripts" / "data-root.sh").string();
    ASSERT_EQ(std::system(("bash " + script + " " + root.string() + " " + program.string() + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("chmod -R g+rwX,o-rwx " + (root / "data").string()).c_str()), 0);
  }
  void TearDown() override {
    fs::remove_all(dir);
    ::umask(testsUmask);
  }

  // A member's home folder (in the test's folder).
  fs::path home(const TestUser& user) const { return dir / "home" / std::to_string(user.uid); }
  // A tool run as a member, with a home and a runtime folder of that
  // member's own in the test's folder.
  std::string tool(const std::string& name) const {
    const std::string run = (dir / "run").string() + "/$(id -u)", home = (dir / "home").string() + "/$(id -u)";
    return "mkdir -p -m 700 " + run + " " + home + " && HOME=" + home + " XDG_RUNTIME_DIR=" + run +
           " QT_QPA_PLATFORM=offscreen " + (programs / name).string() + " --program-dir " + program.string() + " ";
  }
  std::string import(const TestUser& user, const std::string& how, const fs::path& vfk) const {
    return runAs(user, tool("build-store") + how + " " + vfk.string() + " --answer ano");
  }
  std::string dump(const TestUser& user, const std::string& territory, const std::string& window) const {
    return runAs(user, tool("window-dump") + "--territory " + territory + " " + window);
  }
  std::vector<std::string> territories() const {
    std::vector<std::string> codes;
    for (const std::string& name : velan::platform::listFolders(velan::platform::Location(root / "data")))
      if (name.size() == 6) codes.push_back(name);
    return codes;
  }
};

bool exitedWith(const std::string& said, int status) {
  return said.rfind("exit " + std::to_string(status) + "\n", 0) == 0;
}

}  // namespace

TEST_F(Office, TwoMembersOfTheGroupImportReadAndPrintInTurnWhateverTheirUmask) {
  std::string said = import(kAlice, "--new", vfk1);
  ASSERT_TRUE(exitedWith(said, 0)) << said;
  const std::vector<std::string> codes = territories();
  ASSERT_EQ(codes.size(), 2u);
  // Each reads and prints what the other imported, and imports after the
  // other: the second import of the first member keeps nothing private.
  struct Turn {
    const TestUser& reader;
    const char* name;
    const fs::path& next;
  };
  const Turn turns[] = {{kBob, "bob", vfk2}, {kAlice, "alice", vfk2}, {kBob, "bob", vfk1}};
  int round = 0;
  for (const Turn& turn : turns) {
    ++round;
    for (const std::string& code : codes) {
      const fs::path pdf = out / (std::string(turn.name) + "-" + std::to_string(round) + "-" + code + ".pdf");
      said = dump(turn.reader, code, "vlaForm mode=3 pdf=" + pdf.string());
      EXPECT_TRUE(exitedWith(said, 0)) << turn.name << " " << code << "\n" << said;
      EXPECT_NE(said.find("\nC\tSeznam vlastníků"), std::string::npos) << said;
      EXPECT_GT(fs::exists(pdf) ? fs::file_size(pdf) : 0, 1000u) << pdf;
    }
    said = import(turn.reader, "--add", turn.next);
    EXPECT_TRUE(exitedWith(said, 0)) << turn.name << "\n" << said;
  }
  // Whoever made them, the database's folders and files and the lock are
  // the group's to read (and write), and no one's else.
  std::vector<fs::path> entries{root / "import.lock"};
  for (const auto& e : fs::recursive_directory_iterator(root / "data")) entries.push_back(e.path());
  for (const fs::path& e : entries) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.c_str(), &st), 0) << e;
    // The program's mark is its writer's alone to write, every member's to
    // read.
    const bool mark = e.filename() == velan::store::kProgramMark;
    const mode_t wanted = S_ISDIR(st.st_mode) ? (S_IRWXG | S_ISGID) : mark ? S_IRGRP : (S_IRGRP | S_IWGRP);
    EXPECT_EQ(st.st_mode & wanted, wanted) << e;
    if (mark) {
      EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u) << e;
    }
    EXPECT_EQ(st.st_mode & S_IRWXO, 0u) << e;
    EXPECT_EQ(st.st_gid, kGroupOfTwo) << e;
  }
  // The program folder holds what the administrator put there, nothing of
  // a run's.
  for (const auto& e : fs::directory_iterator(program)) EXPECT_EQ(e.path().filename(), "cesty.dat") << e.path();
  // Each member's own protocol holds that member's imports; the local
  // copies the reads made are that member's own, private.
  struct Own {
    const TestUser& member;
    std::size_t imports;
  };
  for (const Own& own : {Own{kAlice, 2}, Own{kBob, 2}}) {
    const fs::path state = home(own.member) / ".local" / "state" / "velan-kn",
                   cache = home(own.member) / ".cache" / "velan-kn";
    const std::string protocol = velan::platform::readFile(velan::platform::Location(state / "prot.lst"));
    std::size_t headings = 0;
    for (std::size_t at = protocol.find("Datum "); at != std::string::npos; at = protocol.find("Datum ", at + 1))
      ++headings;
    EXPECT_EQ(headings, own.imports) << own.member.uid;
    std::size_t copies = 0;
    for (const auto& e : fs::recursive_directory_iterator(cache)) copies += e.is_regular_file();
    EXPECT_GT(copies, 0u) << own.member.uid;
    for (const fs::path& folder : {state, cache}) {
      struct stat st {};
      ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
      EXPECT_EQ(st.st_uid, own.member.uid) << folder;
    }
  }
  // Neither the other member nor a user outside the group reads, changes or
  // replaces what a member keeps for itself; the outsider reads nothing of
  // the database either.
  std::vector<fs::path> owned;
  for (const TestUser* member : {&kAlice, &kBob})
    for (const auto& e : fs::recursive_directory_iterator(home(*member))) owned.push_back(e.path());
  std::vector<fs::path> store;
  for (const auto& e : fs::recursive_directory_iterator(root)) store.push_back(e.path());
  const auto reach = [](const std::vector<fs::path>& paths) {
    std::string reached;
    for (const fs::path& p : paths) {
      const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
        reached += p.string() + "\n";
      }
      if (::rename(p.c_str(), (p.string() + "-x").c_str()) == 0) reached += "renamed " + p.string() + "\n";
    }
    return reached;
  };
  const auto ownOf = [&](uid_t uid) {
    std::vector<fs::path> out;
    for (const fs::path& p : owned)
      if (p.string().rfind(home(uid == kAlice.uid ? kBob : kAlice).string(), 0) == 0) out.push_back(p);
    return out;
  };
  EXPECT_EQ(asUser(kBob, [&] { return reach(ownOf(kBob.uid)); }), "");
  EXPECT_EQ(asUser(kAlice, [&] { return reach(ownOf(kAlice.uid)); }), "");
  EXPECT_EQ(asUser(kOutsider, [&] { return reach(owned); }), "");
  EXPECT_EQ(asUser(kOutsider, [&] { return reach(store); }), "");
  EXPECT_EQ(asUser(kOutsider, [&] { return reach({root / "data", root}); }), "");
}

// One member's import, cut off (its staging folder left behind, private
// and marked as a run of the program leaves it), never stops the other
// member's: the leftover is set aside, said, and the import goes on.
TEST_F(Office, AMembersCutImportNeverStopsTheOtherMembers) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  const fs::path staging = root / "data-nova";
  ASSERT_EQ(asUser(kAlice, [&] {
              ::umask(077);
              std::error_code ec;
              fs::create_directories(staging / "610001", ec);
              std::ofstream(staging / "610001" / "t250101610001.out") << "half a copy";
              const bool marked = velan::testing::markAsPrograms(staging, {"data-nova"});
              ::chmod(staging.c_str(), 01700);
              return std::string(marked ? "" : "unmarked") + ec.message().substr(0, 0);
            }),
            "");
  const std::string said = import(kBob, "--add", vfk2);
  EXPECT_TRUE(exitedWith(said, 0)) << said;
  EXPECT_NE(said.find("Adresář " + staging.string() + ", který zůstal po předchozím importu, nelze odstranit"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("může jen"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(staging));
  // What was set aside is the program's: the member whose it is removes it
  // with the next start of any tool.
  EXPECT_TRUE(exitedWith(dump(kAlice, territories().front(), "psum"), 0));
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().rfind("data-stara-", 0), std::string::npos) << e.path();
}

TEST_F(Office, WhatTheFileSystemForbidsIsSaidWithTheMissingRightAndWhoseTheEntryIs) {
  const std::string said = import(kAlice, "--new", vfk1);
  ASSERT_TRUE(exitedWith(said, 0)) << said;
  const std::string code = territories().front();
  const fs::path data = root / "data", folder = data / code;
  const std::string alice = " (vlastník č. 4242, skupina č. 4240, práva ";
  // What a run of an older program under umask 077 left, each in turn.
  struct Case {
    const char* what;
    fs::path entry;
    mode_t mode;
    bool imports;
    std::string message;
  };
  const Case cases[] = {
      {"a territory folder that only its owner may enter", folder, 0700, false,
       "Katastrální území " + code + " nelze načíst.\\nAdresář " + folder.string() +
           " nelze přečíst: chybí právo čtení adresáře " + folder.string() + alice + "rwx------)."},
      {"a store file that only its owner may read", data / "cisel1.dat", 0600, false,
       "M\tChyba VELAN\tSoubor " + (data / "cisel1.dat").string() + " nelze otevřít: chybí právo čtení souboru " +
           (data / "cisel1.dat").string() + alice + "rw-------)."},
      {"a lock file that only its owner may open", root / "import.lock", 0600, true,
       "[Chyba importu] Zámek importu " + (root / "import.lock").string() +
           " nelze otevřít: chybí právo čtení souboru " + (root / "import.lock").string() + alice + "rw-------)."},
      {"a data root with the sticky bit", root, 03770, true,
       "[Chyba importu] Adresář " + data.string() + " nelze nahradit novými daty: chybí právo přejmenovat nebo "
       "odstranit " + data.string() + alice + "rwxrws---): adresář " + root.string() +
           " (vlastník root, skupina č. 4240, práva rwxrws--T) má bit sticky, takže cizí položky v něm smí "
           "přejmenovat nebo odstranit jen jejich vlastník, vlastník adresáře nebo správce."},
  };
  for (const Case& c : cases) {
    struct stat before {};
    ASSERT_EQ(::stat(c.entry.c_str(), &before), 0) << c.what;
    ASSERT_EQ(::chmod(c.entry.c_str(), c.mode), 0);
    const std::string told = c.imports ? import(kBob, "--add", vfk2) : dump(kBob, code, "psum");
    EXPECT_FALSE(exitedWith(told, 0)) << c.what << "\n" << told;
    EXPECT_NE(told.find(c.message), std::string::npos) << c.what << "\n" << told << "\nwanted:\n" << c.message;
    for (const char* bare : {"nelze otevřít.", "neexistuje."}) EXPECT_EQ(told.find(bare), std::string::npos) << told;
    ASSERT_EQ(::chmod(c.entry.c_str(), before.st_mode & 07777), 0);
  }
  // Each refused import left the database as it was: the other member's
  // import goes on.
  EXPECT_TRUE(exitedWith(import(kBob, "--add", vfk2), 0));
}

// A mark is a file that any member may write. A member who renames another
// member's folder to a name of the program's and marks it never makes the
// other's run remove what the member could not remove by hand: start-up, an
// import and a deletion of versions leave the other's private folder and
// files whole and name them. The member has no account here (nor do the
// test's users), so the mark's writer counts as a member of no group: he
// could remove nothing from the other's folder, and nothing of it goes.
TEST_F(Office, AMarkAMemberWroteNeverRemovesWhatThatMemberCouldNotRemove) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  const std::string code = territories().front();
  struct Case {
    const char* name;
    std::string command;  // Alice's, after Bob marked her folder
    int exit;             // window-dump: 2, a message was shown
  };
  const Case cases[] = {
      {"data-stara-0123456789ab", tool("window-dump") + "--territory " + code + " psum", 2},
      {"data-nova", tool("build-store") + "--add " + vfk2.string() + " --answer ano", 0},
      {"data-stara", tool("build-store") + "--keep 1 --answer ano", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alice's own folder, which the group may write, with a folder of hers
    // that no one else may enter and a file of hers; a query file in a
    // folder the group may write.
    const fs::path own = root / "moje";
    ASSERT_EQ(asUser(kAlice, [&] {
                fs::create_directories(own / "soukrome");
                fs::create_directories(own / "610001");
                std::ofstream(own / "soukrome" / "dopis.txt") << "jen pro mne";
                std::ofstream(own / "poznamky.txt") << "moje";
                std::ofstream(own / "610001" / "t250101610001.out") << "stara verze";
                ::chmod(own.c_str(), 02770);
                ::chmod((own / "610001").c_str(), 02770);
                ::chmod((own / "soukrome").c_str(), 0700);
                return std::string();
              }),
              "");
    // Bob renames it to a name of the program's and marks it as its own.
    const fs::path marked = root / c.name;
    ASSERT_EQ(asUser(kBob, [&] {
                fs::rename(own, marked);
                const bool done = velan::testing::markAsPrograms(marked, {c.name});
                return std::string(done ? "" : "unmarked");
              }),
              "");
    const std::string said = runAs(kAlice, c.command + " 2>&1");
    EXPECT_TRUE(exitedWith(said, c.exit)) << said;
    // Where the folder stands now (set aside before it was emptied).
    fs::path now;
    for (const auto& e : fs::directory_iterator(root))
      if (fs::exists(e.path() / "soukrome")) now = e.path();
    ASSERT_FALSE(now.empty()) << said;
    std::ifstream letter(now / "soukrome" / "dopis.txt");
    std::string text;
    std::getline(letter, text);
    EXPECT_EQ(text, "jen pro mne");
    EXPECT_TRUE(fs::exists(now / "poznamky.txt"));
    EXPECT_TRUE(fs::exists(now / "610001" / "t250101610001.out"));
    EXPECT_FALSE(fs::exists(now / velan::store::kProgramMark));
    EXPECT_NE(said.find("Adresář " + marked.string() + ", který zůstal po předchozím importu, program neodstranil celý"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(now.string() + ": adresář (vlastník č. 4242, skupina č. 4240, práva rwxrws---), ve kterém "
                        "uživatel č. 4243 nesmí odstraňovat soubory"),
              std::string::npos)
        << said;
    // It is no longer taken for the program's: the next start says nothing.
    const std::string again = dump(kAlice, code, "psum");
    EXPECT_EQ(again.find("neodstranil"), std::string::npos) << again;
    fs::remove_all(now);
  }
}

// While one member's run holds the import lock (a deletion of versions, the
// list of versions being written, the statistics workbook being saved, an
// import), the other member's addition, deletion and list of versions are
// refused in words that say what that run does, and the store stays as it
// was.
TEST_F(Office, AMemberRefusedTheLockIsToldWhatTheOtherMembersRunDoes) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  ASSERT_TRUE(exitedWith(import(kAlice, "--add", vfk2), 0));
  const auto before = velan::testing::treeOf(root / "data");
  const std::string lock = " (zámek " + (root / "import.lock").string() + ").\n";
  const struct {
    velan::store::LockWork work;
    const char* holder;
  } works[] = {
      {velan::store::LockWork::VersionDeletion, "Z databáze právě ruší staré verze jiný běh programu"},
      {velan::store::LockWork::VersionList, "Do databáze právě zapisuje seznam verzí SeznamKU.txt jiný běh programu"},
      {velan::store::LockWork::Statistics,
       "Do databáze právě ukládá statistiku parcel StatistikaParcel.xlsx jiný běh programu"},
      {velan::store::LockWork::Import, "Do databáze právě importuje data jiný běh programu"},
  };
  for (const auto& w : works) {
    SCOPED_TRACE(w.holder);
    const velan::testing::WhileAsUser alice(kAlice, [&] {
      const auto* held = new velan::store::ImportLock(velan::store::testing::heldOpen(root), w.work);
      return std::string(held->held() ? "held" : "refused");
    });
    ASSERT_EQ(alice.said(), "held");
    const struct {
      std::string command, said;
    } commands[] = {
        {tool("build-store") + "--add " + vfk2.string() + " --answer ano",
         "[Chyba importu] " + std::string(w.holder) + lock + "Import spusťte znovu, až skončí."},
        {tool("build-store") + "--keep 1 --answer ano",
         "[Rušení starých verzí] " + std::string(w.holder) + lock + "Verze nebyly zrušeny; zrušte je, až skončí."},
        {tool("build-store") + "--list-versions",
         "] Nepodařilo se vytvořit seznam verzí.\n" + std::string(w.holder) + lock +
             "Seznam verzí vytvořte znovu, až skončí."},
    };
    for (const auto& c : commands) {
      const std::string said = runAs(kBob, c.command);
      EXPECT_TRUE(exitedWith(said, 1)) << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said << "\nwanted:\n" << c.said;
    }
    EXPECT_EQ(velan::testing::treeOf(root / "data"), before);
  }
}

// A data folder that another member keeps to himself, one the other member
// may list but not enter (2740) or may not read at all (0700): the start-up
// of every tool names the folder, the missing right and whose the folder
// is, and advises asking for the right; it runs without the database. The
// addition is refused with the same reason, a new database asks first, the
// windows show nothing; nothing says that files are missing, and the store
// stays as it was.
TEST_F(Office, ADataFolderAnotherMemberKeepsToHimselfIsSaidWithTheRightAndWhoseItIs) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  const std::string code = territories().front();
  const fs::path data = root / "data";
  const struct {
    mode_t mode;
    const char* right;
  } cases[] = {{02740, "chybí právo vstupu do adresáře "}, {0700, "chybí právo čtení adresáře "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    ASSERT_EQ(::chmod(data.c_str(), c.mode), 0);
    struct stat folder {};
    ASSERT_EQ(::stat(data.c_str(), &folder), 0);
    const auto before = velan::testing::treeOf(data);
    const std::string why = "Adresář " + data.string() + " nelze otevřít: " + c.right + data.string() + " " +
                            velan::platform::ownerText(folder) + ".";
    const std::string startup = "[Chyba VELAN] " + why +
                                "\nProgram poběží bez databáze; požádejte vlastníka souboru nebo adresáře (nebo "
                                "správce), ať vám chybějící právo dá, a program spusťte znovu.\n";
    std::string said = import(kBob, "--add", vfk2);
    EXPECT_EQ(said.rfind("exit 1\n" + startup + "[Chyba importu] " + why + "\nDatabáze zůstala beze změny.\n", 0), 0u)
        << said;
    said = runAs(kBob, tool("build-store") + "--new " + vfk2.string() + " --answer ne");
    EXPECT_EQ(said, "exit 1\n" + startup +
                        "[Založení nové databáze] opravdu chcete smazat všechna data a založit novou databázi?\n"
                        "Počet katastrálních území, která budou smazána, nelze zjistit: adresář DATA nelze přečíst.\n"
                        "  -> Storno\nImport neproběhl.");
    said = dump(kBob, code, "psum");
    EXPECT_TRUE(exitedWith(said, 2)) << said;
    EXPECT_NE(said.find("M\tChyba VELAN\t" + why + "\\nProgram poběží bez databáze;"), std::string::npos) << said;
    for (const std::string& told : {said, import(kBob, "--add", vfk2)})
      EXPECT_EQ(told.find("nejsou potřebné soubory"), std::string::npos) << told;
    EXPECT_EQ(velan::testing::treeOf(data), before);
  }
  ASSERT_EQ(::chmod(data.c_str(), 02770), 0);
}

// The README's set-up with the sticky bit on the data folder (chmod +t
// data), two members importing in turn: each import keeps the other's
// former data folder, which that member's next run clears; the first keeps
// the data folder that scripts/data-root.sh made (root's files, which no
// member may remove there), and says so once, with what the office
// changes. Beside the data folder there stand at most that one and one of a
// member's; once each member has started a tool, only root's.
TEST_F(Office, WithTheStickyBitOnTheDataFolderImportsInTurnKeepNoMoreThanTheOneNoMemberMayClear) {
  const fs::path data = root / "data";
  ASSERT_EQ(::chmod(data.c_str(), 03770), 0);
  const auto statesBeside = [&] {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(root)) n += e.is_directory() && e.path() != data;
    return n;
  };
  const std::string advice = "ať správce změní nastavení adresáře databáze: chmod -t " + data.string() + ".";
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string said = import(i % 2 ? kBob : kAlice, i ? "--add" : "--new", i % 2 ? vfk2 : vfk1);
    EXPECT_TRUE(exitedWith(said, 0)) << said;
    EXPECT_EQ(said.find(advice) != std::string::npos, i == 0) << said;
    if (i > 0) {
      EXPECT_NE(said.find("program je odstraní při prvním spuštění nebo importu"), std::string::npos) << said;
    }
    EXPECT_EQ(statesBeside(), i ? 2u : 1u);
  }
  for (const TestUser* member : {&kBob, &kAlice}) EXPECT_TRUE(exitedWith(dump(*member, territories().front(), "psum"), 0));
  EXPECT_EQ(statesBeside(), 1u);
}

// A clerk keeps a territory's old versions by taking the write right from
// its folder ("chmod a-w data/<territory>"): "--keep 1" then refuses, and
// goes on refusing after the next import of other territories, which gives
// the new state's folder no right back, and leaves no old state beside the
// data folder.
TEST_F(Office, AFolderTheClerkWriteProtectedStaysProtectedThroughAnImport) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  ASSERT_TRUE(exitedWith(import(kAlice, "--add", vfk2), 0));
  const std::string code = territories().front();
  const fs::path folder = root / "data" / code;
  // The other territory alone.
  const fs::path others = dir / "others.vfk";
  velan::vfkgen::Options o;
  o.out = others.string();
  o.territories = 2;
  o.parcels = 40;
  o.seed = 21;
  o.version = 2;
  o.only = 2;
  velan::vfkgen::generate(o);
  ASSERT_EQ(::chmod(others.c_str(), 0644), 0);
  const auto versions = [&] {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".out";
    return n;
  };
  ASSERT_EQ(versions(), 2u);
  ASSERT_EQ(runAs(kAlice, "chmod a-w " + folder.string()), "exit 0");
  const std::string keep = tool("build-store") + "--keep 1 --answer ano";
  EXPECT_TRUE(exitedWith(runAs(kAlice, keep), 1));
  for (const TestUser* member : {&kAlice, &kBob}) {
    const std::string said = import(*member, "--add", others);
    EXPECT_TRUE(exitedWith(said, 0)) << said;
    EXPECT_NE(said.find("uložená katastrální území: 1"), std::string::npos) << said;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u) << std::oct << st.st_mode;
    const std::string kept = runAs(*member, keep);
    EXPECT_TRUE(exitedWith(kept, 1)) << kept;
    EXPECT_EQ(versions(), 2u) << kept;
  }
  // The old states went with the imports (Bob's import kept Alice's, which
  // her next start clears).
  EXPECT_TRUE(exitedWith(dump(kAlice, code, "psum"), 0));
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().rfind("data-stara-", 0), std::string::npos) << e.path();
}

// A territory folder that the importing member may not write into, as the
// kernel judges it (a clerk's "chmod a-w", an ACL that lets that member
// only read): an addition that would add a version there (a newer date) or
// replace one (the same date, or an older one added again) is refused
// before it changes anything, naming the folder, the missing right, whose
// the folder is and what to do; the store stays as it was (the data folder
// and every file the very ones). A new database over it is refused too,
// without asking whether to delete all data. The member the folder lets
// write imports: its owner once he gives the right back, the member an ACL
// lets write; what the folder denies the other member stays denied.
TEST_F(Office, AnAdditionIntoATerritoryFolderTheMemberMayNotWriteIsRefusedBeforeItChangesAnything) {
  ASSERT_TRUE(exitedWith(import(kAlice, "--new", vfk1), 0));
  const std::string code = territories().front();
  const fs::path data = root / "data", folder = data / code;
  // Every entry of the data root with its inode and (a hash of) its bytes:
  // a store that was swapped, or a file written anew, shows.
  const auto state = [&] {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      struct stat st {};
      (void)::lstat(e.path().c_str(), &st);
      out[fs::relative(e.path(), root).string()] =
          std::to_string(st.st_ino) +
          (e.is_regular_file() && e.path().filename() != "import.lock"
               ? " " + std::to_string(std::hash<std::string>()(
                           velan::platform::readFile(velan::platform::Location(e.path()))))
               : std::string());
    }
    return out;
  };
  const auto refusal = [&](const std::string& lead, const std::string& advice) {
    struct stat st {};
    EXPECT_EQ(::stat(folder.c_str(), &st), 0);
    return lead + "\nKatastrální území " + code + ": chybí právo zápisu do adresáře " + folder.string() + " " +
           velan::platform::ownerText(st) + ".\n" + advice + "\nDatabáze zůstala beze změny.";
  };
  const std::string addition =
      "[Chyba importu] Katastrální území nelze přidat: do adresáře katastrálního území, který je chráněn proti "
      "zápisu, import verzi nepřidá ani v něm žádnou nenahradí.";
  const std::string own = "Adresář je váš: právo zápisu mu vraťte příkazem chmod u+w " + folder.string() + ".";
  const std::string alices =
      "Adresář patří uživateli č. 4242: právo zápisu do něj vám může vrátit jen on (nebo správce), požádejte jej o to.";
  const auto refused = [&](const TestUser& member, const std::string& how, const fs::path& vfk,
                           const std::string& wanted) {
    const auto before = state();
    const std::string said = import(member, how, vfk);
    EXPECT_TRUE(exitedWith(said, 1)) << said;
    EXPECT_NE(said.find(wanted), std::string::npos) << said << "\nwanted:\n" << wanted;
    EXPECT_EQ(said.find("opravdu chcete smazat"), std::string::npos) << said;
    EXPECT_EQ(state(), before);
  };
  ASSERT_EQ(runAs(kAlice, "chmod a-w " + folder.string()), "exit 0");
  struct Case {
    const char* what;
    const TestUser& member;
    const fs::path& vfk;
    const std::string& advice;
  };
  const Case cases[] = {
      {"the owner, the same date", kAlice, vfk1, own},
      {"the owner, a newer date", kAlice, vfk2, own},
      {"another member, the same date", kBob, vfk1, alices},
      {"another member, a newer date", kBob, vfk2, alices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused(c.member, "--add", c.vfk, refusal(addition, c.advice));
  }
  refused(kAlice, "--new", vfk2,
          refusal("[Chyba importu] Novou databázi nelze založit: verze v adresáři katastrálního území, který je "
                  "chráněn proti zápisu, nová databáze nesmaže.",
                  own));
  // Its owner gives himself the right back: his addition goes in; the
  // group's right stays taken.
  ASSERT_EQ(runAs(kAlice, "chmod u+w " + folder.string()), "exit 0");
  std::string said = import(kAlice, "--add", vfk2);
  EXPECT_TRUE(exitedWith(said, 0)) << said;
  EXPECT_EQ(velan::platform::listFiles(velan::platform::Location(folder)).size(), 4u);
  refused(kBob, "--add", vfk2, refusal(addition, alices));
  // An ACL that lets Bob only read (his named entry), though the group may
  // write: Bob's addition is refused, Alice's goes in, and the new state's
  // folder denies Bob all the same.
  ASSERT_TRUE(velan::testing::setAccessAcl(folder, {{0x01, 7}, {0x02, 5, kBob.uid}, {0x04, 7}, {0x10, 7}, {0x20, 0}}));
  refused(kBob, "--add", vfk1, refusal(addition, alices));
  said = import(kAlice, "--add", vfk1);
  EXPECT_TRUE(exitedWith(said, 0)) << said;
  refused(kBob, "--add", vfk2, refusal(addition, alices));
}
