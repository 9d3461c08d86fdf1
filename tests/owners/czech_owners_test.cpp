// Owners with Czech names on a small hand-made territory: Czech
// alphabetical order in every list of owners by name (the owner list by
// name, per LV and the register, the search over all territories, the owner
// changes), a joint ownership (SJM) of partners with different surnames
// found through either partner, searches whose every hit owns nothing, and
// names and addresses joined without stray separators and found again
// through a double-click on them.
#include <gtest/gtest.h>

#include <fstream>

#include "compare/owner_changes.h"
#include "owners/owner_list.h"
#include "owners/owner_search_all.h"
#include "parcels/parcel_info.h"
#include "platform/dialogs_fake.h"
#include "platform/text.h"
#include "results/all_territory_table.h"
#include "results/lv_section_links.h"
#include "results/window_context.h"
#include "session/shared_checks.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/result_columns.h"
#include "store/sorting.h"
#include "support/all_territory_testing.h"
#include "support/store_testing.h"

namespace velan::owners {
namespace {

using O = store::col::OPSUB;
using V = store::col::VLA;
using W = store::res::ObOrg;
using Record = std::vector<std::string>;

struct Subject {
  std::string id, type, title, first, surname, name, rc, lvs;
  std::string partner1 = {}, partner2 = {};  // a joint ownership's partners
  bool address = true;
};

// In table order; the husband of the joint ownership lies before it, his
// wife far before both.
const std::vector<Subject> kSubjects = {
    {"101", "OFO", "", "Adam", "Zeman", "", "4001010001", "10;9"},
    {"102", "OFO", "", "Petr", "Šťastný", "", "4001010002", "8;21"},
    {"103", "OFO", "", "Jan", "Štěpánek", "", "4001010003", "7;21"},
    {"104", "OFO", "", "Ludmila", "Řezníčková", "", "5551011234", "6"},
    {"105", "OFO", "", "Karel", "Růžička", "", "4001010005", "5"},
    {"106", "OFO", "", "Ivan", "Rybář", "", "4001010006", "4"},
    {"107", "OFO", "", "Marie", "Chalupová", "", "4551010007", "3"},
    {"108", "OFO", "", "Eva", "Cibulková", "", "4551010008", "2;21"},
    {"109", "OFO", "", "Čeněk", "Horák", "", "4001010009", "11"},
    {"110", "OFO", "", "Dagmar", "Horáková", "", "4551010010", "12"},
    {"111", "OFO", "Ing.", "Ota", "Čermák", "", "4001010011", "13"},
    {"112", "OFO", "", "Pavel", "Ďurica", "", "4001010012", "14"},
    {"113", "OFO", "", "Tomáš", "Ábel", "", "4001010013", "15"},
    {"114", "OFO", "", "Jiří", "Dvořák", "", "4001010014", "16"},
    {"115", "OFO", "", "Zdeněk", "Chalupa", "", "5001011234", ""},  // owns only with his wife
    {"116", "BSM", "", "", "", "Chalupa Zdeněk a Řezníčková Ludmila", "", "20", "115", "104", false},
    {"117", "OPO", "", "", "", "Zemědělské družstvo Lhota", "", ""},  // owns nothing
    {"118", "OFO", "", "Ignác", "Nikdo", "", "6001010018", ""},       // owns nothing
    {"119", "OFO", "Mgr.", "", "Kos", "", "4001010019", "17"},        // no first name
    {"120", "OFO", "", "Emil", "Lín", "", "4001010020", "18", "", "", false},  // no address
};

Record recordOf(const Subject& s) {
  Record r(O::kCount);
  r[O::ID] = s.id;
  r[O::KATUZE_KOD] = "600001";
  r[O::SEZNAM_LV] = s.lvs;
  r[O::OPSUB_TYPE] = s.type;
  r[O::CHAROS_KOD] = s.type == "BSM" ? "1" : s.type == "OPO" ? "3" : "2";
  if (s.type == "OPO") r[O::ICO] = "12345678";
  r[O::NAZEV] = s.name;
  r[O::RODNE_CISLO] = s.rc;
  r[O::TITUL_PRED_JMENEM] = s.title;
  r[O::JMENO] = s.first;
  r[O::PRIJMENI] = s.surname;
  r[O::ID_JE_1_PARTNER_BSM] = s.partner1;
  r[O::ID_JE_2_PARTNER_BSM] = s.partner2;
  if (s.address) {
    r[O::NAZEV_ULICE] = "Husova";
    r[O::CISLO_ORIENTACNI] = "3";
    r[O::CISLO_DOMOVNI] = "88";
    r[O::OBEC] = "Písek";
    r[O::PSC] = "39701";
  }
  return r;
}

// A loaded territory of the subjects (their ownerships one for each LV of
// their list, in its order) and its subject table over all territories.
struct Territory {
  store::TableSet set;
  results::TableDataView data;
  store::testing::TempFolder tmp;
  explicit Territory(const std::vector<Subject>& subjects) {
    std::vector<Record> opsub, vla, allTerritories;
    for (std::size_t k = 0; k < subjects.size(); ++k) {
      opsub.push_back(recordOf(subjects[k]));
      Record wide = opsub.back();
      wide.resize(results::AllTerritoryReader::kOpsubFields);
      allTerritories.push_back(std::move(wide));
      for (const std::string& lv : platform::splitCopies(subjects[k].lvs, ';')) {
        if (lv.empty()) continue;
        Record v(V::kCount);
        v[V::ID] = std::to_string(vla.size() + 1);
        v[V::RADEK_OPSUB] = std::to_string(k + 1);
        v[V::CISLO_LV] = lv;
        v[V::PODIL_CITATEL] = "1";
        v[V::PODIL_JMENOVATEL] = "1";
        vla.push_back(std::move(v));
      }
    }
    set.matTabOPSUB = store::testing::makeTable(O::kCount - 1, opsub);
    set.matTabVLA = vla.empty() ? store::Table::emptyTable() : store::testing::makeTable(V::kCount - 1, vla);
    set.OPSUB = store::IndexTabulky(set.matTabOPSUB);
    data.set1 = &set;
    data.folders = store::testing::openPlaces(tmp.path());
    std::filesystem::create_directories(tmp.path() / "data" / "6");
    std::ofstream(allTerritoryTable(), std::ios::binary)
        << store::testing::tableBlock(results::AllTerritoryReader::kOpsubFields - 1, allTerritories);
  }
  std::filesystem::path allTerritoryTable() const { return tmp.path() / "data" / "6" / "tt.d06"; }
  int row(const std::string& id) const {
    for (std::size_t k = 0; k < kSubjects.size(); ++k)
      if (kSubjects[k].id == id) return static_cast<int>(k) + 1;
    return 0;
  }
};

Territory& territory() {
  static Territory t(kSubjects);
  return t;
}

// The shown name: the text before its first comma.
std::string nameOf(const std::string& shown) { return shown.substr(0, shown.find(',')); }

// The owner list of a search as "name|LV" rows.
std::vector<std::string> ownerList(int mode, const std::string& key) {
  Territory& t = territory();
  platform::GridModel grid(1, 10);
  fillOwnerList(grid, searchOwners(mode, key, t.set, t.data.indexes1()), t.set, store::Table(),
                results::LinkTargets::all());
  std::vector<std::string> out;
  for (int r = 1; r < grid.rows(); ++r) out.push_back(nameOf(grid.text(r, vla::JMENO)) + "|" + grid.text(r, vla::LV));
  return out;
}

std::vector<std::string> allTerritories(const std::string& text) {
  std::vector<std::string> out;
  for (const AllOwnerRow& r : searchAllTerritories(velan::platform::Location(territory().allTerritoryTable()), text).rows)
    out.push_back(nameOf(r.name) + "|" + r.kind + "|" + r.identity);
  return out;
}

TEST(CzechOwners, EveryListByNameInCzechAlphabeticalOrder) {
  // Á, Č, Ď, Ř, Š among their letters, ch after h, ů as u, ť before ě; a
  // name that begins another first; one owner's LVs as numbers.
  const std::vector<std::string> byName = {
      "Ábel Tomáš|15",     "Cibulková Eva|2", "Cibulková Eva|21", "Ing. Čermák Ota|13", "Ďurica Pavel|14",
      "Dvořák Jiří|16",    "Horák Čeněk|11",  "Horáková Dagmar|12", "Chalupa Zdeněk a Řezníčková Ludmila|20",
      "Chalupová Marie|3", "Mgr. Kos|17",     "Lín Emil|18",        "Růžička Karel|5",
      "Rybář Ivan|4",      "Řezníčková Ludmila|6", "Šťastný Petr|8", "Šťastný Petr|21",
      "Štěpánek Jan|7",    "Štěpánek Jan|21", "Zeman Adam|9",      "Zeman Adam|10"};
  EXPECT_EQ(ownerList(kRejstrik, ""), byName);
  EXPECT_EQ(ownerList(kPodleJmena, ""), byName);
  EXPECT_EQ(ownerList(kPodleJmena, "horák"), (std::vector<std::string>{"Horák Čeněk|11", "Horáková Dagmar|12"}));
  // Per LV: the LVs as numbers, the owners of one LV by name.
  const std::vector<std::string> byLv = ownerList(kSeznam, "");
  EXPECT_EQ(std::vector<std::string>(byLv.end() - 3, byLv.end()),
            (std::vector<std::string>{"Cibulková Eva|21", "Šťastný Petr|21", "Štěpánek Jan|21"}));
  EXPECT_EQ(byLv.front(), "Cibulková Eva|2");
  EXPECT_EQ(byLv[7], "Zeman Adam|9");
  EXPECT_EQ(byLv[8], "Zeman Adam|10");

  // Over all territories one row per subject, in the same order.
  std::vector<std::string> names;
  for (const std::string& r : byName)
    if (names.empty() || names.back() != r.substr(0, r.find('|'))) names.push_back(r.substr(0, r.find('|')));
  std::vector<std::string> all;
  for (const std::string& r : allTerritories("")) all.push_back(r.substr(0, r.find('|')));
  EXPECT_EQ(all, names);

  // The owner changes by name: every owner of the territory new in the
  // second version.
  Territory& t = territory();
  const store::TableSet none;
  store::LvIndexCache noneIx;
  const compare::OwnerVersion v1 = compare::ownersOf(none, noneIx.get(none));
  const compare::OwnerVersion v2 = compare::ownersOf(t.set, t.data.indexes1());
  std::vector<std::string> changes;
  for (const compare::ListedRow& r : compare::SrovnejVlastniky(v1, v2, store::Table(), compare::kPodleJmena).rows)
    changes.push_back(nameOf(r.cells[compare::OwnerCol::JMENO]) + "|" + r.cells[compare::OwnerCol::LV].substr(1));
  EXPECT_EQ(changes, byName);
}

TEST(CzechOwners, AJointOwnershipFoundThroughEitherPartner) {
  Territory& t = territory();
  platform::FakeDialogs dialogs;
  // By the wife's surname, which the joint ownership's name does not begin
  // with: the joint ownership once, and her own LV.
  const std::vector<std::string> wife = {"Chalupa Zdeněk a Řezníčková Ludmila|20", "Řezníčková Ludmila|6"};
  EXPECT_EQ(ownerList(kPodleJmena, "Řezníčková"), wife);
  store::Table owners, rows;
  EXPECT_TRUE(ui::ExistujeVlastnikJmeno("Řezníčková", t.set, t.data.indexes1(), dialogs, owners, rows));
  // By her birth number, the second partner's; by his, the first partner's,
  // who owns nothing of his own: his row without an LV.
  EXPECT_EQ(ownerList(kPodleRC, "5551011234"), wife);
  std::string rc = "555101/1234";
  EXPECT_TRUE(ui::ExistujeVlastnikRC(rc, t.set, t.data.indexes1(), dialogs, owners, rows));
  EXPECT_EQ(ownerList(kPodleRC, "500101/1234"),
            (std::vector<std::string>{"Chalupa Zdeněk a Řezníčková Ludmila|20", "Chalupa Zdeněk|"}));
  EXPECT_TRUE(dialogs.shown().empty());

  // Over all territories: the same through her surname (the joint
  // ownership's RČ is the husband's, found in the file before it); by its
  // own name the joint ownership once, and the husband, who owns nothing of
  // his own, has no row.
  EXPECT_EQ(allTerritories("Řezníčková"), (std::vector<std::string>{"Chalupa Zdeněk a Řezníčková Ludmila|SJM|500101/1234",
                                                                    "Řezníčková Ludmila|OFO|555101/1234"}));
  EXPECT_EQ(allTerritories("chalupa"),
            (std::vector<std::string>{"Chalupa Zdeněk a Řezníčková Ludmila|SJM|500101/1234"}));
  EXPECT_EQ(allTerritories("Chalup").size(), 2u);  // and Chalupová
}

TEST(CzechOwners, ASearchWhoseEveryHitOwnsNothingOpensNoWindow) {
  Territory& t = territory();
  const auto expectMessage = [](platform::FakeDialogs& dialogs) {
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Neexistuje vlastník tohoto jména");
    EXPECT_EQ(dialogs.shown()[0].title, "Chyba výběru");
    dialogs.clear();
  };
  platform::FakeDialogs dialogs;
  for (const std::string key : {"druž", "Zemědělské", "Nikdo"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(checkedOwnerSearch(kPodleJmena, key, t.data, dialogs));
    expectMessage(dialogs);
    store::Table owners, rows;
    EXPECT_FALSE(ui::ExistujeVlastnikJmeno(key, t.set, t.data.indexes1(), dialogs, owners, rows));
    expectMessage(dialogs);
    EXPECT_FALSE(checkedAllTerritorySearch(t.data, "", key, dialogs));
    expectMessage(dialogs);
  }
  // By birth number such a person has a row without an LV.
  const auto nikdo = checkedOwnerSearch(kPodleRC, "6001010018", t.data, dialogs);
  ASSERT_TRUE(nikdo);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(ownerList(kPodleRC, "6001010018"), std::vector<std::string>{"Nikdo Ignác|"});
  // A territory where no one owns anything: no list per LV, no register.
  Territory nobody({kSubjects[16], kSubjects[17]});
  for (int mode : {kSeznam, kRejstrik}) {
    EXPECT_FALSE(checkedOwnerSearch(mode, "", nobody.data, dialogs)) << mode;
    expectMessage(dialogs);
  }
  EXPECT_TRUE(checkedOwnerSearch(kRejstrik, "", t.data, dialogs));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST(CzechOwners, NamesJoinedWithoutStraySeparatorsAreFoundAgainByADoubleClick) {
  Territory& t = territory();
  // The owner texts of section A and of the parcel window: without a title,
  // without a first name, without an address, a joint ownership.
  const struct {
    std::string lv, id, text;
  } cases[] = {
      {"14", "112", "Pavel Ďurica, Husova 3, č.p. 88, 39701 Písek"},
      {"17", "119", "Mgr. Kos, Husova 3, č.p. 88, 39701 Písek"},
      {"18", "120", "Emil Lín"},
      {"20", "116", "SJM Chalupa Zdeněk a Řezníčková Ludmila, Husova 3, č.p. 88, 39701 Písek"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    store::Table uv, ob;
    ASSERT_EQ(store::VyberVlastnictvi(c.lv, t.set, t.data.indexes1(), uv), 0);
    ASSERT_EQ(store::DoplnVlastniky(t.set, uv, ob), 0);
    EXPECT_EQ(uv.at(store::res::UV::TEXT, 0), c.text);
    // A double-click on the name in section A (name, identity) and in the
    // parcel window (identity, kind, name) opens the owner list for a key
    // that finds this owner.
    platform::GridModel a(2, 3), p(2, 3);
    a.setText(1, 1, uv.at(store::res::UV::TEXT, 0));
    a.setText(1, 2, uv.at(store::res::UV::IDENTITA, 0));
    a.setColour(1, 1, platform::CellColour::Link);
    p.setText(1, 0, uv.at(store::res::UV::IDENTITA, 0));
    p.setText(1, 1, uv.at(store::res::UV::TYP_OS, 0));
    p.setText(1, 2, uv.at(store::res::UV::TEXT, 0));
    p.setColour(1, 2, platform::CellColour::Link);
    for (const auto& q : {results::linkRequest(a, 1, 1, 1, results::LinkTargets::all()), parcels::ownerLink(p, 1, 2)}) {
      ASSERT_TRUE(q);
      EXPECT_EQ(q->mode, 1);
      platform::FakeDialogs dialogs;
      const auto found = checkedOwnerSearch(kPodleJmena, q->key, t.data, dialogs);
      ASSERT_TRUE(found) << q->key;
      bool there = false;
      for (int k = 0; k <= found->owners.lastRecord(); ++k)
        there = there || found->owners.at(W::RADEK_OPSUB, k) == std::to_string(t.row(c.id));
      EXPECT_TRUE(there) << q->key;
    }
  }
}

}  // namespace
}  // namespace velan::owners
