// The LV routines on a store built from a generated exchange file: for every
// LV of every territory, the parcels, buildings, units, owners with their
// shares, the rows of sections B1, C and D and the BPEJ parts agree with the
// generator's ground truth; joint holdings of spouses are "SJM" rows with
// both partners.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "store/codelists.h"
#include "store/easements.h"
#include "store/loader.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/owners.h"
#include "store/parcel_keys.h"
#include "store/parcel_lookup.h"
#include "store/right_rows.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

using testing::truthLines;

std::vector<std::string> split(const std::string& s, char sep) { return testing::splitText(s, sep); }

// Skips leading zeros but always keeps the last character, so "007" gives "7", "000" gives "0" and
// "" stays empty; codes from the truth and from the store are compared only after this step.
std::string noLeadingZeros(const std::string& c) {
  std::size_t z = 0;
  while (z + 1 < c.size() && c[z] == '0') ++z;
  return c.substr(z);
}

// The generated file, the store built from it and the parsed truth are made once for the whole
// suite and kept in static pointers, because building them is the costly part and every test only
// reads them.
class GeneratedLv : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(velan::testing::newTempFolder("velan-lv-routines-"));
    vfkgen::Options o;
    o.out = (*dir_ / "gen.vfk").string();
    o.truth = (*dir_ / "gen.truth").string();
    // Two territories with 300 parcels and the fixed seed 11 give the same file and truth on every
    // run; the coverage counts checked at the end of the test rely on this size.
    o.territories = 2;
    o.parcels = 300;
    o.seed = 11;
    vfkgen::generate(o);
    // The store root lies inside the same temporary folder, so the single remove_all in
    // TearDownTestSuite clears both the generated file and the store.
    store_ = new testing::BuiltStore(testing::buildStoreFromVfk(o.out, *dir_ / "root"));
    truth_ = new std::vector<Fields>(truthLines(o.truth));
  }
  static void TearDownTestSuite() {
    // The folder is removed before dir_ is deleted, since the removal dereferences it.
    fs::remove_all(*dir_);
    delete dir_;
    delete store_;
    delete truth_;
  }

  static fs::path* dir_;
  static testing::BuiltStore* store_;
  static std::vector<Fields>* truth_;
};
fs::path* GeneratedLv::dir_ = nullptr;
testing::BuiltStore* GeneratedLv::store_ = nullptr;
std::vector<Fields>* GeneratedLv::truth_ = nullptr;

// One side of a truth right line, the entitled or the burdened one, broken into the LVs its
// objects lie on, the parcel designations it names and the subject ids it names.
struct Side {
  std::set<std::string> lvs;        // LVs of the objects
  std::vector<std::string> parcels;  // designations
  std::vector<std::string> subjects;
  bool property = false;
};

// Items are comma separated: "OS:x" names subject x, and any other item is an object written as
// kind, designation and "@" with its LV; for example "PAR:12/3@5" gives parcels {"12/3"}, lvs
// {"5"} and property true, while LV "0" marks an object with no LV and is not recorded.
Side parseSide(const std::string& text) {
  Side s;
  if (text.empty()) return s;
  for (const std::string& item : split(text, ',')) {
    if (item.rfind("OS:", 0) == 0) {
      s.subjects.push_back(item.substr(3));
      continue;
    }
    s.property = true;
    const std::size_t at = item.rfind('@');
    if (item.substr(at + 1) != "0") s.lvs.insert(item.substr(at + 1));
    if (item.rfind("PAR:", 0) == 0) s.parcels.push_back(item.substr(4, at - 4));
  }
  return s;
}

