#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "platform/dialogs_fake.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/codelists.h"
#include "support/change_time.h"
#include "support/scoped_hook.h"
#include "support/temp_folder.h"

namespace velan::import {
namespace {

using test::data;
using test::header;
using test::twoTerritoryFile;
namespace fs = std::filesystem;

struct Reading {
  HeadlessProgress progress;
  MemoryProtocol protocol;
  std::unique_ptr<VfkData> data;
  std::vector<std::string> asked;

  // Reads UTF-8 test text written out in the encoding the header names.
  void read(const std::string& bytes, bool continueWithout = false, std::size_t maxLine = std::size_t{64} << 20) {
    VfkReadOptions o;
    o.maxLineBytes = maxLine;
    o.askContinue = [&, continueWithout](std::string_view title, std::string_view text) {
      asked.push_back(std::string(title) + "|" + std::string(text));
      return continueWithout;
    };
    data = readVfkBytes(bytes, "test.vfk", progress, protocol, o);
  }
};

std::string cp1250(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

// The message of a refused file.
std::string refusal(const std::string& bytes, std::size_t maxLine = std::size_t{64} << 20) {
  Reading r;
  try {
    r.read(bytes, false, maxLine);
  } catch (const VfkError& e) {
    EXPECT_EQ(e.title(), "Chyba importního souboru .VFK");
    return e.what();
  }
  ADD_FAILURE() << "file accepted";
  return {};
}

// A file of two territories with one extra block inserted before "&K".
std::string withBlock(const std::string& blockText, const std::string& headerLines = {}) {
  std::string s = cp1250(twoTerritoryFile({}, headerLines));
  s.insert(s.size() - 4, blockText);
  return s;
}

TEST(VfkReader, ReadsBlocksKeysAndProtocol) {
  Reading r;
  r.read(cp1250(twoTerritoryFile()));
  const VfkData& d = *r.data;
  EXPECT_EQ(d.versionId(), "090314");
  EXPECT_EQ(d.formatVersion(), "3.2");
  EXPECT_EQ(d.encoding(), VfkEncoding::Cp1250);
  EXPECT_EQ(d.block(block::KATUZE).size(), 2u);
  EXPECT_EQ(d.block(block::OPSUB).size(), 8u);
  EXPECT_FALSE(d.block(block::TYPRAV).present());
  EXPECT_EQ(d.block(block::TYPRAV).size(), 0u);
  EXPECT_EQ(d.block(block::TYPRAV).lastField(), -1);
  // OPSUB of 31 fields is stored with 33, the two added ones empty.
  EXPECT_EQ(d.block(block::OPSUB).lastField(), 32);
  const auto rec = d.block(block::OPSUB).record(0);
  ASSERT_EQ(rec.size(), 33u);
  EXPECT_EQ(rec[14], "Šťastný Žluťoučký");
  EXPECT_EQ(rec[32], "");
  EXPECT_EQ(d.block(block::OPSUB).field(0, "NAZEV"), "Šťastný Žluťoučký");
  std::string stored;
  d.block(block::OPSUB).appendStored(0, 14, stored);
  EXPECT_EQ(stored, cp1250("Šťastný Žluťoučký"));
  // Exact keys: 2^53 and 2^53 + 1 stay two IDs.
  const auto parKeys = d.block(block::PAR).keys(0);
  ASSERT_EQ(parKeys.size(), 3u);
  EXPECT_NE(parKeys[0], parKeys[1]);
  EXPECT_EQ(parKeys[1], 9007199254740993ull);
  EXPECT_EQ(d.block(block::VLA).key(0, 7), d.block(block::OPSUB).key(0, 0));
  // One protocol record per known block, in file order.
  ASSERT_GE(r.protocol.lines().size(), 2u);
  EXPECT_EQ(r.protocol.lines()[0], "\"Datovy blok \",\"KATUZE\",2");
  EXPECT_EQ(r.protocol.lines()[1], "\"Datovy blok \",\"RIZENI\",4");
  EXPECT_EQ(r.protocol.lines().size(), 19u);  // 19 known blocks in the file
  // The code list went to cisel1.dat in code page 1250.
  EXPECT_EQ(d.codeListText(),
            cp1250("&HZAKONCENI;\"&K\"\r\n&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orná půda\"\r\n&K\r\n"));
  // The progress counted every line.
  EXPECT_EQ(r.progress.label1(), "Fáze 1 - čtení dat ze souboru test.vfk");
  EXPECT_EQ(r.progress.tableLines(block::RIZKU), 5);  // its 4 lines and the line that ends it
  EXPECT_TRUE(r.asked.empty());
}

// The end line "&K" ends the file: what follows it is not read, neither
// into the code list that ends the file nor as blocks of its own. Text
// there is noted in the protocol; blank lines and an end-of-file mark are
// not.
TEST(VfkReader, NothingAfterTheEndLineIsRead) {
  const std::string good = cp1250(twoTerritoryFile());
  Reading whole;
  whole.read(good);
  const auto endLine = static_cast<std::size_t>(std::count(good.begin(), good.end(), '\n'));
  const std::string note = "Za koncovým řádkem &K (řádek " + std::to_string(endLine) +
                           ") následuje další text (od řádku ";
  struct Case {
    std::string what, after;
    int noted;  // the first line of the text after the end line; 0: nothing noted
  };
  const Case cases[] = {
      {"a code-list line", cp1250("&DDRUPOZ;3;\"les\"\r\n"), 1},
      {"a code-list line without its line end", "&DDRUPOZ;3;\"x\"", 1},
      {"a block with a record", "&BTEL;ID N30;KATUZE_KOD N6\r\n&DTEL;999;100001\r\n&K\r\n", 1},
      {"a data line of a known block", "&DPAR;1\r\n", 1},
      {"text after blank lines", "\r\n  \r\n\r\nkonec\r\n", 4},
      {"blank lines", "\r\n \t\r\n\r\n", 0},
      {"an end-of-file mark", "\x1A", 0},
  };
  for (const Case& c : cases) {
    Reading r;
    r.read(good + c.after);
    EXPECT_EQ(r.data->codeListText(), whole.data->codeListText()) << c.what;
    for (int b = 1; b <= block::kCount; ++b)
      EXPECT_EQ(r.data->block(b).size(), whole.data->block(b).size()) << c.what << " " << b;
    std::vector<std::string> expected = whole.protocol.lines();
    if (c.noted > 0)
      expected.push_back(note + std::to_string(endLine + static_cast<std::size_t>(c.noted)) +
                         "); import jej vynechal.");
    EXPECT_EQ(r.protocol.lines(), expected) << c.what;
  }
}

TEST(VfkReader, FieldForms) {
  // Doubled quote, ";" inside a text, empty fields, date cut to 10 characters,
  // numeric run, continuation line, field after each read correctly. The
  // fields are stored in the store's column order whatever the header's
  // order; a field the store does not name (POZN) is not kept.
  const std::string block = header("CASOBC", 6,
                                   {{0, "KOD N6"}, {1, "NAZEV T48"}, {2, "PLATNOST_OD D"}, {3, "PLATNOST_DO T100"},
                                    {4, "OBCE_KOD N10"}, {5, "POZN T10"}}) +
                            "&DCASOBC;1;\"AB\"\"C\";\"01.06.2009 00:00:00\";\"a;b\";12.5x;\"z\"\r\n"
                            "&DCASOBC;2;\"\";\"\";\"\";;\"\"\r\n"
                            "&DCASOBC;3;\"první \xA4\r\npokračování\";\"01.02.2009\";\"x\";7;\"konec\"\r\n";
  Reading r;
  r.read(withBlock(cp1250(block)));
  const VfkBlock& b = r.data->block(block::CASOBC);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b.record(0), (std::vector<std::string>{"1", "12.5", "AB  C", "01.06.2009", "a b"}));
  EXPECT_EQ(b.record(1), (std::vector<std::string>{"2", "", "", "", ""}));
  EXPECT_EQ(b.record(2), (std::vector<std::string>{"3", "7", "první  pokračování", "01.02.2009", "x"}));
  EXPECT_EQ(b.lineNumber(2), b.lineNumber(1) + 1);
  const store::Table t = b.table();
  EXPECT_EQ(t.recordCount(), 3);
  EXPECT_EQ(t.at(store::col::CASOBC::NAZEV, 3), "první  pokračování");
}

TEST(VfkReader, StoredFormsWhateverTheOrderOfTheFieldsAndTheEncoding) {
  // Field as written -> stored form (UTF-8), per kind: long and short
  // numbers with and without a tail that is no number, dates with and
  // without a time of day, texts with letters, quotes and ";" before, inside
  // and after a word of eight bytes.
  const std::vector<std::pair<std::string, std::string>> numbers = {
      {"12345678901", "12345678901"}, {"12345678", "12345678"}, {"1234567890123456789012345", "1234567890123456789012345"},
      {"123456789x1", "123456789"},   {"12345678:5.5-1x", "12345678:5.5-1"}, {"1234567x", "1234567"},
      {"123456789012345x", "123456789012345"}, {"12.5x", "12.5"}, {"", ""}, {"x1", ""}, {"7", "7"},
      {"\"12345678901\"", "12345678901"}};
  const std::vector<std::pair<std::string, std::string>> dates = {
      {"\"10.05.2011 12:37:02\"", "10.05.2011"}, {"\"01.02.2009\"", "01.02.2009"}, {"\"\"", ""}, {"", ""},
      {"10.05.2011", "10.05.2011"}, {"\"29.02.2000 23:59:59\"", "29.02.2000"}};
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"\"Řízení ukončeno\"", "Řízení ukončeno"},
      {"\"a plain text longer than a word\"", "a plain text longer than a word"},
      {"\"AB\"\"C\"", "AB  C"}, {"\"a;b;c;d;e;f;g;h;i\"", "a b c d e f g h i"}, {"\"\"", ""},
      {"\"eight by\"", "eight by"}, {"\"a text of many words that ends in ž\"", "a text of many words that ends in ž"},
      {"\"12345678;\"", "12345678 "}, {"plain", "plain"}};
  // Fields of the file -> store columns of CASOBC: KOD, OBCE_KOD, NAZEV,
  // PLATNOST_OD, PLATNOST_DO; POZN and X are kept in no column.
  struct Layout {
    const char* what;
    std::vector<std::string> fields;  // "NAME TYPE"
  };
  const std::vector<Layout> layouts = {
      {"column order", {"KOD N10", "OBCE_KOD N30", "NAZEV T48", "PLATNOST_OD D", "PLATNOST_DO T100"}},
      {"column order, fields of no column between",
       {"POZN T10", "KOD N10", "OBCE_KOD N30", "X N3", "NAZEV T48", "PLATNOST_OD D", "PLATNOST_DO T100", "POZN2 D"}},
      {"reversed", {"PLATNOST_DO T100", "PLATNOST_OD D", "NAZEV T48", "OBCE_KOD N30", "KOD N10"}},
  };
  const std::size_t rows = std::max({numbers.size(), dates.size(), texts.size()});
  // Record i: KOD numbers[i], OBCE_KOD numbers[i + 5], NAZEV texts[i],
  // PLATNOST_OD dates[i], PLATNOST_DO texts[i + 3] (cyclically).
  auto pick = [](const auto& list, std::size_t i) { return list[i % list.size()]; };
  auto valueOf = [&](std::size_t i, const std::string& name) -> std::pair<std::string, std::string> {
    if (name == "KOD") return pick(numbers, i);
    if (name == "OBCE_KOD") return pick(numbers, i + 5);
    if (name == "NAZEV") return pick(texts, i);
    if (name == "PLATNOST_OD") return pick(dates, i);
    if (name == "PLATNOST_DO") return pick(texts, i + 3);
    if (name == "X") return {"99", ""};
    if (name == "POZN2") return {"\"31.12.9999 00:00:00\"", ""};
    return {"\"ž;\"", ""};
  };
  const std::vector<std::pair<std::string, std::string (*)(std::string_view)>> encodings = {
      {"&HCODEPAGE;\"EE8MSWIN1250\"\r\n", [](std::string_view s) { return platform::utf8ToCp1250(s); }},
      {"&HCODEPAGE;\"WE8ISO8859P2\"\r\n", [](std::string_view s) { return platform::utf8ToLatin2(s); }},
      {"&HCODEPAGE;\"UTF-8\"\r\n", [](std::string_view s) { return std::string(s); }},
  };
  for (const Layout& layout : layouts) {
    std::string block = "&BCASOBC";
    for (const auto& f : layout.fields) block += ";" + f;
    block += "\r\n";
    for (std::size_t i = 0; i < rows; ++i) {
      block += "&DCASOBC";
      for (const auto& f : layout.fields) block += ";" + valueOf(i, f.substr(0, f.find(' '))).first;
      block += "\r\n";
    }
    std::string file = twoTerritoryFile();
    file.insert(file.size() - 4, block);
    for (const auto& [codePage, encode] : encodings) {
      SCOPED_TRACE(std::string(layout.what) + ", " + codePage);
      std::string text = file;
      const std::string cp = "&HCODEPAGE;\"EE8MSWIN1250\"\r\n";
      text.replace(text.find(cp), cp.size(), codePage);
      Reading r;
      r.read(encode(text));
      const VfkBlock& b = r.data->block(block::CASOBC);
      ASSERT_EQ(b.size(), rows);
      for (std::size_t i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> expected = {valueOf(i, "KOD").second, valueOf(i, "OBCE_KOD").second,
                                                   valueOf(i, "NAZEV").second, valueOf(i, "PLATNOST_OD").second,
                                                   valueOf(i, "PLATNOST_DO").second};
        EXPECT_EQ(b.record(i), expected);
        // Cut in one pass into code page 1250 bytes, also for fewer columns
        // and for columns beyond the last (empty).
        for (const std::size_t count : {std::size_t{5}, std::size_t{3}, std::size_t{7}}) {
          std::string stored = "before";
          std::vector<std::uint32_t> ends;
          b.appendStoredRecord(i, count, stored, ends);
          ASSERT_EQ(ends.size(), count);
          std::size_t from = 6;
          for (std::size_t c = 0; c < count; ++c) {
            EXPECT_EQ(stored.substr(from, ends[c] - from), c < 5 ? platform::utf8ToCp1250(expected[c]) : "") << c;
            std::string one;
            b.appendStored(i, static_cast<int>(c), one);
            EXPECT_EQ(stored.substr(from, ends[c] - from), one) << c;
            from = ends[c];
          }
          EXPECT_EQ(stored.size(), from);
        }
      }
    }
  }
}

