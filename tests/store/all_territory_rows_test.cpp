// The rows the all-territory tables hold of each territory: after an import
// they are, byte for byte, the records of the version's sections BDP and
// OPSUB cut to the tables' widths (so bringing the tables in line with the
// versions changes nothing); rows of another version are replaced as the
// import replaces them, those of a territory without a version dropped,
// every other record kept; an older store's table of 31-field records
// ahead of 33-field ones is read record by record.
#include "store/all_territory_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/atomic.h"
#include "platform/reading.h"
#include "store/catalogue.h"
#include "store/store_layout.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) { return platform::readFile(platform::Location(p)); }

// The records of a table (or section block) as raw records by territory
// code, in order, each brought to the table's width.
std::vector<std::pair<std::string, std::string>> recordsOf(const std::string& bytes, const AllTerritoryTable& table) {
  std::vector<std::pair<std::string, std::string>> out;
  AllTerritoryRecords r(bytes, table, platform::Location("t"), true);
  while (r.next()) {
    std::string row;
    appendTableRecord(row, r.fields(), r.whole(), table.lastField);
    out.emplace_back(std::string(r.code()), row);
  }
  return out;
}

// The newest version of each territory of a store built by the import's
// phases, as the tables are to hold it.
std::vector<TerritoryRowsWanted> newestOf(const testing::BuiltStore& built) {
  std::vector<TerritoryRowsWanted> wanted;
  for (const std::int64_t k : built.territories) {
    const std::string code = std::to_string(k);
    const TerritoryVersions t = readTerritory(built.dataLocation(), code, true, VersionCheck::Loaded);
    const auto query = queryFileOf(t, t.ids.back());
    wanted.push_back({code, *query, sectionIndexOf(t.files, *query)});
  }
  return wanted;
}

struct Built {
  velan::testing::TempFolder tmp;
  testing::BuiltStore store;
  fs::path bdp, opsub;
  explicit Built(const fs::path& vfk) : store(testing::buildStoreFromVfk(vfk, tmp.path())) {
    bdp = store.dataFolder / "5" / "tt.d05";
    opsub = store.dataFolder / "6" / "tt.d06";
  }
};

// What the import writes into the tables is what the versions hold: the
// real export and a generated one of several territories.
TEST(AllTerritoryRows, TheTablesAnImportWritesAreTheVersionsRowsByteForByte) {
  velan::testing::TempFolder gen;
  const fs::path generated = gen.path() / "gen.vfk";
  vfkgen::Options options;
  options.out = generated.string();
  options.territories = 3;
  options.parcels = 60;
  options.realMix = true;
  vfkgen::generate(options);
  for (const fs::path& vfk : {fs::path(VELAN_SHARED_VFK) / "789160.vfk", generated}) {
    SCOPED_TRACE(vfk.string());
    if (!fs::exists(vfk)) continue;
    Built b(vfk);
    const std::string bdp = readBytes(b.bdp), opsub = readBytes(b.opsub);
    ASSERT_FALSE(recordsOf(bdp, kAllBdpTable).empty());
    ASSERT_FALSE(recordsOf(opsub, kAllOpsubTable).empty());
    const TablesAligned aligned = alignAllTerritoryTables(b.store.dataLocation(), newestOf(b.store));
    EXPECT_TRUE(aligned.changed.empty());
    EXPECT_TRUE(aligned.unaligned.empty()) << aligned.why;
    EXPECT_EQ(readBytes(b.bdp), bdp);
    EXPECT_EQ(readBytes(b.opsub), opsub);
  }
}

// Rows of the territory that are not its version's (another version's,
// here its own twice over) are replaced by its version's, appended after
// the others as the import appends them; another territory's rows and a
// record without a territory code stay where they were; a territory that
// is to hold none loses its rows in both tables.
TEST(AllTerritoryRows, RowsOfAnotherVersionAreReplacedAndThoseOfATerritoryWithoutOneDropped) {
  const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(vfk)) GTEST_SKIP() << "no " << vfk;
  Built b(vfk);
  const std::string original = readBytes(b.bdp);
  const auto own = recordsOf(original, kAllBdpTable);
  // Another territory's record and one without a code ahead of the
  // territory's rows, and its rows once more after them.
  std::string other = own.front().second;
  other.replace(2, 6, "600001");
  const std::string bare = std::string("\0\0", 2) + own.front().second.substr(8);
  {
    std::string rows;
    for (const auto& [code, row] : own) rows += row;
    const auto count = static_cast<std::int32_t>(2 + 2 * own.size());
    platform::writeFileAtomic(platform::Location(b.bdp),
                              tableHeader(kAllBdpTable.lastField, count) + other + bare + rows + rows);
  }
  ASSERT_EQ(recordsOf(readBytes(b.bdp), kAllBdpTable).size(), 2 + 2 * own.size());
  const std::string opsub = readBytes(b.opsub);

  TablesAligned aligned = alignAllTerritoryTables(b.store.dataLocation(), newestOf(b.store));
  EXPECT_EQ(aligned.changed, std::vector<std::string>{"789160"});
  EXPECT_TRUE(aligned.unaligned.empty()) << aligned.why;
  auto after = recordsOf(readBytes(b.bdp), kAllBdpTable);
  ASSERT_EQ(after.size(), 2 + own.size());
  EXPECT_EQ(after[0].first, "600001");
  EXPECT_EQ(after[1].first, "");
  EXPECT_EQ(std::vector(after.begin() + 2, after.end()), own);
  EXPECT_EQ(readBytes(b.opsub), opsub) << "a table that agrees is not written";

  aligned = alignAllTerritoryTables(b.store.dataLocation(), {{"789160", "", std::nullopt}});
  EXPECT_EQ(aligned.changed, std::vector<std::string>{"789160"});
  after = recordsOf(readBytes(b.bdp), kAllBdpTable);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].first, "600001");
  EXPECT_EQ(after[1].first, "");
  EXPECT_TRUE(recordsOf(readBytes(b.opsub), kAllOpsubTable).empty());
}

// An older store's "tt.d06": its header names 33 fields, its first
// records have 31. Each record is read whole, with its own width, and
// where their 31 fields are all the version holds, the table agrees.
TEST(AllTerritoryRows, AnOlderStoresTableOf31FieldRecordsAheadOf33IsReadRecordByRecord) {
  const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(vfk)) GTEST_SKIP() << "no " << vfk;
  Built b(vfk);
  const auto own = recordsOf(readBytes(b.opsub), kAllOpsubTable);
  ASSERT_GT(own.size(), 4u);
  // The first three records written with their first 31 fields.
  std::string mixed = tableHeader(kAllOpsubTable.lastField, static_cast<std::int32_t>(own.size()));
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (i >= 3) {
      mixed += own[i].second;
      continue;
    }
    const std::string alone = tableHeader(32, 1) + own[i].second;
    AllTerritoryRecords one(alone, kAllOpsubTable, platform::Location("t"), false);
    ASSERT_TRUE(one.next());
    std::string cut;
    appendTableRecord(cut, one.fields(), one.whole(), 30);
    mixed += cut;
  }
  AllTerritoryRecords r(mixed, kAllOpsubTable, platform::Location("t"), true);
  std::size_t n = 0;
  while (r.next()) {
    EXPECT_EQ(r.code(), "789160") << n;
    EXPECT_EQ(r.fields().size(), n < 3 ? 31u : 33u) << n;
    ++n;
  }
  EXPECT_EQ(n, own.size());
}

}  // namespace
}  // namespace velan::store
