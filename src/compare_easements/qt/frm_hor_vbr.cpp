/*
 * Runs the easement comparison window. The constructor lays out the shared section window with
 * only grid 1 (HorVb's section-C grid), hides the choice frame, print frame and cmdVyber, builds
 * the header boxes and caption, then calls SrovnejVB once. SrovnejVB computes the whole comparison
 * into a local value first and fills the grid only when that succeeded; a failure becomes a
 * message and leaves `compared_` false. Print and preview share printoutHead and printoutSections,
 * and the latter yields nothing until a comparison has been stored.
 */
#include "compare_easements/qt/frm_hor_vbr.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <new>
#include <optional>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/qt/page_printing_qt.h"

namespace velan::compare_easements {

using platform::toQString;

namespace {
// The section title and the grid just below it, where the hidden choices
// would stand.
constexpr double kTitleTop = 480;
// Both offsets are in the layout's units, not pixels; `tw_.px` converts the layout sizes when the
// window is resized.
constexpr double kGridTop = 684;
}  // namespace

FrmHorVbr::FrmHorVbr(results::WindowContext ctx, QWidget* parent)
    : results::SectionWindow(ctx, results::kLvFont, parent),
      header_(ctx.data.headerTexts()),
      measurer_(std::make_unique<platform::QtTextMeasurer>(results::kLvFont)) {
  // The wait cursor lasts for the whole constructor, including the comparison run by SrovnejVB.
  const platform::WaitCursor busy;
  results::SectionLayout layout;
  layout.gridTop = kGridTop;
  resize(tw_.px(layout.innerWidth), tw_.px(layout.innerHeight));

  grids_ = std::make_unique<HorVb>(*measurer_, layout);
  // Slot 0 has no grid, so only section index 1 is backed by HorVb's grid; the section captions
  // follow the same indexing.
  buildSections({"", "C  Omezerní vlast. práva"}, results::kLvChecks, {nullptr, &grids_->grid()},
                results::lvSectionPlaces(layout));
  choiceFrame()->hide();
  printFrame()->hide();
  cmdVyber()->hide();
  growWithWindow(layout.innerWidth, layout.innerHeight);
  fitGridsToWindow(grids_->grids());
  platform::openOverOpener(this);
  buildLvHeader(header_, results::openedTargets(ctx_.navigator));
  // The LV box is hidden and the section title placed at kTitleTop, the space the hidden choices
  // leave free.
  hideLvBox(kTitleTop);
  caption_ = caption(ctx.data.territory().strVybrVerze1, ctx.data.territory().strVybrVerze2);
  setWindowTitle(toQString(caption_));

  SrovnejVB();
  // The print choice is "Vše" for the life of the window.
  check(1)->setChecked(true);
}

FrmHorVbr::~FrmHorVbr() = default;

bool FrmHorVbr::SrovnejVB() {
  // Held in an optional so the busy cursor can be dropped before any dialog appears, rather than
  // at the end of scope.
  std::optional<platform::WaitCursor> busy(std::in_place);
  const results::DataView& data = ctx_.data;
  const store::TableSet &set1 = data.sada1(), &set2 = data.sada2();
  // The comparison first; the grid takes it only when it is complete.
  EasementComparison c;
  std::string failure;
  try {
    // The result goes into the local `c`, so on any exception `comparison_` and the grid keep
    // whatever they held before.
    c = compare_easements::SrovnejVB({set1, data.indexes1()}, {set2, data.indexes2()}, data.matTypyPrav());
  } catch (const std::bad_alloc&) {
    failure = "Pro srovnání věcných břemen není dost paměti.";
  } catch (const std::exception& e) {
    failure = std::string("Srovnání věcných břemen nelze provést: ") + e.what();
  }
  if (!failure.empty()) {
    // The cursor is reset before the message so the dialog is not shown under the busy cursor.
    busy.reset();
    ctx_.dialogs.message(failure);
    return false;
  }
  comparison_ = std::move(c);
  compared_ = true;
  // Each pass gets its own version's table set and indexes; HorVb writes version 1's rows from
  // src1 and version 2's from src2.
  grids_->fill(comparison_, {set1, data.indexes1(), data.matTypyPrav(), data.colCiselniky1()},
               {set2, data.indexes2(), data.matTypyPrav(), data.colCiselniky1()});
  sectionsFilled();
  setLvText(kNadpisC);
  showSection(1);
  // A list without an entry says why it is empty, and is not shown.
  if (grids_->entries() == 0) {
    busy.reset();
    const store::TerritoryState& t = data.territory();
    sayEmptyAnswer(ctx_.dialogs, noChangeText(t.strVybrVerze1, t.strVybrVerze2));
  }
  return true;
}

results::PrintoutHead FrmHorVbr::printoutHead() const { return compare_easements::printoutHead(caption_, header_); }

std::vector<results::PrintoutSection> FrmHorVbr::printoutSections() const {
  // Without a stored comparison, or when sectionPrinted(4) is false, both print and preview get an
  // empty section list.
  if (!compared_ || !sectionPrinted(4)) return {};
  return compare_easements::printoutSections(*grids_);
}

void FrmHorVbr::print() {
  results::printSections(printoutHead(), printoutSections(), ctx_.dialogs, "SrovnaniVB.pdf", printoutStyle());
}

void FrmHorVbr::preview() {
  results::previewSections(printoutHead(), printoutSections(), ctx_.dialogs, this, printoutStyle());
}

}  // namespace velan::compare_easements