TEST(VfkReader, CtrlZ) {
  // Dropped inside a line; at the start of a line it joins that line to the
  // one before; followed by fewer than three bytes it ends the file.
  const std::string block = header("CASOBC", 3, {{0, "KOD N6"}, {1, "NAZEV T48"}, {2, "OBCE_KOD N3"}}) +
                            "&DCASOBC;1;\"A\x1A" "B\";5\r\n"
                            "&DCASOBC;2;\"C\r\n\x1A" "D\";6\r\n";
  Reading r;
  std::string file = withBlock(block);
  file += "\x1A";
  r.read(file);
  const VfkBlock& b = r.data->block(block::CASOBC);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b.record(0), (std::vector<std::string>{"1", "5", "AB"}));
  EXPECT_EQ(b.record(1), (std::vector<std::string>{"2", "6", "CD"}));
}

TEST(VfkReader, VersionFromTheLaterDateLine) {
  auto file = [](const std::string& a, const std::string& b) {
    std::string s = cp1250(twoTerritoryFile());
    const std::string created = "&HVYTVORENO;\"14.03.2009 10:12:34\"\r\n";
    s.replace(s.find(created), created.size(), a + b);
    return s;
  };
  const std::string created = "&HVYTVORENO;\"14.03.2009 10:12:34\"\r\n";
  const std::string valid = "&HPLATNOST;\"01.04.2009 00:00:00\";\"01.04.2009 00:00:00\"\r\n";
  Reading r1, r2;
  r1.read(file(created, valid));
  EXPECT_EQ(r1.data->versionId(), "090401");
  r2.read(file(valid, created));
  EXPECT_EQ(r2.data->versionId(), "090314");
  // Without any date the file is refused.
  EXPECT_NE(refusal(file("", "")).find("neuvádí datum vytvoření ani datum platnosti"), std::string::npos);
  // A date that cannot be read is refused too.
  EXPECT_NE(refusal(file("&HVYTVORENO;\"31.02.2009\"\r\n", "")).find("nelze přečíst"), std::string::npos);
}

