#pragma once
// The version dialogs without widgets.
//
// VersionPick (frmVerze): one item out of a one-column list: a dated version
// of the chosen territory (mode 1) or one parcel number out of several
// (mode 0, the parcel pick of the LV windows).
// TwoVersionPick (frmVyberVerze): two different versions of the chosen
// territory for the comparisons.
// The windows (main/frm_verze.h, main/frm_vyber_verze.h) show this state and pass the user's
// keys and clicks in; every show builds the lists anew.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/territory.h"

namespace velan::ui {

// One list item: the shown text and, for versions, the id.
struct PickItem {
  std::string text;
  std::string id;
};

class VersionPick {
 public:
  // Mode 1: the versions of the chosen territory, oldest first. A missing
  // territory folder, one without a version (store::noVersionText) and one
  // none of whose versions is whole (what is left of the newest, with
  // store::damagedVersionAdvice) are reported and empty the chosen
  // territory; the list stays empty. False, the dialog not to be shown,
  // when the territory cannot be read (store::readTerritory), after the
  // message of a territory that cannot be loaded (store::loadFailedText
  // with the reason).
  bool loadVersions(store::TerritoryState& st, const platform::Location& dataFolder, platform::Dialogs& dialogs);
  // Mode 0: the parcel numbers of `strZadHodn`, split at single blanks.
  void loadParcels(const std::string& strZadHodn);

  int intTypVerze = 1;
  // "Výběr verze" / "Výběr parcely" and the column caption.
  std::string caption() const { return intTypVerze == 0 ? "Výběr parcely" : "Výběr verze"; }
  std::string columnCaption() const { return intTypVerze == 0 ? "Číslo parcely" : "Datum vytvoření"; }

  const std::vector<PickItem>& items() const { return items_; }
  int selected() const { return selected_; }
  void select(int index);

  std::string txtVerze;  // the box (the user may type into it)

  // Any key in the list: copies the selected item's text into the box.
  void listKeyDown();
  // The user highlights an item (a click, an arrow key, a double-click): it
  // is selected and its text copied into the box, so "OK" takes it.
  void take(int index);

  // "OK": false (beep, focus to the box) when the box is empty or, in mode
  // 1, names no listed version. Mode 0: strVybrHodn := the box. Mode 1:
  // st.strVerze1 := the id. True: the dialog closes.
  bool ok(store::TerritoryState& st);
  // "Storno" (and closing the window): mode 0 empties strVybrHodn; mode 1
  // empties st.strVerze1 and the chosen territory.
  void storno(store::TerritoryState& st);

  std::string strVybrHodn;   // mode 0 result
  bool focusBoxRequest = false;

 private:
  std::vector<PickItem> items_;
  int selected_ = -1;
};

class TwoVersionPick {
 public:
  // Presets version 1 with the loaded version when it is of the same
  // territory; lists the territory's versions newest first in both lists.
  // A territory without a version to list is reported as loadVersions()
  // reports it.
  // False, the dialog not to be shown, when the territory cannot be read,
  // said as VersionPick::loadVersions() says it.
  bool load(store::TerritoryState& st, const platform::Location& dataFolder, platform::Dialogs& dialogs);

  static constexpr const char* kCaption = "Výběr časových horizontů";
  static constexpr const char* kLabel1 = "Výběr časových horizontů pro porovnání.";

  const std::vector<PickItem>& items() const { return items_; }  // both lists
  int selectedLeft = -1;
  int selectedRight = -1;

  // Label2 and Label3: the chosen versions.
  const std::string& label2() const { return strVybrVerze1_; }
  const std::string& label3() const { return strVybrVerze2_; }

  // Enter in the left / right list: takes the selected item.
  void leftEnter();
  void rightEnter();
  // The user highlights an item of the left / right list (a click, an arrow
  // key, a double-click): it is selected and taken, so "OK" takes it.
  void takeLeft(int index);
  void takeRight(int index);

  // "OK": two different versions close the dialog (true) and hand them to
  // st.strVybrVerze1/2; otherwise the message "Nemohou být vybrány stejné
  // verze." or "Musí být zadány obě verze." and false.
  bool ok(store::TerritoryState& st, platform::Dialogs& dialogs);
  // "Storno" and the close box: both versions empty.
  void storno(store::TerritoryState& st);

 private:
  std::vector<PickItem> items_;
  std::string strVybrVerze1_;
  std::string strVybrVerze2_;
};

}  // namespace velan::ui
