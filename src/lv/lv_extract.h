#pragma once
// The title-deed (LV) extract without widgets: the seven section grids
// A, B, B1, C, D, E and F of one LV of a loaded table set, their column
// set-up and sizing, and the texts of the window around them. The window
// (lv/qt/nkn_form.h) only shows what this fills and reacts to clicks.
//
// Link cells (light yellow, double-click targets) are painted only for the
// targets whose windows exist: each target is switched on by the issue that
// builds its window. A link that is switched off leaves its cell neutral, but
// the grid's current cell moves as if it had been painted, so the column
// search starts where it always does.
#include <array>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/text_measurer.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::lv {

// The windows a link cell or header box opens.
enum class LinkTarget { Owner, Parcel, Bpej, ParcelStats, LvSummary };

// Which link targets are painted (and answered). All off until the target
// windows are built.
struct LinkTargets {
  bool owner = false;        // owner list (sections A and E)
  bool parcel = false;       // parcel window (B, B1, C, D, E, F)
  bool bpej = false;         // parcels of a BPEJ code (F)
  bool parcelStats = false;  // territory box: parcel statistics
  bool lvSummary = false;    // LV box: summary of the LV
  bool on(LinkTarget t) const;
  static LinkTargets all();
};

// Places and sizes of the window in twips, as designed.
struct LvLayout {
  double windowWidth = 11880;
  double windowHeight = 8592;
  double innerWidth = 11760;   // the window less its borders
  double innerHeight = 8190;   // the window less its title bar and borders
  double gridLeft = 240;
  double gridTop = 1920;
  double buttonHeight = 375;
  double tiskWidth = 1452;  // designed at left 840
  double nahledLeft = 2520, nahledWidth = 1212;
  double vyberWidth = 1215;
  double stornoLeft = 10080, stornoWidth = 1572;
  double rowHeight = 240;
  // Top of the button row: inner height less the button height less 300.
  double buttonTop() const { return innerHeight - buttonHeight - 300; }
  // "Tisk" moves to the grids' left edge; "Nový výběr" follows "Náhled" with
  // the gap that then lies between "Tisk" and "Náhled".
  double vyberLeft() const { return nahledLeft + nahledWidth + (nahledLeft - gridLeft - tiskWidth); }
};

// Section titles (index 1..7) and the sub-headings of section B (1..9).
extern const std::array<const char*, 8> kNadpisyOddilu;
extern const std::array<const char*, 10> kNadpisyB;
// Captions and width numbers of the seven section grids (index 1..7).
extern const std::array<const char*, 8> kSloupce;
extern const std::array<const char*, 8> kSirky;
// Caption of the window before the version date.
inline constexpr const char* kTitulek = "Výpis z katastru nemovitostí    k datu: ";
inline constexpr const char* kBezZapisu = "bez zápisu";
inline constexpr const char* kZadejLV = "Zadej  číslo listu vlastnictví";
inline constexpr const char* kVyberLV = "Výběr podle LV";
inline constexpr const char* kNeniParcela = "Na tomto LV není žádní parcela ";

// What the fill reads besides the section rows.
struct LvSources {
  const store::TableSet& set;
  const store::LvIndexes& ix;
  const store::Table& matTypyPrav;
  const store::CodeListCollection& colCiselniky1;
};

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
  double gridWidth(int index) const { return widths_.at(index); }
  double gridHeight(int index) const { return heights_.at(index); }
  double stornoLeft() const { return stornoLeft_; }

  // RozdelSeznam: a comma list of parcel keys (or other items) sorted and
  // laid out `perLine` items a line in columns of eleven "9" digits; keys
  // longer than five characters become parcel designations.
  std::vector<std::string> RozdelSeznam(const std::string& list, int perLine) const;

 private:
  void link(platform::GridModel& g, int row, int col, LinkTarget target);
  void fillA(const store::LvSections& s, const LvSources& src);
  void fillB(const store::LvSections& s, const LvSources& src);
  void fillBCD(int index, const store::LvSections& s, const LvSources& src);
  void fillE(const store::LvSections& s, const LvSources& src);
  void fillF(const store::LvSections& s, const LvSources& src);
  void size(int index);

  const platform::TextMeasurer& measurer_;
  LvLayout layout_;
  LinkTargets links_;
  std::array<std::unique_ptr<platform::GridModel>, kSections + 1> grids_;
  std::array<double, kSections + 1> widths_{};
  std::array<double, kSections + 1> heights_{};
  double stornoLeft_ = 0;
  std::string strTextLV_;
};

// Texts of the header boxes: code, four blanks, name.
std::string boxText(const std::string& code, const std::string& name);

// A document line of sections B1, C and D for the document at LISTIN row
// `d`: "   Listina:   ", its type, the names of its further data, its
// number (with the year of its number date), its maker, " ze dne " and the
// date it was made, " Právní moc ke dni " and the date of legal force, each
// part only when the record has it. Empty for a row outside the table.
std::string documentLine(const store::TableSet& set, int d, const store::CodeListCollection& lists);

}  // namespace velan::lv
