// Printouts as window-dump writes them with pdf= (the window's "Tisk" into a
// PDF file), read back with pdftotext, on a store built as the sample store
// is (scripts/sample.sh: four generated territories at two dates): the
// owner list per LV keeps every record whole on its page and gives the
// names the room that an empty column does not need; the owner comparison
// gives a share of a few words the room of the empty column; the LV
// printout ends no page with a heading or captions and begins none inside
// an entry that fits on a page; a column of numbers stands right-aligned,
// caption included, on the screen (the dump's alignment line) and on
// paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/program_store_testing.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::ToolRun;

// A word that pdftotext -bbox-layout found, in points from the page's top
// left corner.
struct Word {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

double attribute(const std::string& tag, const std::string& name) {
  const std::size_t p = tag.find(name + "=\"");
  return p == std::string::npos ? 0.0 : std::stod(tag.substr(p + name.size() + 2));
}

// The words of page `page` (1-based); a test failure when pdftotext is missing.
std::vector<Word> pageWords(const fs::path& pdf, int page) {
  std::vector<Word> words;
  if (!velan::testing::requireTool("pdftotext")) return words;
  const std::string p = std::to_string(page);
  const ToolRun r = velan::testing::runTool("pdftotext -bbox-layout -f " + p + " -l " + p + " '" + pdf.string() +
                                            "' - 2>/dev/null");
  for (const std::string& l : r.lines) {
    const std::size_t open = l.find("<word ");
    if (open == std::string::npos) continue;
    const std::size_t close = l.find('>', open);
    const std::size_t end = l.find("</word>", close);
    if (close == std::string::npos || end == std::string::npos) continue;
    const std::string tag = l.substr(open, close - open);
    words.push_back({attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax"),
                     l.substr(close + 1, end - close - 1)});
  }
  return words;
}

const Word* findWord(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

// The pages of the PDF as pdftotext -layout lays them out, line by line.
std::vector<std::vector<std::string>> layoutPages(const fs::path& pdf) {
  std::vector<std::vector<std::string>> pages;
  std::istringstream all(velan::testing::pdfText(pdf));
  std::string page;
  while (std::getline(all, page, '\f')) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    pages.push_back(lines);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// Characters (code points) before a byte position of a UTF-8 line.
std::size_t column(const std::string& line, std::size_t bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < bytes && i < line.size(); ++i) n += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return n;
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool isNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ','; });
}

// A program folder (made as programFolder makes it) over a store built from
// the one file that vfkgen writes with `options`; empty when either fails.
fs::path storeOfGeneratedFile(const std::string& prefix, const std::string& options) {
  const fs::path dir = velan::testing::programFolder(prefix);
  const fs::path vfk = dir / "generated.vfk";
  const std::string gen = (velan::testing::binFolder() / "vfkgen").string() + " --out " + vfk.string() + " " +
                          options + " >/dev/null 2>&1";
  if (std::system(gen.c_str()) != 0 || !velan::testing::buildStore(dir, "--new", vfk)) return {};
  return dir;
}

// The sample store: four generated territories, the first version made the
// new database, the second added as the newer one.
class SamplePrintouts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = velan::testing::programFolder("velan-printout-dump-");
    built_ = true;
    for (int v = 1; v <= 2 && built_; ++v) {
      const fs::path vfk = dir_ / ("sample" + std::to_string(v) + ".vfk");
      const std::string gen = (velan::testing::binFolder() / "vfkgen").string() + " --out " + vfk.string() +
                              " --territories 4 --parcels 600 --seed 2024 --version " + std::to_string(v) +
                              " >/dev/null 2>&1";
      built_ = std::system(gen.c_str()) == 0 && velan::testing::buildStore(dir_, v == 1 ? "--new" : "--add", vfk);
    }
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override { ASSERT_TRUE(built_); }

  // window-dump of a window of a territory, its printout into `pdf`.
  static ToolRun dump(const std::string& territory, const std::string& window, const fs::path& pdf) {
    return velan::testing::windowDump("--program-dir " + (dir_ / "prog").string() + " --territory " + territory + " " +
                                      window + (pdf.empty() ? std::string() : " pdf=" + pdf.string()));
  }
  static fs::path pdf(const std::string& name) { return dir_ / name; }
  // The window printed into `file`, its pages as pdftotext lays them out;
  // the dump itself in `r`.
  static std::vector<std::vector<std::string>> printed(const std::string& territory, const std::string& window,
                                                       const std::string& file, ToolRun& r) {
    r = dump(territory, window, pdf(file));
    EXPECT_EQ(r.status, 0) << window;
    return layoutPages(pdf(file));
  }

  static inline fs::path dir_;
  static inline bool built_ = false;
};

