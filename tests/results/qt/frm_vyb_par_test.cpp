// frmVybPar as the user meets it: frames built from the code lists, clicks
// on its boxes, "OK" refused while a frame has nothing ticked, the close box
// as "Storno", a long list in the scrollable area.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "platform/dialogs_fake.h"
#include "results/qt/frm_vyb_par.h"
#include "support/parcel_testing.h"
#include "support/qt_application.h"

namespace velan::results {
namespace {

store::CodeListCollection lists(int uses) {
  std::vector<std::pair<std::string, std::string>> zpvypo;
  for (int i = 1; i <= uses; ++i) zpvypo.emplace_back(std::to_string(i), "využití " + std::to_string(i));
  return velan::testing::codeLists({{"DRUPOZ", {{"2", "orná půda"}, {"5", "zahrada"}}},
                                    {"ZPVYPO", zpvypo},
                                    {"ZPVYBU", {{"7", "garáž"}}},
                                    {"ZPOCHN", {{"38", "národní park"}}}});
}

TEST(FrmVybPar, ClicksOkAndTheCloseBox) {
  velan::testing::testApplication();
  platform::FakeDialogs d;
  const auto l = lists(3);
  FrmVybPar dlg(1, l, d);
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Výběr parcel"));
  ASSERT_TRUE(dlg.frameBox(FilterFrame::BuildingUse));
  EXPECT_EQ(dlg.frameBox(FilterFrame::LandKind)->title(), QString::fromUtf8("Druh pozemku"));
  EXPECT_TRUE(dlg.item(FilterFrame::Numbering, 0)->isChecked());
  EXPECT_TRUE(dlg.item(FilterFrame::LandUse, 0)->isChecked());

  // A code box unticks "všechny"; "OK" refuses an empty frame and stays open.
  dlg.item(FilterFrame::LandKind, 2)->click();
  EXPECT_FALSE(dlg.item(FilterFrame::LandKind, 0)->isChecked());
  dlg.item(FilterFrame::LandKind, 2)->click();
  dlg.bttnOK()->click();
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, "Druh pozemku - není zaškrtnuto žádné políčko");
  EXPECT_TRUE(dlg.result().cancelled()) << "a refused OK hands nothing back";
  dlg.item(FilterFrame::LandKind, 1)->click();
  dlg.item(FilterFrame::Numbering, 1)->click();
  dlg.item(FilterFrame::Parcels, 1)->click();
  EXPECT_FALSE(dlg.item(FilterFrame::Parcels, 0)->isChecked());
  dlg.bttnOK()->click();
  EXPECT_EQ(dlg.result(), (ParcelFilter{1, 2, 1, "orná půda", "", "", ""}));

  // The close box cancels.
  FrmVybPar closed(2, l, d);
  EXPECT_FALSE(closed.frameBox(FilterFrame::BuildingUse));
  closed.item(FilterFrame::LandKind, 1)->click();
  QTimer::singleShot(0, &closed, [&] { closed.close(); });
  closed.exec();
  EXPECT_TRUE(closed.result().cancelled());
  // The dialog of the list of all territories: no land-kind or protection
  // frame, the parcels frame under the numbering.
  FrmVybPar all(kVyberBpejVse, l, d);
  EXPECT_FALSE(all.frameBox(FilterFrame::LandKind));
  EXPECT_FALSE(all.frameBox(FilterFrame::Protection));
  EXPECT_GT(all.frameBox(FilterFrame::Parcels)->y(), all.frameBox(FilterFrame::Numbering)->geometry().bottom());
  all.item(FilterFrame::LandUse, 1)->click();
  all.bttnOK()->click();
  EXPECT_EQ(all.result().strZpVyPo, all.choice().frame(FilterFrame::LandUse)->items[1]);
  // askParcelFilter: "Storno".
  QTimer::singleShot(0, [] {
    if (auto* w = qobject_cast<FrmVybPar*>(QApplication::activeModalWidget())) w->bttnStorno()->click();
  });
  EXPECT_EQ(askParcelFilter(1, l, d), ParcelFilterChoice::storno());
}

TEST(FrmVybPar, ALongListScrolls) {
  velan::testing::testApplication();
  platform::FakeDialogs d;
  const auto l = lists(200);
  FrmVybPar dlg(1, l, d);
  dlg.resize(800, 600);
  dlg.show();
  QApplication::processEvents();
  EXPECT_TRUE(dlg.area()->verticalScrollBar()->isVisible());
  EXPECT_GT(dlg.area()->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace velan::results
