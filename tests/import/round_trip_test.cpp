// Phases 1 to 3 on a generated exchange file of several territories: every
// written version loads through the version loader, and its tables agree
// with the generator's ground truth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "import/writer_fixture.h"
#include "platform/reading.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::import {
namespace {

namespace fs = std::filesystem;

// Reads the generator's truth file as rows of tab-separated fields and skips empty and '#' lines.
// Empty fields are kept, so "a\t\tb" gives {"a", "", "b"}, and a trailing tab adds a final empty
// field.
std::vector<std::vector<std::string>> truthLines(const fs::path& file) {
  std::vector<std::vector<std::string>> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Strips leading zeros from each comma item of the truth's code list so it matches what the writer
// stores, keeping the last digit: "007,100,000" gives "7,100,0". Empty input gives an empty
// string.
std::string noLeadingZeros(const std::string& codes) {
  std::string out;
  std::stringstream ss(codes);
  std::string c;
  while (std::getline(ss, c, ',')) {
    std::size_t z = 0;
    while (z + 1 < c.size() && c[z] == '0') ++z;
    if (!out.empty()) out += ',';
    out += c.substr(z);
  }
  return out;
}

using testing::rowsById;

// A value holding both '-' and '/' counts as a written designation. The check tells a resolved
// value from a raw ID left in a field.
bool isDesignation(const std::string& v) { return v.find('-') != std::string::npos && v.find('/') != std::string::npos; }

// The suite generates one file once, with 4 territories, 150 parcels and seed 7, and imports it
// twice. The run into "data" uses the default worker count with progress. The run into "one"
// passes 1 worker and no progress. Both protocols are kept for the tests.
class GeneratedImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new fs::path(velan::testing::newTempFolder("velan-roundtrip-"));
    fs::create_directories(*dir / "data");
    vfkgen::Options o;
    o.out = (*dir / "gen.vfk").string();
    o.truth = (*dir / "gen.truth").string();
    o.territories = 4;
    o.parcels = 150;
    o.seed = 7;
    vfkgen::generate(o);

    HeadlessProgress progress(nullptr, false);
    MemoryProtocol protocol;
    auto data = readVfkFile(o.out, progress, protocol);
    TerritorySplit split(*data, progress, protocol);
    SplitSource source(*data, split);
    VersionWriterInput in{velan::platform::Location(*dir / "data"), data->versionId(), territoryChoices(split)};
    // The version ID is copied out because data is destroyed when SetUpTestSuite returns.
    version = new std::string(data->versionId());
    UlozData(source, in, protocol, &progress);
    lines = new std::vector<std::string>(protocol.lines());
    // The same with one worker, for the comparison of the outputs.
    MemoryProtocol single;
    VersionWriterInput one{velan::platform::Location(*dir / "one"), data->versionId(), territoryChoices(split)};
    // The single run reuses the same source and split. Its protocol therefore holds only what
    // UlozData writes.
    UlozData(source, one, single, nullptr, 1);
    singleLines = new std::vector<std::string>(single.lines());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir);
    delete dir;
    delete version;
    delete lines;
    delete singleLines;
  }

  static fs::path* dir;
  static std::string* version;
  static std::vector<std::string>* lines;
  static std::vector<std::string>* singleLines;
};
fs::path* GeneratedImport::dir = nullptr;
std::string* GeneratedImport::version = nullptr;
std::vector<std::string>* GeneratedImport::lines = nullptr;
std::vector<std::string>* GeneratedImport::singleLines = nullptr;

TEST_F(GeneratedImport, WorkersWriteTheSameBytesAsOneThread) {
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(*dir / "one")) {
    if (!e.is_regular_file()) continue;
    const fs::path other = *dir / "data" / fs::relative(e.path(), *dir / "one");
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_TRUE(platform::readFile(velan::platform::Location(e.path())) == platform::readFile(velan::platform::Location(other))) << other;
    ++files;
  }
  // The expected file count 4 * 2 + 2 ties the number of written files to the four territories.
  EXPECT_EQ(files, 4 * 2 + 2);
  // Phase 3's protocol lines come in list order all the same.
  ASSERT_GE(lines->size(), singleLines->size());
  // The parallel run's protocol also holds the lines of phases 1 and 2, so only its tail is
  // compared. The tail must equal the single run's lines in the same order.
  EXPECT_EQ(std::vector<std::string>(lines->end() - static_cast<std::ptrdiff_t>(singleLines->size()), lines->end()),
            *singleLines);
}