TEST(VfkReader, TerritoryFilterOfTheHeader) {
  Reading r;
  r.read(cp1250(twoTerritoryFile({}, "&HKATUZE;KOD N6;NAZEV T48\r\n&DKATUZE;100002;\"Beta\"\r\n")));
  EXPECT_EQ(r.data->territoryFilter(), "100002");
  ASSERT_EQ(r.data->block(block::KATUZE).size(), 1u);
  EXPECT_EQ(r.data->block(block::KATUZE).field(0, 2), "Beta");
  // A filter that leaves no territory makes KATUZE missing.
  EXPECT_NE(refusal(cp1250(twoTerritoryFile({}, "&HKATUZE;KOD N6\r\n&DKATUZE;123456\r\n")))
                .find("nebyly nalezeny datové bloky: \r\nKATUZE\r\n"),
            std::string::npos);
  // A code that cannot be a territory's is refused as such, in the header's
  // list (line 5: after the three standard header lines and "&HKATUZE") and
  // in a KATUZE row (line 5: after the block header), also in a row that the
  // list leaves out (line 7: after the list and the block header). The
  // message shows the code whole: control characters written out (a NUL
  // cuts no text), a long code cut after 40 characters.
  const std::pair<std::string, std::string> codes[] = {
      {"../x", "../x"},
      {"-5", "-5"},
      {"1234567", "1234567"},
      {"0", "0"},
      {std::string("7891\0x", 6), "7891\\x00x"},
      {"78\x1B" "91\x7F", "78\\x1B91\\x7F"},
      {"Žďár" + std::string(41, '7'), "Žďár" + std::string(36, '7') + "…"},
  };
  auto refusalText = [](const std::string& shown, int line) {
    return "Soubor .VFK obsahuje katastrální území s chybným kódem \"" + shown + "\" (řádek " + std::to_string(line) +
           ").\r\nKód katastrálního území musí mít nejvýše šest číslic.\r\nV importu nelze pokračovat.";
  };
  for (const auto& [code, shown] : codes) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(refusal(cp1250(twoTerritoryFile({}, "&HKATUZE;KOD N6\r\n&DKATUZE;" + code + "\r\n"))),
              refusalText(shown, 5));
    std::string row = twoTerritoryFile();
    row.replace(row.find("&DKATUZE;100001;"), 16, "&DKATUZE;" + code + ";");
    EXPECT_EQ(refusal(cp1250(row)), refusalText(shown, 5));
    std::string left = twoTerritoryFile({}, "&HKATUZE;KOD N6\r\n&DKATUZE;100002\r\n");
    left.replace(left.find("&DKATUZE;100001;"), 16, "&DKATUZE;" + code + ";");
    EXPECT_EQ(refusal(cp1250(left)), refusalText(shown, 7));
  }
}