// "Seznam (LV)" of Ředhošť: no page begins with the continuation of a
// record (the lines of a wrapped name), every page with an LV number.
TEST_F(SamplePrintouts, OwnerListPagesBeginWithARecord) {
  ToolRun r;
  const auto pages = printed("610003", "vlaForm mode=3", "seznam.pdf", r);
  ASSERT_GE(pages.size(), 5u);
  int wrapped = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto& lines = pages[p];
    // The captions repeated on every page, then the first record.
    auto caption = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("Jméno - název") != std::string::npos; });
    ASSERT_NE(caption, lines.end());
    const std::size_t names = column(*caption, caption->find("Jméno"));
    auto first = caption + 1;
    while (first != lines.end() && trimmed(*first).rfind("změna", 0) == 0) ++first;  // the caption's second line
    ASSERT_NE(first, lines.end());
    const std::size_t text = column(*first, first->find_first_not_of(' '));
    EXPECT_LT(text, names) << "a continuation line begins the page: " << *first;
    for (auto l = first; l != lines.end(); ++l)
      if (!trimmed(*l).empty() && column(*l, l->find_first_not_of(' ')) >= names) ++wrapped;
  }
  EXPECT_GT(wrapped, 50) << "the list has records that wrap";
}

// The owner list: the empty "Posl.změna" takes no more than its caption's
// width (whole where the page allows it, else broken after its full stop),
// the names more than a third of the width between the margins beside the
// six other columns and the room each keeps beside its text.
TEST_F(SamplePrintouts, AnEmptyColumnTakesOnlyItsCaptionsWidth) {
  const fs::path file = pdf("seznam-sirky.pdf");
  ASSERT_EQ(dump("610003", "vlaForm mode=3", file).status, 0);
  const std::vector<Word> words = pageWords(file, 1);
  const Word* name = findWord(words, "Jméno");
  const Word* chr = findWord(words, "Char");
  ASSERT_TRUE(name && chr);
  // A4 between margins of 10 mm (566 twips).
  const double page = 595.28 - 2 * 28.3;
  EXPECT_GE(chr->xMin - name->xMin, 0.35 * page);
  const Word* whole = findWord(words, "Posl.změna");
  const Word* posl = whole ? whole : findWord(words, "Posl.");
  const Word* last = whole ? whole : findWord(words, "změna");
  ASSERT_TRUE(last && posl) << "the caption is printed";
  // From the caption's left (at the cell's edge and its gap) to the right
  // margin: the caption and the room of a cell, three blanks (2.78 pt
  // each) and a little spared.
  const double empty = 595.28 - 28.3 - posl->xMin;
  EXPECT_LT(empty, std::max(last->xMax, posl->xMax) - posl->xMin + 3.5 * 2.78)
      << "no wider than the caption and its room";
  if (!whole) { EXPECT_GT(last->yMin, posl->yMax - 1.0) << "\"změna\" under \"Posl.\""; }
}

// Between the texts of two neighbouring columns of a printed list stand at
// least three blanks (a blank and the gap between two columns; a blank of
// the 10-point report font is 2.78 pt), whichever way each is aligned: the
// comparison of parcels, where a right-aligned ČP-E once ended 5.5 pt before
// the right-aligned LV so that "27 10001" read as one number, the parcel
// lists, the owner list, the buildings. The words of one cell stand one
// blank apart.
TEST_F(SamplePrintouts, NeighbouringColumnsStandThreeBlanksApart) {
  const double blank = 2.78;
  const struct {
    std::string window, caption;  // the first caption of the list
  } lists[] = {
      {"--versions 01.04.24 03.03.25 frmHorPar", "Parcela"},
      {"frmSoupPar", "Parcela"},
      {"frmSoupPar intSelParOption1=2", "Parcela"},
      {"vlaForm mode=3", "LV"},
      {"frmSoupBud intTyp=1", "Budova"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.window);
    const fs::path file = pdf("mezery.pdf");
    ASSERT_EQ(dump("610003", l.window, file).status, 0);
    const int pages = std::min(velan::testing::pdfPageCount(file), 3);
    ASSERT_GE(pages, 1);
    int apart = 0;
    for (int page = 1; page <= pages; ++page) {
      const std::vector<Word> words = pageWords(file, page);
      const Word* caption = findWord(words, l.caption);
      ASSERT_NE(caption, nullptr) << "page " << page;
      // The list's lines, from its captions down, each left to right.
      std::map<long, std::vector<Word>> lines;
      for (const Word& w : words)
        if (w.yMin >= caption->yMin - 0.5) lines[std::lround(w.yMin * 10)].push_back(w);
      for (auto& [y, line] : lines) {
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
          const double gap = line[k + 1].xMin - line[k].xMax;
          if (gap <= blank + 0.5) continue;  // one cell's words
          EXPECT_GE(gap, 3 * blank - 0.05) << "page " << page << ": " << line[k].text << " | " << line[k + 1].text;
          ++apart;
        }
      }
    }
    EXPECT_GT(apart, 50) << "texts of neighbouring columns";
  }
}

