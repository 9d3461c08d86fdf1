// The LV comparison window on the generated two-version store: its caption
// and header, section A first with everything to print, links of version-1
// records only (the change mark left out of the key), and "Nový výběr" with
// its three existence messages, which keep the comparison shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "compare_lv/qt/frm_hor_nkn.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/qt/page_printing_qt.h"
#include "results/version_merge.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "two_version_store.h"

namespace velan::compare_lv {
namespace {

using platform::FakeDialogs;
namespace fs = std::filesystem;

class FrmHorNknTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velan::testing::testApplication();
    w_ = &testing::twoVersionStore();
    w_->fillView(data_);
    navigator_.targets = results::LinkTargets::all();
  }
  results::WindowContext context() { return {data_, dialogs_, navigator_, false}; }
  // The LV of the first change of a kind.
  std::string changed(const std::string& kind) const {
    for (const auto& c : w_->changes)
      if (c[1] == kind) return c[2].substr(c[2].rfind(' ') + 1);
    return {};
  }
  // An LV of one version only.
  std::string onlyIn(int version) const {
    for (const auto& c : w_->changes)
      if (c[1] == (version == 1 ? "lv-closed" : "lv-new")) return c[2].substr(c[2].rfind(' ') + 1);
    return {};
  }

  testing::TwoVersionStore* w_ = nullptr;
  velan::testing::TestData data_;
  velan::testing::RecordingNavigator navigator_;
  FakeDialogs dialogs_;
};

TEST_F(FrmHorNknTest, OpensOnSectionAOfTheComparisonWithEverythingToPrint) {
  const std::string lv = changed("ownership-sale");
  FrmHorNkn f(context(), std::stoi(lv));
  EXPECT_EQ(f.windowTitle().toStdString(), "Výpis změn údajů v listu vlastnictví -  Srovnání verzí 05.03.09 a 05.03.10");
  EXPECT_EQ(f.listVlast(), lv);
  EXPECT_EQ(f.lvText(), " A   Oprávněné subjekty");
  EXPECT_EQ(f.shownSection(), 1);
  EXPECT_FALSE(f.view(1)->isHidden());
  EXPECT_TRUE(f.check(1)->isChecked());
  EXPECT_EQ(f.printoutSections().size(), 7u);
  EXPECT_FALSE(f.cmdTisk()->isEnabled());
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(hasChanges(f.comparison()));
  // Section A: the seller above "-----" behind "+", the buyer below it.
  const platform::GridModel& a = f.grids().grid(1);
  EXPECT_EQ(a.text(1, 1).substr(0, 1), "+");
  int sep = 1;
  while (sep < a.rows() && a.text(sep, 1) != results::kOddelovacVerzi) ++sep;
  ASSERT_LT(sep + 1, a.rows());
  EXPECT_EQ(a.text(sep + 1, 1).substr(0, 1), "-");
  f.option(6)->click();
  EXPECT_EQ(f.lvText(), " E   Nabývací tituly nebo jiné podklady zápisu");
}

TEST_F(FrmHorNknTest, OnlyVersionOneRecordsAreLinksAndTheirMarkIsNoPartOfTheKey) {
  FrmHorNkn f(context(), std::stoi(changed("ownership-sale")));
  const platform::GridModel& a = f.grids().grid(1);
  ASSERT_TRUE(a.isLink(1, 1));
  f.linkDoubleClicked(1, 1, 1);
  ASSERT_EQ(navigator_.opened.size(), 1u);
  EXPECT_EQ(navigator_.opened[0].rfind("owners 1 ", 0), 0u) << navigator_.opened[0];
  EXPECT_EQ(navigator_.opened[0].find('+'), std::string::npos) << navigator_.opened[0];
  // The version-2 records carry no link and open nothing.
  for (int r = 1; r < a.rows(); ++r)
    if (a.text(r, 1).rfind('-', 0) == 0 && a.text(r, 1) != results::kOddelovacVerzi) {
      EXPECT_FALSE(a.isLink(r, 1));
      f.linkDoubleClicked(1, r, 1);
    }
  EXPECT_EQ(navigator_.opened.size(), 1u);
  // A parcel that only version 1 has: its designation without "+".
  for (const auto& c : w_->changes) {
    if (c[1] != "parcel-split") continue;
    std::string lv;
    for (const auto& p : w_->facts(1, "PAR"))
      if (p[2] == c[2]) lv = p[4];
    FrmHorNkn g(context(), std::stoi(lv));
    const platform::GridModel& b = g.grids().grid(2);
    int row = 0;
    for (int r = 1; r < b.rows(); ++r)
      if (b.text(r, 0) == "+" + c[2]) row = r;
    ASSERT_GT(row, 0);
    g.linkDoubleClicked(2, row, 0);
    EXPECT_EQ(navigator_.opened.back(), "parcel " + c[2]);
  }
}

