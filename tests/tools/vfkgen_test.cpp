// The synthetic exchange-file generator: determinism, formats and encodings,
// the shape of the lines, referential integrity checked by an independent
// reader, the later version's changes, and agreement with ogrinfo when the
// machine has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using namespace velan::vfkgen;

namespace {

// Reads the file in binary mode, so the CR LF endings and the bytes of every encoding reach the
// callers unchanged.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Options shared by most tests: three territories of 150 parcels each, seed 42. The determinism
// test depends on two calls with the same values producing the same bytes. `version` defaults to
// the generator's first version.
Options small(const fs::path& out, Format f, int version = 1) {
  Options o;
  o.out = out.string();
  o.territories = 3;
  o.parcels = 150;
  o.seed = 42;
  o.format = f;
  o.version = version;
  return o;
}

// A small reader of exchange files written for these tests only: header
// lines, block headers, data lines joined over "¤" continuation lines, quoted
// texts with doubled quotes.
struct Block {
  // Field names from the block header, with the type after the space removed. For example
  // "RIZENI_ID N30" is stored as "RIZENI_ID".
  std::vector<std::string> names;
  // One entry per data line of the block, in file order. Continuation lines are already joined
  // into the row.
  std::vector<std::vector<std::string>> rows;
  // Linear search over the names. Returns -1 for a field the block lacks, which `checkKeys` uses
  // to skip keys of the other format. Most other callers index with the result directly, so they
  // must ask only for fields the format has.
  int field(const std::string& n) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<int>(i);
    return -1;
  }
};

struct VfkFile {
  // Key between "&H" and the first semicolon. The value keeps its quotes, so CODEPAGE reads as
  // "\"UTF-8\"".
  std::map<std::string, std::string> header;  // &H key -> rest of the line
  std::map<std::string, Block> blocks;
  // Block names in the order their headers appear. The last entry is the block that the next data
  // line must belong to.
  std::vector<std::string> order;
  // Set when the "&K" end line is met. A file cut short before it leaves this false.
  bool endLine = false;
  // Empty when every line parsed. Tests assert on it with EXPECT_EQ(f.problem, "").
  std::string problem;  // first malformed line, if any
};

// Splits one line on semicolons. A quoted value runs to its closing quote, and a doubled quote
// inside it stands for one quote. An unquoted value runs to the next semicolon. Tracing
// `a;"b""c";` gives "a", `b"c` and a final "". On an unclosed quote or stray text after a quote it
// records `problem` and returns the values parsed so far.
std::vector<std::string> splitValues(const std::string& s, std::string& problem) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (true) {
    std::string v;
    if (i < s.size() && s[i] == '"') {
      ++i;
      for (;;) {
        if (i >= s.size()) {
          problem = "unclosed quote: " + s.substr(0, 80);
          return r;
        }
        if (s[i] == '"') {
          // Two quotes in a row inside a quoted text are one literal quote, not the end of the
          // value.
          if (i + 1 < s.size() && s[i + 1] == '"') {
            v += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += s[i++];
      }
    } else {
      while (i < s.size() && s[i] != ';') v += s[i++];
    }
    // Pushed before the separator is checked, so even an empty unquoted value, as between two
    // semicolons, becomes an entry.
    r.push_back(v);
    // Ending right after a value ends the list. A trailing semicolon instead loops once more and
    // adds one empty value, which keeps a row with an empty last field the same length as the
    // header.
    if (i >= s.size()) break;
    // After a closing quote only a semicolon or the end of the line may follow.
    if (s[i] != ';') {
      problem = "garbage after a value: " + s.substr(0, 80);
      return r;
    }
    ++i;
  }
  return r;
}

// Parses a whole exchange file into header, blocks and rows after converting it to UTF-8. All
// later matching, including the continuation mark and Czech captions, therefore works on UTF-8
// text whatever the file's codepage.
VfkFile readVfk(const fs::path& p) {
  std::string raw = readAll(p);
  VfkFile f;
  std::string codepage;
  auto cpPos = raw.find("&HCODEPAGE;\"");
  // Twelve is the length of `&HCODEPAGE;"`. The value runs from there to the next quote, so a
  // header of `"UTF-8"` yields UTF-8.
  if (cpPos != std::string::npos) codepage = raw.substr(cpPos + 12, raw.find('"', cpPos + 12) - cpPos - 12);
  // Any codepage other than UTF-8 and EE8MSWIN1250 is read as Latin-2, including a file with no
  // CODEPAGE line at all.
  std::string text = codepage == "UTF-8" ? raw
                     : codepage == "EE8MSWIN1250" ? velan::platform::cp1250ToUtf8(raw)
                                                  : velan::platform::latin2ToUtf8(raw);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t e = text.find("\r\n", start);
    // A last line without CR LF is still kept, so its content is parsed, but the file is marked as
    // malformed.
    if (e == std::string::npos) {
      f.problem = "line without CR LF at the end of the file";
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, e - start));
    start = e + 2;
  }
  // The "¤" continuation mark in UTF-8. It is looked for after conversion, so the same two bytes
  // serve every encoding.
  const std::string cont = "\xC2\xA4";
  Block* cur = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A line ending in the mark is joined with the following line through one space, repeatedly.
    // This rebuilds a long text written over several lines into one data line before it is split
    // into values.
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, cont) == 0 && i + 1 < lines.size()) {
      line = line.substr(0, line.size() - 2) + " " + lines[++i];
    }
    if (line.rfind("&H", 0) == 0) {
      auto sc = line.find(';');
      // A header line without a semicolon gets an empty value rather than failing.
      f.header[line.substr(2, sc - 2)] = sc == std::string::npos ? "" : line.substr(sc + 1);
    } else if (line.rfind("&B", 0) == 0) {
      auto items = splitValues(line, f.problem);
      // Drops the "&B" prefix from the first item, leaving the block's name.
      std::string name = items[0].substr(2);
      cur = &f.blocks[name];
      f.order.push_back(name);
      for (std::size_t k = 1; k < items.size(); ++k) cur->names.push_back(items[k].substr(0, items[k].find(' ')));
    } else if (line.rfind("&D", 0) == 0) {
      auto items = splitValues(line, f.problem);
      // Data lines before any block header belong to the header's territory list and are skipped,
      // not counted as rows.
      if (!cur) continue;  // the territory list of the header
      // A data line must name the block whose header came last. Lines of any other block are
      // reported and left out.
      if ("&D" + f.order.back() != items[0]) {
        f.problem = "data line of another block: " + line.substr(0, 60);
        continue;
      }
      items.erase(items.begin());
      // A wrong field count is recorded only if nothing was wrong before, but the row is still
      // kept so that later checks see it.
      if (items.size() != cur->names.size() && f.problem.empty())
        f.problem = "field count " + std::to_string(items.size()) + " in " + line.substr(0, 60);
      cur->rows.push_back(items);
    } else if (line == "&K") {
      f.endLine = true;
    } else if (f.problem.empty()) {
      f.problem = "unexpected line: " + line.substr(0, 60);
    }
  }
  return f;
}

// Collects the distinct values of one field over a block's rows. A missing block gives an empty
// set. The field must exist, because its index is used unchecked.
std::set<std::string> ids(const VfkFile& f, const std::string& block, const std::string& field) {
  std::set<std::string> r;
  auto it = f.blocks.find(block);
  if (it == f.blocks.end()) return r;
  int k = it->second.field(field);
  for (const auto& row : it->second.rows) r.insert(row[static_cast<std::size_t>(k)]);
  return r;
}

// One reference: `block.field` must equal `target.key` of some row. `mayDangle` lets a value pass
// when the generator's `isDeliberatelyMissing` accepts its parsed ID.
struct Fk { const char* block; const char* field; const char* target; const char* key; bool mayDangle; };

