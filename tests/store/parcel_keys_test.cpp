/*
 * Checks the parcel key routines. A key packs a parcel number into one decimal value: kind × 10^9
 * + stem × 10^4 + subdivision × 10 + part. For example, "4000050067" is kind 4, stem 5,
 * subdivision 6, part 7. Keys are built from text parts and turned back into display text with the
 * kind's prefix, and designations are built straight from the parts; in every table case both
 * texts agree. Further tests cover keys wider than ten digits, refused parts, padding to a
 * measured column, kind prefixes and groups, the kind read from a parcel record, and finding a
 * designation in free text.
 */
#include "store/parcel_keys.h"

#include <gtest/gtest.h>

#include "support/store_testing.h"

namespace velan::store {
namespace {

// One table row holds the four parts as text, the expected key, and the two texts expected from
// the key and from the parts.
struct KeyCase {
  const char *kind, *stem, *sub, *part, *key, *display, *designation;
};

// Key, the key's display text and the designation from the parts.
const KeyCase kKeyCases[] = {
    {"1", "123", "4", "", "1001230040", "st.123/4", "st.123/4"},
    {"2", "12", "", "3", "2000120003", "12//3", "12//3"},
    {"2", "12", "", "", "2000120000", "12", "12"},
    {"2", "99999", "999", "9", "2999999999", "99999/999/9", "99999/999/9"},
    {"3", "7", "1", "", "3000070010", "EN7/1", "EN7/1"},
    {"4", "5", "6", "7", "4000050067", "PKst.5/6/7", "PKst.5/6/7"},
    {"5", "1250", "", "", "5012500000", "PK1250", "PK1250"},
    {"6", "1", "", "", "6000010000", "PPst.1", "PPst.1"},
    {"7", "88", "2", "", "7000880020", "PP88/2", "PP88/2"},
    {"8", "3", "", "1", "8000030001", "JKst.3//1", "JKst.3//1"},
    {"9", "7", "", "", "9000070000", "JK 7", "JK 7"},
};

TEST(ParcelKeys, KeysDisplayTextsAndDesignations) {
  for (const auto& c : kKeyCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ParKlic(c.kind, c.stem, c.sub, c.part), c.key);
    EXPECT_EQ(ParKlicText(c.key), c.display);
    EXPECT_EQ(ParCisText(c.kind, c.stem, c.sub, c.part), c.designation);
  }
}

TEST(ParcelKeys, KeysBeyondTenDigitsKeepEveryDigit) {
  // 32 bits would lose these; the key is exact in 64 bits.
  EXPECT_EQ(ParKlic("9", "99999999", "999", "9"), "1008999999999");
  // 2 × 10^9 + 123456 × 10^4 = 3234560000, which is past the 32-bit range, so the value is
  // compared as a 64-bit integer.
  EXPECT_EQ(parcelKeyValue("2", "123456", "", ""), 3234560000LL);
  // An empty kind counts as 0, so 5 × 10^4 gives "50000", with no leading zero padding to ten
  // digits.
  EXPECT_EQ(ParKlic("", "5", "", ""), "50000");  // no kind
  // Blanks around a part are ignored.
  EXPECT_EQ(ParKlic(" 1", "123 ", "", ""), "1001230000");
}

TEST(ParcelKeys, BadPartsOfAKeyAreRefused) {
  EXPECT_THROW(ParKlic("1", "12a", "", ""), std::invalid_argument);
  EXPECT_THROW(ParKlic("1", "-5", "", ""), std::invalid_argument);
  EXPECT_THROW(ParKlic("1", "5", "1.5", ""), std::invalid_argument);
  // A stem too long for 64 bits raises out_of_range rather than invalid_argument.
  EXPECT_THROW(ParKlic("1", "99999999999999999", "", ""), std::out_of_range);
}

TEST(ParcelKeys, ShortOrForeignKeysAreShownAsTheyAre) {
  EXPECT_EQ(ParKlicText(""), "");
  // A text shorter than ten digits, or not all digits, is returned unchanged.
  EXPECT_EQ(ParKlicText("12345"), "12345");
  EXPECT_EQ(ParKlicText("st.123"), "st.123");
}

TEST(ParcelKeys, DisplayTextIsPaddedToTheColumnWidth) {
  // Digits 10 units wide, every other character 8, the blank 4.
  const TextWidthFn measure = [](std::string_view s) {
    double w = 0;
    for (char c : s) w += c == ' ' ? 4 : (c >= '0' && c <= '9' ? 10 : 8);
    return w;
  };
  // "st.123/4": 3*8 + 3*10 + 8 + 10 = 72; 14 nines = 140; (140 - 72 + 2) / 4 = 17.5 -> 18 (half to even).
  EXPECT_EQ(ParKlicText("1001230040", 14, measure), std::string(18, ' ') + "st.123/4");
  // Text wider than the column: no padding.
  EXPECT_EQ(ParKlicText("1001230040", 2, measure), "st.123/4");
  // A zero column width also leaves the text unpadded.
  EXPECT_EQ(ParKlicText("1001230040", 0, measure), "st.123/4");
}

TEST(ParcelKeys, DesignationWithoutKindOrWithOddKind) {
  EXPECT_EQ(ParCisText("", "12", "3", ""), "12/3");
  EXPECT_EQ(ParCisText("0", "12", "", ""), "12");
  // A kind outside the known digits behaves like no kind, so no prefix is added.
  EXPECT_EQ(ParCisText("x", "12", "", ""), "12");
}

TEST(ParcelKeys, PrefixesAndKindGroups) {
  const char* prefixes[] = {"", "st.", "", "EN", "PKst.", "PK", "PPst.", "PP", "JKst.", "JK "};
  const int groups[] = {0, 1, 1, 3, 4, 4, 6, 6, 8, 8};
  for (int k = 0; k <= 9; ++k) {
    EXPECT_EQ(prefixOfKind(k), prefixes[k]);
    EXPECT_EQ(SkupinaDruhu(k), groups[k]);
  }
  // Kinds above 9 or below 0 get no prefix and group 0.
  EXPECT_EQ(prefixOfKind(10), "");
  EXPECT_EQ(SkupinaDruhu(10), 0);
  EXPECT_EQ(SkupinaDruhu(-1), 0);
}

TEST(ParcelKeys, DruhCislaParFromTheParcelRecord) {
  struct Case {
    const char *evidence, *jk, *numbering, *source, *landType, *kind;
  } cases[] = {
      {"PKN", "", "2", "", "", "2"},   {"PKN", "", "2", "", "13", "1"},  // land type 13 counts as building parcel
      {"PKN", "", "1", "", "", "1"},   {"PZE", "", "1", "4", "", "4"},
      {"PZE", "", "2", "4", "", "5"},  {"PZE", "", "2", "3", "", "3"},
      {"PZE", "x", "1", "4", "", "8"}, {"PZE", "x", "2", "6", "", "9"},  // column 10 set: JK whatever the source
      {"PZE", "", "1", "6", "", "6"},  {"PZE", "", "", "6", "", "7"},
      {"PKN", "", "", "", "", "0"},    {"PKN", "", "abc", "", "", "0"},
  };
  for (const auto& c : cases) {
    Table par;
    // The record read is row 1, and only the columns set below carry values.
    par.dimension(27, 1);
    par.at(8, 1) = c.evidence;
    par.at(10, 1) = c.jk;
    par.at(11, 1) = c.numbering;
    par.at(13, 1) = c.source;
    par.at(18, 1) = c.landType;
    EXPECT_EQ(DruhCislaPar(par, 1), c.kind) << c.evidence << " " << c.numbering << " " << c.source;
  }
}

TEST(ParcelKeys, JeParCis) {
  struct Case {
    const char* text;
    bool parcel;
  } cases[] = {
      {"123", true},          {"st.123/4", true},   {"PKst.12/3/4", true}, {"PKst.12//4", true},
      {"12//3", true},        {"EN7", true},        {"JK 12", true},       {"st 5", true},
      {"12.5", false},        {"12,5", false},      {"st.", false},        {"", false},
      {"12/3/4/5", false},    {"abc", false},       {"st.x", false},       {"ST.12", false},
      {"PKst.1.5", false},    {"-5", false},
  };
  // A prefix must match in case, and a fourth number part or a decimal mark makes the text no
  // designation.
  for (const auto& c : cases) EXPECT_EQ(JeParCis(c.text), c.parcel) << c.text;
}

TEST(ParcelKeys, NajdiParCis) {
  // The first designation in the text is returned with the blank after its prefix removed; a text
  // with no number gives an empty string.
  EXPECT_EQ(NajdiParCis("st. 12/3"), "st.12/3");
  EXPECT_EQ(NajdiParCis("123 orná půda"), "123");
  EXPECT_EQ(NajdiParCis("PK 45 x"), "PK45");
  EXPECT_EQ(NajdiParCis("orná půda"), "");
  EXPECT_EQ(NajdiParCis(""), "");
}

}  // namespace
}  // namespace velan::store
