#pragma once
// The territory picker frmnKU, without widgets: the list of territories
// (name, code, ordinal, municipality code), the three boxes, their keys, the
// type-ahead on the name, the search by code or ordinal, and "O.K."/"Storno".
// The window (main/frmn_ku.h) only shows this state and passes the
// user's keys and clicks in. The picker lives for the whole run: the list,
// its order and the boxes keep their contents between uses.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/places.h"
#include "store/table.h"
#include "store/territory.h"
#include "store/text_utils.h"

namespace velan::ui {

class TerritoryPicker {
 public:
  struct Item {
    std::string name;     // display name
    std::string code;     // territory code (sub-item 1)
    std::string ordinal;  // ordinal in matTabKU (sub-item 2)
    std::string obec;     // municipality code (sub-item 3, no column)
  };
  enum class Column { Name, Code, Ordinal };
  enum class Key { Enter, Tab, Delete, Backspace, Other };
  enum class Box { None, Name, Code, Ordinal };

  // initKU: fills the list and matSeznamKU (fields 0 code, 1 ordinal, 2
  // display name; rows 0..n-1) from matTabKU (rows 1..n: 0 municipality,
  // 1 code, 2 ordinal, 3 name); names put through UpravNazevKU.
  void initKU(const store::Table& matTabKU, store::Table& matSeznamKU,
              std::string_view malaSlova = store::kMalaSlova);

  // The list in its display order.
  const std::vector<Item>& items() const { return items_; }
  int selected() const { return selected_; }  // index into items(), -1 for none
  // The user selects an item (a click, an arrow key having moved).
  void select(int index);
  // A click on a column caption: sorts ascending as text by that column.
  void sortBy(Column c);
  Column sortColumn() const { return sortColumn_; }

  // The three boxes.
  std::string nazevKU;
  std::string identKU;
  std::string PorcisKU;

  // Name box. Key press of a typed character (type-ahead): `leftOfCaret` is
  // the box's text left of the caret before the character goes in; '\r'
  // (Enter) is let through. For '\b' (Backspace) `leftOfCaret` is what
  // remains left of the caret once the Backspace has deleted. The first
  // item whose name begins with the search text is highlighted and the code
  // and ordinal boxes follow it (never those of the territory before); none:
  // a beep, the code and ordinal boxes are emptied and no item is
  // highlighted. A Backspace that leaves nothing empties the code and
  // ordinal boxes. The window enters the character into the box itself.
  void nameKeyPress(std::string_view leftOfCaret, char32_t ch);
  // Enter or Tab: the three boxes from the highlighted item; Delete or
  // Backspace: the code and ordinal boxes emptied.
  void nameKeyDown(Key k);
  // Code box: the key filter (digits and Backspace); false when the key is
  // refused (with a beep) and must not go into the box.
  bool codeKeyPress(char32_t ch);
  void codeKeyDown(Key k);
  // Ordinal box (no key filter).
  void ordinalKeyDown(Key k);
  // Any key in the list: copies the item selected when the key goes down.
  void listKeyDown();
  // A double-click on an item: it is selected and copied into the boxes.
  void listDoubleClick(int index);
  // The user highlights an item in the list (a click, an arrow key): it is
  // copied into the boxes too, so that "O.K." takes the territory the list
  // shows highlighted, not the one the boxes held before.
  void listHighlight(int index) { listDoubleClick(index); }

  // FndNazevKU: the first item whose code, ordinal or municipality code
  // equals the text; found: selected and `name` gets its name; otherwise a
  // beep and `name` is emptied.
  bool FndNazevKU(std::string_view text, std::string& name);

  // "O.K.": the territory the boxes hold (name, code and ordinal of an item
  // of the list), or else the highlighted item when the boxes do not
  // contradict it (the name box holds the beginning of its name, letter case
  // aside; the code and ordinal boxes hold its own or are empty), or else
  // the item whose code or ordinal is typed, the other boxes empty or not
  // contradicting it (namedByBoxes; Enter not pressed), becomes
  // the chosen territory (ordinal with three digits); the boxes get its
  // name, code and ordinal and the result is true (the window hides). Otherwise a beep,
  // `message` says why (okMessage; of a territory the list lacks that the
  // store names now, typed by its name, code or ordinal,
  // addedAfterStartUpWords()), the focus goes to the name box, false.
  bool ok(store::TerritoryState& st);
  // Why "O.K." took nothing: no territory given, or the one the boxes name
  // is not in the list (its texts quoted).
  static std::string okMessage(const std::string& name, const std::string& code, const std::string& ordinal);
  // "Storno": a territory chosen before stays chosen; else none is.
  void storno(store::TerritoryState& st);

  // The store whose territories the list shows (set by the start-up): a
  // territory typed that the list lacks but the store names now was added by
  // an import after the list was read, and "O.K." says so
  // (addedAfterStartUpWords()).
  std::shared_ptr<const store::Places> places;

  // Where the window should put the focus after the last call (None: leave it).
  Box focusRequest = Box::None;
  // The message the window should show after the last call (empty: none).
  std::string message;
  // Set when the selection moved and should be scrolled into view.
  bool scrollRequest = false;

 private:
  void fillBoxesFromSelected();
  // Enter/Tab: search the box's text and fill the boxes; Delete/Backspace:
  // empty the two other boxes.
  void boxKeyDown(Key k, const std::string& searched, std::string& other1, std::string& other2);
  int findItem(const std::string& code, const std::string& ordinal, const std::string& name) const;
  // Whether the boxes name the territory of this code, ordinal and display
  // name: its code and ordinal are those the boxes hold and its name begins
  // with what the name box holds (letter case aside), each box that is
  // empty taken as any.
  bool boxesName(const std::string& code, const std::string& ordinal, const std::string& name) const;
  // The item of the list that the boxes name (boxesName), given its code or
  // its ordinal; -1 for none.
  int namedByBoxes() const;
  // The code of the territory that the boxes name, where the list lacks it
  // and the store names it now (added after the list was read): the first of
  // the store's territories that the boxes name (boxesName).
  std::optional<std::int64_t> addedAfterStartUp() const;

  std::vector<Item> items_;
  int selected_ = -1;
  Column sortColumn_ = Column::Name;
  bool sorted_ = false;
  std::string obec_;  // remembered municipality code
  std::string malaSlova_{store::kMalaSlova};  // of initKU, for names read since
};

}  // namespace velan::ui