// Keys of both formats in one table. A block or field that one format lacks is skipped by
// `checkKeys`, so a single table serves 3.2 and 6.0. Only references to proceedings, documents and
// objects of proceedings may dangle.
const Fk kKeys[] = {
    {"PAR", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"PAR", "PKN_ID", "PAR", "ID", false},
    {"PAR", "KATUZE_KOD", "KATUZE", "KOD", false}, {"PAR", "KATUZE_KOD_PUV", "KATUZE", "KOD", false},
    {"PAR", "MAPLIS_KOD", "MAPLIS", "ID", false}, {"PAR", "DRUPOZ_KOD", "DRUPOZ", "KOD", false},
    {"PAR", "ZPVYPA_KOD", "ZPVYPO", "KOD", false}, {"PAR", "ZDPAZE_KOD", "ZDPAZE", "KOD", false},
    {"PAR", "ZPURVY_KOD", "ZPURVY", "KOD", false}, {"PAR", "TEL_ID", "TEL", "ID", false},
    {"PAR", "BUD_ID", "BUD", "ID", false},
    {"BUD", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"BUD", "TYPBUD_KOD", "TYPBUD", "KOD", false},
    {"BUD", "CAOBCE_KOD", "CASOBC", "KOD", false}, {"BUD", "ZPVYBU_KOD", "ZPVYBU", "KOD", false},
    {"BUD", "TEL_ID", "TEL", "ID", false},
    {"RZO", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"RZO", "ZPOCHR_KOD", "ZPOCHN", "KOD", false},
    {"RZO", "PAR_ID", "PAR", "ID", false}, {"RZO", "BUD_ID", "BUD", "ID", false}, {"RZO", "JED_ID", "JED", "ID", false},
    {"JED", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"JED", "BUD_ID", "BUD", "ID", false},
    {"JED", "TYPJED_KOD", "TYPJED", "KOD", false}, {"JED", "ZPVYJE_KOD", "ZPVYJE", "KOD", false},
    {"JED", "TEL_ID", "TEL", "ID", false},
    {"BDP", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"BDP", "PAR_ID", "PAR", "ID", false},
    {"OPSUB", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"OPSUB", "ID_JE_1_PARTNER_BSM", "OPSUB", "ID", false},
    {"OPSUB", "ID_JE_2_PARTNER_BSM", "OPSUB", "ID", false}, {"OPSUB", "CHAROS_KOD", "CHAROS", "KOD", false},
    {"VLA", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"VLA", "OPSUB_ID", "OPSUB", "ID", false},
    {"VLA", "TYPRAV_KOD", "TYPRAV", "KOD", false}, {"VLA", "TEL_ID", "TEL", "ID", false},
    {"TEL", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"TEL", "KATUZE_KOD", "KATUZE", "KOD", false},
    {"JPV", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"JPV", "PAR_ID_PRO", "PAR", "ID", false},
    {"JPV", "BUD_ID_PRO", "BUD", "ID", false}, {"JPV", "JED_ID_PRO", "JED", "ID", false},
    {"JPV", "PAR_ID_K", "PAR", "ID", false}, {"JPV", "BUD_ID_K", "BUD", "ID", false},
    {"JPV", "JED_ID_K", "JED", "ID", false}, {"JPV", "TYPRAV_KOD", "TYPRAV", "KOD", false},
    {"JPV", "TEL_ID", "TEL", "ID", false}, {"JPV", "OPSUB_ID_PRO", "OPSUB", "ID", false},
    {"JPV", "OPSUB_ID_K", "OPSUB", "ID", false},
    {"LISTIN", "TYPLIST_KOD", "TYPLIS", "KOD", false}, {"LISTIN", "RIZENI_ID", "RIZENI", "ID", true},
    {"LDU", "LISTIN_ID", "LISTIN", "ID", false}, {"LDU", "DUL_KOD", "DUL", "KOD", false},
    {"RL", "RIZENI_ID_VZNIKU", "RIZENI", "ID", true}, {"RL", "LISTIN_ID", "LISTIN", "ID", true},
    {"RL", "PAR_ID", "PAR", "ID", false}, {"RL", "BUD_ID", "BUD", "ID", false}, {"RL", "JED_ID", "JED", "ID", false},
    {"RL", "OPSUB_ID", "OPSUB", "ID", false}, {"RL", "JPV_ID", "JPV", "ID", false},
    {"RIZENI", "TYPRIZ_KOD", "TYPRIZ", "KOD", false},
    {"OBJRIZ", "RIZENI_ID", "RIZENI", "ID", false}, {"OBJRIZ", "PAR_ID", "PAR", "ID", true},
    {"OBJRIZ", "BUD_ID", "BUD", "ID", true}, {"OBJRIZ", "JED_ID", "JED", "ID", false},
    {"RIZKU", "KATUZE_KOD", "KATUZE", "KOD", false}, {"RIZKU", "RIZENI_ID", "RIZENI", "ID", false},
    {"PRERIZ", "RIZENI_ID", "RIZENI", "ID", false}, {"PRERIZ", "TYPPRE_KOD", "TYPPRE", "KOD", false},
    {"UCAST", "RIZENI_ID", "RIZENI", "ID", false},
    {"KATUZE", "OBCE_KOD", "OBCE", "KOD", false}, {"CASOBC", "OBCE_KOD", "OBCE", "KOD", false},
    {"OBCE", "OKRESY_KOD", "OKRESY", "KOD", false}, {"OKRESY", "NKRAJE_KOD", "NKRAJE", "KOD", false},
};

// Checks every key; returns the number of deliberate dangling keys met.
int checkKeys(const VfkFile& f) {
  // Counts the values that point nowhere but are allowed to. Tests require this count to be
  // positive, which proves the generator did write references to records it left out.
  int dangling = 0;
  for (const Fk& k : kKeys) {
    auto it = f.blocks.find(k.block);
    // Blocks of the other format are absent, not empty, so the whole key is skipped.
    if (it == f.blocks.end()) continue;  // a block of the other format
    int col = it->second.field(k.field);
    if (col < 0) continue;
    std::set<std::string> targets = ids(f, k.target, k.key);
    // A target block with no rows would let every value fail, so an empty target is reported on
    // its own.
    EXPECT_FALSE(targets.empty()) << k.target;
    for (const auto& row : it->second.rows) {
      const std::string& v = row[static_cast<std::size_t>(col)];
      // An empty field is no reference and needs no target.
      if (v.empty() || targets.count(v)) continue;
      if (k.mayDangle && isDeliberatelyMissing(parseId(v))) {
        ++dangling;
        continue;
      }
      // Reported once with the offending value. Returning here stops all further key checks and
      // skips the uniqueness check.
      ADD_FAILURE() << k.block << "." << k.field << " = " << v << " names no " << k.target;
      return dangling;
    }
  }
  // IDs are unique within their block
  for (const char* b : {"PAR", "BUD", "JED", "OPSUB", "VLA", "TEL", "JPV", "LISTIN", "RL", "RIZENI", "OBJRIZ", "RZO"}) {
    auto it = f.blocks.find(b);
    if (it == f.blocks.end()) continue;
    EXPECT_EQ(ids(f, b, "ID").size(), it->second.rows.size()) << b;
  }
  return dangling;
}

// Copies the generator's printed block counts into a map, so tests can look them up by name and
// compare them with the counts ogrinfo reports.
std::map<std::string, std::uint64_t> counts(const Result& r) {
  std::map<std::string, std::uint64_t> m;
  for (const auto& [n, c] : r.blockCounts) m[n] = c;
  return m;
}