// The headings of an LV printout: the sections' titles, the captions of
// every section grid (its row 0, as the dump `r` shows it), the
// sub-headings of section B.
std::vector<std::string> lvHeadings(const ToolRun& r) {
  std::vector<std::string> headings = {"Pozemky", "Budovy", "Část obce, č.budovy", "Číslo jednotky"};
  for (const char* t : {"A   ", "B   ", "B1   ", "C   ", "D   ", "E   ", "F   "}) headings.push_back(t);
  for (std::size_t i = 0; i + 1 < r.lines.size(); ++i)
    if (r.lines[i].size() == 2 && r.lines[i][0] == 'G' && r.lines[i + 1].rfind("0\t", 0) == 0) {
      std::istringstream cells(r.lines[i + 1].substr(2));
      for (std::string c; std::getline(cells, c, '\t');)
        if (!trimmed(c).empty() && trimmed(c) != "sort") {
          headings.push_back(trimmed(c));
          break;
        }
    }
  return headings;
}

// The pages of an LV printout (but the last) that end with a heading: the
// last line before the footer is a row of entries or an empty section,
// which is whole. Returns the lines that end a page wrongly.
std::vector<std::string> pagesEndingWithAHeading(const ToolRun& r, const std::vector<std::vector<std::string>>& pages) {
  const std::vector<std::string> headings = lvHeadings(r);
  std::vector<std::string> wrong;
  for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
    const auto& lines = pages[p];
    const auto footer = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.find("Program VELAN") != std::string::npos; });
    std::string last;
    for (auto l = lines.begin(); l != footer; ++l)
      if (!trimmed(*l).empty()) last = trimmed(*l);
    if (footer == lines.end()) wrong.push_back("page " + std::to_string(p + 1) + " without its footer");
    if (last.find("bez zápisu") != std::string::npos) continue;
    // A heading begins the line and ends at a blank or the line's end
    // ("Listina" heads, "Listina: Smlouva ..." is an entry).
    for (const std::string& h : headings)
      if (last.rfind(h, 0) == 0 && (last.size() == h.size() || h.back() == ' ' || last[h.size()] == ' '))
        wrong.push_back("page " + std::to_string(p + 1) + ": " + last);
  }
  return wrong;
}

