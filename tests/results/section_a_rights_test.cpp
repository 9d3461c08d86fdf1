// Section-A rows that are not ownership: shown by their share and their
// right type's name, never as owners.
#include "results/section_a_rights.h"

#include <gtest/gtest.h>

#include "store/columns.h"

namespace velan::results {
namespace {

TEST(SectionARights, OwnershipByTheRightTypesSection) {
  using T = store::col::TYPRAV;
  store::Table typy;
  typy.dimension(T::kCount - 1, 120);
  const auto add = [&](int code, const char* name, const char* section) {
    typy.at(T::KOD, code) = std::to_string(code);
    typy.at(T::NAZEV, code) = name;
    typy.at(T::SEKCE, code) = section;
  };
  add(30, "Vlastnické právo", "1");
  add(24, "Duplicitní zápis vlastnictví", "2");
  add(92, "Příslušnost hospodařit s majetkem státu", "3");
  add(109, "Právo hospodařit s majetkem státu", "3");
  add(58, "Právo trvalého užívání", "4");
  const struct {
    const char* code;
    const char* share;
    bool ownership;
    const char* shown;
  } cases[] = {
      {"30", "1/2", true, "1/2"},
      {"24", "", true, ""},
      {"92", "", false, "Příslušnost hospodařit s majetkem státu"},
      {"92", "/", false, "Příslušnost hospodařit s majetkem státu"},  // neither numerator nor denominator
      // A share does not make it ownership, and stands before its name.
      {"92", "1/4", false, "1/4 Příslušnost hospodařit s majetkem státu"},
      {"109", "1/1", false, "1/1 Právo hospodařit s majetkem státu"},
      {"58", "", false, "Právo trvalého užívání"},
      {"777", "1/3", true, "1/3"},  // unknown type: by its share
      {"777", "", false, "777"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isOwnershipRight(typy, c.code, c.share), c.ownership) << c.code;
    EXPECT_EQ(shareOrRightName(typy, c.code, c.share), c.shown) << c.code;
  }
}

}  // namespace
}  // namespace velan::results