// Each test gets a fresh temporary folder that is removed afterwards, so files from one test never
// meet another.
class VfkgenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = velan::testing::newTempFolder("vfkgen_test_"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Generates the same second-version options twice into different files and compares output bytes,
// ground truth and change list. Then only the seed changes, which must change the file.
TEST_F(VfkgenTest, SameSeedGivesSameBytesAndAnotherSeedDiffers) {
  Options a = small(dir_ / "a.vfk", Format::V60, 2);
  a.truth = (dir_ / "a.tsv").string();
  Options b = a;
  b.out = (dir_ / "b.vfk").string();
  b.truth = (dir_ / "b.tsv").string();
  Result ra = generate(a), rb = generate(b);
  EXPECT_EQ(readAll(a.out), readAll(b.out));
  EXPECT_EQ(readAll(a.truth), readAll(b.truth));
  EXPECT_EQ(ra.changes, rb.changes);
  // Only the seed differs from `a`, so any difference in bytes comes from the random choices.
  b.seed = 43;
  generate(b);
  EXPECT_NE(readAll(a.out), readAll(b.out));
  // no part files are left behind
  int files = 0;
  // Counts files with the ".part" extension, which the generator must not leave in the output
  // folder.
  for (const auto& e : fs::directory_iterator(dir_)) files += e.path().extension() == ".part";
  EXPECT_EQ(files, 0);
}

TEST_F(VfkgenTest, FormatsAndEncodingsAreWrittenAsDeclared) {
  struct Case { Format f; bool given; Encoding e; const char* codepage; };
  // 3.2 defaults to Latin-2 and 6.0 to UTF-8. The other two cases ask for an encoding explicitly,
  // including Latin-2 for 6.0. Every case writes to the same path, overwriting the previous file.
  const Case cases[] = {{Format::V32, false, Encoding::Latin2, "WE8ISO8859P2"},
                        {Format::V32, true, Encoding::Cp1250, "EE8MSWIN1250"},
                        {Format::V60, false, Encoding::Utf8, "UTF-8"},
                        {Format::V60, true, Encoding::Latin2, "WE8ISO8859P2"}};
  for (const Case& c : cases) {
    Options o = small(dir_ / "f.vfk", c.f);
    o.encodingGiven = c.given;
    o.encoding = c.e;
    Result r = generate(o);
    std::string raw = readAll(o.out);
    // Because the files contain Czech letters, only the UTF-8 file is valid UTF-8. The Latin-2 and
    // cp1250 bytes of those letters are not.
    EXPECT_EQ(velan::platform::isValidUtf8(raw), std::string(c.codepage) == "UTF-8") << c.codepage;
    // every line ends in CR LF, the file ends with the end line
    EXPECT_EQ(raw.substr(raw.size() - 4), "&K\r\n");
    VfkFile f = readVfk(o.out);
    EXPECT_EQ(f.problem, "") << c.codepage;
    EXPECT_TRUE(f.endLine);
    // Header values are compared with their quotes, since `readVfk` stores the rest of the line as
    // written.
    EXPECT_EQ(f.header["CODEPAGE"], std::string("\"") + c.codepage + "\"");
    EXPECT_EQ(f.header["VERZE"], c.f == Format::V32 ? "\"3.2\"" : "\"6.0\"");
    EXPECT_FALSE(f.header["VYTVORENO"].empty());
    EXPECT_FALSE(f.header["PLATNOST"].empty());
    // the counts printed are the data lines of each block
    for (const auto& [name, n] : r.blockCounts) EXPECT_EQ(f.blocks[name].rows.size(), n) << name;
    // 3.2 holds the leading fields of 6.0
    EXPECT_EQ(f.blocks["OPSUB"].names.size(), c.f == Format::V32 ? 31u : 37u);
    EXPECT_EQ(f.blocks["PAR"].names.size(), c.f == Format::V32 ? 28u : 31u);
    EXPECT_EQ(f.blocks.count("PS"), c.f == Format::V32 ? 0u : 1u);
    // the Czech letters come through in every encoding
    std::string all;
    for (const auto& row : f.blocks["OPSUB"].rows)
      for (const auto& v : row) all += v;
    // Adds the third field of each territory row, so the letters may come from subjects or
    // territory rows alike.
    for (const auto& row : f.blocks["KATUZE"].rows) all += row[2];
    for (const char* letter : {"Ř", "Š", "Ž", "Č", "Ť", "Ď", "Ň", "Ů", "ř", "š", "ž", "č", "ť", "ď", "ň", "ů", "á", "é", "í", "ó", "ú", "ý", "ě"})
      EXPECT_NE(all.find(letter), std::string::npos) << letter << " in " << c.codepage;
    // code lists carry the real captions, the right types include 91
    bool found91 = false;
    // Searches the first field of the right types for code 91.
    for (const auto& row : f.blocks["TYPRAV"].rows) found91 |= row[0] == "91";
    EXPECT_TRUE(found91);
    bool orna = false;
    // Looks for the caption "orná půda" in the second field of DRUPOZ, proving real captions
    // survive every encoding.
    for (const auto& row : f.blocks["DRUPOZ"].rows) orna |= row[1] == "orná půda";
    EXPECT_TRUE(orna);
  }
}

// Four files: both formats in both versions, with the anonymised IDs only in 6.0's second version.
// Each must parse cleanly and meet at least one allowed dangling reference.
TEST_F(VfkgenTest, EveryForeignKeyResolvesExceptTheDocumentedMissingRecords) {
  for (Format fmt : {Format::V32, Format::V60}) {
    for (int version : {1, 2}) {
      Options o = small(dir_ / "k.vfk", fmt, version);
      o.anonymised = fmt == Format::V60 && version == 2;
      generate(o);
      VfkFile f = readVfk(o.out);
      ASSERT_EQ(f.problem, "");
      EXPECT_GT(checkKeys(f), 0) << "the file names proceedings and documents it lacks";
    }
  }
}

// Checks situations of real files in one 6.0 UTF-8 file of the first version, reading both the
// file and the tab-separated ground truth.
TEST_F(VfkgenTest, SituationsOfRealFilesArePresent) {
  Options o = small(dir_ / "s.vfk", Format::V60);
  o.truth = (dir_ / "s.tsv").string();
  generate(o);
  VfkFile f = readVfk(o.out);
  ASSERT_EQ(f.problem, "");
  const Block& jpv = f.blocks["JPV"];
  // Field positions are looked up once by name, so the checks hold whatever order the format
  // declares.
  int type = jpv.field("TYPRAV_KOD"), parK = jpv.field("PAR_ID_K"), budK = jpv.field("BUD_ID_K"), jedK = jpv.field("JED_ID_K");
  int osK = jpv.field("OPSUB_ID_K"), text = jpv.field("POPIS_PRAVNIHO_VZTAHU");
  std::set<std::string> types;
  bool personOnlyNote = false, longText = false;
  for (const auto& r : jpv.rows) {
    types.insert(r[static_cast<std::size_t>(type)]);
    // A note of type 104 or 145 against a person only: a subject in OPSUB_ID_K and no parcel,
    // building or unit on that side.
    if ((r[static_cast<std::size_t>(type)] == "104" || r[static_cast<std::size_t>(type)] == "145") && !r[static_cast<std::size_t>(osK)].empty() &&
        r[static_cast<std::size_t>(parK)].empty() && r[static_cast<std::size_t>(budK)].empty() && r[static_cast<std::size_t>(jedK)].empty())
      personOnlyNote = true;
    // A description over 400 characters, measured after continuation lines were joined.
    longText |= r[static_cast<std::size_t>(text)].size() > 400;
  }
  for (const char* t : {"32", "54", "107", "141", "104", "145", "91", "162"}) EXPECT_TRUE(types.count(t)) << t;
  EXPECT_TRUE(personOnlyNote);
  EXPECT_TRUE(longText);
  // the long text stood on several lines
  EXPECT_NE(readAll(o.out).find("\xC2\xA4\r\n"), std::string::npos);
  // unit numbers: house number * 10000 + unit
  const Block& jed = f.blocks["JED"];
  const Block& bud = f.blocks["BUD"];
  // Building ID to house number, for checking the units that point at each building.
  std::map<std::string, std::string> houseOf;
  for (const auto& r : bud.rows) houseOf[r[0]] = r[static_cast<std::size_t>(bud.field("CISLO_DOMOVNI"))];
  ASSERT_FALSE(jed.rows.empty());
  for (const auto& r : jed.rows) {
    long long no = std::stoll(r[static_cast<std::size_t>(jed.field("CISLO_JEDNOTKY"))]);
    // CISLO_JEDNOTKY divided by 10000 must give the building's house number. For example 1230004
    // gives 123.
    EXPECT_EQ(std::to_string(no / 10000), houseOf[r[static_cast<std::size_t>(jed.field("BUD_ID"))]]);
  }
  // building kinds: č.p., č.e. and none
  std::set<std::string> kinds;
  for (const auto& r : bud.rows) kinds.insert(r[static_cast<std::size_t>(bud.field("TYPBUD_KOD"))]);
  // Exactly the three kinds, so no building kind is missing and no other appears.
  EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3"}));
  // couples with both partners, companies with IČO, section A rights other than ownership
  const Block& op = f.blocks["OPSUB"];
  int bsm = 0, ico = 0;
  for (const auto& r : op.rows) {
    // Every BSM subject must name both partners.
    if (r[static_cast<std::size_t>(op.field("OPSUB_TYPE"))] == "BSM") {
      ++bsm;
      EXPECT_FALSE(r[static_cast<std::size_t>(op.field("ID_JE_1_PARTNER_BSM"))].empty());
      EXPECT_FALSE(r[static_cast<std::size_t>(op.field("ID_JE_2_PARTNER_BSM"))].empty());
    }
    ico += !r[static_cast<std::size_t>(op.field("ICO"))].empty();
  }
  EXPECT_GT(bsm, 0);
  EXPECT_GT(ico, 0);
  std::set<std::string> vlaTypes = ids(f, "VLA", "TYPRAV_KOD");
  // Ownership rows must include the types 92 and 93 besides ordinary ownership.
  EXPECT_TRUE(vlaTypes.count("92") && vlaTypes.count("93"));
  // parcel kinds: KN building and land, PZE of the sources EN, PK and PP, parts
  std::set<std::string> sources = ids(f, "PAR", "ZDPAZE_KOD");
  EXPECT_TRUE(sources.count("3") && sources.count("4") && sources.count("6"));
  // More than one distinct DIL_PARCELY value, the empty one included, means some parcels are
  // parts.
  EXPECT_TRUE(ids(f, "PAR", "DIL_PARCELY").size() > 1);
  // buildings on two parcels of different LVs, and on an LV of their own
  std::map<std::string, std::string> lvOfParcel;
  std::vector<std::vector<std::string>> buildings;
  {
    // Ground truth is tab-separated. A PAR fact keys the parcel by fields 1 and 2 and gives its LV
    // in field 4. A BUD fact gives the building's own LV in field 4 and its parcels,
    // comma-separated, in field 5.
    std::ifstream in(o.truth);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> c;
      std::stringstream ss(line);
      for (std::string p; std::getline(ss, p, '\t');) c.push_back(p);
      if (c[0] == "PAR") lvOfParcel[c[1] + " " + c[2]] = c[4];
      if (c[0] == "BUD") buildings.push_back(c);
    }
  }
  bool twoLvs = false, ownLv = false;
  for (const auto& b : buildings) {
    std::vector<std::string> on;
    std::stringstream ss(b[5]);
    // Looks up the LV of each parcel the building stands on, keyed the same way as the PAR facts.
    for (std::string p; std::getline(ss, p, ',');) on.push_back(lvOfParcel[b[1] + " " + p]);
    // A building on two parcels whose LVs differ.
    twoLvs |= on.size() == 2 && on[0] != on[1];
    // A building on one parcel whose LV differs from the building's own.
    ownLv |= on.size() == 1 && on[0] != b[4];
  }
  EXPECT_TRUE(twoLvs);
  EXPECT_TRUE(ownLv);
  // the ground truth names LVs that hold only units and LVs without owners
  std::string truth = readAll(o.truth);
  // The ground truth marks these LV situations at line ends and lists the deliberately missing
  // proceedings and documents as DANGLING facts.
  EXPECT_NE(truth.find("\tunits-only\n"), std::string::npos);
  EXPECT_NE(truth.find("\tno-owner\n"), std::string::npos);
  EXPECT_NE(truth.find("\nDANGLING\tRIZENI\t"), std::string::npos);
  EXPECT_NE(truth.find("\nDANGLING\tLISTIN\t"), std::string::npos);
}