TEST(VfkReader, MissingBlocks) {
  // Optional blocks may be missing without a question.
  {
    Reading r;
    r.read(cp1250(twoTerritoryFile({"JED", "OBJRIZ"})));
    EXPECT_TRUE(r.asked.empty());
    EXPECT_EQ(r.data->block(block::JED).size(), 0u);
  }
  // LDU and BDP: a question; OK goes on.
  {
    Reading r;
    r.read(cp1250(twoTerritoryFile({"LDU", "BDP"})), true);
    ASSERT_EQ(r.asked.size(), 2u);
    EXPECT_EQ(r.asked[0], "Neúplný importní soubor .VFK|" + missingBdpQuestion());
    EXPECT_EQ(r.asked[1], "Neúplný importní soubor .VFK|" + missingLduQuestion());
  }
  // A file that lacks required blocks is refused without a question about
  // the blocks that may be missing: the required ones are listed in block
  // order.
  {
    Reading r;
    try {
      r.read(cp1250(twoTerritoryFile({"LISTIN", "BDP", "LDU", "PAR"})), true);
      FAIL() << "accepted";
    } catch (const VfkError& e) {
      EXPECT_EQ(std::string(e.what()),
                "V souboru .VFK nebyly nalezeny datové bloky: \r\nPAR,LISTIN\r\nV importu nelze pokračovat.");
      EXPECT_TRUE(r.asked.empty());
    }
  }
  // Cancel adds the block to the missing ones.
  {
    Reading r;
    try {
      r.read(cp1250(twoTerritoryFile({"BDP"})), false);
      FAIL() << "accepted";
    } catch (const VfkError& e) {
      EXPECT_EQ(std::string(e.what()),
                "V souboru .VFK nebyly nalezeny datové bloky: \r\nBDP\r\nV importu nelze pokračovat.");
      EXPECT_EQ(r.asked.size(), 1u);
    }
  }
}

