// Page rendering, the preview's page moves, the print options and printing.
#include "report/rtf_page.h"

#include <algorithm>
#include <map>
#include "report_fixture.h"

namespace velan::report::testing {
namespace {

using platform::RecordedSurface;

// A new measurer is made on each call. Every character measures 100 twips wide, so a text's width
// is 100 times its character count, as the centring of "Soupis" at (width - 600) / 2 shows.
std::shared_ptr<platform::FixedWidthMeasurer> fixed() { return std::make_shared<platform::FixedWidthMeasurer>(); }

// Shorthand for findText: the drawn text op for t, or null when none matches.
const platform::TextOp* text(const platform::RecordedPage& p, std::string_view t) { return p.findText(t); }

TEST(RenderPage, DrawsTheWritersSubsetInThePageArea) {
  RecordedSurface s(fixed(), kA4Width, kA4Height);
  const std::string borders = "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx";
  // The page holds three blank lines, a centred bold title, an indented paragraph with an escaped
  // backslash and braces, a right-aligned bold paragraph, a two-cell row with a bold cell and an
  // empty cell, and a final blank line.
  const std::string page = "\\pard\\par\\pard\\par\\pard\\par"
                           "\\pard\\qc\\b Soupis\\b0\\par\\ql"
                           "\\pard\\li566\\ql Text \\\\ \\{x\\}\\par"
                           "\\pard\\ri566\\qr\\b Vpravo\\b0\\par"
                           "\\trowd\\trgaph40\\trleft566" + borders + "2066" + borders + "5066\t"
                           "\\pard\\intbl\\b Parcela\\b0\\cell\\pard\\intbl \\cell\\pard\\intbl\\tx566\\tx2066\\tx5066\\row"
                           "\\pard\\par";
  // The page is passed in braces here and bare in the second call, and both render. The last
  // argument false places the page number as on screen, true as on the printer.
  const RenderResult r = RenderPage("{" + page + "}", s, 7, false);
  // Eight lines: the three blanks, the three paragraphs, the row and the final blank.
  EXPECT_EQ(r.linesDrawn, 8);
  EXPECT_EQ(r.sheets, 1);
  EXPECT_EQ(r.linesContinued, 0);
  const auto& p = s.pages().at(0);
  const auto* title = text(p, "Soupis");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, (kA4Width - 600) / 2);
  // The title sits below the three top blank lines of 240 twips each, 3 x 240 = 720. Each later
  // line is 240 lower, so the paragraph is at 960 and the row at 1440.
  EXPECT_EQ(title->y, 720);
  EXPECT_TRUE(title->font.bold);
  EXPECT_EQ(title->font.name, "Arial CE");
  EXPECT_EQ(title->font.size, 10);
  // The escaped backslash and braces are drawn as plain characters.
  const auto* para = text(p, "Text \\ {x}");
  ASSERT_NE(para, nullptr);
  EXPECT_EQ(para->x, 566);
  EXPECT_EQ(para->y, 960);
  EXPECT_FALSE(para->font.bold);
  const auto* right = text(p, "Vpravo");
  ASSERT_NE(right, nullptr);
  // Right alignment subtracts the right indent of 566 and the 600 twips of the text from the page
  // width.
  EXPECT_EQ(right->x, kA4Width - 566 - 600);
  const auto* cell = text(p, "Parcela");
  ASSERT_NE(cell, nullptr);
  // The cell's text starts at the row's left edge of 566 plus the gap of 40.
  EXPECT_EQ(cell->x, 606);
  EXPECT_EQ(cell->y, 1440);
  EXPECT_TRUE(cell->font.bold);
  // The page number, centred 2 text heights above the bottom of the canvas.
  const auto* number = text(p, "7");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->x, (kA4Width - 100) / 2);
  EXPECT_EQ(number->y, kA4Height - 480);
  EXPECT_FALSE(number->font.bold);
  // Five texts are drawn: the title, the two paragraphs, the bold cell and the number. The empty
  // cell and the blank lines draw nothing.
  EXPECT_EQ(p.texts().size(), 5u);

