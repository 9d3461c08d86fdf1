// The change tests of the LV comparison on one version against a copy of
// it with single cells changed: what only looks different (letter case,
// surrounding blanks, the order of protection codes, the form of a date)
// is no change; a changed value, and a record under another key, is.
#include <gtest/gtest.h>

#include <functional>

#include "compare_lv/lv_comparison.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/result_columns.h"
#include "two_version_store.h"

namespace velan::compare_lv {
namespace {

namespace col = store::col;
namespace res = store::res;

class ComparisonValues : public ::testing::Test {
 public:
  void SetUp() override {
    w_ = &testing::twoVersionStore();
    // An LV with owners, parcels and documents of section E.
    for (const std::string& lv : w_->ix1().lvNumbers) {
      const store::LvSections s = store::VyberSekceLV(lv, w_->set1, w_->ix1(), w_->typy, w_->lists);
      if (s.rowsA() > 0 && s.rowsB() > 0 && s.rowsE() > 0) {
        lv_ = lv;
        s_ = s;
        break;
      }
    }
    ASSERT_FALSE(lv_.empty());
  }

  // Flags of both versions after `change` was applied to a copy of set 1.
  LvComparison compareWith(const std::function<void(store::TableSet&)>& change) {
    store::TableSet copy = w_->set1;
    change(copy);
    store::LvIndexCache cache;
    return SrovnejLV(lv_, {w_->set1, w_->ix1()}, {copy, cache.get(copy)}, w_->typy, w_->lists);
  }
  int parcelRow() const { return std::stoi(s_.matParcelyLV.get(res::Par::RADEK_PAR, 0)); }
  int documentRow() const { return std::stoi(s_.matRadkyE.get(res::E::RADEK_LISTIN, 0)); }
  int ownerRow() const { return std::stoi(s_.matRadkyA.get(res::UV::RADEK_OPSUB, 0)); }

  testing::TwoVersionStore* w_ = nullptr;
  std::string lv_;
  store::LvSections s_;
};

TEST_F(ComparisonValues, WhatOnlyLooksDifferentIsNoChange) {
  struct Case {
    const char* what;
    std::function<void(store::TableSet&, const ComparisonValues&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](store::TableSet&, const ComparisonValues&) {}},
      {"the owner's surname in capitals",
       [](store::TableSet& s, const ComparisonValues& t) {
         std::string& name = s.matTabOPSUB.at(col::OPSUB::PRIJMENI, t.ownerRow());
         name = platform::toUpper(name);
       }},
      {"blanks around the text of a parcel's land use code",
       [](store::TableSet& s, const ComparisonValues& t) {
         std::string& use = s.matTabPAR.at(col::PAR::ZPVYPA_KOD, t.parcelRow());
         use = " " + use + " ";
       }},
      {"the date of a document written in another form",
       [](store::TableSet& s, const ComparisonValues& t) {
         std::string& date = s.matTabLISTIN.at(col::LISTIN::DATUM_VYHOTOVENI, t.documentRow());
         if (const auto d = platform::parseDate(date)) date = platform::dateText(*d);
       }},
  };
  for (const Case& c : cases) {
    const LvComparison r = compareWith([&](store::TableSet& s) { c.change(s, *this); });
    EXPECT_FALSE(hasChanges(r)) << c.what;
  }
}

TEST_F(ComparisonValues, ProtectionCodesCompareAsSets) {
  const int p = parcelRow();
  auto flagsWith = [&](const std::string& v1, const std::string& v2) {
    store::TableSet one = w_->set1, two = w_->set1;
    one.matTabPAR.at(col::PAR::KODY_OCHRANY, p) = v1;
    two.matTabPAR.at(col::PAR::KODY_OCHRANY, p) = v2;
    store::LvIndexCache c1, c2;
    const LvComparison c = SrovnejLV(lv_, {one, c1.get(one)}, {two, c2.get(two)}, w_->typy, w_->lists);
    return std::pair<int, int>{c.f1.b.at(0), c.f2.b.at(0)};
  };
  EXPECT_EQ(flagsWith("5;7", "7;5;7;"), (std::pair<int, int>(results::kSame, results::kSame)));
  EXPECT_EQ(flagsWith("5;7", "5;8"), (std::pair<int, int>(results::kChanged1, results::kChanged2)));
}

TEST_F(ComparisonValues, ChangedValuesAndNewKeysAreMarked) {
  // Another area: the parcel's two rows are a changed pair.
  LvComparison c = compareWith([&](store::TableSet& s) { s.matTabPAR.at(col::PAR::VYMERA_PARCELY, parcelRow()) += "1"; });
  EXPECT_EQ(c.f1.b.at(0), results::kChanged1);
  EXPECT_EQ(c.f2.b.at(0), results::kChanged2);
  // Another date of the document: its section-E rows are a changed pair.
  c = compareWith([&](store::TableSet& s) { s.matTabLISTIN.at(col::LISTIN::DATUM_VYHOTOVENI, documentRow()) = "01.01.1990"; });
  EXPECT_EQ(c.f1.e.at(0), results::kChanged1);
  EXPECT_EQ(c.f2.e.at(0), results::kChanged2);
  // The same document under another ID: gone from version 1, new in 2.
  c = compareWith([&](store::TableSet& s) { s.matTabLISTIN.at(col::LISTIN::ID, documentRow()) += "9"; });
  EXPECT_EQ(c.f1.e.at(0), results::kOnly1);
  EXPECT_EQ(c.f2.e.at(0), results::kOnly2);
}

}  // namespace
}  // namespace velan::compare_lv
