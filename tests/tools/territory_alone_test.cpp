// A generated file of three territories whose proceedings include those of
// other territories' objects (named by nothing but their own objects and
// participants) and those named only by one parcel, BPEJ part or unit, and
// whose owners of two territories have notes of enforcement against them
// registered by a proceeding of the other territory (vfkgen --real-mix),
// imported whole; each territory also imported alone from its own export
// (vfkgen --only: the same records, and the other territories' rights
// against its owners). Every window of
// one version shows the same in both stores (window-dump), the comparisons
// of parcels and LVs between the two imports list nothing, each territory's
// query file holds its own records and what they name, and the protocol
// counts what was left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/vfk_fixture.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/program_store_testing.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace {

namespace fs = std::filesystem;
using velan::store::testing::splitText;
using velan::store::testing::truthLines;
using velan::testing::binFolder;
using velan::testing::buildStore;
using velan::testing::programFolder;
using velan::testing::readWholeFile;
using Facts = std::vector<std::vector<std::string>>;

constexpr int kTerritories = 3;

// A field of a data line as stored: without the quotes of a text.
std::string unquoted(const std::string& item) {
  return item.size() >= 2 && item.front() == '"' && item.back() == '"' ? item.substr(1, item.size() - 2) : item;
}

// The file with its date of validity moved a month on ("01.04.2024" of the
// generator's first version to "01.05.2024"): a later version of the same
// records.
void writeLater(const fs::path& from, const fs::path& to) {
  std::string bytes = readWholeFile(from);
  const std::string line = "&HPLATNOST;\"01.04.2024 00:00:00\";\"01.04.2024 00:00:00\"";
  const std::size_t at = bytes.find(line);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, line.size(), "&HPLATNOST;\"01.05.2024 00:00:00\";\"01.05.2024 00:00:00\"");
  std::ofstream(to, std::ios::binary) << bytes;
}

constexpr int kAtATime = 4;

// Program folders prog0 .. prog3 beside "prog" over the same data root: one
// for each of the runs at a time (each keeps a cache of its own).
void slotFolders(const fs::path& dir) {
  for (int i = 0; i < kAtATime; ++i) {
    fs::create_directories(dir / ("prog" + std::to_string(i)));
    fs::copy_file(dir / "prog" / "cesty.dat", dir / ("prog" + std::to_string(i)) / "cesty.dat");
  }
}

// Runs the shell commands four at a time, each one's standard output into
// its file; returns their exit statuses. "{slot}" in a command becomes the
// number (0 to 3) of its place among the four.
std::vector<int> runFourAtATime(const std::vector<std::pair<std::string, fs::path>>& jobs, const fs::path& dir) {
  std::string script;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::string out = jobs[i].second.string();
    std::string command = jobs[i].first;
    for (std::size_t at; (at = command.find("{slot}")) != std::string::npos;)
      command.replace(at, 6, std::to_string(i % kAtATime));
    script += "( " + command + " > '" + out + "' 2>/dev/null; echo $? > '" + out + ".rc' ) &\n";
    if (i % kAtATime == kAtATime - 1) script += "wait\n";
  }
  script += "wait\n";
  const fs::path file = dir / "jobs.sh";
  std::ofstream(file) << script;
  EXPECT_EQ(std::system(("sh '" + file.string() + "'").c_str()), 0);
  std::vector<int> status;
  for (const auto& job : jobs) {
    std::ifstream in(job.second.string() + ".rc");
    int rc = -1;
    in >> rc;
    status.push_back(rc);
  }
  return status;
}

