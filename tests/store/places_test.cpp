// The folders a run holds open and the places of what one user keeps of the
// store: in the program folder where it is the user's alone, else in the
// user's own folders, private, reached through the user's or root's links
// only; the data folder reached afresh by every read of the store.
#include "store/places.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialogs_fake.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "store/loader.h"
#include "store/staged_store.h"
#include "store/store_layout.h"
#include "store/table_set.h"
#include "support/import_testing.h"
#include "support/other_user.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using namespace velan;

namespace {

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The user's own folders of the test in its folder.
struct OwnFolders {
  explicit OwnFolders(const fs::path& base) : state(base / "state"), cache(base / "cache") {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  }
  ~OwnFolders() {
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("XDG_CACHE_HOME");
  }
  fs::path state, cache;
};

}  // namespace

TEST(Places, TheUsersPlacesLieInTheProgramFolderOnlyWhereItIsTheUsersAlone) {
  const velan::testing::TempFolder t;
  const fs::path program = t.path() / "program", root = t.path() / "root";
  fs::create_directories(program);
  fs::create_directories(root / "data");
  const OwnFolders own(t.path() / "own");

  // The user's alone: as a workstation has them, the local copies private.
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  auto places = store::Places::open(program, root);
  EXPECT_TRUE(places->inProgramFolder());
  EXPECT_TRUE(places->serverMode());
  EXPECT_EQ(places->cache().path(), program / "data" / "tmp");
  EXPECT_EQ(modeOf(program / "data" / "tmp"), 0700u);
  EXPECT_EQ(places->workHolder().path(), program);
  EXPECT_EQ(places->protocol().path(), program / "prot.lst");
  EXPECT_FALSE(fs::exists(own.state));
  EXPECT_FALSE(fs::exists(own.cache));

  // Others may write it (a group's, or everyone's): the user's own folders,
  // made private; the local copies of each data root apart.
  for (const mode_t mode : {mode_t{02775}, mode_t{0777}}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(program.c_str(), mode), 0);
    places = store::Places::open(program, root);
    EXPECT_FALSE(places->inProgramFolder());
    EXPECT_EQ(places->workHolder().path(), own.state / "velan-kn");
    EXPECT_EQ(places->protocol().path(), own.state / "velan-kn" / "prot.lst");
    EXPECT_EQ(places->localData().path(), own.state / "velan-kn" / "data");
    const fs::path cache = places->cache().path();
    EXPECT_EQ(cache.parent_path(), own.cache / "velan-kn");
    fs::create_directories(t.path() / "other-root" / "data");
    EXPECT_NE(store::Places::open(program, t.path() / "other-root")->cache().path(), cache);
    for (const fs::path& folder : {own.state / "velan-kn", own.state / "velan-kn" / "data", own.cache / "velan-kn", cache})
      EXPECT_EQ(modeOf(folder), 0700u) << folder;
  }
  // Nothing of the user's was made in the program folder meanwhile.
  EXPECT_FALSE(fs::exists(program / "pom"));
  EXPECT_FALSE(fs::exists(program / "prot.lst"));
}

TEST(Places, TheUsersOwnFoldersAreTheUsersAloneAndReachedOnlyThroughTheirOrRootsLinks) {
  const velan::testing::TempFolder t;
  const OwnFolders own(t.path() / "own");
  fs::create_directories(own.state);
  const fs::path place = own.state / "velan-kn", elsewhere = t.path() / "elsewhere";
  fs::create_directories(elsewhere);

  // One the user made open to others is made private.
  fs::create_directories(place);
  ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
  EXPECT_EQ(store::userFolder("XDG_STATE_HOME", ".local/state", "velan-kn").path(), place);
  EXPECT_EQ(modeOf(place), 0700u);
  fs::remove_all(place);

  // Another user's folder, or another user's link, in its place is refused
  // and left as it stands; the user's own link is followed.
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;  // the refusal begins so; empty: taken
  };
  const Case cases[] = {
      {"another user's folder",
       [&] {
         fs::create_directories(place);
         velan::testing::giveToOtherUser(place);
       },
       "Adresář " + place.string() + " (vlastník nobody"},
      {"another user's link", [&] { velan::testing::putOtherUsersLink(elsewhere, place); },
       "Adresář " + place.string() + " je symbolický odkaz uživatele nobody."},
      {"the user's own link", [&] { fs::create_directory_symlink(elsewhere, place); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    try {
      const platform::Folder folder = store::userFolder("XDG_STATE_HOME", ".local/state", "velan-kn");
      EXPECT_TRUE(c.said.empty()) << folder.path();
    } catch (const platform::FileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.said, 0), 0u) << e.what();
      EXPECT_FALSE(c.said.empty()) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(elsewhere) || c.said.empty());
    fs::remove(place);
    fs::remove_all(place);
  }
}

