// The page printer of the LV printouts on recorded pages, measured with the
// fixed-width measurer: 8 points give 80 twips a character and lines 192
// twips high (pitch 1.15 x 192), 12 points 120 twips a character.
#include "results/lv_page_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lv/lv_extract.h"
#include "platform/item_columns.h"
#include "platform/text.h"

namespace velan::lv {
using namespace results;
namespace {

using platform::FixedWidthMeasurer;
using platform::GridModel;
using platform::LineOp;
using platform::RecordedPage;
using platform::TextOp;

constexpr double kU = 11906.0;  // A4 as a PDF prints it
constexpr double kV = 16838.0;
constexpr double kR = kU - 400.0;
constexpr double kB = kV - 1200.0;
constexpr double kP = 1.15 * 192.0;
constexpr double kTableRight = 400.0 + (kR - 600.0);

std::shared_ptr<FixedWidthMeasurer> measurer() { return std::make_shared<FixedWidthMeasurer>(); }

double w8(const std::string& t) { return 80.0 * static_cast<double>(platform::charCount(t)); }

PrintoutHead head() {
  return lvPrintoutHead("3701    Blansko", "581283    Adamov", "600016    Adamov", "123", "5.3.2009");
}

PageArea a4() { return PageArea{kU, kV, kU, kV, 0, 0}; }

// A grid with the given captions and column widths (twips) and `rows` data
// rows whose cells read "r<row>c<col>".
std::unique_ptr<GridModel> grid(const std::vector<double>& widths, int rows) {
  auto g = std::make_unique<GridModel>(rows + 1, static_cast<int>(widths.size()));
  for (int c = 0; c < g->cols(); ++c) {
    g->setColWidth(c, widths[static_cast<std::size_t>(c)]);
    g->setText(0, c, "cap" + std::to_string(c));
    for (int r = 1; r <= rows; ++r) g->setText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  return g;
}

std::vector<RecordedPage> layout(const std::vector<PrintoutSection>& sections, PageArea area = a4()) {
  return layoutPrintout(measurer(), area, head(), sections);
}

std::vector<double> ruleYs(const RecordedPage& p) {
  std::vector<double> ys;
  for (const LineOp* l : p.lines()) ys.push_back(l->y1);
  return ys;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
}

const TextOp& at(const RecordedPage& p, const std::string& text) {
  const TextOp* t = p.findText(text);
  if (!t) throw std::runtime_error("missing text: " + text);
  return *t;
}

TEST(LvPrintout, PageHeadAndFooterOfAPageWithoutSections) {
  const auto pages = layout({});
  ASSERT_EQ(pages.size(), 1u);
  const RecordedPage& p = pages[0];
  const TextOp& title = at(p, " VÝPIS Z KATASTRU NEMOVITOSTí");
  EXPECT_DOUBLE_EQ(title.y, 700.0);
  EXPECT_DOUBLE_EQ(title.font.size, 12.0);
  EXPECT_EQ(title.font.name, "MS Sans Serif");
  EXPECT_FALSE(title.font.bold);
  EXPECT_DOUBLE_EQ(title.x, 0.45 * (kR - 120.0 * 29));
  const TextOp& date = at(p, "k datu : 5.3.2009");
  EXPECT_DOUBLE_EQ(date.y, 700.0);
  EXPECT_DOUBLE_EQ(date.font.size, 8.0);
  EXPECT_DOUBLE_EQ(date.x + w8(date.text), kR - 200.0);
  // The four header items: left at L or right-aligned, on 1200 and 1500.
  struct Item {
    const char* text;
    bool right;
    double y;
  };
  for (const Item& i : {Item{"Okres:  3701    Blansko", false, 1200.0}, Item{"Obec:  581283    Adamov", true, 1200.0},
                        Item{"Kat. území:  600016    Adamov", false, 1500.0},
                        Item{"List vlastnictví:  123", true, 1500.0}}) {
    const TextOp& t = at(p, i.text);
    EXPECT_DOUBLE_EQ(i.right ? t.x + w8(t.text) : t.x, i.right ? kR - 200.0 : 400.0) << i.text;
    EXPECT_DOUBLE_EQ(t.y, i.y) << i.text;
    EXPECT_DOUBLE_EQ(t.font.size, 8.0) << i.text;
  }
  // Nothing chosen: the page still ends with its footer, pushed down to B - 300.
  ASSERT_EQ(ruleYs(p), std::vector<double>{kB - 300.0});
  EXPECT_DOUBLE_EQ(p.lines()[0]->x1, 400.0);
  EXPECT_DOUBLE_EQ(p.lines()[0]->x2, kTableRight);
  EXPECT_DOUBLE_EQ(at(p, "Program VELAN").y, kB - 150.0);
  const TextOp& number = at(p, "strana  1");
  EXPECT_DOUBLE_EQ(number.y, kB - 150.0);
  EXPECT_DOUBLE_EQ(number.x + w8(number.text), kR - 200.0);
}

TEST(LvPrintout, SectionBlocksFollowEachOther) {
  auto a = grid({0, 1000, 2000, 1000}, 2);
  a->setText(0, 0, "hidden caption");
  GridModel empty(2, 3);
  empty.setText(1, 0, "bez zápisu");
  auto f = grid({500, 500}, 1);
  const std::vector<PrintoutSection> sections = {
      {" A   Oprávněné subjekty", a.get(), false},
      {" E   Nabývací tituly nebo jiné podklady zápisu", &empty, isEmptyLvSection(empty)},
      {" F   Bonitní díly parcel", f.get(), false}};
  const auto pages = layout(sections);
  ASSERT_EQ(pages.size(), 1u);
  const RecordedPage& p = pages[0];

  // Section A: rule at 1800, title 100 below, rule at 2250, rows from 2350.
  EXPECT_DOUBLE_EQ(at(p, " A   Oprávněné subjekty").y, 1900.0);
  EXPECT_DOUBLE_EQ(at(p, "cap1").y, 2350.0);
  EXPECT_DOUBLE_EQ(at(p, "r1c1").y, 2350.0 + kP);
  EXPECT_DOUBLE_EQ(at(p, "r2c1").y, 2350.0 + 2 * kP);
  // The hidden column 0 draws nothing and takes no room.
  EXPECT_EQ(p.findText("hidden caption"), nullptr);
  EXPECT_DOUBLE_EQ(at(p, "cap1").x, 400.0);
  const double k = (kR - 600.0) / 4000.0;
  EXPECT_DOUBLE_EQ(at(p, "cap2").x, 400.0 + std::nearbyint(1000.0 * k));
  const double yE = 2350.0 + 3 * kP + 300.0;
  // The empty section: one line between two rules 450 apart.
  const TextOp& e = at(p, " E   Nabývací tituly nebo jiné podklady zápisu  -  bez zápisu");
  EXPECT_DOUBLE_EQ(e.y, yE + 150.0);
  const double yF = yE + 500.0;
  EXPECT_DOUBLE_EQ(at(p, " F   Bonitní díly parcel").y, yF + 100.0);
  EXPECT_DOUBLE_EQ(at(p, "r1c0").y, yF + 550.0 + kP);
  // The last section ends the document: the footer at B - 300.
  const std::vector<double> expected = {1800.0, 2250.0, yE, yE + 450.0, yF, yF + 450.0, kB - 300.0};
  expectNear(ruleYs(p), expected);
  for (const LineOp* l : p.lines()) {
    EXPECT_DOUBLE_EQ(l->x1, 400.0);
    EXPECT_DOUBLE_EQ(l->x2, kTableRight);
    EXPECT_GT(l->width, 0.0);
  }
}

// Rows of one section run over three pages.
TEST(LvPrintout, PageBreaksInsideASection) {
  auto b = grid({1000, 1000}, 150);
  const auto pages = layout({{" B   Nemovitosti", b.get(), false}});
  ASSERT_GE(pages.size(), 3u);
  // The first page ends after the first row whose next row would begin below B - 150.
  int lastOnFirst = 0;
  for (int r = 1; r <= 150; ++r)
    if (pages[0].findText("r" + std::to_string(r) + "c0")) lastOnFirst = r;
  const double yLast = 2350.0 + lastOnFirst * kP;
  EXPECT_LE(yLast, kB - 150.0);
  EXPECT_GT(yLast + kP, kB - 150.0);
  // Its footer follows the last row where it stands.
  EXPECT_NEAR(ruleYs(pages[0]).back(), yLast + kP, 1e-6);
  EXPECT_NEAR(at(pages[0], "strana  1").y, yLast + kP + 150.0, 1e-6);
  // The next page: the head again, a rule at 1800, the next row at 1850,
  // neither the section's title nor its captions.
  const RecordedPage& p2 = pages[1];
  EXPECT_NE(p2.findText(" VÝPIS Z KATASTRU NEMOVITOSTí"), nullptr);
  EXPECT_NE(p2.findText("List vlastnictví:  123"), nullptr);
  EXPECT_EQ(p2.findText(" B   Nemovitosti"), nullptr);
  EXPECT_EQ(p2.findText("cap0"), nullptr);
  EXPECT_DOUBLE_EQ(ruleYs(p2).front(), 1800.0);
  EXPECT_DOUBLE_EQ(at(p2, "r" + std::to_string(lastOnFirst + 1) + "c0").y, 1850.0);
  EXPECT_NE(p2.findText("strana  2"), nullptr);
  // Every row is drawn once, every page ends with its footer.
  for (int r = 1; r <= 150; ++r) {
    int seen = 0;
    for (const auto& p : pages) seen += p.findText("r" + std::to_string(r) + "c1") ? 1 : 0;
    EXPECT_EQ(seen, 1) << r;
  }
  for (std::size_t k = 0; k < pages.size(); ++k)
    EXPECT_NE(pages[k].findText("strana  " + std::to_string(k + 1)), nullptr);
  EXPECT_GE(ruleYs(pages.back()).back(), kB - 300.0);
}

// A section whose last row leaves less than 500 twips above B ends the page;
// the next section begins 300 below the head's rule.
TEST(LvPrintout, PageEndsAfterASectionsLastRowNearTheBottom) {
  // Rows so that the last row's next position lies between B - 500 and B - 150.
  const int rows = static_cast<int>(std::floor((kB - 400.0 - 2350.0) / kP));
  ASSERT_GT(2350.0 + (rows + 1) * kP, kB - 500.0);
  ASSERT_LE(2350.0 + (rows + 1) * kP, kB - 150.0);
  auto a = grid({1000}, rows);
  auto c = grid({1000}, 1);
  const auto pages = layout({{" A", a.get(), false}, {" C", c.get(), false}});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].findText(" C"), nullptr);
  const std::vector<double> second = ruleYs(pages[1]);
  ASSERT_GE(second.size(), 3u);
  EXPECT_DOUBLE_EQ(second[0], 1800.0);
  EXPECT_DOUBLE_EQ(second[1], 2100.0);
  EXPECT_DOUBLE_EQ(at(pages[1], " C").y, 2200.0);
}

TEST(LvPrintout, EveryRuleAndTextStaysInsideTheArea) {
  // A printer with an unprintable edge: a printable area smaller than the paper.
  const PageArea area{11906, 16838, 11338, 16271, 284, 284};
  auto b = grid({1500, 3000, 2000}, 120);
  b->setText(5, 2, std::string(400, 'x'));                             // one word far wider than its column
  b->setText(7, 1, "slovo " + std::string(40, 'y') + " konec");        // wraps with a long word inside
  b->setText(9, 2, "poslední sloupec s dlouhým textem, který se musí zalomit");
  const auto pages = layoutPrintout(measurer(), area, head(), {{" B", b.get(), false}});
  FixedWidthMeasurer m;
  for (const auto& p : pages) {
    EXPECT_DOUBLE_EQ(p.width, area.areaWidth);
    for (const TextOp* t : p.texts()) {
      m.setFont(t->font);
      EXPECT_GE(t->x, 0.0) << t->text;
      EXPECT_LE(t->x + m.textWidth(t->text), area.areaWidth - 400.0) << t->text;
      EXPECT_LE(t->y + m.textHeight(), area.areaHeight) << t->text;
    }
    for (const LineOp* l : p.lines()) {
      EXPECT_LE(l->x2, area.areaWidth - 400.0);
      EXPECT_LE(l->y1, area.areaHeight);
    }
  }
  // The long word comes out whole, in pieces.
  std::string xs;
  for (const auto& p : pages)
    for (const TextOp* t : p.texts())
      if (t->text.find('x') != std::string::npos && t->text.find_first_not_of('x') == std::string::npos) xs += t->text;
  EXPECT_EQ(xs, std::string(400, 'x'));
}

TEST(LvPrintout, ARowTallerThanAPageGoesOnOverTheNextPages) {
  GridModel g(3, 2);
  g.setColWidth(0, 1000);
  g.setColWidth(1, 100);
  // Some 280 lines of the table's width.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(10000 + i) + " ";
  g.setText(1, 0, "left");
  g.setText(1, 1, text);
  g.setText(2, 0, "after");
  const auto pages = layout({{" D", &g, false}});
  ASSERT_GE(pages.size(), 3u);
  std::set<std::string> words;
  FixedWidthMeasurer m;
  for (const auto& p : pages) {
    for (const TextOp* t : p.texts()) {
      m.setFont(t->font);
      EXPECT_LE(t->y + m.textHeight(), kV) << t->text;
      if (t->text.find('w') != std::string::npos) {
        std::size_t s = 0;
        while (s < t->text.size()) {
          std::size_t e = t->text.find(' ', s);
          if (e == std::string::npos) e = t->text.size();
          if (e > s) words.insert(t->text.substr(s, e - s));
          s = e + 1;
        }
      }
    }
  }
  EXPECT_EQ(words.size(), 5000u);  // nothing cut off, nothing dropped
  EXPECT_NE(pages.back().findText("after"), nullptr);
}

TEST(LvPrintout, RowsMergeEqualCellsAndSkipHiddenOnes) {
  FixedWidthMeasurer m;
  GridModel g(2, 6);
  const std::vector<double> widths = {1000, 1000, 1000, 0, 1000, 1000};
  g.setText(1, 0, "same");
  g.setText(1, 1, "same");
  g.setText(1, 2, "same");
  g.setText(1, 3, "hidden");
  g.setText(1, 4, "");
  g.setText(1, 5, "   ");
  const auto cells = layoutRow(m, g, 1, widths, 400);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_DOUBLE_EQ(cells[0].x, 400.0);
  EXPECT_EQ(cells[0].lines, std::vector<std::string>{"same"});
  // Blanks only: drawn unchanged on one line.
  EXPECT_DOUBLE_EQ(cells[1].x, 400.0 + 4000.0);
  EXPECT_EQ(cells[1].lines, std::vector<std::string>{"   "});
  // Equal cells wrap in their joined width: 22 characters fit in 3000
  // twips, not in 1000.
  g.setText(1, 0, "aaaa bbbb cccc dddd ee");
  g.setText(1, 1, "x");
  g.setText(1, 2, "y");
  EXPECT_EQ(layoutRow(m, g, 1, widths, 0)[0].lines.size(), 3u);
  g.setText(1, 1, "aaaa bbbb cccc dddd ee");
  g.setText(1, 2, "aaaa bbbb cccc dddd ee");
  EXPECT_EQ(layoutRow(m, g, 1, widths, 0)[0].lines.size(), 1u);
}

// A column the grid aligns right (the areas) stands right-aligned on paper,
// its caption too, two blanks before the column's edge (as far as a
// left-aligned text keeps from the next column at least); a text joined
// over neighbouring columns stays left.
TEST(LvPrintout, AreasStandRightAlignedUnderTheirCaption) {
  auto g = grid({3000, 3000, 3000}, 2);
  g->setText(0, 1, "Výměra");
  g->setText(1, 1, "1234");
  g->setText(2, 1, "7");
  g->setText(2, 2, "7");
  g->setColAlignment(1, platform::HAlign::Right);
  const auto pages = layout({{" B", g.get(), false}});
  ASSERT_EQ(pages.size(), 1u);
  const double column = std::nearbyint((kR - 600.0) / 3);  // scaled to the table, whole twips
  const double edge = 400.0 + 2 * column - 160.0;
  EXPECT_DOUBLE_EQ(at(pages[0], "Výměra").x + w8("Výměra"), edge);
  EXPECT_DOUBLE_EQ(at(pages[0], "1234").x + w8("1234"), edge);
  EXPECT_DOUBLE_EQ(at(pages[0], "7").x, 400.0 + column) << "joined with its neighbour: left";
  EXPECT_NEAR(at(pages[0], "r1c0").x, 400.0, 1e-6);
}

// A document line below a person: it takes the width of the whole row
// (nothing stands right of it), not the columns the person's texts sized,
// and its further lines hang under the text after "Listina: ", not at the
// column's left edge where the next entry's "*" stands. So does the text
// after " OS: ".
TEST(LvPrintout, ADocumentLineTakesTheRowAndHangsUnderItsLabel) {
  FixedWidthMeasurer m;  // 80 twips a character
  GridModel g(4, 6);
  const std::vector<double> widths = {1000, 1000, 1000, 1500, 1500, 1000};
  for (int c = 0; c < 3; ++c) g.setText(1, c, " Novák Jan RČ/IČO: 1");
  for (int c = 3; c < 5; ++c) g.setText(1, c, "Nováková Eva RČ/IČO: 2");
  g.setText(1, 5, "V-1/2020");
  std::string document = "   Listina:   Smlouva kupní";
  for (int i = 0; i < 30; ++i) document += " slovo" + std::to_string(i);
  for (int c = 0; c < 3; ++c) g.setText(2, c, document);
  // With a text right of it the line keeps to its three columns.
  g.setText(2, 5, "x");
  const std::size_t inItsColumns = layoutRow(m, g, 2, widths, 400)[0].lines.size();
  g.setText(2, 5, "");
  const auto cells = layoutRow(m, g, 2, widths, 400);
  ASSERT_EQ(cells.size(), 1u);
  // 7000 twips less two blanks hold 85 characters a line, 3000 only 35.
  EXPECT_LE(2 * cells[0].lines.size(), inItsColumns);
  EXPECT_GT(platform::charCount(cells[0].lines[0]), 75u) << cells[0].lines[0];
  EXPECT_EQ(cells[0].lines[0].rfind("    Listina:   Smlouva kupní slovo0", 0), 0u) << cells[0].lines[0];
  // The further line from where "Smlouva" begins: the blank the first line
  // begins with and the label's fourteen characters.
  EXPECT_DOUBLE_EQ(cells[0].hang, 15 * 80.0);
  EXPECT_EQ(cells[0].lines[1].rfind("slovo", 0), 0u) << cells[0].lines[1];
  // On the page: the further line stands under "Smlouva".
  g.setText(3, 1, " OS: Novák Jan, Dlouhá 12, 11000 Praha 1 - Staré Město, Česká republika");
  g.setText(3, 2, g.text(3, 1));
  g.setText(3, 3, "1");
  for (int c = 0; c < 6; ++c) g.setColWidth(c, widths[static_cast<std::size_t>(c)]);
  const auto pages = layout({{" C", &g, false}});
  ASSERT_EQ(pages.size(), 1u);
  const auto texts = pages[0].texts();
  const auto line = [&](const std::string& begins, const TextOp* below) {
    const auto t = std::find_if(texts.begin(), texts.end(), [&](const TextOp* t) {
      return t->text.rfind(begins, 0) == 0 && (!below || std::abs(t->y - (below->y + kP)) < 1e-6);
    });
    return t == texts.end() ? nullptr : *t;
  };
  const TextOp* first = line("    Listina:", nullptr);
  ASSERT_NE(first, nullptr);
  const TextOp* next = line("slovo", first);
  ASSERT_NE(next, nullptr) << "the document wraps";
  EXPECT_NEAR(next->x, first->x + 15 * 80.0, 1e-6);
  const auto os = std::find_if(texts.begin(), texts.end(),
                               [](const TextOp* t) { return t->text.find("OS:") != std::string::npos; });
  ASSERT_NE(os, texts.end());
  const auto osNext = std::find_if(texts.begin(), texts.end(), [&](const TextOp* t) {
    return std::abs(t->y - ((*os)->y + kP)) < 1e-6 && t->x > (*os)->x;
  });
  ASSERT_NE(osNext, texts.end()) << "the owner's text wraps";
  EXPECT_NEAR((*osNext)->x, (*os)->x + 6 * 80.0, 1e-6) << "under the name after \" OS: \"";
}

// A wrapped text hangs its further lines under the text after its label
// (a word ending in ":") or after the "*" that begins an entry (a document
// of section E, a right, with a comparison's change mark before it); any
// other wrapped text, also one with a colon inside its first word, goes on
// at its column's left edge.
TEST(LvPrintout, OnlyALabelOrAnEntrysStarHangsTheFurtherLines) {
  FixedWidthMeasurer m;  // 80 twips a character
  const std::string words = " aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp";
  struct Case {
    std::string text;
    int hang;  // characters, with the blank the first line begins with
  };
  const std::vector<Case> cases = {
      {"   Listina:   Smlouva" + words, 15},
      {" OS: Novák" + words, 6},
      {"*  Smlouva kupní V-1/2020 ze dne 1.2.2020 Právní moc ke dni" + words, 4},
      {"+*  Smlouva" + words, 5},
      {"-*  Smlouva" + words, 5},
      {" *  Smlouva" + words, 5},
      {"Novák Jan, Dlouhá" + words, 0},
      {"    Změna" + words, 0},
      {"12:30 Smlouva" + words, 0},
      {"** Smlouva" + words, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GridModel g(2, 1);
    g.setText(1, 0, c.text);
    const auto cells = layoutRow(m, g, 1, {4000}, 400);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_GT(cells[0].lines.size(), 1u);
    EXPECT_DOUBLE_EQ(cells[0].hang, c.hang * 80.0);
    // The first line begins with a blank, so the hung lines begin under
    // the first character after the label.
    if (c.hang > 0) {
      EXPECT_EQ(std::string(" " + c.text).find_first_not_of(' ', static_cast<std::size_t>(c.hang) - 1),
                static_cast<std::size_t>(c.hang));
    }
    // Each further line fits the room that the hang leaves.
    for (std::size_t k = 1; k < cells[0].lines.size(); ++k)
      EXPECT_LT(w8(cells[0].lines[k]), 4000 - 160 + 1 - c.hang * 80.0) << cells[0].lines[k];
  }
}

TEST(LvPrintout, WrapFollowsTheWordRule) {
  FixedWidthMeasurer m;  // 80 twips a character
  // "Oprávnění " fits, the two words do not.
  EXPECT_EQ(wrapText(m, "Oprávnění pro", 12 * 80),
            (std::vector<std::string>{" Oprávnění", "pro"}));
  // A text that does not end two blanks (160) before its column's edge is
  // wrapped (a twip spared for the rounding of the widths).
  GridModel g(2, 1);
  g.setText(1, 0, "ab cd");
  EXPECT_EQ(layoutRow(m, g, 1, {559}, 0)[0].lines, (std::vector<std::string>{" ab", "cd"}));
  EXPECT_EQ(layoutRow(m, g, 1, {560}, 0)[0].lines, (std::vector<std::string>{"ab cd"}));
  // No limit of 11 lines: every word comes out.
  std::string many;
  for (int i = 0; i < 30; ++i) many += "slovo" + std::to_string(i) + " ";
  const auto lines = wrapText(m, many, 8 * 80);
  EXPECT_GE(lines.size(), 30u);
  std::string joined;
  for (const auto& l : lines) joined += l + " ";
  for (int i = 0; i < 30; ++i) EXPECT_NE(joined.find("slovo" + std::to_string(i) + " "), std::string::npos);
  // A first word too wide for the column: the word in pieces that fit, no
  // empty line before them.
  EXPECT_EQ(wrapText(m, "abcdefgh ij", 4 * 80 + 1), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // Blanks that indent a text give way to its first word, and blanks at
  // its end break nothing: a label stays on the first line of its row.
  EXPECT_EQ(wrapText(m, "    parcely:  ", 9 * 80), (std::vector<std::string>{"parcely:"}));
  EXPECT_EQ(wrapText(m, "    parcely:  ", 13 * 80), (std::vector<std::string>{"    parcely:"}));
  EXPECT_EQ(wrapText(m, "   budovy: a b", 9 * 80), (std::vector<std::string>{"budovy:", "a b"}));
  // Line breaks inside a cell are kept.
  EXPECT_EQ(wrapText(m, "ab\r\ncd", 10000), (std::vector<std::string>{"ab", "cd"}));
}

// Two words of 54 characters (4480 twips with their blanks each) in the
// last two columns of a row: the other columns of the A4 table (10906)
// keep only some 400 twips beyond their widest words, so their longer
// texts wrap.
void squeeze(GridModel& g, int row) {
  g.setText(row, g.cols() - 2, std::string(54, 'x'));
  g.setText(row, g.cols() - 1, std::string(54, 'y'));
}

TEST(LvPrintout, RowHeightFollowsItsTallestCell) {
  GridModel g(4, 5);
  for (int c = 0; c < 5; ++c) g.setColWidth(c, 800);
  squeeze(g, 1);
  g.setText(2, 0, "aaaaaa bbbbbb cccccc");  // three lines
  g.setText(2, 1, "dddddd eeeeee");         // two lines
  g.setText(2, 2, "f");
  g.setText(3, 0, "next");
  const auto pages = layout({{" X", &g, false}});
  const RecordedPage& p = pages[0];
  const double top = at(p, " aaaaaa").y;
  EXPECT_DOUBLE_EQ(at(p, "cccccc").y, top + 2 * kP);
  EXPECT_DOUBLE_EQ(at(p, "eeeeee").y, top + kP);
  EXPECT_DOUBLE_EQ(at(p, "next").y, top + 3 * kP);
}

TEST(LvPrintout, FitColumnsRoundsHalvesToEven) {
  GridModel g(1, 3);
  g.setColWidth(0, 1);
  g.setColWidth(1, 3);
  g.setColWidth(2, 0);
  // Scale 2.5 / 4 x 4 = 2.5 a unit: 2.5 -> 2, 7.5 -> 8.
  EXPECT_EQ(fitColumns(g, 10.0), (std::vector<double>{2.0, 8.0, 0.0}));
}

TEST(LvPrintout, ColumnsAreAsWideAsTheirWidestWordWithinTheTable) {
  FixedWidthMeasurer m;  // 80 twips a character; the padding is two blanks
  struct Case {
    const char* what;
    std::vector<double> widths;                      // grid widths
    std::vector<std::vector<std::string>> rows;      // texts of the rows
    double table;
    std::vector<double> want;
  };
  const std::vector<Case> cases = {
      {"every text fits: the rest by the grid's widths", {1000, 3000}, {{"ab", "cd ef"}}, 4000, {1000, 3000}},
      {"a word wider than its share", {1000, 3000}, {{"abcdefghijklmn", "x"}}, 4000, {1280, 2720}},
      {"the other columns share the rest", {1000, 1000, 2000}, {{"abcdefghijklmn", "x", "y"}}, 4000,
       {1280, 907, 1813}},
      // Items 4 + 2 characters apart: 2 x 480 + 320, and the padding.
      {"a line of items whole", {1000, 3000}, {{"aaaa\tbbbb\tcccc", "x"}}, 4000, {1440, 2560}},
      // The other column of the span has no text of its own: the first
      // asks for the whole text, and the rest goes by the grid's widths.
      {"a span of equal cells widens its first column", {500, 500, 3000}, {{"abcdefghijkl", "abcdefghijkl", "x"}},
       4000, {1120, 411, 2469}},
      // A kind of land (880 its word, 2240 whole) is whole before a long use
      // (800, 3760), which breaks in what is left; not in proportion to
      // the grid, where the kind of land broke.
      {"a short text whole before a long one", {2000, 2000},
       {{"zastavěná plocha a nádvoří", "ostatní dopravní plocha a mnoho dalšího textu"}}, 4000, {2240, 1760}},
      // Section B as its window's grid gave it (the kind of land 58 points
      // of 545, the use 320): every text fits the table, so the kind of
      // land is whole and the others share the rest by their grid widths.
      {"the kind of land whole beside a wide use", {1000, 1000, 1160, 6400, 1346},
       {{"st.107", "29198", "zastavěná plocha a nádvoří", "sportoviště a rekreační plocha", ""}}, 10906,
       {889, 889, 2240, 5691, 1197}},
      {"a long word whole where the table holds it", {1000, 3000}, {{std::string(40, 'w'), "x"}}, 4000,
       {3360, 640}},
      {"a word wider than half the table counts as half", {1000, 3000}, {{std::string(40, 'w'), "x"}}, 3000,
       {2760, 240}},
      {"needs beyond the table share it", {1000, 1000, 1000}, {{"abcdefghij", "abcdefghij", "abcdefghij"}}, 2400,
       {800, 800, 800}},
      {"hidden columns stay hidden", {0, 1000}, {{"abcdefghijklmn", "x"}}, 2000, {0, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridModel g(static_cast<int>(c.rows.size()), static_cast<int>(c.widths.size()));
    for (int col = 0; col < g.cols(); ++col) g.setColWidth(col, c.widths[static_cast<std::size_t>(col)]);
    for (int r = 0; r < g.rows(); ++r)
      for (int col = 0; col < g.cols(); ++col) g.setText(r, col, c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]);
    const auto got = fitColumns(g, c.table, m, platform::itemStop(g, m));
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1.0) << i;
  }
}

// A grid like section E: lines of four parcels in the parcel column, a
// proceeding number in the last one.
std::unique_ptr<GridModel> documentsGrid(int lines) {
  auto g = std::make_unique<GridModel>(lines + 2, 6);
  const std::vector<double> digits = {14, 53, 20, 12, 12, 18};
  for (int c = 0; c < 6; ++c) g->setColWidth(c, 80.0 * digits[static_cast<std::size_t>(c)]);
  g->setText(0, 0, " Listina");
  g->setText(1, 0, "*  Rozhodnutí pozemkového úřadu");
  g->setText(1, 1, g->text(1, 0));
  g->setText(1, 5, "Z-150000012/1997-306");
  for (int r = 2; r < lines + 2; ++r) {
    std::string line;
    for (int i = 0; i < 4; ++i) line += (i ? "\t" : "") + std::string("PKst.") + std::to_string(10000 + 4 * r + i) + "/123";
    g->setText(r, 1, line);
  }
  g->setText(2, 0, "    parcely:  ");
  return g;
}

TEST(LvPrintout, ParcelListsStandInStraightColumnsAndNumbersWhole) {
  auto g = documentsGrid(30);
  const auto pages = layout({{" E", g.get(), false}});
  ASSERT_EQ(pages.size(), 1u);
  const RecordedPage& p = pages[0];
  // Every line of parcels on one line of the page, its items at the same
  // four places as every other line's, each row one pitch below the last.
  std::set<double> xs;
  double lastY = 0;
  for (int r = 2; r < g->rows(); ++r) {
    const auto items = platform::itemsOf(g->text(r, 1));
    double y = -1;
    for (std::string_view item : items) {
      const TextOp& t = at(p, std::string(item));
      xs.insert(t.x);
      if (y < 0) y = t.y;
      EXPECT_DOUBLE_EQ(t.y, y) << item;
    }
    if (r > 2) {
      EXPECT_NEAR(y, lastY + kP, 1e-6) << r;
    }
    lastY = y;
  }
  ASSERT_EQ(xs.size(), 4u);
  const std::vector<double> x(xs.begin(), xs.end());
  for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(x[i] - x[i - 1], x[1] - x[0], 1e-6);
  // The proceeding number whole on one line; every text inside the table.
  EXPECT_NE(p.findText("Z-150000012/1997-306"), nullptr);
  FixedWidthMeasurer m;
  for (const TextOp* t : p.texts()) {
    m.setFont(t->font);
    EXPECT_LE(t->x + m.textWidth(t->text), kR - 200.0 + 1e-6) << t->text;
  }
  // A column too narrow even so: the items go on in the same columns.
  GridModel narrow(2, 2);
  narrow.setColWidth(0, 100);
  narrow.setColWidth(1, 100);
  narrow.setText(1, 0, "aaaa\tbbbb\tcccc\tdddd\teeee");
  const auto cells = layoutRow(m, narrow, 1, {1100, 500}, 0, 480);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_DOUBLE_EQ(cells[0].x, 0);
  EXPECT_DOUBLE_EQ(cells[1].x, 480);
  EXPECT_EQ(cells[0].lines, (std::vector<std::string>{"aaaa", "cccc", "eeee"}));
  EXPECT_EQ(cells[1].lines, (std::vector<std::string>{"bbbb", "dddd"}));
}

// Section E: the label "parcely:" stands on the line of its first parcels,
// whatever the width of its column (its leading blanks gave way to a line
// of their own, the label one line below its parcels).
TEST(LvPrintout, TheParcelLabelStandsOnTheLineOfItsParcels) {
  FixedWidthMeasurer m;
  auto g = documentsGrid(2);
  for (double w0 : {600.0, 700.0, 800.0, 900.0, 1000.0, 1120.0, 1400.0}) {
    SCOPED_TRACE(w0);
    const auto cells = layoutRow(m, *g, 2, {w0, 6000, 1600, 960, 960, 1440}, 0, 1280);
    ASSERT_GE(cells.size(), 5u);
    ASSERT_DOUBLE_EQ(cells[0].x, 0.0);
    ASSERT_FALSE(cells[0].lines.empty());
    const std::string& first = cells[0].lines[0];
    ASSERT_NE(first.find_first_not_of(' '), std::string::npos) << "a line of blanks";
    EXPECT_EQ(first.substr(first.find_first_not_of(' '), 4), "parc") << first;
    for (std::size_t k = 1; k < cells.size(); ++k) EXPECT_EQ(cells[k].lines.size(), 1u) << "the parcels on one line";
  }
  // Wide enough, the label keeps its indent.
  EXPECT_EQ(layoutRow(m, *g, 2, {1400, 6000, 1600, 960, 960, 1440}, 0, 1280)[0].lines,
            std::vector<std::string>{"    parcely:  "});
}

TEST(LvPrintout, PreviewShowsThePagesOnPaperSizedCanvases) {
  const PageArea area{11906, 16838, 11338, 16271, 284, 300};
  auto b = grid({1000, 1000}, 150);
  const auto pages = layoutPrintout(measurer(), area, head(), {{" B", b.get(), false}});
  report::PreviewPages preview(measurer());
  std::string message;
  ASSERT_EQ(previewPages(pages, area, preview, &message), 0);
  EXPECT_TRUE(message.empty());
  ASSERT_EQ(preview.maxPage + 1, static_cast<int>(pages.size()));
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const RecordedPage& shown = preview.page(static_cast<int>(k));
    EXPECT_DOUBLE_EQ(shown.width, 11906.0);
    EXPECT_DOUBLE_EQ(shown.height, 16838.0);
    ASSERT_EQ(shown.ops.size(), pages[k].ops.size());
    const auto a = pages[k].texts();
    const auto s = shown.texts();
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(s[i]->text, a[i]->text);
      EXPECT_DOUBLE_EQ(s[i]->x, a[i]->x + 284.0);
      EXPECT_DOUBLE_EQ(s[i]->y, a[i]->y + 300.0);
    }
  }
}

TEST(LvPrintout, PreviewPageLimit) {
  auto b = grid({1000, 1000}, 400);
  const auto pages = layout({{" B", b.get(), false}});
  ASSERT_GT(pages.size(), 6u);
  report::PreviewPages preview(measurer(), 5);  // the sixth page cannot be added
  std::string message;
  EXPECT_EQ(previewPages(pages, a4(), preview, &message), 1);
  EXPECT_EQ(message,
            "Na vašem počítači je možno zobrazit a vytisknout pouze 4 strany.\r\n"
            "Rozdělte, prosím, výpis LV na části (např. A+B,A+B1+C+D,A+E)");
  EXPECT_EQ(preview.maxPage, 0);
  EXPECT_EQ(preview.canvasCount(), 1);
}

TEST(LvPrintout, PrintChoiceTakesTheTickedSections) {
  FixedWidthMeasurer m;
  LvExtract x(m);
  x.KnFormInit();
  std::array<int, 9> all{};
  all[1] = 1;
  const auto every = lvPrintoutSections(x, all);
  ASSERT_EQ(every.size(), 7u);
  EXPECT_EQ(every[0].title, " A   Oprávněné subjekty");
  EXPECT_EQ(every[6].title, " F   Bonitní díly parcel");
  std::array<int, 9> some{};
  some[3] = 1;  // B
  some[8] = 1;  // F
  const auto two = lvPrintoutSections(x, some);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].grid, &x.grid(2));
  EXPECT_EQ(two[1].grid, &x.grid(7));
  EXPECT_TRUE(lvPrintoutSections(x, std::array<int, 9>{}).empty());
}

