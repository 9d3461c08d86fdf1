#pragma once
// Start-up of the program without any widget: settings, the checks of the
// program folder, "cesty.dat", the data root and the data folder with their
// messages, the code lists and, when a database exists, the territory,
// district and municipality tables and the right types. The main window
// shows itself, calls runStartup and then sets its menus and status bar from
// the outcome.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "session/session.h"
#include "platform/dialogs.h"
#include "store/store_damage.h"

namespace velan::ui {

enum class StartupOutcome {
  Database,    // a database exists: the full menu
  NoDatabase,  // only "Databáze KN" -> "Založení nové databáze KN", "Pomocné funkce" and "Konec"
  Fatal,       // a start-up message was shown; the program ends, nothing was written
};

// Places where later parts of the program join the start-up.
struct StartupHooks {
  // Fills the territory picker's list from session.matTabKU (with a database).
  std::function<void(Session&)> initKU;
  // The newest version id listed in a "VerzeKU.txt" (its path): empty when
  // the file is missing, "000000" when it lists nothing.
  std::function<std::string(const platform::Location&)> najdiPoslVerzi;
  // The hourglass pointer: on (true) once the code lists are loaded, off
  // (false) at the end of the start-up.
  std::function<void(bool)> hourglass;
};

// Sets the program-wide settings and lists to their start values: the flags,
// the link colour, the platform code, the academic titles, the parcel-number
// prefixes, the small words of territory names, no territory loaded.
void setStartValues(Session& s);

// True when a file can be created in the folder (`TestZapisu`). The test file
// has no name where the file system allows (O_TMPFILE); elsewhere it has a
// fresh, unique name (kProbePrefix + six characters), is created only when
// no file of that name exists, and is removed again; no other file is
// touched.
inline constexpr std::string_view kProbePrefix = ".velan-zapis-";
bool TestZapisu(const std::filesystem::path& folder);
// Removes the named test files that a run stopped between making and
// removing them left in the folder: those of the probe's exact name, of the
// effective user's own and older than one minute (several instances share
// one data root in server mode); one already gone is no error.
void removeStaleProbes(const std::filesystem::path& folder);
// Removes the unfinished copies that a stopped run left in the local cache
// "data/tmp" of the program folder, in the program folder and in its "data"
// folder (the version list copied there), once they are an hour old: only
// the program's own temporary files (platform::isTempFileName, regular
// files of the effective user's own), never another "*.tmp~".
void removeStaleCacheCopies(const store::Places& places);

// Tests: called with the path of "cesty.dat" once it and every link on the
// way to the file it stands for are checked, just before it is opened.
// Returns the previous observer.
using ConfigurationObserver = void (*)(const std::filesystem::path&);
ConfigurationObserver setConfigurationObserver(ConfigurationObserver observer);

// Message texts of the start-up (M1 to M4); line breaks are "\r\n".
std::string messageNotWritable(const std::string& folder);           // M1, the program's title
// What is wrong with the data root `root` that the first line `line` of
// "cesty.dat" names, where it is not there to be written: no line, nothing
// there, no folder there ("Datový adresář X, který uvádí soubor cesty.dat,
// neexistuje." ...); empty when it is a folder.
std::string dataRootProblem(const std::string& root, std::string_view line);
std::string messageNoCesty(const std::string& programFolder);        // M2, the program's title
std::string messageNoDataFolder(const std::string& strCestaKoren);   // M3, title kStartupErrorTitle
std::string messageNoCodeLists(const std::string& strCestaData);     // M4, title kStartupErrorTitle
std::string messageVersionListUnreadable(const std::string& reason);  // title kStartupErrorTitle; start-up goes on
// "Datum nejnovější verze nelze uvést: seznam verzí <list> <state>." and
// that the next import writes the list again: what the windows over all
// territories say instead of a date when the newest version cannot be
// read from the version list (state "neexistuje", "neuvádí žádnou verzi",
// "nelze přečíst", "je poškozen: " and why for a list cut short:
// store::VersionListCut).
std::string messageNewestDateUnknown(const std::filesystem::path& list, const std::string& state);
// "Seznam verzí <list> nesouhlasí s adresáři katastrálních území:" and
// each disagreement on a line of its own (at most ten), that the windows
// over all territories may show other versions' rows of those territories,
// and what brings the list and those rows in line (a deletion, an import):
// title kStartupErrorTitle; said by the start-up, which goes on, and by
// those windows at every opening.
std::string messageVersionListDisagrees(const std::filesystem::path& list,
                                        const std::vector<std::string>& disagreements);
// The store's newest version as its version list in `dataFolder` gives it
// (`najdiPoslVerzi` reads the list): the version, or what the windows say
// instead of a date (messageNewestDateUnknown), and why the list could not
// be read (`failure`, said once by the start-up).
// Where the list was read but the territory folders hold a newer whole
// version than it names for a territory, or a territory it lacks, or it
// names a version that the territory's folder does not hold whole, or a
// territory whose folder is gone, `disagrees` says where they disagree
// (messageVersionListDisagrees), and the version is the date of the rows
// the tables over all territories hold: the import and the deletions
// write them with the list, so the newest version the list names, or the
// newest whole version of a territory folder it lacks. A folder whose files
// name the version its line names and none newer is taken as the list
// says; the others are read whole (store::VersionCheck::Loaded).
struct NewestVersion {
  std::string version, unknown, failure, disagrees;
};
NewestVersion newestVersionIn(const platform::Location& dataFolder,
                              const std::function<std::string(const platform::Location&)>& najdiPoslVerzi);
// The same of the open data folder `data`, its list read as every command
// reads it (store::NajdiPoslVerzi).
NewestVersion newestVersionOf(const platform::Folder& data);
// Session::strPoslVerze, Session::newestDateUnknown and
// Session::versionListDisagrees from it.
void takeNewestVersion(Session& s, const NewestVersion& newest);
// Shows Session::newestDateUnknown and Session::versionListDisagrees, when
// there are: called by the commands whose windows show the newest date (the
// windows over all territories), before they open them.
void sayNewestDateUnknown(const Session& s, platform::Dialogs& dialogs);
inline constexpr std::string_view kStartupErrorTitle = "Chyba VELAN";

// The data root of the first line of "cesty.dat": text up to the line break,
// nothing trimmed, "\" taken as "/", one trailing separator removed; a
// relative root is taken below the program folder; a UTF-8 byte-order mark
// at the start is dropped.
std::string dataRootFromLine(std::string_view firstLine, const std::filesystem::path& programFolder);

// The start-up checks and loads, in order. Shows M1 to M4 (and a message
// when a code-list file cannot be read) through `dialogs`; a fatal outcome
// leaves nothing written.
StartupOutcome runStartup(Session& s, const std::filesystem::path& programFolder, platform::Dialogs& dialogs,
                          const StartupHooks& hooks = {});

// The tables of territories, districts and municipalities that the
// start-up makes of the store's tables 18, 21 and 20 in `dataFolder`
// (Session::matTabKU, matOkresy, matOkresObec); one whose table is missing
// is empty. Throws store::TableError (Czech) when one of them is damaged.
struct TerritoryTables {
  store::Table matTabKU, matOkresy, matOkresObec;
};
TerritoryTables readTerritoryTables(const platform::Location& dataFolder);
// Reads them into the session (an existing database); false when one of
// them is damaged.
bool loadTerritoryTables(Session& s, const platform::Location& dataFolder);

// The start-up message of the damage of a common table that the program
// needs, or of the imported code lists emptied (`emptiedCodeList`, when
// given) beside territories, as store::damagedCommonTable judges it
// (messageOfDamage); empty when there is none.
std::string damagedCommonTable(const platform::Location& dataFolder,
                               const platform::Location* emptiedCodeList = nullptr);
// The start-up message of what keeps the store from being read: a link
// (messageLinkInDatabase), a missing right (messageUnreadableDatabase) or
// damage (messageDamagedDatabase); empty when there is none.
std::string messageOfDamage(const store::StoreDamage& damage);
// The start-up message of a link in the store (`link` says it).
std::string messageLinkInDatabase(const std::string& link);
// The start-up message of such damage, or of imported code lists
// ("cisel1.dat") that do not end as the import writes them
// (store::CodeListDamaged), or of code lists missing beside territories
// (title kStartupErrorTitle); the program then starts without a database.
// It advises the backup: founding the database anew is no remedy for what
// the program could not read.
std::string messageDamagedDatabase(const std::string& damage);
// The start-up message of a file of the store that a missing right keeps
// from being read (`reason` names the right and whose the entry is): the
// program starts without a database, and the right is what is to be asked
// for, not a backup.
std::string messageUnreadableDatabase(const std::string& reason);
// The start-up message of a file of the store that the system would not
// open for a want of its own (`reason`: too many files open, memory): the
// program starts without a database, which is not damaged.
std::string messageRefusedDatabase(const std::string& reason);

}  // namespace velan::ui