// A read of the store after start-up reaches the data folder afresh: a link
// of another user's put in its place since is not followed, and what it
// leads to is never read.
TEST(Places, ALoadAfterStartUpReachesTheDataFolderAfresh) {
  const velan::testing::TempFolder t;
  vfkgen::Options o;
  o.out = (t.path() / "a.vfk").string();
  o.territories = 1;
  o.parcels = 20;
  o.seed = 3;
  vfkgen::generate(o);
  const auto built = store::testing::buildStoreFromVfk(o.out, t.path() / "root");
  const fs::path program = t.path() / "program";
  fs::create_directories(program);
  const store::StoreSite site{program, built.root, store::Places::open(program, built.root)};
  store::TableSet set;
  ASSERT_NO_THROW(store::NactiVerziKU(set, 1, built.territories[0], built.version, false, site));

  const fs::path copy = program / "data" / "tmp" / store::queryFileName(built.version, built.territories[0]);
  const auto copied = fs::file_size(copy);

  // Another user renames the data folder away and puts a link to a store of
  // the user's own (private, and since changed) in its place.
  const fs::path hidden = t.path() / "private";
  fs::rename(built.dataFolder, hidden);
  velan::testing::putOtherUsersLink(hidden, built.dataFolder);
  std::ofstream(hidden / store::territoryCodeText(built.territories[0]) /
                    store::queryFileName(built.version, built.territories[0]),
                std::ios::app)
      << "changed";
  try {
    store::NactiVerziKU(set, 1, built.territories[0], built.version, false, site);
    ADD_FAILURE() << "read through the link";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Adresář " + built.dataFolder.string() + " je symbolický odkaz uživatele "
                                                                                    "nobody.",
                                          0),
              0u)
        << e.what();
  }
  EXPECT_EQ(fs::file_size(copy), copied);  // nothing of it copied
}

// A read of the store cut short because the program holds as many files
// open as it may, wherever it runs out of them (the data folder, a file in
// it, the look whether the store was swapped): said as such (the file that
// could not be opened, and why), never as an import that swapped the store
// under it; no import runs.
TEST(Places, AReadThatRunsOutOfFilesIsSaidAsSuchNotAsASwap) {
  const velan::testing::TempFolder t;
  const fs::path root = t.path() / "root";
  fs::create_directories(root / "data");
  std::ofstream(root / "data" / "cisel.dat") << "x";
  const auto places = store::testing::openPlaces(root);
  int cut = 0;
  for (int spare = 0; spare < 8; ++spare) {
    SCOPED_TRACE(spare);
    const std::string said = velan::testing::withFilesLeft(spare, [&] {
      try {
        // As a territory's read holds its folder open while it reads a file
        // in it.
        return places->readStore([](const platform::Folder& data) {
          int error = 0;
          const platform::Descriptor held = platform::openFolderBelow(data, "", error);
          if (!held.isOpen())
            throw platform::FileError(platform::failureReason(platform::FileAction::List, data.here(), error));
          return platform::readFile(data / "cisel.dat");
        });
      } catch (const platform::FileError& e) {
        return std::string(e.what());
      }
    });
    if (said == "x") break;
    ++cut;
    EXPECT_EQ(said.find("právě mění import"), std::string::npos) << said;
    EXPECT_NE(said.find("příliš mnoho souborů"), std::string::npos) << said;
  }
  EXPECT_GE(cut, 2);
}

