#include "store/store_damage.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_messages.h"
#include "platform/resolve.h"
#include "store/codelists.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::store {

namespace {

// Whether a right that the user lacks (to the file, or to a folder on the
// way) keeps the file from being read.
bool rightMissing(const platform::Location& file) {
  const platform::Place place = platform::placeOf(file);
  int error = place.error;
  if (error == 0 && ::faccessat(place.at, place.name.c_str(), R_OK, AT_EACCESS) != 0) error = errno;
  return error == EACCES || error == EPERM;
}

// Whether the system refuses to open the file for a want of its own (too
// many files open, no memory), not for anything the store holds.
bool systemRefuses(const platform::Location& file) {
  const platform::Place place = platform::placeOf(file);
  int error = place.error;
  if (error == 0) {
    const int fd = ::openat(place.at, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    else error = errno;
  }
  return error == EMFILE || error == ENFILE || error == ENOMEM;
}

StoreDamage damage(StoreDamage::Kind kind, std::string text) { return {kind, std::move(text)}; }

// Damage found because the store holds territories: where none was read,
// followed by those that could not be, and why.
StoreDamage besideTerritories(const StandingTerritories& t, const std::string& text) {
  return damage(StoreDamage::Kind::Damaged, text + (t.read ? std::string() : leftOutText(t.unread)));
}

// What a file that cannot be read says: a missing right, the system's own
// want, or damage.
StoreDamage unreadable(const platform::Location& file, const std::string& text) {
  return damage(rightMissing(file)    ? StoreDamage::Kind::Unreadable
                : systemRefuses(file) ? StoreDamage::Kind::Refused
                                      : StoreDamage::Kind::Damaged,
                text);
}

StoreDamage emptiedCodeList(const StandingTerritories& t, const platform::Location& list) {
  return besideTerritories(t, damagedCodeListText(list.path(), "je prázdný, ačkoli databáze obsahuje katastrální území"));
}

constexpr std::pair<std::string_view, CodeListFile> kCodeLists[] = {{kCodeListFileName, CodeListFile::Installed},
                                                                     {kImportedCodeListFileName, CodeListFile::Imported}};

StoreDamage missingCodeList(const platform::Location& dataFolder, const StandingTerritories& territories) {
  if (!territories.stand()) return {};
  for (const auto& [name, whose] : kCodeLists) {
    const platform::Location list = dataFilePath(dataFolder, name);
    if (platform::nothingAt(list)) return besideTerritories(territories, platform::missingFileText(list));
  }
  return {};
}

StoreDamage damagedTables(const platform::Location& dataFolder, const StandingTerritories& territories,
                          const platform::Location* emptied) {
  const bool holdsTerritories = territories.stand();
  using namespace table_no;
  for (int number : {KATUZE, OKRESY, OBCE, TYPRAV, CASOBC}) {
    const platform::Location file = commonTablePath(dataFolder, number);
    // A link in place of the table's folder is never followed, nor taken
    // for a table that is missing.
    if (auto link = territoryLinkText(file.parent_path())) return damage(StoreDamage::Kind::Link, *link);
    // A missing table in a folder without territories is a fresh install
    // (no database); beside territories every import has written it. An
    // entry that is no file is damage.
    if (platform::nothingAt(file) && !holdsTerritories) continue;
    if (!platform::fileExists(file))
      return platform::nothingAt(file) ? besideTerritories(territories, platform::missingFileText(file))
                                       : damage(StoreDamage::Kind::Damaged, platform::missingFileText(file));
    Table table;
    try {
      // An exchange file may have no parts of municipalities: their table
      // may be empty.
      if (readTableFile(file, table) || !holdsTerritories || number == CASOBC) continue;
    } catch (const TableError& e) {
      return unreadable(file, e.what());
    }
    return besideTerritories(
        territories, damagedTableText(file, "neobsahuje žádné záznamy, ačkoli databáze obsahuje katastrální území"));
  }
  // Beside territories every import has written its code lists: the
  // windows would show codes where their names stand.
  if (emptied && holdsTerritories) return emptiedCodeList(territories, *emptied);
  return {};
}

}  // namespace

StandingTerritories standingTerritories(const platform::Location& dataFolder) {
  StandingTerritories t;
  for (const std::string& name : territoryFolders(dataFolder)) {
    // Placed: what stands and can be read is asked here, not whether each
    // version loads (the start-up reads no version whole).
    const TerritoryVersions v = readTerritory(dataFolder, name, true, VersionCheck::Placed);
    if (!v.leftOut.empty()) {
      t.unread.push_back({name, v.leftOut});
    } else if (std::any_of(v.files.begin(), v.files.end(),
                           [](const std::string& file) { return queryFileVersion(file).has_value(); })) {
      t.read = true;
      t.unread.clear();
      break;
    }
  }
  return t;
}

StandingStore standingStore(const platform::Location& dataFolder) {
  int error = 0;
  const std::vector<std::string> names = territoryFolders(dataFolder, &error);
  if (error != 0) return {true, std::nullopt};
  bool tables = false;
  for (int number = table_no::TYPRAV; number <= table_no::OKRESY; ++number)
    tables = tables || !platform::nothingAt(commonTablePath(dataFolder, number));
  return {tables || !names.empty(), names.size()};
}

StoreDamage damagedCommonTable(const platform::Location& dataFolder, const platform::Location* emptiedCodeList) {
  return damagedTables(dataFolder, standingTerritories(dataFolder), emptiedCodeList);
}

StoreDamage codeListsMissing(const platform::Location& dataFolder) {
  return missingCodeList(dataFolder, standingTerritories(dataFolder));
}

StoreDamage damagedBeforeImport(const platform::Location& dataFolder) {
  const StandingTerritories territories = standingTerritories(dataFolder);
  if (territories.stand()) {
    // Every import has written its code lists beside its territories; one
    // merged into lists that could not be read would hold only its own.
    if (StoreDamage missing = missingCodeList(dataFolder, territories)) return missing;
    for (const auto& [name, whose] : kCodeLists) {
      const platform::Location list = dataFilePath(dataFolder, name);
      if (!platform::fileExists(list)) return damage(StoreDamage::Kind::Damaged, platform::missingFileText(list));
      CodeListCollection lists;
      try {
        NactiCiselniky(list, lists, whose);
      } catch (const CodeListError& e) {
        return unreadable(list, e.what());
      }
      struct stat status {};
      if (lists.empty() && platform::statusOf(list, status) && status.st_size == 0)
        return emptiedCodeList(territories, list);
    }
  }
  return damagedTables(dataFolder, territories, nullptr);
}

}  // namespace velan::store
