#pragma once
// Code lists: the captions of the cadastre's codes (land kind, land use,
// building use, document kind ...), read from the code-list files of the data
// folder ("cisel.dat", installed with the program, and "cisel1.dat", written
// by the import), and the right-type table built from table 16 (TYPRAV).
//
// A code-list file is VFK-style text in code page 1250: a header line "&B" +
// list name + ";KOD ...;NAZEV ..." opens a code list, and the "&D" lines that
// follow give code (value 1) and caption (value 2). The import begins the
// file it writes with a header line and ends it with the end line "&K".
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "store/table.h"

namespace velan::store {

// A missing list or code, or an unreadable code-list file; Czech message.
class CodeListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A code-list file written by the import that is not whole (a copy cut
// short, a full disk: codeListCut); Czech message naming the file.
class CodeListDamaged : public CodeListError {
 public:
  using CodeListError::CodeListError;
};

// The first and the last line of every code-list file that the import
// writes ("cisel1.dat"), each line ended by CR LF. The first line (a header
// line, which every reader of code lists passes over) says that the file
// ends with the end line: such a file cut before its end line would read as
// fewer code lists. A file without it is of the earlier form (an earlier
// build's, merged or not), which has no end line to miss.
inline constexpr std::string_view kCodeListHeadLine = "&HZAKONCENI;\"&K\"";
inline constexpr std::string_view kCodeListEndLine = "&K";

// Whose a code-list file is. Installed ("cisel.dat", installed with the
// program): read as it stands. Imported ("cisel1.dat", written by the
// import): empty (nothing imported yet) or whole (codeListCut); anything
// else is damage.
enum class CodeListFile { Installed, Imported };

// The bytes of a code-list file of the import holding `lines` (code page
// 1250, each ended by CR LF): the head line, the lines, the end line.
std::string importedCodeListText(std::string_view lines);

// Why the bytes of a code-list file written by the import are not whole,
// taken as they are read (an end-of-file mark ends them:
// NactiCiselnikyText): its last line lacks its line break, or the file
// begins with kCodeListHeadLine and does not end with kCodeListEndLine.
// Czech, to follow "je poškozen: "; empty when they are whole.
std::string codeListCut(std::string_view bytes);
// "Soubor číselníků <file> je poškozen: <why>."
std::string damagedCodeListText(const std::filesystem::path& file, std::string_view why);

// An ordered collection keyed by text, keys compared without regard to
// letter case (Czech letters too). A key is added once; adding it again keeps
// the first value.
template <typename T>
class KeyedList {
 public:
  struct Entry {
    std::string key;  // as first added
    T value;
  };

  // False (and the first value kept) when the key is already there.
  bool add(std::string key, T value);
  // The value under the key; nullptr when it is not there.
  const T* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Entries in the order they were added; also reachable by position 1..size
  // through entry(pos1).
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry& entry(std::size_t pos1) const { return entries_.at(pos1 - 1); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // folded key -> position
};

template <typename T>
bool KeyedList<T>::add(std::string key, T value) {
  auto [it, inserted] = index_.try_emplace(platform::toLower(key), entries_.size());
  if (!inserted) return false;
  entries_.push_back(Entry{std::move(key), std::move(value)});
  return true;
}

template <typename T>
const T* KeyedList<T>::find(std::string_view key) const {
  const auto it = index_.find(platform::toLower(key));
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

// One code list: code text -> caption.
class CodeList : public KeyedList<std::string> {
 public:
  // The caption of a code; throws CodeListError when the list lacks it (the
  // empty code included).
  const std::string& caption(std::string_view code) const;
};

// A collection of code lists by list name (`colCiselniky`, `colCiselniky1`).
class CodeListCollection : public KeyedList<CodeList> {
 public:
  // The list of that name; throws CodeListError when there is none.
  const CodeList& list(std::string_view name) const;
};

// Reads a code-list file and adds one code list per code-list block to the
// collection, in file order (`NactiCiselniky`). A repeated code within one
// block keeps its first caption; a list name already in the collection keeps
// the list loaded first; a header with fewer than two field definitions is
// not a code list; a data line without a caption is passed over. Throws
// CodeListError when the file cannot be read, CodeListDamaged (nothing
// added) when a file of the import's is not whole (codeListCut).
void NactiCiselniky(const platform::Location& file, CodeListCollection& collection, CodeListFile whose);
// The same from the file's bytes.
void NactiCiselnikyText(std::string_view bytes, CodeListCollection& collection);

// The captions of the list `name` of `colCiselniky1` by numeric code
// (`CiselnikDoPole`): element i holds the caption of code "i" (empty when the
// list has none); the codes 1, 2, ... are tried until as many captions as the
// list has codes are found or 1000 is passed. Element 0 is unused and empty,
// so the last index (size() - 1) is the highest code, 1001 when the list has
// a code outside 1..1000. Throws CodeListError when there is no such list.
std::vector<std::string> CiselnikDoPole(const CodeListCollection& colCiselniky1, std::string_view name);

// Highest right-type code that the table accepts; a higher code is a damaged
// table.
inline constexpr int kMaxRightTypeCode = 99999;

// Builds `matTypyPrav` (field, type code) from "16/tt16.dat" of the data
// folder (`NactiTypyPrav`): row c holds the fields of the record whose field
// 0 is c, rows 1..highest code; row 91 always has field 8 (SEKCE) "C".
// Returns 0 on success, -1 on any failure (missing or empty file, a code that
// is not a positive whole number or above kMaxRightTypeCode, highest code
// below 91, fewer than nine fields); no message is shown.
int NactiTypyPrav(const platform::Location& dataFolder, Table& matTypyPrav);

}  // namespace velan::store