  RecordedSurface printer(fixed(), kA4Width, kA4Height);
  // With true, the number "12" sits four text heights above the bottom, 960 twips, and is centred
  // by its 200 twips.
  RenderPage(page, printer, 12, true);
  const auto* pn = printer.pages().at(0).findText("12");
  ASSERT_NE(pn, nullptr);
  EXPECT_EQ(pn->y, kA4Height - 960);
  EXPECT_EQ(pn->x, (kA4Width - 200) / 2);
}

// A cell's paragraph aligns its text within the cell, less the row's gap
// and its own indents; a line too long for it wraps there.
TEST(RenderPage, CellsAlignRightOrCentreWithinTheirIndents) {
  RecordedSurface s(fixed(), kA4Width, kA4Height);
  const std::string borders = "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx";
  // Three cells of 1500 twips each: the first right-aligned with a right indent of 100, the second
  // centred, the third right-aligned with text too long for one line.
  const std::string page = "\\trowd\\trgaph40\\trleft566" + borders + "2066" + borders + "3566" + borders + "5066" +
                           "\\pard\\intbl\\qr\\ri100 123\\cell\\pard\\intbl\\qc 45\\cell"
                           "\\pard\\intbl\\qr\\ri100 aaaaaaaaaaa bbbbbbbbbbbb\\cell\\pard\\intbl\\row";
  RenderPage(page, s, 1, false);
  const auto& p = s.pages().at(0);
  ASSERT_NE(text(p, "123"), nullptr);
  // The x is the right edge 2066, less the gap of 40, the indent of 100 and the 300 twips of
  // "123".
  EXPECT_EQ(text(p, "123")->x, 2066 - 40 - 100 - 300);
  ASSERT_NE(text(p, "45"), nullptr);
  // The text is centred in 1500 less both gaps (80) and the 200 twips of "45", measured from the
  // cell's left edge plus its gap.
  EXPECT_EQ(text(p, "45")->x, 2066 + 40 + (1500 - 80 - 200) / 2);
  // 1360 twips of room: each word on a line of its own, flush right.
  ASSERT_NE(text(p, "aaaaaaaaaaa"), nullptr);
  ASSERT_NE(text(p, "bbbbbbbbbbbb"), nullptr);
  // 11 and 12 characters plus a blank exceed the room, so they break into two lines. Each line
  // ends 140 twips in from 5066, so it starts at that point less its own width.
  EXPECT_EQ(text(p, "aaaaaaaaaaa")->x, 5066 - 40 - 100 - 1100);
  EXPECT_EQ(text(p, "bbbbbbbbbbbb")->x, 5066 - 40 - 100 - 1200);
  EXPECT_EQ(text(p, "bbbbbbbbbbbb")->y, text(p, "aaaaaaaaaaa")->y + 240);
}

TEST(RenderPage, TextBelowThePageGoesOnOverAFurtherSheet) {
  // Ten lines fit a sheet 2400 twips high; the 11th and 12th go on over a
  // second sheet, below the page's three top blank lines.
  RecordedSurface s(fixed(), kA4Width, 2400);
  std::string page;
  for (int i = 1; i <= 12; ++i) page += "\\pard\\li566\\ql r" + std::to_string(i) + "\\par";
  page += "\\pard\\par\\pard\\par\\pard\\par";
  // Twelve text lines are followed by three blank lines; with true, the page number is placed as
  // on the printer.
  const RenderResult r = RenderPage(page, s, 4, true);
  // One further sheet takes the two lines that do not fit.
  EXPECT_EQ(r.sheets, 2);
  EXPECT_EQ(r.linesContinued, 2);
  EXPECT_FALSE(r.failed);
  ASSERT_EQ(s.pages().size(), 2u);
  EXPECT_NE(s.pages()[0].findText("r10"), nullptr);
  EXPECT_EQ(s.pages()[0].findText("r11"), nullptr);
  ASSERT_NE(s.pages()[1].findText("r11"), nullptr);
  // On the further sheet the continued lines start below three top blank lines, at 720 and 960.
  EXPECT_EQ(s.pages()[1].findText("r11")->y, 720);
  EXPECT_EQ(s.pages()[1].findText("r12")->y, 960);
  EXPECT_NE(s.pages()[0].findText("4"), nullptr);
  // The first sheet carries the plain page number, and the further sheet carries the number with
  // the continued mark.
  EXPECT_NE(s.pages()[1].findText(std::string("4") + kContinuedMark), nullptr);

  // Only blank lines below the bottom: no further sheet.
  RecordedSurface blank(fixed(), kA4Width, 2400);
  std::string short_;
  for (int i = 1; i <= 10; ++i) short_ += "\\pard\\li566\\ql r" + std::to_string(i) + "\\par";
  // These 17 blank lines run past the sheet's bottom; blank lines alone do not open a further
  // sheet here.
  for (int i = 0; i < 17; ++i) short_ += "\\pard\\par";
  EXPECT_EQ(RenderPage(short_, blank, 1, true).sheets, 1);
  EXPECT_EQ(blank.pages().size(), 1u);

  // A printer that refuses the further sheet.
  struct Refusing : RecordedSurface {
    using RecordedSurface::RecordedSurface;
    // A newPage that returns false makes RenderPage report failure.
    bool newPage() override { return false; }
  };
  Refusing refusing(fixed(), kA4Width, 2400);
  EXPECT_TRUE(RenderPage(page, refusing, 1, true).failed);
}

