// The navigator's dispatch of link requests, its switches, and the data
// stamp a window keeps of the data it was filled from.
#include "results/navigator.h"

#include <gtest/gtest.h>

#include "results/window_context.h"
#include "support/window_context_testing.h"

namespace velan::results {
namespace {

TEST(Navigator, FollowOpensWhatEachRequestAsksForWhenItsTargetIsOn) {
  velan::testing::RecordingNavigator nav;
  nav.targets = LinkTargets::all();
  struct Case {
    LinkRequest q;
    std::string opened;
  };
  // The logged text shows which opener ran and with what: an owner request passes its number and
  // key, and a parcel request with an empty key opens a choice of its listed parcels. The LV
  // summary logs the 77 given to follow, not anything in the request.
  const std::vector<Case> cases = {
      {{LinkTarget::Owner, 1, "Novák", {}}, "owners 1 Novák"},
      {{LinkTarget::Owner, 2, "5501011234", {}}, "owners 2 5501011234"},
      {{LinkTarget::Parcel, 0, "st.12", {}}, "parcel st.12"},
      {{LinkTarget::Parcel, 0, "", {"12", "13/2"}}, "choice 12 13/2"},
      {{LinkTarget::Bpej, 50100, "50100", {}}, "bpej 50100"},
      {{LinkTarget::ParcelStats, 0, "", {}}, "stats"},
      {{LinkTarget::LvSummary, 0, "", {}}, "summary 77"},
      {{LinkTarget::Lv, 0, "12", {}}, "lv 12"},
  };
  for (const Case& c : cases) {
    nav.opened.clear();
    follow(nav, c.q, 77);
    // The ASSERT stops at the first request that opens nothing or more than one window, and
    // reports the expected text.
    ASSERT_EQ(nav.opened.size(), 1u) << c.opened;
    EXPECT_EQ(nav.opened[0], c.opened);
  }
  // A switched-off target opens nothing.
  nav.targets = LinkTargets{};
  nav.opened.clear();
  for (const Case& c : cases) follow(nav, c.q, 77);
  EXPECT_TRUE(nav.opened.empty());
}

TEST(Navigator, OpenedTargetsAreTheNavigatorsSwitches) {
  velan::testing::RecordingNavigator nav;
  nav.targets.parcel = true;
  nav.targets.lv = true;
  // The switches left unset must come back off.
  const LinkTargets t = openedTargets(nav);
  EXPECT_TRUE(t.parcel);
  EXPECT_TRUE(t.lv);
  EXPECT_FALSE(t.owner);
  EXPECT_FALSE(t.bpej);
  EXPECT_FALSE(t.parcelStats);
  EXPECT_FALSE(t.lvSummary);
}

TEST(DataStamp, TellsWhenTheLoadedDataChanged) {
  TableDataView data;
  DataStamp stamp(data);
  EXPECT_TRUE(stamp.current());
  // The stamp stays stale after the generation is raised, until renew takes the new one over.
  ++data.gen;  // another territory or version loaded
  EXPECT_FALSE(stamp.current());
  stamp.renew();
  EXPECT_TRUE(stamp.current());
}

TEST(Links, KeysFromCellTexts) {
  // The prefix joins its number; parcelWords keeps only the designations, dropping the doubled
  // blank and the trailing word; withoutSlashes drops the slash.
  EXPECT_EQ(SpojPredpony("st. 12 45/1"), "st.12 45/1");
  EXPECT_EQ(parcelWords("st. 12  45/1 budova"), (std::vector<std::string>{"st.12", "45/1"}));
  EXPECT_EQ(withoutSlashes("550101/1234"), "5501011234");
  // An owner request with an empty key yields nothing. A text of two designations yields a parcel
  // request with an empty key and both designations as choices.
  EXPECT_FALSE(ownerRequest(1, ""));
  const auto choice = parcelRequest("12 13/2");
  ASSERT_TRUE(choice);
  EXPECT_TRUE(choice->key.empty());
  EXPECT_EQ(choice->choices.size(), 2u);
}

}  // namespace
}  // namespace velan::results
