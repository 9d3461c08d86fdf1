#include "store/version_deletion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/lines.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/all_territory_rows.h"
#include "store/catalogue.h"
#include "store/read_limits.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

RemovedFileHook removedFileHook = nullptr;

bool isCode(std::string_view s) { return s.size() == 6 && isVersionId(s); }

// Notes a territory whose folder refused as a whole, once.
void refuseTerritory(DeletionReport& report, const std::string& code, std::string why) {
  for (const DeletionReport::Refused& r : report.refused)
    if (r.code == code && r.ids.empty()) return;
  report.refused.push_back({code, {}, std::move(why)});
}

// Notes the outcome of one version in the report, beside the versions of
// its territory noted before.
void noteDeleted(DeletionReport& report, const std::string& code, const std::string& id) {
  if (report.deleted.empty() || report.deleted.back().code != code) report.deleted.push_back({code, {}});
  report.deleted.back().ids.push_back(id);
}
void noteRefused(DeletionReport& report, const std::string& code, const std::string& id, const std::string& why) {
  if (report.refused.empty() || report.refused.back().code != code) report.refused.push_back({code, {}, why});
  report.refused.back().ids.push_back(id);
}

// Deletes version `id` of the territory `code` whose folder is open as
// `territory`: the section index, then the query file, each where it
// stands (found without regard to letter case).
void deleteVersion(const platform::Folder& territory, const std::string& code, const std::string& id,
                   DeletionReport& report) {
  const std::int64_t k = std::stoll(code);
  bool removed = false;
  for (const std::string& name : {sectionIndexFileName(id, k), queryFileName(id, k)}) {
    const auto file = platform::findNoCase(territory.here(), name);
    if (!file) continue;
    if (!platform::removeFile(*file)) {
      const int error = errno;
      if (error == ENOENT) continue;
      noteRefused(report, code, id,
                  "soubor " + file->string() + " nelze odstranit: " + platform::removalRefused(*file, error));
      return;
    }
    removed = true;
    if (removedFileHook) removedFileHook(file->path());
  }
  if (removed) noteDeleted(report, code, id);
}

// The territory folder `code` of the open data folder, opened through it
// and listed (readTerritory); a territory left out (a link in place of its
// folder or of a version file, which is never followed nor removed, or a
// folder that cannot be read whole, whose newest version cannot be told)
// is refused in the report, and has no versions then.
TerritoryVersions openTerritory(const platform::Folder& dataFolder, const std::string& code, DeletionReport& report) {
  TerritoryVersions t = readTerritory(dataFolder.here(), code, false, VersionCheck::Loaded);
  if (!t.leftOut.empty()) refuseTerritory(report, code, t.leftOut);
  return t;
}

// What a run read of a territory that the version list and the tables
// need (its whole versions, its files, why it was left out), without its
// open folder: a run over many territories holds none of them open.
TerritoryVersions asRead(const TerritoryVersions& t) {
  TerritoryVersions read;
  read.code = t.code;
  read.ids = t.ids;
  read.undated = t.undated;
  read.leftOut = t.leftOut;
  read.files = t.files;
  return read;
}

// Brings the all-territory tables in line with the territories as the run
// read them, then the version list; names the territories that the list
// named but whose folder is gone, taken out of both (or, where the tables
// could not be written, left in both and named as before).
void finish(const platform::Folder& dataFolder, const std::map<std::string, TerritoryVersions>& read,
            DeletionReport& report) {
  const std::vector<LeftOut> gone = listedFoldersGone(dataFolder.here());
  std::vector<TerritoryRowsWanted> wanted;
  for (const auto& [code, t] : read) {
    // A territory left out, and the undated version of an older store,
    // keep their rows as they are.
    if (!t.leftOut.empty() || (t.ids.empty() && t.undated)) continue;
    TerritoryRowsWanted w{code, {}, std::nullopt};
    if (!t.ids.empty()) {
      const auto query = queryFileOf(t, t.ids.back());
      if (!query) continue;
      w.query = *query;
      w.index = sectionIndexOf(t.files, *query);
    }
    wanted.push_back(std::move(w));
  }
  for (const LeftOut& g : gone) wanted.push_back({g.code, {}, std::nullopt});
  const TablesAligned aligned = alignAllTerritoryTables(dataFolder.here(), wanted);
  const std::set<std::string> keep(aligned.unaligned.begin(), aligned.unaligned.end());
  if (!keep.empty()) {
    report.tablesNotWritten = aligned.why;
    report.tablesUnaligned = aligned.unaligned;
  }
  for (const LeftOut& g : gone) (keep.count(g.code) ? report.leftOut : report.dropped).push_back(g);
  try {
    alignVersionList(
        dataFolder.here(),
        [&](const std::string& code) {
          const auto t = read.find(code);
          return t != read.end() ? t->second
                                 : asRead(readTerritory(dataFolder.here(), code, true, VersionCheck::Loaded));
        },
        keep);
  } catch (const std::exception& e) {
    report.listNotWritten = e.what();
  }
}

