// The LV extract's section grids on a store built from a generated exchange
// file, compared for every LV of the territory with the generator's ground
// truth: owners with their shares and joint holdings of spouses (A), parcels,
// buildings and units (B), rights with their parcels and subjects (B1, C, D),
// documents (E) and soil-quality parts (F).
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

#include "lv/lv_extract.h"
#include "lv/lv_links.h"
#include "parcel_lists_testing.h"
#include "store/columns.h"
#include "store/result_columns.h"
#include "platform/item_columns.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "generated_store.h"

namespace velan::lv {
namespace {

using testing::Fields;
using testing::split;

std::string noLeadingZeros(const std::string& c) {
  std::size_t z = 0;
  while (z + 1 < c.size() && c[z] == '0') ++z;
  return c.substr(z);
}

bool hasWord(const std::string& text, const std::string& word) {
  for (const std::string& w : split(platform::itemsAsText(text), ' '))
    for (const std::string& part : split(w, ','))
      if (part == word) return true;
  return false;
}

class GeneratedExtract : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { w_ = &testing::generatedStore(); }

  // The extract of one LV, with every link target on.
  struct Filled {
    platform::FixedWidthMeasurer measurer;
    LvExtract x{measurer, LvLayout{}, LinkTargets::all()};
    store::LvSections s;
  };
  static std::unique_ptr<Filled> fill(const std::string& lv, testing::GeneratedStore& w = *w_) {
    auto f = std::make_unique<Filled>();
    f->s = store::VyberSekceLV(lv, w.set, w.ix(), w.typy, w.lists);
    f->x.NactiLV(lv, f->s, LvSources{w.set, w.ix(), w.typy, w.lists});
    return f;
  }
  static std::vector<Fields> facts(const std::string& kind) { return w_->facts(kind); }

  // Section A of every LV of `w` against its ground truth: every ownership
  // row on a line of its own with its share, the identifier of every owner
  // and of both spouses of a joint holding that has one, the name cell of
  // every main line a link (also an empty one). Counts the joint holdings.
  // An anonymised export has no birth numbers: only an IČO is looked for.
  static int expectEveryOwnerWithShare(testing::GeneratedStore& w, bool anonymised) {
    std::map<std::string, Fields> subj;
    for (const auto& f : w.facts("SUBJ")) subj[f[1]] = f;
    std::map<std::string, std::vector<Fields>> own;
    for (const auto& f : w.facts("OWN")) own[f[2]].push_back(f);
    int couples = 0, lvs = 0;
    for (const auto& lvf : w.facts("LV")) {
      const std::string lv = lvf[2];
      SCOPED_TRACE("LV " + lv);
      auto f = fill(lv, w);
      const platform::GridModel& g = f->x.grid(1);
      std::multiset<std::string> shares, expectedShares;
      std::set<std::string> ids;
      for (int r = 1; r < g.rows(); ++r) {
        if (!g.text(r, 3).empty()) shares.insert(g.text(r, 3));
        if (!g.text(r, 2).empty()) ids.insert(g.text(r, 2));
      }
      const auto expectId = [&](const std::string& id, const std::string& who) {
        if (!anonymised || !id.empty()) {
          EXPECT_TRUE(ids.count(id)) << who;
        }
      };
      for (const auto& o : own[lv]) {
        expectedShares.insert(o[6].empty() ? "/" : o[6]);
        if (o[7] == "BSM") {
          ++couples;
          expectId(subj[o[8]][5], "partner " + o[8]);
          expectId(subj[o[9]][5], "partner " + o[9]);
        } else if (!subj[o[4]][5].empty()) {
          expectId(subj[o[4]][5], "owner " + o[4]);
        }
      }
      EXPECT_EQ(shares, expectedShares);
      if (own[lv].empty()) {
        EXPECT_EQ(g.rows(), 2);
      }
      ++lvs;
      // Main lines: the name cell and the identifier cells are links.
      for (int r = 1; r < g.rows(); ++r)
        if (!g.text(r, 3).empty()) {
          EXPECT_TRUE(g.isLink(r, 1));
        }
    }
    EXPECT_GT(lvs, 50);
    return couples;
  }

