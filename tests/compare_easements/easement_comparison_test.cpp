// The easement comparison of version 1 of a generated territory with copies
// of it changed in one point: which changes mark an easement and which do
// not, the rows of an entry in the grid, the grid of versions without
// easements, and the display key.
#include <gtest/gtest.h>

#include <functional>

#include "compare_easements/easement_comparison.h"
#include "platform/text.h"
#include "platform/text_measurer.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/easements.h"
#include "store/result_columns.h"
#include "support/generated_store_testing.h"
#include "support/truth_testing.h"

namespace velan::compare_easements {
namespace {

namespace col = store::col;
namespace res = store::res;
using store::TableSet;

// A fixture that builds one generated two-version store for the whole suite. Every case starts
// from its own TableSet declared from set1 and changes only that, so the shared store stays as
// built.
class EasementCases : public ::testing::Test {
 protected:
  // Until this runs, w_ is null. Every helper below reads typy, lists or set1 through it.
  static void SetUpTestSuite() { w_ = &velan::testing::twoVersionStore({600, 11}); }

  static EasementComparison compare(const TableSet& a, const TableSet& b) {
    // Each side gets a fresh LvIndexCache, made inside the call. Its index comes from that cache's
    // get for the same TableSet.
    store::LvIndexCache ca, cb;
    return SrovnejVB({a, ca.get(a)}, {b, cb.get(b)}, w_->typy);
  }
  // The grid of a comparison.
  struct Filled {
    // measurer must be declared before h, because h is built from it and members are initialised
    // in declaration order.
    platform::FixedWidthMeasurer measurer;
    HorVb h{measurer};
    EasementComparison c;
  };
  // Filled is returned through a unique_ptr, so the object whose h was built from its own measurer
  // is never moved or copied.
  static std::unique_ptr<Filled> fill(const TableSet& a, const TableSet& b) {
    auto f = std::make_unique<Filled>();
    store::LvIndexCache ca, cb;
    f->c = SrovnejVB({a, ca.get(a)}, {b, cb.get(b)}, w_->typy);
    // The grid is filled from the comparison plus, for each side, its tables, index, right types
    // and code lists.
    f->h.fill(f->c, {a, ca.get(a), w_->typy, w_->lists}, {b, cb.get(b), w_->typy, w_->lists});
    return f;
  }
  // The easement row of version 1 that the cases change: one right, a
  // burdened LV list; its JPV row.
  static int targetRight(const EasementRows& v) {
    // This takes the first row whose JPV cell holds a single number (no comma) and has a non-empty
    // burdened LV list and text. A cell "12" gives 12; a cell "12,15" is skipped.
    for (int r = 0; r < v.count(); ++r) {
      const std::string& jpv = v.rows.get(res::D::RADEK_JPV, r);
      if (jpv.find(',') == std::string::npos && !v.rows.get(res::C::SEZNAM_LV_K, r).empty() &&
          !v.rows.get(res::D::TEXT, r).empty())
        return std::stoi(jpv);
    }
    // 0 means no row qualified. The test asserts that the result is above 0.
    return 0;
  }
  // The row of a version's easement rows that holds JPV row `jpv`; -1 when
  // none does.
  static int rowOf(const EasementRows& v, int jpv) {
    // Items are compared as text after splitting on commas. For jpv 3, "3,17" matches but "13"
    // does not.
    for (int r = 0; r < v.count(); ++r)
      for (const std::string& item : store::testing::splitText(v.rows.get(res::D::RADEK_JPV, r), ','))
        if (item == std::to_string(jpv)) return r;
    return -1;
  }
  // A right type outside the easements.
  static std::string otherType() {
    // Records run from 1 to lastRecord. The first non-empty code that JeVecneBremeno rejects wins;
    // the result is an empty string if there is none.
    for (int t = 1; t <= w_->typy.lastRecord(); ++t)
      if (!w_->typy.get(col::TYPRAV::KOD, t).empty() && !store::JeVecneBremeno(w_->typy, t))
        return w_->typy.get(col::TYPRAV::KOD, t);
    return {};
  }
  // Version 1 without any easement.
  static TableSet withoutEasements() {
    TableSet s = w_->set1;
    const std::string other = otherType();
    // Every JPV record gets that one code, so no right in the copy is an easement.
    for (int i = 1; i <= s.matTabJPV.lastRecord(); ++i) s.matTabJPV.at(col::JPV::TYPRAV_KOD, i) = other;
    return s;
  }

