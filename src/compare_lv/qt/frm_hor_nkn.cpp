/*
 * The LV comparison window. The constructor lays out the section grids, header and caption, then
 * compares the LV it was given. SrovnejLV builds the comparison in a local value and only on
 * success moves it into comparison_, refreshes the header and caption, fills every grid and shows
 * section 1. NovyVyber switches lngCisloLV_ to the new LV and puts the old one back when that
 * comparison fails. Printing and preview draw the same head and sections.
 */
#include "compare_lv/qt/frm_hor_nkn.h"

#include <QCheckBox>
#include <QRadioButton>
#include <new>
#include <optional>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "results/lv_section_links.h"
#include "results/qt/page_printing_qt.h"
#include "store/parcel_lookup.h"

namespace velan::compare_lv {

using platform::toQString;

FrmHorNkn::FrmHorNkn(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent)
    : results::SectionWindow(ctx, results::kLvFont, parent),
      lngCisloLV_(lngCisloLV),
      header_(ctx.data.headerTexts()),
      measurer_(std::make_unique<platform::QtTextMeasurer>(results::kLvFont)) {
  const platform::WaitCursor busy;
  const results::SectionLayout layout;
  resize(tw_.px(layout.innerWidth), tw_.px(layout.innerHeight));

  grids_ = std::make_unique<HorNkn>(*measurer_, layout, results::openedTargets(ctx_.navigator));
  // The vector is indexed by section number, 1..kSections, so slot 0 stays null and grids[k] is
  // section k.
  std::vector<platform::GridModel*> grids(HorNkn::kSections + 1, nullptr);
  for (int k = 1; k <= HorNkn::kSections; ++k) grids[k] = &grids_->grid(k);
  buildSections(results::kLvOptions, results::kLvChecks, grids, results::lvSectionPlaces(layout));
  growWithWindow(layout.innerWidth, layout.innerHeight);
  fitGridsToWindow(grids_->grids());
  platform::openOverOpener(this);
  buildLvHeader(header_, grids_->links());
  caption_ = caption(ctx.data.territory().strVybrVerze1, ctx.data.territory().strVybrVerze2);
  setWindowTitle(toQString(caption_));

  // The result is not used here; a failed comparison has already shown its message and left the
  // grids unfilled.
  SrovnejLV();
  check(1)->setChecked(true);
}

FrmHorNkn::~FrmHorNkn() = default;

bool FrmHorNkn::SrovnejLV() {
  const std::string lv = std::to_string(lngCisloLV_);
  // Kept in an optional so the wait cursor can be turned off before each message and back on after
  // it.
  std::optional<platform::WaitCursor> busy(std::in_place);
  const results::DataView& data = ctx_.data;
  const store::TableSet &set1 = data.sada1(), &set2 = data.sada2();
  // The comparison first; the grids take it only when it is complete.
  LvComparison c;
  std::string failure;
  try {
    const LvVeVerzich where = ExistujeLVveVerzich(lngCisloLV_, set1, set2);
    // An LV missing from either version yields the zpravaExistence text and no comparison at all.
    if (where != LvVeVerzich::Both) failure = zpravaExistence(where);
    else c = compare_lv::SrovnejLV(lv, {set1, data.indexes1()}, {set2, data.indexes2()}, data.matTypyPrav(),
                                   data.colCiselniky1());
  } catch (const std::bad_alloc&) {
    failure = "Pro srovnání LV " + lv + " není dost paměti.";
  } catch (const std::exception& e) {
    failure = "Srovnání LV " + lv + " nelze provést: " + e.what();
  }
  // Every failure returns here, before comparison_, the header or any grid changes, so the window
  // keeps what it showed.
  if (!failure.empty()) {
    busy.reset();
    ctx_.dialogs.message(failure);
    return false;
  }
  // A version without parcels of the LV (and without its units) is told,
  // once for each version.
  for (const store::LvSections* s : {&c.s1, &c.s2})
    if (s->flagB && s->rowsUnits() == 0) {
      // The cursor is off only while the message is open; emplace turns it back on for the filling
      // that follows.
      busy.reset();
      ctx_.dialogs.message(kNeniParcela, store::kChybaVyberu);
      busy.emplace();
    }
  // comparison_ is replaced only after both version checks, so the grids are filled from this
  // value.
  comparison_ = std::move(c);
  // The header and the caption name the data compared now.
  header_ = data.headerTexts();
  showLvHeader(header_);
  caption_ = caption(data.territory().strVybrVerze1, data.territory().strVybrVerze2);
  setWindowTitle(toQString(caption_));
  setListVlast(lv);
  grids_->fill(comparison_, {set1, data.indexes1(), data.matTypyPrav(), data.colCiselniky1()},
               {set2, data.indexes2(), data.matTypyPrav(), data.colCiselniky1()});
  sectionsFilled();
  option(1)->setChecked(true);
  ZobrazOddil(1);
  return true;
}

void FrmHorNkn::ZobrazOddil(int k) {
  // A section number outside 1..kSections is ignored; kNadpisyOddilu is indexed by k directly.
  if (k < 1 || k > HorNkn::kSections) return;
  setLvText(results::kNadpisyOddilu[static_cast<std::size_t>(k)]);
  showSection(k);
}

void FrmHorNkn::NovyVyber() {
  const std::optional<std::int32_t> asked = results::askLvNumber(ctx_.dialogs);
  if (!asked) return;
  const std::int32_t lv = *asked;
  if (!ExistujeLVvObouVerzich(lv, ctx_.data.sada1(), ctx_.data.sada2(), ctx_.dialogs)) return;
  const std::int32_t previous = lngCisloLV_;
  lngCisloLV_ = lv;
  // Restoring the previous number keeps lngCisloLV_ matching the comparison the grids still show.
  if (!SrovnejLV()) lngCisloLV_ = previous;
}

void FrmHorNkn::linkDoubleClicked(int k, int row, int col) {
  // Links are followed only while linksCurrent() holds, and only for sections 1..kSections.
  if (k < 1 || k > HorNkn::kSections || !linksCurrent()) return;
  const auto q = results::linkRequest(grids_->grid(k), k, row, col, grids_->links(), /*marked=*/true);
  if (q) results::follow(ctx_.navigator, *q, lngCisloLV_);
}

results::PrintoutHead FrmHorNkn::printoutHead() const { return compare_lv::printoutHead(caption_, header_, listVlast()); }

std::vector<results::PrintoutSection> FrmHorNkn::printoutSections() const {
  return compare_lv::printoutSections(*grids_, printChoice());
}

void FrmHorNkn::print() {
  // The PDF is named after listVlast(), which SrovnejLV sets to the LV number.
  results::printSections(printoutHead(), printoutSections(), ctx_.dialogs, "SrovnaniLV" + listVlast() + ".pdf",
                         printoutStyle());
}

void FrmHorNkn::preview() {
  results::previewSections(printoutHead(), printoutSections(), ctx_.dialogs, this, printoutStyle());
}

}  // namespace velan::compare_lv