// Generates the real mix over 100 parcels per territory and checks how many records per parcel it
// holds against fixed ranges. Most of the checks concern proceedings without RIZKU rows.
TEST_F(VfkgenTest, RealMixHasTheRecordsPerParcelOfRealExports) {
  Options o = small(dir_ / "r.vfk", Format::V60);
  o.parcels = 100;
  o.realMix = true;
  o.truth = (dir_ / "r.tsv").string();
  const Result r = generate(o);
  VfkFile f = readVfk(o.out);
  ASSERT_EQ(f.problem, "");
  EXPECT_GT(checkKeys(f), 0);
  const auto n = counts(r);
  const double parcels = static_cast<double>(n.at("PAR"));
  // Records per parcel of one block. For example 8000 OBJRIZ rows over 100 parcels give 80, which
  // lies inside the range checked next.
  auto perParcel = [&](const char* b) { return static_cast<double>(n.at(b)) / parcels; };
  EXPECT_GT(perParcel("OBJRIZ"), 70.0);
  EXPECT_LT(perParcel("OBJRIZ"), 90.0);
  EXPECT_GT(perParcel("RL"), 1.5);
  EXPECT_LT(perParcel("RL"), 2.7);
  EXPECT_GT(perParcel("RZO"), 0.5);
  EXPECT_LT(perParcel("RZO"), 2.3);
  EXPECT_GT(perParcel("LISTIN"), 0.5);
  EXPECT_LT(perParcel("LISTIN"), 1.4);
  // About a quarter of the proceedings have no RIZKU row (the default mix
  // has a few such, but far more objects per proceeding go with the real
  // mix). Most of them are named by nothing but their own objects, which
  // name nothing of the file, and their participants; a few only by one
  // parcel, one BPEJ part or one unit that they created.
  std::set<std::string> withRows = ids(f, "RIZKU", "RIZENI_ID");
  // Share of proceedings that no RIZKU row names. For example 1000 proceedings of which 700 have
  // rows give 0.3.
  const double without = 1.0 - static_cast<double>(withRows.size()) / static_cast<double>(n.at("RIZENI"));
  EXPECT_GT(without, 0.2);
  EXPECT_LT(without, 0.45);
  // For each proceeding, the set of blocks that name it in any of the three proceeding fields.
  // Empty values are ignored.
  std::map<std::string, std::set<std::string>> namedBy;  // proceeding -> blocks (fields) that name it
  for (const auto& [name, block] : f.blocks)
    for (const char* field : {"RIZENI_ID", "RIZENI_ID_VZNIKU", "RIZENI_ID_ZANIKU"}) {
      const int c = block.field(field);
      if (c < 0) continue;
      for (const auto& row : block.rows)
        if (!row[static_cast<std::size_t>(c)].empty()) namedBy[row[static_cast<std::size_t>(c)]].insert(name);
    }
  const std::set<std::string> parcelIds = ids(f, "PAR", "ID"), buildingIds = ids(f, "BUD", "ID");
  std::map<std::string, int> objects;
  bool objectsNameNothing = true;
  const Block& objriz = f.blocks.at("OBJRIZ");
  for (const auto& row : objriz.rows) {
    // Number of objects per proceeding, for weighing the proceedings named only by their objects.
    ++objects[row[static_cast<std::size_t>(objriz.field("RIZENI_ID"))]];
  }
  std::size_t foreign = 0, foreignObjects = 0, withoutRows = 0;
  std::map<std::string, int> onlyBy;  // "PAR", "BDP", "JED": proceedings only that block names
  for (const auto& id : ids(f, "RIZENI", "ID")) {
    if (withRows.contains(id)) continue;
    ++withoutRows;
    const std::set<std::string>& by = namedBy[id];
    // Named by its objects, its PRERIZ rows and its participants, and by nothing else.
    if (by == std::set<std::string>{"OBJRIZ", "PRERIZ", "UCAST"}) {
      ++foreign;
      foreignObjects += static_cast<std::size_t>(objects[id]);
    } else if (by.size() == 1 && (by.contains("PAR") || by.contains("BDP") || by.contains("JED"))) {
      ++onlyBy[*by.begin()];
    }
  }
  for (const auto& row : objriz.rows) {
    const std::string& rizeni = row[static_cast<std::size_t>(objriz.field("RIZENI_ID"))];
    // Only the objects of proceedings named solely by OBJRIZ, PRERIZ and UCAST are checked.
    if (namedBy[rizeni] != std::set<std::string>{"OBJRIZ", "PRERIZ", "UCAST"}) continue;
    // Such an object must point at no parcel or building of the file and at no unit at all.
    objectsNameNothing = objectsNameNothing && !parcelIds.contains(row[static_cast<std::size_t>(objriz.field("PAR_ID"))]) &&
                         !buildingIds.contains(row[static_cast<std::size_t>(objriz.field("BUD_ID"))]) &&
                         row[static_cast<std::size_t>(objriz.field("JED_ID"))].empty();
  }
  // In integers, more than 70 percent of the proceedings without rows are of that kind.
  EXPECT_GT(foreign * 10, withoutRows * 7) << foreign << " of " << withoutRows;
  EXPECT_TRUE(objectsNameNothing);
  // On average more than ten objects for each such proceeding.
  EXPECT_GT(foreignObjects, foreign * 10) << "tens of objects each";
  EXPECT_GT(static_cast<double>(foreignObjects) / static_cast<double>(n.at("OBJRIZ")), 0.3);
  for (const char* b : {"PAR", "BDP", "JED"}) EXPECT_GT(onlyBy[b], 0) << b;
  Options d = small(dir_ / "d.vfk", Format::V60);
  d.parcels = 100;
  const auto dn = counts(generate(d));
  // The default mix over the same parcels stays below two objects per parcel, so the ranges above
  // belong to the real mix alone.
  EXPECT_LT(static_cast<double>(dn.at("OBJRIZ")) / static_cast<double>(dn.at("PAR")), 2.0);
}

