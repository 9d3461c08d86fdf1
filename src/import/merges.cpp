/*
 * Merges what an adding import produced into the store's files, each result written whole over its
 * file. Common tables are read into store::Table and merged on the ID in field 0 (SlucPole).
 * All-territory tables are streamed record by record: the replaced territories' rows are dropped
 * and the new rows appended, after otherTerritoryHasRows has checked that an empty stored table
 * hides no other territory's rows. The code-list file is merged block by block (SeznamBloku,
 * VyberBlok) and code by code (SlucRadky).
 */
#include "import/merges.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "import/progress.h"
#include "import/section_builders.h"
#include "platform/atomic.h"
#include "platform/copying.h"
#include "platform/file_error.h"
#include "platform/folder_making.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/all_territory_rows.h"
#include "store/catalogue.h"
#include "store/codelists.h"
#include "store/query_file.h"
#include "store/read_limits.h"
#include "store/store_layout.h"

namespace velan::import {

namespace {

// ---- common tables ----

bool hasRecords(const store::Table& t) { return t.isDimensioned() && t.recordCount() > 0; }

// A missing file reads as empty, which the record readers take as a table without records.
std::string readIfThere(const platform::Location& p) {
  return platform::fileExists(p) ? platform::readFile(p, {platform::Links::Refuse, store::kAllTerritoryTableReadLimit})
                                 : std::string();
}

// First ";"-field of a line.
std::string_view firstField(std::string_view line) { return line.substr(0, line.find(';')); }
// Text between the first and the second ';', or to the line's end: "&DX;12;a" and "&DX;12" both
// give "12"; a line without ';' gives an empty field.
std::string_view secondField(std::string_view line) {
  const std::size_t a = line.find(';');
  if (a == std::string_view::npos) return {};
  const std::size_t b = line.find(';', a + 1);
  return line.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}

// True when a territory of the store other than `codes` has a version with
// rows of section N (its section index places the section): the store's
// all-territory table N must then hold rows of that territory. A territory
// that cannot be read (store::readTerritory) tells nothing either way:
// `leftOut` gets it, with why.
bool otherTerritoryHasRows(const platform::Location& storeData, int n, const std::unordered_set<std::string_view>& codes,
                           std::vector<store::LeftOut>& leftOut) {
  // Territories being replaced are skipped, since their rows leave the table anyway.
  for (const std::string& name : store::territoryFolders(storeData)) {
    if (codes.count(name)) continue;
    // Placed: only the folder's readability and its section indexes count.
    const store::TerritoryVersions t = store::readTerritory(storeData, name, true, store::VersionCheck::Placed);
    // An unreadable territory is reported and not searched, so a false result still leaves the
    // caller to judge `leftOut`.
    if (!t.leftOut.empty()) leftOut.push_back({name, t.leftOut});
    if (!t.leftOut.empty() || !t.folder.isOpen()) continue;
    for (const std::string& fileName : platform::entriesIn(t.folder.here(), platform::EntryKind::File)) {
      const platform::Location file = t.folder / fileName;
      const std::string f = platform::toLower(fileName);
      try {
        // Names are lowercased, so the match ignores case; an index shows the section when its
        // position for N is not 0.
        if (f.size() >= 5 && f[0] == 's' && f.ends_with(".sek")) {
          if (store::readSectionIndex(file).position(n) != 0) return true;
        } else if (f.size() >= 5 && f[0] == 't' && f.ends_with(".out") &&
                   store::sectionIndexLost(store::sectionIndexBeside(file))) {
          // A query file whose index is lost is read as the loader reads
          // it: by a walk from its start.
          const platform::MappedFile bytes(
              platform::openForReading(file, platform::Links::Refuse, store::kQueryFileReadLimit), file,
              platform::MappedFile::Pages::Whole, platform::MappedFile::Writes::ByRename);
          for (const store::SectionSpan& s : store::walkSections(bytes.bytes()))
            if (s.code == n) return true;
        }
      } catch (const store::TableError&) {
        // A damaged index or query file proves nothing either way, nor
      } catch (const platform::FileError&) {
        // one that cannot be read.
      }
    }
  }
  return false;
}

}  // namespace

void SlucPole(store::Table& s, const store::Table& n) {
  // An incoming table without records leaves the stored one as it was, not even dimensioned.
  if (!hasRecords(n)) return;
  const int fn = n.lastField();
  // An undimensioned stored table gets the incoming width and record 0 only, so every incoming
  // record is appended.
  if (!s.isDimensioned()) s.dimension(fn, 0);
  // Widening copies every field of every record, record 0 included, keeping each field's position.
  if (fn > s.lastField()) {
    store::Table wide;
    wide.dimension(fn, s.lastRecord());
    for (int r = 0; r <= s.lastRecord(); ++r)
      for (int f = 0; f <= s.lastField(); ++f) wide.at(f, r) = std::move(s.at(f, r));
    s = std::move(wide);
  }
  // The first record of each ID among the records the table had before.
  std::unordered_map<std::string, int> first;
  // Walking down leaves the lowest record of each ID in the map: with ID "7" at records 2 and 5,
  // record 2 is updated. Appended records never enter the map, so a new ID met twice is appended
  // twice.
  for (int r = s.lastRecord(); r >= 1; --r) first[s.at(0, r)] = r;
  for (int r = 1; r <= n.lastRecord(); ++r) {
    const auto it = first.find(n.at(0, r));
    const int target = it != first.end() ? it->second : s.addRecord();
    for (int f = 0; f <= fn; ++f) s.at(f, target) = n.at(f, r);
  }
}

void SlucSoubory(const platform::Location& stored, const platform::Location& incoming, const platform::Location& result) {
  store::Table s, n;
  // The incoming file is read first, so a missing or empty one returns before the stored file is
  // read or anything is written.
  store::readTableFile(incoming, n);
  if (!hasRecords(n)) return;
  store::readTableFile(stored, s);
  if (hasRecords(s)) SlucPole(s, n);
  else s = std::move(n);
  store::writeTableFile(result, s);
}

void SlucTabulku(int n, const platform::Location& storeData, const platform::Location& workFolder) {
  const platform::Location stored = store::commonTablePath(storeData, n);
  // The folder is made first so the result can be written where the store lacks folder N.
  platform::makeFolders(stored.parent_path());
  SlucSoubory(stored, store::commonTablePath(workFolder, n), stored);
}

void DeleteKU(int n, int field, const std::vector<std::string>& codes, const platform::Location& storeData,
              const platform::Location& workFolder, Progress* progress) {
  if (codes.empty()) return;
  // Codes are digits, the same bytes in code page 1250 as in UTF-8.
  const std::unordered_set<std::string_view> drop(codes.begin(), codes.end());
  const int width = n == 5 ? kAllBdpLastField : kAllOpsubLastField;

  // Folder N is found regardless of letter case and made when missing, before its newest version
  // is looked up.
  const platform::Location folder = platform::resolveNoCase(storeData, std::to_string(n));
  platform::makeFolders(folder);
  std::string version = store::GetLastDateAll(folder);
  if (version == store::kNoVersion) version.clear();
  const platform::Location storedPath = store::allTerritoryTablePath(storeData, n, version);
  const platform::Location newPath = store::allTerritoryTablePath(workFolder, n, "");

  const std::string storedBytes = readIfThere(storedPath);
  const std::string newBytes = readIfThere(newPath);
  // A negative field reaches the reader as 0; it is refused just below only when stored records
  // exist.
  const store::AllTerritoryTable table{n, width, field < 0 ? 0u : static_cast<std::size_t>(field)};
  store::AllTerritoryRecords stored(storedBytes, table, storedPath, true), added(newBytes, table, newPath, true);
  if (stored.count() > 0 && (field > stored.lastField() || field < 0)) throw MergeError("DeleteKU: spatny index.");
  // Without stored rows the table would hold the added territories alone:
  // refused when other territories of the store have rows in it, or when
  // one that cannot be read might have.
  if (stored.count() == 0) {
    const std::string what = "tabulka " + std::string(n == 5 ? "bonitních dílů parcel" : "oprávněných subjektů") +
                             " všech katastrálních území (" + std::to_string(n) + "/" +
                             storedPath.filename().string() + ")";
    std::vector<store::LeftOut> unread;
    // Rows proven in a readable territory refuse first; unread territories refuse only when none
    // is found.
    if (otherTerritoryHasRows(storeData, n, drop, unread))
      throw MergeError("Databáze je poškozena: " + what +
                       " chybí nebo je prázdná, ačkoli databáze obsahuje další katastrální území.\r\n"
                       "Přidáním by se z ní ztratily jejich údaje.");
    if (!unread.empty())
      throw MergeError("Databáze je zřejmě poškozena: " + what +
                       " chybí nebo je prázdná a databáze obsahuje katastrální území, která nelze přečíst: nelze "
                       "zjistit, zda v tabulce nemají být jejich údaje.\r\n"
                       "Po přidání by tabulka obsahovala jen údaje přidaných katastrálních území." +
                       store::leftOutText(unread));
  }

  std::string out;
  out.reserve(storedBytes.size() + newBytes.size());
  // Count 0 for now: the real count is known after the loops and overwrites the first 8 bytes, so
  // the header must be 8 bytes both times.
  out += store::tableHeader(width, 0);
  std::int32_t kept = 0;
  const std::int32_t total = stored.count();
  // r counts every stored record read, dropped ones too, so the upper bar goes 0 to 50: record 500
  // of 1000 sets 25.
  for (std::int32_t r = 1; stored.next(); ++r) {
    const std::string_view code = stored.code();
    // A record with an empty territory field is kept whatever the codes.
    if (!code.empty() && drop.count(code)) continue;
    store::appendTableRecord(out, stored.fields(), stored.whole(), width);
    ++kept;
    if (progress && r % 100 == 0) progress->setPbar1(static_cast<double>(r) * 50.0 / total);
  }
  while (added.next()) {
    store::appendTableRecord(out, added.fields(), added.whole(), width);
    ++kept;
  }
  out.replace(0, 8, store::tableHeader(width, kept));
  platform::writeFileAtomic(storedPath, out);
}

// A missing file and an empty one both give one empty line and false, so callers always get a
// line.
bool CtiTextSoubor(const platform::Location& path, std::vector<std::string>& lines) {
  lines.clear();
  if (platform::fileExists(path))
    lines = platform::splitLines(platform::readFile(path, {platform::Links::Refuse, store::kCodeListReadLimit}));
  if (lines.empty()) {
    lines.emplace_back();
    return false;
  }
  return true;
}

void ZapisTextSoubor(const platform::Location& path, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  platform::writeFileAtomic(path, out);
}

std::vector<std::string> SeznamBloku(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  std::string open;
  // A block counts only when an "&D" line follows its "&B" line before the next "&B"; names are
  // not compared. "&BX", "&DX;1", "&BY" gives ["X"].
  bool data = false;
  auto close = [&] {
    if (!open.empty() && data) names.push_back(open);
    open.clear();
    data = false;
  };
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    const std::string_view f = firstField(l);
    if (f.size() > 2 && f.starts_with("&B")) {
      close();
      open = std::string(f.substr(2));
    } else if (f.starts_with("&D")) {
      data = true;
    }
  }
  close();
  return names;
}