// A row whose wrapped lines reach below B - 150 is drawn whole, and the page
// ends after it.
TEST(LvPrintout, ARowIsDrawnWholeAndThePageEndsAfterIt) {
  const int r = static_cast<int>(std::floor((kB - 150.0 - 2350.0) / kP));
  GridModel g(r + 3, 4);
  for (int c = 0; c < 4; ++c) g.setColWidth(c, 1000);
  squeeze(g, 1);
  for (int i = 1; i <= r + 2; ++i) g.setText(i, 1, "row" + std::to_string(i));
  g.setText(r, 0, "aaaaaaaa bbbbbbbb cccccccc");  // three lines
  const auto pages = layout({{" B", &g, false}});
  ASSERT_EQ(pages.size(), 2u);
  const double top = 2350.0 + r * kP;
  ASSERT_LE(top, kB - 150.0);
  EXPECT_NEAR(at(pages[0], " aaaaaaaa").y, top, 1e-6);
  EXPECT_NEAR(at(pages[0], "cccccccc").y, top + 2 * kP, 1e-6);
  EXPECT_NEAR(ruleYs(pages[0]).back(), top + 3 * kP, 1e-6);
  EXPECT_DOUBLE_EQ(at(pages[1], "row" + std::to_string(r + 1)).y, 1850.0);
}

