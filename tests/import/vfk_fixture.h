#pragma once
// Small exchange files built inside the tests.
#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_reader.h"
#include "store/columns.h"

namespace velan::import::test {

// Header of a block with `count` fields: named ones from `named` (column ->
// "NAME TYPE"), the others by the store's name of that column ("Fk" beyond
// the store's columns), numeric.
inline std::string header(const std::string& name, int count, const std::map<int, std::string>& named) {
  const auto names = store::col::columnNames(blockNumber(name));
  std::string s = "&B" + name;
  for (int c = 0; c < count; ++c) {
    auto it = named.find(c);
    const std::string plain = c < static_cast<int>(names.size()) ? std::string(names[static_cast<std::size_t>(c)])
                                                                 : "F" + std::to_string(c);
    s += ";" + (it != named.end() ? it->second : plain + " N10");
  }
  return s + "\r\n";
}

// Data line with `count` fields: the given ones as written (texts with their
// quotes), the others empty.
inline std::string data(const std::string& name, int count, const std::map<int, std::string>& values) {
  std::string s = "&D" + name;
  for (int c = 0; c < count; ++c) {
    auto it = values.find(c);
    s += ";" + (it != values.end() ? it->second : std::string());
  }
  return s + "\r\n";
}

// A file of two territories, Alfa (100001) and Beta (100002), with one or a
// few records in every block; see territory_split_test.cpp for what belongs
// where. `drop` names blocks to leave out; `extraHeader` goes after the
// standard header lines.
inline std::string twoTerritoryFile(const std::vector<std::string>& drop = {}, const std::string& extraHeader = {}) {
  auto dropped = [&](const std::string& b) {
    for (const auto& d : drop)
      if (d == b) return true;
    return false;
  };
  std::string s = "&HVERZE;\"3.2\"\r\n&HVYTVORENO;\"14.03.2009 10:12:34\"\r\n&HCODEPAGE;\"EE8MSWIN1250\"\r\n" +
                  extraHeader;
  auto add = [&](const std::string& name, const std::string& text) {
    if (!dropped(name)) s += text;
  };
  add("KATUZE", header("KATUZE", 3, {{0, "KOD N6"}, {1, "OBCE_KOD N6"}, {2, "NAZEV T48"}}) +
                    data("KATUZE", 3, {{0, "100001"}, {1, "500001"}, {2, "\"Alfa\""}}) +
                    data("KATUZE", 3, {{0, "100002"}, {1, "500001"}, {2, "\"Beta\""}}));
  add("RIZENI", header("RIZENI", 16, {{0, "ID N30"}, {1, "TYPRIZ_KOD T3"}}) +
                    data("RIZENI", 16, {{0, "1"}, {1, "\"V\""}}) + data("RIZENI", 16, {{0, "2"}, {1, "\"Z\""}}) +
                    data("RIZENI", 16, {{0, "3"}, {1, "\"V\""}}) + data("RIZENI", 16, {{0, "4"}, {1, "\"V\""}}));
  add("RIZKU", header("RIZKU", 2, {{0, "KATUZE_KOD N6"}, {1, "RIZENI_ID N30"}}) +
                   data("RIZKU", 2, {{0, "100001"}, {1, "1"}}) + data("RIZKU", 2, {{0, "100002"}, {1, "2"}}) +
                   data("RIZKU", 2, {{0, "100001"}, {1, "3"}}) + data("RIZKU", 2, {{0, "100002"}, {1, "3"}}));
  add("TEL", header("TEL", 9, {{0, "ID N30"}, {7, "KATUZE_KOD N6"}, {8, "CISLO_TEL N6"}}) +
                 data("TEL", 9, {{0, "10"}, {7, "100001"}, {8, "1"}}) +
                 data("TEL", 9, {{0, "20"}, {7, "100002"}, {8, "1"}}));
  // Parcel IDs 2^53 and 2^53 + 1 are one number in double precision.
  add("PAR", header("PAR", 28, {{0, "ID N30"}, {9, "KATUZE_KOD N6"}, {24, "TEL_ID N30"}, {26, "BUD_ID N30"}}) +
                 data("PAR", 28, {{0, "9007199254740992"}, {9, "100001"}, {24, "10"}}) +
                 data("PAR", 28, {{0, "9007199254740993"}, {9, "100002"}, {24, "20"}}) +
                 data("PAR", 28, {{0, "300"}, {9, "999999"}}));
  add("BDP", header("BDP", 9, {{6, "PAR_ID N30"}, {7, "BPEJ_KOD N5"}, {8, "VYMERA N9"}}) +
                 data("BDP", 9, {{6, "9007199254740992"}, {7, "10100"}}) +
                 data("BDP", 9, {{6, "9007199254740993"}, {7, "20200"}}) +
                 data("BDP", 9, {{6, "777"}, {7, "30300"}}));
  add("BUD", header("BUD", 13, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}}) + data("BUD", 13, {{0, "50"}, {5, "1"}}) +
                 data("BUD", 13, {{0, "60"}, {5, "3"}}) + data("BUD", 13, {{0, "70"}, {5, "99"}}));
  add("JED", header("JED", 15, {{0, "ID N30"}, {7, "BUD_ID N30"}}) + data("JED", 15, {{0, "61"}, {7, "60"}}));
  add("VLA", header("VLA", 12, {{0, "ID N30"}, {7, "OPSUB_ID T255"}, {9, "TEL_ID N30"}}) +
                 data("VLA", 12, {{0, "1000"}, {7, "\"X1\""}, {9, "10"}}) +
                 data("VLA", 12, {{0, "1001"}, {7, "\"X2\""}, {9, "20"}}) +
                 data("VLA", 12, {{0, "1002"}, {7, "\"SJM1\""}, {9, "10"}}) +
                 data("VLA", 12, {{0, "1003"}, {7, "\"X3\""}, {9, "20"}}));
  add("OPSUB",
      header("OPSUB", 31,
             {{0, "ID T255"}, {5, "RIZENI_ID_VZNIKU N30"}, {7, "ID_JE_1_PARTNER_BSM T255"},
              {8, "ID_JE_2_PARTNER_BSM T255"}, {11, "CHAROS_KOD N2"}, {14, "NAZEV T255"}}) +
          data("OPSUB", 31, {{0, "\"X1\""}, {11, "2"}, {14, "\"Šťastný Žluťoučký\""}}) +
          data("OPSUB", 31, {{0, "\"X2\""}, {11, "2"}}) +
          data("OPSUB", 31, {{0, "\"SJM1\""}, {7, "\"X3\""}, {8, "\"X4\""}, {11, "1"}}) +
          data("OPSUB", 31, {{0, "\"X3\""}, {11, "2"}}) + data("OPSUB", 31, {{0, "\"X4\""}, {11, "2"}}) +
          data("OPSUB", 31, {{0, "\"X5\""}, {11, "2"}}) + data("OPSUB", 31, {{0, "\"X6\""}, {5, "2"}, {11, "2"}}) +
          data("OPSUB", 31, {{0, "\"X7\""}, {11, "2"}}));
  add("JPV", header("JPV", 18, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}, {16, "OPSUB_ID_PRO T255"}}) +
                 data("JPV", 18, {{0, "5000"}, {5, "2"}, {16, "\"X5\""}}));
  add("LISTIN", header("LISTIN", 14, {{0, "ID N30"}, {11, "RIZENI_ID N30"}}) +
                    data("LISTIN", 14, {{0, "800"}, {11, "1"}}) + data("LISTIN", 14, {{0, "801"}, {11, "4"}}));
  add("LDU", header("LDU", 2, {{0, "LISTIN_ID N30"}, {1, "DUL_KOD T3"}}) +
                 data("LDU", 2, {{0, "800"}, {1, "\"131\""}}));
  add("RL", header("RL", 13, {{0, "ID N30"}, {7, "LISTIN_ID N30"}}) + data("RL", 13, {{0, "900"}, {7, "801"}}));
  add("RZO", header("RZO", 11, {{0, "ID N30"}, {5, "RIZENI_ID_VZNIKU N30"}}) + data("RZO", 11, {{0, "40"}, {5, "2"}}));
  add("OBJRIZ", header("OBJRIZ", 7, {{0, "ID N30"}, {1, "RIZENI_ID N30"}}) +
                    data("OBJRIZ", 7, {{0, "30"}, {1, "3"}}));
  add("MAPLIS", header("MAPLIS", 2, {{0, "ID N30"}, {1, "OZNACENI_MAPOVEHO_LISTU T100"}}) +
                    data("MAPLIS", 2, {{0, "1"}, {1, "\"Alfa 1-1\""}}));
  add("OBCE", header("OBCE", 3, {{0, "KOD N6"}, {1, "OKRESY_KOD N4"}, {2, "NAZEV T48"}}) +
                  data("OBCE", 3, {{0, "500001"}, {1, "3306"}, {2, "\"Obec\""}}));
  add("OKRESY", header("OKRESY", 3, {{0, "KOD N4"}, {1, "KRAJE_KOD N2"}, {2, "NAZEV T32"}}) +
                    data("OKRESY", 3, {{0, "3306"}, {1, "35"}, {2, "\"Prachatice\""}}));
  add("DRUPOZ", header("DRUPOZ", 2, {{0, "KOD N2"}, {1, "NAZEV T60"}}) +
                    data("DRUPOZ", 2, {{0, "2"}, {1, "\"orná půda\""}}));
  s += "&K\r\n";
  return s;
}

