// Phases 1 and 2 on generated exchange files of several territories, checked
// against the generator's ground truth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/section_builders.h"
#include "import/territory_split.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "platform/reading.h"
#include "store/columns.h"
#include "support/temp_folder.h"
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
  bool realMix = false;

  Generated(vfkgen::Format format, bool anonymised, bool realMix = false) {
    dir = velan::testing::newTempFolder("velan_vfk_split_");
    vfkgen::Options o;
    o.out = (dir / "gen.vfk").string();
    o.truth = (dir / "gen.truth").string();
    o.territories = 3;
    o.parcels = 60;
    o.seed = 7;
    o.format = format;
    o.anonymised = anonymised;
    o.realMix = realMix;
    this->realMix = realMix;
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

  // Parcels, ownership relations, buildings and units: exactly those of
  // their territory (buildings and units although their proceedings may
  // name several territories or none the file holds).
  const struct {
    const char* kind;
    std::size_t idField;
    int block;
  } own[] = {{"PAR", 3, block::PAR}, {"OWN", 3, block::VLA}, {"BUD", 2, block::BUD}, {"JED", 2, block::JED}};
  for (const auto& o : own) {
    std::map<std::string, std::set<std::string>> want;
    for (const auto& f : g.facts(o.kind)) want[f[1]].insert(f[o.idField]);
    for (const auto& ku : kus) EXPECT_EQ(g.ids(ku[1], o.block), want[ku[1]]) << o.kind << " " << ku[1];
  }

  // Proceedings: the territories of their RIZKU rows and of the records that
  // name them; one that nothing places is in no territory.
  std::size_t severalProceedings = 0, byObjects = 0, unplaced = 0;
  for (const auto& f : g.facts("RIZENI")) {
    const std::uint32_t r = g.record(block::RIZENI, f[2]);
    ASSERT_NE(r, KeyIndex::npos) << f[2];
    EXPECT_EQ(splitSet(g.split->territoryList(block::RIZENI, r), ';'), splitSet(f[5], ';')) << f[2];
    for (const auto& ku : kus) EXPECT_EQ(g.ids(ku[1], block::RIZENI).contains(f[2]), splitSet(f[5], ';').contains(ku[1]));
    if (f[4].find(';') != std::string::npos) ++severalProceedings;
    if (f[4].empty() && !f[5].empty()) ++byObjects;
    unplaced += f[5].empty();
  }
  EXPECT_GT(severalProceedings, 0u);
  EXPECT_GT(byObjects, 0u) << "no proceeding without RIZKU rows";
  EXPECT_EQ(unplaced > 0, g.realMix) << "proceedings that nothing places";

  // Protection rows and objects of proceedings that name a parcel of the
  // file belong to its territory alone; objects naming only earlier parcels
  // and buildings that the file lacks (the real mix) go with their
  // proceeding, and those of proceedings that nothing places go nowhere.
  const KeyIndex parcelIndex(g.data->block(block::PAR).keys(0)), buildingIndex(g.data->block(block::BUD).keys(0)),
      proceedingIndex(g.data->block(block::RIZENI).keys(0));
  for (const auto& [b, parColumn] : {std::pair{block::RZO, 8}, std::pair{block::OBJRIZ, 2}}) {
    std::size_t wrong = 0, earlier = 0, nowhere = 0;
    const VfkBlock& blk = g.data->block(b);
    for (std::uint32_t r = 0; r < blk.size(); ++r) {
      const std::string list = g.split->territoryList(b, r);
      const std::uint32_t parcel = parcelIndex.find(blk.key(r, parColumn));
      const bool elsewhere = b == block::OBJRIZ && blk.key(r, 4) == kNoKey &&
                             (!blk.field(r, 2).empty() || !blk.field(r, 3).empty()) && parcel == KeyIndex::npos &&
                             buildingIndex.find(blk.key(r, 3)) == KeyIndex::npos;
      if (parcel != KeyIndex::npos) {
        wrong += list != g.split->territoryList(block::PAR, parcel);
      } else if (elsewhere) {
        ++earlier;
        nowhere += list.empty();
        wrong += list != g.split->territoryList(block::RIZENI, proceedingIndex.find(blk.key(r, 1)));
      } else {
        wrong += splitSet(list, ';').size() != 1;
      }
    }
    EXPECT_EQ(wrong, 0u) << kBlockNames[static_cast<std::size_t>(b)];
    if (b == block::OBJRIZ) {
      EXPECT_EQ(earlier > 0, g.realMix) << "objects naming earlier parcels";
      EXPECT_EQ(nowhere > 0, g.realMix) << "objects of proceedings of other territories";
    }
  }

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

TEST(GeneratedSplit, RealMixInUtf8) {
  Generated g(vfkgen::Format::V60, false, true);
  checkAgainstTruth(g);
}

}  // namespace
}  // namespace velan::import