TEST(VfkReader, QuestionsThroughTheDialogs) {
  platform::FakeDialogs dialogs;
  dialogs.answerMessage(platform::MessageAnswer::Ok);      // BDP: go on
  dialogs.answerMessage(platform::MessageAnswer::Cancel);  // LDU: stop
  HeadlessProgress progress;
  MemoryProtocol protocol;
  VfkReadOptions o;
  o.askContinue = askWithDialogs(dialogs);
  try {
    readVfkBytes(cp1250(twoTerritoryFile({"LDU", "BDP"})), "t.vfk", progress, protocol, o);
    FAIL() << "accepted";
  } catch (const VfkError& e) {
    EXPECT_NE(std::string(e.what()).find("\r\nLDU\r\n"), std::string::npos);
  }
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].title, "Neúplný importní soubor .VFK");
  EXPECT_EQ(dialogs.shown()[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(dialogs.shown()[1].text, missingLduQuestion());
}

TEST(VfkReader, EncodingsGiveTheSameLetters) {
  const std::string letters = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
  const std::string block = header("CASOBC", 3, {{0, "KOD N6"}, {1, "NAZEV T48"}, {2, "OBCE_KOD N6"}}) + "&DCASOBC;1;\"" + letters +
                            "\";5\r\n" + header("TYPPRE", 2, {{0, "KOD N2"}, {1, "NAZEV T60"}}) + "&DTYPPRE;1;\"" +
                            letters + "\"\r\n";
  std::string base = twoTerritoryFile();
  base.insert(base.size() - 4, block);
  auto with = [&](const std::string& header, auto encode) {
    std::string s = base;
    const std::string cp = "&HCODEPAGE;\"EE8MSWIN1250\"\r\n";
    s.replace(s.find(cp), cp.size(), header);
    return encode(s);
  };
  const std::string codeList = cp1250("&HZAKONCENI;\"&K\"\r\n&BDRUPOZ;KOD N2;NAZEV T60\r\n&DDRUPOZ;2;\"orná půda\"\r\n") +
                               cp1250("&BTYPPRE;KOD N2;NAZEV T60\r\n&DTYPPRE;1;\"" + letters + "\"\r\n&K\r\n");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ISO 8859-2, no header", with("", platform::utf8ToLatin2)},
      {"ISO 8859-2", with("&HCODEPAGE;\"WE8ISO8859P2\"\r\n", platform::utf8ToLatin2)},
      {"EE8ISO8859P2", with("&HCODEPAGE;\"EE8ISO8859P2\"\r\n", platform::utf8ToLatin2)},
      {"code page 1250", with("&HCODEPAGE;\"EE8MSWIN1250\"\r\n", platform::utf8ToCp1250)},
      {"UTF-8", with("&HCODEPAGE;\"UTF-8\"\r\n", [](const std::string& s) { return s; })},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    Reading r;
    r.read(bytes);
    EXPECT_EQ(r.data->block(block::CASOBC).field(0, store::col::CASOBC::NAZEV), letters);
    EXPECT_EQ(r.data->block(block::OPSUB).field(0, 14), "Šťastný Žluťoučký");
    EXPECT_EQ(r.data->codeListText(), codeList);
  }
}

TEST(VfkReader, WrongEncodingHeaders) {
  std::string base = twoTerritoryFile();
  const std::string cp = "&HCODEPAGE;\"EE8MSWIN1250\"\r\n";
  auto with = [&](const std::string& h) {
    std::string s = base;
    s.replace(s.find(cp), cp.size(), h);
    return s;
  };
  // UTF-8 text under a code page 1250 header.
  EXPECT_NE(refusal(base).find("zapsán v kódování UTF-8, ale jeho hlavička uvádí kódování \"EE8MSWIN1250\""),
            std::string::npos);
  // Code page 1250 text under a UTF-8 header.
  EXPECT_NE(refusal(cp1250(with("&HCODEPAGE;\"UTF-8\"\r\n"))).find("není zapsán v kódování UTF-8"),
            std::string::npos);
  // An encoding the program does not know.
  EXPECT_NE(refusal(with("&HCODEPAGE;\"KOI8-R\"\r\n")).find("\"KOI8-R\", které program nezná"), std::string::npos);
  // ... shown whole, a control character written out.
  EXPECT_NE(refusal(with(std::string("&HCODEPAGE;\"KOI8\0R\"\r\n", 21))).find("\"KOI8\\x00R\", které program nezná"),
            std::string::npos);
}

TEST(VfkReader, DamagedFilesAreRefusedWithAClearMessage) {
  const std::string good = cp1250(twoTerritoryFile());
  // Truncated: no end line (cut after a whole line or inside one).
  const std::size_t cut = good.find("&DVLA;1001");
  EXPECT_NE(refusal(good.substr(0, cut)).find("chybí jeho koncový řádek &K"), std::string::npos);
  EXPECT_NE(refusal(good.substr(0, cut + 20)).find("text v uvozovkách není ukončen"), std::string::npos);
  // Binary garbage.
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  EXPECT_NE(refusal(garbage).find("není výměnným souborem .VFK"), std::string::npos);
  EXPECT_NE(refusal("").find("není výměnným souborem .VFK"), std::string::npos);
  EXPECT_NE(refusal("&HVERZE;\"3.2\"\r\n" + garbage).find("V importu nelze"), std::string::npos);
  // Fewer fields than the header declares.
  std::string shortLine = good;
  const std::string rzo = "&DRZO;40;;;;;2;;;;;\r\n";
  shortLine.replace(shortLine.find(rzo), rzo.size(), "&DRZO;40;;;;;2\r\n");
  EXPECT_NE(refusal(shortLine).find("(datový blok RZO) má méně položek (6), než uvádí hlavička bloku (11)"),
            std::string::npos);
  // A field longer than a table field can hold.
  EXPECT_NE(refusal(withBlock(header("CASOBC", 3, {{0, "KOD N6"}, {1, "NAZEV T48"}, {2, "OBCE_KOD N6"}}) + "&DCASOBC;1;\"" +
                              std::string(32768, 'x') + "\";5\r\n"))
                .find("položka NAZEV je delší než 32767 znaků"),
            std::string::npos);
  // ... while 32 767 characters are fine.
  Reading ok;
  ok.read(withBlock(header("CASOBC", 3, {{0, "KOD N6"}, {1, "NAZEV T48"}, {2, "OBCE_KOD N6"}}) + "&DCASOBC;1;\"" +
                    std::string(32767, 'x') + "\";5\r\n"));
  EXPECT_EQ(ok.data->block(block::CASOBC).field(0, store::col::CASOBC::NAZEV).size(), 32767u);
  // A line over the limit, and a data line of another block.
  EXPECT_NE(refusal(withBlock("&BXYZ;A N1\r\n&DXYZ;" + std::string(5000, '1') + "\r\n"), 4096)
                .find("je delší než 4096 bajtů"),
            std::string::npos);
  std::string foreign = good;
  foreign.replace(foreign.find("&DRZO;40"), 8, "&DRL;40;");
  EXPECT_NE(refusal(foreign).find("datový řádek bloku RL stojí uvnitř datového bloku RZO"), std::string::npos);
  // Data of a known block after the block has ended (a header line between).
  std::string outside = good;
  outside.insert(outside.find("&DRZO;40"), "&HZMENY;0\r\n");
  EXPECT_NE(refusal(outside).find("datový řádek bloku RZO stojí mimo svůj datový blok"), std::string::npos);
  // ... while a blank line inside a block is passed over.
  std::string blank = good;
  blank.insert(blank.find("&DRIZENI;2"), "\r\n");
  Reading withBlank;
  withBlank.read(blank);
  EXPECT_EQ(withBlank.data->block(block::RIZENI).size(), 4u);
  // A known block given twice.
  EXPECT_NE(refusal(withBlock(header("RZO", 8, {{0, "ID N30"}}))).find("hlavička datového bloku RZO je v souboru podruhé"),
            std::string::npos);
}