TEST(RenderPage, TextStaysInItsCellAndOnThePage) {
  // Cells 566-1566 and 1566-4066 with a gap of 40 on each side: room for 9
  // and for 24 characters of 100 twips.
  RecordedSurface s(fixed(), 6000, kA4Height);
  // This row uses only top borders, a shorter form than the writer's; the cell edges are still
  // read from cellx.
  const std::string borders = "\\clbrdrt\\brdrnone\\cellx";
  const std::string row = "\\trowd\\trgaph40\\trleft566" + borders + "1566" + borders + "4066" +
                          "\\pard\\intbl Z-15000001/1997-30\\cell\\pard\\intbl\\b vlastnické právo dle smlouvy\\b0\\cell"
                          "\\pard\\intbl\\row";
  const std::string para = "\\pard\\li566\\ri566\\ql " + std::string(40, 'a') + " " + std::string(20, 'b') + "\\par";
  // A second row with the single cell x follows the first row, then a paragraph of 40 a's, a blank
  // and 20 b's.
  const RenderResult r = RenderPage("{" + row + "\\pard\\intbl x\\cell\\row" + para + "}", s, 1, false);
  EXPECT_EQ(r.sheets, 1);
  const auto& p = s.pages().at(0);
  std::map<double, std::string> firstCell, secondCell;
  const auto chars = [](const std::string& t) {
    // Only UTF-8 lead bytes are counted, so é and á each count as one character of 100 twips.
    return std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  for (const auto* t : p.texts()) {
    if (t->text == "x" || t->text == "1") continue;  // the next row, the page number
    const double right = t->x + 100.0 * static_cast<double>(chars(t->text));
    // Texts are sorted by their x: 606 is the first cell, 1606 the second and 566 the paragraph.
    if (t->x == 606) {
      EXPECT_LE(right, 1526) << t->text;
      firstCell[t->y] += t->text;
    } else if (t->x == 1606) {
      EXPECT_LE(right, 4026) << t->text;
      EXPECT_TRUE(t->font.bold);
      secondCell[t->y] += t->text;
    } else {
      EXPECT_EQ(t->x, 566) << t->text;
      EXPECT_LE(right, 6000 - 566) << t->text;
    }
  }
  // Every character is drawn, in order, line after line of the row.
  std::string first, second;
  for (const auto& [y, t] : firstCell) first += t;
  // The first cell's 18 characters contain no blank, so they are cut across two lines and joined
  // back without a space. The second cell's 28 characters break at a blank, so its lines are
  // joined with one.
  for (const auto& [y, t] : secondCell) second += (second.empty() ? "" : " ") + t;
  EXPECT_EQ(first, "Z-15000001/1997-30");
  EXPECT_EQ(firstCell.size(), 2u);
  EXPECT_EQ(second, "vlastnické právo dle smlouvy");
  EXPECT_EQ(secondCell.size(), 2u);
  // The next row starts below the taller cell; the paragraph breaks at the blank.
  ASSERT_NE(p.findText("x"), nullptr);
  // The first row takes two lines of 240 twips, which puts the next row at 480.
  EXPECT_EQ(p.findText("x")->y, 480);
  EXPECT_NE(p.findText(std::string(40, 'a')), nullptr);
  EXPECT_NE(p.findText(std::string(20, 'b')), nullptr);
  // Five lines: two for the first row, one for x and two for the paragraph, whose 61 characters
  // exceed the 48 that a line holds.
  EXPECT_EQ(r.linesDrawn, 5);
}

TEST(RenderPage, AWordLongerThanManyLinesIsCutIntoFullLines) {
  // 6000 - 2 x 566 twips hold 48 characters of 100 twips; a word of 60 000
  // characters fills 1250 lines over many sheets, every character in order.
  RecordedSurface s(fixed(), 6000, 240 * 60);
  std::string word;
  // The letters run a to z in turn, so a lost or repeated piece would change the joined text.
  for (int i = 0; i < 60000; ++i) word += static_cast<char>('a' + i % 26);
  const RenderResult r = RenderPage("\\pard\\li566\\ri566\\ql " + word + "\\par", s, 1, true);
  EXPECT_FALSE(r.failed);
  std::string drawn;
  int lines = 0;
  for (const auto& page : s.pages())
    for (const auto* t : page.texts()) {
      if (t->x != 566) continue;  // the page numbers
      // No piece is longer than the 48 characters a line holds; 60000 / 48 = 1250 full lines.
      EXPECT_LE(t->text.size(), 48u);
      drawn += t->text;
      ++lines;
    }
  EXPECT_EQ(lines, 1250);
  EXPECT_EQ(drawn, word);
}

TEST(PageList, ParsesNumbersAndRanges) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> pages;
    const char* message;
  };
  // Order and duplicates are kept, and a reversed range such as 12-5 gives no pages. Halves round
  // to the even neighbour, 2.5 to 2 and 3.5 to 4, and 0 is accepted. More than 1001 pages in all,
  // duplicates counted as in 1-1001,5, is too many.
  const std::vector<Case> cases = {
      {"1,3,5-12", true, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}, ""},
      {"5,1-3,5", true, {5, 1, 2, 3, 5}, ""},
      {"12-5", true, {}, ""},
      {" 3", true, {3}, ""},
      {"2.5,3.5", true, {2, 4}, ""},
      {"0,3", true, {0, 3}, ""},
      {"1,,3", false, {}, "Chyba v zadání."},
      {"1,3,", false, {}, "Chyba v zadání."},
      {"3-", false, {}, "Chyba v zadání."},
      {"1-2-3", false, {}, "Chyba v zadání."},
      {"a", false, {}, "Chyba v zadání."},
      {"40000", false, {}, "Chyba v zadání."},
      {"1-1002", false, {}, "Příliš mnoho stránek."},
      {"1-1001,5", false, {}, "Příliš mnoho stránek."},
  };
  for (const Case& c : cases) {
    std::vector<int> pages;
    std::string message;
    // Pages are compared only when parsing succeeds, and the message only when it fails.
    EXPECT_EQ(ParsePageList(c.text, pages, message), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(pages, c.pages) << c.text;
    else
      EXPECT_EQ(message, c.message) << c.text;
  }
  std::vector<int> pages;
  std::string message;
  // Exactly 1001 pages is the most that is accepted.
  EXPECT_TRUE(ParsePageList("1-1001", pages, message));
  EXPECT_EQ(pages.size(), 1001u);
}