// Generates the whole real-mix file, then the second territory alone from the same options. It
// checks that the single export reuses the whole file's lines and holds only what belongs to that
// territory.
TEST_F(VfkgenTest, OnlyWritesOneTerritoryAsItsOwnExport) {
  Options o = small(dir_ / "all.vfk", Format::V60);
  o.realMix = true;
  o.parcels = 60;
  generate(o);
  const std::string whole = readAll(o.out);
  const VfkFile all = readVfk(o.out);
  // The second territory row of the whole file matches `only = 2`, since `only` counts territories
  // from one.
  const std::string code = all.blocks.at("KATUZE").rows[1][0];
  o.only = 2;
  o.out = (dir_ / "one.vfk").string();
  generate(o);
  const VfkFile one = readVfk(o.out);
  ASSERT_EQ(one.problem, "");
  EXPECT_GT(checkKeys(one), 0);
  // The header lists the territory alone; every data line is one of the
  // whole file's.
  const std::string bytes = readAll(o.out);
  // The first KATUZE data line of the single export, which lies in the header's list, must be this
  // territory's.
  EXPECT_EQ(bytes.find("&DKATUZE;" + code + ";"), bytes.find("&DKATUZE;"));
  std::set<std::string> lines;
  // Splits on CR LF. The `min` guards the last line, and the loop ends because every line ends in
  // CR LF.
  for (std::size_t start = 0, end; start < whole.size(); start = end + 2) {
    end = std::min(whole.find("\r\n", start), whole.size());
    lines.insert(whole.substr(start, end - start));
  }
  std::size_t data = 0;
  // Starts at the first block header, so the header's territory list is not compared with the
  // whole file's lines.
  for (std::size_t start = bytes.find("\r\n&B") + 2, end; start < bytes.size(); start = end + 2) {
    end = std::min(bytes.find("\r\n", start), bytes.size());
    const std::string line = bytes.substr(start, end - start);
    if (line.rfind("&D", 0) != 0) continue;
    ++data;
    EXPECT_TRUE(lines.contains(line)) << line.substr(0, 80);
  }
  // Enough data lines to make the subset check meaningful.
  EXPECT_GT(data, 1000u);
  // Its parcels, LVs and proceedings are those of the territory in the
  // whole file; of the shared subjects only those its records name.
  for (const auto& [block, field] : {std::pair{"PAR", "KATUZE_KOD"}, {"TEL", "KATUZE_KOD"}}) {
    std::set<std::string> want;
    const Block& b = all.blocks.at(block);
    for (const auto& row : b.rows)
      if (row[static_cast<std::size_t>(b.field(field))] == code) want.insert(row[0]);
    EXPECT_EQ(ids(one, block, "ID"), want) << block;
  }
  // Keeps the proceedings whose parsed ID, divided by a thousand and again by a million, leaves 1
  // modulo 100000. The same selection over both files must agree.
  auto ofSecond = [](const std::set<std::string>& proceedings) {
    std::set<std::string> out;
    for (const auto& id : proceedings)
      if (parseId(id) / 1000 / 1000000 % 100000 == 1) out.insert(id);
    return out;
  };
  // Its proceedings: its own, and those of the other territories' rights
  // against its owners (rights that name subjects and no object), which it
  // holds as well.
  const std::set<std::string> proceedings = ids(one, "RIZENI", "ID"), own = ofSecond(proceedings);
  EXPECT_EQ(own, ofSecond(ids(all, "RIZENI", "ID")));
  std::set<std::string> others, ofRightsAgainstOwners;
  // Proceedings of the export that the selection does not keep.
  std::set_difference(proceedings.begin(), proceedings.end(), own.begin(), own.end(),
                      std::inserter(others, others.end()));
  const Block& jpv = one.blocks.at("JPV");
  for (const auto& row : jpv.rows) {
    bool object = false;
    for (const char* f : {"PAR_ID_PRO", "BUD_ID_PRO", "JED_ID_PRO", "PAR_ID_K", "BUD_ID_K", "JED_ID_K", "TEL_ID"})
      object = object || !row[static_cast<std::size_t>(jpv.field(f))].empty();
    const std::string& proceeding = row[static_cast<std::size_t>(jpv.field("RIZENI_ID_VZNIKU"))];
    // Rights that name only subjects and arose in a proceeding outside the selection. Their
    // proceedings must be exactly the extra ones the export holds.
    if (!object && !own.contains(proceeding)) ofRightsAgainstOwners.insert(proceeding);
  }
  EXPECT_FALSE(others.empty());
  EXPECT_EQ(others, ofRightsAgainstOwners);
  // Fewer than half of the whole file's subjects, as only those its records name are written.
  EXPECT_LT(one.blocks.at("OPSUB").rows.size() * 2, all.blocks.at("OPSUB").rows.size());
}

// Anonymised subjects have IDs longer than 60 characters that `parseId` turns into 0, and empty
// name, surname, birth number and company name fields.
TEST_F(VfkgenTest, AnonymisedFilesHaveTextIdsAndNoPersonalData) {
  Options o = small(dir_ / "an.vfk", Format::V60);
  o.anonymised = true;
  generate(o);
  VfkFile f = readVfk(o.out);
  ASSERT_EQ(f.problem, "");
  const Block& op = f.blocks["OPSUB"];
  for (const auto& r : op.rows) {
    EXPECT_GT(r[0].size(), 60u);
    EXPECT_EQ(parseId(r[0]), 0u);
    for (const char* field : {"JMENO", "PRIJMENI", "RODNE_CISLO", "NAZEV"}) EXPECT_EQ(r[static_cast<std::size_t>(op.field(field))], "") << field;
  }
  // The keys still resolve, and still dangle where allowed, with text IDs.
  EXPECT_EQ(checkKeys(f) > 0, true);
}

