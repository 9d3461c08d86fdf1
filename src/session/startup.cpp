#include "session/startup.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cerrno>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/links.h"
#include "platform/listing.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "platform/temp_names.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/codelists.h"
#include "store/columns.h"
#include "store/foreign_entries.h"
#include "store/parcel_keys.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/store_damage.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/text_utils.h"
#include "store/work_folders.h"

namespace velan::ui {

namespace fs = std::filesystem;
using platform::Dialogs;

namespace {

std::atomic<ConfigurationObserver> gConfigurationObserver{nullptr};

// The refusal of "cesty.dat" when it, or a link on the way to the file it
// stands for (`at`), belongs to another user.
std::string foreignConfigurationText(const fs::path& cesty, const fs::path& at, const struct stat& st) {
  return platform::foreignLinkText("Soubor", cesty, at, st,
                                   "Program čte soubor cesty.dat (i přes symbolický odkaz) jen tehdy, když patří "
                                   "uživateli, který program spouští, nebo správci systému (root).");
}

// The first line of "cesty.dat". The file may be a link (set up by whoever
// installed the program), but it and every link on the way to the file it
// stands for belong to the user or to root: another user who can write the
// program folder would otherwise lead the program to a data root of
// theirs, or to a private file of the user's, whose first line would show
// in a message. What is read is the file checked. It holds one line: a
// larger file, a pipe or a device in its place is refused, never read
// without end nor waited on. Throws FileError.
std::string readConfigurationLine(const fs::path& cesty) {
  const platform::Location file(cesty);
  const platform::LinkEnd end = platform::followOwnLinks(cesty);
  const struct stat& st = end.status;
  if (end.foreign || (end.error == 0 && st.st_mode != 0 && !platform::mayLeadTheProgram(st.st_uid)))
    throw platform::FileError(foreignConfigurationText(cesty, end.shown, st));
  if (end.error != 0 || st.st_mode == 0) throw platform::FileError(platform::missingFileText(file));
  if (!S_ISREG(st.st_mode)) throw platform::FileError(platform::missingFileText(file));
  if (const ConfigurationObserver observer = gConfigurationObserver.load()) observer(cesty);
  const int fd = platform::openForReading(file, platform::Links::Follow, 1 << 16);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
    ::close(fd);
    throw platform::FileError("Soubor " + cesty.string() + " byl během čtení nahrazen jiným souborem.");
  }
  const std::string text = platform::readOpened(fd, file);
  return text.substr(0, text.find_first_of("\r\n"));
}

// `folder` followed by one separator (the root "/" stays as it is).
std::string withSeparator(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// A folder as the messages show it: no trailing separator.
std::string shownFolder(const fs::path& p) {
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Text of a file name or a line of "cesty.dat" as UTF-8 (the file may be
// written in code page 1250).
std::string asUtf8(std::string_view bytes) {
  return platform::isValidUtf8(bytes) ? std::string(bytes) : platform::cp1250ToUtf8(bytes);
}

std::string toText(long v) { return std::to_string(v); }

}  // namespace

ConfigurationObserver setConfigurationObserver(ConfigurationObserver observer) {
  return gConfigurationObserver.exchange(observer);
}

void setStartValues(Session& s) {
  s.blnPoslVerze = true;
  s.blnDveVerze = false;
  // The plain row layout of the report writer.
  s.strPlatformaOS = "2";
  s.strPredponyParcel = platform::splitCopies(store::kPredponyParcel, ',');
  s.strMalaSlova = platform::splitCopies(store::kMalaSlova, ',');
  s.lngKodKU = 0;
  s.strNazevKU.clear();
}

bool TestZapisu(const fs::path& folder) {
  if (folder.empty() || !platform::folderExists(platform::Location(folder))) return false;
#ifdef O_TMPFILE
  // A file without a name: nothing is left behind, whenever the run ends.
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    return true;
  }
  if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
  // The file system cannot make such a file: a named one below.
#endif
  // mkstemp creates the file only when the name is new (O_EXCL), so no
  // existing file can be emptied or removed; a probe that another run's
  // start-up removed meanwhile is no error.
  std::string pattern = (folder / (std::string(kProbePrefix) + "XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(pattern.c_str());
  return true;
}

namespace {

// Removes the files of the folder that a stopped run of this program left:
// regular files of the effective user's own whose names `match` and that
// were last written before `age` ago, each removed relative to the folder's
// descriptor. A link, another user's file or a name the program does not
// make is never touched; a file already gone is no error.
void removeStale(const platform::Location& folder, bool (*match)(std::string_view), std::chrono::minutes age) {
  const std::time_t limit = std::time(nullptr) - std::chrono::duration_cast<std::chrono::seconds>(age).count();
  platform::removeOwnFiles(folder, [&](std::string_view name, const struct stat& status) {
    return match(name) && status.st_mtime < limit;
  });
}

// The name of a named probe: kProbePrefix and the six letters or digits
// that mkstemp() puts in.
bool isProbeName(std::string_view name) {
  if (!name.starts_with(kProbePrefix) || name.size() != kProbePrefix.size() + 6) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kProbePrefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void removeStaleProbes(const fs::path& folder) {
  removeStale(platform::Location(folder), isProbeName, std::chrono::minutes(1));
}

void removeStaleCacheCopies(const store::Places& places) {
  // A copy being made is written on without a pause; one an hour old was
  // left by a run that stopped. In the program folder only the folders that
  // are there are looked at; the user's own folders are reached as every
  // run reaches them (made private where they are missing).
  std::vector<platform::Location> folders;
  if (places.inProgramFolder()) {
    const platform::Location program = places.program().here();
    const platform::Location local = platform::resolveNoCase(program, store::kDataFolderName);
    folders = {platform::resolveNoCase(local, store::kCacheFolderName), program, local};
  } else {
    try {
      folders = {places.cache().here(), places.localData().here(), places.workHolder().here()};
    } catch (const platform::FileError&) {
      return;  // said when they are needed
    }
  }
  for (const platform::Location& folder : folders)
    removeStale(folder, platform::isTempFileName, std::chrono::minutes(60));
}

std::string messageNotWritable(const std::string& folder) {
  return "Do adresáře " + folder + " nelze zapisovat" + "\r\n" + "nastavte právo zápisu pro tohoto uživatele";
}

std::string dataRootProblem(const std::string& root, std::string_view line) {
  if (root.empty())
    return "Soubor cesty.dat neuvádí datový adresář: jeho první řádek je prázdný.\r\nNa první řádek souboru "
           "cesty.dat zapište celou cestu k datovému adresáři.";
  // A path that is not whole is taken from the program folder: the message
  // says what the line holds too.
  const std::string given = asUtf8(line.substr(0, 3) == "\xEF\xBB\xBF" ? line.substr(3) : line);
  const bool whole = !given.empty() && (given.front() == '/' || given.front() == '\\');
  const std::string named = "Datový adresář " + root + ", který uvádí soubor cesty.dat" +
                            (whole ? "" : " (jako „" + given + "“, vzhledem k adresáři programu)");
  if (fs::path(root).filename() == "..")
    return named + ": " + platform::kEndsInTwoDots +
           ".\r\nOpravte první řádek souboru cesty.dat: uveďte cestu k datovému adresáři bez „..“ na konci.";
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return named + ", neexistuje.\r\nOpravte první řádek souboru cesty.dat, nebo adresář založte.";
    return {};  // a right denied is said as the folder not to be written
  }
  if (!S_ISDIR(st.st_mode))
    return named + ", není adresář: je to " + platform::kindText(st.st_mode) +
           ".\r\nOpravte první řádek souboru cesty.dat.";
  return {};
}

std::string messageNoCesty(const std::string& programFolder) {
  return "V pracovním adresáři programu " + programFolder + "/" + " neexistuje soubor cesty.dat" + "\r\n" +
         "Vytvořte tento soubor nebo zopakujte instalaci programu na tomto počítači";
}

std::string messageNoDataFolder(const std::string& strCestaKoren) {
  return std::string("Není založen adresář DATA") + "\r\n" + "Zkopírujte tento adresář z instalačního CD do adresáře" +
         "\r\n" + withSeparator(strCestaKoren);
}

std::string messageNoCodeLists(const std::string& strCestaData) {
  return std::string("V adresáři DATA nejsou potřebné soubory") + "\r\n" +
         "Zkopírujte obsah adresáře DATA z instalačního CD do adresáře" + "\r\n" + strCestaData;
}

std::string messageVersionListUnreadable(const std::string& reason) {
  return "Seznam verzí VerzeKU.txt nelze přečíst: " + reason + "\r\n" +
         "Datum nejnovější verze nebude uvedeno; seznam obnoví příští import.";
}

std::string messageNewestDateUnknown(const fs::path& list, const std::string& state) {
  return "Datum nejnovější verze nelze uvést: seznam verzí " + list.string() + " " + state + ".\r\n" +
         "Seznam obnoví příští import.";
}

std::string messageVersionListDisagrees(const fs::path& list, const std::vector<std::string>& disagreements) {
  std::string said;
  for (std::size_t i = 0; i < disagreements.size() && i < 10; ++i) said += "\r\n" + disagreements[i];
  if (disagreements.size() > 10) said += "\r\n… a další (" + std::to_string(disagreements.size() - 10) + ").";
  return "Seznam verzí " + list.string() + " nesouhlasí s adresáři katastrálních území:" + said + "\r\n" +
         "Okna ze všech katastrálních území u nich nemusí ukazovat údaje verze, ve které se otevírají. Seznam i "
         "tyto údaje uvede do souladu s adresáři příští rušení verzí nebo import; katastrální území, jehož adresář "
         "neexistuje, ze seznamu vyřadí jen rušení verzí.";
}

namespace {

// Where the version list of the data folder and its territory folders
// disagree, the newest version is what was read, and `disagrees` says
// where: a folder whose newest whole version is newer than the list says,
// or that the list lacks; a version the list names that its folder does
// not hold whole, or a folder the list names that is gone. A folder whose
// files name the very version its line names and none newer agrees with
// the list and is not read; the others are read whole (each version as
// the windows' load reads it).
// The dated versions that the names of a territory folder's query files
// give: what the folder may hold at most.
std::set<std::string> versionsByName(const platform::Location& folder) {
  std::set<std::string> ids;
  for (const std::string& name : platform::listFiles(folder))
    if (const auto id = store::queryFileVersion(name); id && !id->empty()) ids.insert(*id);
  return ids;
}

// The session of a start-up that runs without the database.
void runWithoutDatabase(Session& s) {
  s.blnDatabaze = false;
  s.matOkresObec.dimension(3, 3);
}

void checkAgainstFolders(const platform::Location& dataFolder, const platform::Location& list, NewestVersion& newest) {
  store::VersionMap listed;
  try {
    store::CtiSznKU(dataFolder, listed);
  } catch (const std::exception&) {
    return;
  }
  // The date of the rows that the windows over all territories show: the
  // import and the deletions write the tables and the list together, so
  // the tables hold the rows of the versions the list names (and, of a
  // territory it lacks, those of its newest version, where a list cut
  // short lost its line).
  std::string ofRows = store::isVersionId(newest.version) ? newest.version : std::string();
  std::vector<std::string> disagreements;
  for (const std::string& code : store::territoryFolders(dataFolder)) {
    const auto entry = listed.find(code);
    if (entry != listed.end()) {
      const std::set<std::string> named = versionsByName(dataFolder / code);
      if (named.count(entry->second) && *named.rbegin() == entry->second) continue;
    }
    const store::TerritoryVersions t = store::readTerritory(dataFolder, code, true, store::VersionCheck::Loaded);
    if (!t.leftOut.empty()) continue;
    const std::string id = t.ids.empty() ? std::string() : t.ids.back();
    if (entry == listed.end()) {
      ofRows = std::max(ofRows, id);
      if (!id.empty())
        disagreements.push_back("katastrální území " + code + " v seznamu chybí, jeho nejnovější verze je " +
                                store::versionText(id) + ";");
    } else if (entry->second < id) {
      disagreements.push_back("katastrální území " + code + " má verzi " + store::versionText(id) +
                              ", seznam uvádí " + store::versionText(entry->second) + ";");
    } else if (id < entry->second) {
      disagreements.push_back("katastrální území " + code + " nemá celou verzi " + store::versionText(entry->second) +
                              ", kterou uvádí seznam (" +
                              (id.empty() ? std::string("nemá žádnou celou verzi);")
                                          : "jeho nejnovější celá verze je " + store::versionText(id) + ");"));
    }
  }
  for (const store::LeftOut& gone : store::listedFoldersGone(dataFolder))
    disagreements.push_back("seznam uvádí verzi " + store::versionText(listed[gone.code]) +
                            " katastrálního území " + gone.code + ", jehož adresář neexistuje;");
  if (disagreements.empty()) return;
  disagreements.back().back() = '.';
  newest.version = ofRows.empty() ? std::string(store::kNoVersion) : ofRows;
  newest.unknown.clear();
  newest.disagrees = messageVersionListDisagrees(list.path(), disagreements);
}

}  // namespace

NewestVersion newestVersionIn(const platform::Location& dataFolder,
                              const std::function<std::string(const platform::Location&)>& najdiPoslVerzi) {
  const platform::Location list = platform::resolveNoCase(dataFolder, std::string(store::kVersionListFileName));
  NewestVersion newest;
  try {
    newest.version = najdiPoslVerzi(list);
    // The list read: the folders are what it should say.
    if (!newest.version.empty()) checkAgainstFolders(dataFolder, list, newest);
    // A list that is missing or names no version gives no date.
    if (newest.version.empty())
      newest.unknown = messageNewestDateUnknown(list.path(), "neexistuje");
    else if (!store::isVersionId(newest.version) || newest.version == store::kNoVersion)
      newest.unknown = messageNewestDateUnknown(
          list.path(), newest.disagrees.empty() ? "neuvádí žádnou verzi"
                                                : "nesouhlasí s adresáři katastrálních území, které žádnou celou "
                                                  "verzi nemají");
  } catch (const store::VersionListCut& e) {
    // A list cut short may lack the newest version's line: no date.
    newest.version.clear();
    newest.unknown = messageNewestDateUnknown(list.path(), "je poškozen: " + std::string(e.what()));
  } catch (const std::exception& e) {
    newest.version.clear();
    newest.failure = e.what();
    newest.unknown = messageNewestDateUnknown(list.path(), "nelze přečíst");
  }
  return newest;
}

NewestVersion newestVersionOf(const platform::Folder& data) {
  return newestVersionIn(data.here(), store::NajdiPoslVerzi);
}

void takeNewestVersion(Session& s, const NewestVersion& newest) {
  s.strPoslVerze = newest.version;
  s.newestDateUnknown = newest.unknown;
  s.versionListDisagrees = newest.disagrees;
}

void sayNewestDateUnknown(const Session& s, platform::Dialogs& dialogs) {
  if (!s.newestDateUnknown.empty()) dialogs.message(s.newestDateUnknown);
  if (!s.versionListDisagrees.empty()) dialogs.message(s.versionListDisagrees, kStartupErrorTitle);
}

std::string dataRootFromLine(std::string_view firstLine, const fs::path& programFolder) {
  // A byte-order mark that an editor put before the text is no part of it.
  if (firstLine.substr(0, 3) == "\xEF\xBB\xBF") firstLine.remove_prefix(3);
  std::string root = asUtf8(firstLine);
  std::replace(root.begin(), root.end(), '\\', '/');
  if (root.size() > 1 && root.back() == '/') root.pop_back();
  if (!root.empty() && root.front() != '/') root = (programFolder / root).string();
  return root;
}

std::string messageDamagedDatabase(const std::string& damage) {
  return damage + "\r\n" + "Program poběží bez databáze; obnovte adresář DATA ze zálohy.";
}

std::string messageUnreadableDatabase(const std::string& reason) {
  return reason + "\r\nProgram poběží bez databáze; požádejte vlastníka souboru nebo adresáře (nebo správce), ať vám "
                  "chybějící právo dá, a program spusťte znovu.";
}

std::string messageRefusedDatabase(const std::string& reason) {
  return reason + "\r\nProgram poběží bez databáze; databáze poškozena není. Program spusťte znovu, až příčina pomine.";
}

std::string messageLinkInDatabase(const std::string& link) {
  return link + "\r\nProgram poběží bez databáze; odkaz odstraňte (nebo jej nahraďte adresářem, na který ukazuje).";
}

std::string damagedCommonTable(const platform::Location& dataFolder, const platform::Location* emptiedCodeList) {
  return messageOfDamage(store::damagedCommonTable(dataFolder, emptiedCodeList));
}

std::string messageOfDamage(const store::StoreDamage& damage) {
  switch (damage.kind) {
    case store::StoreDamage::Kind::None: return {};
    case store::StoreDamage::Kind::Link: return messageLinkInDatabase(damage.text);
    case store::StoreDamage::Kind::Unreadable: return messageUnreadableDatabase(damage.text);
    case store::StoreDamage::Kind::Refused: return messageRefusedDatabase(damage.text);
    case store::StoreDamage::Kind::Damaged: return messageDamagedDatabase(damage.text);
  }
  return {};
}

TerritoryTables readTerritoryTables(const platform::Location& dataFolder) {
  auto tableFile = [&](const char* folder, const char* name) {
    return platform::resolveNoCase(platform::resolveNoCase(dataFolder, folder), name);
  };
  store::Table katuze, okresy, obce;
  store::readTableFile(tableFile("18", "tt18.dat"), katuze);
  store::readTableFile(tableFile("21", "tt21.dat"), okresy);
  store::readTableFile(tableFile("20", "tt20.dat"), obce);
  TerritoryTables s;

  using store::col::KATUZE;
  using store::col::OBCE;
  using store::col::OKRESY;
  using KU = store::col::TabKU;
  using D = store::col::Okresy;
  using M = store::col::OkresObec;

  // Territories: municipality code, territory code, row number, name.
  const int nKU = katuze.recordCount();
  s.matTabKU.dimension(std::max(katuze.lastField(), KU::kCount - 1), nKU);
  for (int r = 1; r <= nKU; ++r) {
    s.matTabKU.at(KU::OBEC, r) = katuze.get(KATUZE::OBCE_KOD, r);
    s.matTabKU.at(KU::KOD, r) = katuze.get(KATUZE::KOD, r);
    s.matTabKU.at(KU::PORADI, r) = toText(r);
    s.matTabKU.at(KU::NAZEV, r) = katuze.get(KATUZE::NAZEV, r);
  }

  // Districts: region code, municipality count, name, district code.
  const int nOkresy = okresy.recordCount();
  s.matOkresy.dimension(std::max(okresy.lastField(), D::kCount - 1), nOkresy);
  std::vector<long> counts(static_cast<std::size_t>(nOkresy) + 1, 0);
  for (int r = 1; r <= nOkresy; ++r) {
    s.matOkresy.at(D::KRAJ, r) = okresy.get(OKRESY::KRAJE_KOD, r);
    s.matOkresy.at(D::NAZEV, r) = okresy.get(OKRESY::NAZEV, r);
    s.matOkresy.at(D::KOD, r) = okresy.get(OKRESY::KOD, r);
  }

  // Municipalities (rows 1..n): district code, row number, name, code; each
  // counted with the first district of its code.
  const int nObce = obce.recordCount();
  s.matOkresObec.dimension(std::max(obce.lastField(), M::kCount - 1), nObce);
  for (int r = 1; r <= nObce; ++r) {
    s.matOkresObec.at(M::KOD_OKRESU, r) = obce.get(OBCE::OKRESY_KOD, r);
    s.matOkresObec.at(M::PORADI, r) = toText(r);
    s.matOkresObec.at(M::NAZEV, r) = obce.get(OBCE::NAZEV, r);
    s.matOkresObec.at(M::KOD, r) = obce.get(OBCE::KOD, r);
    for (int d = 1; d <= nOkresy; ++d)
      if (s.matOkresy.at(D::KOD, d) == s.matOkresObec.at(M::KOD_OKRESU, r)) {
        ++counts[d];
        break;
      }
  }
  for (int d = 1; d <= nOkresy; ++d) s.matOkresy.at(D::POCET_OBCI, d) = toText(counts[d]);

  // Row 0: the district with the most municipalities (the first on a tie):
  // its region code, name and code.
  int best = 0;
  long most = 0;
  for (int d = 1; d <= nOkresy; ++d)
    if (counts[d] > most) {
      most = counts[d];
      best = d;
    }
  const bool any = best > 0;
  s.matOkresObec.at(M::KOD_OKRESU, 0) = any ? s.matOkresy.at(D::KRAJ, best) : std::string();
  s.matOkresObec.at(M::PORADI, 0) = "1";
  s.matOkresObec.at(M::NAZEV, 0) = any ? s.matOkresy.at(D::NAZEV, best) : std::string();
  s.matOkresObec.at(M::KOD, 0) = any ? s.matOkresy.at(D::KOD, best) : std::string();
  return s;
}

bool loadTerritoryTables(Session& s, const platform::Location& dataFolder) {
  try {
    TerritoryTables read = readTerritoryTables(dataFolder);
    s.matTabKU = std::move(read.matTabKU);
    s.matOkresy = std::move(read.matOkresy);
    s.matOkresObec = std::move(read.matOkresObec);
    return true;
  } catch (const store::TableError&) {
    return false;
  }
}

StartupOutcome runStartup(Session& s, const fs::path& programFolder, Dialogs& dialogs, const StartupHooks& hooks) {
  store::StavPameti();
  setStartValues(s);

  // Where the program folder is the user's own and no one else may write
  // it, the user's places lie in it (store::Places), and it must be
  // writable; a program folder installed for its users to read keeps them
  // in each user's own folders instead.
  struct stat program {};
  const bool placesInProgramFolder =
      ::stat(programFolder.c_str(), &program) != 0 || store::Places::ownProgramFolder(programFolder);
  if (placesInProgramFolder) {
    if (!TestZapisu(programFolder)) {
      dialogs.message(messageNotWritable(shownFolder(programFolder)));
      return StartupOutcome::Fatal;
    }
    removeStaleProbes(programFolder);
  }

  // "cesty.dat" names the data root on its first line.
  const auto cesty = platform::findNoCase(platform::Location(programFolder), "cesty.dat");
  if (!cesty || platform::nothingAt(*cesty)) {
    dialogs.message(messageNoCesty(shownFolder(programFolder)));
    return StartupOutcome::Fatal;
  }
  std::string firstLine;
  try {
    firstLine = readConfigurationLine(cesty->path());
  } catch (const platform::FileError& e) {
    dialogs.message(e.what(), kStartupErrorTitle);
    return StartupOutcome::Fatal;
  }
  s.strCestaKoren = dataRootFromLine(firstLine, programFolder);

  // A data root that is missing or is no folder is said as such.
  if (const std::string wrong = dataRootProblem(s.strCestaKoren, firstLine); !wrong.empty()) {
    dialogs.message(wrong);
    return StartupOutcome::Fatal;
  }
  if (!TestZapisu(s.strCestaKoren)) {
    dialogs.message(messageNotWritable(s.strCestaKoren));
    return StartupOutcome::Fatal;
  }
  removeStaleProbes(s.strCestaKoren);

  // The program folder and the data root, opened once (through the user's
  // or root's links only).
  try {
    s.places = store::Places::open(programFolder, s.strCestaKoren);
  } catch (const platform::FileError& e) {
    dialogs.message(e.what(), kStartupErrorTitle);
    return StartupOutcome::Fatal;
  }
  const store::Places& places = *s.places;
  removeStaleCacheCopies(places);

  // What a stopped import left behind is repaired, unless an import runs;
  // an old state left as the store is said. A data folder that is another
  // user's link is not followed: the program has no store. Of the user's
  // own work folders only those of runs that have ended are cleared (the
  // user's runs on other databases share the folder that holds them), and
  // only where they can be reached.
  std::vector<std::string> recoveryNotes;
  try {
    try {
      store::clearEndedRuns(places.workHolder());
    } catch (const platform::FileError&) {
      // said when an import needs it
    }
    store::recoverInterruptedImport(places.root(), &recoveryNotes);
  } catch (const store::StagingError& e) {
    dialogs.message(e.what(), kStartupErrorTitle);
    return StartupOutcome::Fatal;
  }
  for (const std::string& note : recoveryNotes) dialogs.message(note, kStartupErrorTitle);

  // The data folder, matched without regard to letter case, reached by the
  // rule that every command reaches it by.
  const fs::path dataPath = platform::resolveNoCase(fs::path(withSeparator(s.strCestaKoren)), "data");
  s.strCestaData = withSeparator(s.strCestaKoren) + dataPath.filename().string() + "/";
  s.vCestaProgramu = programFolder;
  // What the start-up reads of the store (the code lists, the tables, the
  // version list), read in one state of it: through the data folder reached
  // once (store::Places::readStore). Its messages are `dialogs`'.
  // What stands in the data folder that no store holds is said once.
  bool foreignSaid = false;
  auto readAtStartup = [&](const platform::Folder& data, platform::Dialogs& dialogs) {
    const platform::Location dataFolder = data.here();
    auto newestVersion = [&] {
      if (hooks.najdiPoslVerzi) {
        const NewestVersion newest = newestVersionIn(dataFolder, hooks.najdiPoslVerzi);
        takeNewestVersion(s, newest);
        if (hooks.hourglass) hooks.hourglass(false);
        if (!newest.failure.empty()) dialogs.message(messageVersionListUnreadable(newest.failure), kStartupErrorTitle);
        if (!newest.disagrees.empty()) dialogs.message(newest.disagrees, kStartupErrorTitle);
        return;
      }
      s.newestDateUnknown.clear();
      if (hooks.hourglass) hooks.hourglass(false);
    };
    auto noDatabase = [&] {
      runWithoutDatabase(s);
      newestVersion();
      return StartupOutcome::NoDatabase;
    };

    const auto cisel = platform::findNoCase(dataFolder, "cisel.dat");
    const auto cisel1 = platform::findNoCase(dataFolder, "cisel1.dat");
    if (!cisel || platform::nothingAt(*cisel) || !cisel1 || platform::nothingAt(*cisel1)) {
      // A data folder without territories lacks what the installation
      // brings; beside territories the store is damaged.
      const store::StoreDamage lost = store::codeListsMissing(dataFolder);
      if (!lost) {
        dialogs.message(messageNoCodeLists(s.strCestaData), kStartupErrorTitle);
        return StartupOutcome::Fatal;
      }
      dialogs.message(messageOfDamage(lost), kStartupErrorTitle);
      if (hooks.hourglass) hooks.hourglass(true);
      return noDatabase();
    }
    // Something else in a code list's place is said as what it is.
    for (const platform::Location& list : {*cisel, *cisel1})
      if (!platform::fileExists(list)) {
        dialogs.message(platform::missingFileText(list), kStartupErrorTitle);
        return StartupOutcome::Fatal;
      }
    // What stands in the data folder that no store holds (a folder moved
    // into it, a file put there): the windows open all the same.
    if (!foreignSaid) {
      foreignSaid = true;
      if (const std::string foreign = store::foreignEntriesText(data); !foreign.empty())
        dialogs.message(foreign, kStartupErrorTitle);
    }
    // The imported code lists cut short are a damaged database: the program
    // runs without it, and a new import writes them whole.
    std::string damage;
    bool emptied = false;  // the imported code lists hold nothing
    try {
      s.colCiselniky.clear();
      store::NactiCiselniky(*cisel, s.colCiselniky, store::CodeListFile::Installed);
      s.colCiselniky1.clear();
      try {
        store::NactiCiselniky(*cisel1, s.colCiselniky1, store::CodeListFile::Imported);
        struct stat list {};
        emptied = s.colCiselniky1.empty() && platform::statusOf(*cisel1, list) && list.st_size == 0;
      } catch (const store::CodeListDamaged& e) {
        damage = e.what();
      }
    } catch (const store::CodeListError& e) {
      dialogs.message(e.what(), kStartupErrorTitle);
      return StartupOutcome::Fatal;
    }

    if (hooks.hourglass) hooks.hourglass(true);
    s.lngKodKU = 0;
    s.strNazevKU.clear();

    // A database exists when both the territory table and the right-type
    // table are there.
    const bool tablesThere = store::databaseExists(dataFolder);
    const std::string damaged =
        damage.empty() ? damagedCommonTable(dataFolder, emptied ? &*cisel1 : nullptr) : messageDamagedDatabase(damage);
    if (!damaged.empty()) {
      if (hooks.hourglass) hooks.hourglass(false);
      dialogs.message(damaged, kStartupErrorTitle);
      if (hooks.hourglass) hooks.hourglass(true);
    } else if (tablesThere && loadTerritoryTables(s, dataFolder)) {
      if (hooks.initKU) hooks.initKU(s);
      if (store::NactiTypyPrav(dataFolder, s.matTypyPrav) == 0) {
        s.blnDatabaze = true;
        newestVersion();
        return StartupOutcome::Database;
      }
    }

    return noDatabase();
  };
  // A read that an import swapped a new state of the store in under (the
  // old one then removed) is made again in the state that now stands: what
  // was missing of the old state (said, or a table that could not be read)
  // is no damage, and what it read whole of it (the newest date, from a
  // version list that the removal may already have taken) is of no state.
  try {
    return places.readStore(dialogs, readAtStartup, store::kReadAgainWhereSwapped);
  } catch (const store::DataFolderMissing&) {
    dialogs.message(messageNoDataFolder(s.strCestaKoren), kStartupErrorTitle);
  } catch (const store::DataFolderRefused& e) {
    // Another member's data folder that the user may not read or enter: the
    // program runs without the database, and the right is to be asked for.
    dialogs.message(messageUnreadableDatabase(e.what()), kStartupErrorTitle);
    runWithoutDatabase(s);
    return StartupOutcome::NoDatabase;
  } catch (const platform::FileError& e) {
    dialogs.message(e.what(), kStartupErrorTitle);
  }
  return StartupOutcome::Fatal;
}

}  // namespace velan::ui