// A grid of rows "r<row>c<col>" printed as one section: page 2 begins with
// row `first` at 1850, page 1 ends with the row before it, and every row
// stands once.
void expectSecondPageFrom(const GridModel& g, const std::string& title, int first) {
  const auto pages = layout({{title, &g, false}});
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].findText("r" + std::to_string(first) + "c0"), nullptr);
  EXPECT_NE(pages[0].findText("r" + std::to_string(first - 1) + "c0"), nullptr);
  EXPECT_DOUBLE_EQ(at(pages[1], "r" + std::to_string(first) + "c0").y, 1850.0);
  for (int row = 1; row < g.rows(); ++row) {
    int seen = 0;
    for (const auto& p : pages) seen += p.findText("r" + std::to_string(row) + "c1") ? 1 : 0;
    EXPECT_EQ(seen, 1) << row;
  }
}

// A heading (a sub-heading and the captions under it, as section B heads its
// buildings) stands on the page of the row it heads: when that row would
// not begin on the page, the heading begins the next one.
TEST(LvPrintout, HeadingRowsStandOnThePageOfTheRowTheyHead) {
  // Rows 1..r fill page 1 up to its last row; rows r-1 and r are headings.
  const int r = static_cast<int>(std::floor((kB - 150.0 - 2350.0) / kP));
  auto g = grid({1000, 1000}, r + 5);
  g->setHeadingRow(r - 1, true);
  g->setHeadingRow(r, true);
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "headings" : "plain rows");
    g->setHeadingRow(r - 1, marked);
    g->setHeadingRow(r, marked);
    // Unmarked rows fill page 1 to row r; marked ones move with row r + 1.
    expectSecondPageFrom(*g, " B   Nemovitosti", marked ? r - 1 : r + 1);
  }
}

