// The named columns against the "&B" headers of exchange files: for every
// block that the store keeps, each header field stands at the column that
// bears its name, and the lists name no field twice. A renamed, moved or
// new field in a block makes this fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

#include "store/columns.h"
#include "store/result_columns.h"
#include "store/store_layout.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

// Field names of every "&B" header of a file, by block name.
std::map<std::string, std::vector<std::string>> headers(const fs::path& file) {
  std::map<std::string, std::vector<std::string>> out;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("&B", 0) != 0) continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::vector<std::string> items;
    std::size_t start = 2;
    while (start <= line.size()) {
      const std::size_t end = std::min(line.find(';', start), line.size());
      items.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    std::vector<std::string> fields;
    for (std::size_t i = 1; i < items.size(); ++i) fields.push_back(items[i].substr(0, items[i].find(' ')));
    out[items[0]] = fields;
  }
  return out;
}

// Every stored block of the file holds its fields where the names say.
void expectHeadersMatch(const fs::path& file) {
  const auto h = headers(file);
  int checked = 0;
  for (int n = 1; n <= kTableCount; ++n) {
    const std::string name(tableName(n));
    const auto it = h.find(name);
    if (it == h.end()) continue;
    const auto names = col::columnNames(n);
    const std::vector<std::string>& fields = it->second;
    EXPECT_LE(fields.size(), names.size()) << name << " has fields that the store does not name";
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i)
      EXPECT_EQ(fields[i], names[i]) << name << " column " << i;
    ++checked;
  }
  EXPECT_GE(checked, 14) << file;
}

TEST(ColumnNames, EveryTableNamesEachFieldOnce) {
  for (int n = 1; n <= kTableCount; ++n) {
    const auto names = col::columnNames(n);
    ASSERT_FALSE(names.empty()) << tableName(n);
    std::set<std::string_view> seen(names.begin(), names.end());
    EXPECT_EQ(seen.size(), names.size()) << tableName(n);
  }
  EXPECT_TRUE(col::columnNames(0).empty());
  EXPECT_TRUE(col::columnNames(kTableCount + 1).empty());
}

TEST(ColumnNames, IndexesAndNamesComeFromOneList) {
  EXPECT_EQ(col::PAR::kNames[col::PAR::KMENOVE_CISLO_PAR], "KMENOVE_CISLO_PAR");
  EXPECT_EQ(col::PAR::CISLO_LV, col::PAR::TEL_ID);
  EXPECT_EQ(col::PAR::TEL_ID, 24);
  EXPECT_EQ(col::OPSUB::PSC, 30);
  EXPECT_EQ(col::TYPRAV::SEKCE, 8);
  EXPECT_EQ(col::JPV::RADEK_OPSUB_K, 17);
  // Result tables: the widths the routines document.
  EXPECT_EQ(res::UV::kCount, 12);
  EXPECT_EQ(res::ObOrg::kCount, 7);
  EXPECT_EQ(res::Par::kCount, 19);
  EXPECT_EQ(res::D::kCount, 14);
  EXPECT_EQ(res::C::kCount, 16);
  EXPECT_EQ(res::E::kCount, 11);
  EXPECT_EQ(res::Bo::kCount, 9);
}

class ColumnHeaders : public ::testing::TestWithParam<vfkgen::Format> {};

TEST_P(ColumnHeaders, GeneratedFileHeadersStandWhereTheNamesSay) {
  const velan::testing::TempFolder tmp("velan-columns-");
  vfkgen::Options o;
  o.out = (tmp.path() / "gen.vfk").string();
  o.territories = 1;
  o.parcels = 20;
  o.format = GetParam();
  vfkgen::generate(o);
  expectHeadersMatch(o.out);
}

INSTANTIATE_TEST_SUITE_P(Formats, ColumnHeaders, ::testing::Values(vfkgen::Format::V32, vfkgen::Format::V60),
                         [](const auto& info) { return info.param == vfkgen::Format::V32 ? "V32" : "V60"; });

TEST(ColumnHeaders, RealFileHeadersStandWhereTheNamesSay) {
  const fs::path file = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(file)) GTEST_SKIP() << "no real exchange file at " << file;
  expectHeadersMatch(file);
}

}  // namespace
}  // namespace velan::store
