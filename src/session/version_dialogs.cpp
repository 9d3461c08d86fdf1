#include "session/version_dialogs.h"

#include <optional>

#include "platform/beep.h"
#include "store/catalogue.h"

namespace velan::ui {

namespace {
// The dated versions of the chosen territory, ascending, as every command
// that goes over a territory's versions reads them; nullopt, said, when
// the territory cannot be read. Where there are none to offer, `none` gets
// why, as the newest version's choice says it: the territory's folder does
// not exist, none of its versions is whole (what is left of the newest one,
// and what to do with it), or it holds none (a deletion took the last one);
// nothing where it holds an undated version only.
std::optional<std::vector<std::string>> readVersions(const store::TerritoryState& st,
                                                     const platform::Location& dataFolder,
                                                     platform::Dialogs& dialogs, std::string& none) {
  store::TerritoryVersions t;
  const std::string& code = st.strVybrKodKU;
  // Placed: the load of the version picked judges it and says what it
  // refuses; the dialog does not read every version whole.
  if (!code.empty()) t = store::readTerritory(dataFolder, code, true, store::VersionCheck::Placed);
  if (!t.leftOut.empty()) {
    dialogs.message(store::loadFailedText(code, {}, t.leftOut));
    return std::nullopt;
  }
  none.clear();
  if (!t.folder.isOpen() || (t.ids.empty() && (!t.incomplete.empty() || !t.undated)))
    none = store::noVersionToOpenText(code, t);
  return std::move(t.ids);
}
}  // namespace

bool VersionPick::loadVersions(store::TerritoryState& st, const platform::Location& dataFolder,
                               platform::Dialogs& dialogs) {
  intTypVerze = 1;
  items_.clear();
  selected_ = -1;
  txtVerze.clear();
  std::string none;
  const auto ids = readVersions(st, dataFolder, dialogs, none);
  if (!ids) {
    st.forgetChosen();
    return false;
  }
  if (!none.empty()) {
    dialogs.message(none);
    st.forgetChosen();
    return true;
  }
  // Dated versions, oldest first; an undated file names no date and is not
  // offered.
  for (const std::string& id : *ids) items_.push_back({store::versionText(id), id});
  return true;
}

void VersionPick::loadParcels(const std::string& strZadHodn) {
  intTypVerze = 0;
  items_.clear();
  selected_ = -1;
  txtVerze.clear();
  strVybrHodn.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = strZadHodn.find(' ', start);
    items_.push_back({strZadHodn.substr(start, end == std::string::npos ? std::string::npos : end - start), {}});
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void VersionPick::select(int index) {
  if (index >= 0 && index < static_cast<int>(items_.size())) selected_ = index;
}

void VersionPick::listKeyDown() {
  if (selected_ >= 0) txtVerze = items_[selected_].text;
}

void VersionPick::take(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  select(index);
  listKeyDown();
}

bool VersionPick::ok(store::TerritoryState& st) {
  focusBoxRequest = false;
  if (intTypVerze == 0) {
    if (txtVerze.empty()) {
      platform::beep();
      focusBoxRequest = true;
      return false;
    }
    strVybrHodn = txtVerze;
    return true;
  }
  // Only a listed version can be loaded: a typed text must name one.
  for (const auto& it : items_)
    if (!txtVerze.empty() && (it.text == txtVerze || it.id == store::versionIdFromText(txtVerze))) {
      st.strVerze1 = it.id;
      return true;
    }
  platform::beep();
  focusBoxRequest = true;
  return false;
}

void VersionPick::storno(store::TerritoryState& st) {
  if (intTypVerze == 0) {
    strVybrHodn.clear();
    return;
  }
  st.forgetChosen();
  st.strVerze1.clear();
}

bool TwoVersionPick::load(store::TerritoryState& st, const platform::Location& dataFolder,
                          platform::Dialogs& dialogs) {
  items_.clear();
  selectedLeft = selectedRight = -1;
  // The loaded version is offered as version 1 only for the same territory.
  const bool same = !st.strVerze1.empty() && st.strKodNactenehoKU == st.strVybrKodKU;
  strVybrVerze1_ = same ? store::versionText(st.strVerze1) : std::string();
  strVybrVerze2_.clear();
  std::string none;
  const auto ids = readVersions(st, dataFolder, dialogs, none);
  if (!ids) {
    strVybrVerze1_.clear();
    return false;
  }
  if (!none.empty()) dialogs.message(none);
  for (auto it = ids->rbegin(); it != ids->rend(); ++it) items_.push_back({store::versionText(*it), *it});
  // A preset that names no version of the list is no choice.
  bool listed = false;
  for (const auto& it : items_) listed = listed || it.text == strVybrVerze1_;
  if (!listed) strVybrVerze1_.clear();
  return true;
}

void TwoVersionPick::leftEnter() {
  if (selectedLeft >= 0 && selectedLeft < static_cast<int>(items_.size()))
    strVybrVerze1_ = items_[selectedLeft].text;
}

void TwoVersionPick::rightEnter() {
  if (selectedRight >= 0 && selectedRight < static_cast<int>(items_.size()))
    strVybrVerze2_ = items_[selectedRight].text;
}

void TwoVersionPick::takeLeft(int index) {
  selectedLeft = index;
  leftEnter();
}

void TwoVersionPick::takeRight(int index) {
  selectedRight = index;
  rightEnter();
}

bool TwoVersionPick::ok(store::TerritoryState& st, platform::Dialogs& dialogs) {
  if (!strVybrVerze1_.empty() && !strVybrVerze2_.empty() && strVybrVerze1_ != strVybrVerze2_) {
    st.strVybrVerze1 = strVybrVerze1_;
    st.strVybrVerze2 = strVybrVerze2_;
    return true;
  }
  if (!strVybrVerze1_.empty() && strVybrVerze1_ == strVybrVerze2_)
    dialogs.message("Nemohou být vybrány stejné verze.");
  else
    dialogs.message("Musí být zadány obě verze.");
  return false;
}

void TwoVersionPick::storno(store::TerritoryState& st) {
  strVybrVerze1_.clear();
  strVybrVerze2_.clear();
  st.strVybrVerze1.clear();
  st.strVybrVerze2.clear();
}

}  // namespace velan::ui
