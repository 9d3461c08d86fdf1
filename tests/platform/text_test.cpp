#include <gtest/gtest.h>

#include "platform/text.h"

using namespace velan::platform;

TEST(Cp1250, EveryByteRoundTrips) {
  std::string all;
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
  EXPECT_EQ(midChars("ab", 5, 2), "");
  EXPECT_EQ(trim(" \t x y \r\n"), "x y");
}
