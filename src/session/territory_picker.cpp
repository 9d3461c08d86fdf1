/*
 * Keeps the territory picker's state apart from its window. initKU builds the item list and
 * matSeznamKU from matTabKU; the key and click handlers move the selection and fill the three
 * boxes from it; ok() settles the boxes on one item and writes it into the TerritoryState. The
 * selection is an index into items_, so sortBy and FndNazevKU find the selected item again by its
 * code, ordinal and name after reordering. A territory the list lacks is looked up afresh in the
 * store through territoriesNow, and only to word the refusal message.
 */
#include "session/territory_picker.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/beep.h"
#include "platform/text.h"
#include "platform/values.h"
#include "session/territory_choice.h"
#include "store/columns.h"
#include "store/text_utils.h"

namespace velan::ui {

namespace {
using KU = store::col::TabKU;
using L = store::col::SeznamKU;
}  // namespace

// Resets the selection and sort state. matTabKU rows start at 1 while matSeznamKU rows start at 0,
// so record j lands in row j-1. For a table with 3 records, n is 3, rows 0..2 are filled and n - 1
// = 2 is passed to dimension. With no records, max gives n = 0 and matSeznamKU stays a fresh empty
// table.
void TerritoryPicker::initKU(const store::Table& matTabKU, store::Table& matSeznamKU, std::string_view malaSlova) {
  items_.clear();
  selected_ = -1;
  sorted_ = false;
  malaSlova_ = malaSlova;
  const int n = std::max(0, matTabKU.lastRecord());
  matSeznamKU = store::Table();
  if (n > 0) matSeznamKU.dimension(L::kCount - 1, n - 1);
  for (int j = 1; j <= n; ++j) {
    Item it;
    it.name = matTabKU.get(KU::NAZEV, j);
    store::UpravNazevKU(it.name, malaSlova);
    it.code = matTabKU.get(KU::KOD, j);
    it.ordinal = matTabKU.get(KU::PORADI, j);
    it.obec = matTabKU.get(KU::OBEC, j);
    matSeznamKU.at(L::KOD, j - 1) = it.code;
    matSeznamKU.at(L::PORADI, j - 1) = it.ordinal;
    matSeznamKU.at(L::NAZEV, j - 1) = it.name;
    items_.push_back(std::move(it));
  }
}

void TerritoryPicker::select(int index) {
  if (index >= 0 && index < static_cast<int>(items_.size())) selected_ = index;
}

// The selected item is copied by value before sorting, because the sort moves items and the old
// index would then point at another one. The stable sort keeps items with equal keys in their
// former order. Keys compare as plain text, so the code "100" sorts before "99".
void TerritoryPicker::sortBy(Column c) {
  auto key = [c](const Item& it) -> const std::string& {
    return c == Column::Name ? it.name : c == Column::Ordinal ? it.ordinal : it.code;
  };
  const Item* current = selected_ >= 0 ? &items_[selected_] : nullptr;
  const Item keep = current ? *current : Item();
  std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
  if (current) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].code == keep.code && items_[i].ordinal == keep.ordinal && items_[i].name == keep.name) {
        selected_ = static_cast<int>(i);
        break;
      }
  }
  sortColumn_ = c;
  sorted_ = true;
}

// With nothing selected the boxes keep what was typed.
void TerritoryPicker::fillBoxesFromSelected() {
  if (selected_ < 0) return;
  const Item& it = items_[selected_];
  nazevKU = it.name;
  identKU = it.code;
  PorcisKU = it.ordinal;
  obec_ = it.obec;
}

namespace {

// Whether `name` begins with `search`, letter case aside.
bool beginsWith(const std::string& name, std::string_view search) {
  // Takes as many characters of the name as the search has, then compares both upper-cased.
  return platform::toUpper(platform::leftChars(name, platform::charCount(search))) == platform::toUpper(search);
}

}  // namespace