  static testing::GeneratedStore* w_;
};
testing::GeneratedStore* GeneratedExtract::w_ = nullptr;

TEST_F(GeneratedExtract, SectionAShowsEveryOwnerWithShareAndBothSpousesOfJointHoldings) {
  EXPECT_GT(expectEveryOwnerWithShare(*w_, false), 0);
}

// An anonymised export names no one: an owner's name text and identifier
// are empty, and its line still shows its share (and "SJM" for a couple).
TEST_F(GeneratedExtract, SectionAShowsEveryOwnerOfAnAnonymisedExport) {
  testing::GeneratedStore& w = velan::testing::generatedStore({400, 5, 1, false, true});
  EXPECT_GT(expectEveryOwnerWithShare(w, true), 0);
  int nameless = 0;
  for (const auto& lvf : w.facts("LV")) {
    auto f = fill(lvf[2], w);
    const platform::GridModel& g = f->x.grid(1);
    for (int r = 1; r < g.rows(); ++r) nameless += g.text(r, 1).empty() && !g.text(r, 3).empty();
  }
  EXPECT_GT(nameless, 50);
}

TEST_F(GeneratedExtract, SectionBListsParcelsBuildingsAndUnitsInOrder) {
  std::map<std::string, std::multiset<std::string>> parcelsOf, budsOf, unitsOf;
  for (const auto& f : facts("PAR")) parcelsOf[f[4]].insert(f[2]);
  for (const auto& f : facts("BUD"))
    if (f[3] != "bez čp/če" && !f[5].empty()) budsOf[f[4]].insert(f[3]);
  for (const auto& f : facts("JED")) {
    const long long written = std::stoll(f[3]);
    unitsOf[f[5]].insert(std::to_string(written / 10000) + "/" + std::to_string(written % 10000) + " " + f[6]);
  }
  int withUnits = 0, withBuildings = 0;
  for (const auto& lvf : facts("LV")) {
    const std::string lv = lvf[2];
    SCOPED_TRACE("LV " + lv);
    auto f = fill(lv);
    const platform::GridModel& g = f->x.grid(2);
    std::multiset<std::string> parcels, units;
    std::set<std::string> buildings;
    int unitHead = 0, lastKind = 0;
    std::string lastKey;
    for (int r = 1; r < g.rows(); ++r) {
      const std::string& c0 = g.text(r, 0);
      // The sub-headings and the captions of buildings and units are
      // heading rows (on paper on the page of the row below them), after
      // the sort as well; nothing else is.
      const bool heading = c0 == kNadpisyB[1] || c0 == kNadpisyB[2] || c0 == kNadpisyB[3] ||
                           c0 == "Část obce, č.budovy" || c0 == "Číslo jednotky";
      EXPECT_EQ(g.headingRow(r), heading) << r << " " << c0;
      if (c0 == "Číslo jednotky") {
        unitHead = r;
        EXPECT_TRUE(g.text(r - 1, 0).empty());
        continue;
      }
      if (unitHead) {
        units.insert(c0 + " " + g.text(r, 4));
        // The unit names its building, the building's parcel and its LV.
        EXPECT_NE(g.text(r, 5).find(" na "), std::string::npos) << g.text(r, 5);
        EXPECT_NE(g.text(r, 5).find("  LV "), std::string::npos) << g.text(r, 5);
        continue;
      }
      if (g.isLink(r, 0)) {  // a parcel row
        std::string d = c0;
        if (d.rfind("P ", 0) == 0) d.erase(0, 2);
        if (!d.empty() && d[0] == '*') {
          d.erase(0, 1);
          EXPECT_EQ(g.text(r, 5), "Jen pozemek");
        }
        parcels.insert(d);
        EXPECT_GE(g.text(r, 6), lastKey) << "parcels sorted by key";
        lastKey = g.text(r, 6);
        lastKind = 1;
      } else if (g.isLink(r, 5)) {  // a building row
        if (!c0.empty()) buildings.insert(c0);
        const std::string& under = g.text(r, 5);
        EXPECT_FALSE(under.empty());
        lastKind = 2;
      }
    }
    (void)lastKind;
    std::multiset<std::string> own;
    for (const auto& d : parcelsOf[lv]) own.insert(d);
    EXPECT_EQ(parcels, own);
    for (const auto& b : budsOf[lv]) EXPECT_TRUE(buildings.count(b)) << b;
    EXPECT_EQ(units, unitsOf[lv]);
    if (!units.empty()) ++withUnits;
    if (!budsOf[lv].empty()) ++withBuildings;
    if (!own.empty()) {
      EXPECT_TRUE(g.text(1, 0) == kNadpisyB[1] || g.text(1, 0) == kNadpisyB[2]) << g.text(1, 0);
    }
    if (own.empty() && units.empty()) {
      EXPECT_EQ(g.rows(), 2);
    }
  }
  EXPECT_GT(withUnits, 0);
  EXPECT_GT(withBuildings, 0);
}

TEST_F(GeneratedExtract, RightsStandInTheirSectionWithParcelsAndSubjectsOfBothSides) {
  std::map<std::string, Fields> subj;
  for (const auto& f : facts("SUBJ")) subj[f[1]] = f;
  std::map<std::string, std::unique_ptr<Filled>> cache;
  auto extract = [&](const std::string& lv) -> Filled& {
    auto& p = cache[lv];
    if (!p) p = fill(lv);
    return *p;
  };
  int checked = 0, inB1 = 0, inD = 0;
  for (const auto& j : facts("JPV")) {
    const int type = std::stoi(j[3]);
    const std::string sekce = w_->typy.get(8, type);
    const std::string name = w_->typy.get(2, type);
    const std::vector<std::string> sides[2] = {split(j[5], ','), split(j[6], ',')};
    std::set<std::string> entitledLvs;
    for (const auto& item : sides[0])
      if (item.rfind("OS:", 0) != 0 && !item.empty()) entitledLvs.insert(item.substr(item.rfind('@') + 1));
    for (int side = 0; side < 2; ++side)
      for (const auto& item : sides[side]) {
        if (item.rfind("PAR:", 0) != 0) continue;
        const std::size_t at = item.rfind('@');
        const std::string d = item.substr(4, at - 4), lv = item.substr(at + 1);
        if (lv == "0") continue;
        // Rights of types 36 to 47 (and of section-B types) on the entitled
        // LV with a burdened side stand in B1.
        const bool b1 = ((type >= 36 && type <= 47) || j[4] == "B") && entitledLvs.count(lv) &&
                        !j[6].empty();
        const int index = b1 ? 3 : sekce == "C" ? 4 : sekce == "D" ? 5 : 0;
        if (index == 0) continue;
        SCOPED_TRACE("JPV " + j[2] + " LV " + lv + " " + d);
        const platform::GridModel& g = extract(lv).x.grid(index);
        // The parcel stands in its side's columns below a heading of the
        // right's type, and its first cell is a link.
        bool found = false;
        std::string heading;
        for (int r = 1; r < g.rows() && !found; ++r) {
          if (g.text(r, 0).rfind("*  ", 0) == 0) heading = g.text(r, 0);
          if (heading == "*  " + name && g.text(r, 0).empty() && hasWord(g.text(r, 1 + 2 * side), d)) {
            found = true;
            EXPECT_TRUE(g.isLink(r, 1 + 2 * side));
          }
        }
        EXPECT_TRUE(found);
        ++checked;
        if (index == 3) ++inB1;
        if (index == 5) ++inD;
      }
  }
  EXPECT_GT(checked, 20);
  EXPECT_GT(inB1, 0);
}

TEST_F(GeneratedExtract, DocumentsAndBpejPartsOfEveryLv) {
  std::map<std::string, std::multiset<std::string>> bpejOf;
  std::map<std::string, std::string> parcelLv;
  for (const auto& f : facts("PAR")) parcelLv[f[2]] = f[4];
  for (const auto& f : facts("BDP")) {
    std::string d = f[2];
    // Section F keeps the "st." of building parcels (PKst. as PK and st.).
    d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
    bpejOf[parcelLv[f[2]]].insert(d + "\t" + noLeadingZeros(f[3]) + "\t" + f[4]);
  }
  int documents = 0, parts = 0;
  for (const auto& lvf : facts("LV")) {
    const std::string lv = lvf[2];
    SCOPED_TRACE("LV " + lv);
    auto f = fill(lv);
    // E: one head row per document, never an empty document line in C or D.
    const platform::GridModel& e = f->x.grid(6);
    int heads = 0;
    for (int r = 1; r < e.rows(); ++r)
      if (e.text(r, 0).rfind("*  ", 0) == 0) ++heads;
    EXPECT_EQ(heads, f->s.rowsE());
    if (heads == 0) {
      EXPECT_EQ(e.rows(), 2);
      EXPECT_EQ(e.text(1, 0), kBezZapisu);
    }
    documents += heads;
    for (int index = 3; index <= 5; ++index) {
      const platform::GridModel& g = f->x.grid(index);
      for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, 0).rfind("   Listina:   ", 0) == 0) {
          EXPECT_GT(g.text(r, 0).size(), 15u);
        }
      if (g.rows() == 2 && g.text(1, 0) == kBezZapisu) continue;
      EXPECT_EQ(g.text(1, 0).rfind("*  ", 0), 0u);
    }
    // F: parts with the parcel number on the first row of each parcel's run.
    const platform::GridModel& fg = f->x.grid(7);
    std::multiset<std::string> got;
    std::string number;
    for (int r = 1; r < fg.rows(); ++r) {
      if (fg.text(r, 0) == kBezZapisu) break;
      if (!fg.text(r, 1).empty()) number = fg.text(r, 1);
      else EXPECT_FALSE(number.empty());
      std::string prefix = fg.text(r, 0) == " " ? "" : fg.text(r, 0);
      got.insert(prefix + number + "\t" + noLeadingZeros(fg.text(r, 2)) + "\t" + fg.text(r, 3));
      if (r > 1) {
        EXPECT_LE(fg.text(r - 1, 4), fg.text(r, 4));
      }
      ++parts;
    }
    EXPECT_EQ(got, bpejOf[lv]);
  }
  EXPECT_GT(documents, 10);
  EXPECT_GT(parts, 10);
}

