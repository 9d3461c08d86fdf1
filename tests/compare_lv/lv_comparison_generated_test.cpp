// The LV comparison on a generated territory in two versions, against the
// generator's change list and ground truth: every change appears in its
// section with its mark, nothing else is marked, a version compared with
// itself shows no change, and two runs give the same grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "compare_lv/lv_comparison.h"
#include "parcels/parcel_info.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/lv_indexes.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"
#include "two_version_store.h"

namespace velan::compare_lv {
namespace {

using testing::Fields;
using testing::split;
namespace col = store::col;
namespace res = store::res;

class GeneratedComparison : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { w_ = &testing::twoVersionStore(); }

  struct Filled {
    platform::FixedWidthMeasurer measurer;
    HorNkn h{measurer, {}, results::LinkTargets::all()};
    LvComparison c;
  };
  // The comparison of an LV between versions a and b (1 or 2 each).
  static std::unique_ptr<Filled> compare(const std::string& lv, int a = 1, int b = 2) {
    auto f = std::make_unique<Filled>();
    const Version va{set(a), ix(a)}, vb{set(b), ix(b)};
    f->c = SrovnejLV(lv, va, vb, w_->typy, w_->lists);
    f->h.fill(f->c, {set(a), ix(a), w_->typy, w_->lists}, {set(b), ix(b), w_->typy, w_->lists});
    return f;
  }
  static const store::TableSet& set(int v) { return v == 1 ? w_->set1 : w_->set2; }
  static const store::LvIndexes& ix(int v) { return v == 1 ? w_->ix1() : w_->ix2(); }
  // LVs of both versions.
  static std::vector<std::string> commonLvs() {
    std::vector<std::string> out;
    for (const std::string& lv : w_->ix1().lvNumbers)
      if (ExistujeLVveVerzich(std::stoll(lv), w_->set1, w_->set2) == LvVeVerzich::Both) out.push_back(lv);
    return out;
  }

  // Flags of a section's rows by a key of each row, per version.
  using Flags = std::map<std::string, std::multiset<int>>;
  static Flags flagsBy(const std::vector<int>& flags, const std::function<std::string(int)>& key) {
    Flags out;
    for (std::size_t r = 0; r < flags.size(); ++r) out[key(static_cast<int>(r))].insert(flags[r]);
    return out;
  }
  static std::string idOf(const store::Table& t, const std::string& rowCell) {
    const int r = store::linkRow(rowCell, t.lastRecord());
    return r ? t.get(0, r) : std::string();
  }
  static Flags ownerFlags(const LvComparison& c, int v) {
    const store::LvSections& s = v == 1 ? c.s1 : c.s2;
    return flagsBy(v == 1 ? c.f1.a : c.f2.a,
                   [&](int r) { return idOf(set(v).matTabOPSUB, s.matRadkyA.get(res::UV::RADEK_OPSUB, r)); });
  }
  static Flags parcelFlags(const LvComparison& c, int v) {
    const store::LvSections& s = v == 1 ? c.s1 : c.s2;
    return flagsBy(v == 1 ? c.f1.b : c.f2.b,
                   [&](int r) { return idOf(set(v).matTabPAR, s.matParcelyLV.get(res::Par::RADEK_PAR, r)); });
  }
  static Flags bpejFlags(const LvComparison& c, int v) {
    const store::LvSections& s = v == 1 ? c.s1 : c.s2;
    return flagsBy(v == 1 ? c.f1.f : c.f2.f, [&](int r) {
      return idOf(set(v).matTabPAR, s.matDilyBPEJ.get(res::Bo::RADEK_PAR, r)) + "/" + s.matDilyBPEJ.get(res::Bo::KOD_BPEJ, r);
    });
  }
  static Flags documentFlags(const LvComparison& c, int v) {
    const store::LvSections& s = v == 1 ? c.s1 : c.s2;
    return flagsBy(v == 1 ? c.f1.e : c.f2.e,
                   [&](int r) { return idOf(set(v).matTabLISTIN, s.matRadkyE.get(res::E::RADEK_LISTIN, r)); });
  }
  // Flags of B1/C/D rows by each right they hold.
  static Flags rightFlags(const LvComparison& c, int v) {
    const store::LvSections& s = v == 1 ? c.s1 : c.s2;
    const std::vector<int>& f = v == 1 ? c.f1.bcd : c.f2.bcd;
    Flags out;
    for (std::size_t r = 0; r < f.size(); ++r)
      for (const std::string& row : split(s.matRadkyBCD.get(res::D::RADEK_JPV, static_cast<int>(r)), ','))
        out[idOf(set(v).matTabJPV, row)].insert(f[r]);
    return out;
  }

