// Query files whose section index is lost, read by the walk from their
// start: a file that lost a whole section written only for a territory with
// rows of it is refused when a row it still holds names that section; one
// whose territory has no such rows loads as it loads with its index.
#include "store/lacking_sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/vfk_fixture.h"
#include "platform/atomic.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "store/table_set.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

// Sections written only for a territory that has rows of them.
const std::vector<int> kOptional = {table_no::JED, table_no::BDP,    table_no::OPSUB, table_no::TEL,
                                    table_no::RL,  table_no::RIZENI, table_no::OBJRIZ};

// One version of a territory of a built store: its files and sections.
struct Version {
  testing::BuiltStore built;
  std::int64_t code = 0;
  fs::path query, index;
  std::string bytes;
  std::map<int, std::string> sections;  // code -> code word and block, in file order by position
  std::vector<int> order;               // codes in file order

  Version(testing::BuiltStore b, std::int64_t territory) : built(std::move(b)), code(territory) {
    query = queryFilePath(built.dataLocation(), code, built.version).path();
    index = sectionIndexPath(built.dataLocation(), code, built.version).path();
    bytes = platform::readFile(velan::platform::Location(query));
    for (const SectionSpan& s : sectionSpans(bytes, readSectionIndex(velan::platform::Location(index)))) {
      sections[s.code] = bytes.substr(s.block - 4, s.end - s.block + 4);
      order.push_back(s.code);
    }
  }
  // The file without the section `gone` (0: whole).
  std::string without(int gone) const {
    std::string out;
    for (int c : order)
      if (c != gone) out += sections.at(c);
    return out;
  }
  StoreSite site() const { return {built.root, built.root}; }
};

// Every table of set 1 and set 2 (two-version mode) as the loader gives them.
struct Loaded {
  TableSet sets[2];
  explicit Loaded(const Version& v) {
    for (int n : {1, 2}) NactiVerziKU(sets[n - 1], n, v.code, v.built.version, true, v.site());
  }
  void expectSame(const Loaded& other, const std::string& what) const {
    for (int n = 0; n < 2; ++n)
      for (int c = 1; c <= kLastSectionCode; ++c) EXPECT_EQ(sets[n].table(c), other.sets[n].table(c)) << what << " " << c;
  }
};

// The message that refuses the load (sets 1 and 2 the same); empty when it loads.
std::string refusal(const Version& v) {
  std::string said;
  for (int n : {1, 2}) {
    TableSet s;
    try {
      NactiVerziKU(s, n, v.code, v.built.version, true, v.site());
    } catch (const TableError& e) {
      EXPECT_TRUE(s.empty());
      if (n == 2) {
        EXPECT_EQ(e.what(), said);
      }
      said = e.what();
    }
  }
  return said;
}

TEST(LackingSections, AGeneratedFileThatLostAWholeSectionIsRefusedWhenItsRowsNameIt) {
  const velan::testing::TempFolder dir;
  vfkgen::Options o;
  o.out = (dir.path() / "gen.vfk").string();
  o.territories = 1;
  o.parcels = 300;
  o.seed = 5;
  o.realMix = true;
  vfkgen::generate(o);
  auto built = testing::buildStoreFromVfk(o.out, dir.path() / "root");
  const Version v(built, built.territories.at(0));
  for (int c : kOptional) ASSERT_TRUE(v.sections.count(c)) << "the generated territory has section " << c;
  const Loaded withIndex(v);

  fs::remove(v.index);
  // Whole, it loads the same without its index.
  Loaded(v).expectSame(withIndex, "whole");

  const std::string damaged = "Soubor " + v.query.string() + " je poškozen: chybí v něm sekce ";
  struct Case {
    int gone;
    std::string named;  // what the message names: the lacking section and the section that names it
  };
  const Case cases[] = {
      {table_no::JED, "JED, na kterou odkazuje řádek "},    {table_no::BDP, "BDP, na kterou odkazuje řádek "},
      {table_no::OPSUB, "OPSUB, na kterou odkazuje řádek "}, {table_no::TEL, "TEL, na kterou odkazuje řádek "},
      {table_no::RL, "RL, na kterou odkazuje řádek "},       {table_no::RIZENI, "RIZENI, na kterou odkazuje řádek "},
  };
  for (const Case& c : cases) {
    platform::writeFileAtomic(velan::platform::Location(v.query), v.without(c.gone));
    const std::string said = refusal(v);
    EXPECT_EQ(said.rfind(damaged + c.named, 0), 0u) << c.gone << ": " << said;
    EXPECT_TRUE(said.ends_with(".")) << said;
    // The statistics of the database read the same file.
    if (c.gone == table_no::TEL) {
      TableSet s;
      EXPECT_THROW(NactiVerziStat(s, velan::platform::Location(v.query)), TableError);
    }
  }
  // Nothing that another section holds comes from the objects of
  // proceedings: a file without them is one of a territory without them.
  platform::writeFileAtomic(velan::platform::Location(v.query), v.without(table_no::OBJRIZ));
  EXPECT_EQ(refusal(v), "");

  // With its index, the checks stay those of the index.
  platform::writeFileAtomic(velan::platform::Location(v.query), v.bytes);
  Loaded(v).expectSame(withIndex, "whole again");
}

TEST(LackingSections, AFileOfATerritoryWithoutRowsOfASectionLoadsWithoutItsIndex) {
  const velan::testing::TempFolder dir;
  const fs::path vfk = dir.path() / "dva.vfk";
  platform::writeFileAtomic(velan::platform::Location(vfk), platform::utf8ToCp1250(import::test::twoTerritoryFile()));
  const auto built = testing::buildStoreFromVfk(vfk, dir.path() / "root");
  int lacking = 0;
  for (std::int64_t code : built.territories) {
    const Version v(built, code);
    for (int c : kOptional) lacking += v.sections.count(c) == 0;
    const Loaded withIndex(v);
    fs::remove(v.index);
    Loaded(v).expectSame(withIndex, std::to_string(code));
  }
  EXPECT_GT(lacking, 0) << "no territory of the file lacks a section";
}

}  // namespace
}  // namespace velan::store