namespace velan::import {
namespace {

// A generated file of two territories, edited as a user might edit a real
// file's headers, and read again; in both formats, whose field lists differ.
class HeaderNames : public ::testing::TestWithParam<vfkgen::Format> {
 protected:
  void SetUp() override {
    const velan::testing::TempFolder tmp("velan_vfk_names_");
    vfkgen::Options o;
    o.out = (tmp.path() / "g.vfk").string();
    o.territories = 2;
    o.parcels = 60;
    o.format = GetParam();
    vfkgen::generate(o);
    file_ = platform::readFile(velan::platform::Location(o.out));
  }

  std::unique_ptr<VfkData> read(const std::string& bytes) { return readVfkBytes(bytes, "g.vfk", progress_, protocol_); }
  // The query file of the first territory: what it stores of every block.
  std::string query(VfkData& d) {
    TerritorySplit split(d, progress_, protocol_);
    SplitSource source(d, split);
    return buildTerritoryVersion(source, split.territories()[0].codeText, true).query;
  }

  std::string file_;
  HeadlessProgress progress_{nullptr, false};
  NullProtocol protocol_;
};

TEST_P(HeaderNames, FieldsInAnotherOrderAndUnknownFieldsLeaveTheStoreAsItWas) {
  const auto original = read(file_);
  const std::string stored = query(*original);
  using Items = std::vector<std::string>;
  const std::size_t stem = test::headerItem(file_, "PAR", "KMENOVE_CISLO_PAR"),
                    area = test::headerItem(file_, "PAR", "VYMERA_PARCELY");
  ASSERT_NE(stem, std::string::npos);
  ASSERT_NE(area, std::string::npos);
  auto reversed = [](Items& items) { std::reverse(items.begin(), items.end()); };
  const std::pair<const char*, std::string> cases[] = {
      {"PAR", test::editBlock(file_, "PAR", [&](Items& items) { std::swap(items[stem], items[area]); })},
      {"BUD", test::editBlock(file_, "BUD", reversed)},
      {"OPSUB", test::editBlock(file_, "OPSUB", reversed)},
      {"VLA", test::withField(file_, "VLA", 0, "NOVA_POLOZKA T20", "\"x;y\"")},
      {"TEL", test::withField(file_, "TEL", std::string::npos, "NOVE_CISLO N10", "12")},
      {"PAR", test::withField(file_, "PAR", 3, "POZNAMKA T10", "\"\"")},
  };
  for (const auto& [name, edited] : cases) {
    SCOPED_TRACE(name);
    ASSERT_NE(edited, file_);
    const auto data = read(edited);
    EXPECT_EQ(data->block(blockNumber(name)).table(), original->block(blockNumber(name)).table());
    EXPECT_EQ(query(*data), stored);
  }
}

TEST_P(HeaderNames, AMissingFieldIsEmptyUnlessTheProgramReadsIt) {
  const auto original = read(file_);
  // A field that nothing reads left out: stored empty, all else the same.
  const auto without = read(test::withoutField(file_, "PAR", "CENA_NEMOVITOSTI"));
  store::Table expected = original->block(block::PAR).table();
  for (int r = 1; r <= expected.lastRecord(); ++r) expected.at(store::col::PAR::CENA_NEMOVITOSTI, r).clear();
  EXPECT_EQ(without->block(block::PAR).table(), expected);

  // A field that the import, the loader or a window reads left out: the file
  // is refused, naming block and field.
  const std::pair<const char*, const char*> needed[] = {
      {"PAR", "PODDELENI_CISLA_PAR"}, {"PAR", "TEL_ID"},    {"BUD", "CISLO_DOMOVNI"}, {"JED", "BUD_ID"},
      {"OPSUB", "PRIJMENI"},          {"VLA", "TEL_ID"},    {"JPV", "TYPRAV_KOD"},    {"LISTIN", "ZHOTOVITEL"},
      {"RZO", "ZPOCHR_KOD"},          {"OBJRIZ", "PAR_ID"}, {"RIZKU", "RIZENI_ID"},   {"KATUZE", "NAZEV"},
  };
  for (const auto& [name, field] : needed) {
    SCOPED_TRACE(std::string(name) + " " + field);
    ASSERT_NE(test::headerItem(file_, name, field), std::string::npos);
    const std::string refused = test::refusalOf(test::withoutField(file_, name, field));
    EXPECT_NE(refused.find(std::string("Datový blok ") + name + " "), std::string::npos) << refused;
    EXPECT_NE(refused.find(std::string("potřebuje: ") + field + "."), std::string::npos) << refused;
  }

  // A field named twice is refused too.
  const std::string twice = test::refusalOf(test::withField(file_, "PAR", std::string::npos, "KMENOVE_CISLO_PAR N5", "1"));
  EXPECT_NE(twice.find("uvádí položku KMENOVE_CISLO_PAR dvakrát"), std::string::npos) << twice;
}

INSTANTIATE_TEST_SUITE_P(Formats, HeaderNames, ::testing::Values(vfkgen::Format::V32, vfkgen::Format::V60),
                         [](const auto& info) { return info.param == vfkgen::Format::V32 ? "V32" : "V60"; });

}  // namespace
}  // namespace velan::import