// Compares the first and second versions of 3.2 with the same seed. Only the second reports
// changes, and every listed kind must appear.
TEST_F(VfkgenTest, LaterVersionMakesEveryKindOfChangeOnTheSameTerritories) {
  Options v1 = small(dir_ / "v1.vfk", Format::V32, 1);
  Options v2 = small(dir_ / "v2.vfk", Format::V32, 2);
  v2.truth = (dir_ / "v2.tsv").string();
  Result r1 = generate(v1);
  Result r2 = generate(v2);
  EXPECT_TRUE(r1.changes.empty());
  std::set<std::string> kinds;
  // The kind is the second tab-separated field of a change. For example "ku\tparcel-split\tA\tB,C"
  // gives "parcel-split".
  for (const auto& c : r2.changes) kinds.insert(c.substr(c.find('\t') + 1, c.find('\t', c.find('\t') + 1) - c.find('\t') - 1));
  for (const char* k : {"parcel-split", "parcel-merge", "parcel-remeasure", "parcel-reuse", "ownership-sale", "ownership-inheritance",
                        "share-change", "lv-new", "lv-closed", "easement-added", "easement-removed", "mortgage-added",
                        "mortgage-removed", "bpej-changed", "building-added", "unit-added"})
    EXPECT_TRUE(kinds.count(k)) << k;
  VfkFile f1 = readVfk(v1.out), f2 = readVfk(v2.out);
  // The later version holds the same territories at a different validity date.
  EXPECT_EQ(ids(f1, "KATUZE", "KOD"), ids(f2, "KATUZE", "KOD"));
  EXPECT_NE(f1.header["PLATNOST"], f2.header["PLATNOST"]);
  // a split parcel is gone and its successors are there
  for (const auto& c : r2.changes) {
    if (c.find("\tparcel-split\t") == std::string::npos) continue;
    std::string truth = readAll(v2.truth);
    std::vector<std::string> parts;
    std::stringstream ss(c);
    for (std::string p; std::getline(ss, p, '\t');) parts.push_back(p);
    // The old parcel has no PAR fact in the later ground truth any more, while its first successor
    // has one.
    EXPECT_EQ(truth.find("PAR\t" + parts[0] + "\t" + parts[2] + "\t"), std::string::npos) << c;
    EXPECT_NE(truth.find("PAR\t" + parts[0] + "\t" + parts[3].substr(0, parts[3].find(',')) + "\t"), std::string::npos) << c;
    break;
  }
  // the counts still equal the lines
  for (const auto& [name, n] : r2.blockCounts) EXPECT_EQ(f2.blocks[name].rows.size(), n) << name;
}

// --long-owner: the later version holds one change more, a sale in the
// first territory to a company whose name and seat abroad fill their fields
// as far as the lengths the format declares allow; the earlier version is
// the same as without it.
TEST_F(VfkgenTest, LongOwnerBuysAnLvInTheLaterVersion) {
  // Counts bytes that are not UTF-8 continuation bytes, which is the number of code points. For
  // example "ř" is two bytes but counts once.
  const auto codePoints = [](const std::string& s) {
    return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  for (int v : {1, 2}) {
    Options plain = small(dir_ / ("a" + std::to_string(v) + ".vfk"), Format::V60, v);
    Options longOwner = small(dir_ / ("b" + std::to_string(v) + ".vfk"), Format::V60, v);
    longOwner.longOwner = true;
    const Result a = generate(plain), b = generate(longOwner);
    // The first version must be byte for byte the same with and without the option.
    if (v == 1) {
      EXPECT_EQ(readAll(plain.out), readAll(longOwner.out));
      continue;
    }
    std::vector<std::string> more;
    for (const std::string& c : b.changes)
      if (std::find(a.changes.begin(), a.changes.end(), c) == a.changes.end()) more.push_back(c);
    // The changes with the option are those without it plus exactly one.
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(b.changes.size(), a.changes.size() + 1);
    const VfkFile f = readVfk(longOwner.out);
    // The extra change starts with the first six characters of the lowest territory code, followed
    // by an ownership sale of an LV.
    EXPECT_EQ(more[0].rfind(ids(f, "KATUZE", "KOD").begin()->substr(0, 6) + "\townership-sale\tLV ", 0), 0u) << more[0];
    const Block& opsub = f.blocks.at("OPSUB");
    const auto company = std::find_if(opsub.rows.begin(), opsub.rows.end(), [&](const auto& row) {
      return row[static_cast<std::size_t>(opsub.field("NAZEV"))].rfind("Wohnungsbaugenossenschaften", 0) == 0;
    });
    ASSERT_NE(company, opsub.rows.end());
    const auto at = [&](const char* name) { return (*company)[static_cast<std::size_t>(opsub.field(name))]; };
    // The text after the last "->" of the change is the company subject's ID.
    EXPECT_EQ(more[0].substr(more[0].rfind("->") + 2), at("ID"));
    // Together the five text fields hold more than 400 code points, so they are filled far beyond
    // ordinary values.
    EXPECT_GT(codePoints(at("NAZEV")) + codePoints(at("NAZEV_ULICE")) + codePoints(at("OBEC")) +
                  codePoints(at("CAST_OBCE")) + codePoints(at("STAT")),
              400);
    // Declared lengths count characters, not bytes, so each field is measured in code points.
    for (const auto& [name, declared] : std::map<std::string, long>{{"NAZEV", 255}, {"NAZEV_ULICE", 48}, {"OBEC", 48},
                                                                    {"CAST_OBCE", 48}, {"STAT", 100},
                                                                    {"CISLO_ORIENTACNI", 4}, {"PSC", 5}})
      EXPECT_LE(codePoints(at(name.c_str())), declared) << name;
  }
}

// --bare-last: the last territory holds no buildings, units or BPEJ parts
// in either version (the others do), and every key still resolves.
TEST_F(VfkgenTest, BareLastHasNoBuildingsUnitsOrBpejParts) {
  // For both versions, reads the ground truth per territory and the kinds of facts each one holds.
  for (int v : {1, 2}) {
    Options o = small(dir_ / ("bare" + std::to_string(v) + ".vfk"), Format::V32, v);
    o.bareLast = true;
    o.truth = (dir_ / ("bare" + std::to_string(v) + ".tsv")).string();
    generate(o);
    std::map<std::string, std::set<std::string>> kinds;  // territory -> kinds of facts
    std::string first, last;
    std::istringstream truth(readAll(o.truth));
    for (std::string line; std::getline(truth, line);) {
      // Skips empty lines, comments and lines without a tab, which carry no territory.
      if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos) continue;
      const std::string kind = line.substr(0, line.find('\t'));
      // The territory code is the six characters after the kind and its tab.
      const std::string ku = line.substr(kind.size() + 1, 6);
      if (kind == "KU") {
        // The first and last KU facts give the first and last territory in their order in the
        // ground truth.
        if (first.empty()) first = ku;
        last = ku;
      }
      kinds[ku].insert(kind);
    }
    for (const char* kind : {"BUD", "JED", "BDP"}) {
      EXPECT_FALSE(kinds[last].count(kind)) << kind << " in version " << v;
      EXPECT_TRUE(kinds[first].count(kind)) << kind << " in version " << v;
    }
    // The bare territory still has parcels, so it is bare of buildings, units and BPEJ parts only.
    EXPECT_TRUE(kinds[last].count("PAR"));
    const VfkFile f = readVfk(o.out);
    EXPECT_EQ(f.problem, "");
    // Its result is not checked. Only the failures it adds for unresolved keys or duplicate IDs
    // count here.
    checkKeys(f);
  }
}

// Compares each parcel's LV in the ground truth with the LV number reached through TEL_ID in the
// file. It also compares the counts of parcels and owners.
TEST_F(VfkgenTest, TruthAgreesWithTheFile) {
  Options o = small(dir_ / "t.vfk", Format::V32);
  o.truth = (dir_ / "t.tsv").string();
  generate(o);
  VfkFile f = readVfk(o.out);
  std::map<std::string, std::string> lvOfTel;
  const Block& tel = f.blocks["TEL"];
  for (const auto& r : tel.rows) lvOfTel[r[0]] = r[static_cast<std::size_t>(tel.field("CISLO_TEL"))];
  std::map<std::string, std::string> lvOfParcel;
  const Block& par = f.blocks["PAR"];
  for (const auto& r : par.rows) {
    const std::string& t = r[static_cast<std::size_t>(par.field("TEL_ID"))];
    // A parcel without an LV is recorded as "0", the value the ground truth uses for it.
    lvOfParcel[r[0]] = t.empty() ? "0" : lvOfTel[t];
  }
  std::ifstream in(o.truth);
  int parcels = 0, owners = 0;
  std::map<std::string, int> bpejOfParcel;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> c;
    std::stringstream ss(line);
    for (std::string p; std::getline(ss, p, '\t');) c.push_back(p);
    if (c[0] == "PAR") {
      ++parcels;
      // In the ground truth a PAR fact carries the parcel ID in field 3 and its LV number in field
      // 4.
      EXPECT_EQ(lvOfParcel[c[3]], c[4]) << line;
    }
    // Each OWN fact stands for one ownership row.
    owners += c[0] == "OWN";
  }
  EXPECT_EQ(static_cast<std::size_t>(parcels), par.rows.size());
  EXPECT_EQ(static_cast<std::size_t>(owners), f.blocks["VLA"].rows.size());
}

