// Two runs of one user on two databases: the user's own state folder, which
// holds the import's work folders, is theirs alike. An import of one
// database, held at the start of its phase 3 in a child process, while the
// same user starts the program over the other database or imports into it:
// the held import completes. A run that ended there leaves a work folder
// that the next start-up clears.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "import/import_commands.h"
#include "import/progress.h"
#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/work_folders.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using namespace velan;

namespace {

// The label that starts phase 3: the run's work folder then holds what
// phases 1 and 2 wrote.
bool phase3(const std::string& label) { return label.rfind("Fáze 3", 0) == 0; }

// A progress that runs `atStep` once, when phase 3 starts.
class HeldProgress : public import::Progress {
 public:
  explicit HeldProgress(std::function<void()> atStep) : atStep_(std::move(atStep)) {}

 protected:
  void showLabel1(const std::string& text) override {
    if (atStep_ && phase3(text)) std::exchange(atStep_, nullptr)();
  }

 private:
  std::function<void()> atStep_;
};

// One database: a program folder that is its data root, which other users
// may write too, so that the user's places lie in the user's own folders.
struct Site {
  fs::path program;
  platform::FakeDialogs dialogs;
  explicit Site(const fs::path& folder) : program(folder) {
    fs::create_directories(program / "data");
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", program / "data" / "cisel.dat");
    platform::writeFileAtomic(platform::Location(program / "data" / "cisel1.dat"), "");
    platform::writeFileAtomic(platform::Location(program / "cesty.dat"), program.string() + "\r\n");
    ::chmod(program.c_str(), 0777);
  }
  import::ImportResult import(bool asNew, const fs::path& file, import::Progress& progress) {
    import::ImportEnvironment e{program, program, dialogs, progress, {}, {}, {}, {}, {}};
    e.today = [] { return std::string("1.2.2026"); };
    dialogs.clear();
    const bool database = fs::exists(program / "data" / "16" / "tt16.dat");
    if (asNew && database) dialogs.answerMessage(platform::MessageAnswer::Ok);
    return asNew ? import::newDatabase(e, file) : import::addTerritories(e, file);
  }
  std::string startUp() {
    ui::Session session;
    dialogs.clear();
    const auto outcome = ui::runStartup(session, program, dialogs);
    return outcome == ui::StartupOutcome::Fatal ? "start-up ended" : "";
  }
};

// The run folders in the user's "pom".
int runFolders(const fs::path& pom) {
  int n = 0;
  if (fs::exists(pom))
    for (const auto& e : fs::directory_iterator(pom)) n += store::isRunFolderName(e.path().filename().string());
  return n;
}

}  // namespace

TEST(TwoRunsOfOneUser, WhatTheUserRunsOnAnotherDatabaseLeavesAnImportRunningItsWork) {
  const velan::testing::TempFolder tmp("velan-two-runs-");
  ::setenv("XDG_STATE_HOME", (tmp.path() / "state").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (tmp.path() / "cache").c_str(), 1);
  const fs::path pom = tmp.path() / "state" / "velan-kn" / "pom";
  fs::path vfk[2];
  for (int v = 1; v <= 2; ++v) {
    vfkgen::Options o;
    o.out = (tmp.path() / ("v" + std::to_string(v) + ".vfk")).string();
    o.territories = 2;
    o.parcels = 12;
    o.seed = 3;
    o.version = v;
    vfkgen::generate(o);
    vfk[v - 1] = o.out;
  }
  Site a(tmp.path() / "a"), b(tmp.path() / "b");
  import::HeadlessProgress quiet(nullptr, false);
  ASSERT_EQ(a.import(true, vfk[0], quiet).outcome, import::ImportOutcome::Done);
  ASSERT_EQ(b.import(true, vfk[0], quiet).outcome, import::ImportOutcome::Done);

  struct Case {
    const char* what;
    std::function<std::string()> meanwhile;  // what the user runs over the other database ("" when it went well)
  };
  const Case cases[] = {
      {"a start-up", [&] { return b.startUp(); }},
      {"an import", [&] {
         const auto r = b.import(false, vfk[1], quiet);
         return r.outcome == import::ImportOutcome::Done ? std::string() : r.message;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      HeldProgress progress([&] {
        char byte = 'h';
        (void)!::write(held[1], &byte, 1);
        (void)!::read(go[0], &byte, 1);
      });
      const auto r = a.import(false, vfk[1], progress);
      ::_exit(r.outcome == import::ImportOutcome::Done ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    EXPECT_EQ(runFolders(pom), 1);
    EXPECT_EQ(c.meanwhile(), "");
    EXPECT_EQ(runFolders(pom), 1);  // the held import's, kept
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the held import did not complete";
    for (const int fd : {held[0], held[1], go[0], go[1]}) ::close(fd);
    EXPECT_FALSE(fs::exists(pom));
  }

  // An import that ended at that step (its process gone) left its work
  // folder: a start-up over the other database clears it.
  const pid_t child = ::fork();
  if (child == 0) {
    HeldProgress progress([] { ::_exit(0); });
    (void)a.import(false, vfk[1], progress);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(runFolders(pom), 1);
  EXPECT_EQ(b.startUp(), "");
  EXPECT_FALSE(fs::exists(pom));
  ::unsetenv("XDG_STATE_HOME");
  ::unsetenv("XDG_CACHE_HOME");
}
