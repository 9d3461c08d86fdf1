#pragma once
// The two import commands of the menu "Databáze KN", without any window:
//
//  - newDatabase ("Založení nové databáze KN"): every territory of one VFK
//    file becomes the new database;
//  - addTerritories ("Přidání (oprava) katastrálních území"): the territories
//    of one file are added to the database or replace their versions, the
//    user deciding for each territory whose version is not newer.
//
// Both run the four phases (reading, territory split, writing the versions,
// bringing them into the store), append to the protocol "prot.lst" of the
// program folder, and show their questions and messages through the dialog
// interface. The caller shows the progress (a window or nothing), shows the
// elapsed time and ends the program after a run that started its phases.
//
// The store is never half-written: the new state of the data folder is built
// in a staging folder beside it (store/staged_store.h) and swapped in once it
// is complete, the version list with it. A run that fails or is stopped at
// any point leaves the data folder as it was; a failure says so.
//
// Folders: phases 1 to 3 work in a folder of the run's own in the user's
// "pom" folder (store/work_folders.h: the user's runs on other databases
// share "pom", never a run's folder), except a new database outside server
// mode, which is written straight into the staging folder. In server mode
// (the data root is not the program folder) the results are copied into the
// staging folder on the data root, and the program folder's "data" folder
// receives the new "VerzeKU.txt". The run's work folder and the staging
// folder are each made by the run where nothing stands under its name,
// private while the run works, and reached only through its descriptor
// (platform::HeldFolder).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace velan::store {
class Places;
}

namespace velan::import {

namespace fs = std::filesystem;

class Progress;

struct ImportEnvironment {
  fs::path programFolder;  // vCestaProgramu
  fs::path root;           // strCestaKoren: the store is root/"data"
  platform::Dialogs& dialogs;
  Progress& progress;
  // Optional hooks of the user interface.
  std::function<void()> showProgress;     // the progress window appears (after the file is chosen)
  std::function<void(bool)> hourglass;    // wait pointer on/off
  std::function<void(long)> showTime;     // ZobrazCas, before the closing message
  // The current date as the protocol heading shows it; default d.m.yyyy.
  std::function<std::string()> today;
  // The progress window goes, before the run's last message.
  std::function<void()> hideProgress;
  // The folders the program holds open (the protocol "prot.lst" and the
  // work folders in "pom" lie among the user's own: store::Places); without
  // them, the run opens them from the two paths.
  std::shared_ptr<const store::Places> places = nullptr;
};

enum class ImportOutcome {
  NotStarted,  // cancelled or refused before phase 1: the program goes on, the store is untouched
  Failed,      // a phase failed: its message was shown; the store is as it was
  Done,        // the store holds the new data; the closing message was shown
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::NotStarted;
  long seconds = 0;     // elapsed time, whole seconds
  std::string message;  // the last message shown (closing message or failure)
  // Seconds of each phase, in order ("fáze 1" ... "fáze 4").
  std::vector<std::pair<std::string, double>> phaseTimes;
  std::vector<std::string> territories;  // codes of the territories stored (decision above 0)
};

// Where a database stands in the data folder (store::standingStore: what
// the folder holds, whether or not the start-up could read it), the user
// first confirms that all data go, told how many territories. `file`: the
// chosen file; empty = ask with the file dialog.
ImportResult newDatabase(const ImportEnvironment& env, const fs::path& file = {});
// Refused, the store unchanged, where the store it would write over cannot
// be read whole (store::damagedBeforeImport), judged under the import lock.
ImportResult addTerritories(const ImportEnvironment& env, const fs::path& file = {});

// ZobrazCas: hh:mm:ss, each at least two digits (3725 -> "01:02:05").
std::string timeText(long seconds);
// "konec importu dat" + line break + "čas importu = " + N + " sec".
std::string closingMessage(long seconds);

}  // namespace velan::import
