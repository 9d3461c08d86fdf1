#pragma once
// nknForm, the LV extract window: the header boxes (district, territory,
// municipality, LV), the section choice, the print choice, the seven section
// grids that lv::LvExtract fills, and the buttons "Tisk", "Náhled", "Nový
// výběr" and "Storno". It shows one LV of table set 1 and reacts to clicks:
// section and print choice, a new LV, link double-clicks (handed to the
// opener's hooks for the targets that are switched on) and the column
// search on a right click on a caption.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lv/lv_extract.h"
#include "lv/lv_links.h"
#include "platform/column_search.h"
#include "platform/dialogs.h"
#include "store/lv_indexes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velan::platform {
class GridView;
class QtTextMeasurer;
}  // namespace velan::platform

namespace velan::lv {

class NknForm;

// What the window reads and whom it asks; the opener fills it.
struct NknContext {
  const store::TableSet* sada1 = nullptr;
  store::LvIndexCache* indexes = nullptr;  // kept beside table set 1
  const store::Table* matTypyPrav = nullptr;
  const store::CodeListCollection* colCiselniky1 = nullptr;
  platform::Dialogs* dialogs = nullptr;
  std::int32_t* lngCisloLV = nullptr;  // the query input the window loads
  // Header boxes: code, four blanks, name (boxText).
  std::string okres, obec, katUz;
  std::string datumVerze;  // version date d.m.yyyy for the caption
  // Targets whose windows exist; their cells are painted as links.
  LinkTargets links;
  // Opens the target of a link (owner, parcel, BPEJ); the key is checked by
  // the hook. Called only for switched-on targets.
  std::function<void(const LinkRequest&)> openLink;
  // Picks one of several parcel designations (the choice dialog in its
  // parcel mode); empty: cancelled. Without it the first one is taken.
  std::function<std::string(const std::vector<std::string>&)> chooseParcel;
  // Territory box and LV box: parcel statistics and LV summary.
  std::function<void()> openParcelStats;
  std::function<void(std::int32_t lv)> openLvSummary;
  // "Tisk" and "Náhled": the printout of the chosen sections. The buttons
  // stay disabled while these are not set.
  std::function<void(NknForm&)> printLv;
  std::function<void(NknForm&)> previewLv;
};

class NknForm : public QWidget {
  Q_OBJECT
 public:
  explicit NknForm(NknContext ctx, QWidget* parent = nullptr);
  ~NknForm() override;

  // Window slot (1..20) of a drill-down instance, 0 for the menu's one.
  int intFrmIndex = 0;

  // Loads the LV in *lngCisloLV and fills every grid; false (grids kept)
  // when the LV does not exist in table set 1.
  bool NactiLV();
  // Shows section k (1..7).
  void ZobrazOddil(int k);
  // "Nový výběr": asks for another LV and loads it.
  void NovyVyber();

  // What the printout reads.
  LvExtract& extract() { return *extract_; }
  int shownSection() const { return shown_; }
  // intTiskOddilu: element k (1..8) is the state of check box k.
  const std::array<int, 9>& intTiskOddilu() const { return tisk_; }
  bool sectionPrinted(int s) const { return tisk_[1] != 0 || tisk_[s + 1] != 0; }
  std::string listVlast() const;
  std::string lvText() const;

  QRadioButton* option(int k) const { return options_.at(k); }
  QCheckBox* check(int k) const { return checks_.at(k); }
  platform::GridView* view(int k) const { return views_.at(k); }
  QPushButton* cmdTisk() const { return cmdTisk_; }
  QPushButton* cmdNahled() const { return cmdNahled_; }
  QPushButton* cmdVyber() const { return cmdVyber_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }
  platform::ColumnSearch& columnSearch() { return search_; }

  // A double-click on cell (row, col) of section grid k, as the grid view
  // reports it.
  void linkDoubleClicked(int k, int row, int col);
  void katUzDoubleClicked();
  void listVlastDoubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkClicked(int k);
  void placeGrids();

  NknContext ctx_;
  std::unique_ptr<platform::QtTextMeasurer> measurer_;
  std::unique_ptr<LvExtract> extract_;
  platform::ColumnSearch search_;
  std::array<QRadioButton*, 8> options_{};
  std::array<QCheckBox*, 9> checks_{};
  std::array<platform::GridView*, 8> views_{};
  std::array<int, 9> tisk_{};
  std::array<bool, 8> fresh_{};  // filled and not shown since
  QLineEdit* okres_ = nullptr;
  QLineEdit* katUz_ = nullptr;
  QLineEdit* obec_ = nullptr;
  QLineEdit* listVlast_ = nullptr;
  QLabel* lvText_ = nullptr;
  QPushButton* cmdTisk_ = nullptr;
  QPushButton* cmdNahled_ = nullptr;
  QPushButton* cmdVyber_ = nullptr;
  QPushButton* cmdStorno_ = nullptr;
  int shown_ = 0;
  bool loaded_ = false;
  bool settingChecks_ = false;
};

}  // namespace velan::lv