// A date field of a known block holds "dd.mm.yyyy" or "dd.mm.yyyy
// hh:mm:ss": a real date, year 0001 to 9999, and a time of day. Anything
// else is damage, refused naming the line, the block and the field.
TEST(VfkReader, DamagedDatesAreRefusedNamingLineBlockAndField) {
  // The file with DATUM_VZNIKU of VLA a date field, the first ownership row
  // dated `value` (as written), the others undated.
  auto withDate = [](const std::string& value) {
    bool first = true;
    return cp1250(test::editBlock(twoTerritoryFile(), "VLA", [&](std::vector<std::string>& items, bool header) {
      if (header) items[2] = "DATUM_VZNIKU D";
      else if (std::exchange(first, false)) items[2] = value;
    }));
  };
  const std::string good = withDate("\"\"");
  const std::string row = "&DVLA;1000;";
  const std::size_t at = good.find(row);
  const int line = static_cast<int>(std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
  auto refusalText = [&](const std::string& shown) {
    return "Řádek " + std::to_string(line) + " souboru .VFK (datový blok VLA): položka DATUM_VZNIKU \"" + shown +
           "\" není platné datum (dd.mm.rrrr nebo dd.mm.rrrr hh:mm:ss).\r\nV importu nelze pokračovat.";
  };

  // Accepted, stored as their day.month.year.
  for (const std::string date : {"01.02.2009", "29.02.2000 00:00:00", "29.02.2024", "01.01.0001 00:00:00",
                                 "15.07.1128 12:00:00", "31.12.9999 23:59:59", ""}) {
    SCOPED_TRACE(date);
    Reading r;
    r.read(withDate("\"" + date + "\""));
    EXPECT_EQ(r.data->block(block::VLA).field(0, "DATUM_VZNIKU"), date.substr(0, 10));
  }

  // Written -> shown in the message.
  const std::pair<std::string, std::string> damaged[] = {
      {"31.02.2020 25:61:61", "31.02.2020 25:61:61"},
      {"99.99.9999 99:99:99", "99.99.9999 99:99:99"},
      {"x", "x"},
      {"01.01.0000 00:00:00", "01.01.0000 00:00:00"},
      {"29.02.2019", "29.02.2019"},                    // no leap year
      {"29.02.1900 00:00:00", "29.02.1900 00:00:00"},  // a century: no leap year
      {"30.02.2000", "30.02.2000"},
      {"31.04.2020", "31.04.2020"},
      {"00.01.2020", "00.01.2020"},
      {"40.01.2020", "40.01.2020"},
      {"01.00.2020", "01.00.2020"},
      {"01.13.2020", "01.13.2020"},
      {"01.01.2020 24:00:00", "01.01.2020 24:00:00"},
      {"01.01.2020 23:60:00", "01.01.2020 23:60:00"},
      {"01.01.2020 23:59:60", "01.01.2020 23:59:60"},
      {"01.01.202", "01.01.202"},  // cut short
      {"01.01.2020 12:00", "01.01.2020 12:00"},
      {"01.01.2020 ", "01.01.2020 "},
      {"01.01.2020 00:00:00x", "01.01.2020 00:00:00x"},
      {"1.2.2009", "1.2.2009"},
      {"01/01/2020", "01/01/2020"},
      {"2020-01-01", "2020-01-01"},
      {"10.05.2011T12:37:02", "10.05.2011T12:37:02"},
      {"ž1.05.2011 12:00:00", "ž1.05.2011 12:00:00"},
      {std::string("01.01.2020\0", 11), "01.01.2020\\x00"},
  };
  for (const auto& [date, shown] : damaged) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(refusal(withDate("\"" + date + "\"")), refusalText(shown));
  }
  // Unquoted too.
  EXPECT_EQ(refusal(withDate("31.02.2020")), refusalText("31.02.2020"));
  // A date field the store does not keep is checked too; its name is shown
  // as the header's values are, decoded and with control characters escaped.
  const std::string odd = cp1250(test::editBlock(twoTerritoryFile(), "VLA", [](std::vector<std::string>& items, bool header) {
    items.push_back(header ? "DATČ\x01 D" : "\"x\"");
  }));
  EXPECT_EQ(refusal(odd), "Řádek " + std::to_string(line) +
                              " souboru .VFK (datový blok VLA): položka DATČ\\x01 \"x\" není platné datum "
                              "(dd.mm.rrrr nebo dd.mm.rrrr hh:mm:ss).\r\nV importu nelze pokračovat.");

  // A megabyte of "X" written over the file from inside a quoted date: the
  // run and the lines it covered go into one date, which is refused.
  std::string padding = "&BXYZ;A T10\r\n";
  while (padding.size() < (std::size_t{3} << 19)) padding += "&DXYZ;\"abcdefghij\"\r\n";
  std::string overwritten = withDate("\"01.01.2020 00:00:00\"");
  overwritten.insert(overwritten.find("&BOPSUB;"), padding);
  const std::size_t from = overwritten.find("01.01.2020 00:00:00") + 8;
  overwritten.replace(from, std::size_t{1} << 20, std::size_t{1} << 20, 'X');
  EXPECT_EQ(refusal(overwritten), refusalText("01.01.20" + std::string(32, 'X') + "…"));
  // A run that reaches the end of its line leaves the date's quote open:
  // refused as such, naming the field.
  std::string open = withDate("\"01.01.2020 00:00:00\"");
  const std::size_t start = open.find("01.01.2020 00:00:00") + 8, end = open.find("\r\n", start);
  open.replace(start, end - start, end - start, 'X');
  EXPECT_EQ(refusal(open), "Řádek " + std::to_string(line) +
                               " souboru .VFK (datový blok VLA), položka DATUM_VZNIKU: text v uvozovkách není ukončen "
                               "uvozovkou.\r\nV importu nelze pokračovat.");
}

