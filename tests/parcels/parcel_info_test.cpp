// The parcel information on generated parcels: owners of the parcel's LV
// with the share of their own section-A row, SJM rows, rights that are not
// ownership shown by their right type, BPEJ codes, the building's number by
// its kind, protection captions in code order; and the parcel number
// dialog's designations.
#include "parcels/parcel_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "parcels/parcel_number.h"
#include "platform/dialogs_fake.h"
#include "store/columns.h"
#include "support/generated_store_testing.h"
#include "support/truth_testing.h"

namespace velan::parcels {
namespace {

using velan::testing::Fields;

std::string caption(const store::CodeListCollection& lists, const char* list, const std::string& code) {
  const std::string* c = lists.list(list).find(code);
  return c ? *c : code;
}

std::string withoutLeadingZeros(std::string s) {
  while (s.size() > 1 && s[0] == '0') s.erase(0, 1);
  return s;
}

TEST(ParcelInfo, GeneratedParcelsShowTheirOwnersSharesBpejAndBuilding) {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});
  std::map<std::string, Fields> subjects;
  for (const auto& f : g.facts("SUBJ")) subjects[f[1]] = f;
  std::map<std::string, std::vector<Fields>> ownersOf;
  for (const auto& f : g.facts("OWN")) ownersOf[f[2]].push_back(f);
  std::map<std::string, std::string> bpejOf;
  for (const auto& f : g.facts("BDP")) {
    std::string& codes = bpejOf[f[2]];
    codes += (codes.empty() ? "" : ",") + withoutLeadingZeros(f[3]);
  }
  std::map<std::string, Fields> buildings;
  for (const auto& f : g.facts("BUD")) buildings[f[2]] = f;

  int sjm = 0, notOwnership = 0, twice = 0, withBpej = 0, registration = 0, protections = 0;
  for (const auto& p : g.facts("PAR")) {
    const ParcelInfo info = parcelInfo(p[2], g.set, g.ix(), g.typy, g.lists);
    ASSERT_TRUE(info.found) << p[2];
    EXPECT_EQ(info.lv, p[4]) << p[2];
    EXPECT_EQ(info.boxes.vymera, p[6]);
    EXPECT_EQ(info.bpej, bpejOf[p[2]]) << p[2];
    withBpej += !info.bpej.empty();
    EXPECT_EQ(info.boxes.dPoz, p[9].empty() ? "" : p[9] + "  " + caption(g.lists, "DRUPOZ", p[9]));

    // Owners: every section-A row of the LV in order, with its own share;
    // a right that is not ownership by its share (when it has one) and its
    // right type's name.
    const std::vector<Fields>& rows = ownersOf[p[4]];
    ASSERT_EQ(info.owners.size(), rows.size()) << p[2] << " on LV " << p[4];
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Fields& o = rows[i];
      const ParcelOwner& shown = info.owners[i];
      const Fields& subject = subjects.at(o[4]);
      EXPECT_EQ(shown.typ, subject[2] == "BSM" ? "SJM" : subject[2]) << "by the subject's type, charos " << subject[3];
      if (subject[2] != "BSM") {
        EXPECT_EQ(shown.identita, subject[5]);
      }
      if (o[5] == "30") {
        EXPECT_EQ(shown.podil, o[6]);
      } else {
        const int t = std::stoi(o[5]);
        const std::string& name = g.typy.at(store::col::TYPRAV::NAZEV, t);
        EXPECT_EQ(shown.podil, o[6].empty() ? name : o[6] + " " + name) << o[5];
        ++notOwnership;
      }
      sjm += shown.typ == "SJM";
      if (++seen[o[4]] == 2) ++twice;
    }

    // The building that the parcel identifies: its number by its kind.
    std::string cPop;
    if (!p[7].empty() && p[8] == "a") {
      const std::string& number = buildings.at(p[7])[3];
      if (number.rfind("č.p.", 0) == 0 || number.rfind("č.e.", 0) == 0) cPop = number;
      registration += number.rfind("č.e.", 0) == 0;
    }
    EXPECT_EQ(info.boxes.cPop, cPop) << p[2];

    // Protection captions in code order.
    std::vector<int> codes;
    for (const std::string& c : store::testing::splitText(p[13], ','))
      if (!c.empty()) codes.push_back(std::stoi(c));
    std::sort(codes.begin(), codes.end());
    std::string expected;
    for (int c : codes) expected += (expected.empty() ? "" : ", ") + caption(g.lists, "ZPOCHN", std::to_string(c));
    EXPECT_EQ(info.boxes.ochrana, expected) << p[2];
    protections += codes.size() > 1 && p[13] != [&] {
      std::string sorted;
      for (int c : codes) sorted += (sorted.empty() ? "" : ",") + std::to_string(c);
      return sorted;
    }();
  }
  // The generated territory holds every case.
  EXPECT_GT(sjm, 0);
  EXPECT_GT(notOwnership, 0);
  EXPECT_GT(twice, 0) << "an owner with two section-A rows of different shares";
  EXPECT_GT(withBpej, 0);
  EXPECT_GT(registration, 0);
  EXPECT_GT(protections, 0) << "a parcel whose protection codes are stored in falling order";

  // A designation the set lacks.
  EXPECT_FALSE(parcelInfo("999999", g.set, g.ix(), g.typy, g.lists).found);
}

