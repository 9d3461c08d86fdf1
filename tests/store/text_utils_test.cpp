/*
 * Tests the text helpers: recasing of upper-case person and territory names, capitalising after
 * blanks, and a key filter that passes only listed characters and beeps on every refused one.
 * FilterTest installs a beep handler that counts beeps and restores the previous handler after
 * each test.
 */
#include "store/text_utils.h"

#include <gtest/gtest.h>

#include "platform/beep.h"

namespace velan::store {
namespace {

// The cases show that a single word comes back unchanged, that each hyphen-joined part starts with
// a capital, and that runs of blanks are kept as they are.
TEST(TextUtils, UpravJmeno) {
  struct Case {
    const char *text, *want;
  } cases[] = {
      {"ZEMĚDĚLSKÉ DRUŽSTVO", "Zemědělské Družstvo"},
      {"HORNÍ-DOLNÍ LHOTA", "Horní-Dolní Lhota"},
      {"SJM MANŽELÉ", "SJM Manželé"},
      {"NA SKALCE 12", "na Skalce 12"},
      {"Č.P. 12", "č.p. 12"},
      {"PŘI TRATI", "Při Trati"},
      {"Horní LHOTA", "Horní Lhota"},
      {"OBEC LHOTA", "obec Lhota"},
      {"POI U", "poi u"},
      {"ČESKÁ REPUBLIKA", "Česká republika"},
      {"NOVÁK- PETR", "Novák- Petr"},       // trailing hyphen left alone
      {"JAN  NOVÁK", "Jan  Novák"},         // two blanks stay two
      {"NOVÁK¦NOVÁKOVÁ EVA", "Novák¦Nováková Eva"},
      {"ŘÍMSKOKATOLICKÁ FARNOST", "Římskokatolická Farnost"},
      {"", ""},
      {"NOVÁK", "NOVÁK"},                   // one word: unchanged
      {"nám. MÍRU 5", "nám. Míru 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpravJmeno(c.text), c.want) << c.text;
}

TEST(TextUtils, ProperCaseStartsWordsOnlyAfterBlanks) {
  // A hyphen is not a blank, so the letters after it are lowered; tabs and newlines do count as
  // blanks.
  EXPECT_EQ(properCase("HORNÍ-DOLNÍ"), "Horní-dolní");
  EXPECT_EQ(properCase("a\tb\nc ČD"), "A\tB\nC Čd");
  EXPECT_EQ(properCase("žluťoučký kůň"), "Žluťoučký Kůň");
}

TEST(TextUtils, UpravNazevKU) {
  struct Case {
    const char *name, *want;
  } cases[] = {
      {"LHOTA U PŘÍBRAMĚ", "Lhota u Příbramě"},
      {"ÚSTÍ NAD LABEM", "Ústí nad Labem"},
      {"NA HŘEBENECH", "Na Hřebenech"},
      {"V LÁZNÍCH", "V Lázních"},
      {"Lhota U Příbramě", "Lhota u Příbramě"},
      {"A", "A"},
      {"KOSTELEC NAD ČERNÝMI LESY", "Kostelec nad Černými Lesy"},
      {"BRNO  A", "Brno  A"},  // the empty word between two blanks stays
      {"PŘÍBRAM PŘI LHOTĚ", "Příbram při Lhotě"},
  };
  for (const auto& c : cases) {
    // UpravNazevKU rewrites its argument in place, so each case works on a copy.
    std::string name = c.name;
    UpravNazevKU(name);
    EXPECT_EQ(name, c.want) << c.name;
  }
}

class FilterTest : public ::testing::Test {
 protected:
  int beeps = 0;
  platform::BeepHandler previous;
  // The handler returned by setBeepHandler is kept so that TearDown can put it back.
  void SetUp() override { previous = platform::setBeepHandler([this] { ++beeps; }); }
  void TearDown() override { platform::setBeepHandler(previous); }
};

TEST_F(FilterTest, DigitsAndBackspace) {
  // A third argument of -1 lets Backspace (8) through; 0 refuses it.
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(FiltrKlavesy(c, "0123456789", -1), c);
  EXPECT_EQ(FiltrKlavesy(8, "0123456789", -1), 8);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(FiltrKlavesy('a', "0123456789", -1), 0);
  EXPECT_EQ(FiltrKlavesy(13, "0123456789", -1), 0);
  EXPECT_EQ(FiltrKlavesy(' ', "0123456789", -1), 0);
  EXPECT_EQ(FiltrKlavesy(8, "0123456789", 0), 0);  // Backspace only with the flag
  // Four keys were refused: 'a', 13, ' ' and Backspace with flag 0. Each one returned 0 and beeped
  // once.
  EXPECT_EQ(beeps, 4);
}

TEST_F(FilterTest, LettersIgnoreCase) {
  EXPECT_EQ(FiltrKlavesy('a', "abc", 0), 'a');
  EXPECT_EQ(FiltrKlavesy('A', "abc", 0), 'A');
  // Case is ignored beyond ASCII too, and the key comes back as typed.
  EXPECT_EQ(FiltrKlavesy(U'č', "Č", 0), static_cast<int>(U'č'));
  EXPECT_EQ(FiltrKlavesy('d', "abc", 0), 0);
  EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace velan::store
