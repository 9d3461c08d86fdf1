#pragma once
// The section-window base: a result window that shows one of several
// section grids at a time (the LV extract, the LV comparison, the easement
// comparison). It holds the window context, the data stamp, the section
// choice (radio buttons in a frame "Zobrazení"), the print choice (check
// boxes in a frame "Tisk", the first one "Vše"), one grid view per section
// and the button row "Tisk", "Náhled", "Nový výběr", "Storno".
//
// A derived window builds its own boxes (an LV window the header of
// buildLvHeader()), calls buildSections() with its captions, grids and
// places, fills the grids and calls sectionsFilled(); it answers the four
// virtual functions. Link double-clicks and the column
// search (a right click on a caption) are wired here; linkDoubleClicked()
// is called only while the data the window was filled from are still loaded
// (a link of a window that outlived a change of territory or versions is
// answered with kOknoJinehoKU; the window's own link boxes ask
// linksCurrent(), which says the same). The search text of the column
// search lasts as long as the window, across every fill.
//
// A window that calls growWithWindow() can be made larger than designed:
// its frames, grids and button row follow its size ("Storno" at the grids'
// right edge), and it never becomes narrower than the buttons of its frames
// need, so no caption of theirs is cut.
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "platform/column_search.h"
#include "platform/grid_model.h"
#include "platform/qt/window_helpers.h"
#include "platform/text_measurer.h"
#include "results/section_grids.h"
#include "results/window_context.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velan::platform {
class GridView;
}

namespace velan::results {

// Places of the section window's parts, twips.
struct SectionPlaces {
  double choiceLeft = 240, choiceTop = 440, choiceWidth = 11400, choiceHeight = 600;  // "Zobrazení"
  double printTop = 1060;                                                          // "Tisk" below it
  double gridLeft = 240, gridTop = 1920;
  double buttonTop = 0, buttonHeight = 375;
  double tiskLeft = 240, tiskWidth = 1452;
  double nahledLeft = 2520, nahledWidth = 1212;
  double vyberLeft = 3852, vyberWidth = 1215;
  double stornoLeft = 10080, stornoWidth = 1572;
};

// The font of the LV windows and their grids, and the captions of their
// section choice and print choice (index 0 unused).
inline const platform::FontSpec kLvFont{"MS Sans Serif", 8.0};
extern const std::vector<const char*> kLvOptions;
extern const std::vector<const char*> kLvChecks;
// The places of an LV window's parts from its designed layout.
SectionPlaces lvSectionPlaces(const SectionLayout& layout);

// A read-only header box; a link box is painted in the link colour.
QLineEdit* headerBox(QWidget* parent);
// A box's text, shown from its beginning.
void setBoxText(QLineEdit* box, const std::string& text);
// The width (pixels) a box needs to show its text whole.
int boxWidthFor(const QLineEdit* box);
void paintLinkBox(QLineEdit* box, bool link);

class SectionWindow : public QWidget, public EmptyAnswer {
  Q_OBJECT
 public:
  ~SectionWindow() override;

  // Window slot (1..20) of a drill-down instance, 0 for the menu's one.
  int intFrmIndex = 0;

  int sections() const { return static_cast<int>(views_.size()) - 1; }
  int shownSection() const { return shown_; }
  // intTiskOddilu: element k (1..checks) is the state of check box k.
  const std::vector<int>& printChoice() const { return tisk_; }
  // Section s is printed: "Vše" or its own box (box s + 1).
  bool sectionPrinted(int s) const;

  QRadioButton* option(int k) const { return options_.at(k); }
  QCheckBox* check(int k) const { return checks_.at(k); }
  platform::GridView* view(int k) const { return views_.at(k); }
  QPushButton* cmdTisk() const { return cmdTisk_; }
  QPushButton* cmdNahled() const { return cmdNahled_; }
  QPushButton* cmdVyber() const { return cmdVyber_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }
  QGroupBox* choiceFrame() const { return frameChoice_; }
  QGroupBox* printFrame() const { return framePrint_; }
  platform::ColumnSearch& columnSearch() { return search_; }