class TerritoriesTogetherAndAlone : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    whole_ = programFolder("velan-together-");
    alone_ = programFolder("velan-alone-");
    velan::vfkgen::Options o;
    o.territories = kTerritories;
    o.parcels = 40;
    o.seed = 3;
    o.realMix = true;
    o.out = (whole_ / "all.vfk").string();
    o.truth = (whole_ / "all.truth").string();
    velan::vfkgen::generate(o);
    truth_ = truthLines(o.truth);
    built_ = buildStore(whole_, "--new", o.out);
    o.truth.clear();
    for (int k = 1; k <= kTerritories; ++k) {
      o.only = k;
      o.out = (alone_ / ("one" + std::to_string(k) + ".vfk")).string();
      velan::vfkgen::generate(o);
      built_ = built_ && buildStore(alone_, k == 1 ? "--new" : "--add", o.out);
      writeLater(o.out, alone_ / ("later" + std::to_string(k) + ".vfk"));
    }
    for (const auto& f : truth_)
      if (f[0] == "KU") codes_.push_back(f[1]);
    slotFolders(whole_);
    slotFolders(alone_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(whole_);
    fs::remove_all(alone_);
  }
  void SetUp() override {
    ASSERT_TRUE(built_);
    ASSERT_EQ(codes_.size(), static_cast<std::size_t>(kTerritories));
  }

  // Facts of one kind of one territory (field 1 its code).
  static Facts facts(const std::string& kind, const std::string& ku) {
    Facts out;
    for (const auto& f : truth_)
      if (f[0] == kind && f[1] == ku) out.push_back(f);
    return out;
  }

  static inline fs::path whole_, alone_;
  static inline Facts truth_;
  static inline std::vector<std::string> codes_;
  static inline bool built_ = false;
};

TEST_F(TerritoriesTogetherAndAlone, EveryWindowOfOneVersionShowsTheSame) {
  const std::string dump = "QT_QPA_PLATFORM=offscreen '" + (binFolder() / "window-dump").string() + "'";
  std::vector<std::pair<std::string, fs::path>> jobs;
  std::vector<std::string> what;
  for (const std::string& ku : codes_) {
    // The windows of the territory and their inputs: every LV, parcel,
    // building, unit and owner list, the statistics, three parcels and two
    // LV summaries, and the parcel list file of every KN parcel.
    std::vector<std::string> windows = {"nknForm all=1",       "frmSoupPar",          "psum",
                                        "bpejForm vyber=all",  "bpejsum",             "frmSoupBud intTyp=1",
                                        "frmSoupBud intTyp=2", "frmSoupJed intTyp=1", "frmSoupJed intTyp=2",
                                        "vlaForm mode=3",      "vlaForm mode=4"};
    const fs::path list = whole_ / ("parcels" + ku + ".txt");
    std::ofstream parcels(list);
    std::vector<std::string> designations;
    for (const auto& f : facts("PAR", ku))
      if (f[11] == "PKN") designations.push_back(f[2]);
    ASSERT_GT(designations.size(), 10u);
    for (const std::string& d : designations) parcels << d << "\n";
    parcels.close();
    windows.push_back("frmParXls file=" + list.string());
    for (std::size_t i : {std::size_t{0}, designations.size() / 2, designations.size() - 1})
      windows.push_back("pForm strCisloParcely=" + designations[i]);
    const Facts lvs = facts("LV", ku);
    for (std::size_t i = 0; i < 2 && i < lvs.size(); ++i) windows.push_back("frmUhrnLV lngCisloLV=" + lvs[i][2]);
    for (const std::string& w : windows) {
      for (const fs::path& store : {whole_, alone_})
        jobs.emplace_back(dump + " --program-dir '" + (store / "prog{slot}").string() + "' --territory " + ku + " " + w,
                          store / ("dump" + std::to_string(jobs.size()) + ".txt"));
      what.push_back(ku + " " + w);
    }
  }
  const std::vector<int> status = runFourAtATime(jobs, whole_);
  for (std::size_t i = 0; i < what.size(); ++i) {
    SCOPED_TRACE(what[i]);
    // A window that tells a message exits 2 (all LVs may include one without
    // parcels), the same in both stores; anything else is a failure.
    EXPECT_EQ(status[2 * i], status[2 * i + 1]);
    EXPECT_EQ(status[2 * i], what[i].ends_with("nknForm all=1") && status[2 * i] == 2 ? 2 : 0);
    const std::string together = readWholeFile(jobs[2 * i].second), alone = readWholeFile(jobs[2 * i + 1].second);
    EXPECT_GT(together.size(), 100u);
    EXPECT_EQ(together, alone);
  }

  // The territories alone at a later date as the newer versions of the whole
  // import: the comparisons of parcels and of LVs list nothing.
  for (int k = 1; k <= kTerritories; ++k)
    ASSERT_TRUE(buildStore(whole_, "--add", alone_ / ("later" + std::to_string(k) + ".vfk")));
  for (const std::string& ku : codes_)
    for (const char* w : {"frmHorPar", "frmHorZm"}) {
      SCOPED_TRACE(ku + " " + w);
      const auto r = velan::testing::windowDump("--program-dir " + (whole_ / "prog").string() + " --territory " + ku +
                                                " --versions 01.04.24 01.05.24 " + w);
      ASSERT_EQ(r.status, 0);
      ASSERT_GE(r.lines.size(), 2u);
      EXPECT_EQ(r.lines[r.lines.size() - 2], "G1");  // the grid's caption row and nothing else
      EXPECT_EQ(r.lines.back().rfind("0\t", 0), 0u) << r.lines.back();
    }
}

