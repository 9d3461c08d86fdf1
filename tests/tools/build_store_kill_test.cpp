// The import stopped by SIGKILL at each named step of a run (each phase it
// shows, each entry it removes, each mark, each step of the swap: the steps
// the cut tests of the import name), in a process that runs what the
// headless store builder runs: the store afterwards is byte for byte the
// store before, or the complete new one that loads; never anything between.
// A kill placed at a step lands at the same point of the run however loaded
// the machine is.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "import/import_commands.h"
#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_reader.h"
#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/reading.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/catalogue.h"
#include "store/leftovers.h"
#include "store/loader.h"
#include "store/marks.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/cut_steps.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace velan;

namespace {

using Snapshot = std::map<std::string, std::string>;

// The store's files and what they hold: the program's mark (which names the
// folder it lies in) and the mark being written beside it are the run's
// own, no part of the store.
Snapshot snapshot(const fs::path& dir) {
  Snapshot out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && !store::isMarkFile(e.path().filename().string()))
      out[fs::relative(e.path(), dir).string()] = platform::readFile(velan::platform::Location(e.path()));
  return out;
}

void restore(const fs::path& dir, const Snapshot& s) {
  fs::remove_all(dir);
  for (const auto& [name, bytes] : s) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
}

const fs::path kBuilder = fs::path(VELAN_BIN_DIR) / "build-store";

// Starts the builder; returns its process id.
pid_t start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = kBuilder.string();
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Scenario {
  fs::path program, root;
  std::vector<std::string> args;  // the killed command
  // Versions every territory has when the killed command completed.
  std::vector<std::string> versionsAfter;
  std::string newest;
};

// The store is the complete result of the command: the version list names
// every territory with the newest id, every territory has exactly the
// expected versions and they load, the tables read.
::testing::AssertionResult complete(const Scenario& s, const std::vector<std::string>& codes) {
  const fs::path data = s.root / "data";
  const auto list = platform::splitLines(platform::readFile(velan::platform::Location(data / "VerzeKU.txt")));
  if (list.size() != codes.size()) return ::testing::AssertionFailure() << "VerzeKU.txt has " << list.size() << " lines";
  for (const auto& l : list)
    if (l.substr(7) != s.newest) return ::testing::AssertionFailure() << "VerzeKU.txt: " << l;
  for (const auto& code : codes) {
    std::vector<std::string> ids;
    store::ZjistiVerze(velan::platform::Location(data / code), ids);
    if (ids != s.versionsAfter) return ::testing::AssertionFailure() << code << " has " << ids.size() << " versions";
    for (const auto& id : ids) {
      store::TableSet set;
      store::NactiVerziKU(set, 1, std::stoll(code), id, false, {s.program, s.root});
    }
  }
  for (int n = 16; n <= 21; ++n) {
    store::Table t;
    if (!store::readTableFile(store::commonTablePath(velan::platform::Location(data), n), t) && n == 18)
      return ::testing::AssertionFailure() << "no territory table";
  }
  for (int n : {5, 6}) {
    store::Table t;
    store::readTableFile(store::allTerritoryTablePath(velan::platform::Location(data), n, ""), t);
  }
  return ::testing::AssertionSuccess();
}

// The files in which two snapshots differ: "+" only in `now`, "-" only in
// `before`, "~" in both, with other bytes.
std::string differences(const Snapshot& before, const Snapshot& now) {
  std::string out;
  for (const auto& [name, bytes] : now)
    if (!before.contains(name)) out += " +" + name;
    else if (before.at(name) != bytes) out += " ~" + name;
  for (const auto& [name, bytes] : before)
    if (!now.contains(name)) out += " -" + name;
  return out;
}

// A progress whose labels are named steps (a label shown again as it stands
// is no new step).
class LabelSteps : public import::Progress {
 protected:
  void showLabel1(const std::string& text) override { step(text); }
  void showLabel2(const std::string& text) override { step(text); }

 private:
  void step(const std::string& text) {
    if (text != last_) velan::testing::cutAtLabel(text);
    last_ = text;
  }
  std::string last_;
};

// What a killed run left beside the store is cleared as the next start-up
// clears it, and the store is as it was before the run: each cut run starts
// where the whole run started, and meets the same steps.
void startAgain(const Scenario& s, const Snapshot& before) {
  platform::FakeDialogs dialogs;
  ui::Session session;
  (void)ui::runStartup(session, s.program, dialogs);
  restore(s.root / "data", before);
}

// What build-store runs for the scenario's command (its start-up, then the
// import), in this process, each named step met as cutSteps() says. Returns
// whether the command completed.
bool runAsBuilder(const Scenario& s) {
  const velan::testing::CutHooks hooks;
  platform::FakeDialogs dialogs;
  ui::Session session;
  const auto outcome = ui::runStartup(session, s.program, dialogs);
  if (outcome == ui::StartupOutcome::Fatal) return false;
  LabelSteps progress;
  import::ImportEnvironment env{s.program, fs::path(session.strCestaKoren), dialogs, progress, {}, {}, {}, {}, {}};
  env.places = session.places;
  const fs::path file = s.args[3];
  const bool database = outcome == ui::StartupOutcome::Database;
  if (s.args[2] == "--new" && database) dialogs.answerMessage(platform::MessageAnswer::Ok);  // all data replaced
  const import::ImportResult r = s.args[2] == "--new"
                                     ? import::newDatabase(env, file)
                                     : import::addTerritories(env, file);
  if (r.outcome != import::ImportOutcome::Done) std::printf("%s\n", r.message.c_str());
  return r.outcome == import::ImportOutcome::Done;
}

