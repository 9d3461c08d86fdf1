#pragma once
// The chosen and the loaded territory: its identity, the version mode, the
// version ids, the text of the status bar, and the switch that makes a
// territory current and loads its version(s) into table sets 1 and 2.
//
// Status bar texts (panel 3 of the main window):
//   "Katastrální území: nevybráno"            nothing chosen
//   "Katastrální území: " + name              picked, name of at most 11 characters
//   "KÚ: " + name                             picked, longer name
//   "KÚ: " + name + " " + DD.MM.YY            one version loaded
//   "KÚ: " + name + " " + DD.MM.YY + "  " + DD.MM.YY   two versions
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/catalogue.h"
#include "store/loader.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

inline constexpr std::string_view kNoTerritoryStatus = "Katastrální území: nevybráno";

struct TerritoryState {
  // Version mode, set by the three commands of the choice.
  bool blnPoslVerze = true;   // newest version
  bool blnDveVerze = false;   // two versions

  // Chosen territory (the picker sets it; an empty ordinal means none).
  std::string strVybrNazevKU;
  std::string strVybrKodKU;      // six digits
  std::string strVybrPoradiKU;   // ordinal in matTabKU, three digits
  std::string strVybrKodObceKU;  // municipality code

  // Loaded territory.
  std::string strNazevKU;
  std::int64_t lngKodKU = 0;
  int intIndexObce = 0;  // row of matOkresObec that holds the municipality

  // Version ids (yymmdd; empty for an undated version).
  std::string strVerze1;
  std::string strVerze2;
  // The two versions of the two-version dialog as DD.MM.YY (both empty when
  // it was cancelled); the comparison windows read them.
  std::string strVybrVerze1;
  std::string strVybrVerze2;

  // Code of the territory whose version strVerze1 is loaded in set 1
  // ("" when none).
  std::string strKodNactenehoKU;

  // Panel 3 of the status bar.
  std::string panel3{kNoTerritoryStatus};

  // Grows with every load into the table sets, and when a choice or a
  // switch ends with no territory chosen (the sets stay as they were, but
  // nothing may reach them then); a failed load that puts the territory
  // before back leaves it. A window filled from other data can tell.
  std::uint64_t loadGeneration = 0;

  bool territoryChosen() const { return !strVybrPoradiKU.empty(); }
  // The code of the territory that queries reach: the one loaded in set 1
  // while a territory is chosen, "" while none is (a cancelled switch
  // leaves the tables loaded before, which nothing may reach then).
  std::string currentTerritoryCode() const { return territoryChosen() ? strKodNactenehoKU : std::string(); }
  void forgetChosen() {
    strVybrNazevKU.clear();
    strVybrPoradiKU.clear();
  }
};

// The check of every command on the chosen territory, and of a result
// window's "Nový výběr": false after the message "Není vybráno katastrální
// území." when none is chosen (also after a cancelled switch, whose tables
// stay loaded).
bool territoryCheck(const TerritoryState& st, platform::Dialogs& dialogs);

// Status texts.
std::string statusPicked(const std::string& name);
std::string statusOneVersion(const std::string& name, const std::string& verze1);
std::string statusTwoVersions(const std::string& name, const std::string& verze1, const std::string& verze2);

// Report dates of a version id (d.m.20yy).
std::string DatumVerze(const TerritoryState& st);
std::string DatumPoslVerze(const std::string& strPoslVerze);

// The version dialogs as the switch uses them (shown modally). Each is
// false, shown not at all, when the territory's versions cannot be read
// (readTerritory: a link in place of its folder or of a version file, a
// folder the user may not read or enter), after the message of a territory
// that cannot be loaded (loadFailedText with the reason); the territory
// loaded before is then put back, as after a version that cannot be loaded.
class VersionDialogs {
 public:
  virtual ~VersionDialogs() = default;
  // One dated version of st.strVybrKodKU: sets st.strVerze1; on "Storno"
  // empties it and the chosen territory.
  virtual bool chooseDatedVersion(TerritoryState& st) = 0;
  // Two versions: sets st.strVybrVerze1 and st.strVybrVerze2 (DD.MM.YY),
  // both empty when cancelled.
  virtual bool chooseTwoVersions(TerritoryState& st) = 0;
};

// What the switch works on.
struct TerritoryContext {
  TerritoryState& state;
  TableSet& sada1;
  TableSet& sada2;
  const Table& matTabKU;   // territories: 0 municipality, 1 code, 2 ordinal, 3 name
  Table& matOkresObec;     // municipalities (rows 1..n), row 0 the current district
  const Table& matOkresy;  // districts
  StoreSite site;
  platform::Dialogs& dialogs;
  VersionDialogs& versionDialogs;
  // Called whenever panel 3 changes (optional).
  std::function<void(const std::string&)> showStatus;
  // Hourglass on (true) and off (false) around the loading (optional).
  std::function<void(bool)> busy;

  void setStatus(const std::string& text) const;
};