// A line of a page as its words, one blank apart.
std::string words(const std::string& line) {
  std::istringstream in(line);
  std::string out;
  for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The letter of a section whose title the line is ("C Omezení vlastnického
// práva"), or nothing.
std::string sectionOf(const std::string& line) {
  static const std::vector<std::pair<std::string, std::string>> titles = {
      {"A Oprávněné subjekty", "A"}, {"B Nemovitosti", "B"}, {"B1 Jiná práva", "B1"},
      {"C Omezení vlastnického práva", "C"}, {"D Jiné zápisy", "D"}, {"E Nabývací tituly", "E"},
      {"F Bonitní díly parcel", "F"}};
  const std::string w = words(line);
  for (const auto& [title, letter] : titles)
    if (w.rfind(title, 0) == 0) return letter;
  return {};
}

// The first line of an entry of sections B1, C, D and E: "*" and the type
// of a right or a document, behind the change mark of a comparison.
bool entryHead(const std::string& line) {
  const std::string w = words(line);
  return w.rfind("*", 0) == 0 || w.rfind("+*", 0) == 0 || w.rfind("-*", 0) == 0;
}

// The pages of an LV printout that begin inside an entry (a right with its
// persons, parcels and documents; a document with its lines; the further
// soil-quality parts of a parcel): the first line below the page head is
// no entry's first line, nor the first line of the entry that the page
// before ended in, marked " (pokračování)" (an entry longer than a page).
// A section's rows are told apart by their text, as a reader does.
// Returns the lines that begin a page wrongly.
std::vector<std::string> pagesBeginningInsideAnEntry(const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> wrong;
  std::string section, head;  // the section and the entry running at the end of a page
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // The page's lines below the head ("Kat. území" and the LV) and above the footer.
    std::vector<std::string> content;
    bool below = false;
    for (const std::string& l : pages[p]) {
      if (l.find("Program VELAN") != std::string::npos) break;
      if (below && !trimmed(l).empty()) content.push_back(l);
      below = below || l.find("Kat. území") != std::string::npos;
    }
    if (p > 0 && !content.empty() && sectionOf(content[0]).empty()) {
      const std::string first = words(content[0]);
      const std::size_t mark = first.find(" (pokračování)");
      bool inside = false;
      if (mark != std::string::npos) {
        inside = !entryHead(first) || words(first.substr(0, mark) + first.substr(mark + 14)) != head;
      } else if (section == "B1" || section == "C" || section == "D" || section == "E") {
        inside = !entryHead(first) && first != "-----";
      } else if (section == "F") {
        // A further part of a parcel: its code and area alone.
        std::istringstream in(first);
        std::vector<std::string> items;
        for (std::string w; in >> w;) items.push_back(w);
        inside = items.size() <= 2 && std::all_of(items.begin(), items.end(), isNumber);
      }
      if (inside) wrong.push_back("page " + std::to_string(p + 1) + " (" + section + "): " + first);
    }
    for (const std::string& l : content) {
      if (const std::string letter = sectionOf(l); !letter.empty()) {
        section = letter;
        head.clear();
      } else if (entryHead(l)) {
        const std::string w = words(l);
        const std::size_t mark = w.find(" (pokračování)");
        head = mark == std::string::npos ? w : words(w.substr(0, mark) + w.substr(mark + 14));
      }
    }
  }
  return wrong;
}

// LV 10001 of Třebětice (610149): no page ends with a section's title, its
// captions or a sub-heading of section B; the last line before the footer
// is always a row of entries (or an empty section, which is whole).
TEST_F(SamplePrintouts, LvPrintoutEndsNoPageWithAHeading) {
  ToolRun r;
  const auto pages = printed("610149", "nknForm lngCisloLV=10001", "lv10001.pdf", r);
  ASSERT_GE(pages.size(), 4u);
  EXPECT_EQ(pagesEndingWithAHeading(r, pages), std::vector<std::string>{});
  bool budovy = false;
  for (const auto& lines : pages)
    for (const auto& l : lines) budovy = budovy || trimmed(l) == "Budovy";
  EXPECT_TRUE(budovy) << "the LV has buildings under their sub-heading";
}

// "Statistika parcel v KÚ" on paper: the kinds of land whole on their line
// ("zastavěná plocha a nádvoří" broke after "a" while the uses kept room).
TEST_F(SamplePrintouts, StatisticsPrintTheKindsOfLandOnOneLine) {
  ToolRun r;
  const auto pages = printed("610222", "psum", "psum.pdf", r);
  ASSERT_FALSE(pages.empty());
  int whole = 0;
  for (const auto& l : pages[0]) {
    EXPECT_NE(trimmed(l), "nádvoří") << "a kind of land broken";
    whole += l.find("zastavěná plocha a nádvoří") != std::string::npos;
  }
  EXPECT_EQ(whole, 1);
}

// Numbers stand right, their captions too: on the screen (the dump's
// alignment line of the grid) and on paper (the right edges of a column's
// numbers and of its caption in one line). ČP-E stands left in every list,
// whatever its rows hold: a house number, or the KN parcel ("18/3") that a
// parcel of simplified evidence names.
TEST_F(SamplePrintouts, ColumnsOfNumbersStandRight) {
  struct Case {
    std::string window, alignment;
  };
  const std::vector<Case> cases = {
      // Parcela Výměra KV DP ČP-E LV PV OCH (use code) Využití Mapa PolVZ
      // (key): designations, ČP-E and codes left, with ZE parcels among
      // the rows or not.
      {"frmSoupPar", "A1\tL\tR\tL\tL\tL\tR\tL\tL\tL\tL\tL\tL\tL"},
      {"frmSoupPar intSelParOption1=1", "A1\tL\tR\tL\tL\tL\tR\tL\tL\tL\tL\tL\tL\tL"},
      {"psum", "A1\tL\tR\tR\tR\tL\tR\tR\tR"},
      {"bpejsum", "A1\tR\tL\tR\tR"},
      {"bpejForm vyber=all", "A1\tL\tR\tL\tL\tL"},
      {"vlaForm mode=3", "A1\tR\tL\tL\tL\tL\tL\tL\tL\tL\tL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const ToolRun r = dump("610003", c.window, {});
    const auto g1 = std::find(r.lines.begin(), r.lines.end(), "G1");
    ASSERT_NE(g1, r.lines.end());
    ASSERT_NE(g1, r.lines.begin());
    EXPECT_EQ(*(g1 - 1), c.alignment);
  }
  // "Informace o vybraných parcelách": the areas of the listed parcels.
  const fs::path list = dir_ / "seznam-parcel.txt";
  {
    std::ofstream out(list);
    out << "st.7\n3\n5\n";
  }
  const ToolRun xls = dump("610003", "frmParXls file=" + list.string(), {});
  const auto g1 = std::find(xls.lines.begin(), xls.lines.end(), "G1");
  ASSERT_NE(g1, xls.lines.end());
  EXPECT_EQ(*(g1 - 1), "A1\tL\tR\tL\tL\tL\tR\tL\tL\tL\tL\tL\tL\tL");

  // On paper: "Soupis parcel KN", its areas and LV numbers right, its house
  // numbers (ČP-E) left.
  const fs::path file = pdf("soupis.pdf");
  ASSERT_EQ(dump("610003", "frmSoupPar intSelParOption1=1", file).status, 0);
  const std::vector<Word> words = pageWords(file, 1);
  std::vector<const Word*> captions;
  for (const char* name : {"Parcela", "Výměra", "KV", "DP", "ČP-E", "LV", "PV"}) {
    captions.push_back(findWord(words, name));
    ASSERT_NE(captions.back(), nullptr) << name;
  }
  for (std::size_t k : {1, 4, 5}) {
    const Word& cap = *captions[k];
    const bool right = k != 4;
    SCOPED_TRACE(cap.text);
    // The column's numbers: between its neighbours' captions, below its own.
    int numbers = 0;
    std::set<long> freeEnds;
    for (const Word& w : words) {
      const double middle = (w.xMin + w.xMax) / 2;
      if (w.yMin <= cap.yMax || !isNumber(w.text) || middle <= captions[k - 1]->xMax || middle >= captions[k + 1]->xMin)
        continue;
      ++numbers;
      if (right) {
        EXPECT_NEAR(w.xMax, cap.xMax, 0.6) << w.text;
        freeEnds.insert(std::lround(w.xMin));
      } else {
        EXPECT_NEAR(w.xMin, cap.xMin, 0.6) << w.text;
        freeEnds.insert(std::lround(w.xMax));
      }
    }
    EXPECT_GT(numbers, 10);
    EXPECT_GT(freeEnds.size(), 1u) << "numbers of different lengths (their free ends differ)";
  }
}

// The words of an LV's printout that its window does not show: a word
// broken across two lines ("Povinnos" / "tk"). The page head and the
// sections' titles are the printout's own; numbers and dates are left out.
std::vector<std::string> brokenWords(const ToolRun& r, const std::vector<std::vector<std::string>>& pages) {
  static const std::set<std::string> own = {
      "VÝPIS", "Z", "KATASTRU", "NEMOVITOSTí", "k", "datu", ":", "Okres:", "Obec:", "Kat.", "území:", "List",
      "vlastnictví:", "Program", "VELAN", "strana", "Nemovitosti", "B1", "Jiná", "práva", "vlastnického",
      "zápisy", "E", "Nabývací", "tituly", "nebo", "jiné", "podklady", "zápisu", "F", "Bonitní", "díly",
      "parcel", "Omezení", "D", "Jiné", "bez", "-"};
  std::set<std::string> shown;
  const auto words = [](const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line + " ") {
      if (c == ' ' || c == '\t' || c == '@') {
        if (!w.empty()) out.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    }
    return out;
  };
  for (const std::string& l : r.lines)
    for (std::string& w : words(l)) shown.insert(std::move(w));
  std::vector<std::string> broken;
  for (const auto& lines : pages)
    for (const auto& l : lines)
      for (const std::string& w : words(l)) {
        const bool number = w.find_first_not_of("0123456789.,:/()-") == std::string::npos;
        if (!number && !own.count(w) && !shown.count(w)) broken.push_back(w);
      }
  return broken;
}

// The sample's second territory at its second date: section C of LV 68
// has its captions over two columns each beside a long text across the
// first three, and none of them is broken inside a word.
TEST(GeneratedPrintouts, NoWordOfAnLvIsBrokenAcrossLines) {
  const fs::path dir =
      storeOfGeneratedFile("velan-printout-sample-", "--territories 4 --parcels 600 --seed 2024 --version 2 --only 2");
  ASSERT_FALSE(dir.empty());
  const std::string prog = "--program-dir " + (dir / "prog").string() + " --territory 610076 ";
  for (const char* lv : {"68", "1"}) {
    SCOPED_TRACE(std::string("LV ") + lv);
    const fs::path pdf = dir / "lv.pdf";
    const ToolRun r = velan::testing::windowDump(prog + "nknForm lngCisloLV=" + lv + " pdf=" + pdf.string());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(brokenWords(r, layoutPages(pdf)), std::vector<std::string>{});
  }
  fs::remove_all(dir);
}

// The words of a text, split at blanks.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The rows of a dump's grids, each as its cells (the row number first).
std::vector<std::vector<std::string>> dumpRows(const ToolRun& r) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : r.lines) {
    if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0]))) continue;
    std::vector<std::string> cells;
    std::istringstream in(l);
    for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
    rows.push_back(cells);
  }
  return rows;
}

