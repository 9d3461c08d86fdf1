#include "store/version_deletion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/catalogue.h"
#include "store/read_limits.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

RemovedFileHook removedFileHook = nullptr;

bool isCode(std::string_view s) { return s.size() == 6 && isVersionId(s); }

// What is said of the folder `folder` (below an open folder, or an open
// folder itself) that cannot be opened or read, judged through the
// descriptor of the open folder.
std::string unreadFolderText(const platform::Location& folder, int error) {
  return "adresář " + folder.string() + " nelze přečíst: " + platform::listingRefused(folder, error);
}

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

// The territory folder `code` of the open data folder; not open when it
// cannot be opened, which is noted in the report unless nothing (or no
// folder) stands there. A link in its place is never followed: the
// territory is refused, saying whose link it is.
platform::Folder openTerritory(const platform::Folder& dataFolder, const std::string& code, DeletionReport& report) {
  int error = 0;
  platform::Folder folder = platform::folderAt(dataFolder / code, error);
  if (folder.isOpen()) return folder;
  if (auto link = territoryLinkText(dataFolder / code, "adresář"))
    refuseTerritory(report, code, *link);
  else if (error != ENOENT && error != ENOTDIR && error != ELOOP)
    refuseTerritory(report, code, unreadFolderText(dataFolder / code, error));
  return folder;
}

// The versions of an open territory folder, ascending; none, the territory
// refused, when the folder cannot be read whole (which of them is the
// newest cannot be told).
std::vector<std::string> versionsOf(const platform::Folder& territory, const std::string& code,
                                    DeletionReport& report) {
  std::vector<std::string> ids;
  if (!territory.isOpen()) return ids;
  int error = 0;
  ZjistiVerze(territory, ids, &error);
  if (error != 0) {
    refuseTerritory(report, code, unreadFolderText(territory.here(), error));
    ids.clear();
  }
  return ids;
}

// Walks the territory folders, and the links that stand in place of one;
// `choose` gets the ascending ids and returns the ids to delete.
template <typename Choose>
DeletionReport deleteChosen(const platform::Folder& dataFolder, Choose choose) {
  DeletionReport report;
  int error = 0;
  std::vector<std::string> codes = territoryFolders(dataFolder, &error);
  if (error != 0) report.refused.push_back({"", {}, unreadFolderText(dataFolder.here(), error)});
  for (std::string& name : platform::entriesIn(dataFolder.here(), platform::EntryKind::Link))
    if (isCode(name)) codes.push_back(std::move(name));
  std::sort(codes.begin(), codes.end());
  for (const std::string& code : codes) {
    const platform::Folder territory = openTerritory(dataFolder, code, report);
    for (const std::string& id : choose(versionsOf(territory, code, report)))
      deleteVersion(territory, code, id, report);
  }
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
  return deleteChosen(dataFolder, [&](const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    if (ids.size() > keep) out.assign(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(keep));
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
  return deleteChosen(dataFolder, [&](const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
      for (const std::string& m : marked)
        if (m == ids[i]) {
          out.push_back(ids[i]);
          break;
        }
    return out;
  });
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
  // Whatever else than a file or a folder stands there is refused as such
  // by the read.
  struct stat standing {};
  if (!list || (platform::statusOf(*list, standing) && S_ISDIR(standing.st_mode))) return std::nullopt;
  std::string text = platform::readFile(*list, {platform::Links::Refuse, kVersionListReadLimit});
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (!platform::isValidUtf8(text)) text = platform::cp1250ToUtf8(text);
  DeletionReport report;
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
    const platform::Folder territory = openTerritory(dataFolder, code, report);
    const std::vector<std::string> ids = versionsOf(territory, code, report);
    if (ids.empty() || id == ids.back()) continue;
    deleteVersion(territory, code, id, report);
  }
  return report;
}

}  // namespace velan::store
