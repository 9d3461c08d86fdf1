/*
 * Checks the helpers of platform/values.h that turn texts into numbers and numbers, dates and
 * counts into Czech display texts. Parsing accepts blanks around a number and either a dot or a
 * comma as the decimal mark, rounding sends halves to the even neighbour, and the formatters write
 * the decimal comma, blanks between thousands and day.month.year dates. Each test feeds literal
 * cases to one helper at a time.
 */
#include <gtest/gtest.h>

#include "platform/values.h"

using namespace velan::platform;

TEST(IsNumeric, AcceptsWhatTheNumericTestAccepts) {
  // Accepted: blanks or tabs around the number, a leading sign, a comma or dot with digits on one
  // side only, and an exponent with or without its own sign.
  for (const char* t : {"0", "12", " 12 ", "-5", "+5", "1.5", "1,5", ".5", "5.", "1e3", "2E-2", "\t7\t"})
    EXPECT_TRUE(isNumeric(t)) << t;
  // Rejected: empty or blank texts, a lone sign, a second mark, an exponent without digits or
  // mantissa, inner blanks, a doubled sign and a hex prefix.
  for (const char* t : {"", " ", "-", "abc", "12a", "1.2.3", "1,2,3", "1e", "e5", "1 2", "--1", "0x10"})
    EXPECT_FALSE(isNumeric(t)) << t;
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  // Only exact halves go to the even neighbour; 2.4999 and 2.5001 round as usual, and -0.4 gives
  // negative zero, which compares equal to 0.
  const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},  {-2.5, -2},
                                             {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-0.4, -0}};
  for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
  // With two decimals, 0.125 goes down to 0.12 because 2 is even, and 0.375 up to 0.38 because 8
  // is even.
  EXPECT_DOUBLE_EQ(roundHalfEven(0.125, 2), 0.12);
  EXPECT_DOUBLE_EQ(roundHalfEven(0.375, 2), 0.38);
}

TEST(ToLong, ConvertsNumericTextsWithinRange) {
  EXPECT_EQ(toLong(" 42 "), 42);
  // Fractions are rounded half to even: 2,5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(toLong("2,5"), 2);
  EXPECT_EQ(toLong("3.5"), 4);
  EXPECT_EQ(toLong("-7"), -7);
  EXPECT_EQ(toLong("2147483647"), 2147483647);
  EXPECT_EQ(toLong("-2147483648"), -2147483647 - 1);
  // The range is that of a 32-bit signed integer; one past its top, or 1e30, gives no value.
  EXPECT_FALSE(toLong("2147483648").has_value());
  EXPECT_FALSE(toLong("1e30").has_value());
  EXPECT_FALSE(toLong("abc").has_value());
}

TEST(ToWhole, ConvertsNumericTextsBeyond32Bits) {
  EXPECT_EQ(toWhole(" 2933121306 "), 2933121306);
  EXPECT_EQ(toWhole("2,5"), 2);
  EXPECT_EQ(toWhole("-3.5"), -4);
  // 9000000000000000 is the largest value accepted; one more gives no value.
  EXPECT_EQ(toWhole("9000000000000000"), 9000000000000000);
  EXPECT_FALSE(toWhole("9000000000000001").has_value());
  EXPECT_FALSE(toWhole("").has_value());
  EXPECT_FALSE(toWhole("12-3").has_value());
}

TEST(DecimalText, FifteenDigitsInFullWithTheDecimalComma) {
  const struct {
    double value;
    char mark;
    const char* text;
  } cases[] = {{1.2345, ',', "1,2345"},  {25, ',', "25"},           {0, ',', "0"},
               {0.0001, '.', "0.0001"},  {0.00001, ',', "0,00001"}, {12345678.90125, ',', "12345678,90125"},
               {-0.5, ',', "-0,5"},      {1e11 + 0.001, ',', "100000000000,001"},
               {1e15 + 0.5, ',', "1000000000000000"}};
  // Up to fifteen significant digits are written in full, with no exponent and no trailing zeros;
  // beyond that the fraction is lost, so 1e15 + 0.5 prints as 1000000000000000.
  for (const auto& c : cases) EXPECT_EQ(decimalText(c.value, c.mark), c.text) << c.value;
  // Hectares of square metres; the comma unless a mark is given.
  EXPECT_EQ(hectaresText(12345), "1,2345");
  // Square metres divided by 10000: 12345 gives 1,2345, and 250000 gives exactly 25, with no
  // decimals.
  EXPECT_EQ(hectaresText(250000), "25");
  EXPECT_EQ(hectaresText(1, '.'), "0.0001");
  EXPECT_EQ(hectaresText(1234567), "123,4567");
}