namespace {

// The variables that say where the user's own folders are, set as a test
// piece needs them (nullptr: unset), and back as they were afterwards.
class UserVariables {
 public:
  UserVariables(const char* home, const char* cache, const char* state) {
    const char* values[] = {home, cache, state};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      const char* was = std::getenv(kNames[i]);
      kept_[i] = was ? std::optional<std::string>(was) : std::nullopt;
      if (values[i]) ::setenv(kNames[i], values[i], 1);
      else ::unsetenv(kNames[i]);
    }
  }
  ~UserVariables() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (kept_[i]) ::setenv(kNames[i], kept_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  UserVariables(const UserVariables&) = delete;
  UserVariables& operator=(const UserVariables&) = delete;

 private:
  static constexpr const char* kNames[] = {"HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  std::optional<std::string> kept_[3];
};

// What userFolder() says (empty: the folder was reached).
std::string userFolderSays(const char* variable, const fs::path& fallback) {
  try {
    (void)store::userFolder(variable, fallback, "velan-kn");
    return {};
  } catch (const platform::FileError& e) {
    return e.what();
  }
}

}  // namespace

// A user whose home does not exist (an account whose home is
// "/nonexistent"), or whose variable names a folder that is missing and
// cannot be made, is told which variable and which folder, and what to
// set; the home is never made.
TEST(Places, AUserWithoutAHomeIsToldWhichVariableAndFolderAndWhatToSet) {
  const velan::testing::TempFolder t;
  const fs::path home = t.path() / "nonexistent", file = t.path() / "soubor";
  std::ofstream(file) << "x";
  const std::string advice = "Nastavte proměnnou prostředí ";
  const std::string noHome = ", který vám patří, nebo požádejte správce systému, aby vašemu účtu založil domovský "
                             "adresář.";
  auto orUnset = [](const char* fallback) {
    return std::string(", který vám patří, nebo ji zrušte (program pak použije adresář ") + fallback +
           " ve vašem domovském adresáři).";
  };
  struct Case {
    const char* what;
    std::string home, cache, state;  // empty: unset
    const char* variable;
    const char* fallback;
    std::string said;
  };
  const Case cases[] = {
      {"no home, the cache", home, "", "", "XDG_CACHE_HOME", ".cache",
       "Domovský adresář " + home.string() + " (proměnná prostředí HOME) neexistuje; program v něm ukládá své pracovní "
           "soubory (do adresáře " + (home / ".cache" / "velan-kn").string() + ").\r\n" + advice +
           "XDG_CACHE_HOME na úplnou cestu k adresáři" + noHome},
      {"no home, the state", home, "", "", "XDG_STATE_HOME", ".local/state",
       "Domovský adresář " + home.string() + " (proměnná prostředí HOME) neexistuje; program v něm ukládá své pracovní "
           "soubory (do adresáře " + (home / ".local/state" / "velan-kn").string() + ").\r\n" + advice +
           "XDG_STATE_HOME na úplnou cestu k adresáři" + noHome},
      {"a home that is a file", file, "", "", "XDG_CACHE_HOME", ".cache",
       "Domovský adresář " + file.string() + " (proměnná prostředí HOME) není adresář: je to soubor; program v něm "
           "ukládá své pracovní soubory (do adresáře " + (file / ".cache" / "velan-kn").string() + ").\r\n" + advice +
           "XDG_CACHE_HOME na úplnou cestu k adresáři" + noHome},
      {"the cache variable names a folder that cannot be made", home, (file / "cache").string(), "", "XDG_CACHE_HOME",
       ".cache",
       "Adresář " + (file / "cache").string() + ", který uvádí proměnná prostředí XDG_CACHE_HOME, neexistuje a "
           "program jej nemůže založit.\r\nAdresář " + (file / "cache").string() + " nelze otevřít: adresář " +
           file.string() + " neexistuje.\r\n" + advice + "XDG_CACHE_HOME na úplnou cestu k adresáři" +
           orUnset(".cache")},
      {"the state variable names a file", home, "", file.string(), "XDG_STATE_HOME", ".local/state",
       "Adresář " + file.string() + ", který uvádí proměnná prostředí XDG_STATE_HOME, není adresář: je to soubor.\r\n"
           "Adresář " + file.string() + " nelze otevřít: " + file.string() + " není adresář.\r\n" + advice +
           "XDG_STATE_HOME na úplnou cestu k adresáři" + orUnset(".local/state")},
      // Where the variable names a folder that can be made, it is made
      // (the user's own, private), home or none.
      {"the cache variable names a folder to be made", home, (t.path() / "made" / "cache").string(), "",
       "XDG_CACHE_HOME", ".cache", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UserVariables variables(c.home.empty() ? nullptr : c.home.c_str(), c.cache.empty() ? nullptr : c.cache.c_str(),
                                  c.state.empty() ? nullptr : c.state.c_str());
    EXPECT_EQ(userFolderSays(c.variable, c.fallback), c.said);
    EXPECT_FALSE(fs::exists(home));
  }
  EXPECT_EQ(modeOf(t.path() / "made" / "cache" / "velan-kn"), 0700u);

  // Another user, who may not make the folder that the variable names; and
  // the account "nobody", whose home (from the account, HOME unset) does not
  // exist.
  const fs::path locked = t.path() / "zamceny";
  fs::create_directories(locked);
  ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
  const std::string lockedSaid = velan::testing::asOtherUser([&] {
    const UserVariables variables(home.c_str(), (locked / "cache").c_str(), nullptr);
    return userFolderSays("XDG_CACHE_HOME", ".cache");
  });
  EXPECT_EQ(lockedSaid.rfind("Adresář " + (locked / "cache").string() +
                                 ", který uvádí proměnná prostředí XDG_CACHE_HOME, neexistuje a program jej nemůže "
                                 "založit.\r\nAdresář " + (locked / "cache").string() +
                                 " nelze vytvořit: chybí právo zápisu do adresáře " + locked.string(),
                             0),
            0u)
      << lockedSaid;
  EXPECT_NE(lockedSaid.find("\r\n" + advice + "XDG_CACHE_HOME"), std::string::npos) << lockedSaid;
  const passwd* nobody = ::getpwuid(velan::testing::kOtherUser);
  if (nobody && nobody->pw_dir && nobody->pw_dir[0] == '/' && !fs::exists(nobody->pw_dir)) {
    const std::string account = nobody->pw_dir, name = nobody->pw_name;
    EXPECT_EQ(velan::testing::asOtherUser([&] {
                const UserVariables variables(nullptr, nullptr, nullptr);
                return userFolderSays("XDG_CACHE_HOME", ".cache");
              }),
              "Domovský adresář " + account + " (podle účtu uživatele " + name +
                  "; proměnná prostředí HOME není nastavena) neexistuje; program v něm ukládá své pracovní soubory "
                  "(do adresáře " + account + "/.cache/velan-kn).\r\n" + advice +
                  "XDG_CACHE_HOME na úplnou cestu k adresáři" + noHome);
  }
}

// A variable that names a folder the program cannot make its folder in (a
// file system of the kernel's own, as /proc; a folder the user may not
// write, as /), a home of /, a HOME that is no whole path, and a user whom
// the system knows no account of: each is said naming the variable and
// what to set, never a variable said unset that is set.
TEST(Places, AFolderThatCannotBeUsedOrAHomeThatCannotBeFoundNamesTheVariableAndWhatToSet) {
  const std::string advice = "Nastavte proměnnou prostředí ";
  const auto orUnset = [](const char* fallback) {
    return std::string(", který vám patří, nebo ji zrušte (program pak použije adresář ") + fallback +
           " ve vašem domovském adresáři).";
  };
  const std::string orHome =
      ", který vám patří, nebo proměnnou prostředí HOME na úplnou cestu k vašemu domovskému adresáři.";
  struct stat top {};
  ASSERT_EQ(::stat("/", &top), 0);
  const std::string rootDenies = "chybí právo zápisu do adresáře / " + platform::ownerText(top);
  constexpr uid_t kNoAccount = 54321;
  const velan::testing::TestUser root{::geteuid(), ::getegid(), {}, -1}, noAccount{kNoAccount, kNoAccount, {}, -1};
  struct Case {
    const char* what;
    velan::testing::TestUser user;
    const char *home, *cache, *state;  // nullptr: unset
    const char* variable;
    const char* fallback;
    std::string said;
  };
  const Case cases[] = {
      {"the cache in /proc", root, "/root", "/proc", nullptr, "XDG_CACHE_HOME", ".cache",
       "Adresář /proc, který uvádí proměnná prostředí XDG_CACHE_HOME, program pro své pracovní soubory použít "
       "nemůže.\r\nAdresář /proc/velan-kn nelze vytvořit: adresář /proc nedovoluje zakládat soubory.\r\n" +
           advice + "XDG_CACHE_HOME na úplnou cestu k adresáři" + orUnset(".cache")},
      {"the state in / of another user's", velan::testing::kNobody, "/root", nullptr, "/", "XDG_STATE_HOME",
       ".local/state",
       "Adresář /, který uvádí proměnná prostředí XDG_STATE_HOME, program pro své pracovní soubory použít "
       "nemůže.\r\nAdresář /velan-kn nelze vytvořit: " + rootDenies + ".\r\n" + advice +
           "XDG_STATE_HOME na úplnou cestu k adresáři" + orUnset(".local/state")},
      {"a home of /", velan::testing::kNobody, "/", nullptr, nullptr, "XDG_CACHE_HOME", ".cache",
       "V domovském adresáři / (proměnná prostředí HOME) nemůže program založit adresář /.cache/velan-kn pro své "
       "pracovní soubory.\r\nAdresář /.cache nelze vytvořit: " + rootDenies + ".\r\n" + advice +
           "XDG_CACHE_HOME na úplnou cestu k adresáři" + orHome},
      {"no HOME and no account", noAccount, nullptr, nullptr, nullptr, "XDG_CACHE_HOME", ".cache",
       "Nelze určit domovský adresář uživatele, který program spouští: proměnná prostředí HOME není nastavena a "
       "systém nezná účet uživatele č. 54321; program v domovském adresáři ukládá své pracovní soubory (do "
       "adresáře .cache/velan-kn).\r\n" + advice + "XDG_CACHE_HOME na úplnou cestu k adresáři" + orHome},
      {"a HOME that is no whole path and no account", noAccount, "domov", nullptr, nullptr, "XDG_STATE_HOME",
       ".local/state",
       "Nelze určit domovský adresář uživatele, který program spouští: proměnná prostředí HOME uvádí „domov“, což "
       "není úplná cesta, a systém nezná účet uživatele č. 54321; program v domovském adresáři ukládá své pracovní "
       "soubory (do adresáře .local/state/velan-kn).\r\n" + advice + "XDG_STATE_HOME na úplnou cestu k adresáři" +
           orHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(velan::testing::asUser(c.user, [&] {
                const UserVariables variables(c.home, c.cache, c.state);
                return userFolderSays(c.variable, c.fallback);
              }),
              c.said);
  }
  EXPECT_FALSE(fs::exists("/velan-kn"));
  EXPECT_FALSE(fs::exists("/.cache/velan-kn"));
  // A HOME that is no whole path beside an account whose home does not
  // exist: the account's home is said, and HOME as it is set.
  const passwd* nobody = ::getpwuid(velan::testing::kOtherUser);
  if (nobody && nobody->pw_dir && nobody->pw_dir[0] == '/' && !fs::exists(nobody->pw_dir)) {
    const std::string account = nobody->pw_dir, name = nobody->pw_name;
    EXPECT_EQ(velan::testing::asOtherUser([&] {
                const UserVariables variables("domov", nullptr, nullptr);
                return userFolderSays("XDG_CACHE_HOME", ".cache");
              }),
              "Domovský adresář " + account + " (podle účtu uživatele " + name +
                  "; proměnná prostředí HOME uvádí „domov“, což není úplná cesta) neexistuje; program v něm ukládá "
                  "své pracovní soubory (do adresáře " + account + "/.cache/velan-kn).\r\n" + advice +
                  "XDG_CACHE_HOME na úplnou cestu k adresáři, který vám patří, nebo požádejte správce systému, aby "
                  "vašemu účtu založil domovský adresář.");
  }
}

// The root folder "/" is a folder like any other where it is the data root
// (a "cesty.dat" that names it) or where a link leads: it is opened, never
// said not to exist.
TEST(Places, TheRootFolderIsReachedAsItself) {
  const velan::testing::TempFolder t;
  const fs::path program = t.path() / "program";
  fs::create_directories(program);
  fs::create_directory_symlink("/", t.path() / "koren");
  for (const fs::path& root : {fs::path("/"), t.path() / "koren"}) {
    SCOPED_TRACE(root.string());
    std::shared_ptr<const store::Places> places;
    ASSERT_NO_THROW(places = store::Places::open(program, root));
    struct stat opened {}, real {};
    ASSERT_EQ(::fstat(places->root().fd(), &opened), 0);
    ASSERT_EQ(::stat("/", &real), 0);
    EXPECT_EQ(opened.st_ino, real.st_ino);
    EXPECT_EQ(places->root().path(), root);
  }
}

namespace {
// A read of the store whose first try says something and reads whole
// while an import swaps the store in under it: the try does not count, its
// message is forgotten, and the read is made again in the state that now
// stands.
TEST(Places, AReadThatSaidSomethingIsMadeAgainWhereTheStoreWasSwappedUnderIt) {
  const fs::path root = velan::testing::newTempFolder("velan-settle-");
  fs::create_directories(root / "data");
  platform::writeFileAtomic(platform::Location(root / "data" / "cisel.dat"), "installed");
  const auto places = store::testing::openPlaces(root);
  platform::FakeDialogs dialogs;
  int tries = 0;
  const int read = places->readStore(
      dialogs,
      [&](const platform::Folder&, platform::Dialogs& said) {
        if (++tries == 1) {
          said.message("Soubor ve starém stavu nelze přečíst.");
          store::StagedStore swapped(store::testing::heldOpen(root), store::StagedStore::Start::Copy);
          swapped.commit();
        }
        return tries;
      },
      [](int) { return true; });
  EXPECT_EQ(read, 2);
  EXPECT_TRUE(dialogs.shown().empty());
  fs::remove_all(root);
}
}  // namespace