// A section's title and captions stand on the page of its first row: a
// section whose first row would not begin on the page begins the next one.
TEST(LvPrintout, SectionTitleAndCaptionsStandWithTheFirstRow) {
  // Section A ends where B's title and captions, but not its first row,
  // still fit.
  const int rows = static_cast<int>(std::floor((kB - 500.0 - 2350.0) / kP)) - 1;
  auto a = grid({1000}, rows);
  auto b = grid({1000, 1000}, 3);
  b->setHeadingRow(1, true);  // a sub-heading first: it needs row 2 too
  const double yB = 2350.0 + (rows + 1) * kP + 300.0;
  ASSERT_LE(yB - 300.0, kB - 500.0);
  ASSERT_GT(yB + 550.0 + 2 * kP, kB - 150.0);
  const auto pages = layout({{" A", a.get(), false}, {" B", b.get(), false}});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].findText(" B"), nullptr);
  EXPECT_EQ(pages[0].findText("cap1"), nullptr);
  EXPECT_NEAR(ruleYs(pages[0]).back(), yB, 1e-6) << "the footer below section A";
  EXPECT_DOUBLE_EQ(at(pages[1], " B").y, 1900.0);
  EXPECT_DOUBLE_EQ(at(pages[1], "cap1").y, 2350.0);
  EXPECT_DOUBLE_EQ(at(pages[1], "r1c1").y, 2350.0 + kP);
}