// A company whose name and address wrap to more than twelve lines in the
// name column (vfkgen --long-owner: it buys an LV in the second version):
// the owner list per LV and the owner comparison print its record whole,
// every word in order, and the records after it, without a message; the
// report writer once dropped the table at a record of twelve lines.
TEST(LongOwnerPrintouts, ARecordOfManyLinesIsPrintedWholeAndTheListGoesOn) {
  const fs::path dir = velan::testing::programFolder("velan-printout-long-");
  for (int v = 1; v <= 2; ++v) {
    const fs::path vfk = dir / ("v" + std::to_string(v) + ".vfk");
    const std::string gen = (velan::testing::binFolder() / "vfkgen").string() + " --out " + vfk.string() +
                            " --territories 1 --parcels 200 --seed 7 --long-owner --version " + std::to_string(v) +
                            " >/dev/null 2>&1";
    ASSERT_EQ(std::system(gen.c_str()), 0);
    ASSERT_TRUE(velan::testing::buildStore(dir, v == 1 ? "--new" : "--add", vfk));
  }
  std::vector<std::string> dates;
  for (const auto& e : fs::directory_iterator(dir / "root" / "data" / "610003")) {
    const std::string name = e.path().filename().string();
    if (name.front() == 't' && name.size() > 7) dates.push_back(name.substr(1, 6));
  }
  ASSERT_EQ(dates.size(), 2u);
  std::sort(dates.begin(), dates.end());
  const auto shown = [](const std::string& id) { return id.substr(4, 2) + "." + id.substr(2, 2) + "." + id.substr(0, 2); };
  const std::string prog = "--program-dir " + (dir / "prog").string() + " --territory 610003 ";
  for (const std::string& window :
       {std::string("vlaForm mode=3"), "--versions " + shown(dates[0]) + " " + shown(dates[1]) + " frmHorVla order=3"}) {
    SCOPED_TRACE(window);
    const fs::path pdf = dir / "vlastnici.pdf";
    const ToolRun r = velan::testing::windowDump(prog + window + " pdf=" + pdf.string());
    EXPECT_EQ(r.status, 0);
    for (const std::string& l : r.lines) EXPECT_NE(l.rfind("M\t", 0), 0u) << l;
    // The company's name and address, and the name of the list's last row.
    const auto rows = dumpRows(r);
    ASSERT_GT(rows.size(), 2u);
    const auto company = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& cells) {
      return cells.size() > 3 && cells[3].rfind("Wohnungsbaugenossenschaften", 0) == 0;
    });
    ASSERT_NE(company, rows.end());
    ASSERT_NE(company + 1, rows.end()) << "records follow it";
    const std::vector<std::string> owner = wordsOf((*company)[3]);
    ASSERT_GT(rows.back().size(), 3u);
    const std::vector<std::string> lastName = wordsOf(rows.back()[3]);
    ASSERT_FALSE(lastName.empty());
    // Its words in order over the printed lines, more than twelve of them.
    std::vector<std::string> lines;
    for (const auto& page : layoutPages(pdf))
      for (const std::string& l : page) lines.push_back(l);
    // A word wider than the name column goes on on the next line.
    std::size_t next = 0, first = 0, last = 0;
    std::string broken;  // what is still to come of a broken word
    for (std::size_t k = 0; k < lines.size() && next < owner.size(); ++k)
      for (const std::string& w : wordsOf(lines[k])) {
        if (next >= owner.size()) break;
        const std::string want = broken.empty() ? owner[next] : broken;
        if (next == 0 && broken.empty() && want.compare(0, w.size(), w) == 0) first = k;
        if (w == want) {
          last = k;
          ++next;
          broken.clear();
        } else if (want.size() > w.size() && want.compare(0, w.size(), w) == 0) {
          broken = want.substr(w.size());
        }
      }
    EXPECT_EQ(next, owner.size()) << "printed up to: " << (next < owner.size() ? owner[next] : "");
    EXPECT_GT(last - first + 1, 12u);
    // The records after it: the list's last name stands below it.
    std::string rest;
    for (std::size_t k = last + 1; k < lines.size(); ++k) rest += lines[k] + " ";
    const std::vector<std::string> tail = wordsOf(rest);
    EXPECT_NE(std::search(tail.begin(), tail.end(), lastName.begin(), lastName.begin() + 1), tail.end())
        << rows.back()[3];
    fs::remove(pdf);
  }
  fs::remove_all(dir);
}