// A report of `pages` pages with one body line each (the page header takes the rest).
struct Printing : WriterTest {
  // With L lines a page, the title and L - 12 blank paragraphs make a header of L - 11 lines. The
  // body holds L - 10 lines a page (60 of 70 in the pages test), so each page gets exactly one
  // body line.
  void make(int pages) {
    w.setPlatformCode("1");
    w.InitReport(1);
    w.BeginPageHeader();
    w.AddTitle("Hlavička");
    for (int i = 0; i < w.linesPerPage() - 12; ++i) w.AddParagraph();
    w.EndPageHeader();
    for (int i = 1; i <= pages; ++i) w.AddParagraph("obsah " + std::to_string(i));
    w.CloseLineFile();
    // Paginate must succeed and give one page per body line before any printing test runs.
    ASSERT_TRUE(w.Paginate());
    ASSERT_EQ(w.pageCount(), pages);
  }
  // Prints onto recorded pages; returns the printed page numbers' contents.
  std::vector<std::string> print(std::string* error = nullptr) {
    // The counter and surface are reset on each call, so the results show whether this printing
    // opened the printer.
    opened = 0;
    surface.reset();
    // The factory is called when the printer is opened. The surface is shared with the test, so
    // its recorded pages stay readable after PrintPages has finished with the KeptSurface.
    const std::string e = PrintPages(w, [&](int, std::string&) -> std::unique_ptr<platform::PageSurface> {
      ++opened;
      surface = std::make_shared<RecordedSurface>(fixed(), kA4Width, kA4Height);
      return std::make_unique<KeptSurface>(surface);
    });
    if (error) *error = e;
    std::vector<std::string> out;
    if (!opened) return out;
    for (const auto& page : surface->pages()) {
      std::string found;
      for (const auto* t : page.texts())
        if (t->text.rfind("obsah ", 0) == 0) found = t->text;
      out.push_back(found);
    }
    return out;
  }
  int opened = 0;
  std::shared_ptr<RecordedSurface> surface;
};

