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

  platform::GridModel& grid(int index) { return *grids_.at(index); }
  const platform::GridModel& grid(int index) const { return *grids_.at(index); }
  const std::string& strTextLV() const { return strTextLV_; }
  const LinkTargets& links() const { return links_; }
  void setLinks(const LinkTargets& l) { links_ = l; }
  const LvLayout& layout() const { return layout_; }

  // Size of grid `index` after its fill (twips), and the left edge of
  // "Storno" lined up with the grids' right edge.
  //
  // After a fill the columns are sized to what they hold: each as wide as
  // its widest text or as designed, whichever is wider (a text across
  // several columns leaves them as they are, but a line of parcels across a
  // pair of columns widens the first of them); while the grid is wider than
  // its room (setRoom; at first the designed window less the grids' left
  // edge and 400) columns give up first what they were designed beyond
  // their texts, then what their texts ask beyond their widest word. A word
  // and a line of parcels (platform/item_columns.h) always show whole, so
  // no designation is cut; what is cut shows whole in its tooltip
  // (GridView).
  double gridWidth(int index) const { return widths_.at(index); }
  double gridHeight(int index) const { return heights_.at(index); }
  double stornoLeft() const { return stornoLeft_; }
  // The width a grid's columns may take together (twips); the filled grids
  // are fitted to it again.
  void setRoom(double twips);
  double room() const { return room_; }

  // RozdelSeznam: a comma list of parcel keys (or other items) sorted and
  // laid out `perLine` items a line in columns of eleven "9" digits; keys
  // longer than five characters become parcel designations.
  std::vector<std::string> RozdelSeznam(const std::string& list, int perLine) const;

 private:
  void size(int index);
  void measureContent(int index);
  void fitToContent(int index);

  const platform::TextMeasurer& measurer_;
  LvLayout layout_;
  LinkTargets links_;
  std::array<std::unique_ptr<platform::GridModel>, kSections + 1> grids_;
  std::array<std::vector<double>, kSections + 1> designed_;  // column widths of KnFormInit
  // What the cells of each grid need: every word whole, every text whole.
  std::array<platform::ColumnNeeds, kSections + 1> words_, texts_;
  double room_ = 0;
  std::array<double, kSections + 1> widths_{};
  std::array<double, kSections + 1> heights_{};
  double stornoLeft_ = 0;
  std::string strTextLV_;
};

// The sections that the print choice takes, in the order A, B, B1, C, D, E,
// F. `intTiskOddilu` holds the check boxes at 1 to 8: 1 "Vše", 2 to 8 the
// sections A to F.
std::vector<results::PrintoutSection> lvPrintoutSections(const LvExtract& extract,
                                                         const std::array<int, 9>& intTiskOddilu);

}  // namespace velan::lv
