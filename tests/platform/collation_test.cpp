// Czech alphabetical order and display orders of several parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/collation.h"

using namespace velan::platform;

namespace {

std::vector<std::string> czechSorted(std::vector<std::string> v) {
  std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return czechKey(a) < czechKey(b); });
  return v;
}

}  // namespace

TEST(Collation, CzechLettersStandAmongTheirOwn) {
  // Each pair in the order a Czech reader expects; the keys and the
  // comparison agree.
  const std::vector<std::pair<std::string, std::string>> before = {
      {"Adámek", "Zeman"},          {"Čermák", "Zeman"},        {"Ďurica", "Zeman"},   {"Řezníček", "Zeman"},
      {"Šimek", "Zeman"},           {"Ábel", "Babák"},          {"Cibulková", "Chalupová"},
      {"Hudec", "Chalupová"},       {"Chalupová", "Ilek"},      {"Růžička", "Rybář"}, {"Šťastný", "Štěpánek"},
      {"Horák Čeněk", "Horáková Dagmar"}, {"Cyril", "Čapek"},   {"Čapek", "Dušek"},   {"Rybář", "Řezníček"},
      {"Řezníček", "Sedlák"},       {"Sýkora", "Šimek"},        {"Šimek", "Tůma"},    {"Zach", "Žák"},
      {"Novák Zdeněk", "Nováková Alena"}, {"nová", "NOVÁK"},
  };
  for (const auto& [a, b] : before) {
    EXPECT_LT(czechKey(a), czechKey(b)) << a << " < " << b;
    EXPECT_EQ(compareCzech(a, b), -1) << a << " < " << b;
    EXPECT_EQ(compareCzech(b, a), 1) << a << " < " << b;
  }
  EXPECT_EQ(czechSorted({"Zeman", "Šimek", "Ábel", "Čermák", "Chalupa", "Cibulka", "Ďurica", "Řezníček", "Dvořák"}),
            (std::vector<std::string>{"Ábel", "Cibulka", "Čermák", "Ďurica", "Dvořák", "Chalupa", "Řezníček", "Šimek",
                                      "Zeman"}));
}

TEST(Collation, LetterCaseIsIgnoredAccentsAreNot) {
  EXPECT_EQ(czechKey("NOVÁK"), czechKey("novák"));
  EXPECT_EQ(compareCzech("ŠŤASTNÝ", "šťastný"), 0);
  EXPECT_NE(czechKey("Novák"), czechKey("Novak"));
  EXPECT_LT(czechKey("Novak"), czechKey("Novák"));  // a first, á after it when the rest is the same
  EXPECT_LT(czechKey("Novák"), czechKey("Novaková"));
  // One closing 0 byte, no other: more parts may follow the key.
  const std::string k = czechKey("Řezníčková Ludmila");
  ASSERT_FALSE(k.empty());
  EXPECT_EQ(k.back(), '\0');
  EXPECT_EQ(k.find('\0'), k.size() - 1);
  EXPECT_LT(czechKey(""), czechKey(" "));
  EXPECT_LT(czechKey(" "), czechKey("a"));
}

TEST(Collation, OrderKeyComparesPartByPart) {
  const auto key = [](std::string_view name, std::string_view lv, std::string_view rest = "") {
    return OrderKey().name(name).number(lv).bytes(rest).str();
  };
  // The name first, whatever the numbers: digits never outrank the accents.
  EXPECT_LT(key("Čermák", "99999"), key("Dvořák", "1"));
  EXPECT_LT(key("Horák", "9"), key("Horák", "10"));           // as numbers
  EXPECT_LT(key("Horák", "007"), key("Horák", "12"));         // leading zeros do not count
  EXPECT_EQ(key("Horák", "0012"), key("HORÁK", "12"));
  EXPECT_LT(key("Horák", "123456"), key("Horák", ""));        // an empty number last
  EXPECT_LT(key("Horák", "123456"), key("Horák", "12a"));     // a text that is no number after numbers
  EXPECT_LT(key("Horák", "12a"), key("Horák", ""));
  EXPECT_LT(key("Horák", "5", "0"), key("Horák", "5", "1"));  // then the rest by bytes
  EXPECT_LT(key("Horák", "5", "a"), key("Horák", "5", "ab"));
  EXPECT_LT(key("Horák", "5", "Z"), key("Horák", "5", "a"));
  // A name that begins another comes first, whatever follows it.
  EXPECT_LT(key("Horák", "99"), key("Horáková", "1"));
  // Rows sorted by their keys stand by name in Czech order (letter case
  // ignored), then by number, whatever order they came in.
  const std::vector<std::string> ordered = {key("šťastný", "2"), key("Šťastný", "3"), key("Štěpánek", "1"),
                                            key("Zeman", "1"), key("Žák", "1")};
  std::vector<std::string> rows = {ordered[4], ordered[1], ordered[3], ordered[2], ordered[0]};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, ordered);
  std::reverse(rows.begin(), rows.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, ordered);
}