// The rows of an entry (a right with its persons, parcels and documents)
// stand on one page: an entry that would not stand whole on the rest of a
// page but does on a page begins the next one; the rows before it stay.
TEST(LvPrintout, AnEntryStandsWholeOnOnePage) {
  // Rows 1..r fill page 1 up to its last row; rows r - 2..r + 2 are one entry.
  const int r = static_cast<int>(std::floor((kB - 150.0 - 2350.0) / kP));
  auto g = grid({1000, 1000}, r + 5);
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "an entry" : "plain rows");
    for (int row = r - 1; row <= r + 2; ++row) g->setContinuesEntry(row, marked);
    expectSecondPageFrom(*g, " C", marked ? r - 2 : r + 1);
  }
}

// An entry longer than a page goes on where the page ends, and the next
// page repeats its first row, its first text (and the equal texts beside
// it) followed by " (pokračování)", above the rest of the entry. A break
// between two entries repeats nothing.
TEST(LvPrintout, AnEntryLongerThanAPageGoesOnUnderItsFirstRowMarkedContinued) {
  const int lines = 100;
  GridModel g(lines + 4, 3);
  for (int c = 0; c < 3; ++c) g.setColWidth(c, 2000);
  g.setText(1, 0, "*  Věcné břemeno");
  g.setText(1, 1, "*  Věcné břemeno");
  g.setText(1, 2, "V-1/2020");
  for (int i = 1; i <= lines; ++i) {
    g.setText(1 + i, 1, "line" + std::to_string(i));
    g.setContinuesEntry(1 + i, true);
  }
  g.setText(lines + 2, 0, "*  Zástavní právo");
  g.setText(lines + 3, 1, "its line");
  g.setContinuesEntry(lines + 3, true);
  const auto pages = layout({{" C   Omezení vlastnického práva", &g, false}});
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].findText("*  Věcné břemeno (pokračování)"), nullptr);
  EXPECT_DOUBLE_EQ(at(pages[0], "*  Věcné břemeno").x, 400.0);
  for (std::size_t p = 1; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const TextOp& head = at(pages[p], "*  Věcné břemeno (pokračování)");
    EXPECT_DOUBLE_EQ(head.y, 1850.0);
    EXPECT_DOUBLE_EQ(head.x, 400.0) << "one text over the columns it joins";
    EXPECT_DOUBLE_EQ(at(pages[p], "V-1/2020").y, 1850.0);
    // The entry goes on below it.
    const auto texts = pages[p].texts();
    const auto next = std::find_if(texts.begin(), texts.end(),
                                   [](const TextOp* t) { return std::abs(t->y - (1850.0 + kP)) < 1e-6; });
    ASSERT_NE(next, texts.end());
    EXPECT_EQ((*next)->text.rfind("line", 0), 0u) << (*next)->text;
  }
  for (int i = 1; i <= lines; ++i) {
    int seen = 0;
    for (const auto& p : pages) seen += p.findText("line" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(seen, 1) << i;
  }
  int heads = 0;
  for (const auto& p : pages) heads += p.findText("*  Zástavní právo (pokračování)") ? 1 : 0;
  EXPECT_EQ(heads, 0);
}

