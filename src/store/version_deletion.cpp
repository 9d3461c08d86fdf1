#include "store/version_deletion.h"

#include <cctype>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/catalogue.h"
#include "store/read_limits.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

bool isCode(std::string_view s) { return s.size() == 6 && isVersionId(s); }

// The store's file `p` below the data folder, removed through the folders'
// descriptors: a territory folder swapped for a link leads nowhere else.
bool removeIfThere(const fs::path& dataFolder, const fs::path& p) {
  (void)dataFolder;
  return platform::fileExists(p) && platform::removeFile(p);
}

// Walks the territory folders; `choose` gets the ascending ids and returns
// the ids to delete.
template <typename Choose>
bool deleteChosen(const fs::path& dataFolder, Choose choose) {
  bool deleted = false;
  for (const std::string& name : platform::listFolders(dataFolder)) {
    if (!isCode(name)) continue;
    std::vector<std::string> ids;
    if (!ZjistiVerze(dataFolder / name, ids)) continue;
    for (const std::string& id : choose(ids))
      if (deleteVersion(dataFolder, name, id) > 0) deleted = true;
  }
  return deleted;
}

}  // namespace

int deleteVersion(const fs::path& dataFolder, const std::string& code, const std::string& id) {
  const std::int64_t k = std::stoll(code);
  int n = 0;
  if (removeIfThere(dataFolder, queryFilePath(dataFolder, k, id))) ++n;
  if (removeIfThere(dataFolder, sectionIndexPath(dataFolder, k, id))) ++n;
  return n;
}

bool ZrusStarsi(const fs::path& dataFolder, int intPocetVerzi) {
  const std::size_t keep = intPocetVerzi < 1 ? 1 : static_cast<std::size_t>(intPocetVerzi);
  return deleteChosen(dataFolder, [&](const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    if (ids.size() > keep) out.assign(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(keep));
    return out;
  });
}

bool ZrusOznacene(const fs::path& dataFolder, std::string_view strOznVerze) {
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

int ZrusPodleSeznamu(const fs::path& dataFolder) {
  const auto list = platform::findNoCase(dataFolder, "SeznamKU.txt");
  if (!list || !platform::fileExists(*list)) return 0;
  std::string text = platform::readFile(*list, {platform::Links::Refuse, kVersionListReadLimit});
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (!platform::isValidUtf8(text)) text = platform::cp1250ToUtf8(text);
  int result = 1;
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
    const fs::path folder = platform::resolveNoCase(dataFolder, code);
    if (!platform::folderExists(folder)) continue;
    if (id == PoslVerzeSlozky(folder)) continue;
    if (deleteVersion(dataFolder, code, id) > 0) result = 2;
  }
  return result;
}

}  // namespace velan::store
