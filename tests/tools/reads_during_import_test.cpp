// Reads of one territory while another run adds a later version of it
// (build-store --add, a process of its own): runs side by side start the
// program (code lists, territory tables, the newest version date), choose
// the territory and load its newest version, over and over, until the
// import has ended. Each read shows the old version whole or the new one
// whole, never a message: neither the swap of the data folder nor the
// removal of the old state that follows it is damage of the store. Both
// where the data root lies elsewhere (the local copies in the user's
// cache) and where it is the program folder (the store read in place).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/territory_choice.h"
#include "store/catalogue.h"
#include "support/program_store_testing.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::binFolder;
using velan::testing::readWholeFile;

constexpr std::int64_t kTerritory = 610076;

// One read as a run of the program does it: the start-up, the territory
// chosen, its newest version loaded. "ok <version> <parcels>", else what
// was said, on one line.
std::string readOnce(const fs::path& programDir) {
  using namespace velan;
  ui::Session s;
  platform::FakeDialogs dialogs;
  ui::StartupHooks hooks;
  hooks.najdiPoslVerzi = [](const platform::Location& file) { return store::NajdiPoslVerzi(file); };
  std::string said;
  try {
    if (ui::runStartup(s, programDir, dialogs, hooks) == ui::StartupOutcome::Database) {
      ui::NoVersionDialogs versions;
      if (ui::makeTerritoryCurrent(s, kTerritory, dialogs, versions, {}, {}) && dialogs.shown().empty())
        return "ok " + s.strVerze1 + " " + std::to_string(s.sada1.matTabPAR.lastRecord());
    }
  } catch (const std::exception& e) {
    said = std::string("throws: ") + e.what();
  }
  for (const auto& m : dialogs.shown()) said += (said.empty() ? "" : " | ") + m.text;
  // One read, one line of its file: a message of several lines is kept whole.
  for (std::size_t at; (at = said.find("\r\n")) != std::string::npos;) said.replace(at, 2, " / ");
  return said.empty() ? "no database" : said;
}

// The exchange file `from` with its date of validity moved `months` on:
// a later version of the same records.
void writeLater(const fs::path& from, const fs::path& to, int months) {
  std::string bytes = readWholeFile(from);
  const std::string line = "&HPLATNOST;\"01.04.2024 00:00:00\";\"01.04.2024 00:00:00\"";
  const std::size_t at = bytes.find(line);
  ASSERT_NE(at, std::string::npos);
  char month[3];
  std::snprintf(month, sizeof month, "%02d", 4 + months);
  const std::string date = std::string("01.") + month + ".2024 00:00:00";
  bytes.replace(at, line.size(), "&HPLATNOST;\"" + date + "\";\"" + date + "\"");
  std::ofstream(to, std::ios::binary) << bytes;
}

struct Layout {
  const char* name;
  bool dataRootElsewhere;
};

class ReadsDuringImport : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    dir_ = velan::testing::newTempFolder("velan-reads-");
    // The user's own folders (the local copies, the import's work folder)
    // below the test's folder.
    for (const char* v : {"XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      if (const char* was = std::getenv(v)) saved_[v] = was;
      ::setenv(v, (dir_ / "home" / v).c_str(), 1);
    }
    const fs::path root = GetParam().dataRootElsewhere ? dir_ / "root" : dir_ / "prog";
    fs::create_directories(root / "data");
    fs::create_directories(dir_ / "prog");
    // A program folder that others may write: the user's places lie in the
    // user's own folders.
    if (GetParam().dataRootElsewhere) ::chmod((dir_ / "prog").c_str(), 0775);
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", root / "data" / "cisel.dat");
    std::ofstream(root / "data" / "cisel1.dat").close();
    std::ofstream(dir_ / "prog" / "cesty.dat", std::ios::binary) << root.string() << "\r\n";
  }
  void TearDown() override {
    for (const char* v : {"XDG_CACHE_HOME", "XDG_STATE_HOME"})
      if (saved_.count(v))
        ::setenv(v, saved_[v].c_str(), 1);
      else
        ::unsetenv(v);
    fs::remove_all(dir_);
  }
  // Runs the import; what it said is kept in `said_`.
  bool build(const std::string& mode, const fs::path& vfk) {
    const fs::path log = dir_ / "build-store.log";
    const std::string command = (binFolder() / "build-store").string() + " --program-dir " + (dir_ / "prog").string() +
                                " " + mode + " " + vfk.string() + " --answer ano >" + log.string() + " 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    std::ifstream in(log);
    said_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return done;
  }

  std::string said_;

  fs::path dir_;
  std::map<std::string, std::string> saved_;
};

TEST_P(ReadsDuringImport, EachReadShowsTheOldOrTheNewVersionWhole) {
  const fs::path first = dir_ / "v1.vfk";
  const std::string gen = (binFolder() / "vfkgen").string() + " --out " + first.string() +
                          " --territories 16 --parcels 100 --seed 21 --version 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(gen.c_str()), 0);
  ASSERT_TRUE(build("--new", first)) << said_;
  const fs::path programDir = dir_ / "prog";
  // What each version holds, read when no import runs.
  std::map<std::string, std::string> whole;  // version -> "ok <version> <parcels>"
  auto note = [&] {
    const std::string r = readOnce(programDir);
    ASSERT_EQ(r.rfind("ok ", 0), 0u) << r;
    whole[r.substr(3, 6)] = r;
  };
  note();
  constexpr int kReaders = 8, kImports = 3;
  int overlapping = 0;
  std::vector<std::string> failures;
  for (int round = 1; round <= kImports; ++round) {
    const fs::path later = dir_ / ("v" + std::to_string(round + 1) + ".vfk");
    writeLater(first, later, round);
    // The readers: runs of their own, each reading until told to stop, one
    // line per read into its file.
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    std::vector<pid_t> readers;
    for (int r = 0; r < kReaders; ++r) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(stop[1]);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        std::ofstream out(dir_ / ("reads" + std::to_string(r)), std::ios::app);
        for (;;) {
          const std::string result = readOnce(programDir);
          out << result << "\n" << std::flush;
          char b;
          if (::read(stop[0], &b, 1) == 0) break;
        }
        ::_exit(0);
      }
      readers.push_back(child);
    }
    ::close(stop[0]);
    const bool added = build("--add", later);
    ::close(stop[1]);
    for (pid_t run : readers) ::waitpid(run, nullptr, 0);
    ASSERT_TRUE(added) << said_;
    note();
    for (int r = 0; r < kReaders; ++r) {
      std::ifstream in(dir_ / ("reads" + std::to_string(r)));
      for (std::string line; std::getline(in, line);) {
        ++overlapping;
        bool ok = false;
        for (const auto& [version, seen] : whole) ok = ok || line == seen;
        if (!ok) failures.push_back(line);
      }
      fs::remove(dir_ / ("reads" + std::to_string(r)));
    }
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << overlapping
                                << " reads failed; the first: " << (failures.empty() ? "" : failures.front());
  EXPECT_GT(overlapping, kReaders * kImports);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReadsDuringImport,
                         ::testing::Values(Layout{"DataRootElsewhere", true}, Layout{"DataRootInProgramFolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
