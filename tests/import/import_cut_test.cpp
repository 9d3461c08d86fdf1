// An import cut off (its process killed) at each step that removes, renames
// or marks a folder beside the data folder: the store is the old one or the
// whole new one, what the run left never stops the next run of any member,
// which clears it, and no folder of a user's own is ever taken for the
// program's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/import_commands.h"
#include "import/progress.h"
#include "platform/dialogs_fake.h"
#include "platform/renaming.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/work_folders.h"
#include "support/cut_steps.h"
#include "support/other_user.h"
#include "support/program_mark.h"
#include "support/scoped_hook.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using namespace velan;

namespace {

// Two versions of the same two territories.
struct Files {
  velan::testing::TempFolder tmp;
  fs::path v1, v2;
};
const Files& files() {
  static const Files* f = [] {
    auto* x = new Files;
    for (int v : {1, 2}) {
      vfkgen::Options o;
      o.out = (x->tmp.path() / ("v" + std::to_string(v) + ".vfk")).string();
      o.territories = 2;
      o.parcels = 12;
      o.seed = 3;
      o.version = v;
      vfkgen::generate(o);
      (v == 1 ? x->v1 : x->v2) = o.out;
    }
    ::chmod(x->tmp.path().c_str(), 0755);
    return x;
  }();
  return *f;
}

using velan::testing::cutSteps;

// The store's files and what they hold (the program's marks left out).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && !store::isMarkFile(e.path().filename().string()))
      out[fs::relative(e.path(), dir).string()] = platform::readFile(velan::platform::Location(e.path()));
  return out;
}

// What stands in the data root besides the store and the program's own
// files of the root.
std::vector<std::string> besideTheStore(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name != "data" && name != "import.lock" && name != "prot.lst" && name != "pom" && name != "cesty.dat")
      out.push_back(name);
  }
  return out;
}