TEST_F(Printing, PrintsAllTheCurrentOrTheListedPages) {
  make(4);
  EXPECT_EQ(print(), (std::vector<std::string>{"obsah 1", "obsah 2", "obsah 3", "obsah 4"}));
  // Page 4 carries its own number, 4.
  ASSERT_NE(surface->pages()[3].findText("4"), nullptr);

  // Range 3 is a list, and the blanks around it are trimmed before it is stored.
  EXPECT_EQ(ApplyPrintSettings(w, {3, " 1,3 ", "1"}), std::nullopt);
  EXPECT_EQ(w.strPageList, "1,3");
  EXPECT_EQ(print(), (std::vector<std::string>{"obsah 1", "obsah 3"}));
  // Each printed page carries its own number.
  EXPECT_NE(surface->pages()[1].findText("3"), nullptr);
  EXPECT_EQ(surface->pages()[1].findText("2"), nullptr);

  // Range 2 prints only the current page, 2.
  w.intCurrentPage = 2;
  EXPECT_EQ(ApplyPrintSettings(w, {2, "", "1"}), std::nullopt);
  EXPECT_EQ(print(), (std::vector<std::string>{"obsah 2"}));

  // Pages outside 1 to 4 are left out: 3,0,5 prints page 3, and 9,4,2-1 prints only page 4 since
  // 2-1 is empty.
  EXPECT_EQ(ApplyPrintSettings(w, {3, "3,0,5", "1"}), std::nullopt);
  EXPECT_EQ(print(), (std::vector<std::string>{"obsah 3"}));
  EXPECT_EQ(ApplyPrintSettings(w, {3, "9,4,2-1", "1"}), std::nullopt);
  EXPECT_EQ(print(), (std::vector<std::string>{"obsah 4"}));
  // Nothing chosen: the printer is not even opened.
  EXPECT_EQ(ApplyPrintSettings(w, {3, "0,3", "1"}), std::nullopt);
  EXPECT_TRUE(print().empty());
  EXPECT_EQ(opened, 0);
}