  // Rows of a grid's version part: 1 above "-----", 2 below it.
  static std::vector<std::vector<std::string>> part(const platform::GridModel& g, int p) {
    int sep = 1;
    while (sep < g.rows() && g.text(sep, 1) != results::kOddelovacVerzi) ++sep;
    std::vector<std::vector<std::string>> out;
    for (int r = p == 1 ? 1 : sep + 1; r < (p == 1 ? sep : g.rows()); ++r) out.push_back(g.rowTexts(r));
    return out;
  }
  static bool hasCell(const platform::GridModel& g, int p, const std::string& text) {
    for (const auto& row : part(g, p))
      for (const std::string& cell : row)
        if (cell == text) return true;
    return false;
  }

  // Ground truth: one fact of a kind whose field `k` is `value`.
  static Fields fact(int v, const std::string& kind, std::size_t k, const std::string& value) {
    for (const Fields& f : w_->facts(v, kind))
      if (f.size() > k && f[k] == value) return f;
    return {};
  }
  static std::string lvOfParcel(int v, const std::string& designation) {
    const Fields f = fact(v, "PAR", 2, designation);
    return f.empty() ? std::string() : f[4];
  }
  // The identifier that section A shows for a subject: its own, or that of
  // the first partner of a joint holding.
  static std::string identityOf(const std::string& subject) {
    Fields f = fact(1, "SUBJ", 1, subject);
    if (f.empty()) f = fact(2, "SUBJ", 1, subject);
    if (f.size() > 6 && f[5].empty() && !f[6].empty()) return identityOf(f[6]);
    return f.size() > 5 ? f[5] : std::string();
  }
  static std::string lvNumber(const std::string& object) { return object.substr(object.rfind(' ') + 1); }