// A folder of the test's own where syncs cost nothing (a file system in
// memory, where there is one): a cut run is about what is left, not what
// would outlast a power cut, and the sweep makes many stores.
class QuickFolder {
 public:
  QuickFolder() {
    for (const char* base : {"/dev/shm", ""}) {
      std::string templ = (base[0] ? fs::path(base) : fs::temp_directory_path()) / "velan-cut-XXXXXX";
      if (::mkdtemp(templ.data())) {
        path_ = templ;
        ::chmod(path_.c_str(), 0755);
        return;
      }
    }
    throw std::runtime_error("no temporary folder");
  }
  ~QuickFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  QuickFolder(const QuickFolder&) = delete;
  QuickFolder& operator=(const QuickFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct CutSite {
  QuickFolder tmp;
  fs::path program = tmp.path() / "program", root = program, data = root / "data";
  platform::FakeDialogs dialogs;
  import::HeadlessProgress progress{nullptr, false};

  CutSite() {
    fs::create_directories(data);
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data / "cisel.dat");
    platform::writeFileAtomic(velan::platform::Location(data / "cisel1.dat"), "");
    ::setenv("XDG_STATE_HOME", (tmp.path() / "state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (tmp.path() / "cache").c_str(), 1);
  }
  ~CutSite() {
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("XDG_CACHE_HOME");
  }
  import::ImportEnvironment env() {
    import::ImportEnvironment e{program, root, dialogs, progress, {}, {}, {}, {}, {}};
    e.today = [] { return std::string("1.2.2026"); };
    return e;
  }
  // An import of `file` (as a new database, over the store where there is
  // one, or added).
  std::string run(bool asNew, const fs::path& file) {
    const bool database = fs::exists(data / "16" / "tt16.dat");
    if (asNew && database) dialogs.answerMessage(platform::MessageAnswer::Ok);  // all data replaced
    const auto r = asNew ? import::newDatabase(env(), file) : import::addTerritories(env(), file);
    return r.outcome == import::ImportOutcome::Done ? "" : "import: " + r.message;
  }
  // What start-up does before the program shows its window; what it says.
  std::string startUp() {
    const auto places = store::Places::open(program, root);
    std::vector<std::string> notes;
    store::clearEndedRuns(places->workHolder());
    (void)store::recoverInterruptedImport(places->root(), &notes);
    std::string said;
    for (const std::string& n : notes) said += "start-up said: " + n + "\n";
    return said;
  }
};

struct Case {
  const char* what;
  bool asNew = false;         // the second import makes a new database
  bool noExchange = false;    // the file system cannot exchange two folders
  bool unmarkedStore = false; // the store is from before the mark (none, or one naming no name)
  bool othersRun = false;     // the run cut is another member's
  bool noFlags = false;       // no renameat2 flags in that run nor in any run after it
};

// The store of an uncut first run (`pristine`) as the data folder of `site`,
// as the case says.
void prepareStore(CutSite& site, const fs::path& pristine, const Case& c) {
  fs::remove_all(site.data);
  fs::copy(pristine, site.data, fs::copy_options::recursive);
  if (c.unmarkedStore) {
    // An older run's mark named only the folder (none at all before it).
    struct stat st {};
    if (::stat(site.data.c_str(), &st) != 0) throw std::runtime_error("no data folder");
    std::ofstream(site.data / store::kProgramMark, std::ios::trunc)
        << "VELAN-KN " << st.st_dev << " " << st.st_ino << "\n";
  } else if (!velan::testing::markAsPrograms(site.data)) {  // as the swap that put it there left it
    throw std::runtime_error("no mark");
  }
  if (c.othersRun) {
    velan::testing::giveToOtherUser(site.tmp.path());
    ::chmod(site.tmp.path().c_str(), 0755);
  }
}

// Runs the second import in a child process cut at step `at` (as the other
// user where the case says so); when `at` is 0, the run is whole and the
// steps worth a cut are returned.
std::vector<int> cutRun(CutSite& site, const Case& c, int at) {
  auto piece = [&] {
    if (c.othersRun) {
      ::setenv("XDG_STATE_HOME", (site.tmp.path() / "others-state").c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (site.tmp.path() / "others-cache").c_str(), 1);
    }
    cutSteps().cutAt = at;
    cutSteps().refuseExchange = c.noExchange;
    (void)platform::forceRenameWithoutFlags(c.noFlags);
    const velan::testing::CutHooks hooks;
    const std::string said = site.run(c.asNew, files().v2);
    if (!said.empty()) return said;
    std::string chosen = "steps";
    for (const int s : velan::testing::stepsToCut(cutSteps().removed, site.root)) chosen += " " + std::to_string(s);
    return chosen;
  };
  velan::testing::TestUser user{::geteuid(), ::getegid(), {}, -1};
  if (c.othersRun) user = velan::testing::kNobody;
  const std::string said = velan::testing::asUser(user, piece);
  std::vector<int> chosen;
  if (at != 0) return chosen;
  EXPECT_EQ(said.rfind("steps", 0), 0u) << said;
  std::istringstream in(said.substr(std::min<std::size_t>(said.size(), 5)));
  for (int s; in >> s;) chosen.push_back(s);
  return chosen;
}

// Runs `check` for each of `steps`, each in a process of its own, a few at
// once; what each said (empty: nothing was wrong), by step.
std::map<int, std::string> eachInWorkers(const std::vector<int>& steps, const std::function<std::string(int)>& check) {
  struct Worker {
    pid_t pid;
    int fd, at;
  };
  std::map<int, std::string> said;
  std::deque<Worker> running;
  auto reap = [&] {
    const Worker w = running.front();
    running.pop_front();
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(w.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(w.fd);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "(the worker ended abnormally)";
    said[w.at] = text;
  };
  for (const int at : steps) {
    if (running.size() >= 4) reap();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {{at, "(no pipe)"}};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      std::string text;
      try {
        text = check(at);
      } catch (const std::exception& e) {
        text = std::string("exception: ") + e.what();
      }
      (void)platform::writeAllBytes(ends[1], text);
      ::_exit(0);
    }
    ::close(ends[1]);
    running.push_back({pid, ends[0], at});
  }
  while (!running.empty()) reap();
  return said;
}

}  // namespace

// A cut at each step leaves the old store or the whole new one; start-up
// and the next import of the other member clear what it left, and nothing
// stands beside the store afterwards.
TEST(ImportCut, WhatACutRunLeavesNeverStopsTheNextAndIsCleared) {
  const Case cases[] = {
      {"added territories", false, false, false, false},
      {"a new database over the store", true, false, false, false},
      {"added, without the exchange", false, true, false, false},
      {"added to a store from before the mark", false, false, true, false},
      {"added by another member, without the exchange", false, true, false, true},
      {"added, without renameat2's flags in any run", false, false, false, false, true},
      {"a new database by another member, without the flags in any run", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old store, and the new one an uncut run makes of it.
    CutSite reference;
    ASSERT_EQ(reference.run(true, files().v1), "");
    const auto before = snapshot(reference.data);
    const fs::path pristine = reference.tmp.path() / "pristine";
    fs::copy(reference.data, pristine, fs::copy_options::recursive);
    ASSERT_EQ(reference.run(c.asNew, files().v2), "");
    const auto after = snapshot(reference.data);
    auto prepare = [&](CutSite& site) { prepareStore(site, pristine, c); };
    std::vector<int> steps;
    {
      CutSite site;
      prepare(site);
      steps = cutRun(site, c, 0);
      ASSERT_GT(steps.size(), 10u);
      EXPECT_EQ(snapshot(site.data), after);
    }
    const auto said = eachInWorkers(steps, [&](int at) {
      CutSite site;
      prepare(site);
      (void)cutRun(site, c, at);
      // This member starts the program: the store is the old one or the
      // whole new one; then imports.
      (void)platform::forceRenameWithoutFlags(c.noFlags);
      std::string wrong = site.startUp();
      const auto left = snapshot(site.data);
      if (left != before && left != after) wrong += "the store is neither the old one nor the new one\n";
      wrong += site.run(true, files().v1);
      if (snapshot(site.data) != before) wrong += "the next import made another store\n";
      for (const std::string& name : besideTheStore(site.root)) wrong += "left beside the store: " + name + "\n";
      return wrong;
    });
    for (const auto& [at, wrong] : said)
      EXPECT_EQ(wrong, "") << "cut at step " << at << " of " << steps.back();
  }
}

// A clerk keeps the old state by renaming the store ("mv data data-stara")
// and copying it back ("cp -a data-stara data"), or keeps an empty folder
// of that name: the mark the store holds names it as "data" alone, so the
// renamed folder is never taken for one the program set aside, whatever
// start-up and the imports do; the copy back imports as any store.
TEST(ImportCut, AStoreTheClerkRenamedAsideIsNeverTakenForTheProgramsOwn) {
  CutSite site;
  ASSERT_EQ(site.run(true, files().v1), "");
  const fs::path backup = site.root / "data-stara";
  fs::rename(site.data, backup);
  fs::copy(backup, site.data, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  std::ofstream(backup / "poznamky.txt") << "moje";
  const auto kept = velan::testing::treeOf(backup);
  // An older mark, which named only the folder, moved along as well.
  CutSite older;
  ASSERT_EQ(older.run(true, files().v1), "");
  const fs::path olderBackup = older.root / "data-stara";
  fs::rename(older.data, olderBackup);
  {
    struct stat st {};
    ASSERT_EQ(::stat(olderBackup.c_str(), &st), 0);
    std::ofstream(olderBackup / store::kProgramMark, std::ios::trunc)
        << "VELAN-KN " << st.st_dev << " " << st.st_ino << "\n";
  }
  fs::copy(olderBackup, older.data, fs::copy_options::recursive);
  const auto olderKept = velan::testing::treeOf(olderBackup);
  for (CutSite* s : {&site, &older}) {
    s->startUp();
    EXPECT_EQ(s->run(false, files().v2), "");
    s->startUp();
    EXPECT_EQ(s->run(true, files().v1), "");
  }
  EXPECT_EQ(velan::testing::treeOf(backup), kept);
  EXPECT_EQ(velan::testing::treeOf(olderBackup), olderKept);
}

// A cut at any step of a swap without renameat2's flags, after which a clerk
// keeps the store as it stands, before anyone starts the program ("mv data
// data-stara", notes of their own added to it, "cp -a data-stara data"; or
// the same under the staging folder's name): the live store never carried a
// mark that makes the renamed folder the program's, so start-up and the
// next run leave it as it is.
TEST(ImportCut, AStoreAClerkKeepsAfterACutIsNeverTakenForTheProgramsOwn) {
  const Case c{"added, without the flags", false, false, false, false, true};
  CutSite reference;
  ASSERT_EQ(reference.run(true, files().v1), "");
  const fs::path pristine = reference.tmp.path() / "pristine";
  fs::copy(reference.data, pristine, fs::copy_options::recursive);
  std::vector<int> steps;
  {
    CutSite site;
    prepareStore(site, pristine, c);
    steps = cutRun(site, c, 0);
    ASSERT_GT(steps.size(), 10u);
  }
  for (const char* keptAs : {"data-stara", "data-nova"}) {
    SCOPED_TRACE(keptAs);
    int kept = 0;
    const auto said = eachInWorkers(steps, [&](int at) {
      CutSite site;
      prepareStore(site, pristine, c);
      (void)cutRun(site, c, at);
      const fs::path backup = site.root / keptAs;
      if (!fs::is_directory(site.data) || fs::exists(backup)) return std::string("-");
      fs::rename(site.data, backup);
      std::ofstream(backup / "poznamky.txt") << "moje";
      fs::copy(backup, site.data, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      const auto before = velan::testing::treeOf(backup);
      (void)platform::forceRenameWithoutFlags(true);
      std::string wrong = site.startUp();
      (void)site.run(false, files().v2);
      if (!fs::exists(backup) || velan::testing::treeOf(backup) != before) wrong += "the clerk's folder was changed\n";
      return wrong;
    });
    for (const auto& [at, wrong] : said) {
      if (wrong == "-") continue;
      ++kept;
      EXPECT_EQ(wrong, "") << "cut at step " << at << " of " << steps.back();
    }
    EXPECT_GT(kept, 5);
  }
}

namespace {

// Another member's folder, as a member moves it into the store: a note of
// theirs and a folder that only they may enter.
constexpr uid_t kOtherMember = 4244;
void putOthersFolder(const fs::path& folder) {
  fs::create_directories(folder / "soukrome");
  std::ofstream(folder / "poznamky.txt") << "poznámky";
  std::ofstream(folder / "soukrome" / "dopis.txt") << "jen pro mne";
  for (const fs::path& p : {folder, folder / "soukrome", folder / "poznamky.txt", folder / "soukrome" / "dopis.txt"})
    (void)::chown(p.c_str(), kOtherMember, kOtherMember);
  ::chmod(folder.c_str(), 02775);
  ::chmod((folder / "soukrome").c_str(), 0700);
}

// Where the folder a member moved stands, found by what it holds, whole
// (empty: nowhere, or not whole).
fs::path whereWhole(const fs::path& root) {
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().filename() != "soukrome") continue;
    const fs::path folder = e.path().parent_path();
    struct stat st {};
    std::ifstream letter(e.path() / "dopis.txt"), notes(folder / "poznamky.txt");
    std::string a, b;
    std::getline(letter, a);
    std::getline(notes, b);
    if (a == "jen pro mne" && b == "poznámky" && ::stat(e.path().c_str(), &st) == 0 && (st.st_mode & 07777) == 0700 &&
        st.st_uid == kOtherMember)
      return folder;
  }
  return {};
}

// What the run showed, one message after another.
std::string shownBy(const CutSite& site) {
  std::string all;
  for (const auto& m : site.dialogs.messages()) all += m.text + "\n";
  return all;
}

}  // namespace

// A member moves another member's folder (holding a folder that only its
// owner may enter) into the data folder, or into the staging folder's name,
// at a step of an import, an addition or a new database, with the exchange
// or without it: the folder survives whole, in the store or in the old
// state the run kept and named, with whose it is; the store is the whole new
// one.
TEST(ImportCut, AFolderAMemberMovesIntoTheStoreDuringAnImportIsKeptWholeAndNamed) {
  const Case cases[] = {
      {"added territories", false, false},
      {"a new database over the store", true, false},
      {"added, without the exchange", false, true},
      {"a new database, without the exchange", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutSite reference;
    ASSERT_EQ(reference.run(true, files().v1), "");
    const fs::path pristine = reference.tmp.path() / "pristine";
    fs::copy(reference.data, pristine, fs::copy_options::recursive);
    ASSERT_EQ(reference.run(c.asNew, files().v2), "");
    const auto after = snapshot(reference.data);
    std::vector<int> steps;
    {
      CutSite site;
      prepareStore(site, pristine, c);
      steps = cutRun(site, c, 0);
      ASSERT_GT(steps.size(), 5u);
    }
    for (const char* into : {"data", "data-nova"}) {
      SCOPED_TRACE(into);
      int moved = 0;
      const auto said = eachInWorkers(steps, [&](int at) {
        CutSite site;
        prepareStore(site, pristine, c);
        const fs::path others = site.root / "cizi";
        putOthersFolder(others);
        std::string when;
        cutSteps().refuseExchange = c.noExchange;
        const velan::testing::CutHooks hooks;
        cutSteps().onStep = [&](int step, const std::string& name) {
          const fs::path target = site.root / into;
          if (step == at && fs::is_directory(target) && ::rename(others.c_str(), (target / "cizi").c_str()) == 0)
            when = name;
        };
        const std::string failed = site.run(c.asNew, files().v2);
        cutSteps().onStep = nullptr;
        if (when.empty()) return std::string("-");
        std::string wrong = failed.empty() ? "" : failed + "\n";
        const fs::path now = whereWhole(site.root);
        if (now.empty()) return wrong + "moved at " + when + ": the folder is not whole any more\n";
        auto store = snapshot(site.data);
        std::erase_if(store, [](const auto& file) { return file.first.starts_with("cizi/"); });
        if (store != after) wrong += "moved at " + when + ": the store is not the new one\n";
        // Outside the store it is said where it is, and whose it is.
        const std::string shown = shownBy(site);
        if (now != site.data / "cizi" &&
            (shown.find(now.parent_path().string()) == std::string::npos ||
             shown.find("cizi (adresář uživatele č. 4244)") == std::string::npos))
          wrong += "moved at " + when + " to " + now.string() + ", not said:\n" + shown;
        return wrong;
      });
      for (const auto& [at, wrong] : said) {
        if (wrong == "-") continue;
        ++moved;
        EXPECT_EQ(wrong, "") << "step " << at;
      }
      EXPECT_GT(moved, 3);
    }
  }
}

// A folder a member put inside a territory folder before an import: the
// copy leaves it where it is, and the old state that holds it is kept and
// named, a new database's as well.
TEST(ImportCut, AFolderInsideATerritoryFolderIsKeptWholeAndNamed) {
  for (const bool asNew : {false, true}) {
    SCOPED_TRACE(asNew ? "a new database" : "added territories");
    CutSite site;
    ASSERT_EQ(site.run(true, files().v1), "");
    fs::path territory;
    for (const auto& e : fs::directory_iterator(site.data))
      if (e.path().filename().string().size() == 6) territory = e.path();
    ASSERT_FALSE(territory.empty());
    putOthersFolder(territory / "cizi");
    site.dialogs.clear();
    ASSERT_EQ(site.run(asNew, files().v2), "");
    const fs::path now = whereWhole(site.root);
    ASSERT_FALSE(now.empty());
    EXPECT_NE(now.parent_path().parent_path(), site.data);
    const std::string shown = shownBy(site);
    EXPECT_NE(shown.find(now.parent_path().parent_path().string()), std::string::npos) << shown;
    EXPECT_NE(shown.find(territory.filename().string() + "/cizi (adresář uživatele č. 4244)"), std::string::npos)
        << shown;
    fs::remove_all(now.parent_path().parent_path());
  }
}

// A clerk keeps the old state by the README's backup ("mv data data-stara",
// "cp -a data-stara data") just as an import swaps the store, after its
// last look at the data folder, with the exchange or without it: the old
// state the import copied is then the clerk's backup, which stays whole,
// its mark too, and so does the copy the swap took out of the data
// folder's place, which goes out of the next import's way. The run says
// where each stands; neither start-up nor the next import removes anything
// of either, and the next import runs.
TEST(ImportCut, TheClerksBackupMadeJustAsAnImportSwapsLosesNothingAndIsSaid) {
  struct Road {
    const char* what;
    bool noExchange;
    const char* step;  // the step of the swap the backup lands just before
  };
  const Road roads[] = {{"with the exchange", false, "swap: exchange"},
                        {"without the exchange", true, "swap: rename away"}};
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    CutSite reference;
    ASSERT_EQ(reference.run(true, files().v1), "");
    ASSERT_EQ(reference.run(false, files().v2), "");
    const auto after = snapshot(reference.data);
    CutSite site;
    ASSERT_EQ(site.run(true, files().v1), "");
    const auto before = velan::testing::treeOf(site.data);
    const fs::path backup = site.root / "data-stara";
    std::string mark;
    bool made = false;
    {
      cutSteps().cutAt = 0;
      cutSteps().refuseExchange = r.noExchange;
      const velan::testing::CutHooks hooks;
      cutSteps().onStep = [&](int, const std::string& name) {
        if (made || name != r.step) return;
        made = true;
        fs::rename(site.data, backup);
        fs::copy(backup, site.data, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        mark = platform::readFile(velan::platform::Location(backup / store::kProgramMark));
      };
      site.dialogs.clear();
      EXPECT_EQ(site.run(false, files().v2), "");
      cutSteps().onStep = nullptr;
      cutSteps().refuseExchange = false;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(velan::testing::treeOf(backup), before);
    EXPECT_EQ(platform::readFile(velan::platform::Location(backup / store::kProgramMark)), mark);
    EXPECT_EQ(snapshot(site.data), after);
    // The copy stands whole where the swap put it, out of the next import's
    // way under a name of the program's, which the run names.
    fs::path copy;
    for (const std::string& name : besideTheStore(site.root))
      if (site.root / name != backup) copy = site.root / name;
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.filename().string().rfind("data-stara-", 0), 0u) << copy;
    EXPECT_EQ(velan::testing::treeOf(copy), before);
    const std::string shown = shownBy(site);
    EXPECT_NE(shown.find("Starý stav databáze, ze kterého import vycházel, mezitím někdo přejmenoval na " +
                         backup.string() + ": program z něj nic neodstranil.\r\nNa místě adresáře " + copy.string() +
                         ", kde jej program hledal, je nyní jiný adresář; ani to program nezměnil."),
              std::string::npos)
        << shown;
    site.startUp();
    EXPECT_EQ(site.run(false, files().v2), "");
    EXPECT_EQ(velan::testing::treeOf(backup), before);
    EXPECT_EQ(velan::testing::treeOf(copy), before);
  }
}