TEST_F(VfkgenTest, OgrinfoCountsTheSameRecords) {
  // Needs the ogrinfo tool on the machine.
  ASSERT_TRUE(velan::testing::requireTool("ogrinfo"));
  for (Format fmt : {Format::V32, Format::V60}) {
    // Each format gets its own folder, since ogrinfo is run in it with relative names for its
    // output files.
    fs::path sub = dir_ / (fmt == Format::V32 ? "o32" : "o60");
    fs::create_directories(sub);
    Options o = small(sub / "o.vfk", fmt, 2);
    o.territories = 2;
    o.parcels = 80;
    Result r = generate(o);
    // Read-only summary of all layers: ogrinfo prints each layer's name and feature count, and
    // stderr is kept apart to look for errors.
    std::string cmd = "cd '" + sub.string() + "' && ogrinfo -ro -so -al o.vfk > out.txt 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string out = readAll(sub / "out.txt"), err = readAll(sub / "err.txt");
    EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
    std::map<std::string, std::uint64_t> seen;
    std::stringstream ss(out);
    std::string layer;
    for (std::string line; std::getline(ss, line);) {
      // 12 and 15 are the lengths of the two prefixes. The count belongs to the layer named last.
      if (line.rfind("Layer name: ", 0) == 0) layer = line.substr(12);
      if (line.rfind("Feature Count: ", 0) == 0) seen[layer] = std::stoull(line.substr(15));
    }
    // Every layer ogrinfo sees, and each count, must equal the generator's own block counts.
    EXPECT_EQ(seen, counts(r));
  }
}

TEST_F(VfkgenTest, MissingFolderIsReportedAndLeavesNothingBehind) {
  // The output lies in a folder that does not exist, while the ground truth path is valid.
  Options o = small(dir_ / "missing" / "x.vfk", Format::V32);
  o.truth = (dir_ / "t.tsv").string();
  try {
    generate(o);
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const std::runtime_error& e) {
    // The message is Czech and must contain "Nelze".
    EXPECT_NE(std::string(e.what()).find("Nelze"), std::string::npos) << e.what();
  }
  // The failure must not create the folder either.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// --damage writes each kind of damage as asked and nothing else: the lines
// of the damaged file are those of the whole file, changed so.
TEST_F(VfkgenTest, DamageIsWrittenAsAsked) {
  // The undamaged 6.0 file is the reference. Each kind of damage is expected to change only the
  // lines that `changed` derives from it.
  const Options whole = small(dir_ / "whole.vfk", Format::V60);
  generate(whole);
  // Splits on CR LF and relies on every line ending in CR LF, as the format test checks for the
  // generator's files.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  const std::vector<std::string> wholeLines = lines(readAll(whole.out));
  // The lines of a file written with `o` into `name`, with the damage of
  // `kinds`.
  auto written = [&](Options o, const std::string& name, const std::vector<std::string>& kinds) {
    o.out = (dir_ / name).string();
    o.damage = kinds;
    generate(o);
    return lines(readAll(o.out));
  };
  auto damaged = [&](const std::string& kind) { return written(whole, kind + ".vfk", {kind}); };
  // The whole file's lines, each data line of `block` changed by `change`
  // (into one line or more).
  auto changed = [&](const std::string& block, auto change) {
    std::vector<std::string> out;
    for (const std::string& line : wholeLines) {
      if (line.rfind("&D" + block + ";", 0) != 0) {
        out.push_back(line);
        continue;
      }
      for (const std::string& c : change(line)) out.push_back(c);
    }
    return out;
  };
  // The positions where the first field starts and where it ends, just after "&DNAME;".
  auto firstField = [](const std::string& line) {
    const std::size_t from = line.find(';') + 1;
    return std::pair{from, line.find(';', from)};
  };
  for (const std::string block : {"PAR", "TEL", "VLA", "OBJRIZ", "BDP", "DRUPOZ", "TYPRAV", "PRERIZ"}) {
    std::string kind = "duplicate-" + block;
    // The damage names are lowercase, so "PAR" becomes "duplicate-par".
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::vector<std::string> twice = damaged(kind);
    EXPECT_EQ(twice, changed(block, [](const std::string& l) { return std::vector{l, l}; })) << kind;
    EXPECT_GT(twice.size(), wholeLines.size()) << kind;  // rows doubled, not none
  }
  // Format 3.2 goes without the blocks of 6.0 alone: one whose rows the
  // damage doubles is written (with its fields of 6.0), each row twice, the
  // rest of the file as without the damage.
  {
    const Options o = small(dir_ / "whole-3.2.vfk", Format::V32);
    // Reference 3.2 lines without damage, written under the same name the options already hold.
    const std::vector<std::string> whole32 = written(o, "whole-3.2.vfk", {});
    const std::vector<std::string> preriz = written(o, "preriz-3.2.vfk", {"duplicate-preriz"});
    std::vector<std::string> rows, rest;
    // Separates the PRERIZ data lines from the rest of the file.
    for (const std::string& l : preriz) (l.rfind("&DPRERIZ;", 0) == 0 ? rows : rest).push_back(l);
    const auto header = std::find(rest.begin(), rest.end(), "&BPRERIZ;RIZENI_ID N30;TYPPRE_KOD N8");
    ASSERT_NE(header, rest.end());
    // Removing the added block header must leave exactly the undamaged 3.2 file.
    rest.erase(header);
    EXPECT_EQ(rest, whole32);
    ASSERT_GE(rows.size(), 2u);
    // An even count, with each row directly followed by its copy.
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t r = 0; r < rows.size(); r += 2) EXPECT_EQ(rows[r], rows[r + 1]);
  }
  // A block that gets no record: no file, and a message that says why.
  {
    // Damage that would double a block with no records must fail before anything is written, so
    // neither the file nor the ground truth may exist afterwards.
    Options o = whole;
    o.out = (dir_ / "cabu.vfk").string();
    o.truth = (dir_ / "cabu.tsv").string();
    o.damage = {"duplicate-cabu"};
    try {
      generate(o);
      ADD_FAILURE() << "no error for a block without records";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Datový blok CABU nemá v souboru žádný záznam; poškození duplicate-cabu by soubor nezměnilo.");
    }
    EXPECT_FALSE(fs::exists(o.out));
    EXPECT_FALSE(fs::exists(o.truth));
  }
  // The block's name in capitals too.
  EXPECT_EQ(damaged("duplicate-BDP"), changed("BDP", [](const std::string& l) { return std::vector{l, l}; }));
  // A minus sign goes in front of the first field's value of every PAR line.
  EXPECT_EQ(damaged("negative-par-id"), changed("PAR", [&](std::string l) {
              l.insert(firstField(l).first, 1, '-');
              return std::vector{l};
            }));
  // The first field's value is erased and its semicolons are kept.
  EXPECT_EQ(damaged("empty-par-id"), changed("PAR", [&](std::string l) {
              const auto [from, to] = firstField(l);
              l.erase(from, to - from);
              return std::vector{l};
            }));
  EXPECT_EQ(damaged("empty-objriz-id"), changed("OBJRIZ", [&](std::string l) {
              const auto [from, to] = firstField(l);
              l.erase(from, to - from);
              return std::vector{l};
            }));
  // A NUL byte after the first character of a subject's name (else its type).
  const std::vector<std::string> nul = damaged("nul-in-field");
  ASSERT_EQ(nul.size(), wholeLines.size());
  for (std::size_t i = 0; i < nul.size(); ++i) {
    if (wholeLines[i].rfind("&DOPSUB;", 0) != 0) {
      EXPECT_EQ(nul[i], wholeLines[i]);
      continue;
    }
    const std::size_t at = nul[i].find('\0');
    ASSERT_NE(at, std::string::npos) << wholeLines[i];
    // The last quote before the NUL opens the damaged text, and a semicolon precedes it.
    const std::size_t open = nul[i].rfind('"', at);
    ASSERT_NE(open, std::string::npos);
    EXPECT_EQ(nul[i][open - 1], ';');
    std::size_t first = open + 1;
    // Stepping one unit with `utf8Next` from just after the opening quote must land on the NUL.
    // Deleting the NUL must restore the original line.
    velan::platform::utf8Next(nul[i], first);
    EXPECT_EQ(first, at);
    EXPECT_EQ(nul[i].substr(0, at) + nul[i].substr(at + 1), wholeLines[i]);
  }
  // One more territory in the header's list and the territory table, of
  // which the file has no record; with --only, the next territory of the
  // whole file, whose row the table holds already.
  auto katuzeLines = [](const std::vector<std::string>& ls) {
    std::vector<std::string> out;
    for (const std::string& l : ls)
      if (l.rfind("&DKATUZE;", 0) == 0) out.push_back(l);
    return out;
  };
  const std::vector<std::string> empty = damaged("empty-territory");
  const std::vector<std::string> wholeKatuze = katuzeLines(wholeLines), emptyKatuze = katuzeLines(empty);
  // Two more lines, one in the header's list and one in the table. Both are the same "Prázdná
  // Lhota" line.
  ASSERT_EQ(emptyKatuze.size(), wholeKatuze.size() + 2);
  const auto added = std::find_if(emptyKatuze.begin(), emptyKatuze.end(), [](const std::string& l) {
    return l.find("\"Prázdná Lhota\"") != std::string::npos;
  });
  ASSERT_NE(added, emptyKatuze.end());
  EXPECT_EQ(std::count(emptyKatuze.begin(), emptyKatuze.end(), *added), 2);
  // The six characters after "&DKATUZE;", which is nine characters long, give the added
  // territory's code. It is wrapped in semicolons so only whole fields match.
  const std::string code = ";" + added->substr(9, 6) + ";";
  // No data line outside the territory lines may name that code.
  for (const std::string& l : empty)
    if (l.rfind("&D", 0) == 0 && l.rfind("&DKATUZE;", 0) != 0) EXPECT_EQ(l.find(code), std::string::npos) << l;
  {
    Options o = whole;
    o.only = 1;
    const std::vector<std::string> only = written(o, "only.vfk", {});
    const std::vector<std::string> onlyEmpty = written(o, "only-empty.vfk", {"empty-territory"});
    // The header's list: the first territory, then the second.
    ASSERT_EQ(onlyEmpty.size(), only.size() + 1);
    const auto header = std::find_if(onlyEmpty.begin(), onlyEmpty.end(),
                                     [](const std::string& l) { return l.rfind("&HKATUZE", 0) == 0; });
    ASSERT_NE(header, onlyEmpty.end());
    // The first two territory lines of the whole file come first in its header's list, in that
    // order.
    EXPECT_EQ(header[1], wholeKatuze[0]);
    EXPECT_EQ(header[2], wholeKatuze[1]);
    std::vector<std::string> without = onlyEmpty;
    // Dropping the second line after the list's header line must give the undamaged single export.
    without.erase(without.begin() + (header - onlyEmpty.begin()) + 2);
    EXPECT_EQ(without, only);
  }
  // Zeros are added at the end of the first field until it is 400 characters long. For example a
  // value of 12 characters gets 388 zeros.
  EXPECT_EQ(damaged("long-par-id"), changed("PAR", [&](std::string l) {
              const auto [from, to] = firstField(l);
              l.insert(to, 400 - (to - from), '0');
              return std::vector{l};
            }));
  // A subject's name (else its type) without its opening quote.
  const std::vector<std::string> stray = damaged("stray-quote");
  ASSERT_EQ(stray.size(), wholeLines.size());
  int subjects = 0;
  for (std::size_t i = 0; i < stray.size(); ++i) {
    if (wholeLines[i].rfind("&DOPSUB;", 0) != 0) {
      EXPECT_EQ(stray[i], wholeLines[i]);
      continue;
    }
    ++subjects;
    // Finds the first byte where the damaged line differs from the original.
    std::size_t at = 0;
    while (at < stray[i].size() && stray[i][at] == wholeLines[i][at]) ++at;
    // There the original has a semicolon followed by the opening quote. That quote is the byte
    // removed, as the next check confirms.
    EXPECT_EQ(wholeLines[i].substr(at - 1, 2), ";\"") << wholeLines[i];
    EXPECT_EQ(wholeLines[i].substr(0, at) + wholeLines[i].substr(at + 1), stray[i]);
  }
  EXPECT_GT(subjects, 0);
}