  static testing::TwoVersionStore* w_;
};

testing::TwoVersionStore* GeneratedComparison::w_ = nullptr;

// Each grid of an unchanged LV: A and B "-----" alone; B1 to F "bez
// zápisu" above and below "-----" when the LV has no entries there; B1, C
// and D with entries an empty row above and below it, E and F "-----"
// alone.
TEST_F(GeneratedComparison, AVersionComparedWithItselfShowsNoChange) {
  using Rows = std::vector<std::string>;
  const std::string sep = "|" + std::string(results::kOddelovacVerzi);
  const std::string none = std::string(results::kBezZapisu) + "|";
  int unchangedRights = 0;
  for (int v : {1, 2}) {
    for (const std::string& lv : ix(v).lvNumbers) {
      const auto f = compare(lv, v, v);
      EXPECT_FALSE(hasChanges(f->c)) << "LV " << lv << " version " << v;
      for (int k = 1; k <= HorNkn::kSections; ++k) {
        const platform::GridModel& g = f->h.grid(k);
        Rows rows;
        for (int r = 1; r < g.rows(); ++r) {
          rows.push_back(g.text(r, 0) + "|" + g.text(r, 1));
          for (int col = 2; col < g.cols(); ++col)
            ASSERT_TRUE(g.text(r, col).empty()) << "LV " << lv << " grid " << k << " row " << r << ": " << g.text(r, col);
        }
        const bool rights = k >= 3 && k <= 5;
        if (rows == Rows{none, sep, none} && k >= 3) continue;
        EXPECT_EQ(rows, rights ? Rows({"|", sep, "|"}) : Rows{sep}) << "LV " << lv << " grid " << k;
        unchangedRights += rights;
      }
    }
  }
  EXPECT_GT(unchangedRights, 0);
}

TEST_F(GeneratedComparison, TwoRunsGiveTheSameGrids) {
  for (const std::string& lv : commonLvs()) {
    const auto a = compare(lv), b = compare(lv);
    for (int k = 1; k <= HorNkn::kSections; ++k) {
      const platform::GridModel &ga = a->h.grid(k), &gb = b->h.grid(k);
      ASSERT_EQ(ga.rows(), gb.rows()) << "LV " << lv << " grid " << k;
      for (int r = 0; r < ga.rows(); ++r)
        for (int col = 0; col < ga.cols(); ++col) {
          ASSERT_EQ(ga.text(r, col), gb.text(r, col)) << "LV " << lv << " grid " << k;
          ASSERT_EQ(ga.isLink(r, col), gb.isLink(r, col));
        }
    }
  }
}

// Every change of the generator's list in its section with its mark.
TEST_F(GeneratedComparison, EveryChangeAppearsInItsSectionWithItsMark) {
  ASSERT_FALSE(w_->changes.empty());
  std::set<std::string> kinds;
  for (const Fields& ch : w_->changes) {
    const std::string& kind = ch[1];
    const std::string& object = ch[2];
    const std::string& detail = ch[3];
    kinds.insert(kind);
    SCOPED_TRACE(kind + " " + object + " " + detail);
    if (kind == "ownership-sale" || kind == "ownership-inheritance") {
      const auto f = compare(lvNumber(object));
      const std::string before = detail.substr(0, detail.find("->"));
      EXPECT_EQ(ownerFlags(f->c, 1)[before], std::multiset<int>{results::kOnly1});
      for (const std::string& after : split(detail.substr(detail.find("->") + 2), ','))
        EXPECT_EQ(ownerFlags(f->c, 2)[after], std::multiset<int>{results::kOnly2});
      // Grid 1: the old owner's identifier above "-----" behind "+", the
      // new ones below it behind "-".
      const platform::GridModel& g = f->h.grid(1);
      bool oldShown = false;
      for (const auto& row : part(g, 1)) oldShown |= row[2] == identityOf(before) && row[1].rfind('+', 0) == 0;
      EXPECT_TRUE(oldShown);
      EXPECT_FALSE(part(g, 2).empty());
      for (const auto& row : part(g, 2)) {
        if (!row[1].empty()) {
          EXPECT_EQ(row[1].substr(0, 1), "-");
        }
      }
    } else if (kind == "share-change") {
      const auto f = compare(lvNumber(object));
      const platform::GridModel& g = f->h.grid(1);
      std::multiset<std::string> shares1, shares2;
      for (const auto& row : part(g, 1)) {
        EXPECT_EQ(row[1].substr(0, 1), " ");
        shares1.insert(row[3]);
      }
      for (const auto& row : part(g, 2)) shares2.insert(row[3]);
      const auto old = split(detail.substr(0, detail.find("->")), ',');
      EXPECT_EQ(shares1, std::multiset<std::string>(old.begin(), old.end()));
      EXPECT_EQ(shares2, (std::multiset<std::string>{"3/4", "1/4"}));
    } else if (kind == "parcel-remeasure") {
      const std::string lv = lvOfParcel(1, object);
      const auto f = compare(lv);
      const std::string id = fact(1, "PAR", 2, object)[3];
      EXPECT_EQ(parcelFlags(f->c, 1)[id], std::multiset<int>{results::kChanged1});
      EXPECT_EQ(parcelFlags(f->c, 2)[id], std::multiset<int>{results::kChanged2});
      EXPECT_TRUE(hasCell(f->h.grid(2), 1, " " + object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 2, " " + object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 2, detail.substr(detail.find("->") + 2)));
      // Its protections as the parcel window of each version lists them.
      for (int v : {1, 2})
        for (const auto& row : part(f->h.grid(2), v))
          if (row[0] == " " + object) {
            const parcels::ParcelInfo info = parcels::parcelInfo(object, set(v), ix(v), w_->typy, w_->lists);
            EXPECT_EQ(row[4], info.boxes.ochrana) << "version " << v;
          }
    } else if (kind == "parcel-split" || kind == "parcel-reuse") {
      const auto f = compare(lvOfParcel(1, object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 1, "+" + object)) << "the old parcel only in version 1";
      if (kind == "parcel-split")
        for (const std::string& d : split(detail, ',')) EXPECT_TRUE(hasCell(f->h.grid(2), 2, "-" + d));
      else {
        const auto g = compare(lvOfParcel(2, object));
        EXPECT_TRUE(hasCell(g->h.grid(2), 2, "-" + object)) << "the new record only in version 2";
      }
    } else if (kind == "parcel-merge") {
      const auto f = compare(lvOfParcel(1, object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 1, " " + object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 2, " " + object));
      EXPECT_TRUE(hasCell(f->h.grid(2), 1, "+" + detail));
    } else if (kind == "lv-new") {
      // The parcels leave the old LV; the new LV exists in version 2 only.
      const std::string from = detail.substr(detail.rfind(' ') + 1);
      const auto f = compare(from);
      for (const std::string& d : split(detail.substr(0, detail.find(" from")), ','))
        EXPECT_TRUE(hasCell(f->h.grid(2), 1, "+" + d)) << d;
      EXPECT_EQ(ExistujeLVveVerzich(std::stoll(lvNumber(object)), w_->set1, w_->set2), LvVeVerzich::Only2);
    } else if (kind == "lv-closed") {
      EXPECT_EQ(ExistujeLVveVerzich(std::stoll(lvNumber(object)), w_->set1, w_->set2), LvVeVerzich::Only1);
      const auto f = compare(lvNumber(detail));
      for (const Fields& p : w_->facts(1, "PAR")) {
        if (p[4] == lvNumber(object)) {
          EXPECT_TRUE(hasCell(f->h.grid(2), 2, "-" + p[2])) << p[2];
        }
      }
    } else if (kind == "easement-added" || kind == "mortgage-added" || kind == "easement-removed" ||
               kind == "mortgage-removed") {
      const bool added = kind.find("added") != std::string::npos;
      const int v = added ? 2 : 1;
      const Fields right = fact(v, "JPV", 2, object);
      ASSERT_FALSE(right.empty());
      // Every LV whose parcels the right names shows it in the section of
      // its type, behind "-" (added) or "+" (removed), or as a changed
      // entry when it was merged with rights that stay.
      std::set<std::string> lvs;
      for (const std::size_t side : {std::size_t{5}, std::size_t{6}})
        for (const std::string& item : split(right[side], ','))
          if (item.rfind("PAR:", 0) == 0) lvs.insert(item.substr(item.find('@') + 1));
      EXPECT_FALSE(lvs.empty());
      for (const std::string& lv : lvs) {
        if (ExistujeLVveVerzich(std::stoll(lv), w_->set1, w_->set2) != LvVeVerzich::Both) continue;
        const auto f = compare(lv);
        const std::multiset<int> got = rightFlags(f->c, v)[object];
        ASSERT_FALSE(got.empty()) << "LV " << lv;
        for (int x : got) EXPECT_TRUE(x == (added ? results::kOnly2 : results::kOnly1) || x == (added ? 4 : 3)) << x;
        // The grid of the row's section (its B1 mark, else its type's).
        const store::LvSections& s = v == 1 ? f->c.s1 : f->c.s2;
        for (int r = 0; r <= s.matRadkyBCD.lastRecord(); ++r) {
          bool holds = false;
          for (const std::string& row : split(s.matRadkyBCD.get(res::D::RADEK_JPV, r), ','))
            holds |= idOf(set(v).matTabJPV, row) == object;
          if (!holds) continue;
          const std::string section = store::SekceRadku(s.matRadkyBCD, r, w_->typy);
          const int grid = section == "B1" ? 3 : (section == "C" ? 4 : 5);
          EXPECT_FALSE(part(f->h.grid(grid), v).empty()) << "LV " << lv << " section " << section;
        }
      }
    } else if (kind == "bpej-changed") {
      const std::string lv = lvOfParcel(2, object);
      if (lv.empty() || lv == "0") continue;
      const auto f = compare(lv);
      const std::string id = fact(2, "PAR", 2, object)[3];
      bool marked = false;
      for (const auto& [key, flags] : bpejFlags(f->c, 2))
        if (key.rfind(id + "/", 0) == 0)
          for (int x : flags) marked |= x != results::kSame;
      EXPECT_TRUE(marked);
    } else if (kind == "building-added") {
      const std::string on = detail.substr(detail.rfind(' ') + 1);
      const auto f = compare(lvOfParcel(2, on));
      const std::string id = fact(2, "PAR", 2, on)[3];
      EXPECT_EQ(parcelFlags(f->c, 2)[id], std::multiset<int>{results::kChanged2});
      EXPECT_TRUE(hasCell(f->h.grid(2), 2, " " + on)) << "the parcel row";
      bool building = false;
      for (const auto& row : part(f->h.grid(2), 2)) building |= row[0] == detail.substr(0, detail.find(" on"));
      EXPECT_TRUE(building) << "the building row";
    }
  }
  EXPECT_GE(kinds.size(), 12u);
}

// Sections A, B and F of every LV against the ground truth of both versions:
// a record is marked exactly when it is in one version only or its values
// differ; every LV that no change touches shows no mark at all.
// Section B lists a changed parcel's protections as the parcel window of
// its version does: their captions in the order of their codes as numbers
// (2 before 9 before 14), joined by commas. The territory of what real
// exports hold, whose parcels have one to three protections each, in the
// order of their records; the expected text is made from the ground truth.
TEST_F(GeneratedComparison, ParcelProtectionsStandAsInTheParcelWindow) {
  testing::TwoVersionStore& m = velan::testing::twoVersionStore({600, 11, 1, false, false, true});
  const store::CodeList* zpochn = m.lists.find("ZPOCHN");
  ASSERT_NE(zpochn, nullptr);
  // The captions of the parcel's codes (ground truth, record order) in
  // the order of their numbers.
  const auto expected = [&](int v, const std::string& designation, bool& telling) {
    Fields parcel;
    for (const Fields& f : m.facts(v, "PAR"))
      if (f[2] == designation) parcel = f;
    std::vector<std::string> codes = split(parcel.at(13), ',');
    std::vector<std::string> byNumber = codes, byText = codes;
    std::sort(byNumber.begin(), byNumber.end(),
              [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    std::sort(byText.begin(), byText.end());
    // Codes whose record order and order as texts both differ from their
    // order as numbers tell a wrong order from the right one.
    telling = byNumber != codes && byNumber != byText;
    std::string text;
    for (const std::string& code : byNumber) {
      const std::string* caption = zpochn->find(code);
      text += (text.empty() ? "" : ", ") + (caption ? *caption : code);
    }
    return text;
  };
  int rows = 0, telling = 0;
  for (const std::string& lv : m.ix1().lvNumbers) {
    if (ExistujeLVveVerzich(std::stoll(lv), m.set1, m.set2) != LvVeVerzich::Both) continue;
    platform::FixedWidthMeasurer measurer;
    HorNkn h{measurer, {}, results::LinkTargets::all()};
    h.fill(SrovnejLV(lv, {m.set1, m.ix1()}, {m.set2, m.ix2()}, m.typy, m.lists), {m.set1, m.ix1(), m.typy, m.lists},
           {m.set2, m.ix2(), m.typy, m.lists});
    for (int v : {1, 2})
      for (const auto& row : part(h.grid(2), v)) {
        // A parcel row: its area in column 1; its mark, "P " and "*" before the designation.
        if (row[1].empty() || row[1].find_first_not_of("0123456789") != std::string::npos) continue;
        std::string d = row[0].substr(1);
        if (d.rfind("P ", 0) == 0) d.erase(0, 2);
        if (!d.empty() && d[0] == '*') d.erase(0, 1);
        SCOPED_TRACE("LV " + lv + " " + d + " version " + std::to_string(v));
        bool tells = false;
        const std::string want = expected(v, d, tells);
        EXPECT_EQ(row[4], want);
        const store::TableSet& set = v == 1 ? m.set1 : m.set2;
        const parcels::ParcelInfo info = parcels::parcelInfo(d, set, v == 1 ? m.ix1() : m.ix2(), m.typy, m.lists);
        ASSERT_TRUE(info.found);
        EXPECT_EQ(info.boxes.ochrana, want) << "the parcel window";
        rows += !want.empty();
        telling += tells;
      }
  }
  EXPECT_GT(rows, 5) << "changed parcels with protections";
  EXPECT_GT(telling, 0) << "changed parcels whose codes tell a wrong order";
}

TEST_F(GeneratedComparison, NothingElseIsMarked) {
  // The LVs that the changes touch.
  std::set<std::string> touched;
  for (const Fields& ch : w_->changes) {
    for (const std::string& text : {ch[2], ch[3]})
      for (const std::string& word : split(text, ' ')) {
        for (const std::string& d : split(word, ','))
          for (int v : {1, 2})
            if (const std::string lv = lvOfParcel(v, d); !lv.empty()) touched.insert(lv);
      }
    if (ch[2].rfind("LV ", 0) == 0) touched.insert(lvNumber(ch[2]));
    if (ch[3].find("LV ") != std::string::npos) touched.insert(lvNumber(ch[3]));
    for (int v : {1, 2}) {
      const Fields right = fact(v, "JPV", 2, ch[2]);
      for (std::size_t side : {std::size_t{5}, std::size_t{6}})
        if (right.size() > side)
          for (const std::string& item : split(right[side], ','))
            if (item.find('@') != std::string::npos) touched.insert(item.substr(item.find('@') + 1));
    }
  }
  // Ground-truth values per key.
  auto owners = [](int v, const std::string& lv) {
    std::map<std::string, std::multiset<std::string>> m;
    for (const Fields& f : w_->facts(v, "OWN"))
      if (f[2] == lv) m[f[4]].insert(f[5] + "|" + f[6]);
    return m;
  };
  auto parcels = [](int v, const std::string& lv) {
    std::map<std::string, std::string> m;
    std::map<std::string, Fields> buildings;
    for (const Fields& b : w_->facts(v, "BUD")) buildings[b[2]] = b;
    for (const Fields& p : w_->facts(v, "PAR")) {
      const auto b = buildings.find(p[7]);
      const bool buildingOfLv = b != buildings.end() && b->second[4] == lv;
      if (p[4] != lv && !buildingOfLv) continue;
      m[p[3]] = p[2] + "|" + p[4] + "|" + p[6] + "|" + p[7] + "|" + (b != buildings.end() ? b->second[3] + "@" + b->second[4] : "");
    }
    return m;
  };
  auto parts = [](int v, const std::string& lv) {
    std::map<std::string, std::string> id;
    for (const Fields& p : w_->facts(v, "PAR"))
      if (p[4] == lv) id[p[2]] = p[3];
    std::map<std::string, std::multiset<std::string>> m;
    for (const Fields& b : w_->facts(v, "BDP"))
      if (id.count(b[2])) m[id[b[2]] + "/" + b[3]].insert(b[4]);
    return m;
  };
  // Expected flags of one version's records from the values of both.
  auto expect = [](const auto& mine, const auto& other, int only, int changed, const Flags& got, const std::string& what) {
    for (const auto& [key, value] : mine) {
      const auto it = other.find(key);
      const std::multiset<int> flags = got.count(key) ? got.at(key) : std::multiset<int>{};
      if (it == other.end()) {
        for (int x : flags) EXPECT_EQ(x, only) << what << " " << key;
      } else if (it->second == value) {
        for (int x : flags) EXPECT_EQ(x, results::kSame) << what << " " << key;
      } else {
        EXPECT_TRUE(flags.count(changed) || flags.count(only)) << what << " " << key;
      }
    }
  };
  int checked = 0;
  for (const std::string& lv : commonLvs()) {
    const auto f = compare(lv);
    if (!touched.count(lv)) {
      EXPECT_FALSE(hasChanges(f->c)) << "LV " << lv << " is touched by no change";
      continue;
    }
    ++checked;
    const std::string at = "LV " + lv;
    expect(owners(1, lv), owners(2, lv), results::kOnly1, results::kChanged1, ownerFlags(f->c, 1), at + " owner");
    expect(owners(2, lv), owners(1, lv), results::kOnly2, results::kChanged2, ownerFlags(f->c, 2), at + " owner");
    expect(parcels(1, lv), parcels(2, lv), results::kOnly1, results::kChanged1, parcelFlags(f->c, 1), at + " parcel");
    expect(parcels(2, lv), parcels(1, lv), results::kOnly2, results::kChanged2, parcelFlags(f->c, 2), at + " parcel");
    expect(parts(1, lv), parts(2, lv), results::kOnly1, results::kChanged1, bpejFlags(f->c, 1), at + " BPEJ part");
    expect(parts(2, lv), parts(1, lv), results::kOnly2, results::kChanged2, bpejFlags(f->c, 2), at + " BPEJ part");
  }
  EXPECT_GT(checked, 5);
}

// The same territory as an anonymised export, which names no one: every
// change of owners and shares of version 2 is shown all the same, each
// ownership row with its mark and its share (the old rows above "-----",
// the new ones below it), whatever its empty name and identifier.
class AnonymisedComparison : public GeneratedComparison {
 protected:
  static void SetUpTestSuite() { w_ = &velan::testing::twoVersionStore({600, 11, 1, false, true}); }
  // The marks and shares of the rows of a part of grid 1 ("+|1/2").
  static std::multiset<std::string> sharesShown(const platform::GridModel& g, int p) {
    std::multiset<std::string> out;
    for (const auto& row : part(g, p))
      if (!row[3].empty()) out.insert(row[1].substr(0, 1) + "|" + row[3]);
    return out;
  }
  // The shares of a subject's ownership rows of an LV in version v, each
  // behind a mark.
  static std::multiset<std::string> sharesOf(int v, const std::string& lv, const std::string& subject, const std::string& mark) {
    std::multiset<std::string> out;
    for (const Fields& f : w_->facts(v, "OWN"))
      if (f[2] == lv && f[4] == subject) out.insert(mark + "|" + (f[6].empty() ? "/" : f[6]));
    return out;
  }
};

TEST_F(AnonymisedComparison, ChangesOfOwnersAndSharesAreShown) {
  const auto includes = [](const std::multiset<std::string>& all, const std::multiset<std::string>& some) {
    return std::includes(all.begin(), all.end(), some.begin(), some.end());
  };
  int checked = 0;
  for (const Fields& ch : w_->changes) {
    const std::string& kind = ch[1];
    const std::string& detail = ch[3];
    if (kind != "ownership-sale" && kind != "ownership-inheritance" && kind != "share-change") continue;
    SCOPED_TRACE(kind + " " + ch[2] + " " + detail);
    const std::string lv = lvNumber(ch[2]);
    const auto f = compare(lv);
    const std::multiset<std::string> shown1 = sharesShown(f->h.grid(1), 1), shown2 = sharesShown(f->h.grid(1), 2);
    const std::string before = detail.substr(0, detail.find("->"));
    const std::vector<std::string> after = split(detail.substr(detail.find("->") + 2), ',');
    std::multiset<std::string> want1, want2;
    if (kind == "share-change") {
      for (const std::string& share : split(before, ',')) want1.insert(" |" + share);
      for (const std::string& share : after) want2.insert(" |" + share);
    } else {
      want1 = sharesOf(1, lv, before, "+");
      ASSERT_FALSE(want1.empty());
      for (const std::string& subject : after) want2.merge(sharesOf(2, lv, subject, "-"));
      ASSERT_EQ(want2.size(), after.size());
    }
    EXPECT_TRUE(includes(shown1, want1)) << "version 1";
    EXPECT_TRUE(includes(shown2, want2)) << "version 2";
    ++checked;
  }
  EXPECT_GT(checked, 2);
}

}  // namespace
}  // namespace velan::compare_lv