// The ";"-items of a header or data line (the first is "&B"/"&D" + name);
// ";" inside a quoted text does not split.
inline std::vector<std::string> lineItems(const std::string& line) {
  std::vector<std::string> items(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      items.emplace_back();
      continue;
    }
    items.back() += c;
  }
  return items;
}

// A file with the header and data lines of one block edited item by item
// (`edit` gets the items after the first, and changes, reorders, adds or
// drops them; given a second parameter, it learns whether the line is the
// header); lines end in CR LF. A record continued on further lines is
// edited in its first line only.
template <typename Edit>
std::string editBlock(const std::string& file, const std::string& name, Edit edit) {
  std::string out;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    const bool header = line.rfind("&B" + name + ";", 0) == 0;
    if (header || line.rfind("&D" + name + ";", 0) == 0) {
      std::vector<std::string> items = lineItems(line);
      std::vector<std::string> fields(items.begin() + 1, items.end());
      if constexpr (std::is_invocable_v<Edit&, std::vector<std::string>&, bool>)
        edit(fields, header);
      else
        edit(fields);
      line = items[0];
      for (const std::string& f : fields) line += ";" + f;
    }
    out += line;
    if (end < file.size()) out += "\r\n";
    start = end + 2;
  }
  return out;
}

// The place of a field among the header items of a block (after the block
// name), npos when the header does not name it.
inline std::size_t headerItem(const std::string& file, const std::string& name, const std::string& field) {
  std::size_t at = std::string::npos;
  editBlock(file, name, [&](std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].rfind(field + " ", 0) == 0) at = i;
  });
  return at;
}

// The file without one field of a block (header and data lines).
inline std::string withoutField(const std::string& file, const std::string& name, const std::string& field) {
  const std::size_t at = headerItem(file, name, field);
  return editBlock(file, name, [&](std::vector<std::string>& items) {
    if (at < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
  });
}

// The file with one more field in a block: `definition` ("NAME T20") in the
// header and `value` in every data line, at item `at` (after the block name;
// beyond the end: last).
inline std::string withField(const std::string& file, const std::string& name, std::size_t at,
                             const std::string& definition, const std::string& value) {
  return editBlock(file, name, [&](std::vector<std::string>& items, bool header) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), header ? definition : value);
  });
}

// The message of a file that the reader refuses; empty when it is read.
inline std::string refusalOf(const std::string& bytes) {
  HeadlessProgress progress(nullptr, false);
  NullProtocol protocol;
  try {
    readVfkBytes(bytes, "test.vfk", progress, protocol);
  } catch (const VfkError& e) {
    return e.what();
  }
  return {};
}

}  // namespace velan::import::test
