/*
 * Builds section A of an LV, its ownership rows and owners, from the VLA and OPSUB tables of a
 * table set, and provides the name, identity and address texts that other sections also use.
 * VyberVlastnictvi picks the VLA rows into matUV first. DoplnVlastniky then links each of them to
 * its OPSUB person, writes one owner row into matObOrg and copies the texts back into matUV. A
 * joint ownership (CHAROS_KOD 1, not a legal person) is resolved to its two partners through their
 * IDs. HledejVlastnika works from persons instead: it finds them by name, identity or all of them,
 * adds their joint ownerships, and lists the ownership rows of each.
 */
#include "store/owners.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/result_columns.h"
#include "store/text_utils.h"

namespace velan::store {

namespace {

using O = col::OPSUB;
using V = col::VLA;
using U = res::UV;
using W = res::ObOrg;

// The value is padded with leading zeros to `digits` places, so 4567 with 8 digits becomes
// "00004567"; 32 bytes hold any long long.
std::string zeroPadded(long long v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", digits, v);
  return buf;
}

// A code that is not a whole number never makes a pair, and neither does a legal person ("OPO")
// whatever its code.
bool isPair(const Table& opsub, int row) {
  const auto v = platform::toWhole(opsub.get(O::CHAROS_KOD, row));
  return v && *v == 1 && opsub.get(O::OPSUB_TYPE, row) != "OPO";
}

}  // namespace

// Text of six characters or fewer is returned unchanged; longer text gets a "/" after the sixth
// character, followed by midChars from position 7.
std::string TextRodnehoCisla(const std::string& rc) {
  if (platform::charCount(rc) > 6) return platform::leftChars(rc, 6) + "/" + platform::midChars(rc, 7);
  return rc;
}

// For a legal person the ICO is padded to 8 digits when numeric, and a supplement is appended
// after "-", padded to 3 digits when numeric: ICO "4567" with supplement "2" gives "00004567-002".
// Anyone else gets the birth-number text.
std::string IdentitaOsoby(const Table& opsub, int row) {
  if (opsub.get(O::OPSUB_TYPE, row) == "OPO") {
    const std::string& ico = opsub.get(O::ICO, row);
    std::string text = ico;
    if (const auto v = platform::toWhole(ico)) text = zeroPadded(*v, 8);
    const std::string& sup = opsub.get(O::DOPLNEK_ICO, row);
    if (!sup.empty()) {
      const auto s = platform::toWhole(sup);
      text += "-" + (s ? zeroPadded(*s, 3) : sup);
    }
    return text;
  }
  return TextRodnehoCisla(opsub.get(O::RODNE_CISLO, row));
}

namespace {

// Both members hold OPSUB rows. 0 marks a partner that is absent because RadekOsobyPodleID returns
// 0 for an ID it cannot resolve.
struct Partners {
  int first = 0, second = 0;  // 0: absent
};

// A row that is not a pair gets no partners, so its partner IDs are never looked up.
Partners partnersOf(const TableSet& set, int row) {
  if (!isPair(set.matTabOPSUB, row)) return {};
  return {RadekOsobyPodleID(set, set.matTabOPSUB.get(O::ID_JE_1_PARTNER_BSM, row)),
          RadekOsobyPodleID(set, set.matTabOPSUB.get(O::ID_JE_2_PARTNER_BSM, row))};
}

// A partner's name from its own fields (titles, first name, surname,
// titles).
std::string nameFields(const Table& opsub, int row) {
  return platform::joinParts({opsub.get(O::TITUL_PRED_JMENEM, row), opsub.get(O::JMENO, row), opsub.get(O::PRIJMENI, row),
                              opsub.get(O::TITUL_ZA_JMENEM, row)},
                             " ");
}

// A joint ownership's text: "SJM", its name and the address.
std::string pairText(std::string_view name, std::string_view address) {
  return platform::joinParts({"SJM", SpojJmenoAdresu(name, address)}, " ");
}

// Columns 0..5 of an owner row: identities, pair mark, name text with one
// address (no "SJM "), type, person row.
void fillOwner(const TableSet& set, int row, Table& out, int k) {
  // IDENTITA_2 is written only for a pair; for anyone else the cell keeps whatever `out` already
  // held.
  const Table& opsub = set.matTabOPSUB;
  out.at(W::PRIZNAK_SJM, k) = opsub.get(O::CHAROS_KOD, row);
  out.at(W::TYP_OS, k) = opsub.get(O::OPSUB_TYPE, row);
  out.at(W::RADEK_OPSUB, k) = std::to_string(row);
  const bool pair = isPair(opsub, row);
  const Partners p = partnersOf(set, row);
  if (pair) {
    out.at(W::IDENTITA, k) = p.first ? TextRodnehoCisla(opsub.get(O::RODNE_CISLO, p.first)) : "";
    out.at(W::IDENTITA_2, k) = p.second ? TextRodnehoCisla(opsub.get(O::RODNE_CISLO, p.second)) : "";
  } else {
    out.at(W::IDENTITA, k) = IdentitaOsoby(opsub, row);
  }
  std::string address = AdresaOS(opsub, row);
  // The pair's own address comes first; when it is empty, the first partner's address is used,
  // then the second's.
  if (pair && address.empty()) address = p.first ? AdresaOS(opsub, p.first) : "";
  if (pair && address.empty()) address = p.second ? AdresaOS(opsub, p.second) : "";
  out.at(W::TEXT, k) = UpravJmeno(SpojJmenoAdresu(TextJmena(opsub, row), address));
}

// Person rows start at 1, so the highest row number is also the count; a table with no rows counts
// 0.
int personCount(const TableSet& set) { return std::max(0, set.matTabOPSUB.lastRecord()); }

}  // namespace

bool JeTitul(std::string_view word) {
  // Built once on first call: each comma item of kTituly is split at blanks and every word is
  // lowercased, so the match ignores case and a title of several words matches word by word.
  static const std::vector<std::string> titles = [] {
    std::vector<std::string> t;
    forEachItem(kTituly, ',', [&](std::string_view item) {
      forEachItem(item, ' ', [&](std::string_view w) { t.push_back(platform::toLower(w)); });
    });
    return t;
  }();
  if (word.empty()) return false;
  const std::string w = platform::toLower(word);
  return std::find(titles.begin(), titles.end(), w) != titles.end();
}

int RadekOsobyPodleID(const TableSet& set, const std::string& id) {
  if (id.empty()) return 0;
  // BinSearchStr gives a position in the sorted OPSUB index, and record(k) maps it to the table
  // row. An empty ID, a miss or a row outside 1..lastRecord all give 0.
  const int k = BinSearchStr(set.OPSUB, id);
  if (k < 0) return 0;
  const int row = set.OPSUB.record(k);
  return row >= 1 && row <= set.matTabOPSUB.lastRecord() ? row : 0;
}

std::string TextJmena(const Table& opsub, int row, bool surnameFirst) {
  const std::string& first = opsub.get(O::JMENO, row);
  const std::string& surname = opsub.get(O::PRIJMENI, row);
  std::string text = platform::joinParts({opsub.get(O::TITUL_PRED_JMENEM, row), surnameFirst ? surname : first,
                                          surnameFirst ? first : surname, opsub.get(O::TITUL_ZA_JMENEM, row)},
                                         " ");
  // The structured name fields win. NAZEV is used only when all four of them are empty.
  if (!text.empty()) return text;
  // From the name field, which keeps the surname first (Novák Jan of a
  // natural person is shown as Jan Novák).
  const std::string name = platform::trim(opsub.get(O::NAZEV, row));
  if (surnameFirst || opsub.get(O::OPSUB_TYPE, row) == "OPO") return name;
  std::vector<std::string> words;
  for (std::string& w : platform::splitCopies(name, ' '))
    if (!w.empty()) words.push_back(std::move(w));
  if (words.size() < 2) return name;
  std::size_t i = 0;
  // Up to two leading titles are skipped, so "Ing. Novák Jan" of a natural person becomes "Ing.
  // Jan Novák". Only "OFO" rows are swapped; other kinds keep NAZEV as stored.
  if (JeTitul(words[0])) {
    ++i;
    if (JeTitul(words[1])) ++i;
  }
  if (opsub.get(O::OPSUB_TYPE, row) == "OFO" && i + 1 < words.size()) {
    std::swap(words[i], words[i + 1]);
    return platform::join(words, ' ');
  }
  return name;
}

std::string SpojJmenoAdresu(std::string_view name, std::string_view address) {
  return platform::joinParts({name, address}, ", ");
}

int VyberVlastnictvi(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matUV) {
  const Table& vla = set.matTabVLA;
  std::vector<int> rows;
  if (lv.empty()) {
    for (int r = 1; r <= vla.lastRecord(); ++r) rows.push_back(r);
  } else {
    rows = ix.of(ix.ownership, lv);
  }
  // With no rows the flag is 1, and matUV keeps every U column.
  if (rows.empty()) {
    matUV = Table();
    matUV.dimension(U::kCount - 1, 0);
    return 1;
  }
  matUV = rowsFromRecords(vla, rows, U::kCount - 1,
                          {{U::CISLO_LV, V::CISLO_LV},
                           {U::RADEK_OPSUB, V::RADEK_OPSUB},
                           {U::TEXT, V::OZNACENI_RIZENI},
                           {U::KOD_PRAVA, V::TYPRAV_KOD}});
  // The share is always "numerator/denominator", for example "1/2". Both parts empty leave "/",
  // which isUnusedOwnershipRow accepts as empty.
  for (std::size_t i = 0; i < rows.size(); ++i)
    matUV.at(U::PODIL, static_cast<int>(i)) = vla.get(V::PODIL_CITATEL, rows[i]) + "/" + vla.get(V::PODIL_JMENOVATEL, rows[i]);
  return 0;
}

bool isUnusedOwnershipRow(const Table& matUV, int row) {
  const std::string& share = matUV.get(U::PODIL, row);
  // A row counts as unused only when right code, person link, share and text are all empty.
  return matUV.get(U::KOD_PRAVA, row).empty() && matUV.get(U::RADEK_OPSUB, row).empty() && (share.empty() || share == "/") &&
         matUV.get(U::TEXT, row).empty();
}

int DoplnVlastniky(const TableSet& set, Table& matUV, Table& matObOrg) {
  const Table& opsub = set.matTabOPSUB;
  const int nOs = personCount(set);
  Table owners;
  // There is at most one owner per matUV row. Rows without a valid person link are skipped, so
  // owner row k need not match matUV row j.
  owners.dimension(W::kCount - 1, std::max(0, matUV.lastRecord()));
  int k = 0;
  if (matUV.lastField() >= U::kCount - 1) {
    for (int j = 0; j <= matUV.lastRecord(); ++j) {
      // linkRow checks against nOs; 0 means no usable person.
      const int n = linkRow(matUV.at(U::RADEK_OPSUB, j), nOs);
      if (!n) continue;
      fillOwner(set, n, owners, k);
      matUV.at(U::TYP_OS, j) = opsub.get(O::OPSUB_TYPE, n);
      const bool pair = isPair(opsub, n);
      if (pair) {
        // The partners' own addresses decide whether the pair is shown with
        // one address or each partner with their own.
        const Partners p = partnersOf(set, n);
        const std::string a1 = p.first ? UpravJmeno(AdresaOS(opsub, p.first)) : "";
        const std::string a2 = p.second ? UpravJmeno(AdresaOS(opsub, p.second)) : "";
        std::string a = AdresaOS(opsub, n);
        if (a.empty()) a = a1;
        if (a.empty()) a = a2;
        // The partners' addresses are compared without case after UpravJmeno. Equal addresses,
        // both empty included, give one line with the pair's address. Otherwise the SJM line
        // carries no address and each partner's name and address go to TEXT_PARTNER_1/2 of the
        // same matUV row.
        if (platform::equalsNoCase(a1, a2)) {
          owners.at(W::TEXT, k) = pairText(TextJmena(opsub, n), a);
        } else {
          owners.at(W::TEXT, k) = pairText(TextJmena(opsub, n), "");
          if (p.first) matUV.at(U::TEXT_PARTNER_1, j) = SpojJmenoAdresu(nameFields(opsub, p.first), a1);
          if (p.second) matUV.at(U::TEXT_PARTNER_2, j) = SpojJmenoAdresu(nameFields(opsub, p.second), a2);
        }
        owners.at(W::TEXT, k) = UpravJmeno(owners.at(W::TEXT, k));
      }
      matUV.at(U::TEXT, j) = owners.at(W::TEXT, k);
      matUV.at(U::IDENTITA, j) = owners.at(W::IDENTITA, k);
      matUV.at(U::IDENTITA_2, j) = pair ? owners.at(W::IDENTITA_2, k) : "";
      ++k;
    }
  }
  if (k == 0) {
    // The flag is 1 when no matUV row linked to a person, including when matUV lacks the U
    // columns.
    matObOrg = Table::emptyTable();
    return 1;
  }
  // `owners` was sized for every matUV row, so it is cut back to the k rows actually filled.
  owners.resizeRecords(k - 1);
  matObOrg = std::move(owners);
  return 0;
}

void UdajeVlastnika(int personRow, Table& out, const TableSet& set) {
  // A negative row leaves `out` untouched; a row that is merely out of range clears columns
  // 0..RADEK_OPSUB of row 0.
  if (personRow < 0) return;
  // The table is widened to every W column, and existing cells are copied into their old
  // positions.
  if (!out.isDimensioned() || out.lastField() < W::kCount - 1) {
    Table wider;
    wider.dimension(W::kCount - 1, std::max(0, out.lastRecord()));
    for (int r = 0; r <= out.lastRecord(); ++r)
      for (int f = 0; f <= out.lastField(); ++f) wider.at(f, r) = out.at(f, r);
    out = std::move(wider);
  }
  if (personRow < 1 || personRow > personCount(set)) {
    for (int f = 0; f <= W::RADEK_OPSUB; ++f) out.at(f, 0).clear();
    return;
  }
  const Table& opsub = set.matTabOPSUB;
  fillOwner(set, personRow, out, 0);
  // Unlike DoplnVlastniky, a pair here always gets a single line with one address, falling back to
  // the partners' raw addresses.
  if (isPair(opsub, personRow)) {
    const Partners p = partnersOf(set, personRow);
    const std::string a1 = p.first ? AdresaOS(opsub, p.first) : "";
    const std::string a2 = p.second ? AdresaOS(opsub, p.second) : "";
    std::string a = AdresaOS(opsub, personRow);
    if (a.empty()) a = a1;
    if (a.empty()) a = a2;
    out.at(W::TEXT, 0) = UpravJmeno(pairText(TextJmena(opsub, personRow), a));
  }
}

void HledejVlastnika(std::string& text, int mode, const TableSet& set, const LvIndexes& ix, Table& owners,
                     Table& ownerships) {
  const Table& opsub = set.matTabOPSUB;
  const int nOs = personCount(set);
  // In mode 2 the slash is removed from the caller's own `text` as well, so "800101/1234" matches
  // the stored birth number.
  if (mode == 2) text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
  std::vector<char> hit(static_cast<std::size_t>(nOs) + 1, 0);
  const std::string upper = platform::toUpper(text);
  std::string icoKey;
  if (mode == 2) {
    // The ICO key is taken from the text before any "-" and padded to 8 digits, so "4567-2"
    // matches a stored ICO 4567.
    const auto v = platform::toWhole(text.substr(0, text.find('-')));
    if (v && *v >= 0) icoKey = zeroPadded(*v, 8);
  }
  // Mode 1 matches the start of the surname or of NAZEV, ignoring case. Mode 2 matches an exact
  // birth number or the padded ICO. Mode 4 takes everyone, and any other mode finds no one. Rows
  // without an ID are skipped.
  for (int r = 1; r <= nOs; ++r) {
    if (opsub.get(O::ID, r).empty()) continue;
    bool match = false;
    if (mode == 1) {
      match = platform::toUpper(opsub.get(O::PRIJMENI, r)).starts_with(upper) ||
              platform::toUpper(opsub.get(O::NAZEV, r)).starts_with(upper);
    } else if (mode == 2) {
      if (!text.empty()) {
        match = opsub.get(O::RODNE_CISLO, r) == text;
        if (!match && !icoKey.empty()) {
          const auto ico = platform::toWhole(opsub.get(O::ICO, r));
          match = ico && zeroPadded(*ico, 8) == icoKey;
        }
      }
    } else if (mode == 4) {
      match = true;
    }
    if (!match) continue;
    hit[static_cast<std::size_t>(r)] = 1;
  }
  // Joint holdings of the persons found.
  if (mode == 1 || mode == 2) {
    for (int r = 1; r <= nOs; ++r) {
      if (hit[static_cast<std::size_t>(r)] != 1) continue;
      // A mark of 2 keeps added couples apart from direct hits, so couples of couples are never
      // added.
      if (static_cast<std::size_t>(r) < ix.couplesOfPerson.size())
        for (int c : ix.couplesOfPerson[static_cast<std::size_t>(r)])
          if (!hit[static_cast<std::size_t>(c)]) hit[static_cast<std::size_t>(c)] = 2;
    }
  }
  std::vector<int> found;
  for (int r = 1; r <= nOs; ++r)
    if (hit[static_cast<std::size_t>(r)]) found.push_back(r);
  if (found.empty()) {
    owners = Table::emptyTable();
    return;
  }
  Table o;
  o.dimension(W::kCount - 1, static_cast<int>(found.size()) - 1);
  std::vector<int> ownerOfPerson(static_cast<std::size_t>(nOs) + 1, -1);
  for (std::size_t k = 0; k < found.size(); ++k) {
    fillOwner(set, found[k], o, static_cast<int>(k));
    ownerOfPerson[static_cast<std::size_t>(found[k])] = static_cast<int>(k);
  }
  const Table& vla = set.matTabVLA;
  std::vector<int> vlaRows;
  for (int r : found)
    if (static_cast<std::size_t>(r) < ix.ownershipOfPerson.size())
      for (int v : ix.ownershipOfPerson[static_cast<std::size_t>(r)]) vlaRows.push_back(v);
  // Sorting keeps the ownership rows in VLA table order, whichever person they came from.
  std::sort(vlaRows.begin(), vlaRows.end());
  Table u;
  using H = res::HledaneVlastnictvi;
  u.dimension(H::kCount - 1, std::max(0, static_cast<int>(vlaRows.size()) - 1));
  int n = 0;
  for (int i : vlaRows) {
    const int v = ownerOfPerson[static_cast<std::size_t>(linkRow(vla.get(V::RADEK_OPSUB, i), nOs))];
    // VLA rows whose linked person has no owner row here are skipped.
    if (v < 0) continue;
    u.at(H::CISLO_LV, n) = vla.get(V::CISLO_LV, i);
    u.at(H::RADEK_VLASTNIKA, n) = std::to_string(v);
    u.at(H::OZNACENI_RIZENI, n) = vla.get(V::OZNACENI_RIZENI, i);
    u.at(H::PODIL, n) = vla.get(V::PODIL_CITATEL, i) + "/" + vla.get(V::PODIL_JMENOVATEL, i);
    u.at(H::KOD_PRAVA, n) = vla.get(V::TYPRAV_KOD, i);
    std::string& list = o.at(W::RADKY_VLASTNICTVI, v);
    // Each owner lists its ownership rows in `u` as a ";"-separated list, for example "0;3".
    list += (list.empty() ? "" : ";") + std::to_string(n);
    ++n;
  }
  u.resizeRecords(std::max(0, n - 1));  // one row of empty cells when none was added
  owners = std::move(o);
  ownerships = std::move(u);
}

bool anyOwnerHolds(const Table& owners) {
  // A table without the RADKY_VLASTNICTVI column counts as holding nothing.
  if (!owners.isDimensioned() || owners.lastField() < W::RADKY_VLASTNICTVI) return false;
  for (int k = 0; k <= owners.lastRecord(); ++k)
    if (!owners.get(W::RADKY_VLASTNICTVI, k).empty()) return true;
  return false;
}

std::string AdresaOS(const Table& opsub, int row) {
  if (row < 1 || row > opsub.lastRecord()) return {};
  const std::string street = platform::trim(opsub.get(O::NAZEV_ULICE, row));
  const std::string house = platform::trim(opsub.get(O::CISLO_DOMOVNI, row));
  const std::string part = platform::trim(opsub.get(O::CAST_OBCE, row));
  const std::string town = platform::trim(opsub.get(O::OBEC, row));
  std::string place;
  const std::string partL = platform::toLower(part), townL = platform::toLower(town);
  // The place name is chosen by containment, ignoring case. With town "Brno" and part "Brno-střed"
  // the part alone is used; with part "Žabovřesky" the result is "Brno - Žabovřesky".
  if (part.empty()) place = town;
  else if (partL.find(townL) != std::string::npos) place = part;
  else if (townL.find(partL) != std::string::npos) place = town;
  else place = town + " - " + part;
  return platform::joinParts({street.empty() ? "" : platform::joinParts({street, opsub.get(O::CISLO_ORIENTACNI, row)}, " "),
                              house.empty() ? "" : "č.p. " + house,
                              platform::joinParts({opsub.get(O::PSC, row), place}, " "), opsub.get(O::STAT, row)},
                             ", ");
}

std::string PrijmeniKlic(std::string_view name) {
  // The name ends at the first comma, where the address begins.
  const std::string clean = UpravMezery(name.substr(0, name.find(',')));
  if (clean.empty()) return {};
  const std::vector<std::string> words = platform::splitCopies(clean, ' ');
  // An "SJM" line gives its second word. Otherwise titles are skipped and the word after the first
  // name is taken, so "Ing. Jan Novák, Brno" gives "Novák".
  if (words[0] == "SJM") return words.size() > 1 ? words[1] : std::string();
  std::size_t i = 0;
  while (i < words.size() && JeTitul(words[i])) ++i;
  if (i + 1 < words.size()) return words[i + 1];
  // A person without a first name: the one name word is the surname.
  return i < words.size() ? words[i] : std::string();
}

std::string UpravMezery(std::string_view text) {
  std::vector<std::string> words;
  // The blank-separated items are rejoined with single blanks.
  forEachItem(text, ' ', [&](std::string_view w) { words.emplace_back(w); });
  return platform::join(words, ' ');
}

}  // namespace velan::store