void VyberBlok(const std::vector<std::string>& lines, const std::string& name, std::string& header,
               std::vector<std::string>& data) {
  header.clear();
  data.clear();
  const std::string b = "&B" + name, d = "&D" + name;
  std::size_t i = 0;
  while (i < lines.size() && firstField(lines[i]) != b) ++i;
  if (i < lines.size()) {
    header = lines[i];
    for (++i; i < lines.size() && firstField(lines[i]) == d; ++i) data.push_back(lines[i]);
  }
  if (data.empty()) data.emplace_back();
}

void PridejBlok(std::vector<std::string>& result, const std::string& header, const std::vector<std::string>& data) {
  result.push_back(header);
  result.insert(result.end(), data.begin(), data.end());
}

void SlucRadky(std::vector<std::string>& out, const std::vector<std::string>& first,
               const std::vector<std::string>& second) {
  out = first;
  // The set views the lines of `first`, which stays alive for the whole call.
  std::unordered_set<std::string_view> codes;
  for (const std::string& l : first) codes.insert(secondField(l));
  // Lines of `second` sharing a code among themselves are all added: first with code 1, second
  // with codes 1 and 2, gives the first line and the code-2 line.
  for (const std::string& l : second)
    if (!codes.count(secondField(l))) out.push_back(l);
}