// Notes what follows where the run deleted the newest version of the
// territory `t` (one that was not whole, newer than its newest whole
// version), and how many whole versions it keeps.
void noteAfter(DeletionReport& report, const TerritoryVersions& t) {
  std::size_t wholeGone = 0;
  std::optional<std::string> newestGone;
  for (const DeletionReport::Deleted& d : report.deleted) {
    if (d.code != t.code) continue;
    for (const std::string& id : d.ids) {
      wholeGone += static_cast<std::size_t>(std::count(t.ids.begin(), t.ids.end(), id));
      if (!newestGone || id > *newestGone) newestGone = id;
    }
  }
  const std::string now = t.ids.empty() ? std::string() : t.ids.back();
  if (newestGone && *newestGone > now) report.follows.push_back({t.code, *newestGone, now});
  if (!t.ids.empty()) report.keptWhole.emplace_back(t.code, t.ids.size() - wholeGone);
}

// Names the versions not whole of the territory `code` that the run left
// in place.
void nameLeft(DeletionReport& report, const std::string& code, const std::vector<TerritoryVersions::Incomplete>& incomplete) {
  for (const TerritoryVersions::Incomplete& v : incomplete) {
    const bool went = std::any_of(report.deleted.begin(), report.deleted.end(), [&](const DeletionReport::Deleted& d) {
      return d.code == code && std::find(d.ids.begin(), d.ids.end(), v.id) != d.ids.end();
    });
    if (went) continue;
    // Named on a line of its own, a sentence, and what to do about it.
    std::string why = v.why;
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    if (!v.id.empty()) why += " " + std::string(kNotWholeAdvice);
    report.leftOut.push_back({code, std::move(why)});
  }
}

// Whether `id` is that of a version of `t` that is not whole.
bool notWhole(const TerritoryVersions& t, const std::string& id) {
  return std::any_of(t.incomplete.begin(), t.incomplete.end(),
                     [&](const TerritoryVersions::Incomplete& v) { return !v.id.empty() && v.id == id; });
}

// The territory folders of the data folder, and the links that stand in
// place of one; nullopt, the data folder refused in the report, when it
// cannot be listed.
std::optional<std::vector<std::string>> listTerritories(const platform::Folder& dataFolder, DeletionReport& report) {
  int error = 0;
  std::vector<std::string> codes = territoryFolders(dataFolder, &error);
  if (error == 0) return codes;
  report.refused.push_back({"", {}, unreadFolderText(dataFolder.here(), error, false)});
  return std::nullopt;
}

// Walks the territory folders, and the links that stand in place of one;
// `choose` gets each territory as read and returns the ids to delete,
// ascending. Then names the territories the version list names whose
// folder is gone, and brings the list in line.
template <typename Choose>
DeletionReport deleteChosen(const platform::Folder& dataFolder, Choose choose) {
  DeletionReport report;
  const auto codes = listTerritories(dataFolder, report);
  if (!codes) return report;
  std::map<std::string, TerritoryVersions> read;
  for (const std::string& code : *codes) {
    const TerritoryVersions territory = openTerritory(dataFolder, code, report);
    for (const std::string& id : choose(territory)) deleteVersion(territory.folder, code, id, report);
    nameLeft(report, code, territory.incomplete);
    noteAfter(report, territory);
    read.emplace(code, asRead(territory));
  }
  finish(dataFolder, read, report);
  return report;
}

}  // namespace

std::size_t DeletionReport::deletedCount() const {
  std::size_t n = 0;
  for (const Deleted& d : deleted) n += d.ids.size();
  return n;
}

RemovedFileHook setRemovedFileHook(RemovedFileHook hook) { return std::exchange(removedFileHook, hook); }

DeletionReport ZrusStarsi(const platform::Folder& dataFolder, int intPocetVerzi) {
  const std::size_t keep = intPocetVerzi < 1 ? 1 : static_cast<std::size_t>(intPocetVerzi);
  return deleteChosen(dataFolder, [&](const TerritoryVersions& t) {
    const std::vector<std::string>& ids = t.ids;
    std::vector<std::string> out;
    if (ids.empty()) return out;
    if (ids.size() > keep) out.assign(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(keep));
    // What is left of a version older than those kept goes with them.
    const std::string& oldestKept = ids[ids.size() > keep ? ids.size() - keep : 0];
    for (const TerritoryVersions::Incomplete& v : t.incomplete)
      if (!v.id.empty() && v.id < oldestKept) out.push_back(v.id);
    std::sort(out.begin(), out.end());
    return out;
  });
}

