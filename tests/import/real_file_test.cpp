// The real exchange file of the shared folder (format 6.0, UTF-8, text IDs).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "platform/text.h"
#include "support/vfk_lines_testing.h"

namespace velan::import {
namespace {

namespace fs = std::filesystem;

const fs::path kFile = fs::path(VELAN_SHARED_VFK) / "789160.vfk";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// An independent, plain splitter of a data line.
using velan::testing::splitVfkLine;

class RealFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists(kFile)) return;
    progress_ = new HeadlessProgress(nullptr, false);
    protocol_ = new MemoryProtocol;
    data_ = readVfkFile(kFile, *progress_, *protocol_).release();
  }
  static void TearDownTestSuite() {
    delete data_;
    delete protocol_;
    delete progress_;
  }
  void SetUp() override {
    if (!data_) GTEST_SKIP() << "789160.vfk not present";
  }
  static HeadlessProgress* progress_;
  static MemoryProtocol* protocol_;
  static VfkData* data_;
};

HeadlessProgress* RealFile::progress_ = nullptr;
MemoryProtocol* RealFile::protocol_ = nullptr;
VfkData* RealFile::data_ = nullptr;

TEST_F(RealFile, HeaderAndCounts) {
  EXPECT_EQ(data_->encoding(), VfkEncoding::Utf8);
  EXPECT_EQ(data_->formatVersion(), "6.0");
  // "&HPLATNOST" stands after "&HVYTVORENO" and wins.
  EXPECT_EQ(data_->versionId(), "211105");
  EXPECT_EQ(data_->territoryFilter(), "789160");

  // Count the data lines of each known block in the file itself.
  std::map<std::string, std::size_t> lines;
  std::istringstream in(readAll(kFile));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("&D", 0) != 0) continue;
    lines[line.substr(2, line.find(';') - 2)]++;
  }
  for (int b = 1; b <= block::kCount; ++b) {
    const std::string name(kBlockNames[static_cast<std::size_t>(b)]);
    SCOPED_TRACE(name);
    // KATUZE also lists neighbouring territories; the header's list keeps
    // only the file's own territory.
    const std::size_t expected = b == block::KATUZE ? 1 : lines[name];
    EXPECT_EQ(data_->block(b).size(), expected);
  }
  // Known figures of the file.
  EXPECT_EQ(data_->block(block::PAR).size(), 144u);
  EXPECT_EQ(data_->block(block::OPSUB).size(), 23u);
  EXPECT_EQ(data_->block(block::VLA).size(), 24u);
  EXPECT_EQ(data_->block(block::OBCE).size(), 3u);
}