// The search text is what lies left of the caret plus the typed character. For example, "Br"
// followed by 'n' searches "Brn", which matches the first item, in display order, whose name
// begins with "BRN" once upper-cased.
void TerritoryPicker::nameKeyPress(std::string_view leftOfCaret, char32_t ch) {
  if (ch == U'\r' || ch == U'\n') return;
  std::string search(leftOfCaret);
  if (ch != U'\b') platform::utf8Append(search, ch);
  if (search.empty()) {  // Backspace left nothing to search for
    identKU.clear();
    PorcisKU.clear();
    return;
  }
  // The first match in the current display order wins, so a sort by code or ordinal changes which
  // item the type-ahead finds.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (beginsWith(items_[i].name, search)) {
      // The boxes follow the highlighted item; the name box keeps what was
      // typed.
      selected_ = static_cast<int>(i);
      identKU = items_[i].code;
      PorcisKU = items_[i].ordinal;
      obec_ = items_[i].obec;
      scrollRequest = true;
      return;
    }
  }
  platform::beep();
  identKU.clear();
  PorcisKU.clear();
  // No name begins with what was typed: no item stays highlighted.
  selected_ = -1;
}

void TerritoryPicker::nameKeyDown(Key k) {
  if (k == Key::Enter || k == Key::Tab) {
    fillBoxesFromSelected();
  } else if (k == Key::Delete || k == Key::Backspace) {
    identKU.clear();
    PorcisKU.clear();
  }
}

bool TerritoryPicker::codeKeyPress(char32_t ch) {
  return store::FiltrKlavesy(static_cast<int>(ch), "0123456789", -1) != 0;
}

// The name that FndNazevKU returns is discarded; only its selection matters. When the search fails
// the selection is unchanged, so the boxes are refilled from the item selected before.
void TerritoryPicker::boxKeyDown(Key k, const std::string& searched, std::string& other1, std::string& other2) {
  if (k == Key::Enter || k == Key::Tab) {
    std::string name;
    FndNazevKU(searched, name);
    fillBoxesFromSelected();
  } else if (k == Key::Delete || k == Key::Backspace) {
    other1.clear();
    other2.clear();
  }
}

void TerritoryPicker::codeKeyDown(Key k) { boxKeyDown(k, identKU, nazevKU, PorcisKU); }

void TerritoryPicker::ordinalKeyDown(Key k) { boxKeyDown(k, PorcisKU, identKU, nazevKU); }

void TerritoryPicker::listKeyDown() { fillBoxesFromSelected(); }

void TerritoryPicker::listDoubleClick(int index) {
  select(index);
  fillBoxesFromSelected();
}

// The text must equal a code, an ordinal or a municipality code exactly. When the list is sorted
// by another column it is first re-sorted by name, and the found item is then located again by
// value because indices moved. If several items match, the inner loop keeps the last one.
bool TerritoryPicker::FndNazevKU(std::string_view text, std::string& name) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.code == text || it.ordinal == text || it.obec == text) {
      const Item found = it;
      if (sorted_ && sortColumn_ != Column::Name) sortBy(Column::Name);
      for (std::size_t k = 0; k < items_.size(); ++k)
        if (items_[k].code == found.code && items_[k].ordinal == found.ordinal && items_[k].name == found.name)
          selected_ = static_cast<int>(k);
      sortColumn_ = Column::Name;
      scrollRequest = true;
      name = found.name;
      return true;
    }
  }
  platform::beep();
  name.clear();
  return false;
}

// Code and name must match as text. The ordinal may match as text or as a number, so the box "5"
// finds the ordinal "005".
int TerritoryPicker::findItem(const std::string& code, const std::string& ordinal, const std::string& name) const {
  const auto wanted = platform::toLong(ordinal);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.code != code || it.name != name) continue;
    const auto own = platform::toLong(it.ordinal);
    if (it.ordinal == ordinal || (wanted && own && *wanted == *own)) return static_cast<int>(i);
  }
  return -1;
}

// An empty box accepts any value. A box that is not empty but does not parse as a number names
// nothing. For example, identKU "600016" with the other boxes empty names only items whose code
// reads as 600016.
bool TerritoryPicker::boxesName(const std::string& code, const std::string& ordinal, const std::string& name) const {
  const auto boxCode = platform::toLong(identKU), boxOrdinal = platform::toLong(PorcisKU);
  if ((!identKU.empty() && (!boxCode || platform::toLong(code) != boxCode)) ||
      (!PorcisKU.empty() && (!boxOrdinal || platform::toLong(ordinal) != boxOrdinal)))
    return false;
  return nazevKU.empty() || beginsWith(name, nazevKU);
}

