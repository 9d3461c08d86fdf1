// The owner name key: titles as whole items of the titles list, surname and
// first name from the subject's own fields (or a joint ownership's first
// partner, or the words of the name field), the 20-character key and the
// name rows are ordered by, the shown
// text of a natural person surname first, the search key, the LV sort key.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "results/owner_name.h"
#include "store/columns.h"
#include "support/store_testing.h"

namespace velan::results {
namespace {

using O = store::col::OPSUB;
using Words = std::vector<std::string>;

struct Subject {
  std::string type, charos, titleBefore, first, surname, titleAfter, name;
};
struct Address {
  std::string street, house, town, psc;
};

std::vector<std::string> row(const Subject& s, const Address& a = {"", "", "", ""}) {
  std::vector<std::string> r(O::kCount);
  r[O::ID] = "1";
  r[O::OPSUB_TYPE] = s.type;
  r[O::CHAROS_KOD] = s.charos;
  r[O::TITUL_PRED_JMENEM] = s.titleBefore;
  r[O::JMENO] = s.first;
  r[O::PRIJMENI] = s.surname;
  r[O::TITUL_ZA_JMENEM] = s.titleAfter;
  r[O::NAZEV] = s.name;
  r[O::NAZEV_ULICE] = a.street;
  r[O::CISLO_ORIENTACNI] = a.house;
  r[O::OBEC] = a.town;
  r[O::PSC] = a.psc;
  return r;
}

TEST(OwnerName, TitlesAreWholeItemsOfTheTitlesList) {
  const std::vector<std::pair<Words, std::size_t>> cases = {
      {{"Ing.", "Jan", "Novák"}, 1},
      {{"ING.", "Jan"}, 1},
      {{"Ing.", "Arch.", "Jan", "Novák"}, 2},   // one item of two words
      {{"Dr.", "h.c", "Jan"}, 2},
      {{"Ing.", "Mgr.", "Prof.", "Jan"}, 2},    // two titles at most
      {{"Ing.", "Arch.", "MUDr.", "Jan"}, 3},   // a two-word item and one more
      {{"Arch.", "Jan"}, 0},                    // a part of an item is no title
      {{"In", "Jan"}, 0},                       // nor a part of a word
      {{"g.", "Jan"}, 0},
      {{"doc.", "Ing.", "Jan"}, 0},             // not in the list: the name starts there
      {{}, 0},
  };
  for (const auto& [words, n] : cases) EXPECT_EQ(leadingTitleWords(words), n) << platform::join(words, ' ');
  EXPECT_EQ(leadingTitleWords({"SJM", "Ing.", "Novák"}, 1), 1u);
}

TEST(OwnerName, KeysSurnamesAndShownNames) {
  const Subject person{"OFO", "2", "Ing.", "Jan", "Novák", "CSc.", ""};
  const Subject long_{"OFO", "2", "", "Maximilián", "Řezníčková-Dvořáčková", "", ""};
  const Subject titledNameOnly{"OFO", "2", "", "", "", "", "Ing. Arch. Kříž Petr"};
  const Subject couple{"BSM", "1", "", "", "", "", "Novák Jan a Nováková Jana"};
  const Subject coupleSjm{"BSM", "1", "", "", "", "", "SJM Dvořák Petr, Dvořáková Eva"};
  const Subject company{"OPO", "3", "", "", "", "", "Zemědělské družstvo Vlachovo Březí, a.s."};
  const Subject partner{"OFO", "2", "", "Karel", "Malý", "", ""};
  const store::Table t = store::testing::makeTable(
      O::kCount - 1, {row(person, {"Husova", "12", "Písek", "39701"}), row(long_), row(titledNameOnly), row(couple), row(coupleSjm), row(company), row(partner)});

  const auto key = [&](int r, int partner = 0, std::string shown = "") { return ownerNameKey(t, r, partner, shown); };
  EXPECT_EQ(key(1), "NovákJan            ");
  EXPECT_EQ(platform::charCount(key(2)), kNameKeyLength);
  EXPECT_EQ(key(2), "Řezníčková-Dvořáčkov");
  EXPECT_EQ(key(3), "KřížPetr            ");
  EXPECT_EQ(key(4), "NovákJan            ");
  EXPECT_EQ(key(4, 7), "MalýKarel           ");  // the first partner's own fields
  EXPECT_EQ(key(5), "DvořákPetr          ");   // the comma goes
  EXPECT_EQ(key(6, 0, "Zemědělské družstvo Vlachovo Březí, a.s., Lhenice"), "Zemědělské družstvo ");
  EXPECT_EQ(key(6, 0, "Obec Ktiš, Ktiš 1"), "Obec Ktiš, Ktiš 1   ");  // commas kept

  // The name by which rows are put in order: surname and first name with a
  // blank between, no more letters than the key holds.
  const auto order = [&](int r, int partner = 0, std::string shown = "") { return ownerNameOrder(t, r, partner, shown); };
  EXPECT_EQ(order(1), "Novák Jan");
  EXPECT_EQ(order(2), "Řezníčková-Dvořáčkov");
  EXPECT_EQ(order(3), "Kříž Petr");
  EXPECT_EQ(order(4, 7), "Malý Karel");
  EXPECT_EQ(order(5), "Dvořák Petr");
  EXPECT_EQ(order(6, 0, "Zemědělské družstvo Vlachovo Březí, a.s., Lhenice"), "Zemědělské družstvo");
  EXPECT_EQ(order(6, 0, "Obec Ktiš, Ktiš 1"), "Obec Ktiš, Ktiš 1");

  EXPECT_EQ(shownOwnerName(t, 1, "Ing. Jan Novák CSc., Husova 12, 39701 Písek"),
            "Ing. Novák Jan CSc., Husova 12, 39701 Písek");
  EXPECT_EQ(shownOwnerName(t, 4, "  Novák Jan a Nováková Jana, Ktiš  "), "Novák Jan a Nováková Jana, Ktiš");
  EXPECT_EQ(shownOwnerName(t, 6, "Zemědělské družstvo"), "Zemědělské družstvo");

  EXPECT_EQ(ownerSearchKey(t, 1), "Novák");
  EXPECT_EQ(ownerSearchKey(t, 3), "Kříž");
  EXPECT_EQ(ownerSearchKey(t, 4), "Novák");
  EXPECT_EQ(ownerSearchKey(t, 4, 7), "Malý");
  EXPECT_EQ(ownerSearchKey(t, 6), "Zemědělské družstvo Vlachovo Březí, a.s.");
}

TEST(OwnerName, LvSortKeys) {
  EXPECT_EQ(lvSortKey("7"), "0000000007");
  EXPECT_EQ(lvSortKey(" 123456 "), "0000123456");
  EXPECT_EQ(lvSortKey(""), "9999999999");
  EXPECT_EQ(lvSortKey("12a"), "12a");
  EXPECT_LT(lvSortKey("99999"), lvSortKey("100000"));
  EXPECT_LT(lvSortKey("100000"), lvSortKey(""));
}

}  // namespace
}  // namespace velan::results
