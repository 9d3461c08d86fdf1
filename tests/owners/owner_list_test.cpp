// The owner list of a territory against the generator's ground truth: the
// searches by surname (titles, joint ownerships found through their
// partners), by birth number and by IČO (an owner of nothing listed once,
// after its other rows), the list per LV and the register in their orders,
// rights that are no ownership shown by their right type.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "owners/owner_list.h"
#include "owners_store.h"
#include "platform/text.h"
#include "results/owner_name.h"
#include "results/section_a_rights.h"

namespace velan::owners {
namespace {

using testing::Fields;
using testing::OwnersStore;
using testing::ownersStore;

// One grid row as LV | kind | RČ/IČO | share.
std::string rowText(const platform::GridModel& g, int r) {
  return g.text(r, vla::LV) + "|" + g.text(r, vla::CHAR) + "|" + g.text(r, vla::RC_ICO) + "|" + g.text(r, vla::PODIL);
}
std::multiset<std::string> rowsOf(const platform::GridModel& g) {
  std::multiset<std::string> out;
  for (int r = 1; r < g.rows(); ++r) out.insert(rowText(g, r));
  return out;
}

// The ownership rows of the truth whose subject passes `take`, as rows.
template <class Take>
std::multiset<std::string> expectedRows(OwnersStore& g, const std::string& ku, Take take) {
  std::multiset<std::string> out;
  for (const Fields& own : g.facts("OWN", ku)) {
    const Fields& s = g.subjects.at(own[4]);
    if (!take(s)) continue;
    const std::string kind = s[2] == "BSM" ? "SJM" : s[2];
    out.insert(own[2] + "|" + kind + "|" + testing::shownIdentity(g, s) + "|" +
               results::shareOrRightName(g.typy, own[5], own[6]));
  }
  return out;
}

bool startsNoCase(const std::string& text, const std::string& prefix) {
  return platform::toUpper(text).rfind(platform::toUpper(prefix), 0) == 0;
}

// The store's search by name: a surname or a name that begins with the
// text, and the joint ownerships of a person found.
bool foundByName(const OwnersStore& g, const Fields& s, const std::string& text) {
  const auto own = [&](const Fields& x) {
    return x[2] == "OFO" ? startsNoCase(testing::truthName(x[4]).surname, text) : startsNoCase(x[4], text);
  };
  if (own(s)) return true;
  if (s[2] != "BSM") return false;
  for (int p : {6, 7})
    if (const auto it = g.subjects.find(s[static_cast<std::size_t>(p)]); it != g.subjects.end() && own(it->second))
      return true;
  return false;
}

std::unique_ptr<platform::GridModel> filled(OwnersStore& g, const std::string& ku, int mode, const std::string& key) {
  auto grid = std::make_unique<platform::GridModel>(1, 10);
  const OwnerSearch s = searchOwners(mode, key, g.set(ku), g.ix(ku));
  fillOwnerList(*grid, s, g.set(ku), g.typy, results::LinkTargets::all());
  return grid;
}

// The rows as (name they are ordered by, LV).
// The key is the name key and the ten-digit LV, or in the list per LV
// (`lvFirst`) the other way round.
std::vector<std::pair<std::string, std::string>> orderOf(const OwnersStore& g, const platform::GridModel& grid,
                                                         bool lvFirst = false) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int r = 1; r < grid.rows(); ++r) {
    const std::string& key = grid.text(r, vla::KLIC);
    out.emplace_back(testing::orderName(g, grid.text(r, vla::CHAR), grid.text(r, vla::RC_ICO), lvFirst ? key.substr(10) : key),
                     grid.text(r, vla::LV));
  }
  return out;
}

std::string padded(std::string key) {
  key.append(results::kNameKeyLength - platform::charCount(key), ' ');
  return key;
}

TEST(OwnerList, BySurnameAsTheTruthHasIt) {
  OwnersStore& g = ownersStore();
  const std::string ku = g.territories[0];
  // Prefixes of common surnames in any letter case, a titled person's, a
  // legal person's name.
  std::vector<std::string> texts = {"nov", "DVOŘ", "Kučer"};
  for (const auto& [id, s] : g.subjects)
    if (s[2] == "OFO" && s[4].find("arch.") != std::string::npos) texts.push_back(testing::truthName(s[4]).surname);
  texts.push_back("Státní");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto filledGrid = filled(g, ku, kPodleJmena, text);
    const platform::GridModel& grid = *filledGrid;
    const auto expected = expectedRows(g, ku, [&](const Fields& s) { return foundByName(g, s, text); });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(rowsOf(grid), expected);
    // The order: by the name (surname, first name) in Czech alphabetical
    // order, letter case ignored, then the LV; a natural person shown
    // surname first after its titles.
    testing::expectCzechOrder(orderOf(g, grid));
    for (int r = 1; r < grid.rows(); ++r) {
      EXPECT_TRUE(grid.isLink(r, vla::LV));
      EXPECT_EQ(grid.text(r, vla::KLIC).substr(grid.text(r, vla::KLIC).size() - 10), results::lvSortKey(grid.text(r, vla::LV)));
      if (grid.text(r, vla::CHAR) != "OFO") continue;
      for (const auto& [id, s] : g.subjects) {
        if (s[2] != "OFO" || s[5] != grid.text(r, vla::RC_ICO)) continue;
        const testing::TruthName n = testing::truthName(s[4]);
        EXPECT_EQ(platform::leftChars(grid.text(r, vla::KLIC), results::kNameKeyLength), padded(n.surname + n.first));
        const std::size_t at = grid.text(r, vla::JMENO).find(n.surname + " " + n.first);
        EXPECT_NE(at, std::string::npos) << grid.text(r, vla::JMENO);
        // Titles before the name stay in front of it.
        EXPECT_EQ(grid.text(r, vla::JMENO).substr(0, at), s[4].substr(0, s[4].find(n.first))) << grid.text(r, vla::JMENO);
      }
    }
  }
  EXPECT_EQ(filled(g, ku, kPodleJmena, "Qxz")->rows(), 1);
}