// Needs a code or an ordinal; a name alone is handled by the highlighted-item step in ok().
int TerritoryPicker::namedByBoxes() const {
  if (identKU.empty() && PorcisKU.empty()) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (boxesName(items_[i].code, items_[i].ordinal, items_[i].name)) return static_cast<int>(i);
  return -1;
}

// Reads the store again on every call. Names go through UpravNazevKU with malaSlova_ so they
// compare as the list's names do. A store row is skipped when its code does not parse or when the
// list already holds that code numerically.
std::optional<std::int64_t> TerritoryPicker::addedAfterStartUp() const {
  if (nazevKU.empty() && identKU.empty() && PorcisKU.empty()) return std::nullopt;
  const std::optional<store::Table> now = territoriesNow(places.get());
  if (!now) return std::nullopt;
  for (int row = 1; row <= now->lastRecord(); ++row) {
    const auto itsCode = platform::toLong(now->get(KU::KOD, row));
    std::string name = now->get(KU::NAZEV, row);
    store::UpravNazevKU(name, malaSlova_);
    if (!itsCode || !boxesName(now->get(KU::KOD, row), now->get(KU::PORADI, row), name)) continue;
    // A territory of the list is not one added since.
    if (std::any_of(items_.begin(), items_.end(), [&](const Item& it) { return platform::toLong(it.code) == itsCode; }))
      continue;
    return itsCode;
  }
  return std::nullopt;
}

// Joins the texts that are not empty with ", ": the name "X", an empty code and the ordinal "12"
// give "X, 12".
std::string TerritoryPicker::okMessage(const std::string& name, const std::string& code, const std::string& ordinal) {
  const std::string how = "Vyberte je v seznamu, nebo zadejte začátek jeho názvu, jeho kód nebo pořadové číslo.";
  std::string given;
  for (const std::string* t : {&name, &code, &ordinal})
    if (!t->empty()) given += (given.empty() ? "" : ", ") + *t;
  if (given.empty()) return "Není vybráno katastrální území.\r\n" + how;
  return "Katastrální území „" + given + "“ v seznamu není.\r\n" + how;
}

// Tries three ways in order: an exact match on all three boxes, then the highlighted item if the
// boxes do not contradict it, then namedByBoxes. On failure a territory added after start-up
// replaces the general message.
bool TerritoryPicker::ok(store::TerritoryState& st) {
  focusRequest = Box::None;
  message.clear();
  int index = nazevKU.empty() || identKU.empty() || PorcisKU.empty() ? -1 : findItem(identKU, PorcisKU, nazevKU);
  // The highlighted item when the boxes follow it: a name typed in part,
  // its code and ordinal or none.
  if (index < 0 && selected_ >= 0 && !nazevKU.empty()) {
    const Item& it = items_[static_cast<std::size_t>(selected_)];
    const bool follows = (identKU.empty() || identKU == it.code) && (PorcisKU.empty() || PorcisKU == it.ordinal);
    if (follows && beginsWith(it.name, nazevKU)) index = selected_;
  }
  // A territory of the list typed by its code or ordinal (its name, where
  // given, begun): the boxes name it, Enter or not.
  if (index < 0) index = namedByBoxes();
  if (index < 0) {
    platform::beep();
    message = okMessage(nazevKU, identKU, PorcisKU);
    if (const std::optional<std::int64_t> added = addedAfterStartUp()) message = addedAfterStartUpWords(*added);
    focusRequest = Box::Name;
    return false;
  }
  const Item& it = items_[index];
  nazevKU = it.name;
  identKU = it.code;
  PorcisKU = it.ordinal;
  st.strVybrNazevKU = nazevKU;
  st.strVybrKodKU = identKU;
  // The ordinal is written zero-padded to three digits: "5" becomes "005", and an ordinal that
  // does not parse becomes "000".
  const auto ordinal = platform::toLong(PorcisKU);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", ordinal ? static_cast<int>(*ordinal) : 0);
  st.strVybrPoradiKU = buf;
  st.strVybrKodObceKU = it.obec;
  obec_ = it.obec;
  return true;
}

// Clears the choice only when no complete earlier choice (ordinal and name) is held.
void TerritoryPicker::storno(store::TerritoryState& st) {
  if (st.strVybrPoradiKU.empty() || st.strVybrNazevKU.empty()) st.forgetChosen();
}

}  // namespace velan::ui
