// The easement comparison on a generated territory in two versions, against
// the generator's change list and the ground truth of both versions: every
// easement added, removed or changed is listed with its mark, nothing else;
// a version compared with itself lists nothing; two runs give the same grid;
// each block of the grid stands in display order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "compare_easements/easement_comparison.h"
#include "platform/text_measurer.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/result_columns.h"
#include "support/generated_store_testing.h"
#include "support/truth_testing.h"

namespace velan::compare_easements {
namespace {

using velan::testing::Fields;
using store::testing::splitText;
namespace col = store::col;
namespace res = store::res;

class GeneratedEasements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { w_ = &velan::testing::twoVersionStore({600, 11}); }

  struct Filled {
    platform::FixedWidthMeasurer measurer;
    HorVb h{measurer};
    EasementComparison c;
  };
  static const store::TableSet& set(int v) { return v == 1 ? w_->set1 : w_->set2; }
  static const store::LvIndexes& ix(int v) { return v == 1 ? w_->ix1() : w_->ix2(); }
  // The comparison of versions a and b (1 or 2 each) and its grid.
  static std::unique_ptr<Filled> compare(int a = 1, int b = 2) {
    auto f = std::make_unique<Filled>();
    f->c = SrovnejVB({set(a), ix(a)}, {set(b), ix(b)}, w_->typy);
    f->h.fill(f->c, {set(a), ix(a), w_->typy, w_->lists}, {set(b), ix(b), w_->typy, w_->lists});
    return f;
  }
  // The right IDs of each easement row of version v.
  static std::vector<std::set<std::string>> rightsOfRows(const EasementRows& rows, int v) {
    std::vector<std::set<std::string>> out;
    for (int r = 0; r < rows.count(); ++r) {
      std::set<std::string> ids;
      for (const std::string& item : splitText(rows.rows.get(res::D::RADEK_JPV, r), ','))
        ids.insert(set(v).matTabJPV.get(col::JPV::ID, std::stoi(item)));
      out.push_back(ids);
    }
    return out;
  }
  // Head lines of the grid's two blocks: their mark and their row.
  struct Head {
    int row;
    std::string mark;
  };
  static std::vector<Head> heads(const platform::GridModel& g, int block) {
    int sep = 1;
    while (sep < g.rows() && g.text(sep, 1) != results::kOddelovacVerzi) ++sep;
    std::vector<Head> out;
    for (int r = block == 1 ? 1 : sep + 1; r < (block == 1 ? sep : g.rows()); ++r) {
      const std::string& t = g.text(r, 0);
      if (t.size() > 3 && t.compare(1, 3, "*  ") == 0 && t == g.text(r, 1) && t == g.text(r, 2))
        out.push_back({r, t.substr(0, 1)});
    }
    return out;
  }

  static velan::testing::TwoVersionStore* w_;
};

velan::testing::TwoVersionStore* GeneratedEasements::w_ = nullptr;

TEST_F(GeneratedEasements, AVersionComparedWithItselfListsNothing) {
  for (int v : {1, 2}) {
    const auto f = compare(v, v);
    EXPECT_GT(f->c.v1.count(), 5);
    EXPECT_FALSE(hasChanges(f->c)) << "version " << v;
    const platform::GridModel& g = f->h.grid();
    ASSERT_EQ(g.rows(), 4);
    for (int r = 1; r < 4; ++r)
      for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.text(r, c), r == 2 && c == 1 ? results::kOddelovacVerzi : "");
  }
}

TEST_F(GeneratedEasements, TwoRunsGiveTheSameGrid) {
  const auto a = compare(), b = compare();
  const platform::GridModel &ga = a->h.grid(), &gb = b->h.grid();
  ASSERT_EQ(ga.rows(), gb.rows());
  for (int r = 0; r < ga.rows(); ++r) EXPECT_EQ(ga.rowTexts(r), gb.rowTexts(r)) << r;
}