// The owner list per LV of a territory where one owner's name and address
// are of words wider than the page allows beside the other columns
// (vfkgen --long-owner, the later version alone): the names give way, their
// longest words broken; every LV number, birth number, IČO, share and
// proceeding stands whole (the columns were all scaled down: "10001"
// printed as "1000" above "1"), and a right's name in the share column on
// a few lines, not a word a line.
TEST(LongOwnerPrintouts, TheNamesGiveWayAndNumbersStandWhole) {
  const fs::path dir =
      storeOfGeneratedFile("velan-printout-longlv-", "--territories 1 --seed 7 --version 2 --long-owner");
  ASSERT_FALSE(dir.empty());
  const fs::path pdf = dir / "seznam.pdf";
  const ToolRun r = velan::testing::windowDump("--program-dir " + (dir / "prog").string() +
                                               " --territory 610003 vlaForm mode=3 pdf=" + pdf.string());
  ASSERT_EQ(r.status, 0);
  const auto rows = dumpRows(r);
  ASSERT_GT(rows.size(), 100u);
  std::vector<std::string> lines;
  std::multiset<std::string> printed;
  for (const auto& page : layoutPages(pdf))
    for (const std::string& l : page) {
      lines.push_back(l);
      for (const std::string& w : wordsOf(l)) printed.insert(w);
    }
  // The LV numbers, in the list's order, each beginning a line.
  std::size_t k = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_GT(rows[i].size(), 8u);
    const std::string lv = rows[i][1].substr(rows[i][1].rfind('@') == 0 ? 1 : 0);
    while (k < lines.size() && (wordsOf(lines[k]).empty() || wordsOf(lines[k])[0] != lv)) ++k;
    ASSERT_LT(k, lines.size()) << "LV " << lv << " of row " << i << " whole at the beginning of a line";
    ++k;
  }
  // Every word with a digit of the birth numbers and IČO, the shares and
  // the proceedings.
  bool longOwner = false;
  for (const auto& row : rows) {
    longOwner = longOwner || row[3].rfind("Wohnungsbaugenossenschaften", 0) == 0;
    for (const std::size_t c : {5u, 7u, 8u})
      for (const std::string& w : wordsOf(row[c]))
        if (w.find_first_of("0123456789") != std::string::npos) {
          EXPECT_TRUE(printed.count(w)) << w;
        }
  }
  EXPECT_TRUE(longOwner);
  // The right's name: "majetkem státu" on one line, at most two below
  // "Příslušnost".
  int rights = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Příslušnost") == std::string::npos) continue;
    ++rights;
    std::size_t j = i;
    while (j < lines.size() && j <= i + 2 && lines[j].find("majetkem státu") == std::string::npos) ++j;
    EXPECT_LE(j, i + 2) << lines[i];
  }
  EXPECT_GE(rights, 2);
  fs::remove_all(dir);
}

