#include <gtest/gtest.h>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "platform/text.h"

namespace velan::import {
namespace {

struct Split {
  HeadlessProgress progress{nullptr, true};
  MemoryProtocol protocol;
  std::unique_ptr<VfkData> data;
  std::unique_ptr<TerritorySplit> split;

  explicit Split(const std::string& utf8) {
    data = readVfkBytes(platform::utf8ToCp1250(utf8), "t.vfk", progress, protocol);
    split = std::make_unique<TerritorySplit>(*data, progress, protocol);
  }
  // IDs (field 0) of the records of a block in a territory, joined by ",".
  std::string ids(std::size_t territory, int b) const {
    std::string s;
    for (std::uint32_t r : split->records(territory, b)) s += (s.empty() ? "" : ",") + data->block(b).field(r, 0);
    return s;
  }
  std::string list(int b, std::uint32_t r) const { return split->territoryList(b, r); }
};

TEST(TerritorySplit, RecordsFollowTheirKeys) {
  Split s(test::twoTerritoryFile());
  const auto& t = s.split->territories();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].codeText, "100001");
  EXPECT_EQ(t[0].name, "Alfa");
  EXPECT_EQ(t[1].codeText, "100002");
  EXPECT_EQ(s.split->territoryIndex("100002"), 1u);
  EXPECT_EQ(s.split->territoryIndex("999999"), TerritorySplit::npos);
  constexpr std::size_t A = 0, B = 1;

  // Proceedings take the territories of their RIZKU rows, in row order, each once.
  EXPECT_EQ(s.list(block::RIZENI, 2), "100001;100002");
  EXPECT_EQ(s.list(block::RIZENI, 3), "");
  EXPECT_EQ(s.ids(A, block::RIZENI), "1,3,4");
  EXPECT_EQ(s.ids(B, block::RIZENI), "2,3,4");
  // Parcels by their own code; one of a territory outside the import goes nowhere.
  // IDs 2^53 and 2^53 + 1 must not meet.
  EXPECT_EQ(s.ids(A, block::PAR), "9007199254740992");
  EXPECT_EQ(s.ids(B, block::PAR), "9007199254740993");
  EXPECT_EQ(s.ids(A, block::BDP).size(), 0u);  // BDP has no ID field: check by records
  EXPECT_EQ(s.split->records(A, block::BDP), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(s.split->records(B, block::BDP), (std::vector<std::uint32_t>{1, 2}));
  // Buildings by their proceeding; one whose proceeding is missing goes everywhere.
  EXPECT_EQ(s.ids(A, block::BUD), "50,60,70");
  EXPECT_EQ(s.ids(B, block::BUD), "60,70");
  EXPECT_EQ(s.ids(A, block::JED), "61");
  EXPECT_EQ(s.ids(B, block::JED), "61");
  EXPECT_EQ(s.ids(B, block::RZO), "40");
  EXPECT_EQ(s.ids(A, block::RZO), "");
  EXPECT_EQ(s.ids(A, block::OBJRIZ), "30");
  EXPECT_EQ(s.ids(B, block::OBJRIZ), "30");
  // Title deeds and ownership.
  EXPECT_EQ(s.ids(A, block::TEL), "10");
  EXPECT_EQ(s.ids(B, block::VLA), "1001,1003");
  // Subjects: through ownership, proceedings, rights and the spouses' joint
  // ownership (X3 owns in Beta and is a partner of SJM1 in Alfa); X7 is
  // linked to nothing and belongs everywhere.
  EXPECT_EQ(s.ids(A, block::OPSUB), "X1,SJM1,X3,X4,X7");
  EXPECT_EQ(s.ids(B, block::OPSUB), "X2,X3,X5,X6,X7");
  EXPECT_EQ(s.list(block::OPSUB, 3), "100002;100001");
  EXPECT_EQ(s.list(block::OPSUB, 7), "");
  EXPECT_EQ(s.ids(B, block::JPV), "5000");
  // Documents and what hangs on them.
  EXPECT_EQ(s.ids(A, block::LISTIN), "800,801");
  EXPECT_EQ(s.ids(B, block::LISTIN), "801");
  EXPECT_EQ(s.ids(A, block::LDU), "800");
  EXPECT_EQ(s.ids(B, block::LDU), "");
  EXPECT_EQ(s.ids(B, block::RL), "900");
  // Blocks that are not split give every record.
  EXPECT_EQ(s.split->records(A, block::RIZKU).size(), 5u);
  EXPECT_EQ(s.split->records(B, block::MAPLIS).size(), 1u);
}

TEST(TerritorySplit, ProtocolAndProgress) {
  Split s(test::twoTerritoryFile());
  std::vector<std::string> phase2(s.protocol.lines().begin() + 19, s.protocol.lines().end());
  const std::vector<std::string> expected = {
      "\"Tabulka\",13,\" pocet pol. \",4,\" neurceno KU: \",1,\"nasob. KU\",1",
      "\"Mat 14 DemulKU - Pocet radku s KU: 1 nasobne KU: 1 Pocet radku: 1\"",
      "\" neurceno KU: \",0",
      "\"Tabulka\",2,\" pocet pol. \",3,\" neurceno KU: \",1,\"nasob. KU\",1",
      "\"Mat 4 DemulKU - Pocet radku s KU: 1 nasobne KU: 1 Pocet radku: 1\"",
      "\" neurceno KU: \",0",
      "\"Tabulka\",8,\" pocet pol. \",2,\" neurceno KU: \",0,\"nasob. KU\",0",
      "\"Tabulka\",7,\" pocet pol. \",4,\" neurceno KU: \",0,\"nasob. KU\",0",
      "\"Tabulka\",1,\" pocet pol. \",3,\" neurceno KU: \",0,\"nasob. KU\",0",
      "\"Tabulka\",9,\" pocet pol. \",1,\" neurceno KU: \",0,\"nasob. KU\",0",
      "\"Tabulka\",6,\" pocet pol. \",8,\" neurceno KU: \",1,\"nasob. KU\",1",
      "\"Tabulka\",10,\" pocet pol. \",2,\" neurceno KU: \",1,\"nasob. KU\",0",
  };
  EXPECT_EQ(phase2, expected);
  EXPECT_EQ(s.progress.label1(), "Fáze 2 - třídění dat podle katastrálních území");
  // Every line of the file has been summed up: the lower bar ends full.
  EXPECT_GT(s.progress.bar2(), 60.0);
}

TEST(TerritorySplit, MissingOptionalBlocksAreEmpty) {
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  VfkReadOptions o;
  o.askContinue = [](std::string_view, std::string_view) { return true; };
  auto data = readVfkBytes(platform::utf8ToCp1250(test::twoTerritoryFile({"JED", "OBJRIZ", "LDU", "BDP"})), "t.vfk",
                           progress, protocol, o);
  TerritorySplit split(*data, progress, protocol);
  for (int b : {block::JED, block::OBJRIZ, block::LDU, block::BDP}) {
    EXPECT_TRUE(split.records(0, b).empty());
    EXPECT_EQ(data->block(b).table().recordCount(), 0);
  }
  EXPECT_EQ(split.records(0, block::PAR).size(), 1u);
}

TEST(TerritorySplit, ManyTerritories) {
  // 251 territories (two groups of 250 in the protocol), one parcel each and
  // one subject without any link.
  std::string f = "&HVYTVORENO;\"01.01.2020\"\r\n";
  f += test::header("KATUZE", 3, {{0, "KOD N6"}, {2, "NAZEV T48"}});
  for (int i = 0; i < 251; ++i) f += test::data("KATUZE", 3, {{0, std::to_string(600000 + i)}, {2, "\"K\""}});
  f += test::header("PAR", 27, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}});
  for (int i = 0; i < 251; ++i)
    f += test::data("PAR", 27, {{0, std::to_string(i + 1)}, {9, std::to_string(600000 + i)}});
  f += test::header("OPSUB", 31, {{0, "ID T255"}}) + test::data("OPSUB", 31, {{0, "\"S\""}});
  for (const char* b : {"BUD", "RZO", "BDP", "VLA", "TEL", "JPV", "LISTIN", "LDU", "RL", "RIZENI", "RIZKU", "MAPLIS",
                        "OBCE", "OKRESY"})
    f += test::header(b, 20, {}) + test::data(b, 20, {{0, "1"}});
  f += "&K\r\n";
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  auto data = readVfkBytes(f, "t.vfk", progress, protocol);
  TerritorySplit split(*data, progress, protocol);
  ASSERT_EQ(split.territories().size(), 251u);
  for (std::size_t t = 0; t < 251; ++t) {
    ASSERT_EQ(split.records(t, block::PAR), std::vector<std::uint32_t>{static_cast<std::uint32_t>(t)});
    ASSERT_EQ(split.records(t, block::OPSUB).size(), 1u);
  }
}