// An entry whose last text ends a page, only its blank rows left (the
// blank line a document of section E ends with): the next page repeats
// nothing of it.
TEST(LvPrintout, AnEntryWhoseLastTextEndsAPageIsNotMarkedContinued) {
  // Rows 1..r fill page 1 up to its last row; r - 1 and r are an entry,
  // r + 1 its blank row.
  const int r = static_cast<int>(std::floor((kB - 150.0 - 2350.0) / kP));
  auto g = grid({1000, 1000}, r + 4);
  g->setText(r - 1, 0, "*  Změna výměr obnovou operátu");
  g->setText(r + 1, 0, "    ");
  g->setText(r + 1, 1, "");
  g->setContinuesEntry(r, true);
  g->setContinuesEntry(r + 1, true);
  const auto pages = layout({{" D   Jiné zápisy", g.get(), false}});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].findText("r" + std::to_string(r) + "c1"), nullptr) << "the entry ends page 1";
  for (const auto* t : pages[1].texts()) EXPECT_EQ(t->text.find("(pokračování)"), std::string::npos) << t->text;
  EXPECT_DOUBLE_EQ(at(pages[1], "r" + std::to_string(r + 2) + "c0").y, 1850.0 + kP) << "below the blank row";
}

// Section C of an LV whose first entry, a lien over many parcels, is longer
// than a page: its head "*  Zástavní právo smluvní" with the document
// beside it, then one row a parcel ("Parcela 1" ... "Parcela <parcels>"),
// rows of nothing but blanks after them (the blank line an entry may end
// with), then the next entry, a right of way with one parcel.
std::unique_ptr<GridModel> longLien(int parcels, int blanks) {
  auto g = std::make_unique<GridModel>(parcels + blanks + 4, 3);
  for (int c = 0; c < 3; ++c) {
    g->setColWidth(c, 2000);
    g->setText(0, c, "cap" + std::to_string(c));
  }
  g->setText(1, 0, "*  Zástavní právo smluvní");
  g->setText(1, 1, "*  Zástavní právo smluvní");
  g->setText(1, 2, "V-1/2020");
  int r = 2;
  for (int i = 1; i <= parcels; ++i, ++r) {
    g->setText(r, 1, "Parcela " + std::to_string(i));
    g->setContinuesEntry(r, true);
  }
  for (int i = 0; i < blanks; ++i, ++r) {
    g->setText(r, 0, "    ");
    g->setContinuesEntry(r, true);
  }
  g->setText(r, 0, "*  Věcné břemeno chůze a jízdy");
  g->setText(r + 1, 1, "Parcela 9999");
  g->setContinuesEntry(r + 1, true);
  return g;
}