TEST(VfkReader, HundredMegabyteLineInAFile) {
  const velan::testing::TempFolder tmp("velan_vfk_long_line_");
  const fs::path path = tmp.path() / "long_line.vfk";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string good = cp1250(twoTerritoryFile());
    const std::size_t at = good.find("&DMAPLIS;1");
    out << good.substr(0, at) << "&DMAPLIS;2;\"";
    const std::string chunk(1 << 20, 'y');
    for (int i = 0; i < 100; ++i) out << chunk;
    out << "\"\r\n" << good.substr(at);
  }
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  // Read whole, the line stops at its over-long field.
  try {
    VfkReadOptions o;
    o.maxLineBytes = std::size_t{256} << 20;
    readVfkFile(path, progress, protocol, o);
    ADD_FAILURE() << "accepted";
  } catch (const VfkError& e) {
    EXPECT_NE(std::string(e.what()).find("položka OZNACENI_MAPOVEHO_LISTU je delší než 32767 znaků"), std::string::npos) << e.what();
  }
  // Under the usual line limit the line itself is refused.
  try {
    readVfkFile(path, progress, protocol);
    ADD_FAILURE() << "accepted";
  } catch (const VfkError& e) {
    EXPECT_NE(std::string(e.what()).find("je delší než 67108864 bajtů"), std::string::npos) << e.what();
  }
}