TEST(ParcelInfo, OwnerGridLinksAndKeys) {
  ParcelInfo info;
  info.owners = {{"550101/1234", "OFO", "Ing. Jan Novák, Vimperk", "1/2"},
                 {"12345678", "OPO", "Lesy města Vimperk, Vimperk", "1/2"},
                 {"", "SJM", "SJM Novák Jan a Nováková Eva, Vimperk", "1/1"}};
  info.bpej = "50100,71401";
  platform::GridModel grid;
  grid.setCols(4);
  results::LinkTargets links;
  links.owner = true;
  fillOwnerGrid(grid, info, links);
  ASSERT_EQ(grid.rows(), 5);
  EXPECT_EQ(grid.rowTexts(4), (std::vector<std::string>{"", "kód BPEJ:", "50100,71401", ""}));
  EXPECT_TRUE(grid.isLink(1, 0) && grid.isLink(1, 2) && !grid.isLink(1, 1) && !grid.isLink(1, 3));
  EXPECT_FALSE(grid.isLink(4, 2));
  const auto key = [&](int r, int c) {
    const auto q = ownerLink(grid, r, c);
    return q ? std::to_string(q->mode) + " " + q->key : std::string("-");
  };
  EXPECT_EQ(key(1, 2), "1 Novák") << "the surname key passes over the title";
  EXPECT_EQ(key(1, 0), "2 5501011234");
  EXPECT_EQ(key(2, 2), "1 Lesy") << "a company by the first word of its name";
  EXPECT_EQ(key(3, 2), "1 Novák");
  EXPECT_EQ(key(1, 3), "-");
  EXPECT_EQ(key(4, 2), "-");

  // No owners: an empty row above the BPEJ row; switched-off links stay plain.
  fillOwnerGrid(grid, ParcelInfo{}, results::LinkTargets{});
  ASSERT_EQ(grid.rows(), 3);
  EXPECT_EQ(grid.rowTexts(1), (std::vector<std::string>(4)));
  EXPECT_EQ(grid.text(2, 1), "kód BPEJ:");
  EXPECT_FALSE(grid.isLink(1, 0));
}

TEST(ParcelNumber, DesignationsAndChecks) {
  const struct {
    ParCisEntry e;
    const char* text;
    bool ok;
  } cases[] = {
      {{false, false, "", "123", "", ""}, "123", true},
      {{false, true, "", "45", "", ""}, "st.45", true},
      {{false, false, "", "123", "", "2"}, "123//2", true},
      {{false, false, "", "123", "4", "2"}, "123/4/2", true},
      {{false, false, "", " 12 ", " 3 ", ""}, "12/3", true},
      {{true, true, "Pozemkový katastr PK", "7", "1", ""}, "PKst.7/1", true},
      {{true, false, "Jiný katastr JK", "8", "", ""}, "JK8", true},
      {{true, false, "", "7", "", ""}, "7", false},                      // ZE without a source
      {{true, true, "Evidence nemovitostí EN", "12", "", ""}, "ENst.12", false},  // EN has no building parcels
      {{true, false, "Evidence nemovitostí EN", "12", "", ""}, "EN12", true},
      {{false, false, "", "12a", "", ""}, "12a", false},
      {{false, false, "", "", "", ""}, "", false},
      {{false, false, "", "1e3", "", ""}, "1e3", false},                 // only digits are numbers
      {{false, false, "", "12", "x", ""}, "12/x", false},
      {{false, false, "", "12", "", "-1"}, "12//-1", false},
  };
  for (const auto& c : cases) {
    const ParCis p = SestavParCis(c.e);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.wellFormed, c.ok) << c.text;
  }
}

// A designation read back into the dialog's entry composes itself again;
// "Hledej" with that entry refuses what the dialog refuses, with "Chyba v
// zadani: " and the designation, and looks up the rest.
TEST(ParcelNumber, DesignationsReadBackAndSought) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"123", true},     {"st.45", true},    {"123//2", true},  {"123/4/2", true}, {"PKst.7/1", true},
               {"JK8", true},     {"EN12", true},     {"ENst.12", false}, {"", false},       {"12a", false},
               {"1/2/3/4", false}, {"st.", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParCisEntry e = parCisEntryOf(c.text);
    EXPECT_EQ(SestavParCis(e).text, c.text);
    platform::FakeDialogs dialogs;
    std::vector<std::string> sought;
    const ParCisSearch found = HledejParCis(e, dialogs, [&](const std::string& d) {
      sought.push_back(d);
      return true;
    });
    EXPECT_EQ(found.text, c.text);
    EXPECT_EQ(found.found, c.ok);
    EXPECT_EQ(sought, c.ok ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    ASSERT_EQ(dialogs.messages().size(), c.ok ? 0u : 1u);
    if (!c.ok) {
      EXPECT_EQ(dialogs.messages()[0].text, std::string("Chyba v zadani: ") + c.text);
    }
  }
  const ParCisEntry pk = parCisEntryOf("PKst.7/1");
  EXPECT_TRUE(pk.ze);
  EXPECT_TRUE(pk.building);
  EXPECT_EQ(pk.source, "Pozemkový katastr PK");
  EXPECT_EQ(pk.number + "|" + pk.subdivision + "|" + pk.part, "7|1|");
}

}  // namespace
}  // namespace velan::parcels