TEST_F(GeneratedExtract, EveryParcelOfEveryListAndEveryDocumentNumberIsShown) {
  // LISTIN facts by document ID: 9 the number as shown (with the register
  // prefix the generator writes), 10 the PolVZ number of the maker's note.
  std::map<std::string, Fields> doc;
  for (const auto& f : facts("LISTIN")) doc[f[2]] = f;
  const store::Table& listin = w_->set.matTabLISTIN;
  const auto factOf = [&](int row) -> const Fields* {
    const auto it = doc.find(listin.get(store::col::LISTIN::ID, row));
    return it == doc.end() ? nullptr : &it->second;
  };
  int parcels = 0, heads = 0, lines = 0, prefixed = 0, polVz = 0;
  for (const auto& lvf : facts("LV")) {
    const std::string lv = lvf[2];
    SCOPED_TRACE("LV " + lv);
    auto f = fill(lv);
    parcels += testing::expectEveryListedParcelShown(f->x, f->s, w_->typy);
    // E: the head of each document shows its whole number.
    const platform::GridModel& e = f->x.grid(6);
    int r = 0;
    for (int i = 0; i < f->s.rowsE(); ++i) {
      while (++r < e.rows() && e.text(r, 0).rfind("*  ", 0) != 0) {
      }
      ASSERT_LT(r, e.rows());
      const Fields* d = factOf(std::stoi(f->s.matRadkyE.get(store::res::E::RADEK_LISTIN, i)));
      ASSERT_NE(d, nullptr);
      if ((*d)[8].empty()) continue;
      EXPECT_NE(e.text(r, 0).find("  " + (*d)[8]), std::string::npos) << e.text(r, 0);
      ++heads;
      if (!std::isdigit(static_cast<unsigned char>((*d)[8][0]))) ++prefixed;
    }
    // B1, C and D: the line of each document of a right shows its number
    // and its PolVZ number.
    const store::Table& rights = f->s.matRadkyBCD;
    for (int i = 0; rights.lastField() >= store::res::D::SEKCE_B1 && i <= rights.lastRecord(); ++i)
      for (const std::string& item : split(rights.get(store::res::D::RADKY_LISTIN, i), ',')) {
        if (item.empty()) continue;
        const Fields* d = factOf(std::stoi(item));
        ASSERT_NE(d, nullptr);
        const std::string line = documentLine(w_->set, std::stoi(item), w_->lists);
        if (!(*d)[8].empty()) {
          EXPECT_NE(line.find(" " + (*d)[8]), std::string::npos) << line;
          ++lines;
        }
        if (!(*d)[9].empty()) {
          EXPECT_NE(line.find(" " + (*d)[9]), std::string::npos) << line;
          ++polVz;
        }
      }
  }
  EXPECT_GT(parcels, 20);
  EXPECT_GT(heads, 5);
  EXPECT_GT(lines, 5);
  EXPECT_GT(prefixed, 0) << "documents with a register prefix";
  EXPECT_GT(polVz, 0);
}