std::string versionOf(const std::string& file) {
  import::HeadlessProgress progress(nullptr, false);
  import::NullProtocol protocol;
  return import::readVfkFile(file, progress, protocol)->versionId();
}

}  // namespace

TEST(BuildStoreKilled, StoreIsTheOldOrTheWholeNewOne) {
  if (!fs::exists(kBuilder)) GTEST_SKIP() << "build-store is not built";
  const velan::testing::TempFolder tmp("velan-kill-");
  const fs::path& dir = tmp.path();
  std::string vfk[2];
  for (int v = 1; v <= 2; ++v) {
    vfkgen::Options o;
    o.out = (dir / ("v" + std::to_string(v) + ".vfk")).string();
    o.territories = 2;
    o.parcels = 150;
    o.seed = 5;
    o.version = v;
    fs::create_directories(dir);
    vfkgen::generate(o);
    vfk[v - 1] = o.out;
  }
  const std::string id1 = versionOf(vfk[0]), id2 = versionOf(vfk[1]);

  // A new database in the store itself (the data root is the program
  // folder), and an addition in server mode.
  std::vector<Scenario> scenarios;
  for (int k = 0; k < 2; ++k) {
    Scenario s;
    s.program = dir / (k == 0 ? "local" : "server") / "program";
    s.root = k == 0 ? s.program : dir / "server" / "root";
    fs::create_directories(s.root / "data");
    fs::create_directories(s.program);
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", s.root / "data" / "cisel.dat");
    platform::writeFileAtomic(velan::platform::Location(s.root / "data" / "cisel1.dat"), "");
    platform::writeFileAtomic(velan::platform::Location(s.program / "cesty.dat"), s.root.string() + "\r\n");
    ASSERT_EQ(finish(start({"--program-dir", s.program.string(), "--new", vfk[0]})), 0);
    if (k == 0) {
      s.args = {"--program-dir", s.program.string(), "--new", vfk[1]};
      s.versionsAfter = {id2};
    } else {
      s.args = {"--program-dir", s.program.string(), "--add", vfk[1]};
      s.versionsAfter = {id1, id2};
    }
    s.newest = id2;
    scenarios.push_back(s);
  }

  for (const Scenario& s : scenarios) {
    const fs::path data = s.root / "data";
    const Snapshot before = snapshot(data);
    std::vector<std::string> codes;
    for (const auto& name : platform::listFolders(velan::platform::Location(data)))
      if (name.size() == 6) codes.push_back(name);
    ASSERT_EQ(codes.size(), 2u);

    // The whole run as build-store runs it, then the store as it was.
    ASSERT_EQ(finish(start(s.args)), 0);
    EXPECT_TRUE(complete(s, codes));
    restore(data, before);
    // The same in this process, its named steps counted.
    velan::testing::cutSteps() = {};
    ASSERT_TRUE(runAsBuilder(s));
    const velan::testing::CutSteps whole = velan::testing::cutSteps();
    EXPECT_TRUE(complete(s, codes));
    restore(data, before);
    const std::vector<int> steps = velan::testing::stepsToCut(whole.removed, s.root);
    ASSERT_GT(steps.size(), 10u);

    int old = 0, whole_new = 0;
    for (const int at : steps) {
      const std::string where = "killed at step " + std::to_string(at) + " of " + std::to_string(whole.names.size()) +
                                " (" + whole.names[static_cast<std::size_t>(at - 1)] + ")";
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        velan::testing::cutSteps().cutAt = at;
        velan::testing::cutSteps().how = velan::testing::CutSteps::How::Kill;
        ::_exit(runAsBuilder(s) ? 0 : 1);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where << ": the run was not killed there";
      const Snapshot after = snapshot(data);
      if (after == before) {
        ++old;
      } else {
        EXPECT_TRUE(complete(s, codes)) << where << "; the files that differ from before:"
                                        << differences(before, after);
        ++whole_new;
      }
      startAgain(s, before);
    }
    // A later run completes over whatever the killed ones left behind.
    ASSERT_EQ(finish(start(s.args)), 0);
    EXPECT_TRUE(complete(s, codes));
    EXPECT_FALSE(fs::exists(s.root / "data-nova"));
    std::printf("%s: %d kills left the old store, %d the complete new one (%zu named steps)\n", s.args[2].c_str(),
                old, whole_new, whole.names.size());
  }
}

TEST(BuildStore, AFileThatIsNoRegularFileGetsAMessage) {
  if (!fs::exists(kBuilder)) GTEST_SKIP() << "build-store is not built";
  const velan::testing::TempFolder tmp("velan-build-store-paths-");
  const fs::path& dir = tmp.path();
  fs::create_directories(dir / "program");
  fs::create_symlink(dir / "b.vfk", dir / "a.vfk");
  fs::create_symlink(dir / "a.vfk", dir / "b.vfk");
  ASSERT_EQ(::mkfifo((dir / "pipe.vfk").c_str(), 0600), 0);
  for (const char* name : {"a.vfk", "pipe.vfk"}) {
    const std::string command = "'" + kBuilder.string() + "' --program-dir '" + (dir / "program").string() +
                                "' --new '" + (dir / name).string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << name;
    const std::string out = platform::readFile(velan::platform::Location(dir / "out.txt"));
    EXPECT_NE(out.find(name), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(name) == "a.vfk" ? "smyčkou" : "roura"), std::string::npos) << out;
  }
}