// The owner comparison on paper of the sample's first territory, where
// the second version gives a state organisation's holding ("Příslušnost
// hospodařit s majetkem státu" in place of a share) to another
// organisation: the share column takes the room that the always-empty
// "Posl.změna" gives up (its caption broken after its full stop), the
// names keep theirs; the share is not broken a word a line ("s" /
// "majetkem" / "státu").
TEST(GeneratedPrintouts, OwnerComparisonGivesTheShareItsRoom) {
  const fs::path dir = velan::testing::programFolder("velan-printout-owners-");
  const auto generate = [&](int version, const fs::path& vfk) {
    const std::string gen = (velan::testing::binFolder() / "vfkgen").string() + " --out " + vfk.string() +
                            " --territories 4 --parcels 600 --seed 2024 --version " + std::to_string(version) +
                            " >/dev/null 2>&1";
    return std::system(gen.c_str()) == 0;
  };
  ASSERT_TRUE(generate(1, dir / "v1.vfk"));
  ASSERT_TRUE(generate(2, dir / "v2.vfk"));
  // Version 2: the first holding of right type 92 passes to the subject of
  // the second.
  std::vector<std::string> lines;
  {
    std::ifstream in(dir / "v2.vfk", std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const auto fields = [](const std::string& l) {
    std::vector<std::string> f;
    std::istringstream in(l);
    for (std::string x; std::getline(in, x, ';');) f.push_back(x);
    return f;
  };
  std::vector<std::size_t> state;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("&DVLA;", 0) == 0 && lines[i].find(";\"92\";") != std::string::npos) state.push_back(i);
  ASSERT_GE(state.size(), 2u);
  std::vector<std::string> first = fields(lines[state[0]]);
  const std::vector<std::string> second = fields(lines[state[1]]);
  // OPSUB_ID stands before TYPRAV_KOD.
  const auto subject = [](const std::vector<std::string>& f) {
    return static_cast<std::size_t>(std::find(f.begin(), f.end(), "\"92\"") - f.begin()) - 1;
  };
  ASSERT_EQ(subject(first), subject(second));
  ASSERT_NE(first[subject(first)], second[subject(second)]);
  first[subject(first)] = second[subject(second)];
  std::string changed;
  for (std::size_t k = 0; k < first.size(); ++k) changed += (k ? ";" : "") + first[k];
  lines[state[0]] = changed;
  {
    std::ofstream out(dir / "v2.vfk", std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }
  ASSERT_TRUE(velan::testing::buildStore(dir, "--new", dir / "v1.vfk"));
  ASSERT_TRUE(velan::testing::buildStore(dir, "--add", dir / "v2.vfk"));
  int shares = 0;
  for (const char* territory : {"610003", "610076", "610149", "610222"}) {
    const fs::path pdf = dir / "vlastnici.pdf";
    const ToolRun r = velan::testing::windowDump("--program-dir " + (dir / "prog").string() + " --territory " +
                                                 territory + " --versions 01.04.24 03.03.25 frmHorVla order=3 pdf=" +
                                                 pdf.string());
    if (r.status != 0) continue;
    for (const auto& page : layoutPages(pdf))
      for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i].find("Příslušnost") == std::string::npos) continue;
        ++shares;
        SCOPED_TRACE(std::string(territory) + ": " + page[i]);
        // Its words on at most three lines: "majetkem" beside "státu".
        std::size_t k = i;
        while (k < page.size() && page[k].find("státu") == std::string::npos) ++k;
        ASSERT_LT(k, page.size());
        EXPECT_LE(k - i, 2u);
        EXPECT_NE(page[k].find("majetkem státu"), std::string::npos) << page[k];
      }
  }
  EXPECT_GE(shares, 1) << "the comparison lists the holding";
  fs::remove_all(dir);
}