TEST(OwnerList, ByBirthNumberAndByIco) {
  OwnersStore& g = ownersStore();
  const std::string ku = g.territories[0];
  // A partner of a joint ownership of the territory who owns nothing alone:
  // the couple's rows, then the person's own row without an LV.
  std::set<std::string> ownersHere;
  for (const Fields& own : g.facts("OWN", ku)) ownersHere.insert(own[4]);
  const Fields* person = nullptr;
  for (const std::string& id : ownersHere) {
    const Fields& c = g.subjects.at(id);
    if (c[2] != "BSM" || ownersHere.count(c[6])) continue;
    person = &g.subjects.at(c[6]);
    break;
  }
  ASSERT_NE(person, nullptr);
  const std::string rc = (*person)[5];
  const auto filledGrid = filled(g, ku, kPodleRC, rc);  // typed with its "/"
  const platform::GridModel& grid = *filledGrid;
  auto expected = expectedRows(g, ku, [&](const Fields& s) { return s[1] == (*person)[1] || (s[2] == "BSM" && s[6] == (*person)[1]); });
  expected.insert("|OFO|" + rc + "|");
  EXPECT_EQ(rowsOf(grid), expected);
  const int last = grid.rows() - 1;
  EXPECT_EQ(rowText(grid, last), "|OFO|" + rc + "|") << "after that name's other rows";
  EXPECT_FALSE(grid.isLink(last, vla::LV));
  EXPECT_EQ(grid.text(last, vla::KLIC).substr(grid.text(last, vla::KLIC).size() - 10), results::lvSortKey(""));

  // A legal person by its IČO: as shown, without leading zeros, with its supplement.
  const Fields* company = nullptr;
  for (const std::string& id : ownersHere)
    if (const Fields& s = g.subjects.at(id); s[2] == "OPO" && s[5].size() >= 8) company = &s;
  ASSERT_NE(company, nullptr);
  const auto companyRows = expectedRows(g, ku, [&](const Fields& s) { return s[1] == (*company)[1]; });
  const std::string ico = (*company)[5].substr(0, 8);
  for (const std::string& typed : {(*company)[5], ico, ico.substr(ico.find_first_not_of('0')), ico + "-999"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(rowsOf(*filled(g, ku, kPodleRC, typed)), companyRows);
  }
}

TEST(OwnerList, ListPerLvAndRegister) {
  OwnersStore& g = ownersStore();
  const std::string ku = g.territories[1];
  const auto listGrid = filled(g, ku, kSeznam, ""), regGrid = filled(g, ku, kRejstrik, "");
  const platform::GridModel &list = *listGrid, &reg = *regGrid;
  const auto all = expectedRows(g, ku, [](const Fields&) { return true; });
  EXPECT_EQ(rowsOf(list), all);
  EXPECT_EQ(rowsOf(reg), all);
  bool nonOwnership = false;
  // The list by LV, the names of one LV in Czech order; the register by
  // name, then LV.
  const auto listOrder = orderOf(g, list, true);
  std::vector<std::pair<std::string, std::string>> lvRows;
  for (int r = 1; r < list.rows(); ++r) {
    if (r > 1) {
      EXPECT_LE(std::stoll(list.text(r - 1, vla::LV)), std::stoll(list.text(r, vla::LV)));
    }
    if (r > 1 && list.text(r - 1, vla::LV) != list.text(r, vla::LV)) {
      testing::expectCzechOrder(lvRows);
      lvRows.clear();
    }
    lvRows.emplace_back(listOrder[static_cast<std::size_t>(r) - 1].first, "");
    nonOwnership = nonOwnership || list.text(r, vla::PODIL).find('/') == std::string::npos;
  }
  testing::expectCzechOrder(lvRows);
  testing::expectCzechOrder(orderOf(g, reg));
  EXPECT_TRUE(nonOwnership) << "the store has rights that are no ownership, shown by their type";
  // The list window aligns its columns after the fill: LV numbers right.
  results::alignNumberColumns(*listGrid, vlaFormConfig(kSeznam).textColumns);
  EXPECT_EQ(list.colAlignment(vla::LV), platform::HAlign::Right);
  EXPECT_EQ(list.colAlignment(vla::RC_ICO), platform::HAlign::Left);
}

}  // namespace
}  // namespace velan::owners
