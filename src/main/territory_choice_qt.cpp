#include "main/territory_choice_qt.h"

#include <QApplication>

#include "main/frm_katastr.h"
#include "main/frmn_ku.h"
#include "main/frm_verze.h"
#include "main/frm_vyber_verze.h"
#include "main/navigator.h"
#include "platform/qt/window_helpers.h"
#include "store/catalogue.h"
#include "store/places.h"

namespace velan::ui {

QtChoiceDialogs::QtChoiceDialogs(TerritoryPicker& picker, platform::Dialogs& dialogs,
                                 std::shared_ptr<const store::Places> places, QWidget* parent)
    : picker_(picker), dialogs_(dialogs), places_(std::move(places)), parent_(parent) {}

void QtChoiceDialogs::pickTerritory(store::TerritoryState& st) {
  FrmnKU window(picker_, st, dialogs_, parent_);
  window.exec();
}

namespace {
// The versions a version dialog offers, read by `load(dataFolder, said)` in
// one state of the store (store::Places::readStore, the store reached afresh
// as every command reaches it): false after its message where the territory
// cannot be read. A list read while an import swapped the store is read
// again, whatever it holds: the state swapped away is emptied file by file,
// and a list of what is left of it is of no state. Where the store cannot
// be reached, the dialog is not shown and the choice is forgotten after the
// message (nullopt); where imports kept swapping it, the territory loaded
// before stays (false).
template <class Load>
std::optional<bool> offered(const store::Places& places, platform::Dialogs& dialogs, store::TerritoryState& st,
                            Load&& load) {
  const store::TerritoryState chosen = st;
  try {
    return places.readStore(
        dialogs,
        [&](const platform::Folder& data, platform::Dialogs& said) {
          st = chosen;
          return load(data.here(), said);
        },
        store::kReadAgainWhereSwapped);
  } catch (const store::StoreBusy& e) {
    dialogs.message(e.what());
    return false;
  } catch (const platform::FileError& e) {
    dialogs.message(e.what());
    st.forgetChosen();
    st.strVerze1.clear();
    st.strVybrVerze1.clear();
    st.strVybrVerze2.clear();
    return std::nullopt;
  }
}
}  // namespace

bool QtChoiceDialogs::chooseDatedVersion(store::TerritoryState& st) {
  VersionPick pick;
  const auto loaded = offered(*places_, dialogs_, st,
                              [&](const platform::Location& data, platform::Dialogs& said) {
                                return pick.loadVersions(st, data, said);
                              });
  if (!loaded) return true;
  if (!*loaded) return false;
  FrmVerze window(pick, st, parent_);
  window.exec();
  return true;
}

bool QtChoiceDialogs::chooseTwoVersions(store::TerritoryState& st) {
  TwoVersionPick pick;
  const auto loaded = offered(*places_, dialogs_, st,
                              [&](const platform::Location& data, platform::Dialogs& said) {
                                return pick.load(st, data, said);
                              });
  if (!loaded) return true;
  if (!*loaded) return false;
  FrmVyberVerze window(pick, st, dialogs_, parent_);
  window.exec();
  return true;
}

namespace {

// Runs `action` over the session's territory context with the windows of
// the choice.
template <class Action>
void withContext(FrmKatastr& w, Action action) {
  Session& s = w.session();
  QtChoiceDialogs dialogs(s.frmnKU, w.dialogs(), s.places, &w);
  const store::TerritoryContext ctx{s,
                                    s.sada1,
                                    s.sada2,
                                    s.matTabKU,
                                    s.matOkresObec,
                                    s.matOkresy,
                                    {s.vCestaProgramu, std::filesystem::path(s.strCestaKoren), s.places},
                                    w.dialogs(),
                                    dialogs,
                                    [&w](const std::string& text) { w.setStatusTerritory(text); },
                                    platform::waitCursorSwitch()};
  action(ctx, dialogs);
}

}  // namespace

void wireTerritoryChoice(FrmKatastr& w) {
  const std::pair<const char*, VersionMode> commands[] = {
      {"mnuJednaVerze", VersionMode::Newest}, {"mnuCasovaVerze", VersionMode::Dated}, {"mnuDveCasoveVerze", VersionMode::Two}};
  for (const auto& [name, mode] : commands)
    w.setCommand(name, [&w, mode = mode] {
      w.setTimeMenuEnabled(mode == VersionMode::Two);
      withContext(w, [&w, mode](const store::TerritoryContext& ctx, QtChoiceDialogs& dialogs) {
        VyberKUVerze(ctx, w.session().okna, dialogs, mode);
      });
      // (A load that failed put the territory before back with its mode.)
      w.setTimeMenuEnabled(w.session().blnDveVerze);
      // (The choice closes the windows over all territories; any window
      // that survives it and follows the territory follows it now.)
      w.navigator().followTerritory();
    });
}

void addTerritoryHooks(StartupHooks& hooks) {
  hooks.initKU = [](Session& s) {
    // The small words of territory names as start-up set them.
    std::string malaSlova;
    for (std::size_t i = 0; i < s.strMalaSlova.size(); ++i) malaSlova += (i ? "," : "") + s.strMalaSlova[i];
    s.frmnKU.initKU(s.matTabKU, s.matSeznamKU, malaSlova);
    s.frmnKU.places = s.places;
  };
  hooks.najdiPoslVerzi = [](const platform::Location& file) { return store::NajdiPoslVerzi(file); };
}

}  // namespace velan::ui