TEST(GroupedDigits, ThousandsSetApartByBlanks) {
  const struct {
    std::int64_t n;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {26920, "26 920"}, {1557100, "1 557 100"}, {-1000, "-1 000"},
               {-100, "-100"}};
  // Groups of three from the right; the minus sign stands outside the grouping, so -100 gets no
  // blank.
  for (const auto& c : cases) EXPECT_EQ(groupedDigits(c.n), c.text) << c.n;
}

// The Czech forms of a noun after a count.
TEST(CountedNoun, OneFewOrMany) {
  const struct {
    std::int64_t n;
    const char* pole;
    const char* uzemi;
  } cases[] = {{0, "0 polí", "0 katastrálních území"},   {1, "1 pole", "1 katastrálního území"},
               {2, "2 pole", "2 katastrálních území"},   {4, "4 pole", "4 katastrálních území"},
               {5, "5 polí", "5 katastrálních území"},   {11, "11 polí", "11 katastrálních území"},
               {22, "22 polí", "22 katastrálních území"}, {101, "101 polí", "101 katastrálních území"}};
  // The forms are for one, for two to four, and for the rest; the cases expect 11, 22 and 101 to
  // take the last form, so only 1 and 2 to 4 pick the first two.
  for (const auto& c : cases) {
    EXPECT_EQ(countedNoun(c.n, "pole", "pole", "polí"), c.pole);
    EXPECT_EQ(countedNoun(c.n, "katastrálního území", "katastrálních území", "katastrálních území"), c.uzemi);
  }
  EXPECT_EQ(countedNoun(3, "stranu", "strany", "stran"), "3 strany");
}

TEST(ProperCase, WordsStartAfterBlanksOnly) {
  // Only blanks, tabs and newlines start a word: after a hyphen or a dot the letters go lower
  // case.
  EXPECT_EQ(properCase("HORNÍ-DOLNÍ LHOTA"), "Horní-dolní Lhota");
  EXPECT_EQ(properCase("ŘÍČANY U PRAHY"), "Říčany U Prahy");
  EXPECT_EQ(properCase("čp.12 ÚSTÍ\tNAD\nLABEM"), "Čp.12 Ústí\tNad\nLabem");
  EXPECT_EQ(properCase("a  b"), "A  B");
  EXPECT_EQ(properCase(""), "");
}

TEST(Dates, FormatAndParse) {
  const Date d{2009, 7, 5};
  EXPECT_EQ(dateText(d), "5.7.2009");
  EXPECT_EQ(dateTextShort(d), "05.07.09");
  EXPECT_EQ(dateTextLong(d), "05.07.2009");
  EXPECT_EQ(versionIdOfDate(d), "090705");
  // Day and month may have one or two digits, a time after the date is ignored, and a two-digit
  // year is read as 09 giving 2009 and 95 giving 1995.
  EXPECT_EQ(parseDate("05.07.2009"), d);
  EXPECT_EQ(parseDate("5.7.2009 13:21:41"), d);
  EXPECT_EQ(parseDate("5.7.09"), d);
  EXPECT_EQ(parseDate("1.1.95"), (Date{1995, 1, 1}));
  EXPECT_EQ(parseDate("29.2.2024"), (Date{2024, 2, 29}));
  // Rejected: impossible days such as 29 February 2023 or 31 April, month 13, day 0, a missing
  // year, letters and a three-digit year.
  for (const char* bad : {"", "29.2.2023", "31.4.2020", "1.13.2020", "0.1.2020", "1.1", "a.b.c", "1.1.123"})
    EXPECT_FALSE(parseDate(bad).has_value()) << bad;
  EXPECT_TRUE(isValidDate(today()));
}
