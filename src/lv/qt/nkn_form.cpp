/*
 * Shows one LV extract of table set 1 in a window whose section grids are built from an LvExtract
 * and handed to the section-window base. The constructor sizes the window from LvLayout and wires
 * the grids and the header before it calls NactiLV. NactiLV checks that the LV exists, picks its
 * sections with VyberSekceLV, refreshes header_, fills the grids through extract_ and shows
 * section 1. NovyVyber reloads with a newly asked number. print and preview build their printout
 * from the same extract and the check-box state, and printoutHead reads header_ as NactiLV last
 * set it.
 */
#include "lv/qt/nkn_form.h"

#include <QCheckBox>
#include <QRadioButton>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "results/qt/page_printing_qt.h"
#include "store/lv_sections.h"
#include "store/parcel_lookup.h"

namespace velan::lv {

using platform::fromQString;
using platform::toQString;

namespace {

const platform::FontSpec& kFont = results::kLvFont;

}  // namespace

NknForm::NknForm(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent)
    : results::SectionWindow(ctx, kFont, parent),
      lngCisloLV_(lngCisloLV),
      header_(ctx.data.headerTexts()),
      measurer_(std::make_unique<platform::QtTextMeasurer>(kFont)) {
  const platform::WaitCursor busy;
  LvLayout layout;
  resize(tw_.px(layout.innerWidth), tw_.px(layout.innerHeight));

  // Section grids, section and print choice, buttons.
  extract_ = std::make_unique<LvExtract>(*measurer_, layout, results::openedTargets(ctx_.navigator));
  // Slot k holds the grid of section k, so the vector has kSections + 1 entries and slot 0 stays
  // nullptr.
  std::vector<platform::GridModel*> grids(LvExtract::kSections + 1, nullptr);
  for (int k = 1; k <= LvExtract::kSections; ++k) grids[k] = &extract_->grid(k);
  buildSections(results::kLvOptions, results::kLvChecks, grids, results::lvSectionPlaces(layout));
  growWithWindow(layout.innerWidth, layout.innerHeight);
  fitGridsToWindow(extract_->grids());
  platform::openOverOpener(this);

  buildLvHeader(header_, extract_->links());
  showHeader();

  // The constructor ignores whether the load failed; the grids then stay empty after the message.
  NactiLV();
  // Check box 1 is ticked after every construction, whatever NactiLV returned.
  check(1)->setChecked(true);
}

NknForm::~NknForm() = default;

// Copies printChoice() into a fixed 9-slot array: slots beyond the choice stay 0 and entries
// beyond slot 8 are dropped, so a 5-entry choice gives a[5..8] = 0.
std::array<int, 9> NknForm::intTiskOddilu() const {
  std::array<int, 9> a{};
  const std::vector<int>& c = printChoice();
  for (std::size_t k = 0; k < a.size() && k < c.size(); ++k) a[k] = c[k];
  return a;
}

bool NknForm::NactiLV() {
  const std::string lv = std::to_string(lngCisloLV_);
  // The cursor is optional so it can be dropped while a message box is up and restored afterwards.
  std::optional<platform::WaitCursor> busy(std::in_place);
  const results::DataView& data = ctx_.data;
  const store::TableSet& set = data.sada1();
  // An LV that the set does not know: nothing changes. An LV without
  // ownership rows still opens with an empty section A.
  if (!store::ExistujeLVvSade(lngCisloLV_, set)) {
    busy.reset();
    ctx_.dialogs.message(store::kNeexistujeLV, store::kChybaVyberu);
    return false;
  }
  const store::LvIndexes& ix = data.indexes1();
  const store::LvSections s = store::VyberSekceLV(lv, set, ix, data.matTypyPrav(), data.colCiselniky1());
  // The header names the data shown now (a window that outlived a change
  // of territory shows an LV of the territory loaded now).
  showHeader();
  setListVlast(lv);
  // A section B without unit rows only warns; the load goes on, with the busy cursor off while the
  // message is shown.
  if (s.flagB && s.rowsUnits() == 0) {
    busy.reset();
    ctx_.dialogs.message(kNeniParcela, store::kChybaVyberu);
    busy.emplace();
  }
  // The grids are filled only after the header and the LV number are updated, so both sides
  // describe the same LV.
  extract_->NactiLV(lv, s, LvSources{set, ix, data.matTypyPrav(), data.colCiselniky1()});
  sectionsFilled();
  option(1)->setChecked(true);
  ZobrazOddil(1);
  return true;
}

void NknForm::showHeader() {
  header_ = ctx_.data.headerTexts();
  showLvHeader(header_);
  // Caption is kTitulek followed directly by the version date from the refreshed header.
  setWindowTitle(toQString(std::string(kTitulek) + header_.datumVerze));
}

void NknForm::ZobrazOddil(int k) {
  // Section numbers outside 1..kSections are ignored, leaving the current section shown.
  if (k < 1 || k > LvExtract::kSections) return;
  setLvText(kNadpisyOddilu[k]);
  showSection(k);
}

void NknForm::NovyVyber() {
  const std::optional<std::int32_t> asked = results::askLvNumber(ctx_.dialogs);
  if (!asked) return;
  const std::int32_t lv = *asked;
  // The new number replaces lngCisloLV_ only after it passes the existence check, which shows its
  // own messages.
  if (!store::ExistujeLV(lv, ctx_.data.sada1(), ctx_.dialogs)) return;
  lngCisloLV_ = lv;
  if (NactiLV()) option(1)->setChecked(true);
}

void NknForm::linkDoubleClicked(int k, int row, int col) {
  // Double-clicks are dropped for unknown sections and while the links do not match the loaded
  // data.
  if (k < 1 || k > LvExtract::kSections || !linksCurrent()) return;
  const std::optional<LinkRequest> q = linkRequest(extract_->grid(k), k, row, col, extract_->links());
  if (q) results::follow(ctx_.navigator, *q, lngCisloLV_);
}

results::PrintoutHead NknForm::printoutHead() const {
  return results::lvPrintoutHead(header_.okres, header_.obec, header_.katUz, listVlast(), header_.datumVerze);
}

// The PDF name embeds the LV number text, e.g. LV 123 gives "VypisLV123.pdf".
void NknForm::print() {
  results::printSections(printoutHead(), lvPrintoutSections(*extract_, intTiskOddilu()), ctx_.dialogs,
                         "VypisLV" + listVlast() + ".pdf");
}

void NknForm::preview() {
  results::previewSections(printoutHead(), lvPrintoutSections(*extract_, intTiskOddilu()), ctx_.dialogs, this);
}

}  // namespace velan::lv