TEST_F(GeneratedImport, EveryTerritoryAgreesWithTheGroundTruth) {
  const auto truth = truthLines(*dir / "gen.truth");
  std::map<std::string, std::map<int, store::Table>> ku;
  for (const auto& f : truth)
    if (f[0] == "KU") {
      // KU lines give the territory code in f[1], and each one opens that territory's query file,
      // keyed by the code text.
      const fs::path q = store::queryFilePath(platform::Location(*dir / "data"), std::stoll(f[1]), *version).path();
      ASSERT_TRUE(fs::exists(q)) << q;
      ku[f[1]] = store::readQuerySections(velan::platform::Location(q));
    }
  ASSERT_EQ(ku.size(), 4u);

  // Owners and shares of every LV, as the truth lists them.
  std::map<std::pair<std::string, std::string>, std::multiset<std::string>> owners;
  int parcels = 0, units = 0, proceedings = 0;
  // A PAR truth line holds the territory in f[1], a label for messages in f[2], the ID in f[3],
  // the LV in f[4], the BPEJ codes in f[5] and a building in f[7] with flag f[8].
  for (const auto& f : truth) {
    if (f[0] == "PAR") {
      auto& s = ku.at(f[1]);
      const store::Table& par = s.at(1);
      const auto rows = rowsById(par);
      ASSERT_TRUE(rows.count(f[3])) << f[2];
      const int r = rows.at(f[3]);
      EXPECT_EQ(par.at(24, r), f[4]) << "LV of " << f[2];
      EXPECT_EQ(par.at(23, r), noLeadingZeros(f[5])) << "BPEJ of " << f[2];
      // Only a building flagged "a" is linked: field 26 is its row in section 2 and field 27
      // repeats "a". Otherwise fields 26 and 4 stay empty.
      if (!f[7].empty() && f[8] == "a") {
        const int b = std::stoi(par.at(26, r));
        EXPECT_EQ(s.at(2).at(0, b), f[7]) << "building on " << f[2];
        EXPECT_EQ(par.at(27, r), "a");
      } else {
        EXPECT_EQ(par.at(26, r), "") << f[2];
        EXPECT_EQ(par.at(4, r), "") << f[2];
      }
      ++parcels;
    } else if (f[0] == "OWN") {
      // An OWN line is keyed by (territory, LV) and holds the subject plus its share. A missing
      // share becomes "/", matching the stored side where empty fields 10 and 11 join to "/". A
      // multiset keeps owners that appear more than once.
      const std::string share = f[6].empty() ? "/" : f[6];
      owners[{f[1], f[2]}].insert(f[4] + " " + share);
    } else if (f[0] == "JED") {
      auto& s = ku.at(f[1]);
      const auto rows = rowsById(s.at(4));
      ASSERT_TRUE(rows.count(f[2]));
      const int r = rows.at(f[2]);
      EXPECT_EQ(s.at(2).at(0, std::stoi(s.at(4).at(7, r))), f[4]) << "building of unit " << f[2];
      EXPECT_EQ(s.at(4).at(12, r), f[5]) << "LV of unit " << f[2];
      ++units;
    } else if (f[0] == "RIZENI") {
      // In its territory unless nothing places it.
      const auto rows = rowsById(ku.at(f[1]).at(13));
      // A proceeding whose f[5] is empty must be absent from section 13 of its territory.
      // Otherwise it is present and its field 5 equals f[3].
      ASSERT_EQ(rows.count(f[2]), f[5].empty() ? 0u : 1u) << f[2];
      if (f[5].empty()) continue;
      EXPECT_EQ(ku.at(f[1]).at(13).at(5, rows.at(f[2])), f[3]);
      ++proceedings;
    }
  }
  EXPECT_GT(parcels, 400);
  EXPECT_GT(units, 0);
  EXPECT_GT(proceedings, 0);

  // Rebuilds the same (territory, LV) to owner-and-share map from each territory's stored VLA and
  // OPSUB, so the two maps must match in full.
  std::map<std::pair<std::string, std::string>, std::multiset<std::string>> stored;
  for (auto& [code, s] : ku) {
    const store::Table &vla = s.at(7), &opsub = s.at(6);
    for (int r = 1; r <= vla.lastRecord(); ++r) {
      ASSERT_FALSE(vla.at(7, r).empty()) << "owner of " << vla.at(0, r);
      const int o = std::stoi(vla.at(7, r));
      stored[{code, vla.at(9, r)}].insert(opsub.at(0, o) + " " + vla.at(10, r) + "/" + vla.at(11, r));
    }
  }
  EXPECT_EQ(stored, owners);
}