void SpojCiselniky(const platform::Location& stored, const platform::Location& incoming) {
  // A stored file cut short would lose the lists it no longer holds unseen
  // (one of the earlier form, without the head line, is whole when its last
  // line is).
  if (platform::fileExists(stored))
    if (const std::string why =
            store::codeListCut(platform::readFile(stored, {platform::Links::Refuse, store::kCodeListReadLimit}));
        !why.empty())
      throw store::CodeListDamaged(store::damagedCodeListText(stored.path(), why));
  std::vector<std::string> s, n;
  // A missing or empty stored file is replaced by a copy of the incoming one, where that exists.
  if (!CtiTextSoubor(stored, s)) {
    if (platform::fileExists(incoming)) platform::copyFileOver(incoming, stored, store::kCodeListReadLimit);
    return;
  }
  if (!CtiTextSoubor(incoming, n)) return;
  const std::vector<std::string> b1 = SeznamBloku(s);
  // A stored file without a data block is replaced wholesale by the incoming one, which exists
  // here since it was read.
  if (b1.empty()) {
    platform::copyFileOver(incoming, stored, store::kCodeListReadLimit);
    return;
  }
  const std::vector<std::string> b2 = SeznamBloku(n);
  if (b2.empty()) return;
  std::vector<std::string> result{std::string(store::kCodeListHeadLine)}, merged;
  std::string header, storedHeader;
  std::vector<std::string> data, storedData;
  // Incoming blocks come first, in their order with their own header; a shared block takes the
  // incoming lines, then stored lines of codes they lack.
  for (const std::string& name : b2) {
    VyberBlok(n, name, header, data);
    bool inStored = false;
    for (const std::string& x : b1) inStored = inStored || x == name;
    if (inStored) {
      VyberBlok(s, name, storedHeader, storedData);
      SlucRadky(merged, data, storedData);
      PridejBlok(result, header, merged);
    } else {
      PridejBlok(result, header, data);
    }
  }
  // Stored-only blocks follow unchanged, in stored order; stored blocks without data lines are not
  // in b1 and are left out.
  for (const std::string& name : b1) {
    bool inNew = false;
    for (const std::string& x : b2) inNew = inNew || x == name;
    if (inNew) continue;
    VyberBlok(s, name, storedHeader, storedData);
    PridejBlok(result, storedHeader, storedData);
  }
  result.emplace_back(store::kCodeListEndLine);
  ZapisTextSoubor(stored, result);
}

}  // namespace velan::import
