#include "platform/workbook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/zip_archive.h"

using namespace velan::platform;
namespace fs = std::filesystem;

namespace {

fs::path tempDir() {
  const fs::path d = fs::temp_directory_path() / ("velan-workbook-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Workbook, WrittenTextCellsReadBackExactly) {
  const fs::path file = tempDir() / "cells.xlsx";
  WorkbookWriter w;
  const std::vector<std::string> texts = {"Parcela", "12/3", "+a", "=1+1", "  mezery  ", "Čestmír Ňůžek & <spol.>",
                                          "", "1.5.2009", "007"};
  for (std::size_t i = 0; i < texts.size(); ++i) w.setText(static_cast<int>(i), 0, texts[i]);
  w.setNumber(9, 0, 123);
  w.setNumber(10, 0, 2.5);
  w.setText(11, 1, "B only");
  ASSERT_TRUE(w.save(file)) << w.error();

  const ColumnRead r = readFirstColumn(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.kind, WorkbookKind::Xlsx);
  ASSERT_EQ(r.values.size(), 12u);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(r.values[i], texts[i]) << i;
  EXPECT_EQ(r.values[9], "123");
  EXPECT_EQ(r.values[10], "2.5");
  EXPECT_EQ(r.values[11], "") << "the last row counts though its column A is empty";

  // The texts are typed text cells, never numbers or formulas.
  const ZipArchive zip(readBytes(file));
  ASSERT_TRUE(zip.ok());
  const auto sheet = zip.read("xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->find("<f>"), std::string::npos);
  EXPECT_NE(sheet->find("t=\"inlineStr\"><is><t>12/3</t>"), std::string::npos);
}

TEST(Workbook, FailedSaveSaysSoAndLeavesNoFile) {
  const fs::path file = tempDir() / "missing-folder" / "x.xlsx";
  WorkbookWriter w;
  w.setText(0, 0, "a");
  EXPECT_FALSE(w.save(file));
  EXPECT_NE(w.error().find("se nepodařilo uložit"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_empty(file.parent_path().parent_path()) || !fs::exists(file.parent_path()));

  WorkbookWriter tooWide;
  tooWide.setText(0, 20000, "a");
  const fs::path f2 = tempDir() / "wide.xlsx";
  EXPECT_FALSE(tooWide.save(f2));
  EXPECT_FALSE(fs::exists(f2));
}

TEST(Workbook, KindIsRecognisedByContentNotName) {
  const fs::path d = tempDir();
  WorkbookWriter w;
  w.setText(0, 0, "x");
  ASSERT_TRUE(w.save(d / "named.txt"));
  EXPECT_EQ(readFirstColumn(d / "named.txt").kind, WorkbookKind::Xlsx);
  writeBytes(d / "list.xls", "12\r\nst.5\r\n\r\nPK12\r\n");
  const ColumnRead t = readFirstColumn(d / "list.xls");
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.kind, WorkbookKind::Text);
  EXPECT_EQ(t.values, (std::vector<std::string>{"12", "st.5", "", "PK12"}));
  EXPECT_EQ(detectWorkbookKind(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), WorkbookKind::Xls);
}

TEST(Workbook, TextFilesAreCodePage1250UnlessUtf8) {
  const fs::path d = tempDir();
  writeBytes(d / "cp.txt", "\x8A\x9D\xE8\r\n");  // Šťč in code page 1250
  EXPECT_EQ(readFirstColumn(d / "cp.txt").values, (std::vector<std::string>{"Šťč"}));
  writeBytes(d / "u.txt", "\xEF\xBB\xBFŠťč\n12\n");
  EXPECT_EQ(readFirstColumn(d / "u.txt").values, (std::vector<std::string>{"Šťč", "12"}));
  const ColumnRead missing = readFirstColumn(d / "none.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("none.txt"), std::string::npos);
}

TEST(Workbook, DamagedWorkbooksGiveAnErrorNotACrash) {
  const fs::path d = tempDir();
  WorkbookWriter w;
  for (int i = 0; i < 200; ++i) w.setText(i, 0, "row " + std::to_string(i));
  ASSERT_TRUE(w.save(d / "good.xlsx"));
  const std::string good = readBytes(d / "good.xlsx");
  // Cut, and with bytes flipped in the middle: each either reads or fails cleanly.
  for (std::size_t cut : {std::size_t{4}, std::size_t{30}, good.size() / 2, good.size() - 10}) {
    writeBytes(d / "cut.xlsx", good.substr(0, cut));
    const ColumnRead r = readFirstColumn(d / "cut.xlsx");
    EXPECT_FALSE(r.ok && r.kind == WorkbookKind::Xlsx && !r.values.empty() && r.values[0] != "row 0") << cut;
  }
  std::string flipped = good;
  for (std::size_t i = flipped.size() / 3; i < flipped.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  writeBytes(d / "flip.xlsx", flipped);
  const ColumnRead f = readFirstColumn(d / "flip.xlsx");
  if (!f.ok) {
    EXPECT_FALSE(f.error.empty());
  }
  writeBytes(d / "bad.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'));
  const ColumnRead x = readFirstColumn(d / "bad.xls");
  EXPECT_FALSE(x.ok);
  EXPECT_EQ(x.kind, WorkbookKind::Xls);
}

TEST(Workbook, ReadsXlsWorkbooks) {
  const fs::path fixture = fs::path(VELAN_SOURCE_DIR) / "tests/platform/data/parcely.xls";
  if (!fs::exists(fixture)) GTEST_SKIP() << "no .xls sample";
  const ColumnRead r = readFirstColumn(fixture);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.kind, WorkbookKind::Xls);
  ASSERT_GE(r.values.size(), 4u);
  EXPECT_EQ(r.values[0], "Parcela");
  EXPECT_EQ(r.values[1], "123");
  EXPECT_EQ(r.values[2], "st.45/2");
  EXPECT_EQ(r.values[3], "Čejč");
}

TEST(Workbook, NumberTexts) {
  EXPECT_EQ(numberText(123), "123");
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(0.1), "0.1");
  EXPECT_EQ(numberText(1e20), "1e+20");
}