// The rows that continue an entry are marked, row by row, in every section
// grid of every LV, and no other row: the rows of a joint holding's
// partners below its owner line (A, the line with the share), a right's
// lines below its head (B1, C and D, "*  " and the type's name), a
// document's lines below its head (E, "*  " and the document's type), a
// parcel's further soil-quality parts below the part with its number (F).
// A row continues an entry when it has any text (blanks too), is no
// heading, does not begin an entry and an entry began above it; so does a
// row without text between two rows of an entry.
TEST_F(GeneratedExtract, TheRowsThatContinueAnEntryAreMarkedByTheWriter) {
  struct Kind {
    int index;
    const char* what;
    std::function<bool(const platform::GridModel&, int)> begins;
  };
  const auto star = [](const platform::GridModel& g, int r) { return g.text(r, 0).rfind("*  ", 0) == 0; };
  const std::vector<Kind> kinds = {
      {1, "partners of a joint holding", [](const auto& g, int r) { return !g.text(r, 3).empty(); }},
      {3, "lines of a right in B1", star},
      {4, "lines of a right in C", star},
      {5, "lines of a right in D", star},
      {6, "lines of a document", star},
      {7, "further parts of a parcel", [](const auto& g, int r) { return !g.text(r, 1).empty(); }},
  };
  std::map<int, int> marked;
  for (const auto& lvf : facts("LV")) {
    const std::string lv = lvf[2];
    auto f = fill(lv);
    for (const Kind& k : kinds) {
      const platform::GridModel& g = f->x.grid(k.index);
      const auto hasText = [&](int r) {
        for (int c = 0; c < g.cols(); ++c)
          if (!g.text(r, c).empty()) return true;
        return false;
      };
      const auto inEntry = [&](int r) { return !k.begins(g, r) && !g.headingRow(r) && g.text(r, 0) != kBezZapisu; };
      bool begun = false;
      for (int r = 1; r < g.rows(); ++r) {
        // A row without any text inside an entry goes with it; one after
        // an entry's last text (as the blank row before the next entry)
        // may or may not: the printout leaves such rows out of the entry.
        int next = r;
        while (next < g.rows() && !hasText(next)) ++next;
        const bool continues = begun && next < g.rows() && inEntry(next);
        if (hasText(r)) begun = begun || k.begins(g, r);
        if (next > r && !continues) {
          begun = false;
          continue;
        }
        EXPECT_EQ(g.continuesEntry(r), continues) << "LV " << lv << ", " << k.what << ", row " << r << ": "
                                                  << platform::join(g.rowTexts(r), '|');
        marked[k.index] += continues;
      }
    }
  }
  for (const Kind& k : kinds) EXPECT_GT(marked[k.index], 0) << k.what;
}

TEST_F(GeneratedExtract, LinksArePaintedOnlyForTargetsThatExist) {
  platform::FixedWidthMeasurer m;
  LvExtract x(m);  // no target window exists yet
  std::string largest;
  std::size_t most = 0;
  for (const auto& [lv, rows] : w_->ix().parcels)
    if (rows.size() > most) {
      most = rows.size();
      largest = lv;
    }
  const store::LvSections s = store::VyberSekceLV(largest, w_->set, w_->ix(), w_->typy, w_->lists);
  x.NactiLV(largest, s, LvSources{w_->set, w_->ix(), w_->typy, w_->lists});
  for (int k = 1; k <= LvExtract::kSections; ++k)
    for (int r = 0; r < x.grid(k).rows(); ++r)
      for (int c = 0; c < x.grid(k).cols(); ++c) ASSERT_FALSE(x.grid(k).isLink(r, c)) << k << " " << r << " " << c;
  EXPECT_GT(x.grid(2).rows(), 10);
}

}  // namespace
}  // namespace velan::lv
namespace velan::lv {

}