// The number of the first parcel of the lien that a page shows, 0 when it
// shows none.
int firstParcelOn(const RecordedPage& p, int parcels) {
  for (int i = 1; i <= parcels; ++i)
    if (p.findText("Parcela " + std::to_string(i))) return i;
  return 0;
}

// An entry longer than a page whose last text row is the first row the
// next page takes, or the second: the next page repeats the entry's head
// marked " (pokračování)" above it, whether blank rows end the entry or
// not. (Where its last text ends a page, nothing is repeated: above.)
TEST(LvPrintout, AnEntryWhoseLastTextsBeginThePageAreMarkedContinued) {
  const std::string title = " C   Omezení vlastnického práva";
  const std::string continued = "*  Zástavní právo smluvní (pokračování)";
  // Where the third page begins when the lien goes on well past it.
  const int many = 200;
  const auto g = longLien(many, 0);
  const auto reference = layout({{title, g.get(), false}});
  ASSERT_GE(reference.size(), 4u);
  const int first = firstParcelOn(reference[2], many);
  ASSERT_GT(first, 1);
  ASSERT_NE(reference[1].findText("Parcela " + std::to_string(first - 1)), nullptr);
  ASSERT_NE(reference[2].findText(continued), nullptr);

  const struct {
    const char* what;
    int parcels, blanks;
  } cases[] = {
      {"the last parcel begins the page", first, 0},
      {"the last parcel begins the page, a blank row after it", first, 1},
      {"the last two parcels begin the page", first + 1, 0},
      {"the last two parcels begin the page, blank rows after them", first + 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lien = longLien(c.parcels, c.blanks);
    const auto pages = layout({{title, lien.get(), false}});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].findText("Parcela " + std::to_string(first)), nullptr) << "the page ends before it";
    const TextOp* head = pages[2].findText(continued);
    EXPECT_NE(head, nullptr) << "the lien's head repeated";
    if (!head) continue;
    EXPECT_DOUBLE_EQ(head->y, 1850.0);
    EXPECT_DOUBLE_EQ(head->x, 400.0);
    EXPECT_DOUBLE_EQ(at(pages[2], "V-1/2020").y, 1850.0);
    EXPECT_DOUBLE_EQ(at(pages[2], "Parcela " + std::to_string(first)).y, 1850.0 + kP);
    EXPECT_DOUBLE_EQ(at(pages[2], "Parcela " + std::to_string(c.parcels)).y,
                     1850.0 + (1 + c.parcels - first) * kP);
    // The next entry below the lien's last row and its blank rows.
    EXPECT_DOUBLE_EQ(at(pages[2], "*  Věcné břemeno chůze a jízdy").y,
                     1850.0 + (2 + c.parcels - first + c.blanks) * kP);
    for (int i = 1; i <= c.parcels; ++i) {
      int seen = 0;
      for (const auto& p : pages) seen += p.findText("Parcela " + std::to_string(i)) ? 1 : 0;
      EXPECT_EQ(seen, 1) << i;
    }
  }
}

