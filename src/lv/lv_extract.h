#pragma once
// The title-deed (LV) extract without widgets: the seven section grids
// A, B, B1, C, D, E and F of one LV of a loaded table set, their column
// set-up and sizing, and the texts of the window around them. The rows come
// from the shared section-row writers (results/lv_section_rows.h); the
// window (lv/qt/nkn_form.h) only shows what this fills and reacts to clicks.
//
// Link cells (light yellow, double-click targets) are painted only for the
// targets whose windows exist (the navigator's switches, results/links.h).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/item_columns.h"
#include "platform/text_measurer.h"
#include "results/links.h"
#include "results/lv_page_printer.h"
#include "results/lv_section_rows.h"
#include "results/section_grids.h"
#include "results/window_context.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::lv {

// The LV window speaks the shared vocabulary of the result windows.
using results::documentLine;
using results::kBezZapisu;
using results::kNadpisyB;
using results::kNadpisyOddilu;
using results::LinkRequest;
using results::LinkTarget;
using results::LinkTargets;
using results::LvSources;

// Places and sizes of the window in twips, as designed.
using LvLayout = results::SectionLayout;

// Captions and width numbers of the seven section grids (index 1..7).
extern const std::array<const char*, 8> kSloupce;
extern const std::array<const char*, 8> kSirky;
// Caption of the window before the version date.
inline constexpr const char* kTitulek = "Výpis z katastru nemovitostí    k datu: ";
using results::kVyberLV;
using results::kZadejLV;
inline constexpr const char* kNeniParcela = "Na tomto LV není žádní parcela ";

class LvExtract {
 public:
  static constexpr int kSections = 7;

  explicit LvExtract(const platform::TextMeasurer& measurer, LvLayout layout = {}, LinkTargets links = {});
  LvExtract(const LvExtract&) = delete;
  LvExtract& operator=(const LvExtract&) = delete;

  // KnFormInit: columns, captions and widths of the seven grids.
  void KnFormInit();
  // Fills every section of the LV from its section rows (gridinit 1..7).
  void NactiLV(const std::string& lv, const store::LvSections& s, const LvSources& src);
  // gridinit: one section (1..7) from the section rows.
  void gridinit(int index, const store::LvSections& s, const LvSources& src);

  platform::GridModel& grid(int index) { return grids_.grid(index); }
  const platform::GridModel& grid(int index) const { return grids_.grid(index); }
  const std::string& strTextLV() const { return strTextLV_; }
  const LinkTargets& links() const { return links_; }
  void setLinks(const LinkTargets& l) { links_ = l; }
  const LvLayout& layout() const { return grids_.layout(); }

  // Size of grid `index` after its fill (twips), the left edge of "Storno"
  // lined up with the grids' right edge, and the width the columns may take
  // (the columns are sized to what they hold: results/section_grids.h).
  double gridWidth(int index) const { return grids_.gridWidth(index); }
  double gridHeight(int index) const { return grids_.gridHeight(index); }
  double stornoLeft() const { return grids_.stornoLeft(); }
  void setRoom(double twips) { grids_.setRoom(twips); }
  double room() const { return grids_.room(); }
  results::SectionGrids& grids() { return grids_; }

  // RozdelSeznam: a comma list of parcel keys (or other items) sorted and
  // laid out `perLine` items a line in columns of eleven "9" digits; keys
  // longer than five characters become parcel designations.
  std::vector<std::string> RozdelSeznam(const std::string& list, int perLine) const;

 private:
  const platform::TextMeasurer& measurer_;
  LinkTargets links_;
  results::SectionGrids grids_;
  std::string strTextLV_;
};

// The sections that the print choice takes, in the order A, B, B1, C, D, E,
// F. `intTiskOddilu` holds the check boxes at 1 to 8: 1 "Vše", 2 to 8 the
// sections A to F.
std::vector<results::PrintoutSection> lvPrintoutSections(const LvExtract& extract,
                                                         const std::array<int, 9>& intTiskOddilu);

}  // namespace velan::lv