DeletionReport ZrusOznacene(const platform::Folder& dataFolder, std::string_view strOznVerze) {
  std::vector<std::string> marked;
  for (const std::string& item : platform::splitCopies([&] {
         std::string s(strOznVerze);
         for (char& c : s)
           if (c == ';') c = ' ';
         return s;
       }(), ' '))
    if (!item.empty()) marked.push_back(item);
  std::vector<DeletionReport::Kept> kept;
  DeletionReport report = deleteChosen(dataFolder, [&](const TerritoryVersions& t) {
    std::vector<std::string> out;
    auto isMarked = [&](const std::string& id) { return std::find(marked.begin(), marked.end(), id) != marked.end(); };
    // The newest whole version stays where a date names it: said.
    if (!t.ids.empty() && isMarked(t.ids.back()) && !notWhole(t, t.ids.back())) kept.push_back({t.code, t.ids.back()});
    for (std::size_t i = 0; i + 1 < t.ids.size(); ++i)
      if (isMarked(t.ids[i])) out.push_back(t.ids[i]);
    for (const TerritoryVersions::Incomplete& v : t.incomplete)
      if (!v.id.empty() && isMarked(v.id)) out.push_back(v.id);
    std::sort(out.begin(), out.end());
    return out;
  });
  report.keptNewest = std::move(kept);
  return report;
}

std::string versionIdOfListDate(std::string_view date) {
  if (date.size() != 8 || date[2] != '.' || date[5] != '.') return {};
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!std::isdigit(static_cast<unsigned char>(date[i]))) return {};
  if (!platform::parseDate(date)) return {};
  return std::string(date.substr(6, 2)) + std::string(date.substr(3, 2)) + std::string(date.substr(0, 2));
}

std::optional<DeletionReport> ZrusPodleSeznamu(const platform::Folder& dataFolder) {
  const auto list = platform::findNoCase(dataFolder.here(), kVersionMarksFileName);
  // Whatever else than a file stands there is refused, said as what it is.
  if (!list) return std::nullopt;
  if (!platform::fileExists(*list)) throw platform::FileError(platform::missingFileText(*list));
  std::string text = platform::readFile(*list, {platform::Links::Refuse, kVersionListReadLimit});
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (!platform::isValidUtf8(text)) text = platform::cp1250ToUtf8(text);
  DeletionReport report;
  const auto codes = listTerritories(dataFolder, report);
  if (!codes) return report;
  // The territories the marks reach, each read once, as first read.
  std::map<std::string, TerritoryVersions> visited;
  for (const std::string& raw : platform::splitLines(text)) {
    const std::string line = platform::trimSpaces(raw);
    if (line.empty()) continue;
    const std::vector<std::string> f = platform::splitCopies(line, ' ');
    if (f.size() < 4) continue;
    std::size_t at = 0;  // index of the code field
    std::string code;
    if (f[0] == "x") {
      at = 1;
      code = f[1];
    } else if (f[0].find_first_of("xX") != std::string::npos) {
      code = f[0].substr(1);
    } else {
      continue;
    }
    if (!isCode(code) || at + 2 >= f.size()) continue;
    const std::string& date = f[at + 1];
    const std::string& third = f[at + 2];
    if (platform::isNumeric(third)) continue;  // the first line of a territory: its newest version
    const std::string id = versionIdOfListDate(date);
    if (id.empty()) continue;
    auto reached = visited.find(code);
    if (reached == visited.end()) reached = visited.emplace(code, openTerritory(dataFolder, code, report)).first;
    const TerritoryVersions& territory = reached->second;
    const std::vector<std::string>& ids = territory.ids;
    if (!notWhole(territory, id) && (ids.empty() || id == ids.back())) {
      // The newest whole version stays where a mark names it: said.
      if (!ids.empty()) report.keptNewest.push_back({code, id});
      continue;
    }
    deleteVersion(territory.folder, code, id, report);
  }
  // Every territory is read, also where no mark reaches: its versions not
  // whole are named, and the version list is brought in line.
  std::map<std::string, TerritoryVersions> read;
  for (const std::string& code : *codes) {
    auto at = visited.find(code);
    const TerritoryVersions territory =
        at != visited.end() ? std::move(at->second) : openTerritory(dataFolder, code, report);
    nameLeft(report, code, territory.incomplete);
    noteAfter(report, territory);
    read.emplace(code, asRead(territory));
  }
  finish(dataFolder, read, report);
  return report;
}

}  // namespace velan::store
