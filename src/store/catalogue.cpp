#include "store/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <numeric>
#include <set>

#include "platform/atomic.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/read_limits.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::store {

namespace {

std::string stripZeros(std::string_view s) {
  std::size_t i = 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return std::string(s.substr(i));
}

// Lines of a version list as UTF-8; nullopt when nothing stands under its
// name. Anything else in its place (a named pipe, a device, a folder, a link)
// is refused, saying what stands there (platform::FileError). `whole`: a
// list whose last line lacks its line break is refused as cut short
// (VersionListCut).
std::optional<std::vector<std::string>> readListLines(const platform::Location& file, bool whole = false) {
  if (platform::nothingAt(file)) return std::nullopt;
  if (!platform::fileExists(file)) throw platform::FileError(platform::missingFileText(file));
  const std::string bytes = platform::readFile(file, {platform::Links::Refuse, kVersionListReadLimit});
  if (whole && !bytes.empty() && !bytes.ends_with('\n'))
    throw VersionListCut("jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)");
  return platform::splitLines(platform::cp1250ToUtf8(bytes));
}

// The store's lists are code page 1250; a list that the user edits is
// UTF-8, as the editors of the machine read it.
enum class ListText { Cp1250, Utf8 };

std::string listBytes(const std::vector<std::string>& lines, ListText text) {
  std::string out;
  for (const auto& l : lines) {
    out += text == ListText::Utf8 ? l : platform::utf8ToCp1250(l);
    out += "\r\n";
  }
  return out;
}

void writeListLines(const platform::Location& file, const std::vector<std::string>& lines) {
  platform::writeFileAtomic(file, listBytes(lines, ListText::Cp1250));
}

// The territory table 18/tt18.dat of a data folder; nullopt when it cannot
// be read or holds no record, and then `why` (when given) says why.
std::optional<Table> readTerritoryTable(const platform::Location& dataFolder, std::string* why = nullptr) {
  const platform::Location p = commonTablePath(dataFolder, table_no::KATUZE);
  Table t;
  try {
    if (!readTableFile(p, t)) {
      if (why)
        *why = platform::fileExists(p) ? damagedTableText(p, "neobsahuje žádné záznamy") : platform::missingFileText(p);
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
  return t;
}

// The dated versions among the names of a territory folder's files,
// ascending.
std::vector<std::string> versionsAmong(const std::vector<std::string>& names) {
  std::vector<std::string> ids;
  for (const auto& name : names) {
    const auto v = queryFileVersion(name);
    if (v && !v->empty()) ids.push_back(*v);
  }
  TridPole(ids);
  return ids;
}

}  // namespace

bool isVersionId(std::string_view s) { return s.size() == 6 && platform::isDigits(s); }

bool isTerritoryFolderName(std::string_view name) { return name.size() == 6 && platform::isDigits(name); }

std::string versionText(std::string_view id) {
  auto part = [&](std::size_t pos) { return pos < id.size() ? std::string(id.substr(pos, 2)) : std::string(); };
  return part(4) + "." + part(2) + "." + part(0);
}

std::string versionIdFromText(std::string_view text) {
  const auto parts = platform::split(text, '.');
  if (parts.size() != 3) return {};
  return std::string(parts[2]).append(parts[1]).append(parts[0]);
}

std::string reportDate(std::string_view id) {
  auto part = [&](std::size_t pos) { return pos < id.size() ? id.substr(pos, 2) : std::string_view(); };
  auto number = [](std::string_view s) { return s.empty() ? std::string() : stripZeros(s); };
  return number(part(4)) + "." + number(part(2)) + ".20" + std::string(part(0));
}

std::optional<std::string> queryFileVersion(std::string_view name) {
  if (!name.ends_with(".out") || name.empty() || name[0] != 't') return std::nullopt;
  if (name.find('.') == 7) return std::string();  // "t" + code + ".out": undated
  if (name.size() < 11 || !isVersionId(name.substr(1, 6))) return std::nullopt;
  return std::string(name.substr(1, 6));
}

NewestVersion findNewestVersion(const platform::Location& folder) {
  NewestVersion r;
  if (!platform::folderExists(folder)) {
    r.status = NewestVersion::NoFolder;
    return r;
  }
  bool undated = false;
  std::string best(kNoVersion);
  for (const auto& name : platform::listFiles(folder)) {
    const auto v = queryFileVersion(name);
    if (!v) continue;
    if (v->empty())
      undated = true;
    else if (*v > best)
      best = *v;
  }
  if (best > kNoVersion) {
    r.status = NewestVersion::Found;
    r.id = best;
  } else if (undated) {
    r.status = NewestVersion::Found;
  }
  return r;
}

std::string PoslVerzeSlozky(const platform::Location& folder) {
  std::string best(kNoVersion);
  for (const auto& name : platform::listFiles(folder)) {
    const auto v = queryFileVersion(name);
    if (v && *v > best) best = *v;
  }
  return best > kNoVersion ? best : std::string();
}

bool ZjistiVerze(const platform::Location& folder, std::vector<std::string>& ids) {
  ids = versionsAmong(platform::listFiles(folder));
  return !ids.empty();
}

std::vector<std::string> territoryFolders(const platform::Folder& dataFolder, int* error) {
  return territoryFolders(dataFolder.here(), error);
}

std::vector<std::string> territoryFolders(const platform::Location& dataFolder, int* error) {
  platform::EntriesByKind entries = platform::entriesByKind(dataFolder, error);
  std::vector<std::string> names = std::move(entries.folders);
  // Whatever else stands under a territory's name is one left out.
  for (auto* kind : {&entries.links, &entries.files, &entries.others})
    for (std::string& name : *kind) names.push_back(std::move(name));
  std::erase_if(names, [](const std::string& name) { return !isTerritoryFolderName(name); });
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// The name of the query file whose section index is `lower` ("s" ... ".sek"
// in small letters: "t" ... ".out"), where it is a version's query file;
// nullopt for any other name.
std::optional<std::string> queryFileOfIndex(std::string_view lower) {
  if (lower.size() <= 5 || lower.front() != 's' || !lower.ends_with(".sek")) return std::nullopt;
  std::string query = "t" + std::string(lower.substr(1, lower.size() - 5)) + ".out";
  if (!queryFileVersion(query)) return std::nullopt;
  return query;
}

// Whether a name of a territory folder is one of a version's files: its
// query file (dated or not) or its section index, in any letter case.
bool isVersionFileName(std::string_view name) {
  const std::string lower = platform::toLower(name);
  return queryFileVersion(lower) || queryFileOfIndex(lower);
}

// A sentence that follows "Katastrální území X: " (not `capital`) begins
// with a small letter.
std::string sentence(std::string text, bool capital) {
  if (!capital && !text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// The section indexes among the regular files of a folder (names in any
// letter case) by the name of their query file in small letters.
std::map<std::string, std::string> indexesByQueryFile(const std::vector<std::string>& files) {
  std::map<std::string, std::string> indexes;
  for (const std::string& name : files)
    if (auto query = queryFileOfIndex(platform::toLower(name))) indexes.emplace(std::move(*query), name);
  return indexes;
}

// "verze DD.MM.YY", or the undated one.
std::string versionName(std::string_view id) {
  return id.empty() ? std::string("verze bez data") : "verze " + versionText(id);
}

}  // namespace

std::string notAFolderText(const platform::Location& at, mode_t mode, bool capital) {
  return sentence("Místo adresáře " + at.string() + " je " + platform::kindText(mode) + "; není to adresář.", capital);
}

std::string unreadFolderText(const platform::Location& folder, int error, bool capital) {
  return std::string(capital ? "Adresář " : "adresář ") + folder.string() + " nelze přečíst: " +
         platform::failureReason(platform::FileAction::List, folder, error);
}

TerritoryVersions readTerritory(const platform::Location& dataFolder, const std::string& code, bool capital,
                                VersionCheck check) {
  TerritoryVersions t;
  t.code = code;
  const platform::Location at = dataFolder / code;
  if (auto link = territoryLinkText(at, capital ? "Adresář" : "adresář")) {
    t.leftOut = *link;
    return t;
  }
  int error = 0;
  t.folder = platform::folderAt(at, error);
  if (!t.folder.isOpen()) {
    // Nothing there: no territory to leave out. Something else than a
    // folder in its place (a file, a named pipe) is said as what it is.
    struct stat standing {};
    if (error == ENOTDIR && platform::statusOf(at, standing) && !S_ISDIR(standing.st_mode) &&
        !S_ISLNK(standing.st_mode))
      t.leftOut = notAFolderText(at, standing.st_mode, capital);
    else if (error != ENOENT && error != ENOTDIR && error != ELOOP)
      t.leftOut = unreadFolderText(at, error, capital) + ".";
    return t;
  }
  platform::EntriesByKind entries = platform::entriesByKind(t.folder.here(), &error);
  if (error != 0) {
    t.leftOut = unreadFolderText(t.folder.here(), error, capital) + ".";
    return t;
  }
  // A version file is a regular file of the store's: a link in its place
  // is damage, never followed nor passed over.
  for (const std::string& name : entries.links)
    if (isVersionFileName(name))
      if (auto link = territoryLinkText(t.folder / name, capital ? "Soubor" : "soubor")) {
        t.leftOut = *link;
        return t;
      }
  // Nor is a folder or a named pipe in its place read or passed over.
  for (const auto* kind : {&entries.folders, &entries.others})
    for (const std::string& name : *kind)
      if (isVersionFileName(name)) {
        t.leftOut = sentence(platform::missingFileText(t.folder / name), capital);
        return t;
      }
  // A version is a query file that reads whole with its section index;
  // what does not, and an index whose query file is gone, is a version
  // that is not whole, named and never served.
  std::map<std::string, std::string> indexes = indexesByQueryFile(entries.files);
  // The territory its versions' rows must name (a folder's name is six
  // digits).
  const std::int64_t territoryCode = isTerritoryFolderName(code) ? std::stoll(code) : 0;
  auto notWhole = [&](const std::string& id, const std::string& problem) {
    std::string why = problem;
    if (why.ends_with('.')) why.pop_back();
    t.incomplete.push_back({id, sentence(why + ": " + versionName(id) + " není celá.", capital)});
  };
  for (const std::string& name : entries.files) {
    const auto id = queryFileVersion(name);
    if (!id) continue;
    const auto index = indexes.find(name);
    std::optional<std::string> indexName;
    if (index != indexes.end()) {
      indexName = index->second;
      indexes.erase(index);
    }
    std::string problem;
    try {
      problem = versionNotWhole(t.folder, name, indexName, territoryCode, check);
    } catch (const platform::FileError& e) {
      // A version file the user may not open leaves the territory out
      // whole, as a folder that cannot be read does.
      TerritoryVersions out;
      out.code = code;
      out.leftOut = sentence(e.what(), capital);
      if (!out.leftOut.ends_with('.')) out.leftOut += '.';
      return out;
    }
    if (!problem.empty())
      notWhole(*id, problem);
    else if (id->empty())
      t.undated = true;
    else
      t.ids.push_back(*id);
  }
  std::set<std::string> lower;
  for (const std::string& name : entries.files) lower.insert(platform::toLower(name));
  for (const auto& [query, index] : indexes)
    if (!lower.count(query))
      notWhole(*queryFileVersion(query), "Soubor " + (t.folder / query).string() + " neexistuje, ale jeho index sekcí " +
                                             index + " v adresáři zůstal");
  TridPole(t.ids);
  std::sort(t.incomplete.begin(), t.incomplete.end(),
            [](const TerritoryVersions::Incomplete& a, const TerritoryVersions::Incomplete& b) { return a.id < b.id; });
  t.files = std::move(entries.files);
  return t;
}

TerritoryVersions readNewestWhole(const platform::Location& dataFolder, const std::string& code) {
  return newestWholeOf(readTerritory(dataFolder, code, true, VersionCheck::Placed));
}

TerritoryVersions newestWholeOf(TerritoryVersions t) {
  const std::string code = t.code;
  const std::int64_t territoryCode = isTerritoryFolderName(code) ? std::stoll(code) : 0;
  while (t.leftOut.empty() && !t.ids.empty()) {
    const auto named = queryFileOf(t, t.ids.back());
    if (!named) break;
    const std::string& query = *named;
    std::string problem;
    try {
      problem = versionNotWhole(t.folder, query, sectionIndexOf(t.files, query), territoryCode, VersionCheck::Loaded);
    } catch (const platform::FileError& e) {
      TerritoryVersions out;
      out.code = code;
      out.leftOut = e.what();
      if (!out.leftOut.ends_with('.')) out.leftOut += '.';
      return out;
    }
    if (problem.empty()) break;
    if (problem.ends_with('.')) problem.pop_back();
    t.incomplete.push_back({t.ids.back(), problem + ": " + versionName(t.ids.back()) + " není celá."});
    t.ids.pop_back();
  }
  std::sort(t.incomplete.begin(), t.incomplete.end(),
            [](const TerritoryVersions::Incomplete& a, const TerritoryVersions::Incomplete& b) { return a.id < b.id; });
  return t;
}

std::optional<std::string> queryFileOf(const TerritoryVersions& t, const std::string& id) {
  const std::string named = queryFileName(id, isTerritoryFolderName(t.code) ? std::stoll(t.code) : 0);
  if (std::find(t.files.begin(), t.files.end(), named) != t.files.end()) return named;
  for (const std::string& name : t.files)
    if (queryFileVersion(name) == id) return name;
  return std::nullopt;
}

std::optional<std::string> sectionIndexOf(const std::vector<std::string>& files, const std::string& query) {
  const std::string wanted = platform::toLower(query);
  for (const std::string& name : files)
    if (queryFileOfIndex(platform::toLower(name)) == wanted) return name;
  return std::nullopt;
}

std::string versionNotWhole(const platform::Folder& territory, const std::string& query,
                            const std::optional<std::string>& index, std::int64_t code, VersionCheck check) {
  const platform::Location file = territory / query;
  try {
    if (check == VersionCheck::Loaded) {
      checkVersionWhole(territory, query, index, code);
      return {};
    }
    const OpenedVersion v = openVersion(territory, query, index, platform::MappedFile::Pages::AsRead);
    try {
      placeSections(v.query->bytes(), v.index);
    } catch (const TableError& e) {
      return "Soubor " + file.string() + " je poškozen: " + e.what() + ".";
    }
  } catch (const TableError& e) {
    return e.what();
  } catch (const platform::FileError& e) {
    // A file that cannot be opened now (a right missing, too many files
    // open) says nothing of the version: what the folder holds cannot be
    // told.
    for (const std::string* name : {&query, index ? &*index : nullptr}) {
      if (!name) continue;
      const int fd = platform::openBelow(territory, *name, O_RDONLY | O_NOCTTY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      else if (errno != ENOENT) throw;
    }
    return e.what();
  }
  return {};
}

void noteLeftOut(const std::string& code, const TerritoryVersions& t, std::vector<LeftOut>& leftOut) {
  if (!t.leftOut.empty()) leftOut.push_back({code, t.leftOut});
  for (const TerritoryVersions::Incomplete& v : t.incomplete) leftOut.push_back({code, v.why});
}

namespace {

// The territories of the version list `listed` whose folder does not exist
// in the data folder.
std::vector<LeftOut> foldersGone(const VersionMap& listed, const platform::Location& dataFolder) {
  std::vector<LeftOut> gone;
  for (const auto& [code, id] : listed) {
    if (!isTerritoryFolderName(code)) continue;
    const platform::Location folder = dataFolder / code;
    if (!platform::nothingAt(folder)) continue;
    gone.push_back({code, "seznam verzí " + std::string(kVersionListFileName) + " uvádí verzi " + versionText(id) +
                              ", ale adresář " + folder.string() + " neexistuje."});
  }
  return gone;
}

}  // namespace

std::vector<LeftOut> listedFoldersGone(const platform::Location& dataFolder) {
  VersionMap listed;
  try {
    if (!CtiSznKU(dataFolder, listed)) return {};
  } catch (const std::exception&) {
    return {};
  }
  return foldersGone(listed, dataFolder);
}

std::string leftOutText(const std::vector<LeftOut>& leftOut) {
  std::string out;
  // A reason said in sentences ends with its own full stop.
  for (const LeftOut& l : leftOut)
    out += "\r\nNepřečteno: " + l.code + ": " + l.why + (l.why.ends_with('.') ? "" : ".");
  return out;
}

bool ZjistiVsechnyVerze(const platform::Folder& dataFolder, std::vector<std::string>& ids,
                        std::vector<LeftOut>* leftOut, std::vector<std::string>* incomplete,
                        std::vector<LeftOut>* notWhole) {
  std::set<std::string> all, notWholeIds;
  for (const auto& name : territoryFolders(dataFolder)) {
    const TerritoryVersions t = readTerritory(dataFolder.here(), name, true, VersionCheck::Loaded);
    if (notWhole) {
      if (leftOut && !t.leftOut.empty()) leftOut->push_back({name, t.leftOut});
      for (const TerritoryVersions::Incomplete& v : t.incomplete) notWhole->push_back({name, v.why});
    } else if (leftOut) {
      noteLeftOut(name, t, *leftOut);
    }
    all.insert(t.ids.begin(), t.ids.end());
    for (const TerritoryVersions::Incomplete& v : t.incomplete)
      if (!v.id.empty()) notWholeIds.insert(v.id);
  }
  if (leftOut)
    for (LeftOut& gone : listedFoldersGone(dataFolder.here())) leftOut->push_back(std::move(gone));
  if (incomplete) incomplete->assign(notWholeIds.begin(), notWholeIds.end());
  if (all.empty()) return false;
  ids.assign(all.begin(), all.end());
  return true;
}

std::string GetLastDateAll(const platform::Location& tableFolder) {
  std::string best(kNoVersion);
  for (const auto& name : platform::listFiles(tableFolder)) {
    if (name.rfind("tt", 0) != 0) continue;
    if (name.rfind("tt.d", 0) == 0) return {};
    if (name.size() < 8) continue;
    const std::string candidate = name.substr(2, 6);
    if (isVersionId(candidate) && candidate > best) best = candidate;
  }
  return best;
}

bool VyberPoslVerziAll(const platform::Location& dataFolder, int intNum, std::string& strVerzeVse) {
  const std::string v = GetLastDateAll(dataFolder / std::to_string(intNum));
  if (v == kNoVersion) {
    strVerzeVse.clear();
    return false;
  }
  strVerzeVse = v;
  return true;
}

namespace {

// The lines of the version list that VytvorSeznamKU writes, sorted;
// nullopt where the territory table cannot be read or is empty. A
// territory whose folder is gone keeps its line where `keepGone`, and one
// of `keep` keeps the line the list had for it.
std::optional<std::vector<std::string>> versionListLines(const platform::Location& remoteData,
                                                         const platform::Location& localData,
                                                         std::vector<LeftOut>* leftOut, const TerritoryReader& read,
                                                         bool keepGone, const std::set<std::string>& keep) {
  const auto table = readTerritoryTable(localData);
  if (!table) return std::nullopt;
  std::set<std::string> codes;
  for (int r = 1; r <= table->lastRecord(); ++r) codes.insert(platform::trim(table->at(col::KATUZE::KOD, r)));
  // The list as it stood: a territory left out keeps its entry, since its
  // newest version cannot be told, and so does one whose folder is gone.
  // A list that cannot be read fails the run only where an entry of it is
  // to be kept.
  VersionMap stood;
  std::exception_ptr unread;
  try {
    CtiSznKU(localData, stood);
  } catch (const std::exception&) {
    unread = std::current_exception();
  }
  std::vector<std::string> lines;
  auto kept = [&](const std::string& code) {
    if (unread) std::rethrow_exception(unread);
    if (const auto line = stood.find(code); line != stood.end()) lines.push_back(code + " " + line->second);
  };
  auto keepLeftOut = [&](const std::string& code, std::string why) {
    kept(code);
    if (leftOut) leftOut->push_back({code, std::move(why)});
  };
  for (const auto& name : territoryFolders(remoteData)) {
    if (!codes.count(name)) continue;
    if (keep.count(name)) {
      kept(name);
      continue;
    }
    const TerritoryVersions t = read(name);
    if (!t.leftOut.empty())
      keepLeftOut(name, t.leftOut);
    else if (!t.ids.empty())
      lines.push_back(name + " " + t.ids.back());
  }
  for (LeftOut& gone : foldersGone(stood, remoteData)) {
    if (!codes.count(gone.code)) continue;
    if (keepGone) keepLeftOut(gone.code, std::move(gone.why));
    else if (keep.count(gone.code)) kept(gone.code);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

TerritoryReader readingWith(const platform::Location& dataFolder, VersionCheck check) {
  return [dataFolder, check](const std::string& code) { return readTerritory(dataFolder, code, true, check); };
}

void VytvorSeznamKU(const platform::Location& remoteData, const platform::Location& localData,
                    const TerritoryReader& read, std::vector<LeftOut>* leftOut) {
  if (const auto lines = versionListLines(remoteData, localData, leftOut, read, true, {}))
    writeListLines(dataFilePath(localData, kVersionListFileName), *lines);
}

void alignVersionList(const platform::Location& dataFolder, const TerritoryReader& read,
                      const std::set<std::string>& keep) {
  const platform::Location list = dataFilePath(dataFolder, kVersionListFileName);
  if (!platform::fileExists(list)) return;
  const auto lines = versionListLines(dataFolder, dataFolder, nullptr, read, false, keep);
  if (!lines) return;
  const std::string bytes = listBytes(*lines, ListText::Cp1250);
  if (platform::readFile(list, {platform::Links::Refuse, kVersionListReadLimit}) == bytes) return;
  platform::writeFileAtomic(list, bytes);
}

bool CtiSznKU(const platform::Location& folder, VersionMap& colVerzeKU) {
  colVerzeKU.clear();
  const auto lines = readListLines(dataFilePath(folder, kVersionListFileName));
  if (!lines) return false;
  for (const auto& line : *lines) {
    const auto f = platform::split(line, ' ');
    if (f.size() >= 2 && !f[0].empty()) colVerzeKU.emplace(f[0], f[1]);
  }
  return !colVerzeKU.empty();
}

std::string NajdiPoslVerzi(const platform::Location& file) {
  const platform::Location p = platform::resolveNoCase(file.parent_path(), file.filename().string());
  const auto lines = readListLines(p, true);
  if (!lines) return {};
  std::string best(kNoVersion);
  for (const auto& line : *lines) {
    const auto f = platform::split(line, ' ');
    if (f.size() >= 2 && f[1] > best) best = f[1];
  }
  return best;
}

bool ZapisSeznamKU(const platform::Folder& dataFolder, int intTrid, std::vector<LeftOut>* leftOut, std::string* why) {
  const auto table = readTerritoryTable(dataFolder.here(), why);
  if (!table) return false;
  std::vector<std::string> codes, names;
  for (int r = 1; r <= table->lastRecord(); ++r) {
    codes.push_back(platform::trim(table->get(col::KATUZE::KOD, r)));
    names.push_back(platform::trim(table->get(col::KATUZE::NAZEV, r)));
  }
  if (intTrid == 1)
    TridPoleSKlicem(codes, names);
  else
    TridPoleSKlicem(names, codes);
  std::vector<std::string> lines;
  std::vector<LeftOut> gone = listedFoldersGone(dataFolder.here());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string& code = codes[i];
    const std::string& name = names[i];
    if (code.empty()) continue;
    const TerritoryVersions t = readTerritory(dataFolder.here(), code, true, VersionCheck::Loaded);
    if (leftOut) noteLeftOut(code, t, *leftOut);
    // A territory of the table without a version it can be opened at (all
    // deleted, or none whole) is said, with what to do; one whose folder is
    // gone is said so below.
    if (leftOut && t.leftOut.empty() && t.ids.empty() && !t.undated &&
        std::none_of(gone.begin(), gone.end(), [&](const LeftOut& g) { return g.code == code; }))
      leftOut->push_back({code, std::string(kNoVersionText)});
    if (t.ids.empty()) continue;
    // The versions not whole that are older than the newest whole one are
    // listed among the older versions, to be marked for deletion.
    std::vector<std::string> ids = t.ids;
    for (const TerritoryVersions::Incomplete& v : t.incomplete)
      if (!v.id.empty() && v.id < t.ids.back()) ids.push_back(v.id);
    std::sort(ids.begin(), ids.end());
    for (std::size_t k = ids.size(); k-- > 0;) {
      std::string line = code + " " + versionText(ids[k]);
      if (k + 1 == ids.size()) {
        line += " " + std::to_string(t.ids.size());
        if (!name.empty()) line += " " + name;
      } else {
        line += name.empty() ? "  " : "   " + name;
      }
      lines.push_back(std::move(line));
    }
  }
  if (leftOut)
    for (LeftOut& g : gone) leftOut->push_back(std::move(g));
  platform::writeFileAtomic(dataFilePath(dataFolder.here(), kVersionMarksFileName), listBytes(lines, ListText::Utf8));
  return true;
}

std::vector<int> VyberKU(const std::vector<std::string>& codes, const std::string& imported, const VersionMap& col,
                         const QuestionFn& ask) {
  enum Mode { Ask, All, None } mode = Ask;
  std::vector<int> preps(codes.size(), 0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto it = col.find(codes[i]);
    if (it == col.end() || imported > it->second) {
      preps[i] = 1;
      continue;
    }
    const bool same = imported == it->second;
    const int offered = same ? 1 : 2;
    if (mode == All) {
      preps[i] = offered;
    } else if (mode == None) {
      preps[i] = 0;
    } else {
      const std::string message = same ? "Přidávané KU " + codes[i] + " je stejného data jako stávající. Přepsat?"
                                       : "Přidávané KU " + codes[i] + " je starší než stávající. Přidat?";
      const int answer = ask("Dotaz na přidání katastrálního území", message);
      preps[i] = offered;
      if (answer == 2) {
        preps[i] = 0;
      } else if (answer == 3) {
        mode = All;
      } else if (answer == 4) {
        preps[i] = 0;
        mode = None;
      }
    }
  }
  return preps;
}

void TridPole(std::vector<std::string>& a) {
  std::reverse(a.begin(), a.end());
  std::stable_sort(a.begin(), a.end());
}

void TridPoleSKlicem(std::vector<std::string>& keys, std::vector<std::string>& companion) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> k, c;
  k.reserve(keys.size());
  c.reserve(keys.size());
  for (std::size_t i : order) {
    k.push_back(std::move(keys[i]));
    c.push_back(i < companion.size() ? std::move(companion[i]) : std::string());
  }
  keys = std::move(k);
  companion = std::move(c);
}

}  // namespace velan::store