// An LV printed by window-dump with pdf= (its dump and its pages as
// pdftotext lays them out; no pages when it printed nothing).
struct LvPrintout {
  ToolRun run;
  std::vector<std::vector<std::string>> pages;
};

// Every LV of the window-dump arguments `prog`, printed by one run (all=1)
// into PDF files in `dir` and read back, the files a few at a time; by LV
// number. Each LV's run is the part of the dump that names it.
std::map<std::string, LvPrintout> printLvs(const std::string& prog, const fs::path& dir) {
  const fs::path pdfs = dir / "pdf";
  fs::create_directories(pdfs);
  const ToolRun all = velan::testing::windowDump(prog + "nknForm all=1 pdf=" + pdfs.string());
  std::map<std::string, LvPrintout> printed;
  std::vector<LvPrintout*> order;
  for (const std::string& l : all.lines) {
    if (l.rfind("LV ", 0) == 0) {
      LvPrintout& p = printed[l.substr(3)];
      p.run.status = 0;
      order.push_back(&p);
    } else if (!order.empty()) {
      order.back()->run.lines.push_back(l);
    }
  }
  std::vector<std::pair<std::string, LvPrintout*>> files;
  for (auto& [lv, p] : printed) files.emplace_back(lv, &p);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      const fs::path pdf = pdfs / ("lv" + files[i].first + ".pdf");
      if (fs::exists(pdf)) files[i].second->pages = layoutPages(pdf);
      else files[i].second->run.status = 2;
    }
  };
  std::vector<std::thread> threads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  for (std::thread& t : threads) t = std::thread(work);
  for (std::thread& t : threads) t.join();
  fs::remove_all(pdfs);
  return printed;
}

// An anonymised export as the cadastre publishes it today (format 6.0), its
// second generated territory alone (Žichovice of Ředhošť): every LV printed
// with pdf=. No page ends with a heading: a section that follows one printed
// as a single line ("D   Jiné zápisy  -  bez zápisu") begins the next page
// with its title and captions when its first entry (below a blank row)
// does not stand on this one. No page breaks an entry (a right with its
// persons, parcels and documents, a document with its lines) that fits on
// a page: each page goes on with an entry's first line. Its columns fit
// their texts: the captions of the buildings ("Část obce, č.budovy", "Na
// parcele") stand on one line.
TEST(AnonymisedPrintouts, NoLvEndsAPageWithAHeading) {
  const fs::path dir = storeOfGeneratedFile(
      "velan-printout-anon-", "--anonymised --format 6.0 --territories 4 --parcels 600 --seed 2024 --only 2");
  ASSERT_FALSE(dir.empty());
  const std::string prog = "--program-dir " + (dir / "prog").string() + " --territory 610076 ";
  ASSERT_TRUE(velan::testing::requireTool("pdftotext"));
  const std::map<std::string, LvPrintout> printouts = printLvs(prog, dir);
  ASSERT_GT(printouts.size(), 100u);
  int pagesAfterTheFirst = 0, buildingCaptions = 0;
  for (const auto& [lv, printout] : printouts) {
    SCOPED_TRACE("LV " + lv);
    const ToolRun& r = printout.run;
    // An LV of the export without a parcel of this territory opens with
    // a message and prints nothing.
    if (r.status == 2 && std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) {
          return l.find("Na tomto LV není žádní parcela") != std::string::npos;
        }))
      continue;
    ASSERT_EQ(r.status, 0);
    const auto& pages = printout.pages;
    ASSERT_FALSE(pages.empty());
    pagesAfterTheFirst += static_cast<int>(pages.size()) - 1;
    EXPECT_EQ(pagesEndingWithAHeading(r, pages), std::vector<std::string>{});
    EXPECT_EQ(pagesBeginningInsideAnEntry(pages), std::vector<std::string>{});
    EXPECT_EQ(brokenWords(r, pages), std::vector<std::string>{});
    for (const auto& lines : pages)
      for (const auto& l : lines) {
        if (l.find("Část obce, č.budovy") == std::string::npos) continue;
        ++buildingCaptions;
        EXPECT_NE(l.find("Na parcele"), std::string::npos) << l;
      }
  }
  EXPECT_GT(pagesAfterTheFirst, 15) << "LVs that take more than a page";
  EXPECT_GT(buildingCaptions, 10);
  fs::remove_all(dir);
}

}  // namespace