// The row of a territory code in matTabKU (rows from 1); 0 when it has none.
int territoryRow(const Table& matTabKU, std::int64_t code);
// Makes the territory of a row of matTabKU the chosen one, as the territory
// list names it: strVybrNazevKU, strVybrKodKU (six digits), strVybrPoradiKU
// (the row, three digits) and strVybrKodObceKU.
void chooseTerritoryRow(TerritoryState& st, const Table& matTabKU, int row);

// The message of a version that cannot be loaded: "Katastrální území " +
// code + " nelze načíst (verze DD.MM.YY)." + line break + the reason.
std::string loadFailedText(const std::string& code, const std::string& version, const std::string& detail);

// What the choice says of a territory whose folder holds no version at all
// (a deletion took its last one): "Katastrální území " + code + " nemá v
// databázi žádnou verzi." + line break + how to have it again (its export
// added again).
std::string noVersionText(const std::string& code);
// What to do with a version of a territory that is not whole (yymmdd
// `versionId`): delete it by its date, then add that date's export again,
// each said by its menu command.
std::string damagedVersionAdvice(const std::string& code, const std::string& versionId);
// `said` of such a version followed by damagedVersionAdvice on a line of its
// own; `said` alone for the undated version, which no date names.
std::string withDamagedVersionAdvice(const std::string& said, const std::string& code, const std::string& versionId);

// Why the territory `code`, read as `t` (readTerritory), has no version to
// open: its newest version is not whole (what is left of it, with
// damagedVersionAdvice), its folder does not exist ("Katastrální území " +
// code + " neexistuje."), or it holds none (noVersionText).
std::string noVersionToOpenText(const std::string& code, const TerritoryVersions& t);

// The newer versions that the choice passed over because they are not
// whole: what the load says of each (loadFailedText), line by line, and
// their ids.
struct PassedOver {
  std::string said;
  std::vector<std::string> ids;
  void add(const std::string& text, const std::string& id);
};

// Newest version of the chosen territory into strVerze1 (Found). A missing
// territory folder is reported ("Katastrální území " + code + "
// neexistuje."), and a version that the version list "VerzeKU.txt" names
// for the territory but whose query file is gone as a version that cannot
// be loaded (loadFailedText); these, and a folder without a version
// (noVersionText; one whose versions are none of them whole says what is
// left of its newest one, with damagedVersionAdvice), give None. A territory that cannot be read (readTerritory: a symbolic link in
// place of its folder or of a version file, a folder the user may not read
// or enter) is reported as a territory that cannot be loaded, with why,
// and gives Unreadable. Unless Found, the chosen territory is emptied.
//
// The newest version is the newest whole one: a version is whole when the
// windows' load accepts it. One that the version list names and of which
// only a part is left (its section index without its query file) is
// passed over where the territory has a whole version; the choice then
// takes the newest whole one, and `passed` (when given) gets the version
// passed over and what the load says of it (loadFailedText). `older` (when given)
// gets the territory's other whole versions, newest first: what the load
// takes where the chosen one does not load (ObtainAndLoadVersions).
enum class NewestChoice { Found, None, Unreadable };
NewestChoice VyberPoslVerzi(TerritoryState& st, const platform::Location& dataFolder, platform::Dialogs& dialogs,
                            PassedOver* passed = nullptr, std::vector<std::string>* older = nullptr);

// The municipality of the chosen territory: intIndexObce := its row of
// matOkresObec; with `setDistrict` row 0 gets its district. Nothing changes
// when the municipality is not found.
void NajdiObecKU(const TerritoryContext& ctx, bool setDistrict);

// The loaded territory as it was before a choice or a switch began: what a
// load that fails puts back.
struct LoadedTerritory {
  TerritoryState state;
  std::vector<std::string> districtRow;  // row 0 of matOkresObec
  static LoadedTerritory of(const TerritoryContext& ctx);
  // Puts the state (the version mode too, when a territory was loaded) and
  // the district row back and shows the status again.
  void restore(const TerritoryContext& ctx) const;
};

// Obtains the version(s) by the mode (dialogs or the newest version), shows
// them in the status bar and loads them into set 1 (and set 2). A newest
// version passed over for an older whole one is said with the one loaded
// ("Načtena je nejnovější celá verze DD.MM.YY.") and with what to do with
// it (damagedVersionAdvice); so is a version the load refuses as not whole
// (TableError) where none older is taken instead. False when
// the user cancelled or the territory has no version (then no territory is
// chosen and the status reads "Katastrální území: nevybráno"), or when the
// territory or a version cannot be read (reported with loadFailedText; the
// territory loaded before stays, with its sets and status, as `before`
// holds it).
bool ObtainAndLoadVersions(const TerritoryContext& ctx, const LoadedTerritory& before);

// Makes the territory in strVybrNazevKU/strVybrKodKU/strVybrPoradiKU
// current in the chosen version mode and loads it; no window is closed.
// The mode stays as it is. True when the territory is loaded; otherwise as
// ObtainAndLoadVersions.
bool PrepniKU(const TerritoryContext& ctx);

}  // namespace velan::store
