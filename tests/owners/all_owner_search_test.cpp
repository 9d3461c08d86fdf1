// The owner search over all territories: on the store's own "tt.d06" of
// three generated territories against the ground truth (owners, joint
// ownerships found by their name or either partner's surname and listed
// once, partners who own in their own right listed too, persons of two
// territories once in each), and on hand-made tables (what is compared,
// partners within their own territory, identities, the sort, progress).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "owners/owner_search_all.h"
#include "owners_store.h"
#include "platform/dialogs_fake.h"
#include "platform/text.h"
#include "results/all_territory_table.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "support/all_territory_testing.h"
#include "support/store_testing.h"

namespace velan::owners {
namespace {

using testing::Fields;
using O = store::col::OPSUB;
using store::testing::Record;
using store::testing::subjectRecord;

bool startsNoCase(const std::string& text, const std::string& prefix) {
  return platform::toUpper(text).rfind(platform::toUpper(prefix), 0) == 0;
}

std::filesystem::path storeTable(const testing::OwnersStore& g) {
  return store::allTerritoryTablePath(platform::Location(g.built.dataFolder), 6, "").path();
}

TEST(AllOwnerSearch, OwnersOfEveryTerritoryAsTheTruthHasThem) {
  testing::OwnersStore& g = testing::ownersStore();
  // Who owns where, directly.
  std::set<std::pair<std::string, std::string>> owns;  // territory, subject
  for (const Fields& own : g.facts("OWN")) owns.insert({own[1], own[4]});
  // Joint ownerships found only through a partner (a wife's surname), and
  // partners listed beside their joint ownership.
  int throughPartner = 0, partnersListed = 0;
  for (const std::string text : {"nov", "Dvořák", "Česká", "Kuč", "Nováková", "Dvořáková", "Horáková"}) {
    SCOPED_TRACE(text);
    const auto matches = [&](const Fields& s) {
      return s[2] == "OFO" ? startsNoCase(testing::truthName(s[4]).surname, text) : startsNoCase(s[4], text);
    };
    // Every subject that owns in a territory and matches, or a joint
    // ownership one of whose partners matches; a partner who owns in their
    // own right as well has their own row.
    const auto partnerMatches = [&](const Fields& s) {
      if (s[2] != "BSM") return false;
      for (int p : {6, 7})
        if (const auto it = g.subjects.find(s[static_cast<std::size_t>(p)]); it != g.subjects.end() && matches(it->second))
          return true;
      return false;
    };
    std::multiset<std::string> expected;
    for (const auto& [ku, id] : owns) {
      const Fields& s = g.subjects.at(id);
      if (!matches(s) && !partnerMatches(s)) continue;
      expected.insert(ku + "|" + (s[2] == "BSM" ? "SJM" : s[2]) + "|" + testing::shownIdentity(g, s));
      throughPartner += !matches(s);
      if (s[2] == "BSM")
        for (int p : {6, 7}) partnersListed += owns.count({ku, s[static_cast<std::size_t>(p)]}) && matches(g.subjects.at(s[static_cast<std::size_t>(p)]));
    }
    const AllOwnerSearch found = searchAllTerritories(velan::platform::Location(storeTable(g)), text);
    std::multiset<std::string> rows;
    for (const AllOwnerRow& r : found.rows) rows.insert(r.territory + "|" + r.kind + "|" + r.identity);
    EXPECT_EQ(rows, expected);
    std::set<std::string> once(rows.begin(), rows.end());
    EXPECT_EQ(once.size(), rows.size()) << "each owner once in each territory";
    std::vector<std::pair<std::string, std::string>> order;
    for (const AllOwnerRow& r : found.rows)
      order.emplace_back(testing::orderName(g, r.kind, r.identity, r.key), r.territory);
    testing::expectCzechOrder(order);
  }
  EXPECT_GT(throughPartner, 0);
  EXPECT_GT(partnersListed, 0);
  // Persons of two territories are there once in each.
  const AllOwnerSearch nov = searchAllTerritories(velan::platform::Location(storeTable(g)), "Nov");
  std::map<std::string, std::set<std::string>> territoriesOf;
  bool couple = false;
  for (const AllOwnerRow& r : nov.rows) {
    territoriesOf[r.identity + r.kind].insert(r.territory);
    couple = couple || r.kind == "SJM";
  }
  EXPECT_TRUE(couple);
  EXPECT_TRUE(std::any_of(territoriesOf.begin(), territoriesOf.end(), [](const auto& e) { return e.second.size() > 1; }));
}

TEST(AllOwnerSearch, WhatIsComparedPartnersIdentitiesAndOrder) {
  const auto person = [](const std::string& id, const std::string& ku, const std::string& surname, const std::string& first,
                         const std::string& rc) {
    Record r = subjectRecord(id, ku, surname);
    r[O::JMENO] = first;
    r[O::RODNE_CISLO] = rc;
    return r;
  };
  Record husband = person("11", "600001", "Nováček", "Petr", "5001011234");
  Record wife = person("12", "600001", "Nováčková", "Eva", "5551011234");
  wife[O::SEZNAM_LV] = "";  // owns only with her husband
  // Subjects known by their name: joint ownerships and legal persons.
  const auto named = [](const std::string& id, const std::string& ku, const char* kind, const char* charos,
                        const std::string& name) {
    Record r = subjectRecord(id, ku, "");
    r[O::OPSUB_TYPE] = kind;
    r[O::CHAROS_KOD] = charos;
    r[O::JMENO] = "";
    r[O::NAZEV] = name;
    return r;
  };
  Record couple = named("13", "600001", "BSM", "1", "Nováček Petr a Nováčková Eva");
  couple[O::ID_JE_1_PARTNER_BSM] = "11";
  couple[O::ID_JE_2_PARTNER_BSM] = "12";
  couple[O::OBEC] = "";  // no address of its own: the first partner's
  husband[O::NAZEV_ULICE] = "Husova";
  husband[O::CISLO_ORIENTACNI] = "3";
  // The same husband in another territory stays: partners are looked for
  // in their own territory.
  Record elsewhere = husband;
  elsewhere[O::KATUZE_KOD] = "600002";
  Record company = named("20", "600002", "OPO", "4", "Novostavby Písek, s.r.o.");
  company[O::ICO] = "123";
  company[O::DOPLNEK_ICO] = "7";
  Record firstNameOnly = person("30", "600001", "Zeman", "Novomír", "6001010000");
  Record companyBySurname = company;  // a legal person is found by its name only
  companyBySurname[O::ID] = "21";
  companyBySurname[O::NAZEV] = "Zemědělci a.s.";
  companyBySurname[O::PRIJMENI] = "Novák";
  Record ownsNothing = person("40", "600003", "Novotný", "Jan", "7001010000");
  ownsNothing[O::SEZNAM_LV] = "";
  Record titled = person("50", "600003", "NOVÁ", "Jana", "7551010000");
  titled[O::TITUL_PRED_JMENEM] = "Ing. Arch.";

  store::testing::TempFolder tmp;
  const auto file = tmp.path() / "tt.d06";
  // Older 31-field records first, as an older store left them.
  Record old = person("60", "600003", "Novák", "Adam", "4001010000");
  old.resize(31);
  // A joint ownership that owns nothing (a right holder only): no row, and
  // its partner keeps his.
  Record noLvCouple = couple;
  noLvCouple[O::ID] = "61";
  noLvCouple[O::KATUZE_KOD] = "600003";
  noLvCouple[O::NAZEV] = "Novák Adam a Nováková Ida";
  noLvCouple[O::ID_JE_1_PARTNER_BSM] = "60";
  noLvCouple[O::SEZNAM_LV] = "";
  std::ofstream(file, std::ios::binary) << store::testing::tableBlock(
      32, {old, husband, wife, couple, elsewhere, company, firstNameOnly, companyBySurname, ownsNothing, titled, noLvCouple});
  std::vector<double> progress;
  const AllOwnerSearch found = searchAllTerritories(velan::platform::Location(file), "nov", [&](double p) { progress.push_back(p); });
  EXPECT_EQ(found.matched, 9u);
  std::vector<std::string> rows;
  for (const AllOwnerRow& r : found.rows) rows.push_back(r.territory + "|" + r.kind + "|" + r.identity + "|" + r.name);
  // By the name (surname and first name from the fields, titles apart) in
  // Czech alphabetical order, letter case ignored; then the territory. The
  // husband owns in his own right too and keeps his row beside the joint
  // ownership's; his wife owns only through it and has none.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "600003|OFO|755101/0000|Ing. Arch. Nová Jana, Písek",
                      "600001|OFO|500101/1234|Nováček Petr, Husova 3, Písek",
                      "600001|SJM|500101/1234|Nováček Petr a Nováčková Eva, Husova 3, Písek",
                      "600002|OFO|500101/1234|Nováček Petr, Husova 3, Písek",
                      "600003|OFO|400101/0000|Novák Adam, Písek",
                      "600002|OPO|00000123-007|Novostavby Písek, s.r.o., Písek",
                  }));
  EXPECT_EQ(found.rows[0].key, "NOVÁJana            600003");
  EXPECT_EQ(found.rows[5].key, "Novostavby Písek, s.600002");
  EXPECT_EQ(found.rows[0].searchKey, "NOVÁ");
  EXPECT_EQ(found.rows[2].searchKey, "Nováček");
  EXPECT_EQ(found.rows[5].searchKey, "Novostavby Písek, s.r.o.");
  EXPECT_EQ(progress, std::vector<double>{0});

  // A text that code page 1250 cannot write finds nothing; so does a
  // first name.
  EXPECT_TRUE(searchAllTerritories(velan::platform::Location(file), "Nov漢").rows.empty());
  EXPECT_TRUE(searchAllTerritories(velan::platform::Location(file), "Novomír").rows.empty());
}