TEST(PridejDoSeznamu, UnionOfLists) {
  const struct {
    std::string list, item, result;
  } cases[] = {
      {"1;12", "2", "1;12;2"}, {"1;12", "12;3", "1;12;3"}, {"", "5", "5"},         {"5", "", "5"},
      {"a;B", "b", "a;B"},     {"", "1;1;2", "1;2"},       {"1", "01", "1;01"},
  };
  for (const auto& c : cases) {
    std::string l = c.list;
    pridejDoSeznamu(l, c.item);
    EXPECT_EQ(l, c.result) << c.list << " + " << c.item;
  }
}

TEST(KeyPool, ExactIds) {
  KeyPool pool;
  EXPECT_EQ(pool.key(""), kNoKey);
  EXPECT_EQ(pool.key("0"), kNoKey);
  EXPECT_EQ(pool.key("-5"), kNoKey);
  EXPECT_EQ(pool.key("007"), 7u);
  EXPECT_NE(pool.key("9007199254740993"), pool.key("9007199254740992"));
  // Numbers beyond 62 bits stay exact as text, leading zeros aside.
  const KeyValue big = pool.key("123456789012345678901234567890");
  EXPECT_TRUE(big & kTextKeyBit);
  EXPECT_EQ(pool.key("0123456789012345678901234567890"), big);
  EXPECT_NE(pool.key("123456789012345678901234567891"), big);
  const KeyValue text = pool.key("VGv/Ox3c+Wu");
  EXPECT_EQ(pool.find("VGv/Ox3c+Wu"), text);
  EXPECT_EQ(pool.find("VGv/Ox3c+WU"), kNoKey);
  EXPECT_EQ(pool.text(text), "VGv/Ox3c+Wu");
  EXPECT_EQ(pool.text(7), "7");
  const std::vector<KeyValue> keys = {5, 3, kNoKey, 3, text};
  KeyIndex index(keys);
  EXPECT_EQ(index.find(3), 1u);
  EXPECT_EQ(index.find(text), 4u);
  EXPECT_EQ(index.find(4), KeyIndex::npos);
  EXPECT_EQ(index.find(kNoKey), KeyIndex::npos);
}

}  // namespace
}  // namespace velan::import