TEST_F(GeneratedLv, EveryLvAgreesWithTheGroundTruth) {
  Table typy;
  // NactiTypyPrav returns 0 when the right types were read; later steps index typy by type row and
  // column.
  ASSERT_EQ(NactiTypyPrav(velan::platform::Location(store_->dataFolder), typy), 0);
  CodeListCollection lists;
  NactiCiselniky(velan::platform::Location(store_->dataFolder / "cisel1.dat"), lists, CodeListFile::Imported);

  std::map<std::string, Fields> subjects;  // id -> SUBJ line
  for (const auto& f : *truth_)
    if (f[0] == "SUBJ") subjects[f[1]] = f;

  int lvsChecked = 0, couples = 0, coupleSearches = 0, rightRows = 0, b1Rows = 0, subjectNotes = 0, bpejParts = 0, units = 0;
  for (std::int64_t ku : store_->territories) {
    const std::string kus = std::to_string(ku);
    TableSet set;
    NactiVerziKU(set, 1, ku, store_->version, false, {store_->root, store_->root});
    const LvIndexes ix = buildLvIndexes(set);

    // The truth of this territory.
    std::map<std::string, std::string> parcelLv, budLv, budName;
    std::map<std::string, std::string> parcelBud;  // designation -> building id when linked
    std::map<std::string, std::multiset<std::string>> parcelsOf, budsOf, unitsOf, ownersOf, bpejOf;
    std::map<std::string, std::set<std::string>> holders;  // LV -> subject ids holding a share (partners too)
    std::vector<Fields> rights;
    for (const auto& f : *truth_) {
      // Lines with fewer than two fields or of another territory are skipped, so every map below
      // holds only this territory's truth.
      if (f.size() < 2 || f[1] != kus) continue;
      if (f[0] == "PAR") {
        parcelLv[f[2]] = f[4];
        // A parcel counts as standing under a building only when the building id is present and
        // the flag field is "a".
        if (!f[7].empty() && f[8] == "a") parcelBud[f[2]] = f[7];
      } else if (f[0] == "BUD") {
        budLv[f[2]] = f[4];
        budName[f[2]] = f[3];
        budsOf[f[4]].insert(f[2] + " " + f[3]);
      } else if (f[0] == "JED") {
        // The written share packs numerator and denominator as numerator*10000+denominator, so
        // 30012 becomes "3/12".
        const long long written = std::stoll(f[3]);
        unitsOf[f[5]].insert(f[2] + " " + std::to_string(written / 10000) + "/" + std::to_string(written % 10000) +
                             " " + f[6]);
      } else if (f[0] == "OWN") {
        ownersOf[f[2]].insert(f[4] + " " + (f[6].empty() ? "/" : f[6]));
        holders[f[2]].insert(f[4]);
        // For a BSM couple both partner ids also count as holders of the LV, so rights naming
        // either partner as a subject reach that LV.
        if (f[7] == "BSM") {
          holders[f[2]].insert(f[8]);
          holders[f[2]].insert(f[9]);
        }
      } else if (f[0] == "JPV") {
        rights.push_back(f);
      }
    }
    for (const auto& [d, lv] : parcelLv) {
      parcelsOf[lv].insert(d);
      // A parcel belongs to its own LV and also to the LV of its linked building when that LV
      // differs, the same rule the real-file test uses.
      if (parcelBud.count(d) && budLv[parcelBud[d]] != lv) parcelsOf[budLv[parcelBud[d]]].insert(d);
    }
    for (const auto& f : *truth_)
      if (f[0] == "BDP" && f[1] == kus) bpejOf[parcelLv[f[2]]].insert(f[2] + " " + noLeadingZeros(f[3]) + " " + f[4]);

    std::map<std::string, int> jpvRowById, listinRowById;
    // Store record rows from 1 are mapped by their id, so truth ids can be turned into the row
    // numbers the sections use.
    for (int r = 1; r <= set.matTabJPV.lastRecord(); ++r) jpvRowById[set.matTabJPV.at(0, r)] = r;
    for (int r = 1; r <= set.matTabLISTIN.lastRecord(); ++r) listinRowById[set.matTabLISTIN.at(0, r)] = r;

    for (const auto& f : *truth_) {
      if (f[0] != "LV" || f[1] != kus) continue;
      const std::string lv = f[2];
      SCOPED_TRACE("KU " + kus + " LV " + lv);
      ++lvsChecked;
      const LvSections s = VyberSekceLV(lv, set, ix, typy, lists);

      // Section B: parcels with their designations.
      std::multiset<std::string> parcels;
      // A non-zero flagB means section B has no rows, and the table is then not read.
      for (int r = 0; s.flagB == 0 && r <= s.matParcelyLV.lastRecord(); ++r) {
        const Table& m = s.matParcelyLV;
        parcels.insert(ParCisText(m.at(0, r), m.at(1, r), m.at(2, r), m.at(3, r)));
      }
      EXPECT_EQ(parcels, parcelsOf[lv]);

      // Buildings by name, units by designation and share.
      std::multiset<std::string> buds;
      for (int b : ix.of(ix.buildings, lv)) buds.insert(set.matTabBUD.at(0, b) + " " + NazevBudovy(set.matTabBUD, b));
      EXPECT_EQ(buds, budsOf[lv]);
      std::multiset<std::string> unitRows;
      for (int r = 0; s.matJednotkyLV.lastField() > 0 && r <= s.matJednotkyLV.lastRecord(); ++r) {
        int row = 0;
        // Finds the store row of the unit by its id among the LV's units; row stays 0 when none
        // matches.
        for (int j : ix.of(ix.units, lv))
          if (set.matTabJED.at(0, j) == s.matJednotkyLV.at(0, r)) row = j;
        unitRows.insert(s.matJednotkyLV.at(0, r) + " " + CisloJednotky(set, row) + " " + s.matJednotkyLV.at(13, r) +
                        "/" + s.matJednotkyLV.at(14, r));
        ++units;
      }
      EXPECT_EQ(unitRows, unitsOf[lv]);

      // Section A: owners with shares; couples as SJM with both partners.
      std::multiset<std::string> owners;
      for (int r = 0; s.flagA == 0 && r <= s.matRadkyA.lastRecord(); ++r) {
        // linkRow turns the stored link into an OPSUB row bounded by its last record; 0 would mean
        // the owner row names no person.
        const int person = linkRow(s.matRadkyA.at(2, r), set.matTabOPSUB.lastRecord());
        ASSERT_GT(person, 0);
        const std::string id = set.matTabOPSUB.at(0, person);
        owners.insert(id + " " + s.matRadkyA.at(7, r));
        const Fields& subj = subjects.at(id);
        // A couple's row must start with "SJM ", carry "BSM" and show the two partners' truth
        // values in fields 5 and 8, which the test checks against the partner subjects named by
        // subj[6] and subj[7].
        if (subj[2] == "BSM") {
          ++couples;
          EXPECT_EQ(s.matRadkyA.at(3, r).rfind("SJM ", 0), 0u) << s.matRadkyA.at(3, r);
          EXPECT_EQ(s.matRadkyA.at(4, r), "BSM");
          EXPECT_EQ(s.matRadkyA.at(5, r), subjects.at(subj[6])[5]);
          EXPECT_EQ(s.matRadkyA.at(8, r), subjects.at(subj[7])[5]);
        } else {
          EXPECT_EQ(s.matRadkyA.at(5, r), subj[5]) << id;
        }
      }
      EXPECT_EQ(owners, ownersOf[lv]);

      // Sections B1, C and D: the rights that concern the LV, each in the
      // merged row of its group, with every document of the right.
      std::map<std::string, std::set<std::string>> expected;  // group key -> burdened parcel keys
      for (const auto& r : rights) {
        const Side ent = parseSide(r[5]), bur = parseSide(r[6]);
        const int row = jpvRowById.at(r[2]);
        const int t = rightTypeRow(typy, r[3]);
        ASSERT_GT(t, 0) << r[3];
        // Type 91 always goes to section C whatever section the truth line gives.
        const std::string section = r[3] == "91" ? "C" : r[4];
        const bool forProperty = typy.at(5, t) == "a";
        std::vector<std::string> marks;
        const bool entHere = ent.lvs.count(lv) > 0;
        // The burdened side also concerns the LV when the right's own LV field names it, "0"
        // meaning no LV.
        const bool burHere = bur.lvs.count(lv) > 0 || (r[7] != "0" && r[7] == lv);
        bool bySubject = false;
        // A right reaches an LV through subjects only when neither side holds property and no
        // object lies on the LV; then a named subject must hold a share there and the type must be
        // flagged "a" in column 11 for the burdened side or column 4 for the entitled side.
        if (!ent.property && !bur.property && !entHere && !burHere) {
          for (const auto& os : bur.subjects) bySubject = bySubject || (holders[lv].count(os) && typy.at(11, t) == "a");
          for (const auto& os : ent.subjects) bySubject = bySubject || (holders[lv].count(os) && typy.at(4, t) == "a");
        }
        // An entitled property right on the LV yields a B1 row, and the same right can also yield
        // a row in its own section.
        if (entHere && forProperty) marks.push_back("B1");
        if (burHere || bySubject || (entHere && !forProperty)) marks.push_back(section);
        subjectNotes += bySubject;
        std::string docs;
        // The documents become their LISTIN row numbers joined in the truth's order, unknown ids
        // dropped; ids at rows 4 and 7 give "4,7".
        for (const auto& d : split(r[8], ','))
          if (listinRowById.count(d)) docs += (docs.empty() ? "" : ",") + std::to_string(listinRowById[d]);
        const std::string& text = set.matTabJPV.at(14, row);
        // The text up to and including its last "/" is part of the group key; "a/b/c" gives
        // "a/b/", text without "/" gives "".
        const std::string prefix = text.find('/') == std::string::npos ? "" : text.substr(0, text.rfind('/') + 1);
        for (const auto& m : marks) {
          // Rights with equal section, type row, field 4, prefix and documents fall into one
          // merged row, so their burdened parcel keys are united under one key.
          auto& keys = expected[m + "|" + std::to_string(t) + "|" + set.matTabJPV.at(4, row) + "|" + prefix + "|" + docs];
          for (const auto& p : bur.parcels) {
            std::string found;
            const int pr = HledejParcelu(p, set, found);
            ASSERT_GT(pr, 0) << p;
            keys.insert(parcelKeyOf(set.matTabPAR, pr));
          }
        }
      }
      std::map<std::string, std::set<std::string>> actual;
      const Table& d = s.matRadkyBCD;
      // A table whose last field is not 13 holds no right rows; field 12 of each row gives its JPV
      // row, field 0 its documents and field 5 its comma-joined parcel keys.
      for (int r = 0; d.lastField() == 13 && r <= d.lastRecord(); ++r) {
        const int row = std::stoi(d.at(12, r));
        std::string section = SekceRadku(d, r, typy);
        const std::string& text = set.matTabJPV.at(14, row);
        const std::string prefix = text.find('/') == std::string::npos ? "" : text.substr(0, text.rfind('/') + 1);
        auto& keys = actual[section + "|" + d.at(1, r) + "|" + d.at(3, r) + "|" + prefix + "|" + d.at(0, r)];
        for (const auto& k : split(d.at(5, r), ','))
          if (!k.empty()) keys.insert(k);
        ++rightRows;
        b1Rows += section == "B1";
      }
      EXPECT_EQ(actual, expected);

      // Section F: the BPEJ parts of the LV's own parcels.
      std::multiset<std::string> bpej;
      for (int r = 0; s.flagF == 0 && r <= s.matDilyBPEJ.lastRecord(); ++r) {
        const Table& m = s.matDilyBPEJ;
        // The third field holds the designation's two parts separated by ";", the second of which
        // may be absent.
        const auto sub = split(m.at(2, r), ';');
        bpej.insert(ParCisText(m.at(0, r), m.at(1, r), sub[0], sub.size() > 1 ? sub[1] : "") + " " +
                    noLeadingZeros(m.at(4, r)) + " " + m.at(5, r));
        ++bpejParts;
      }
      EXPECT_EQ(bpej, bpejOf[lv]);
    }

    // Easements of the territory: one row per group of the easement rights
    // that a document names, with the union of their LV lists.
    std::map<std::string, std::set<std::string>> expectedC, actualC;
    for (const auto& r : rights) {
      const int t = rightTypeRow(typy, r[3]);
      const int row = jpvRowById.at(r[2]);
      std::string docs;
      for (const auto& d : split(r[8], ','))
        if (listinRowById.count(d)) docs += (docs.empty() ? "" : ",") + std::to_string(listinRowById[d]);
      // Only easement types with at least one known document appear in the territory's easement
      // table.
      if (!JeVecneBremeno(typy, t) || docs.empty()) continue;
      const std::string& text = set.matTabJPV.at(14, row);
      const std::string prefix = text.find('/') == std::string::npos ? "" : text.substr(0, text.rfind('/') + 1);
      auto& lvs = expectedC[std::to_string(t) + "|" + set.matTabJPV.at(4, row) + "|" + prefix + "|" + docs];
      for (const auto& l : parseSide(r[6]).lvs) lvs.insert(l);
      // Each expected easement group collects the LVs of its burdened objects plus the right's own
      // LV.
      if (r[7] != "0") lvs.insert(r[7]);
    }
    const Table c = PravaCKU(set, ix, typy);
    for (int r = 0; c.lastField() == 15 && r <= c.lastRecord(); ++r) {
      const std::string& text = c.at(2, r);
      const std::string prefix = text.find('/') == std::string::npos ? "" : text.substr(0, text.rfind('/') + 1);
      auto& lvs = actualC[c.at(1, r) + "|" + c.at(3, r) + "|" + prefix + "|" + c.at(0, r)];
      // Field 14 lists the row's LVs separated by ";".
      for (const auto& l : split(c.at(14, r), ';'))
        if (!l.empty()) lvs.insert(l);
    }
    // Checking both directions catches missing rows, extra rows and rows whose LV lists differ.
    for (const auto& [k, lvs] : expectedC) {
      EXPECT_TRUE(actualC.count(k)) << "missing easement row " << k;
      if (actualC.count(k)) {
        EXPECT_EQ(actualC[k], lvs) << k;
      }
    }
    for (const auto& [k, lvs] : actualC) EXPECT_TRUE(expectedC.count(k)) << "extra easement row " << k;
    EXPECT_FALSE(expectedC.empty());

    // A birth number of a partner finds the joint holdings too.
    for (const auto& [id, subj] : subjects) {
      // Only couples whose first partner has a non-empty search value are tried, since that value
      // is the search text.
      if (subj[2] != "BSM" || subjects.at(subj[6])[5].empty()) continue;
      const auto holds = [&](const std::string& who) {
        for (const auto& f : *truth_)
          if (f[0] == "OWN" && f[1] == kus && f[4] == who) return true;
        return false;
      };
      // Couples holding no share in this territory cannot be found here and are skipped.
      if (!holds(id)) continue;
      std::string text = subjects.at(subj[6])[5];
      Table owners, rows;
      // HledejVlastnika fills owners with one row per found owner, whose field 5 holds that
      // owner's OPSUB row.
      HledejVlastnika(text, 2, set, ix, owners, rows);
      std::set<std::string> found;
      for (int r = 0; owners.lastField() >= 5 && r <= owners.lastRecord(); ++r)
        found.insert(set.matTabOPSUB.at(0, std::stoi(owners.at(5, r))));
      EXPECT_TRUE(found.count(id)) << "couple " << id;
      ++coupleSearches;
    }
  }
  // Each count must be positive so the file surely exercised couples, B1 rows, rows of other
  // sections, subject links, BPEJ parts and units.
  EXPECT_GT(coupleSearches, 0);
  // The generated territories hold every kind of case.
  EXPECT_GT(lvsChecked, 50);
  EXPECT_GT(couples, 0);
  EXPECT_GT(b1Rows, 0);
  EXPECT_GT(rightRows, b1Rows);
  EXPECT_GT(subjectNotes, 0);
  EXPECT_GT(bpejParts, 0);
  EXPECT_GT(units, 0);
}

}  // namespace
}  // namespace velan::store