TEST(AllOwnerSearch, MessagesOfTheCommand) {
  testing::OwnersStore& g = testing::ownersStore();
  results::TableDataView data;
  data.folders = store::testing::openPlaces(g.built.root);
  platform::FakeDialogs dialogs;
  EXPECT_TRUE(checkedAllTerritorySearch(data, "", "Nov", dialogs));
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(checkedAllTerritorySearch(data, "", "Qqq", dialogs));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Neexistuje vlastník tohoto jména");
  EXPECT_EQ(dialogs.shown()[0].title, "Chyba výběru");
  // A damaged table: its message, no result.
  store::testing::TempFolder tmp;
  results::TableDataView damaged;
  damaged.folders = store::testing::openPlaces(tmp.path());
  std::filesystem::create_directories(tmp.path() / "data" / "6");
  std::ofstream(tmp.path() / "data" / "6" / "tt.d06", std::ios::binary)
      << store::testing::tableBlock(32, 2, {subjectRecord("1", "600001", "Novák")});
  dialogs.clear();
  EXPECT_FALSE(checkedAllTerritorySearch(damaged, "", "Nov", dialogs));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find("je neúplný: záznam č. 2"), std::string::npos) << dialogs.shown()[0].text;
}

}  // namespace
}  // namespace velan::owners
