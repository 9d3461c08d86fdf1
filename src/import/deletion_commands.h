#pragma once
// The four maintenance commands below the import commands of the menu
// "Databáze KN", without any window: writing the list of all versions
// ("Vytvoření seznamu verzí") and deleting old versions by the marked list, by
// a count of newest versions to keep, and by chosen dates (the state of the
// dialog "Rušení verzí"). They show their questions and messages through the
// dialog interface; the wait pointer is on only while files are listed or
// deleted.
//
// Each command reaches the store's data folder afresh through the folders
// the session holds open, as the start-up does (store::Places::data():
// through links of the user's or root's own only), and does every file call
// through the folder it then holds; a data folder that another user
// replaced by a link of theirs is refused in the start-up's words and
// nothing is touched. The deletions hold the import
// lock of the data root while they run, so that no import copies the store
// meanwhile and puts back what they deleted; while another run holds it
// they say what that run does and change nothing. A deletion says what it could not delete and
// why (the file, the missing right, whose the folder is), beside what it
// deleted; then what follows in a territory: a date chosen that stays as
// its newest whole version, the version it opens at after its newest went
// (or that it has none, and to add that date's export again), a territory
// whose folder is gone taken out of the version list and the tables over
// all territories; then what it left (versions not whole, with what to do
// about them), and the tables or the version list it could not write.
// "Rušení starých verzí (ponechání ...)" says how many versions the
// territories kept.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/places.h"

namespace velan::import {

namespace fs = std::filesystem;

struct MaintenanceEnvironment {
  // The folders the session holds open: the data root (its import lock)
  // and, through it, the store's data folder.
  std::shared_ptr<const store::Places> places;
  platform::Dialogs& dialogs;
  std::function<void(bool)> hourglass;  // optional
};

// How a command ended: cancelled (a "No", an empty answer), done, nothing
// to do, or refused (by the file system, the import lock, a wrong answer, a
// failure), its message shown.
enum class MaintenanceOutcome { Cancelled, Done, Nothing, Refused };

// The one name of the command that writes the list, in the menu and on its
// dialog.
inline constexpr const char* kSeznamVerziTitle = "Vytvoření seznamu verzí";
// The command that deletes the versions marked in the list, as the menu
// names it.
inline constexpr const char* kRusPodleSeznamuTitle = "Rušení starých verzí  podle seznamu";

// "OK" of the dialog "Vytvoření seznamu verzí": order 1 by code, 2 by name.
// Reports "Soubor <data folder>/SeznamKU.txt vytvořen." and what to do with
// it (mark the versions to delete, then the deletion command), or the
// failure. A territory that the list lacks because it could not be read is
// named with why ("Nepřečteno: ...", store::leftOutText), and the command
// counts as refused. The list is read and written under the import lock of
// the data root, in the data folder reached afresh then; while another run
// holds the lock, nothing is written and the failure says what that run
// does (importLockRefusal).
MaintenanceOutcome vytvorSeznamVerzi(const MaintenanceEnvironment& env, int order);
// The message after the list was written.
std::string seznamVytvorenText(const fs::path& dataFolder);
// "Rušení starých verzí  podle seznamu" (kRusPodleSeznamuTitle).
MaintenanceOutcome rusPodleSeznamu(const MaintenanceEnvironment& env);
// "Rušení starých verzí (ponechání zvoleného počtu nejnovějších verzí)":
// asks the count, checks it, asks for confirmation, deletes.
MaintenanceOutcome rusAzNaPocet(const MaintenanceEnvironment& env);

inline constexpr std::string_view kOldVersionsTitle = "Rušení starých verzí";

// The state of the dialog "Rušení verzí": all versions of the store (newest
// first) on the left, the chosen ones on the right.
class VersionDeletionChoice {
 public:
  struct Row {
    std::string date;  // DD.MM.YY
    std::string key;   // left: the id; right: the choice counter
  };
  // Lists every version id of the store; false when the data folder cannot
  // be reached (the message shown), the lists then empty. The versions that
  // are not whole (offered, to be deleted) and the territories whose
  // versions could not be read (not offered: "Seznam verzí není úplný: ...")
  // are named first, each on a line "Nepřečteno: ...".
  bool load(const MaintenanceEnvironment& env);
  const std::vector<Row>& versions() const { return versions_; }
  const std::vector<Row>& chosen() const { return chosen_; }
  // Enter on a row of the left list: copies its date to the right unless it
  // is there already or is the store's newest whole version (the date of a
  // version that is not whole is copied, also where it is that of the
  // store's newest whole version). True when copied.
  bool choose(std::size_t row);
  // Enter on a row of the right list: removes the first row with its key.
  void unchoose(std::size_t row);
  // The chosen ids joined by ";", in list order.
  std::string chosenIds() const;
  // "OK": asks, deletes on Yes and reports (Cancelled: the user said No).
  MaintenanceOutcome confirm(const MaintenanceEnvironment& env) const;

 private:
  std::vector<Row> versions_, chosen_;
  std::string newest_;
  int counter_ = 0;
};

}  // namespace velan::import