  // The header of an LV window (after buildLvHeader): the LV box's text,
  // the title of the shown section, and the boxes and labels by their
  // control names in window order (Okres, KatUzTxt, Obec, ListVlast unless
  // it is hidden, LVText).
  std::string listVlast() const;
  std::string lvText() const;
  std::vector<std::pair<std::string, std::string>> shownTexts() const;
  // Double-clicks on the territory box (the parcel statistics) and on the
  // LV box (the summary of the LV it holds), for the targets that open and
  // while the data the window was filled from are loaded.
  void katUzDoubleClicked();
  void listVlastDoubleClicked();
  const WindowContext& context() const { return ctx_; }
  // True while the loaded data are those the grids were filled from.
  bool dataCurrent() const { return stamp_.current(); }
  // The same for a link about to be followed: false after the message
  // kOknoJinehoKU.
  bool linksCurrent();

 protected:
  SectionWindow(WindowContext ctx, const platform::FontSpec& font, QWidget* parent);

  // The section choice, the print choice, the views and the buttons.
  // `options` and `checks` are the captions from index 1 (index 0 unused);
  // `grids` the section grids from index 1.
  void buildSections(const std::vector<const char*>& options, const std::vector<const char*>& checks,
                     const std::vector<platform::GridModel*>& grids, const SectionPlaces& places);
  // Shows section k (1..sections()); a freshly filled grid shows its first
  // rows. Nothing is shown before the first fill.
  void showSection(int k);
  // The grids hold new rows from the data loaded now. A window that grows
  // with its size widens to show their texts whole, at most to its screen's
  // width (never narrower than it is).
  void sectionsFilled();
  // The header boxes of an LV window as designed: "Okres:", "Kat. území:"
  // (in the link colour when the parcel statistics open), "Obec:" and "List
  // vlastnictví: " (in the link colour when the LV summary opens, empty
  // until setListVlast), and the label of the shown section's title.
  void buildLvHeader(const HeaderTexts& header, const LinkTargets& links);
  // The district, territory and municipality boxes show these texts.
  void showLvHeader(const HeaderTexts& header);
  // A window over the whole territory: the LV box and its label hidden, the
  // section's title moved to `titleTop` (twips).
  void hideLvBox(double titleTop);
  void setListVlast(const std::string& lv);
  void setLvText(const std::string& title);
  // Moves "Storno" (its left edge in twips).
  void placeStorno(double left);
  void placeGrid(int k, double width, double height);
  // From now on the window may grow from its designed inner size (twips):
  // the frames widen with it, the grids fill it down to the button row,
  // the buttons keep to its bottom and "Storno" to the grids' right edge.
  void growWithWindow(double designedWidth, double designedHeight);
  // The grids' columns take the room their boxes have (less a scroll bar),
  // now and after every change of the window's size.
  void fitGridsToWindow(SectionGrids& grids);
  void resizeEvent(QResizeEvent* e) override;

  // A click on the section choice's button k; shows the section.
  virtual void chooseSection(int k) { showSection(k); }
  virtual void linkDoubleClicked(int k, int row, int col) = 0;
  virtual void print() = 0;
  virtual void preview() = 0;
  virtual void newChoice() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

  WindowContext ctx_;
  DataStamp stamp_;
  const platform::TwipsLayout tw_;
  const platform::FontSpec font_;
  SectionPlaces places_;

 private:
  void checkClicked(int k);
  void widenToGrids();
  // The frames, grids and buttons for the window's present size.
  void layoutSections();
  // Twips from the frame's left edge to the right end of its last button.
  double frameRowWidth(const QGroupBox* frame) const;

  platform::ColumnSearch search_;
  std::vector<QRadioButton*> options_;
  std::vector<QCheckBox*> checks_;
  std::vector<platform::GridView*> views_;
  std::vector<int> tisk_;
  std::vector<bool> fresh_;
  QPushButton* cmdTisk_ = nullptr;
  QPushButton* cmdNahled_ = nullptr;
  QPushButton* cmdVyber_ = nullptr;
  QPushButton* cmdStorno_ = nullptr;
  QGroupBox* frameChoice_ = nullptr;
  QGroupBox* framePrint_ = nullptr;
  bool growing_ = false;
  double designedWidth_ = 0, designedHeight_ = 0;
  QLineEdit* okres_ = nullptr;
  QLineEdit* katUz_ = nullptr;
  QLineEdit* obec_ = nullptr;
  QLineEdit* listVlast_ = nullptr;
  QLabel* listVlastLabel_ = nullptr;
  QLabel* lvText_ = nullptr;
  SectionGrids* fitted_ = nullptr;
  LinkTargets headerLinks_;
  int shown_ = 0;
  bool filled_ = false;
};

}  // namespace velan::results