TEST_F(GeneratedImport, UnresolvedLinksLeaveNoRawIds) {
  for (const auto& entry : fs::recursive_directory_iterator(*dir / "data")) {
    if (entry.path().extension() != ".out") continue;
    const auto s = store::readQuerySections(velan::platform::Location(entry.path()));
    // These (section, field) pairs must each be empty or a designation. RL fields 7 to 10 and 12
    // must be at most six characters long, and JPV field 4 must be empty or a designation.
    const std::pair<int, int> designations[] = {{1, 5}, {7, 5}, {8, 5}, {12, 5}, {13, 5}};
    for (auto [code, field] : designations) {
      if (!s.count(code)) continue;
      for (int r = 1; r <= s.at(code).lastRecord(); ++r) {
        const std::string& v = s.at(code).at(field, r);
        EXPECT_TRUE(v.empty() || isDesignation(v)) << code << ":" << field << " " << v;
      }
    }
    const store::Table& rl = s.at(12);
    for (int r = 1; r <= rl.lastRecord(); ++r)
      for (int f : {7, 8, 9, 10, 12})
        EXPECT_LE(rl.at(f, r).size(), 6u) << "RL field " << f << " " << rl.at(f, r);
    const store::Table& jpv = s.at(9);
    for (int r = 1; r <= jpv.lastRecord(); ++r)
      EXPECT_TRUE(jpv.at(4, r).empty() || isDesignation(jpv.at(4, r))) << jpv.at(4, r);
  }
}

TEST_F(GeneratedImport, VersionsLoadThroughTheLoader) {
  const store::StoreSite site{*dir, *dir};
  int loaded = 0;
  for (const auto& entry : fs::directory_iterator(*dir / "data")) {
    const std::string name = entry.path().filename().string();
    // Only six-character directory names under data are taken as territory codes. For each one the
    // loader's tables must match the query file in record counts and in the first parcel's LV.
    if (!entry.is_directory() || name.size() != 6) continue;
    const auto sections = store::readQuerySections(store::queryFilePath(velan::platform::Location(*dir / "data"), std::stoll(name), *version));
    store::TableSet set;
    store::NactiVerziKU(set, 1, std::stoll(name), *version, false, site);
    EXPECT_EQ(set.matTabPAR.lastRecord(), sections.at(1).lastRecord());
    EXPECT_EQ(set.matTabVLA.lastRecord(), sections.at(7).lastRecord());
    EXPECT_EQ(set.matTabOPSUB.lastRecord(), sections.at(6).lastRecord());
    EXPECT_EQ(set.matTabPAR.at(24, 1), sections.at(1).at(24, 1));
    ++loaded;
  }
  EXPECT_EQ(loaded, 4);
  // The protocol has a record and a count line for each territory.
  int counted = 0;
  for (const auto& l : *lines)
    if (l.rfind("\"Kat. uzemi \"", 0) == 0) ++counted;
  EXPECT_EQ(counted, 4);
  store::Table all;
  // The table file in data/6 must read back, and its last field must be 32.
  ASSERT_TRUE(store::readTableFile(velan::platform::Location(*dir / "data" / "6" / "tt.d06"), all));
  EXPECT_EQ(all.lastField(), 32);
}

}  // namespace
}  // namespace velan::import
