// Phases 1 and 2 on generated exchange files of several territories, checked
// against the generator's ground truth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_reader.h"
#include "vfkgen.h"

namespace velan::import {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string x; std::getline(in, x, '\t');) f.push_back(x);
  if (!line.empty() && line.back() == '\t') f.emplace_back();
  return f;
}

std::set<std::string> splitSet(const std::string& s, char sep) {
  std::set<std::string> out;
  std::stringstream in(s);
  for (std::string x; std::getline(in, x, sep);)
    if (!x.empty()) out.insert(x);
  return out;
}

struct Generated {
  fs::path dir;
  vfkgen::Result result;
  std::multimap<std::string, std::vector<std::string>> truth;  // kind -> fields
  HeadlessProgress progress{nullptr, false};
  MemoryProtocol protocol;
  std::unique_ptr<VfkData> data;
  std::unique_ptr<TerritorySplit> split;

  Generated(vfkgen::Format format, bool anonymised) {
    dir = fs::temp_directory_path() / ("velan_vfk_split_" + std::to_string(static_cast<int>(format)));
    fs::remove_all(dir);
    fs::create_directories(dir);
    vfkgen::Options o;
    o.out = (dir / "gen.vfk").string();
    o.truth = (dir / "gen.truth").string();
    o.territories = 3;
    o.parcels = 60;
    o.seed = 7;
    o.format = format;
    o.anonymised = anonymised;
    result = vfkgen::generate(o);
    std::ifstream in(o.truth);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      auto f = splitTabs(line);
      const std::string kind = f[0];
      truth.emplace(kind, std::move(f));
    }
    data = readVfkFile(o.out, progress, protocol);
    split = std::make_unique<TerritorySplit>(*data, progress, protocol);
  }
  ~Generated() { fs::remove_all(dir); }

  std::vector<std::vector<std::string>> facts(const std::string& kind) const {
    std::vector<std::vector<std::string>> out;
    for (auto [it, end] = truth.equal_range(kind); it != end; ++it) out.push_back(it->second);
    return out;
  }
  // IDs (field 0) of a block's records in a territory.
  std::set<std::string> ids(const std::string& ku, int b) const {
    std::set<std::string> out;
    const std::size_t t = split->territoryIndex(ku);
    EXPECT_NE(t, TerritorySplit::npos) << ku;
    if (t == TerritorySplit::npos) return out;
    for (std::uint32_t r : split->records(t, b)) out.insert(data->block(b).field(r, 0));
    return out;
  }
  // Record of a block by its ID.
  std::uint32_t record(int b, const std::string& id) const {
    const KeyIndex index(data->block(b).keys(0));
    return index.find(data->keys().find(id));
  }
};

void checkAgainstTruth(const Generated& g) {
  // Every known block holds what the generator wrote.
  for (const auto& [name, count] : g.result.blockCounts) {
    const int b = blockNumber(name);
    if (b == 0) continue;
    EXPECT_EQ(g.data->block(b).size(), count) << name;
  }
  // The territories of the file, in file order.
  const auto kus = g.facts("KU");
  ASSERT_EQ(g.split->territories().size(), kus.size());
  for (std::size_t i = 0; i < kus.size(); ++i) EXPECT_EQ(g.split->territories()[i].codeText, kus[i][1]);

  // Parcels and ownership relations: exactly those of their territory.
  std::map<std::string, std::set<std::string>> parcels, ownerships;
  for (const auto& f : g.facts("PAR")) parcels[f[1]].insert(f[3]);
  for (const auto& f : g.facts("OWN")) ownerships[f[1]].insert(f[3]);
  for (const auto& ku : kus) {
    EXPECT_EQ(g.ids(ku[1], block::PAR), parcels[ku[1]]) << ku[1];
    EXPECT_EQ(g.ids(ku[1], block::VLA), ownerships[ku[1]]) << ku[1];
  }

  // Proceedings: the territories of their RIZKU rows.
  std::size_t severalProceedings = 0;
  for (const auto& f : g.facts("RIZENI")) {
    const std::uint32_t r = g.record(block::RIZENI, f[2]);
    ASSERT_NE(r, KeyIndex::npos) << f[2];
    EXPECT_EQ(splitSet(g.split->territoryList(block::RIZENI, r), ';'), splitSet(f[4], ';')) << f[2];
    if (f[4].find(';') != std::string::npos) ++severalProceedings;
  }
  EXPECT_GT(severalProceedings, 0u);

  // Subjects: in every territory where they hold ownership, directly or as a
  // partner of a joint ownership of spouses.
  std::size_t inSeveral = 0, splitCouples = 0;
  std::map<std::string, std::set<std::string>> holds;
  for (const auto& f : g.facts("SUBJ")) holds[f[1]] = splitSet(f.size() > 8 ? f[8] : "", ';');
  for (const auto& f : g.facts("SUBJ")) {
    const std::uint32_t r = g.record(block::OPSUB, f[1]);
    ASSERT_NE(r, KeyIndex::npos) << f[1];
    const auto got = splitSet(g.split->territoryList(block::OPSUB, r), ';');
    const auto& want = holds[f[1]];
    for (const auto& ku : want) {
      EXPECT_TRUE(got.contains(ku)) << "subject " << f[1] << " lacks " << ku;
      EXPECT_TRUE(g.ids(ku, block::OPSUB).contains(f[1])) << "subject " << f[1] << " not in " << ku;
    }
    if (want.size() > 1) ++inSeveral;
    if (f[2] == "BSM" && f.size() > 7 && !f[6].empty() && !f[7].empty() && holds[f[6]] != holds[f[7]]) ++splitCouples;
  }
  EXPECT_GT(inSeveral, 0u) << "no owner in two territories";
  EXPECT_GT(splitCouples, 0u) << "no couple whose partners live in different territories";
}

TEST(GeneratedSplit, Format32InIso8859_2) {
  Generated g(vfkgen::Format::V32, false);
  EXPECT_EQ(g.data->encoding(), VfkEncoding::Latin2);
  checkAgainstTruth(g);
}

TEST(GeneratedSplit, Format60AnonymisedInUtf8) {
  Generated g(vfkgen::Format::V60, true);
  EXPECT_EQ(g.data->encoding(), VfkEncoding::Utf8);
  checkAgainstTruth(g);
}

}  // namespace
}  // namespace velan::import