TEST(VfkReader, OnlyAPathLeadingToARegularFileIsRead) {
  const velan::testing::TempFolder tmp("velan_vfk_paths_");
  const fs::path& dir = tmp.path();
  fs::create_directories(dir / "folder.vfk");
  {
    std::ofstream out(dir / "good.vfk", std::ios::binary);
    out << cp1250(twoTerritoryFile());
  }
  fs::create_symlink(dir / "good.vfk", dir / "link.vfk");
  fs::create_symlink(dir / "loop2.vfk", dir / "loop1.vfk");
  fs::create_symlink(dir / "loop1.vfk", dir / "loop2.vfk");
  ASSERT_EQ(::mkfifo((dir / "pipe.vfk").c_str(), 0600), 0);
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  EXPECT_EQ(readVfkFile(dir / "link.vfk", progress, protocol)->block(block::PAR).size(), 3u);
  EXPECT_EQ(vfkFileProblem(dir / "link.vfk"), "");
  const std::pair<const char*, const char*> refused[] = {
      {"pipe.vfk", "není soubor, ale pojmenovaná roura"},
      {"loop1.vfk", "smyčkou symbolických odkazů"},
      {"folder.vfk", "není soubor, ale adresář"},
      {"missing.vfk", "neexistuje"},
  };
  for (const auto& [name, text] : refused) {
    EXPECT_NE(vfkFileProblem(dir / name).find(text), std::string::npos) << name;
    try {
      readVfkFile(dir / name, progress, protocol);
      ADD_FAILURE() << name << " accepted";
    } catch (const VfkError& e) {
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

// A file that shrinks or goes away while it is imported: a read error that
// names it, whether it changes before its lines are read or afterwards,
// while the records are cut into territories.
namespace changing {
fs::path file;
off_t size = 0;
void truncateFile(const fs::path&) { ASSERT_EQ(::truncate(file.c_str(), size), 0); }
}  // namespace changing

TEST(VfkReader, AFileThatShrinksOrVanishesWhileItIsReadIsAReadError) {
  const velan::testing::TempFolder dir;
  const fs::path path = dir.path() / "meni.vfk";
  const std::string bytes = cp1250(twoTerritoryFile());
  const std::string changed = "Soubor " + path.string() + " se během importu změnil nebo přestal být dostupný.";
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  for (const off_t size : {off_t{0}, static_cast<off_t>(bytes.size() / 2)}) {
    // Cut once the file is mapped, before a line of it is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    changing::file = path;
    changing::size = size;
    velan::testing::ScopedHook mapObserver(platform::setMapObserver, changing::truncateFile);
    try {
      readVfkFile(path, progress, protocol);
      ADD_FAILURE() << "accepted";
    } catch (const VfkError& e) {
      EXPECT_EQ(e.title(), kFileErrorTitle);
      EXPECT_EQ(e.what(), changed + "\r\nV importu nelze pokračovat.") << size;
    }
    mapObserver.restore();

    // Cut after the reading, while the territories' records are taken.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto data = readVfkFile(path, progress, protocol);
    const TerritorySplit split(*data, progress, protocol);
    const SplitSource source(*data, split);
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    // The bytes that the file lost read as zeros, those before the cut as
    // they were: nothing is left of a record whose line lay in the lost part
    // (OKRESY, near the end), one before the cut (the first territory, at
    // the start) reads as it did.
    const auto cut = static_cast<std::size_t>(size);
    const std::string_view now = data->bytes();
    ASSERT_EQ(now.size(), bytes.size());
    EXPECT_EQ(now.substr(0, cut), std::string_view(bytes).substr(0, cut));
    EXPECT_EQ(now.find_first_not_of('\0', cut), std::string_view::npos);
    const VfkBlock& okresy = data->block(block::OKRESY);
    EXPECT_EQ(okresy.record(0), std::vector<std::string>(static_cast<std::size_t>(okresy.lastField() + 1)));
    EXPECT_EQ(data->block(block::KATUZE).field(0, "KOD"), size > 0 ? "100001" : "");
    try {
      source.part(block::PAR, split.territories().at(0).codeText);
      ADD_FAILURE() << "read";
    } catch (const VfkError& e) {
      EXPECT_EQ(e.what(), changed + "\r\nV importu nelze pokračovat.") << size;
    }
  }
}

// A user may write the exchange file where it stands while it is imported
// and put its modification time back: the import still sees the change.
namespace rewriting {
fs::path file;
void rewrite(const fs::path&) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  velan::testing::changeUntilTimeMoves(file, [&] {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(0);
    out << '&';
    out.close();
    const timespec back[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), back, 0), 0);
  });
}
}  // namespace rewriting

TEST(VfkReader, AFileWrittenInPlaceWithItsTimePutBackWhileItIsReadIsAReadError) {
  const velan::testing::TempFolder dir;
  const fs::path path = dir.path() / "prepsany.vfk";
  std::ofstream(path, std::ios::binary) << cp1250(twoTerritoryFile());
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  rewriting::file = path;
  velan::testing::ScopedHook mapObserver(platform::setMapObserver, rewriting::rewrite);
  try {
    readVfkFile(path, progress, protocol);
    ADD_FAILURE() << "accepted";
  } catch (const VfkError& e) {
    EXPECT_EQ(e.what(), "Soubor " + path.string() +
                            " se během importu změnil nebo přestal být dostupný.\r\nV importu nelze pokračovat.");
  }
}

// Every code-list file the import writes begins with the head line that
// says it ends with the end line "&K", and ends so, each written once,
// wherever the code lists stand in the exchange file and also when it has
// none, so that a file cut short is told from a whole one
// (store::codeListCut).
TEST(VfkReader, TheCodeListFileEndsWithTheEndLine) {
  const std::string drupoz =
      header("DRUPOZ", 2, {{0, "KOD N2"}, {1, "NAZEV T60"}}) + data("DRUPOZ", 2, {{0, "2"}, {1, "\"orná půda\""}});
  std::string first = twoTerritoryFile({"DRUPOZ"});
  first.insert(first.find("&B"), drupoz);
  const std::string head = "&HZAKONCENI;\"&K\"\r\n";
  struct Case {
    std::string what, file, written;
  };
  const Case cases[] = {
      {"the code list last", twoTerritoryFile(), head + drupoz + "&K\r\n"},
      {"the code list first", first, head + drupoz + "&K\r\n"},
      {"no code list", twoTerritoryFile({"DRUPOZ"}), head + "&K\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reading r;
    r.read(cp1250(c.file));
    EXPECT_EQ(r.data->codeListText(), cp1250(c.written));
    const testing::TempFolder dir;
    r.data->writeCodeListFile(platform::Location(dir.path()));
    store::CodeListCollection lists;
    store::NactiCiselniky(platform::Location(dir.path() / "cisel1.dat"), lists, store::CodeListFile::Imported);
    EXPECT_EQ(lists.contains("DRUPOZ"), c.written.size() > head.size() + 4);
    // Cut short anywhere, it is damaged.
    const std::string bytes = platform::readFile(platform::Location(dir.path() / "cisel1.dat"));
    for (std::size_t n = 1; n < bytes.size(); ++n)
      EXPECT_FALSE(store::codeListCut(bytes.substr(0, n)).empty()) << n;
  }
}

TEST(VfkReader, WritesNothingAndCodeListFileOnRequest) {
  const velan::testing::TempFolder tmp("velan_vfk_codelist_");
  const fs::path& dir = tmp.path();
  Reading r;
  r.read(cp1250(twoTerritoryFile()));
  EXPECT_TRUE(fs::is_empty(dir));
  r.data->writeCodeListFile(velan::platform::Location(dir));
  std::ifstream in(dir / "cisel1.dat", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, r.data->codeListText());
}

}  // namespace
}  // namespace velan::import
