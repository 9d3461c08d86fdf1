/*
 * Checks the text helpers of platform/text.h: conversion between UTF-8 and the single-byte code
 * pages 1250 and ISO 8859-2, Czech case folding, counting and slicing by characters rather than
 * bytes, UTF-8 validation with its multibyte flag, and splitting, joining and trimming of lists.
 * Each test calls the helpers directly on literal texts, so no test depends on another or on
 * shared state.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

using namespace velan::platform;

TEST(Cp1250, EveryByteRoundTrips) {
  std::string all;
  // All 256 byte values in order, so the round trip covers every byte of the code page, each of
  // which becomes exactly one character.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1250ToUtf8(all);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_EQ(charCount(utf8), 256u);
  EXPECT_EQ(utf8ToCp1250(utf8), all);
  EXPECT_TRUE(fitsCp1250(utf8));
}

TEST(Cp1250, CzechLettersBothWays) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy ŘŠČŽÝÁÍÉŮÚŤĎŇĚ";
  const std::string bytes = utf8ToCp1250(czech);
  // Each Czech letter becomes one byte, so the byte count equals the character count of the UTF-8
  // text.
  EXPECT_EQ(bytes.size(), charCount(czech));
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp1250("ř")[0]), 0xF8);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp1250("Š")[0]), 0x8A);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp1250("€")[0]), 0x80);
  EXPECT_EQ(cp1250ToUtf8(bytes), czech);
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToCp1250("a\xD0\x96z"), "a?z");  // Cyrillic Zhe
  EXPECT_FALSE(fitsCp1250("\xD0\x96"));
}

TEST(Latin2, DiffersFromCp1250WhereItShould) {
  // 0xA9, 0xAE, 0xB9, 0xBE are Š, Ž, š, ž in ISO 8859-2.
  EXPECT_EQ(latin2ToUtf8("\xA9\xAE\xB9\xBE"), "ŠŽšž");
  EXPECT_EQ(utf8ToLatin2("ŠŽšž"), "\xA9\xAE\xB9\xBE");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Every byte round-trips through Latin-2 as well, not only the four letters that differ.
  EXPECT_EQ(utf8ToLatin2(latin2ToUtf8(all)), all);
}

TEST(CaseFolding, CzechLetters) {
  EXPECT_EQ(toUpper("příliš žluťoučký"), "PŘÍLIŠ ŽLUŤOUČKÝ");
  EXPECT_EQ(toLower("ĎÁBELSKÉ ÓDY ŮŇĚ"), "ďábelské ódy ůňě");
  EXPECT_TRUE(equalsNoCase("Čáslav", "ČÁSLAV"));
  EXPECT_FALSE(equalsNoCase("Čáslav", "Časlav"));
}

TEST(CharHelpers, CountAndSubstringsByCharacters) {
  EXPECT_EQ(charCount("Říčany"), 6u);
  EXPECT_EQ(leftChars("Říčany", 2), "Ří");
  EXPECT_EQ(rightChars("Říčany", 3), "any");
  EXPECT_EQ(midChars("Říčany", 3, 2), "ča");
  // A start beyond the end of the text gives an empty result rather than failing.
  EXPECT_EQ(midChars("ab", 5, 2), "");
  EXPECT_EQ(trim(" \t x y \r\n"), "x y");
}

TEST(Utf8, ValidatorTellsInvalidSequencesAndSeenMultibyte) {
  struct Case {
    std::string text;
    bool valid, multibyte;
  };
  const Case cases[] = {
      {"", true, false},
      {"plain ASCII text, longer than eight bytes", true, false},
      {"Příliš žluťoučký kůň, €, 𝄞", true, true},
      {"\xC3", false, false},                 // cut short
      {"ab\xC3\xA1\x80", false, true},        // a lone continuation byte after a valid one
      {"\xC0\xAF", false, false},             // overlong
      {"\xE0\x80\xAF", false, false},         // overlong
      {"\xED\xA0\x80", false, false},         // surrogate
      {"\xF4\x90\x80\x80", false, false},     // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", false, false}, // five-byte form
      {"abcdefgh\xE2\x82", false, false},     // cut short after the fast path
  };
  for (const Case& c : cases) {
    // The two-argument form also reports whether a multibyte sequence was seen; the cases expect
    // it true only when a complete valid one came before the point where validation stopped.
    bool multibyte = false;
    EXPECT_EQ(isValidUtf8(c.text, multibyte), c.valid) << c.text;
    EXPECT_EQ(multibyte, c.multibyte) << c.text;
    // The one-argument form must agree on validity.
    EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(ListHelpers, SplitJoinTrimAndDigits) {
  EXPECT_EQ(splitCopies("a;;b;", ';'), (std::vector<std::string>{"a", "", "b", ""}));
  // An empty text splits into one empty piece, not none, so joining the pieces of a split gives
  // back the text it came from.
  EXPECT_EQ(splitCopies("", ';'), (std::vector<std::string>{""}));
  EXPECT_EQ(join({"a", "", "b"}, ' '), "a  b");
  EXPECT_EQ(join({}, ' '), "");
  EXPECT_EQ(join(splitCopies(" x  y ", ' '), ' '), " x  y ");
  // Only blanks are stripped: the tab before the trailing blank stays.
  EXPECT_EQ(trimSpaces("  x y \t "), "x y \t");
  EXPECT_EQ(trimSpaces("\tx "), "\tx");
  EXPECT_TRUE(isDigits("0123456789"));
  EXPECT_FALSE(isDigits(""));
  EXPECT_FALSE(isDigits("12a"));
  EXPECT_FALSE(isDigits(" 12"));
  EXPECT_FALSE(isDigits("-1"));
}