// Parses full valid command lines, then each invalid one, with a fresh `Options` and a cleared
// message.
TEST(VfkgenOptions, CommandLineIsCheckedWithCzechMessages) {
  Options o;
  std::string err;
  EXPECT_TRUE(parseOptions({"--out", "x.vfk", "--territories", "5", "--parcels", "100", "--seed", "9", "--version", "2",
                            "--encoding", "cp1250", "--format", "6.0", "--anonymised", "--real-mix", "--truth", "t.tsv",
                            "--only", "5"},
                           o, err));
  EXPECT_TRUE(o.realMix);
  EXPECT_FALSE(o.longOwner);
  // Parses into the same `o` a second time. The checks of territories, seed and the rest that
  // follow show that options the second list does not give keep their earlier values.
  EXPECT_TRUE(parseOptions({"--out", "x.vfk", "--long-owner", "--bare-last"}, o, err));
  EXPECT_TRUE(o.longOwner);
  EXPECT_TRUE(o.bareLast);
  EXPECT_EQ(o.territories, 5);
  EXPECT_EQ(o.parcels, 100);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.version, 2);
  EXPECT_EQ(o.encoding, Encoding::Cp1250);
  EXPECT_TRUE(o.encodingGiven);
  EXPECT_EQ(o.format, Format::V60);
  EXPECT_TRUE(o.anonymised);
  EXPECT_EQ(o.truth, "t.tsv");
  EXPECT_EQ(o.only, 5);
  EXPECT_TRUE(parseOptions({"--out", "x.vfk", "--damage", "duplicate-par", "--damage", "stray-quote", "--damage",
                            "long-par-id", "--damage", "negative-par-id", "--damage", "duplicate-objriz", "--damage",
                            "empty-par-id", "--damage", "duplicate-BDP", "--damage", "duplicate-drupoz", "--damage",
                            "duplicate-preriz", "--damage", "empty-objriz-id", "--damage", "nul-in-field", "--damage",
                            "empty-territory"},
                           o, err));
  // Repeated `--damage` values accumulate in the order given. A block name in capitals is kept as
  // written.
  EXPECT_EQ(o.damage, (std::vector<std::string>{"duplicate-par", "stray-quote", "long-par-id", "negative-par-id",
                                                "duplicate-objriz", "empty-par-id", "duplicate-BDP", "duplicate-drupoz",
                                                "duplicate-preriz", "empty-objriz-id", "nul-in-field",
                                                "empty-territory"}));
  // Each must fail with a message. The cases include no arguments, an option without its value,
  // values out of range, `--only` beyond the number of territories, and unknown damage kinds or
  // blocks.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{}, {"--out"}, {"--out", "x", "--territories", "0"}, {"--out", "x", "--parcels", "abc"},
        {"--out", "x", "--version", "3"}, {"--out", "x", "--encoding", "latin1"}, {"--out", "x", "--format", "5.0"},
        {"--out", "x", "--bogus", "1"}, {"--out", "x", "--territories", "3", "--only", "4"},
        {"--out", "x", "--damage", "bogus"}, {"--out", "x", "--damage", "duplicate-xyz"},
        {"--out", "x", "--damage", "duplicate-"}, {"--out", "x", "--damage"}}) {
    Options p;
    err.clear();
    EXPECT_FALSE(parseOptions(bad, p, err));
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
