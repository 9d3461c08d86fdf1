#include "store/codelists.h"

#include <algorithm>
#include <cmath>

#include "platform/file_error.h"
#include "platform/lines.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/read_limits.h"

namespace velan::store {

const std::string& CodeList::caption(std::string_view code) const {
  if (const auto* c = find(code)) return *c;
  throw CodeListError("Kód \"" + std::string(code) + "\" v číselníku neexistuje.");
}

const CodeList& CodeListCollection::list(std::string_view name) const {
  if (const auto* l = find(name)) return *l;
  throw CodeListError("Číselník " + std::string(name) + " neexistuje.");
}

namespace {

// The file's bytes with its Ctrl-Z characters dealt with: one followed by at
// least three more bytes is dropped together with a line break right before
// it (the line before and the text after it form one line); one nearer to
// the end ends the file.
std::string withoutCtrlZ(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\x1A') {
      out += c;
      continue;
    }
    if (bytes.size() - i - 1 < 3) break;
    if (!out.empty() && out.back() == '\n') {
      out.pop_back();
      if (!out.empty() && out.back() == '\r') out.pop_back();
    }
  }
  return out;
}

// A data line: code page 1250, except four bytes that stand for the
// ISO 8859-2 letters Ž, Š, ž, š.
std::string decodeDataLine(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char* letter = nullptr;
    switch (static_cast<unsigned char>(bytes[i])) {
      case 0xAE: letter = "Ž"; break;
      case 0xA9: letter = "Š"; break;
      case 0xBE: letter = "ž"; break;
      case 0xB9: letter = "š"; break;
      default: continue;
    }
    out += platform::cp1250ToUtf8(bytes.substr(start, i - start));
    out += letter;
    start = i + 1;
  }
  out += platform::cp1250ToUtf8(bytes.substr(start));
  return out;
}

// Adds the code/caption of one data line.
void addDataLine(std::string_view raw, CodeList& list) {
  std::string line = decodeDataLine(raw);
  line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
  const auto items = platform::split(line, ';');
  if (items.size() < 3) return;  // no caption
  list.add(std::string(items[1]), std::string(items[2]));
}

}  // namespace

void NactiCiselnikyText(std::string_view bytes, CodeListCollection& collection) {
  const std::string text = withoutCtrlZ(bytes);
  const std::vector<std::string> lines = platform::splitLines(text);
  std::size_t next = 0;  // index of the next line to read
  while (next < lines.size()) {
    std::string_view line = lines[next++];
    while (line.starts_with("&B")) {
      const std::string header = platform::cp1250ToUtf8(line);
      const auto items = platform::split(header, ';');
      if (items.size() < 3 || !items[1].starts_with("KOD") || !items[2].starts_with("NAZEV")) break;
      const std::string name(items[0].substr(2));
      CodeList list;
      bool atEnd = false;
      while (true) {
        if (next >= lines.size()) {
          atEnd = true;
          break;
        }
        line = lines[next++];
        if (!line.starts_with("&D")) break;
        addDataLine(line, list);
      }
      collection.add(name, std::move(list));
      if (atEnd) return;
    }
  }
}

std::string importedCodeListText(std::string_view lines) {
  return std::string(kCodeListHeadLine) + "\r\n" + std::string(lines) + std::string(kCodeListEndLine) + "\r\n";
}

std::string codeListCut(std::string_view bytes) {
  // Judged as the file is read: an end-of-file mark after the end line
  // ends the file there.
  const std::string text = withoutCtrlZ(bytes);
  if (text.empty()) return {};
  std::string_view first = std::string_view(text).substr(0, text.find('\n'));
  if (first.ends_with('\r')) first.remove_suffix(1);
  // The last line that holds anything, without its line break: empty
  // lines after it (a line end more after the end line) cut nothing.
  std::string_view last = text;
  const bool ended = last.ends_with('\n');
  if (ended)
    while (last.ends_with('\n') || last.ends_with('\r')) last.remove_suffix(1);
  last.remove_prefix(last.find_last_of('\n') == std::string_view::npos ? 0 : last.find_last_of('\n') + 1);
  const std::string end(kCodeListEndLine);
  if (first == kCodeListHeadLine && !last.starts_with(kCodeListEndLine))
    return "chybí jeho koncový řádek " + end + " (soubor byl zřejmě zkrácen)";
  if (!ended)
    return last.starts_with(kCodeListEndLine) ? "jeho koncový řádek " + end + " není ukončen (soubor byl zřejmě zkrácen)"
                                              : "jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)";
  return {};
}

std::string damagedCodeListText(const std::filesystem::path& file, std::string_view why) {
  return "Soubor číselníků " + file.string() + " je poškozen: " + std::string(why) + ".";
}

void NactiCiselniky(const platform::Location& file, CodeListCollection& collection, CodeListFile whose) {
  std::string bytes;
  try {
    bytes = platform::readFile(file, {platform::Links::Refuse, kCodeListReadLimit});
  } catch (const platform::FileError& e) {
    throw CodeListError(e.what());
  }
  if (whose == CodeListFile::Imported)
    if (const std::string why = codeListCut(bytes); !why.empty())
      throw CodeListDamaged(damagedCodeListText(file.path(), why));
  NactiCiselnikyText(bytes, collection);
}

std::vector<std::string> CiselnikDoPole(const CodeListCollection& colCiselniky1, std::string_view name) {
  const CodeList& list = colCiselniky1.list(name);
  std::vector<std::string> out(1);  // element 0 unused
  std::size_t found = 0;
  int i = 1;
  for (; i <= 1000; ++i) {
    const std::string* caption = list.find(std::to_string(i));
    out.push_back(caption ? *caption : std::string());
    if (!out.back().empty()) ++found;
    if (found == list.size()) break;
  }
  if (i > 1000) out.emplace_back();  // ran through all: element 1001 empty
  return out;
}

int NactiTypyPrav(const platform::Location& dataFolder, Table& matTypyPrav) {
  const auto folder = platform::resolveNoCase(dataFolder, "16");
  const auto file = platform::resolveNoCase(folder, "tt16.dat");
  Table table;
  try {
    if (!readTableFile(file, table)) return -1;
  } catch (const TableError&) {
    return -1;
  }
  if (table.lastField() < col::TYPRAV::SEKCE) return -1;
  std::vector<int> codes(static_cast<std::size_t>(table.lastRecord()) + 1, 0);
  int highest = 0;
  for (int r = 1; r <= table.lastRecord(); ++r) {
    const auto v = platform::toDouble(table.at(col::TYPRAV::KOD, r));
    if (!v || *v != std::floor(*v) || *v < 1 || *v > kMaxRightTypeCode) return -1;
    codes[r] = static_cast<int>(*v);
    highest = std::max(highest, codes[r]);
  }
  if (highest < 91) return -1;
  matTypyPrav.dimension(table.lastField(), highest);
  for (int r = 1; r <= table.lastRecord(); ++r)
    for (int f = 0; f <= table.lastField(); ++f) matTypyPrav.at(f, codes[r]) = table.at(f, r);
  matTypyPrav.at(col::TYPRAV::SEKCE, 91) = "C";
  return 0;
}

}  // namespace velan::store