  static velan::testing::TwoVersionStore* w_;
};

velan::testing::TwoVersionStore* EasementCases::w_ = nullptr;

TEST_F(EasementCases, WhatMarksAnEasementAndWhatDoesNot) {
  // Comparing version 1 with itself is the baseline: more than five rows, and hasChanges is false.
  const EasementComparison base = compare(w_->set1, w_->set1);
  ASSERT_GT(base.v1.count(), 5);
  EXPECT_FALSE(hasChanges(base));
  const int jpv = targetRight(base.v1);
  ASSERT_GT(jpv, 0);
  using J = col::JPV;
  using Change = std::function<void(TableSet&)>;
  // Returns a reference into the JPV table at record jpv, so each change lambda edits its TableSet
  // in place.
  auto cell = [jpv](TableSet& s, int c) -> std::string& { return s.matTabJPV.at(c, jpv); };
  struct Case {
    const char* what;
    Change a, b;    // the changes of version 1 and of version 2
    int flag1;      // the flag of the right's row in version 1
    int flag2;      // in version 2; -1: no row holds the right there
    bool othersToo;  // other rows may change as well
  } cases[] = {
      {"nothing", {}, {}, 0, 0, false},
      {"letter case and blanks of the text", {},
       [&](TableSet& s) { cell(s, J::POPIS_PRAVNIHO_VZTAHU) = "  " + platform::toUpper(cell(s, J::POPIS_PRAVNIHO_VZTAHU)) + " "; },
       0, 0, false},
      {"another text", {}, [&](TableSet& s) { cell(s, J::POPIS_PRAVNIHO_VZTAHU) += " a chůze"; }, 3, 4, false},
      {"another proceedings text", {}, [&](TableSet& s) { cell(s, J::RIZENI) += " změna"; }, 3, 4, false},
      {"the burdened LVs in another order", [&](TableSet& s) { cell(s, J::SEZNAM_LV_K) = "7;30"; },
       [&](TableSet& s) { cell(s, J::SEZNAM_LV_K) = "30;7"; }, 0, 0, false},
      {"one more burdened LV", {}, [&](TableSet& s) { cell(s, J::SEZNAM_LV_K) += ";9999"; }, 3, 4, false},
      {"a blank after the separator", [&](TableSet& s) { cell(s, J::SEZNAM_LV_K) = "7;30"; },
       [&](TableSet& s) { cell(s, J::SEZNAM_LV_K) = "7; 30"; }, 3, 4, false},
      {"one more entitled LV", {}, [&](TableSet& s) { cell(s, J::SEZNAM_LV_PRO) += ";9999"; }, 3, 4, false},
      {"no longer an easement", {}, [&](TableSet& s) { cell(s, J::TYPRAV_KOD) = otherType(); }, 1, -1, false},
      {"its document under another ID", {},
       [&](TableSet& s) {
         // base is captured by reference. The first document row listed for the right in the
         // unchanged comparison gets "9" appended to its ID in version 2. Other rows that cite
         // that document may change too, which is why othersToo is true.
         const int d = std::stoi(store::testing::splitText(base.v1.rows.get(res::D::RADKY_LISTIN, rowOf(base.v1, jpv)), ',')[0]);
         s.matTabLISTIN.at(col::LISTIN::ID, d) += "9";
       },
       1, 2, true},
      {"version 2 without ownership records", {}, [](TableSet& s) { s.matTabVLA = store::Table::emptyTable(); }, 0, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableSet a = w_->set1, b = w_->set1;
    // An empty std::function leaves that side exactly as set1.
    if (c.a) c.a(a);
    if (c.b) c.b(b);
    const EasementComparison x = compare(a, b);
    // Rows are found by JPV number rather than by index, in each version separately.
    const int r1 = rowOf(x.v1, jpv), r2 = rowOf(x.v2, jpv);
    ASSERT_GE(r1, 0);
    EXPECT_EQ(x.v1.flags[static_cast<std::size_t>(r1)], c.flag1);
    // The flag must agree in two places: the flags vector and the ZMENA column, as text.
    EXPECT_EQ(x.v1.rows.get(res::C::ZMENA, r1), std::to_string(c.flag1));
    if (c.flag2 < 0) {
      EXPECT_EQ(r2, -1);
    } else {
      ASSERT_GE(r2, 0);
      EXPECT_EQ(x.v2.flags[static_cast<std::size_t>(r2)], c.flag2);
    }
    // These cases skip the check that every other row keeps results::kSame.
    if (c.othersToo) continue;
    for (int r = 0; r < x.v1.count(); ++r)
      if (r != r1) {
        EXPECT_EQ(x.v1.flags[static_cast<std::size_t>(r)], results::kSame) << "row " << r;
      }
    for (int r = 0; r < x.v2.count(); ++r)
      if (r != r2) {
        EXPECT_EQ(x.v2.flags[static_cast<std::size_t>(r)], results::kSame) << "row " << r;
      }
  }
}

TEST_F(EasementCases, AChangedEntryInBothBlocksOfTheGrid) {
  const EasementComparison base = compare(w_->set1, w_->set1);
  const int jpv = targetRight(base.v1);
  const int row = rowOf(base.v1, jpv);
  TableSet b = w_->set1;
  // Only the description of version 2 changes, so the entry appears as one changed pair.
  b.matTabJPV.at(col::JPV::POPIS_PRAVNIHO_VZTAHU, jpv) += " a chůze";
  const auto f = fill(w_->set1, b);
  const platform::GridModel& g = f->h.grid();
  const store::Table& rows = f->c.v1.rows;
  // TYP_PRAVA of the row is read as a record number into typy, and that record's NAZEV is the
  // shown name.
  const std::string name = w_->typy.get(col::TYPRAV::NAZEV, std::stoi(rows.get(res::D::TYP_PRAVA, row)));
  const std::string& text = rows.get(res::D::TEXT, row);
  const std::string& rel = rows.get(res::D::RIZENI, row);
  // An empty LV list is shown as "0".
  const auto lv = [](const std::string& l) { return l.empty() ? std::string("0") : l; };
  // Block 1 from row 1, the separator, block 2: the same entry with the
  // other text, both behind the blank mark of a changed pair.
  ASSERT_GT(g.rows(), 6);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.text(1, c), " *  " + name);
  EXPECT_EQ(g.text(1, 3), "LV pro " + lv(rows.get(res::C::SEZNAM_LV_PRO, row)));
  EXPECT_EQ(g.text(1, 4), "LV k  " + lv(rows.get(res::C::SEZNAM_LV_K, row)));
  // The proceedings cell holds the text up to the first backslash. With no backslash, find gives
  // npos and substr keeps the whole text.
  EXPECT_EQ(g.text(2, 5), rel.substr(0, rel.find('\\')));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.text(2, c), "   " + text);
  int sep = 1;
  while (sep < g.rows() && g.text(sep, 1) != results::kOddelovacVerzi) ++sep;
  ASSERT_LT(sep + 2, g.rows());
  // Between them the subjects of both sides and a line per document.
  int documents = 0;
  // This counts rows that start with the document prefix, from row 3 up to the separator. The
  // count must equal the number of items in the row's RADKY_LISTIN list.
  for (int r = 3; r < sep; ++r) documents += g.text(r, 0).rfind("   Listina:   ", 0) == 0;
  EXPECT_EQ(documents, static_cast<int>(store::testing::splitText(rows.get(res::D::RADKY_LISTIN, row), ',').size()));
  EXPECT_EQ(g.text(sep + 1, 0), " *  " + name);
  EXPECT_EQ(g.text(sep + 2, 0), "   " + text + " a chůze");
  // The last row of block 2 is a document line, so the grid has no trailing blank rows.
  EXPECT_EQ(g.text(g.rows() - 1, 0).rfind("   Listina:   ", 0), 0u) << "no spare rows";
  for (int r = 1; r < g.rows(); ++r) EXPECT_FALSE(g.isLink(r, 0) || g.isLink(r, 1) || g.isLink(r, 3));
}

TEST_F(EasementCases, VersionsWithoutEasements) {
  const TableSet none = withoutEasements();
  struct Case {
    const char* what;
    // The fields are references, so the checks below tell "none" apart by address, not by content.
    const TableSet &a, &b;
    std::vector<std::string> col0;  // column 0 of rows 1 to 3 ("?": any)
    std::vector<std::string> col1;  // column 1 of rows 1 to 3
  } cases[] = {
      {"neither version", none, none, {results::kBezZapisu, "", results::kBezZapisu}, {"", "-----", ""}},
      {"unchanged", w_->set1, w_->set1, {"", "", ""}, {"", "-----", ""}},
      {"only version 2", none, w_->set1, {results::kBezZapisu, "", "-"}, {"", "-----", "-"}},
      {"only version 1", w_->set1, none, {"+", "?", "?"}, {"+", "?", "?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto f = fill(c.a, c.b);
    const platform::GridModel& g = f->h.grid();
    ASSERT_GE(g.rows(), 4);
    for (int r = 1; r <= 3; ++r) {
      const std::string& want0 = c.col0[static_cast<std::size_t>(r - 1)];
      const std::string& want1 = c.col1[static_cast<std::size_t>(r - 1)];
      // A mark stands for the head line of an entry behind that mark.
      if (want0 == "?") continue;
      // A one-character expectation is a mark. For "+" the cell must begin with "+*  "; any longer
      // text must match exactly.
      if (want0.size() == 1) EXPECT_EQ(g.text(r, 0).substr(0, 4), want0 + "*  ") << r;
      else EXPECT_EQ(g.text(r, 0), want0) << r;
      if (want1.size() == 1) EXPECT_EQ(g.text(r, 1).substr(0, 1), want1) << r;
      else EXPECT_EQ(g.text(r, 1), want1) << r;
    }
    // If version 2 is none, every version 1 row is results::kOnly1; if version 1 is none, every
    // version 2 row is results::kOnly2; otherwise neither flag appears.
    const int flagged1 = static_cast<int>(std::count(f->c.v1.flags.begin(), f->c.v1.flags.end(), results::kOnly1));
    const int flagged2 = static_cast<int>(std::count(f->c.v2.flags.begin(), f->c.v2.flags.end(), results::kOnly2));
    EXPECT_EQ(flagged1, &c.b == &none ? f->c.v1.count() : 0);
    EXPECT_EQ(flagged2, &c.a == &none ? f->c.v2.count() : 0);
    // With no entry to list, the grid holds only rows 0 to 3.
    if (&c.a == &none && &c.b == &none) {
      EXPECT_EQ(g.rows(), 4);
    }
    if (&c.a == &c.b && &c.a != &none) {
      EXPECT_EQ(g.rows(), 4);
    }
    const auto sections = printoutSections(f->h);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, kNadpisC);
    // The single section is titled kNadpisC and is marked empty only when neither version has
    // easements.
    EXPECT_EQ(sections[0].empty, &c.a == &none && &c.b == &none);
  }
  // The block of version 2 when only version 1 has easements.
  const auto f = fill(w_->set1, none);
  const platform::GridModel& g = f->h.grid();
  // When only version 1 has easements, block 2 ends with the separator followed by the kBezZapisu
  // line.
  EXPECT_EQ(g.text(g.rows() - 2, 1), results::kOddelovacVerzi);
  EXPECT_EQ(g.text(g.rows() - 1, 0), results::kBezZapisu);
}

TEST(EasementDisplayKey, FirstNumberOfTheBurdenedLvList) {
  const struct {
    const char* list;
    long long key;
  } cases[] = {{"", 0}, {"7;3", 7}, {"12", 12}, {"12,3;4", 12}, {"x;5", 0}, {" 9;1", 9}, {"3a", 0}, {";4", 0}};
  // The key is the first item of the list, ended by ';' or ',', read as a number after leading
  // blanks. Any other character in that item gives 0: "3a" → 0, " 9;1" → 9, ";4" → 0.
  for (const auto& c : cases) EXPECT_EQ(displayKey(c.list), c.key) << c.list;
}

}  // namespace
}  // namespace velan::compare_easements