TEST_F(Printing, SettingsAreStoredOnlyWhenAllEntriesAreRight) {
  make(2);
  // A blank list is refused with its own message, apart from entry errors.
  EXPECT_EQ(ApplyPrintSettings(w, {3, "  ", "1"}), "Musí být zadány stránky.");
  EXPECT_EQ(ApplyPrintSettings(w, {3, "1,,2", "1"}), "Chyba v zadání.");
  // A valid list with a refused step stores nothing: "Storno" then keeps the old settings.
  for (const char* step : {"abc", "0", "-5", "40000", ""})
    EXPECT_EQ(ApplyPrintSettings(w, {3, "2", step}), "Chybný počet stránek.") << step;
  // A refused step leaves every setting unchanged: all pages, no list, no parsed pages and step 1.
  EXPECT_EQ(w.intPrintRange, 1);
  EXPECT_EQ(w.strPageList, "");
  EXPECT_TRUE(w.intPageList.empty());
  EXPECT_EQ(w.intPageStep, 1);
  // Blanks around the step are trimmed, and range, list and step are now all stored.
  EXPECT_EQ(ApplyPrintSettings(w, {3, "2", " 7 "}), std::nullopt);
  EXPECT_EQ(w.intPrintRange, 3);
  EXPECT_EQ(w.intPageStep, 7);
  // Range 1 ignores the list text, and a step of 2.5 becomes 2.
  EXPECT_EQ(ApplyPrintSettings(w, {1, "ignored", "2.5"}), std::nullopt);
  EXPECT_EQ(w.intPrintRange, 1);
  EXPECT_EQ(w.strPageList, "2");  // the list stays for the next opening
  EXPECT_EQ(w.intPageStep, 2);
  // A new report starts with all pages, no list and step 1.
  w.InitReport(1);
  EXPECT_EQ(w.intPrintRange, 1);
  EXPECT_EQ(w.strPageList, "");
  EXPECT_EQ(w.intPageStep, 1);
}

TEST_F(Printing, PrinterFailuresAreReported) {
  make(2);
  // When the factory fails and sets a message, PrintPages returns that message.
  const std::string e = PrintPages(w, [](int, std::string& error) -> std::unique_ptr<platform::PageSurface> {
    error = "Není nastavena žádná tiskárna.";
    return nullptr;
  });
  EXPECT_EQ(e, "Není nastavena žádná tiskárna.");
  // No printer and no message: the user cancelled; nothing more is said.
  EXPECT_EQ(PrintPages(w, [](int, std::string&) -> std::unique_ptr<platform::PageSurface> { return nullptr; }), "");

  struct Refusing : RecordedSurface {
    using RecordedSurface::RecordedSurface;
    // A newPage that refuses makes PrintPages stop and return the interruption message.
    bool newPage() override { return false; }
  };
  const std::string e2 = PrintPages(w, [](int, std::string&) -> std::unique_ptr<platform::PageSurface> {
    return std::make_unique<Refusing>(fixed(), kA4Width, kA4Height);
  });
  EXPECT_EQ(e2, "Tiskárna odmítla další stránku; tisk byl přerušen.");
}

TEST_F(Printing, PageMovesAndTheirMessages) {
  make(1);
  // With one page, Previous and Next are both refused, and First and Last both give page 1.
  EXPECT_EQ(pageMoveTarget(w, PageMove::Previous).message, "Toto je první stránka.");
  EXPECT_EQ(pageMoveTarget(w, PageMove::Next).message, "Toto je poslední stránka.");
  EXPECT_EQ(pageMoveTarget(w, PageMove::First).page, 1);
  EXPECT_EQ(pageMoveTarget(w, PageMove::Last).page, 1);

  make(100);
  w.intCurrentPage = 3;
  w.intPageStep = 5;
  // From page 3 with step 5, Previous would land on -2. Page 0 means no move and comes with the
  // first-page message; Next gives 3 + 5 = 8.
  EXPECT_EQ(pageMoveTarget(w, PageMove::Previous).page, 0);
  EXPECT_EQ(pageMoveTarget(w, PageMove::Previous).message, "Toto je první stránka.");
  EXPECT_EQ(pageMoveTarget(w, PageMove::Next).page, 8);
  w.intCurrentPage = 95;
  w.intPageStep = 10;
  // From page 95 with step 10, Next would be 105, past page 100, so it is refused. Last gives 100
  // and Previous gives 95 - 10 = 85.
  EXPECT_EQ(pageMoveTarget(w, PageMove::Next).message, "Toto je poslední stránka.");
  EXPECT_EQ(pageMoveTarget(w, PageMove::Last).page, 100);
  EXPECT_EQ(pageMoveTarget(w, PageMove::Previous).page, 85);
  w.intPageStep = 32767;
  w.intCurrentPage = 32767;
  // Page and step both 32767 make 65534, far past the 100 pages, so Next has no target and gives
  // page 0.
  EXPECT_EQ(pageMoveTarget(w, PageMove::Next).page, 0);
}

}  // namespace
}  // namespace velan::report::testing