// Every easement of the ground truth that the versions hold differently is
// marked, and no other; the change list's easements are among them.
TEST_F(GeneratedEasements, EveryChangedEasementIsListedWithItsMarkAndNothingElse) {
  const auto f = compare();
  const EasementComparison& c = f->c;
  ASSERT_TRUE(hasChanges(c));
  // The rights of both versions by ID: type, section, both sides with the
  // LVs of their objects, the LV of the right, its documents.
  std::map<std::string, std::string> truth[2];
  for (int v : {1, 2})
    for (const Fields& j : w_->facts(v, "JPV"))
      truth[v - 1][j[2]] = j[3] + "|" + j[4] + "|" + j[5] + "|" + j[6] + "|" + j[7] + "|" + j[8];
  auto same = [&](const std::string& id) {
    return truth[0].count(id) && truth[1].count(id) && truth[0][id] == truth[1][id];
  };
  const auto rows1 = rightsOfRows(c.v1, 1), rows2 = rightsOfRows(c.v2, 2);
  // The rights each version's rows hold.
  std::map<std::string, int> rowOf[2];
  for (std::size_t r = 0; r < rows1.size(); ++r)
    for (const std::string& id : rows1[r]) rowOf[0][id] = static_cast<int>(r);
  for (std::size_t r = 0; r < rows2.size(); ++r)
    for (const std::string& id : rows2[r]) rowOf[1][id] = static_cast<int>(r);
  // A row is unchanged exactly when its rights are unchanged and the other
  // version holds them in one row of the same rights.
  auto unchanged = [&](const std::set<std::string>& ids, int other) {
    const auto& rows = other == 1 ? rows1 : rows2;
    std::set<int> partners;
    for (const std::string& id : ids) {
      if (!same(id) || !rowOf[other - 1].count(id)) return false;
      partners.insert(rowOf[other - 1][id]);
    }
    return partners.size() == 1 && rows[static_cast<std::size_t>(*partners.begin())] == ids;
  };
  int marked = 0;
  for (std::size_t r = 0; r < rows1.size(); ++r) {
    const int flag = c.v1.flags[r];
    EXPECT_TRUE(flag == results::kSame || flag == results::kOnly1 || flag == results::kChanged1);
    EXPECT_EQ(flag == results::kSame, unchanged(rows1[r], 2)) << "version 1, row " << r << " flag " << flag;
    marked += flag != results::kSame;
  }
  for (std::size_t r = 0; r < rows2.size(); ++r) {
    const int flag = c.v2.flags[r];
    EXPECT_TRUE(flag == results::kSame || flag == results::kOnly2 || flag == results::kChanged2);
    EXPECT_EQ(flag == results::kSame, unchanged(rows2[r], 1)) << "version 2, row " << r << " flag " << flag;
    marked += flag != results::kSame;
  }
  EXPECT_GT(marked, 1);
  // The change list: an added easement only in version 2, a removed one only
  // in version 1, each in a row of its version that is marked.
  int listed = 0;
  for (const Fields& ch : w_->changes) {
    const bool added = ch[1] == "easement-added", removed = ch[1] == "easement-removed";
    if (!added && !removed) continue;
    ++listed;
    SCOPED_TRACE(ch[1] + " " + ch[2]);
    const int v = added ? 2 : 1;
    EXPECT_FALSE(truth[added ? 0 : 1].count(ch[2]));
    ASSERT_TRUE(rowOf[v - 1].count(ch[2]));
    const int flag = (v == 1 ? c.v1.flags : c.v2.flags)[static_cast<std::size_t>(rowOf[v - 1][ch[2]])];
    EXPECT_TRUE(flag == (added ? results::kOnly2 : results::kOnly1) || flag == (added ? results::kChanged2 : results::kChanged1))
        << flag;
  }
  EXPECT_GE(listed, 1);
  // The grid: one head line per marked row of each block, behind its mark.
  const platform::GridModel& g = f->h.grid();
  for (int v : {1, 2}) {
    const EasementRows& rows = v == 1 ? c.v1 : c.v2;
    std::multiset<std::string> want, got;
    for (int flag : rows.flags)
      if (flag != results::kSame) want.insert(results::changeMark(flag));
    for (const Head& h : heads(g, v)) got.insert(h.mark);
    EXPECT_EQ(got, want) << "block " << v;
  }
}

TEST_F(GeneratedEasements, EachBlockStandsInDisplayOrder) {
  const auto f = compare();
  const platform::GridModel& g = f->h.grid();
  for (int block : {1, 2}) {
    long long previous = -1;
    int n = 0;
    for (const Head& h : heads(g, block)) {
      const std::string k = g.text(h.row, 4);
      ASSERT_EQ(k.rfind("LV k  ", 0), 0u) << k;
      const long long key = displayKey(k.substr(6) == "0" ? "" : k.substr(6));
      EXPECT_GE(key, previous) << "block " << block << " row " << h.row;
      previous = key;
      ++n;
    }
    EXPECT_GT(n, 0) << "block " << block;
  }
}

}  // namespace
}  // namespace velan::compare_easements