TEST_F(FrmHorNknTest, NovyVyberTellsWhereAnLvIsMissingAndKeepsTheComparison) {
  const std::string lv = changed("ownership-sale");
  FrmHorNkn f(context(), std::stoi(lv));
  struct Case {
    std::string answer;
    const char* message;
  } cases[] = {{onlyIn(1), kLvJenV1}, {onlyIn(2), kLvJenV2}, {"999999", kLvVZadne}};
  for (const Case& c : cases) {
    ASSERT_FALSE(c.answer.empty());
    dialogs_.clear();
    dialogs_.answerInput("x1");  // not a number: asked again
    dialogs_.answerInput(c.answer);
    dialogs_.answerMessage(platform::MessageAnswer::Ok);
    f.NovyVyber();
    ASSERT_EQ(dialogs_.shown().size(), 3u);
    EXPECT_EQ(dialogs_.shown()[0].text, kZadejLV);
    EXPECT_EQ(dialogs_.shown()[0].title, kVyberLV);
    EXPECT_EQ(dialogs_.shown()[2].text, c.message);
    EXPECT_EQ(f.listVlast(), lv);
    EXPECT_EQ(f.comparison().lv, lv);
  }
  // Another LV of both versions is compared; an empty answer keeps it.
  const std::string other = changed("share-change");
  dialogs_.clear();
  dialogs_.answerInput(other);
  f.NovyVyber();
  EXPECT_EQ(f.listVlast(), other);
  dialogs_.answerInput("");
  f.NovyVyber();
  EXPECT_EQ(f.listVlast(), other);
}

// Nothing chosen ("Vše" unticked, no section ticked): "Tisk" and the
// preview give one page with the page head alone, without the footer and
// the page number.
TEST_F(FrmHorNknTest, NothingChosenPrintsThePageHeadAlone) {
  const std::string lv = changed("ownership-sale");
  FrmHorNkn f({data_, dialogs_, navigator_, true}, std::stoi(lv));
  f.check(1)->click();
  ASSERT_TRUE(f.printoutSections().empty());

  // No printer is installed here, or the fake's printer is the default one:
  // "Tisk" writes the PDF that the user names.
  const velan::testing::TempFolder tmp("velan-horNkn-none-");
  const fs::path pdf = tmp.path() / "srovnani.pdf";
  dialogs_.answerFile(pdf.string());
  f.cmdTisk()->click();
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = velan::testing::pdfText(pdf);
  fs::remove(pdf);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
  for (const char* head : {"Srovnání verzí 05.03.09 a 05.03.10", "k datu :", "Okres:", "Obec:", "Kat. území:",
                           "List vlastnictví:"})
    EXPECT_NE(text.find(head), std::string::npos) << head;
  EXPECT_EQ(text.find("Program VELAN"), std::string::npos) << text;
  EXPECT_EQ(text.find("strana"), std::string::npos) << text;

  // The preview of the same choice: one page, its head and no rule.
  report::PreviewPages preview(std::make_shared<platform::QtTextMeasurer>());
  ASSERT_EQ(results::nahledPrintout(f.printoutHead(), f.printoutSections(), nullptr, preview, dialogs_, printoutStyle()),
            0);
  ASSERT_EQ(preview.maxPage, 0);
  const platform::RecordedPage& page = preview.page(0);
  EXPECT_NE(page.findText(f.windowTitle().toStdString()), nullptr);
  EXPECT_EQ(page.texts().size(), 6u) << "the title, the date and the four header items";
  EXPECT_TRUE(page.lines().empty());
  EXPECT_EQ(page.findText("Program VELAN"), nullptr);
}

}  // namespace
}  // namespace velan::compare_lv