TEST_F(TerritoriesTogetherAndAlone, EachQueryFileHoldsItsOwnRecordsAndWhatTheyNameAndTheRestIsCounted) {
  using namespace velan;
  namespace col = store::col;
  // The data lines of a file as their fields, by block.
  auto lines = [](const fs::path& file, auto&& each) {
    const std::string bytes = readWholeFile(file);
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(start, end - start);
      start = end + 2;
      if (line.rfind("&D", 0) != 0) continue;
      std::vector<std::string> items = velan::import::test::lineItems(line);
      for (std::string& item : items) item = unquoted(item);
      each(items[0].substr(2), items);
    }
  };
  // What each territory's own export holds, by block and ID.
  std::map<std::string, std::map<std::string, std::set<std::string>>> own;  // ku -> block -> IDs
  for (int k = 1; k <= kTerritories; ++k) {
    auto& blocks = own[codes_[static_cast<std::size_t>(k - 1)]];
    lines(alone_ / ("one" + std::to_string(k) + ".vfk"),
          [&](const std::string& block, const std::vector<std::string>& f) { blocks[block].insert(f[1]); });
  }
  // The documents and links that hang on a proceeding, and its RIZKU rows,
  // in the whole file.
  std::map<std::string, std::string> documentProceeding, linkDocument;
  std::map<std::string, std::set<std::string>> rizku;
  lines(whole_ / "all.vfk", [&](const std::string& block, const std::vector<std::string>& f) {
    if (block == "LISTIN") documentProceeding[f[1]] = f[12];
    if (block == "RL") linkDocument[f[1]] = f[8];
    if (block == "RIZKU") rizku[f[2]].insert(f[1]);
  });
  // A record of the territory's own export, or a document (or its link) of
  // a proceeding whose RIZKU rows name the territory.
  auto owned = [&](const std::string& ku, const std::string& block, const std::string& id) {
    if (own.at(ku).at(block).contains(id)) return true;
    const std::string document = block == "RL" ? linkDocument[id] : block == "LISTIN" ? id : std::string();
    return !document.empty() && rizku[documentProceeding[document]].contains(ku);
  };
  std::set<std::string> unplaced;  // proceedings that nothing places
  std::map<std::string, std::set<std::string>> proceedingsOf;
  for (const auto& f : truth_)
    if (f[0] == "RIZENI") {
      if (f[5].empty()) unplaced.insert(f[2]);
      for (const std::string& ku : splitText(f[5], ';')) proceedingsOf[ku].insert(f[2]);
    }
  ASSERT_GT(unplaced.size(), 10u);

  const std::string version = "240401";
  std::int64_t objectsStored = 0;
  for (const std::string& ku : codes_) {
    SCOPED_TRACE(ku);
    const auto sections = store::readQuerySections(store::queryFilePath(velan::platform::Location(whole_ / "root" / "data"), std::stoll(ku), version));
    const auto& mine = own.at(ku);
    // Parcels, buildings, units, LVs, ownership, rights, documents, links
    // and subjects: the territory's own.
    const std::pair<int, const char*> blocks[] = {{1, "PAR"}, {2, "BUD"}, {4, "JED"},    {8, "TEL"}, {7, "VLA"},
                                                  {9, "JPV"}, {6, "OPSUB"}, {10, "LISTIN"}, {12, "RL"}};
    for (const auto& [number, name] : blocks) {
      const store::Table& t = sections.at(number);
      ASSERT_GT(t.lastRecord(), 0) << name;
      for (int r = 1; r <= t.lastRecord(); ++r) EXPECT_TRUE(owned(ku, name, t.at(0, r))) << name << " " << t.at(0, r);
    }
    // Proceedings: those of its RIZKU rows and of its records, none that
    // nothing places.
    const store::Table& rizeni = sections.at(13);
    std::set<std::string> stored;
    for (int r = 1; r <= rizeni.lastRecord(); ++r) stored.insert(rizeni.at(col::RIZENI::ID, r));
    EXPECT_EQ(stored, proceedingsOf[ku]);
    // Objects: of the territory's parcels, buildings and units, or of its
    // proceedings.
    const store::Table& objriz = sections.at(14);
    for (int r = 1; r <= objriz.lastRecord(); ++r) {
      const long long proceeding = std::stoll(objriz.at(col::OBJRIZ::RADEK_RIZENI, r));
      EXPECT_TRUE(mine.at("OBJRIZ").contains(objriz.at(col::OBJRIZ::ID, r)) ||
                  (proceeding > 0 && proceeding <= rizeni.lastRecord() &&
                   stored.contains(rizeni.at(col::RIZENI::ID, static_cast<int>(proceeding)))))
          << objriz.at(col::OBJRIZ::ID, r);
    }
    objectsStored += objriz.lastRecord();
  }

  // The protocol counts what no territory holds: the proceedings that
  // nothing places, their objects, and the subjects that no record names.
  std::int64_t objectsLeft = 0, subjectsLeft = 0;
  std::set<std::string> subjectsNamed;
  for (const auto& [ku, blocks] : own) subjectsNamed.insert(blocks.at("OPSUB").begin(), blocks.at("OPSUB").end());
  lines(whole_ / "all.vfk", [&](const std::string& block, const std::vector<std::string>& f) {
    if (block == "OBJRIZ") objectsLeft += unplaced.contains(f[2]);
    if (block == "OPSUB") subjectsLeft += !subjectsNamed.contains(f[1]);
  });
  ASSERT_GT(objectsLeft, 1000);
  auto grouped = [](std::int64_t n) {
    return n >= 1000 ? std::to_string(n / 1000) + " " + std::to_string(n % 1000 + 1000).substr(1) : std::to_string(n);
  };
  const std::string expected = "Záznamy bez vazby na katastrální území nebyly uloženy: OPSUB " +
                               std::to_string(subjectsLeft) + ", RIZENI " + std::to_string(unplaced.size()) +
                               ", OBJRIZ " + grouped(objectsLeft);
  int found = 0;
  for (const auto& line : splitText(platform::cp1250ToUtf8(readWholeFile(whole_ / "prog" / "prot.lst")), '\n'))
    if (line.rfind("Záznamy bez vazby", 0) == 0) {
      EXPECT_EQ(line, expected + "\r");
      ++found;
    }
  EXPECT_EQ(found, 1);
  EXPECT_GT(objectsStored, 0);
}

}  // namespace