// A section's title and captions stand with its whole first entry, not
// with its first row alone.
TEST(LvPrintout, SectionTitleAndCaptionsStandWithTheWholeFirstEntry) {
  // Section A ends where B's title, captions and the first two rows of its
  // first entry, but not the third, still fit.
  const int rows = 52;
  auto a = grid({1000}, rows);
  auto b = grid({1000, 1000}, 4);
  const double yB = 2350.0 + (rows + 1) * kP + 300.0;
  ASSERT_LE(yB - 300.0, kB - 500.0);
  ASSERT_LE(yB + 550.0 + 2 * kP, kB - 150.0);
  ASSERT_GT(yB + 550.0 + 3 * kP, kB - 150.0);
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "an entry" : "plain rows");
    b->setContinuesEntry(2, marked);
    b->setContinuesEntry(3, marked);
    const auto pages = layout({{" A", a.get(), false}, {" B", b.get(), false}});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[marked ? 0 : 1].findText(" B"), nullptr);
    EXPECT_NEAR(at(pages[marked ? 1 : 0], " B").y, marked ? 1900.0 : yB + 100.0, 1e-6);
    if (marked) { EXPECT_DOUBLE_EQ(at(pages[1], "r3c1").y, 2350.0 + 3 * kP); }
  }
}

}  // namespace
}  // namespace velan::lv