TEST_F(RealFile, SampleFieldsAgreeWithTheFile) {
  std::map<std::string, std::vector<std::string>> byBlock;
  std::istringstream in(readAll(kFile));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("&D", 0) == 0) byBlock[line.substr(2, line.find(';') - 2)].push_back(line);
  }
  std::size_t compared = 0;
  for (int b = 1; b <= block::kCount; ++b) {
    if (b == block::KATUZE) continue;
    const VfkBlock& blk = data_->block(b);
    const auto& lines = byBlock[blk.name()];
    ASSERT_EQ(lines.size(), blk.size()) << blk.name();
    for (std::size_t r : {std::size_t{0}, blk.size() / 2, blk.size() - 1}) {
      if (r >= blk.size()) continue;
      const auto fields = splitVfkLine(lines[r]);
      const auto rec = blk.record(r);
      ASSERT_EQ(fields.size(), blk.fields().size()) << lines[r];
      for (std::size_t c = 0; c < fields.size(); ++c) {
        std::string expected = fields[c].first;
        switch (blk.fields()[c].kind) {
          case FieldKind::Date:
            expected = expected.substr(0, 10);
            break;
          case FieldKind::Text:
            for (char& ch : expected)
              if (ch == '"' || ch == ';') ch = ' ';
            break;
          case FieldKind::Number:
            break;
        }
        EXPECT_EQ(rec[c], expected) << blk.name() << " record " << r << " field " << blk.fields()[c].name;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 500u);
  // Czech letters.
  EXPECT_EQ(data_->block(block::KATUZE).field(0, "NAZEV"), "Saladín");
  EXPECT_EQ(data_->block(block::RIZENI).field(0, "STAV"), "Řízení ukončeno");
  EXPECT_EQ(data_->block(block::OBCE).field(0, "NAZEV"), "Záblatí");
  std::string stored;
  data_->block(block::KATUZE).appendStored(0, 2, stored);
  EXPECT_EQ(stored, platform::utf8ToCp1250("Saladín"));
  // The code lists are in code page 1250.
  EXPECT_NE(data_->codeListText().find(platform::utf8ToCp1250("\"Svěřenský správce\"")), std::string::npos);
  EXPECT_TRUE(platform::isValidUtf8(platform::cp1250ToUtf8(data_->codeListText())));
  EXPECT_EQ(data_->codeListText().find("\xC5"), std::string::npos);  // no UTF-8 lead bytes of Czech letters
}

TEST_F(RealFile, TextIdsLinkExactly) {
  // Every ownership names a subject of the file through its text ID.
  const VfkBlock& vla = data_->block(block::VLA);
  const VfkBlock& opsub = data_->block(block::OPSUB);
  const KeyIndex subjects(opsub.keys(0));
  for (std::size_t r = 0; r < vla.size(); ++r) {
    const std::uint32_t s = subjects.find(vla.key(r, 7));
    ASSERT_NE(s, KeyIndex::npos) << "VLA " << r;
    EXPECT_EQ(opsub.field(s, 0), vla.field(r, 7));
  }
  // Text IDs are not numbers.
  EXPECT_TRUE(opsub.keys(0)[0] & kTextKeyBit);
}

TEST_F(RealFile, OneTerritoryTakesEverything) {
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  TerritorySplit split(*data_, progress, protocol);
  ASSERT_EQ(split.territories().size(), 1u);
  EXPECT_EQ(split.territories()[0].codeText, "789160");
  EXPECT_EQ(split.territories()[0].name, "Saladín");
  for (int b = 1; b <= 14; ++b) EXPECT_EQ(split.records(0, b).size(), data_->block(b).size()) << b;
  // Parcels carry their territory.
  EXPECT_EQ(split.territoryList(block::PAR, 0), "789160");
  // Subjects owning in the territory got it along their ownership.
  const VfkBlock& opsub = data_->block(block::OPSUB);
  std::size_t withTerritory = 0;
  for (std::uint32_t r = 0; r < opsub.size(); ++r) withTerritory += split.territoryList(block::OPSUB, r) == "789160";
  EXPECT_GT(withTerritory, opsub.size() / 2);
}

TEST_F(RealFile, EditedHeadersAreReadByTheirNames) {
  // The file edited as a user might: two PAR fields in the other order, and
  // a PAR field the import reads left out.
  const std::string file = readAll(kFile);
  const std::size_t stem = test::headerItem(file, "PAR", "KMENOVE_CISLO_PAR"),
                    area = test::headerItem(file, "PAR", "VYMERA_PARCELY");
  ASSERT_NE(stem, std::string::npos);
  const auto swapped = readVfkBytes(
      test::editBlock(file, "PAR", [&](std::vector<std::string>& items) { std::swap(items[stem], items[area]); }),
      "789160.vfk", *progress_, *protocol_);
  EXPECT_EQ(swapped->block(block::PAR).table(), data_->block(block::PAR).table());
  const std::string refused = test::refusalOf(test::withoutField(file, "PAR", "TEL_ID"));
  EXPECT_NE(refused.find("Datový blok PAR"), std::string::npos) << refused;
  EXPECT_NE(refused.find("TEL_ID"), std::string::npos) << refused;
}

}  // namespace
}  // namespace velan::import
