// Writing the exchange file: block definitions of both formats, record lines,
// encodings, continuation lines, part files per block and the ground truth.
#include "vfkgen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "codelists.h"
#include "model.h"
#include "platform/text.h"

namespace velan::vfkgen {

namespace {

// Decimal text of a signed value, used for codes, counts, areas and share parts; an empty field is
// never produced here, so optional values are left unset by the callers instead.
std::string num(long long v) { return std::to_string(v); }
// Block number of the participants (UCAST) in their IDs (makeId).
constexpr int kParticipantBlock = 40;
// Decimal text of an unsigned 64-bit value, used for record IDs so that every digit of large IDs
// is written as it is, with no conversion through a floating type.
std::string numU(std::uint64_t v) { return std::to_string(v); }
// Maps the subject type to the OPSUB_TYPE text; anything that is neither OFO nor OPO yields BSM.
const char* typeText(SubjType t) { return t == SubjType::OFO ? "OFO" : t == SubjType::OPO ? "OPO" : "BSM"; }

// Field lists of format 6.0; format 3.2 has the first count32 fields (its
// person IDs being numbers). only60 blocks are not written in format 3.2.
struct BlockSpec {
  // Block name as written after "&B" and "&D", and the key of Writer::byName_.
  const char* name;
  // Field list of format 6.0 as "NAME TYPE" items joined by ";"; null for code lists, whose list
  // is taken from the header line of the embedded code-list text instead.
  const char* fields;
  // Number of leading fields written in format 3.2; the 3.2 list is always a prefix of the 6.0
  // list, which keeps field positions equal in both.
  int count32;
  // Set for blocks that format 3.2 skips altogether unless a damage names them.
  bool only60;
  // Set for code lists, whose data lines are copied from the embedded text by Writer::emitCodeList
  // rather than built record by record.
  bool codeList;
};

// The order of this table is the order of the data blocks in the output: Writer creates its blocks
// in it and assemble copies them in the same order. Code lists are cut to count32 fields in 3.2 as
// well.
const BlockSpec kSpecs[] = {
    {"PAR", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;PKN_ID N30;PAR_TYPE T10;KATUZE_KOD N6;KATUZE_KOD_PUV N6;DRUH_CISLOVANI_PAR N1;KMENOVE_CISLO_PAR N5;ZDPAZE_KOD N1;PODDELENI_CISLA_PAR N3;DIL_PARCELY N1;MAPLIS_KOD N30;ZPURVY_KOD N1;DRUPOZ_KOD N2;ZPVYPA_KOD N4;TYP_PARCELY N1;VYMERA_PARCELY N9;CENA_NEMOVITOSTI N14.2;DEFINICNI_BOD_PAR T100;TEL_ID N30;PAR_ID N30;BUD_ID N30;IDENT_BUD T1;SOUCASTI T1;PS_ID N30;IDENT_PS T1", 28, false, false},
    {"BUD", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;TYPBUD_KOD N1;CAOBCE_KOD N6;CISLO_DOMOVNI N4;CENA_NEMOVITOSTI N14.2;ZPVYBU_KOD N4;TEL_ID N30;DOCASNA_STAVBA T1;JE_SOUCASTI T1;PS_ID N30", 13, false, false},
    {"ZPOCHN", nullptr, 8, false, true},
    {"DRUPOZ", nullptr, 7, false, true},
    {"ZPVYPO", nullptr, 6, false, true},
    {"ZDPAZE", nullptr, 5, false, true},
    {"ZPURVY", nullptr, 4, false, true},
    {"TYPBUD", nullptr, 6, false, true},
    {"MAPLIS", "ID N30;OZNACENI_MAPOVEHO_LISTU T100;PLATNOST_OD D;PLATNOST_DO D;MAPA T5", 4, false, false},
    {"KATUZE", "KOD N6;OBCE_KOD N6;NAZEV T48;PLATNOST_OD D;PLATNOST_DO D;CISLO N3;CISELNA_RADA N1", 7, false, false},
    {"OBCE", "KOD N6;OKRESY_KOD N4;NAZEV T48;PLATNOST_OD D;PLATNOST_DO D", 5, false, false},
    {"CABU", "STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;BUD_ID N30;TYPBUD_KOD N1;CISLO_DOMOVNI N4;CENA_NEMOVITOSTI N14.2", 0, true, false},
    {"CASOBC", "KOD N6;OBCE_KOD N6;NAZEV T48;PLATNOST_OD D;PLATNOST_DO D", 5, false, false},
    {"OKRESY", "KOD N4;KRAJE_KOD N2;NAZEV T32;PLATNOST_OD D;PLATNOST_DO D;NUTS4 T6;NKRAJE_KOD N3", 5, false, false},
    {"NKRAJE", nullptr, 0, true, true},
    {"RZO", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;ZPOCHR_KOD N4;PAR_ID N30;BUD_ID N30;JED_ID N30;PS_ID N30", 11, false, false},
    {"ZPVYBU", nullptr, 5, false, true},
    {"PS", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;DATUM_PRIJETI D;TEL_ID N30;DATUM_UKONCENI D", 0, true, false},
    {"RU", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;PS_ID N30;UCEL_KOD N2", 0, true, false},
    {"UCEL", nullptr, 0, true, true},
    {"JED", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;BUD_ID N30;TYPJED_KOD N2;CISLO_JEDNOTKY N10;CENA_NEMOVITOSTI N14.2;ZPVYJE_KOD N4;TEL_ID N30;PODIL_CITATEL N30;PODIL_JMENOVATEL N30;POPIS T240", 15, false, false},
    {"TYPJED", nullptr, 5, false, true},
    {"ZPVYJE", nullptr, 6, false, true},
    {"BDP", "STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;PAR_ID N30;BPEJ_KOD T5;VYMERA N9", 9, false, false},
    {"OPSUB", "ID T255;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;ID_JE_1_PARTNER_BSM T255;ID_JE_2_PARTNER_BSM T255;ID_ZDROJ T255;OPSUB_TYPE T10;CHAROS_KOD N2;ICO N8;DOPLNEK_ICO N3;NAZEV T255;NAZEV_U T255;RODNE_CISLO T10;TITUL_PRED_JMENEM T35;JMENO T100;JMENO_U T100;PRIJMENI T100;PRIJMENI_U T100;TITUL_ZA_JMENEM T10;CISLO_DOMOVNI N4;CISLO_ORIENTACNI T4;NAZEV_ULICE T48;CAST_OBCE T48;OBEC T48;OKRES T32;STAT T100;PSC N5;MESTSKA_CAST T48;CP_CE N1;DATUM_VZNIKU2 D;RIZENI_ID_VZNIKU2 N30;KOD_ADRM N9;ID_NADRIZENE_PO T255", 31, false, false},
    {"VLA", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;OPSUB_ID T255;TYPRAV_KOD T4;TEL_ID N30;PODIL_CITATEL N30;PODIL_JMENOVATEL N30;DATUM_VZNIKU2 D;RIZENI_ID_VZNIKU2 N30;PAR_ID N30;BUD_ID N30;JED_ID N30;PS_ID N30", 14, false, false},
    {"CHAROS", nullptr, 6, false, true},
    {"TEL", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;KATUZE_KOD N6;CISLO_TEL N6", 9, false, false},
    {"JPV", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;PAR_ID_PRO N30;BUD_ID_PRO N30;JED_ID_PRO N30;PAR_ID_K N30;BUD_ID_K N30;JED_ID_K N30;TYPRAV_KOD T4;POPIS_PRAVNIHO_VZTAHU T4000;TEL_ID N30;OPSUB_ID_PRO T255;OPSUB_ID_K T255;PODIL_POHLEDAVKA T60;HJPV_ID N30;DATUM_VZNIKU2 D;RIZENI_ID_VZNIKU2 N30;OPSUB_ID_2_PRO T255;PS_ID_PRO N30;POPIS2 T250;PORADI_CAS D;PORADI_TEXT T250;DATUM_UKONCENI D;PS_ID_K N30", 22, false, false},
    {"TYPRAV", nullptr, 12, false, true},
    {"RJPV", "ID N30;VERZE N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;HJPV_ID_1 N30;HJPV_ID_2 N30;TYPVAZBY_JPV N1;JPV_ID_1 N30;JPV_ID_2 N30", 0, true, false},
    {"RIZENI", "ID N30;TYPRIZ_KOD T3;PORADOVE_CISLO N8;ROK D;STAV T20;FUNKCE_KOD N4;TYPOPE_KOD N3;FUNKCE_KOD_VYZNAMNA N4;TYPOPE_KOD_VYZNAMNA N4;UZISYS_USERNAME T30;UZIROL_NAZEV T30;OSVOBOZENO T1;HODNOTA_KOLKU N5;DATUM D;DATUM2 D;POPIS T240;DATUM_UZAVRENI D;PRARES_KOD N3", 17, false, false},
    {"OBJRIZ", "ID N30;RIZENI_ID N30;PAR_ID N30;BUD_ID N30;JED_ID N30;DATUM_PLOMBY D;DATUM_ODSTRANENI_PLOMBY D;DATUM_HIST_OD D;DATUM_HIST_DO D;PS_ID N30", 9, false, false},
    {"PRERIZ", "RIZENI_ID N30;TYPPRE_KOD N8", 0, true, false},
    {"UCAST", "ID N30;RIZENI_ID N30;DRUH_UCASTNIKA N1;JMENO T100;JMENO_U T100;PRIJMENI T100;PRIJMENI_U T100;TITUL_PRED_JMENEM T35;TITUL_ZA_JMENEM T10;RC T10;RODNE_PRIJMENI T100;RODINNY_STAV N1;OBCHODNI_JMENO T255;OBCHODNI_JMENO_U T255;DIC T16;ICO N8;DOPLNEK_ICO N3;OVEREN_PODPIS T1;OVEREN_PROTI_RS N1;OVEREN_PROTI_OS N1", 0, true, false},
    {"ADRUC", "UCAST_ID N30;TYP_ADRESY N1;OKRES T32;OBEC T48;CAST_OBCE T48;CISLO_DOMOVNI N4;NAZEV_ULICE T48;CISLO_ORIENTACNI T4;PSC N5;STAT T100;TELEFON T33;FAX T33;MESTSKA_CAST T48;CP_CE N1;KOD_ADRM N9", 0, true, false},
    {"LISTIN", "ID N30;TYPLIST_KOD N8;POPIS T2000;OBSAH T1;STRAN N4;DATUM_VYHOTOVENI D;ZHOTOVITEL T60;PORADOVE_CISLO_ZHOTOVITELE T8;ROK_ZHOTOVITELE D;DOPLNENI_ZHOTOVITELE T60;ZKRATKA T10;RIZENI_ID N30;ZMENA_PRAV_VZTAHU T1;DATUM_PRAV_MOCI D;DATUM_VYKONATELNOSTI D;DATUM_HIST_OD D;DATUM_HIST_DO D;CENA_Z_LISTINY N14.2;MENA_KOD T3;PRARES_KOD_OWN N3;PRARES_KOD_EDIT N3", 17, false, false},
    {"LDU", "LISTIN_ID N30;DUL_KOD T3;CREATE_DATE D", 3, false, false},
    {"TYPLIS", nullptr, 6, false, true},
    {"TYPPRE", nullptr, 5, false, true},
    {"TYPRIZ", nullptr, 4, false, true},
    {"TYPUCA", nullptr, 0, true, true},
    {"RL", "ID N30;STAV_DAT N2;DATUM_VZNIKU D;DATUM_ZANIKU D;PRIZNAK_KONTEXTU N1;RIZENI_ID_VZNIKU N30;RIZENI_ID_ZANIKU N30;LISTIN_ID N30;PAR_ID N30;BUD_ID N30;JED_ID N30;OPSUB_ID T255;JPV_ID N30;DATUM_VZNIKU2 D;RIZENI_ID_VZNIKU2 N30;PS_ID N30", 15, false, false},
    {"RIZKU", "KATUZE_KOD N6;RIZENI_ID N30", 2, false, false},
    {"UCTYP", "UCAST_ID N30;TYPUCA_KOD T2", 0, true, false},
    {"DUL", nullptr, 4, false, true},
};

struct FieldDef {
  std::string name;
  std::string type;  // as written in the header, such as N30 or T255 or D
  // The first letter of the type decides how emit writes a value: 'N' bare, 'D' in quotes,
  // anything else (T, or an item without a type) as quoted text through appendText.
  char kind() const { return type.empty() ? 'T' : type[0]; }
};

// Splits at every separator with no quote handling, keeping empty items: "a;;b" gives "a", "",
// "b", and an empty text gives one empty item. Only used for header field lists, which hold no
// quotes.
std::vector<std::string> splitPlain(const std::string& s, char sep) {
  std::vector<std::string> r;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      r.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  r.push_back(cur);
  return r;
}

// Items of a data line (after "&D<name>;"), keeping quotes, split at ";"
// outside quoted texts.
std::vector<std::string> splitData(const std::string& s) {
  // Each quote flips the in-text state and is kept in the item; a doubled quote inside a text
  // flips twice, so "a"";b" stays one item while a;b splits in two.
  std::vector<std::string> r;
  std::string cur;
  bool q = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') q = !q;
    if (c == ';' && !q) {
      r.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  r.push_back(cur);
  return r;
}

// Each item's name runs up to the first blank and its type follows; an item without a blank gets
// an empty type, which FieldDef::kind treats as text.
std::vector<FieldDef> parseFields(const std::string& text, bool v32) {
  std::vector<FieldDef> r;
  for (const auto& item : splitPlain(text, ';')) {
    auto sp = item.find(' ');
    FieldDef f{item.substr(0, sp), sp == std::string::npos ? "" : item.substr(sp + 1)};
    // In 3.2 the person-ID fields typed T255 become N30: ID (only OPSUB's is T255), every
    // OPSUB_ID*, both PARTNER_BSM fields and ID_ZDROJ; ID_NADRIZENE_PO keeps its text type.
    if (v32 && f.type == "T255" && (f.name == "ID" || f.name.find("OPSUB_ID") != std::string::npos ||
                                    f.name.find("PARTNER_BSM") != std::string::npos || f.name == "ID_ZDROJ"))
      f.type = "N30";
    r.push_back(f);
  }
  return r;
}

// Written at a line break inside a quoted text and followed by CRLF; the text then goes on at the
// start of the next physical line.
constexpr const char* kContinuation = "\xC2\xA4";  // "¤"

// The damage that doubles the records of a block: this, then the block's name.
constexpr std::string_view kDuplicate = "duplicate-";

// The damages that write a line into a block after its first record: the
// kind (then the block's name), and the line made of the block's name and
// header line.
struct LineAfterFirst {
  // The damage prefix; blockDamage matches it with starts_with, so no prefix in the table may
  // begin another.
  std::string_view kind;
  // Builds the damaged line from the block's name and its full header line (which already ends in
  // CRLF).
  std::string (*line)(const std::string& name, const std::string& header);
};
// Each produced line ends in CRLF like a real header line, so the damaged line is a line of its
// own in the block.
const LineAfterFirst kLinesAfterFirst[] = {
    // the block's header again
    {"repeat-header-", [](const std::string&, const std::string& header) { return header; }},
    // the header of a block no export has
    {"unknown-header-", [](const std::string&, const std::string&) { return std::string("&BXYZ;ID N30\r\n"); }},
    // the block's name in other letters, or with a blank after or before it
    {"lowercase-header-", [](const std::string& name, const std::string&) { return "&B" + platform::toLower(name) + ";\r\n"; }},
    {"trailing-space-header-", [](const std::string& name, const std::string&) { return "&B" + name + " ;\r\n"; }},
    {"leading-space-header-", [](const std::string& name, const std::string&) { return "&B " + name + ";\r\n"; }},
};

// ASCII-only upper-casing: bytes outside a-z stay as they are, so a block name written with
// non-ASCII letters never matches a name in kSpecs.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The kind of a damage that names a block (duplicate-<block>, or one of
// kLinesAfterFirst), and the block's name in capitals; empty when `damage`
// is none of them.
std::pair<std::string_view, std::string> blockDamage(const std::string& damage) {
  // "duplicate-par" gives {kDuplicate, "PAR"}. The returned view points at static data (kDuplicate
  // or the table), so it stays valid after `damage` is gone.
  if (damage.starts_with(kDuplicate)) return {kDuplicate, upper(damage.substr(kDuplicate.size()))};
  for (const LineAfterFirst& l : kLinesAfterFirst)
    if (damage.starts_with(l.kind)) return {l.kind, upper(damage.substr(l.kind.size()))};
  // An empty prefix is the signal for "not a block damage"; callers test prefix.empty().
  return {};
}

// True for a kind of damage the generator writes (Options::damage).
bool knownDamage(const std::string& kind) {
  // The damages that name no block.
  if (kind == "stray-quote" || kind == "long-par-id" || kind == "negative-par-id" || kind == "empty-par-id" ||
      kind == "empty-objriz-id" || kind == "nul-in-field" || kind == "empty-territory")
    return true;
  // A block damage counts only when its suffix names a block of kSpecs, so "duplicate-foo" or a
  // bare "duplicate-" (empty name) is refused.
  const auto [prefix, name] = blockDamage(kind);
  if (prefix.empty()) return false;
  for (const auto& spec : kSpecs)
    if (name == spec.name) return true;
  return false;
}

// Exact match against the kinds given, so a block damage such as duplicate-PAR never counts as a
// plain kind here.
bool hasDamage(const Options& o, std::string_view kind) {
  return std::find(o.damage.begin(), o.damage.end(), kind) != o.damage.end();
}

// A quoted text; long texts are continued on further lines at blanks.
void appendText(std::string& line, const std::string& v) {
  // Embedded quotes are doubled and count two bytes toward the line length. The counting is in
  // bytes of the UTF-8 text, not in characters.
  line += '"';
  std::size_t sinceBreak = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (c == '"') {
      line += "\"\"";
      sinceBreak += 2;
      continue;
    }
    // A blank breaks the text only after 150 bytes since the last break and with more than 20
    // bytes still to come; the blank itself is not written. A 170-byte text with a blank at byte
    // 160 stays on one line, since only 9 bytes follow it.
    if (c == ' ' && sinceBreak >= 150 && v.size() - i > 20) {
      line += kContinuation;
      line += "\r\n";
      sinceBreak = 0;
      continue;
    }
    line += c;
    ++sinceBreak;
  }
  line += '"';
}

struct BlockOut {
  std::string name;
  std::vector<FieldDef> fields;  // as written (3.2: the shorter list)
  std::vector<FieldDef> all;     // 6.0 list, the order of the record values
  std::unordered_map<std::string, int> index;
  // Path of the temporary part file: the output path, the block name and ".part", such as
  // out.vfk.PAR.part.
  std::string partPath;
  std::FILE* file = nullptr;
  // Records put into the block, counted twice when the block is doubled; lines written by the
  // after-first damages are not counted.
  std::uint64_t count = 0;
  std::string codeListText;  // for code lists: the data lines to write
  bool codeList = false;
};

// Each block gets its own part file at construction; emit turns a Rec into one line and put
// appends it, encoded, to that block's file, so territories can be written in any order while
// blocks still come out contiguous. Generator::assemble later closes these files and concatenates
// them behind the header.
class Writer {
 public:
  explicit Writer(const Options& o) : opt_(o), v32_(o.format == Format::V32) {
    // Without an explicit encoding, 3.2 files are written in ISO 8859-2 and 6.0 files in UTF-8.
    enc_ = o.encodingGiven ? o.encoding : (v32_ ? Encoding::Latin2 : Encoding::Utf8);
    // Each damage kind is parsed once into the sets and flags that put and emit consult for every
    // line.
    for (const std::string& kind : o.damage) {
      if (const auto [prefix, name] = blockDamage(kind); prefix == kDuplicate)
        doubled_.insert(name);
      else if (!prefix.empty())
        afterFirst_[name].push_back(prefix);
      strayQuote_ = strayQuote_ || kind == "stray-quote";
      longParId_ = longParId_ || kind == "long-par-id";
      negativeParId_ = negativeParId_ || kind == "negative-par-id";
      emptyParId_ = emptyParId_ || kind == "empty-par-id";
      emptyObjrizId_ = emptyObjrizId_ || kind == "empty-objriz-id";
      nulInField_ = nulInField_ || kind == "nul-in-field";
    }
    std::map<std::string, std::string> lists;
    for (const auto& cl : codeListBlocks()) lists[std::string(cl.name)] = std::string(cl.text);
    for (const auto& sp : kSpecs) {
      // Format 3.2 goes without the blocks of 6.0 alone, but for one whose
      // records a damage doubles or into which it writes a line: written
      // with its fields of 6.0.
      const bool only60 = sp.only60 && v32_;
      // A 6.0-only block is kept in 3.2 only when some damage doubles it or writes a line into it;
      // it is then written with all of its 6.0 fields.
      if (only60 && !doubled_.contains(sp.name) && !afterFirst_.contains(sp.name)) continue;
      auto b = std::make_unique<BlockOut>();
      b->name = sp.name;
      std::string fields;
      // The first line of an embedded code list is its header, "&B<name>;fields"; everything after
      // the first ";" is the field list, and the remaining lines are its data (empty when the text
      // has a single line).
      if (sp.codeList) {
        const std::string& t = lists.at(sp.name);
        std::size_t nl = t.find('\n');
        std::string head = t.substr(0, nl);
        fields = head.substr(head.find(';') + 1);
        b->codeList = true;
        b->codeListText = nl == std::string::npos ? "" : t.substr(nl + 1);
      } else {
        fields = sp.fields;
      }
      // Field types are converted for 3.2 on the full list, so person IDs are typed N30 whether or
      // not they fall within the written prefix.
      b->all = parseFields(fields, v32_);
      b->fields = b->all;
      // Cutting to count32 keeps `fields` a prefix of `all`; emit relies on that, using one index
      // for both the written field and its value.
      if (v32_ && !only60)
        b->fields.resize(static_cast<std::size_t>(std::min<int>(sp.count32, static_cast<int>(b->all.size()))));
      // The index covers all 6.0 fields, so Rec::set accepts a field missing from the 3.2 list;
      // its value is stored but never written because emit stops at fields.size().
      for (std::size_t i = 0; i < b->all.size(); ++i) b->index[b->all[i].name] = static_cast<int>(i);
      b->partPath = opt_.out + "." + b->name + ".part";
      b->file = std::fopen(b->partPath.c_str(), "wb");
      if (!b->file) throw std::runtime_error("Nelze zapsat pomocný soubor " + b->partPath);
      // A 256 KiB full buffer per part file cuts the number of small writes, since every record
      // line is a separate fwrite.
      std::setvbuf(b->file, nullptr, _IOFBF, 1 << 18);
      byName_[b->name] = b.get();
      blocks_.push_back(std::move(b));
    }
  }

  // Closes any part file still open and removes every part file, ignoring errors; assemble sets
  // `file` to null after closing, so nothing is closed twice.
  ~Writer() {
    for (auto& b : blocks_) {
      if (b->file) std::fclose(b->file);
      std::error_code ec;
      std::filesystem::remove(b->partPath, ec);
    }
  }

  // Lets callers skip blocks absent in 3.2 (PRERIZ, UCAST) instead of letting rec() throw.
  bool has(const std::string& name) const { return byName_.count(name) != 0; }
  // The first block whose records a damage doubles, or into which it
  // writes a line after the first record, that has none written: the
  // damage would leave the file as it is. The damage's kind and the block's
  // name; empty when there is none.
  std::pair<std::string_view, std::string> damagedWithoutRecords() const {
    // A damaged block is "empty" when it was never created or received no record; doubled blocks
    // are checked first, each group in name order.
    auto empty = [&](const std::string& name) { return !byName_.contains(name) || byName_.at(name)->count == 0; };
    for (const std::string& name : doubled_)
      if (empty(name)) return {kDuplicate, name};
    for (const auto& [name, kinds] : afterFirst_)
      if (empty(name)) return {kinds.front(), name};
    return {};
  }

  // A record: values by field name, in any order; missing fields are empty.
  class Rec {
   public:
    // Values are kept in the order of the 6.0 list and start empty, so any field never set is
    // written as an empty item.
    explicit Rec(BlockOut* b) : b_(b), v_(b ? b->all.size() : 0) {}
    // An unknown field name throws logic_error, so a misspelt field fails at once instead of being
    // dropped silently.
    Rec& set(const char* field, std::string value) {
      auto it = b_->index.find(field);
      if (it == b_->index.end()) throw std::logic_error(std::string("unknown field ") + field);
      v_[static_cast<std::size_t>(it->second)] = std::move(value);
      return *this;
    }
    // Zero means "no reference" and is written as an empty field, such as a record with no
    // creating proceeding.
    Rec& id(const char* field, std::uint64_t value) { return set(field, value ? numU(value) : std::string()); }
    BlockOut* block() const { return b_; }
    const std::vector<std::string>& values() const { return v_; }

   private:
    BlockOut* b_;
    std::vector<std::string> v_;
  };

  // at() throws when the block was not created, such as a 6.0-only block in 3.2; callers guard
  // those blocks with has().
  Rec rec(const char* name) { return Rec(byName_.at(name)); }

  void emit(const Rec& r) {
    BlockOut* b = r.block();
    std::string line = "&D" + b->name;
    const auto& v = r.values();
    // For stray-quote, the OPSUB field picked by strayQuoteField loses its opening quote;
    // fields.size() matches no field and so leaves the record intact.
    const std::size_t unopened = strayQuote_ && b->name == "OPSUB" ? strayQuoteField(*b, v) : b->fields.size();
    // nul-in-field damages the same field that stray-quote would, placing one NUL byte inside its
    // text.
    const std::size_t withNul = nulInField_ && b->name == "OPSUB" ? strayQuoteField(*b, v) : b->fields.size();
    for (std::size_t i = 0; i < b->fields.size(); ++i) {
      line += ';';
      switch (b->fields[i].kind()) {
        case 'N': line += v[i]; break;
        // Dates are always quoted, so an unset date is written as "".
        case 'D':
          line += '"';
          line += v[i];
          line += '"';
          break;
        default:
          if (i == unopened) {
            std::string text;
            appendText(text, v[i]);
            // appendText writes the whole quoted text into a scratch string; appending from
            // position 1 drops the opening quote and keeps the closing one.
            line.append(text, 1);  // without its opening quote
          } else if (i == withNul) {
            // Skips the UTF-8 continuation bytes (10xxxxxx) of the first character so the NUL
            // never splits one; for "Šťastný" the first character takes two bytes and the NUL
            // follows them. strayQuoteField only chooses a non-empty value, so these positions
            // stay in range.
            std::size_t first = 1;  // the bytes of its first character
            while (first < v[i].size() && (static_cast<unsigned char>(v[i][first]) & 0xC0) == 0x80) ++first;
            appendText(line, v[i].substr(0, first) + std::string(1, '\0') + v[i].substr(first));
          } else {
            appendText(line, v[i]);
          }
      }
    }
    // `id` is where the ID value starts, right after "&DPAR;". long-par-id appends zeros up to 400
    // digits (a 14-digit ID gets 386), negative-par-id prefixes "-", empty-par-id erases the
    // value; given together, they apply in this order.
    if (b->name == "PAR") {
      const std::size_t id = line.find(';') + 1;
      if (longParId_) line.insert(line.find(';', id), 400 - std::min<std::size_t>(400, line.find(';', id) - id), '0');
      if (negativeParId_) line.insert(id, 1, '-');
      if (emptyParId_) line.erase(id, line.find(';', id) - id);
    }
    // The same erasure for OBJRIZ, whose first field is also its ID.
    if (b->name == "OBJRIZ" && emptyObjrizId_) {
      const std::size_t id = line.find(';') + 1;
      line.erase(id, line.find(';', id) - id);
    }
    // Every data line ends in CRLF, matching the header lines of assemble.
    line += "\r\n";
    put(b, line);
  }

  // Copies the embedded data lines as they stand, quotes included, cutting each to the written
  // field count, so a 3.2 file gets the shorter rows. The lines bypass emit, so field damages do
  // not touch them, while doubling and after-first lines still do through put.
  void emitCodeList(BlockOut* b) {
    std::size_t start = 0;
    const std::string& t = b->codeListText;
    while (start < t.size()) {
      std::size_t nl = t.find('\n', start);
      std::string data = t.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      start = nl == std::string::npos ? t.size() : nl + 1;
      auto items = splitData(data);  // items[0] is "&D<name>"
      std::string line = items[0];
      for (std::size_t i = 1; i < items.size() && i <= b->fields.size(); ++i) line += ";" + items[i];
      line += "\r\n";
      put(b, line);
    }
  }

  // Blocks in kSpecs order, the order assemble writes them in.
  std::vector<BlockOut*> blocks() const {
    std::vector<BlockOut*> r;
    for (const auto& b : blocks_) r.push_back(b.get());
    return r;
  }
  BlockOut* block(const std::string& n) { return byName_.at(n); }

  // Converts a whole line; each line is encoded on its own, so a text is never cut inside a
  // multibyte character.
  std::string encode(const std::string& utf8) const {
    switch (enc_) {
      case Encoding::Latin2: return platform::utf8ToLatin2(utf8);
      case Encoding::Cp1250: return platform::utf8ToCp1250(utf8);
      default: return utf8;
    }
  }

  // Header line of the fields actually written, so a 3.2 header lists the shortened set.
  std::string headerLine(const BlockOut* b) const {
    std::string h = "&B" + b->name;
    for (const auto& f : b->fields) h += ";" + f.name + " " + f.type;
    return h + "\r\n";
  }

  // The field list without the "&B<name>" head, for the "&H" lines that assemble builds itself.
  std::string fieldList(const std::string& name) const {
    std::string h;
    for (const auto& f : byName_.at(name)->fields) h += ";" + f.name + " " + f.type;
    return h;
  }

  Encoding encoding() const { return enc_; }

 private:
  // A record's line written into its block: twice where a damage doubles
  // the block's records; after the first record the lines the damages
  // write there (kLinesAfterFirst), in the order given.
  void put(BlockOut* b, const std::string& line) {
    // A doubled block receives each line twice back to back, and both copies count as records.
    const int times = doubled_.contains(b->name) ? 2 : 1;
    for (int k = 0; k < times; ++k) {
      write(b, line);
      ++b->count;
    }
    // The after-first lines are written exactly once: when the count first equals `times`, that is
    // right after the first record, or its second copy in a doubled block. Several kinds follow in
    // the order they were given.
    if (b->count != static_cast<std::uint64_t>(times)) return;
    if (const auto after = afterFirst_.find(b->name); after != afterFirst_.end())
      for (const std::string_view kind : after->second)
        for (const LineAfterFirst& l : kLinesAfterFirst)
          if (l.kind == kind) write(b, l.line(b->name, headerLine(b)));
  }
  // A short write throws at once, so a full disk is never mistaken for a finished part file.
  void write(BlockOut* b, const std::string& line) {
    std::string bytes = encode(line);
    if (std::fwrite(bytes.data(), 1, bytes.size(), b->file) != bytes.size())
      throw std::runtime_error("Zápis pomocného souboru " + b->partPath + " selhal");
  }

  // The field of a subject's record written without its opening quote:
  // its surname, else its name, else its type (never empty).
  static std::size_t strayQuoteField(const BlockOut& b, const std::vector<std::string>& v) {
    // Candidates in order: surname, name, type. Each must lie within the written fields (3.2 lists
    // fewer) and be non-empty; anonymised records carry neither name, so they fall back to
    // OPSUB_TYPE.
    for (const char* name : {"PRIJMENI", "NAZEV", "OPSUB_TYPE"}) {
      const auto it = b.index.find(name);
      if (it != b.index.end() && static_cast<std::size_t>(it->second) < b.fields.size() &&
          !v[static_cast<std::size_t>(it->second)].empty())
        return static_cast<std::size_t>(it->second);
    }
    // No candidate qualifies: the value matches no field index, so emit damages nothing.
    return b.fields.size();
  }

  // Held by reference: the Options given to the constructor must outlive the Writer.
  const Options& opt_;
  bool v32_;
  Encoding enc_ = Encoding::Utf8;
  std::vector<std::unique_ptr<BlockOut>> blocks_;
  std::unordered_map<std::string, BlockOut*> byName_;
  // Damage written on purpose (Options::damage).
  std::set<std::string> doubled_;  // names of the blocks whose records are written twice
  // names of the blocks into which damages write lines after the first
  // record, with the kinds (kLinesAfterFirst)
  std::map<std::string, std::vector<std::string_view>> afterFirst_;
  bool strayQuote_ = false, longParId_ = false, negativeParId_ = false, emptyParId_ = false, emptyObjrizId_ = false,
       nulInField_ = false;
};

// Long non-numeric person IDs of anonymised exports: a fixed head, the ID
// itself in 11 base-64 letters (so different IDs stay different) and filler.
std::string anonymisedId(std::uint64_t id) {
  // The standard base-64 alphabet, indexed by six-bit values.
  static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r = "VGv/Ox3cjM3aVrEFulv+W";
  // Eleven six-bit digits, least significant first, cover all 64 bits of the ID, so two different
  // IDs always give different texts.
  for (int i = 0; i < 11; ++i) r += b64[(id >> (6 * i)) & 63];
  // The filler is drawn from a generator seeded from the ID, so the same ID always gets the same
  // full text in every file.
  Rng rng(id ^ 0xA5A5A5A5ULL);
  while (r.size() < 107) r += b64[rng.below(64)];
  return r + "=";
}

// The territory that the damage empty-territory adds to the territory
// table and the header's list, with no record of its own.
constexpr const char* kEmptyTerritoryName = "Prázdná Lhota";

// Drives one run: geography and shared subjects first, then the global blocks, then territories
// one by one, each generated, written through the Writer and dropped, then the deferred truth and
// the final check, and last assemble. The optional truth file gets one tab-separated line per
// record as it is written.
class Generator {
 public:
  explicit Generator(const Options& o) : opt_(o), w_(o) {}

  Result run();

 private:
  const Options& opt_;
  Writer w_;
  Geography geo_;
  SharedSubjects shared_;
  std::FILE* truth_ = nullptr;
  // Territory codes where each shared subject, or a partner of a shared couple, holds ownership;
  // filled by writeTerritory and read by writeHeldElsewhere and by the subject truth at the end of
  // run, which is why both come after every territory.
  std::map<std::uint64_t, std::set<int>> sharedTerritories_;
  // Rights against persons of the pool (Right::namesNoObject) and their
  // proceedings: an import stores them also where those persons own, known
  // when every territory is written (writeHeldElsewhere).
  struct HeldElsewhere {
    // Territory code as text, compared with num(k) to skip the territory that already wrote the
    // truth line.
    std::string ku;                       // the territory that wrote it
    // The truth line without its leading "JPV" and territory, so it can be repeated under another
    // territory's code.
    std::string line;                     // the truth line from its ID on
    std::vector<std::uint64_t> subjects;  // its subjects of the pool
  };
  // In the order the rights were written.
  std::vector<HeldElsewhere> rightsElsewhere_;
  // Per proceeding: `ku` its territories as the file places them, `line`
  // its truth line up to them.
  std::map<std::uint64_t, HeldElsewhere> proceedingsElsewhere_;
  Result result_;
  // The code of the territory of the damage empty-territory: the one after
  // the file's last.
  std::int64_t emptyTerritoryCode() const { return geo_.kus.back().code + 73; }
  // True when that territory is one added to the file's: not with --only,
  // whose header then names the next territory of the whole file instead.
  bool addsEmptyTerritory() const { return opt_.only <= 0 || geo_.kus.size() < 2; }

  bool anon() const { return opt_.anonymised; }
  // Zero gives an empty field. Only anonymised 6.0 files get the long text IDs; anonymised 3.2
  // files keep numbers, matching the N30 type that parseFields gives person IDs there.
  std::string subjectId(std::uint64_t id) const {
    if (!id) return "";
    if (anon() && opt_.format == Format::V60) return anonymisedId(id);
    return numU(id);
  }
  // Does nothing without a truth file; lines end in LF, unlike the CRLF of the exchange file.
  void truth(const std::string& line) {
    if (!truth_) return;
    std::fputs(line.c_str(), truth_);
    std::fputc('\n', truth_);
  }

  // A fixed day per version, later for version 2, so the same options always give the same header.
  Date versionDate() const {
    Date d;
    if (opt_.version == 2) {
      d.y = 2025; d.m = 3; d.d = 3;
    } else {
      d.y = 2024; d.m = 4; d.d = 1;
    }
    return d;
  }

  // The territory list is semicolon-separated in ascending order (std::set). Anonymised runs leave
  // out the name and the identity, but keep the identity of legal persons (OPO).
  void subjectTruth(const Subject& s, const std::set<int>& territories) {
    std::string kuList;
    for (int k : territories) kuList += (kuList.empty() ? "" : ";") + num(k);
    truth("SUBJ\t" + subjectId(s.id) + "\t" + typeText(s.type) + "\t" + num(s.charos) + "\t" + (anon() ? "" : displayName(s)) + "\t" +
          (anon() && s.type != SubjType::OPO ? "" : identityText(s)) + "\t" + subjectId(s.partner1) + "\t" + subjectId(s.partner2) + "\t" + kuList);
  }
  void writeGlobal();
  void writeSubject(const Subject& s);
  void writeTerritory(const Territory& T);
  void writeEarlierObjects(const Territory& T);
  void writeHeldElsewhere();
  static std::set<std::uint64_t> namedProceedings(const Territory& T);
  std::set<std::uint64_t> holdersOf(const Territory& T) const;
  static Territory rightsAgainstHolders(const Territory& from, const Territory& home,
                                        const std::set<std::uint64_t>& holders);
  std::string assemble();
};

void Generator::writeSubject(const Subject& s) {
  auto r = w_.rec("OPSUB");
  r.set("ID", subjectId(s.id)).set("STAV_DAT", "0").set("DATUM_VZNIKU", s.created.text()).set("PRIZNAK_KONTEXTU", "3");
  r.id("RIZENI_ID_VZNIKU", s.rizeni);
  r.set("ID_JE_1_PARTNER_BSM", subjectId(s.partner1)).set("ID_JE_2_PARTNER_BSM", subjectId(s.partner2));
  r.set("OPSUB_TYPE", typeText(s.type));
  r.set("CHAROS_KOD", num(s.charos));
  if (s.ico) r.set("ICO", numU(s.ico));
  if (s.icoSupplement) r.set("DOPLNEK_ICO", num(s.icoSupplement));
  // Anonymised records carry no name, birth number or address at all.
  if (!anon()) {
    // some old person records carry the whole name in NAZEV only
    bool nameOnly = s.type == SubjType::OFO && s.id % 29 == 0;
    r.set("NAZEV", nameOnly ? s.last + " " + s.first : s.nazev);
    r.set("RODNE_CISLO", s.rc).set("TITUL_PRED_JMENEM", nameOnly ? "" : s.titlePre);
    r.set("JMENO", nameOnly ? "" : s.first).set("PRIJMENI", nameOnly ? "" : s.last);
    r.set("TITUL_ZA_JMENEM", nameOnly ? "" : s.titlePost);
    r.set("CISLO_DOMOVNI", s.houseNo).set("CISLO_ORIENTACNI", s.orientNo).set("NAZEV_ULICE", s.street);
    r.set("CAST_OBCE", s.part).set("OBEC", s.town).set("OKRES", s.district).set("STAT", s.state).set("PSC", s.psc);
    // CP_CE is set only when there is a house number.
    if (!s.houseNo.empty()) r.set("CP_CE", "1");
  }
  w_.emit(r);
}

// Code lists come first, in kSpecs order, then districts, municipalities, territories with their
// municipal parts and map sheets, and last the shared subjects (already trimmed by run under
// --only).
void Generator::writeGlobal() {
  // code lists and the right types
  for (BlockOut* b : w_.blocks())
    if (b->codeList) w_.emitCodeList(b);
  const std::string od = "01.01.1993 00:00:00";
  for (const auto& o : geo_.okresy) {
    auto r = w_.rec("OKRESY");
    r.set("KOD", num(o.code)).set("KRAJE_KOD", "33").set("NAZEV", o.name).set("PLATNOST_OD", od).set("NUTS4", o.nuts).set("NKRAJE_KOD", "35");
    w_.emit(r);
  }
  for (const auto& o : geo_.obce) {
    auto r = w_.rec("OBCE");
    r.set("KOD", num(o.code)).set("OKRESY_KOD", num(geo_.okresy[static_cast<std::size_t>(o.okres)].code)).set("NAZEV", o.name).set("PLATNOST_OD", od);
    w_.emit(r);
  }
  // The empty territory's KATUZE record comes before the real ones and only when the damage adds a
  // territory; under --only the header names a real one instead.
  if (hasDamage(opt_, "empty-territory") && addsEmptyTerritory()) {
    auto r = w_.rec("KATUZE");
    r.set("KOD", num(emptyTerritoryCode())).set("OBCE_KOD", num(geo_.obce.front().code)).set("NAZEV", kEmptyTerritoryName);
    r.set("PLATNOST_OD", "19.06.1991 00:00:00").set("CISLO", "999").set("CISELNA_RADA", "2");
    w_.emit(r);
  }
  for (const auto& k : geo_.kus) {
    auto r = w_.rec("KATUZE");
    r.set("KOD", num(k.code)).set("OBCE_KOD", num(geo_.obce[static_cast<std::size_t>(k.obec)].code)).set("NAZEV", k.name);
    r.set("PLATNOST_OD", "19.06.1991 00:00:00").set("CISLO", num(k.ordinal)).set("CISELNA_RADA", "2");
    w_.emit(r);
    auto c = w_.rec("CASOBC");
    c.set("KOD", num(k.casobc)).set("OBCE_KOD", num(geo_.obce[static_cast<std::size_t>(k.obec)].code)).set("NAZEV", k.casobcName).set("PLATNOST_OD", od);
    w_.emit(c);
    auto c2 = w_.rec("CASOBC");
    c2.set("KOD", num(k.casobc2)).set("OBCE_KOD", num(geo_.obce[static_cast<std::size_t>(k.obec)].code)).set("NAZEV", k.casobc2Name).set("PLATNOST_OD", od);
    w_.emit(c2);
    auto m1 = w_.rec("MAPLIS");
    // Two map sheets per territory, sequences 1 and 2 of block 17 under the territory's position
    // in geo_.kus.
    m1.id("ID", makeId(17, static_cast<int>(&k - geo_.kus.data()), 1)).set("OZNACENI_MAPOVEHO_LISTU", "DKM").set("PLATNOST_OD", od);
    w_.emit(m1);
    auto m2 = w_.rec("MAPLIS");
    // The sheet label uses the municipality's name and ordinal % 40 + 1: ordinal 45 gives "<name>
    // 4-2/6".
    m2.id("ID", makeId(17, static_cast<int>(&k - geo_.kus.data()), 2))
        .set("OZNACENI_MAPOVEHO_LISTU", geo_.obce[static_cast<std::size_t>(k.obec)].name + " 4-2/" + num(k.ordinal % 40 + 1))
        .set("PLATNOST_OD", od);
    w_.emit(m2);
    truth("KU\t" + num(k.code) + "\t" + k.name + "\t" + num(geo_.obce[static_cast<std::size_t>(k.obec)].code) + "\t" +
          geo_.obce[static_cast<std::size_t>(k.obec)].name + "\t" + num(geo_.okresy[static_cast<std::size_t>(geo_.obce[static_cast<std::size_t>(k.obec)].okres)].code));
  }
  for (const auto& s : shared_.all) writeSubject(s);
}



// Writes one territory's records block by block: change texts, LVs, parcels with their BPEJ parts
// and protections, buildings, units, local subjects, ownership, rights, proceedings with their
// RIZKU, PRERIZ and UCAST rows, objects, document links and documents, each followed by its truth
// line. The index lambdas below map -1 to ID 0, which Rec::id writes as an empty field.
void Generator::writeTerritory(const Territory& T) {
  const int ku = T.ku->code;
  const std::string kus = num(ku);
  auto lvNo = [&](int lv) { return lv >= 0 ? T.lvs[static_cast<std::size_t>(lv)].number : 0; };
  auto telId = [&](int lv) { return lv >= 0 ? T.lvs[static_cast<std::size_t>(lv)].telId : 0; };
  auto parId = [&](int i) { return i >= 0 ? T.parcels[static_cast<std::size_t>(i)].id : 0; };
  auto budId = [&](int i) { return i >= 0 ? T.buildings[static_cast<std::size_t>(i)].id : 0; };
  auto jedId = [&](int i) { return i >= 0 ? T.units[static_cast<std::size_t>(i)].id : 0; };
  // A link names either a document of the territory or the ID of one deliberately left out of the
  // file.
  auto docId = [&](const DocLink& d) { return d.listin >= 0 ? T.documents[static_cast<std::size_t>(d.listin)].id : d.missingListin; };

  // Each "{S<id>}" token is replaced by the subject's ID as the file writes it, so anonymised runs
  // get the long text IDs in change texts too; every "{S" needs a closing "}".
  for (const auto& token : T.changes) {
    std::string msg;
    for (std::size_t i = 0; i < token.size();) {
      std::size_t open = token.find("{S", i);
      if (open == std::string::npos) {
        msg += token.substr(i);
        break;
      }
      std::size_t close = token.find('}', open);
      msg += token.substr(i, open - i) + subjectId(std::stoull(token.substr(open + 2, close - open - 2)));
      i = close + 1;
    }
    result_.changes.push_back(msg);
    truth("CHANGE\t" + msg);
  }
  // title deeds
  std::vector<bool> lvHasOwner(T.lvs.size(), false);
  for (const auto& o : T.ownerships)
    if (!o.deleted) lvHasOwner[static_cast<std::size_t>(o.lv)] = true;
  // Deleted records are dropped here and in every loop below; they exist only so version 2 can
  // leave out what version 1 held.
  for (const auto& lv : T.lvs) {
    if (lv.deleted) continue;
    auto r = w_.rec("TEL");
    r.id("ID", lv.telId).set("STAV_DAT", "0").set("DATUM_VZNIKU", lv.created.text()).set("PRIZNAK_KONTEXTU", "3");
    r.id("RIZENI_ID_VZNIKU", lv.rizeni).set("KATUZE_KOD", kus).set("CISLO_TEL", num(lv.number));
    w_.emit(r);
    truth("LV\t" + kus + "\t" + num(lv.number) + "\t" + numU(lv.telId) + "\t" + lv.flags);
  }
  // parcels and their soil-quality parts and protections
  std::uint64_t rzoSeq = 0;
  auto rzo = [&](int code, std::uint64_t par, std::uint64_t bud, std::uint64_t jed, std::uint64_t rizeni, const Date& d) {
    auto r = w_.rec("RZO");
    r.id("ID", makeId(3, T.index, rzoSeq++)).set("STAV_DAT", "0").set("DATUM_VZNIKU", d.text()).set("PRIZNAK_KONTEXTU", "3");
    r.id("RIZENI_ID_VZNIKU", rizeni).set("ZPOCHR_KOD", num(code)).id("PAR_ID", par).id("BUD_ID", bud).id("JED_ID", jed);
    w_.emit(r);
  };
  for (const auto& p : T.parcels) {
    if (p.deleted) continue;
    auto r = w_.rec("PAR");
    r.id("ID", p.id).set("STAV_DAT", "0").set("DATUM_VZNIKU", p.created.text()).set("PRIZNAK_KONTEXTU", "3");
    // A parcel's own creating proceeding takes precedence over the one its BPEJ parts and
    // protections share.
    r.id("RIZENI_ID_VZNIKU", p.ownRizeni ? p.ownRizeni : p.rizeni).id("PKN_ID", p.pkn >= 0 ? parId(p.pkn) : 0);
    r.set("PAR_TYPE", p.pze ? "PZE" : "PKN").set("KATUZE_KOD", kus);
    if (p.originalKu) r.set("KATUZE_KOD_PUV", num(p.originalKu));
    r.set("DRUH_CISLOVANI_PAR", num(p.numbering)).set("KMENOVE_CISLO_PAR", num(p.stem));
    if (p.pze) r.set("ZDPAZE_KOD", num(p.source));
    if (p.sub) r.set("PODDELENI_CISLA_PAR", num(p.sub));
    if (p.part) r.set("DIL_PARCELY", num(p.part));
    // `maplis` indexes the territory's map-sheet IDs.
    r.id("MAPLIS_KOD", T.maplis[static_cast<std::size_t>(p.maplis)]);
    // The surveying-quality code is written only for KN parcels.
    if (!p.pze) r.set("ZPURVY_KOD", "2");
    if (p.drupoz) r.set("DRUPOZ_KOD", num(p.drupoz));
    if (p.zpvypa) r.set("ZPVYPA_KOD", num(p.zpvypa));
    r.set("VYMERA_PARCELY", num(p.area)).id("TEL_ID", telId(p.lv)).id("PAR_ID", parId(p.linked)).id("BUD_ID", budId(p.building));
    // SOUCASTI is "a" only when the parcel carries a building that is part of the land.
    bool soucast = p.building >= 0 && T.buildings[static_cast<std::size_t>(p.building)].partOfLand;
    r.set("IDENT_BUD", p.building >= 0 && p.identBud ? "a" : "n").set("SOUCASTI", soucast ? "a" : "n").set("IDENT_PS", "n");
    w_.emit(r);
    std::string codes;
    for (const auto& b : p.bpej) {
      auto d = w_.rec("BDP");
      d.set("STAV_DAT", "0").set("DATUM_VZNIKU", p.created.text()).set("PRIZNAK_KONTEXTU", "3");
      // A BPEJ part with no proceeding of its own takes the parcel's shared one (not ownRizeni),
      // as namedProceedings does.
      d.id("RIZENI_ID_VZNIKU", b.rizeni ? b.rizeni : p.rizeni);
      d.id("PAR_ID", p.id).set("BPEJ_KOD", b.code).set("VYMERA", num(b.area));
      w_.emit(d);
      codes += (codes.empty() ? "" : ",") + b.code;
      truth("BDP\t" + kus + "\t" + p.designation() + "\t" + b.code + "\t" + num(b.area));
    }
    // Protections use the parcel's shared proceeding and creation date, matching namedProceedings,
    // which adds p.rizeni only when there are protections.
    for (int code : p.protections) rzo(code, p.id, 0, 0, p.rizeni, p.created);
    std::string protections;
    for (int code : p.protections) protections += (protections.empty() ? "" : ",") + num(code);
    truth("PAR\t" + kus + "\t" + p.designation() + "\t" + numU(p.id) + "\t" + num(lvNo(p.lv)) + "\t" + codes + "\t" + num(p.area) + "\t" +
          (p.building >= 0 ? numU(budId(p.building)) : "") + "\t" + (p.building >= 0 && p.identBud ? "a" : "n") + "\t" +
          (p.drupoz ? num(p.drupoz) : "") + "\t" + (p.zpvypa ? num(p.zpvypa) : "") + "\t" + (p.pze ? "PZE" : "PKN") + "\t" +
          (p.pkn >= 0 ? T.parcels[static_cast<std::size_t>(p.pkn)].designation() : "") + "\t" + protections);
  }
  for (const auto& b : T.buildings) {
    if (b.deleted) continue;
    auto r = w_.rec("BUD");
    r.id("ID", b.id).set("STAV_DAT", "0").set("DATUM_VZNIKU", b.created.text()).set("PRIZNAK_KONTEXTU", "3").id("RIZENI_ID_VZNIKU", b.rizeni);
    // Buildings with a registration number (typbud 2) belong to the territory's second municipal
    // part, all others to the first.
    r.set("TYPBUD_KOD", num(b.typbud)).set("CAOBCE_KOD", num(b.typbud == 2 ? T.ku->casobc2 : T.ku->casobc));
    if (b.number) r.set("CISLO_DOMOVNI", num(b.number));
    r.set("ZPVYBU_KOD", num(b.zpvybu)).id("TEL_ID", telId(b.lv)).set("DOCASNA_STAVBA", "n").set("JE_SOUCASTI", b.partOfLand ? "P" : "");
    w_.emit(r);
    for (int code : b.protections) rzo(code, 0, b.id, 0, b.rizeni, b.created);
    std::string on;
    for (int pi : b.parcels) on += (on.empty() ? "" : ",") + T.parcels[static_cast<std::size_t>(pi)].designation();
    truth("BUD\t" + kus + "\t" + numU(b.id) + "\t" + b.numberText() + "\t" + num(lvNo(b.lv)) + "\t" + on + "\t" + num(b.typbud) +
          "\t" + num(b.zpvybu));
    truth("BUDPART\t" + kus + "\t" + numU(b.id) + "\t" + (b.typbud == 2 ? T.ku->casobc2Name : T.ku->casobcName));
  }
  for (const auto& u : T.units) {
    if (u.deleted) continue;
    const Building& b = T.buildings[static_cast<std::size_t>(u.building)];
    // The unit number as written: building number times 10000 plus the unit's number, so unit 4 of
    // house 123 is 1230004.
    long long written = static_cast<long long>(b.number) * 10000 + u.number;
    auto r = w_.rec("JED");
    r.id("ID", u.id).set("STAV_DAT", "0").set("DATUM_VZNIKU", u.created.text()).set("PRIZNAK_KONTEXTU", "3").id("RIZENI_ID_VZNIKU", u.rizeni);
    r.id("BUD_ID", b.id).set("TYPJED_KOD", num(u.typjed)).set("CISLO_JEDNOTKY", num(written)).set("ZPVYJE_KOD", num(u.zpvyje));
    r.id("TEL_ID", telId(u.lv)).set("PODIL_CITATEL", num(u.shareNum)).set("PODIL_JMENOVATEL", num(u.shareDen));
    w_.emit(r);
    // Only the first entry of the unit list, when not deleted, gets a protection row, with code
    // 16.
    if (&u == &T.units.front()) rzo(16, 0, 0, u.id, u.rizeni, u.created);
    truth("JED\t" + kus + "\t" + numU(u.id) + "\t" + num(written) + "\t" + numU(b.id) + "\t" + num(lvNo(u.lv)) + "\t" + num(u.shareNum) + "/" + num(u.shareDen));
  }
  // subjects of this territory and ownership
  std::map<std::uint64_t, std::set<int>> localTerritories;
  // Local subjects take precedence; shared ones are looked up in the pool.
  auto subjectOf = [&](std::uint64_t id) -> const Subject* {
    const Subject* s = T.findLocal(id);
    return s ? s : shared_.find(id);
  };
  // Local subjects are written before the ownership that names them.
  for (const auto& s : T.subjects) writeSubject(s);
  for (const auto& o : T.ownerships) {
    if (o.deleted) continue;
    auto r = w_.rec("VLA");
    r.id("ID", o.id).set("STAV_DAT", "0").set("DATUM_VZNIKU", o.created.text()).set("PRIZNAK_KONTEXTU", "3").id("RIZENI_ID_VZNIKU", o.rizeni);
    r.set("OPSUB_ID", subjectId(o.subject)).set("TYPRAV_KOD", o.typrav).id("TEL_ID", telId(o.lv));
    if (o.den) r.set("PODIL_CITATEL", num(o.num)).set("PODIL_JMENOVATEL", num(o.den));
    w_.emit(r);
    const Subject* s = subjectOf(o.subject);
    std::string type = s ? typeText(s->type) : "";
    truth("OWN\t" + kus + "\t" + num(lvNo(o.lv)) + "\t" + numU(o.id) + "\t" + subjectId(o.subject) + "\t" + o.typrav + "\t" +
          (o.den ? num(o.num) + "/" + num(o.den) : "") + "\t" + type + "\t" + (s ? subjectId(s->partner1) : "") + "\t" + (s ? subjectId(s->partner2) : ""));
    // Both partners of a couple count as holders, so a person owning only through an SJM still
    // appears in the territory lists.
    std::vector<std::uint64_t> holders{o.subject};
    if (s && s->type == SubjType::BSM) {
      holders.push_back(s->partner1);
      holders.push_back(s->partner2);
    }
    // Local holders are gathered per territory for their truth just below; shared ones accumulate
    // across territories in sharedTerritories_ for the end of run.
    for (std::uint64_t h : holders) {
      if (T.findLocal(h)) localTerritories[h].insert(ku);
      else sharedTerritories_[h].insert(ku);
    }
  }
  // operator[] gives an empty list to a local subject that owns nothing here.
  for (const auto& s : T.subjects) subjectTruth(s, localTerritories[s.id]);
  // rights
  auto side = [&](int par, int bud, int jed, std::uint64_t subj) {
    std::string s;
    auto add = [&](const std::string& item) { s += (s.empty() ? "" : ",") + item; };
    if (par >= 0) add("PAR:" + T.parcels[static_cast<std::size_t>(par)].designation() + "@" + num(lvNo(T.parcels[static_cast<std::size_t>(par)].lv)));
    if (bud >= 0) add("BUD:" + numU(budId(bud)) + "@" + num(lvNo(T.buildings[static_cast<std::size_t>(bud)].lv)));
    if (jed >= 0) add("JED:" + numU(jedId(jed)) + "@" + num(lvNo(T.units[static_cast<std::size_t>(jed)].lv)));
    if (subj) add("OS:" + subjectId(subj));
    return s;
  };
  // Collects, per proceeding, the pool subjects of its rights against persons; a subject can occur
  // more than once.
  std::map<std::uint64_t, std::vector<std::uint64_t>> againstPool;  // proceeding -> subjects of the pool
  for (const auto& rt : T.rights) {
    if (rt.deleted) continue;
    auto r = w_.rec("JPV");
    r.id("ID", rt.id).set("STAV_DAT", "0").set("DATUM_VZNIKU", rt.created.text()).set("PRIZNAK_KONTEXTU", "3").id("RIZENI_ID_VZNIKU", rt.rizeni);
    r.id("PAR_ID_PRO", parId(rt.proPar)).id("BUD_ID_PRO", budId(rt.proBud)).id("JED_ID_PRO", jedId(rt.proJed));
    r.id("PAR_ID_K", parId(rt.kPar)).id("BUD_ID_K", budId(rt.kBud)).id("JED_ID_K", jedId(rt.kJed));
    r.set("TYPRAV_KOD", rt.typrav).set("POPIS_PRAVNIHO_VZTAHU", rt.text).id("TEL_ID", telId(rt.telLv));
    r.set("OPSUB_ID_PRO", subjectId(rt.proSubj)).set("OPSUB_ID_K", subjectId(rt.kSubj)).set("PODIL_POHLEDAVKA", rt.claim);
    r.set("PORADI_CAS", rt.created.text());
    w_.emit(r);
    std::string docs;
    for (const auto& d : rt.docs) docs += (docs.empty() ? "" : ",") + numU(docId(d));
    // The section comes from the TYPRAV code list; an unknown right type gives an empty section.
    auto sec = rightTypes().find(rt.typrav);
    const std::string line = numU(rt.id) + "\t" + rt.typrav + "\t" + (sec == rightTypes().end() ? "" : sec->second.section) +
                             "\t" + side(rt.proPar, rt.proBud, rt.proJed, rt.proSubj) + "\t" +
                             side(rt.kPar, rt.kBud, rt.kJed, rt.kSubj) + "\t" + num(lvNo(rt.telLv)) + "\t" + docs;
    truth("JPV\t" + kus + "\t" + line);
    // Only rights naming no object and naming a pool subject are stored for other territories;
    // those against local subjects alone stay here.
    if (!rt.namesNoObject()) continue;
    HeldElsewhere held{kus, line, {}};
    for (std::uint64_t s : {rt.proSubj, rt.kSubj})
      if (s && shared_.find(s)) held.subjects.push_back(s);
    if (held.subjects.empty()) continue;
    auto& ofProceeding = againstPool[rt.rizeni];
    ofProceeding.insert(ofProceeding.end(), held.subjects.begin(), held.subjects.end());
    rightsElsewhere_.push_back(std::move(held));
  }
  // proceedings, their territories and objects
  const std::set<std::uint64_t> tied = namedProceedings(T);
  std::uint64_t participantSeq = 0;
  for (const auto& p : T.proceedings) {
    auto r = w_.rec("RIZENI");
    // ROK is the first day of the proceeding's year.
    r.id("ID", p.id).set("TYPRIZ_KOD", p.type).set("PORADOVE_CISLO", num(p.number)).set("ROK", "01.01." + num(p.date.y) + " 00:00:00");
    r.set("STAV", p.state).set("FUNKCE_KOD", "13").set("TYPOPE_KOD", "44").set("FUNKCE_KOD_VYZNAMNA", "1020").set("TYPOPE_KOD_VYZNAMNA", "1064");
    if (p.type == "V") r.set("HODNOTA_KOLKU", "2000");
    r.set("DATUM", p.date.text()).set("POPIS", p.note);
    // A closed proceeding's closing day is nine days on, capped at 28 so the month stays valid:
    // day 25 gives 28, day 5 gives 14.
    if (p.state != "Zplombováno") {
      Date c = p.date;
      c.d = std::min(28, c.d + 9);
      r.set("DATUM_UZAVRENI", c.text());
    }
    r.set("PRARES_KOD", "306");
    w_.emit(r);
    std::vector<int> kuRows;
    // RIZKU rows name this territory first, then the extra ones; a proceeding without RIZKU gets
    // none.
    if (!p.withoutRizku) {
      kuRows.push_back(ku);
      for (int k : p.extraKus) kuRows.push_back(k);
    }
    std::string kuList;
    for (int k : kuRows) {
      auto rk = w_.rec("RIZKU");
      rk.set("KATUZE_KOD", num(k)).id("RIZENI_ID", p.id);
      w_.emit(rk);
      // Wrapping both sides in ";" keeps code 123 from matching inside 1234, so each code is
      // listed once in row order.
      if (kuList.empty() || (";" + kuList + ";").find(";" + num(k) + ";") == std::string::npos) kuList += (kuList.empty() ? "" : ";") + num(k);
    }
    // PRERIZ and UCAST are 6.0-only and exist in 3.2 only when a damage names them.
    if (w_.has("PRERIZ"))
      for (int tp : p.prerizTypes) {
        auto pr = w_.rec("PRERIZ");
        pr.id("RIZENI_ID", p.id).set("TYPPRE_KOD", num(tp));
        w_.emit(pr);
      }
    if (w_.has("UCAST"))
      for (int k = 0; k < p.participants; ++k) {
        auto u = w_.rec("UCAST");
        // Participant IDs are block 40 sequences of the territory, shared by all its proceedings.
        u.id("ID", makeId(kParticipantBlock, T.index, participantSeq++)).id("RIZENI_ID", p.id).set("DRUH_UCASTNIKA", "1");
        if (!anon()) u.set("JMENO", k == 0 ? "Jan" : "Marie").set("PRIJMENI", k == 0 ? "Novák" : "Nováková");
        w_.emit(u);
      }
    const std::string line = "RIZENI\t" + kus + "\t" + numU(p.id) + "\t" + p.designation() + "\t" + kuList;
    // Without RIZKU rows a proceeding still belongs to this territory when its records name it;
    // otherwise its territory list is empty.
    const std::string territories = !kuList.empty() ? kuList : tied.count(p.id) ? kus : std::string();
    // Proceedings of pool rights wait for writeHeldElsewhere, which adds the owners' territories
    // to the list.
    if (auto it = againstPool.find(p.id); it != againstPool.end())
      proceedingsElsewhere_[p.id] = {territories, line, it->second};
    else
      truth(line + "\t" + territories);
  }
  // Objects on a deleted parcel or building are left out, matching the objects namedProceedings
  // counts.
  for (const auto& o : T.objects) {
    if ((o.par >= 0 && T.parcels[static_cast<std::size_t>(o.par)].deleted) || (o.bud >= 0 && T.buildings[static_cast<std::size_t>(o.bud)].deleted))
      continue;
    auto r = w_.rec("OBJRIZ");
    r.id("ID", o.id).id("RIZENI_ID", T.proceedings[static_cast<std::size_t>(o.proceeding)].id);
    r.id("PAR_ID", parId(o.par)).id("BUD_ID", budId(o.bud)).id("JED_ID", jedId(o.jed)).set("DATUM_PLOMBY", o.sealed.text());
    // An open object has a seal and no removal date; a closed one is lifted nine days on, capped
    // at 28.
    if (!o.open) {
      Date c = o.sealed;
      c.d = std::min(28, c.d + 9);
      r.set("DATUM_ODSTRANENI_PLOMBY", c.text());
    }
    r.set("DATUM_HIST_OD", o.sealed.text());
    w_.emit(r);
  }
  if (opt_.realMix) writeEarlierObjects(T);
  // links of documents; an ownership document names the owner and an object
  // of the LV, a right's document the right. docLvs gathers the LVs that the
  // links of each document reach (objects, and both sides of rights).
  std::vector<int> objectParcel(T.lvs.size(), -1), objectUnit(T.lvs.size(), -1);
  // Walking from the end means the last assignment wins, so each LV maps to its first live parcel,
  // and likewise to its first live unit below.
  for (int i = static_cast<int>(T.parcels.size()) - 1; i >= 0; --i)
    if (!T.parcels[static_cast<std::size_t>(i)].deleted && T.parcels[static_cast<std::size_t>(i)].lv >= 0)
      objectParcel[static_cast<std::size_t>(T.parcels[static_cast<std::size_t>(i)].lv)] = i;
  for (int i = static_cast<int>(T.units.size()) - 1; i >= 0; --i)
    if (!T.units[static_cast<std::size_t>(i)].deleted) objectUnit[static_cast<std::size_t>(T.units[static_cast<std::size_t>(i)].lv)] = i;
  std::map<std::uint64_t, std::vector<int>> docLvs;
  // Records the LV number, not its index, once per document in the order first reached; a negative
  // LV adds nothing.
  auto reach = [&](std::uint64_t doc, int lv) {
    if (lv < 0) return;
    auto& v = docLvs[doc];
    int n = lvNo(lv);
    if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
  };
  auto rl = [&](std::uint64_t id, std::uint64_t listin, std::uint64_t rizeni, const Date& dt, int par, int jed, std::uint64_t subj, std::uint64_t jpv) {
    auto r = w_.rec("RL");
    r.id("ID", id).set("STAV_DAT", "0").set("DATUM_VZNIKU", dt.text()).set("PRIZNAK_KONTEXTU", "3").id("RIZENI_ID_VZNIKU", rizeni);
    r.id("LISTIN_ID", listin).id("PAR_ID", parId(par)).id("JED_ID", jedId(jed)).set("OPSUB_ID", subjectId(subj)).id("JPV_ID", jpv);
    w_.emit(r);
    if (par >= 0) reach(listin, T.parcels[static_cast<std::size_t>(par)].lv);
    if (jed >= 0) reach(listin, T.units[static_cast<std::size_t>(jed)].lv);
  };
  // With the real mix a document of ownership is linked to every parcel of
  // the LV (up to eight), as real exports link it.
  std::vector<std::vector<int>> parcelsOfLv(T.lvs.size());
  if (opt_.realMix)
    for (int i = 0; i < static_cast<int>(T.parcels.size()); ++i)
      if (!T.parcels[static_cast<std::size_t>(i)].deleted && T.parcels[static_cast<std::size_t>(i)].lv >= 0)
        parcelsOfLv[static_cast<std::size_t>(T.parcels[static_cast<std::size_t>(i)].lv)].push_back(i);
  std::uint64_t extraLinks = 0;
  for (const auto& o : T.ownerships) {
    if (o.deleted) continue;
    // An ownership document names the LV's first parcel, or its first unit when the LV has no
    // parcel.
    int par = objectParcel[static_cast<std::size_t>(o.lv)];
    int jed = par < 0 ? objectUnit[static_cast<std::size_t>(o.lv)] : -1;
    for (const auto& d : o.docs) {
      rl(d.rlId, docId(d), o.rizeni, o.created, par, jed, o.subject, 0);
      const auto& more = parcelsOfLv[static_cast<std::size_t>(o.lv)];
      // Extra links go to the LV's other parcels among its first eight, with block 12 history IDs:
      // an LV of ten parcels whose first is already named gets seven more links.
      for (std::size_t k = 0; k < more.size() && k < 8; ++k)
        if (more[k] != par) rl(historyId(12, T.index, extraLinks++), docId(d), o.rizeni, o.created, more[k], -1, o.subject, 0);
    }
  }
  // A right's document link names only the right; the LVs of both sides and of the right itself
  // are still counted for the document's truth.
  for (const auto& rt : T.rights) {
    if (rt.deleted) continue;
    for (const auto& d : rt.docs) {
      rl(d.rlId, docId(d), rt.rizeni, rt.created, -1, -1, 0, rt.id);
      for (int p : {rt.proPar, rt.kPar})
        if (p >= 0) reach(docId(d), T.parcels[static_cast<std::size_t>(p)].lv);
      for (int b : {rt.proBud, rt.kBud})
        if (b >= 0) reach(docId(d), T.buildings[static_cast<std::size_t>(b)].lv);
      for (int u : {rt.proJed, rt.kJed})
        if (u >= 0) reach(docId(d), T.units[static_cast<std::size_t>(u)].lv);
      reach(docId(d), rt.telLv);
    }
  }
  // Parcel-only links take the document's own proceeding as creating proceeding, 0 (empty) when it
  // has none.
  for (const auto& pd : T.parcelDocs) {
    const Parcel& p = T.parcels[static_cast<std::size_t>(pd.parcel)];
    if (p.deleted) continue;
    const Document& d = T.documents[static_cast<std::size_t>(pd.listin)];
    rl(pd.rlId, d.id, d.proceeding >= 0 ? T.proceedings[static_cast<std::size_t>(d.proceeding)].id : 0, d.made, pd.parcel, -1, 0, 0);
  }
  // documents
  for (const auto& d : T.documents) {
    auto r = w_.rec("LISTIN");
    std::uint64_t rizeni = d.proceeding >= 0 ? T.proceedings[static_cast<std::size_t>(d.proceeding)].id : d.missingProceeding;
    // The page count, 1 to 7, comes from the ID so it is the same in every run.
    r.id("ID", d.id).set("TYPLIST_KOD", num(d.typlis)).set("POPIS", d.popis).set("OBSAH", "n").set("STRAN", num(1 + static_cast<int>(d.id / 1000 % 7)));
    r.set("DATUM_VYHOTOVENI", d.made.dayText()).set("ZHOTOVITEL", d.maker).set("PORADOVE_CISLO_ZHOTOVITELE", d.makerNo.substr(0, 8));
    if (!d.makerNo.empty()) r.set("ROK_ZHOTOVITELE", "01.01." + num(d.made.y) + " 00:00:00");
    // Every third document carries a PolVZ note: its number and year.
    const std::string note = d.id % 3 == 0 ? "POLVZ:" + num(static_cast<int>(d.id % 900) + 1) + num(d.made.y) : "";
    r.set("DOPLNENI_ZHOTOVITELE", note);
    r.set("ZKRATKA", d.prefix).id("RIZENI_ID", rizeni).set("ZMENA_PRAV_VZTAHU", d.changesRights ? "a" : "n");
    r.set("DATUM_HIST_OD", d.made.text()).set("PRARES_KOD_OWN", "306").set("PRARES_KOD_EDIT", "306");
    w_.emit(r);
    std::string duls;
    for (const auto& code : d.dul) {
      auto l = w_.rec("LDU");
      l.id("LISTIN_ID", d.id).set("DUL_KOD", code).set("CREATE_DATE", d.made.text());
      w_.emit(l);
      duls += (duls.empty() ? "" : ";") + code;
    }
    std::string desig = d.proceeding >= 0 ? T.proceedings[static_cast<std::size_t>(d.proceeding)].designation() : "";
    std::string lvs;
    for (int n : docLvs[d.id]) lvs += (lvs.empty() ? "" : ";") + num(n);
    // The number as the LV extract shows it: register prefix, number, year.
    std::string number = platform::trim(d.makerNo.substr(0, 8));
    if (!number.empty()) number += "/" + num(d.made.y % 100 / 10) + num(d.made.y % 10);
    if (!d.prefix.empty()) number = number.empty() ? d.prefix : d.prefix + " " + number;
    // The truth splits the note before its last four digits: number/year.
    const std::string polVz = note.empty() ? "" : note.substr(0, note.size() - 4) + "/" + note.substr(note.size() - 4);
    truth("LISTIN\t" + kus + "\t" + numU(d.id) + "\t" + num(d.typlis) + "\t" + duls + "\t" + numU(rizeni) + "\t" + desig + "\t" + lvs +
          "\t" + number + "\t" + polVz);
  }
  // References to proceedings and documents that the file deliberately lacks.
  for (std::uint64_t id : T.missingProceedings) truth("DANGLING\tRIZENI\tID\t" + numU(id));
  for (std::uint64_t id : T.missingDocuments) truth("DANGLING\tLISTIN\tID\t" + numU(id));
}

// The truth of the rights against persons of the pool and of their
// proceedings in the territories where those persons own (directly or as
// partners of a couple): there the import stores them too.
void Generator::writeHeldElsewhere() {
  // operator[] gives subjects that own nowhere an empty set, so they add no territory.
  auto territories = [&](const std::vector<std::uint64_t>& subjects) {
    std::set<int> out;
    for (std::uint64_t s : subjects) out.insert(sharedTerritories_[s].begin(), sharedTerritories_[s].end());
    return out;
  };
  // A right's truth is repeated under every other territory where its pool subjects own; its own
  // territory already has it.
  for (const auto& r : rightsElsewhere_)
    for (int k : territories(r.subjects))
      if (num(k) != r.ku) truth("JPV\t" + num(k) + "\t" + r.line);
  // Each deferred proceeding line gets the file's territories first, then the owners' territories
  // not yet listed.
  for (auto& [id, p] : proceedingsElsewhere_) {
    std::string list = p.ku;
    for (int k : territories(p.subjects))
      if ((";" + list + ";").find(";" + num(k) + ";") == std::string::npos) list += (list.empty() ? "" : ";") + num(k);
    truth(p.line + "\t" + list);
  }
}

// The subjects holding ownership in a territory: its owners, and the
// partners of the couples among them.
std::set<std::uint64_t> Generator::holdersOf(const Territory& T) const {
  // Couple partners are added beside the couple, so a right against one partner reaches
  // territories where only the SJM owns.
  std::set<std::uint64_t> holders;
  for (const auto& o : T.ownerships) {
    if (o.deleted) continue;
    holders.insert(o.subject);
    const Subject* s = T.findLocal(o.subject);
    if (!s) s = shared_.find(o.subject);
    if (s && s->type == SubjType::BSM) holders.insert({s->partner1, s->partner2});
  }
  return holders;
}

// What the export of `home` holds of territory `from`: the rights against
// persons (Right::namesNoObject) whose subjects hold ownership in `home`,
// with their documents and proceedings in the order of `from`; the
// proceedings without RIZKU rows, as an export writes RIZKU for its own
// territory only. A territory of the code of `home`.
Territory Generator::rightsAgainstHolders(const Territory& from, const Territory& home,
                                          const std::set<std::uint64_t>& holders) {
  // Keeps the source territory's index, so IDs built from it (RZO, participants) do not clash with
  // the home territory's; takes home's territory, so the records and truth are written under
  // home's code. It holds no parcels, LVs or other objects.
  Territory out;
  out.index = from.index;
  out.ku = home.ku;
  std::vector<const Right*> rights;
  std::set<int> proceedings, documents;
  std::map<std::uint64_t, int> proceedingById;
  // Maps proceeding IDs to indexes; a right's proceeding missing from the source is simply not
  // carried over.
  for (int i = 0; i < static_cast<int>(from.proceedings.size()); ++i)
    proceedingById[from.proceedings[static_cast<std::size_t>(i)].id] = i;
  for (const auto& rt : from.rights) {
    // Only live rights against persons whose proving or bound subject holds ownership in home.
    if (rt.deleted || !rt.namesNoObject() || !(holders.contains(rt.proSubj) || holders.contains(rt.kSubj))) continue;
    rights.push_back(&rt);
    if (auto it = proceedingById.find(rt.rizeni); it != proceedingById.end()) proceedings.insert(it->second);
    for (const auto& d : rt.docs)
      if (d.listin >= 0) {
        documents.insert(d.listin);
        // A document's proceeding is carried over too, so the copied document still names a
        // written proceeding.
        const int p = from.documents[static_cast<std::size_t>(d.listin)].proceeding;
        if (p >= 0) proceedings.insert(p);
      }
  }
  // The sets are ordered by source index, so the copies keep the source territory's order under
  // new, dense indexes.
  std::map<int, int> proceedingAt, documentAt;
  for (int p : proceedings) {
    proceedingAt[p] = static_cast<int>(out.proceedings.size());
    Proceeding q = from.proceedings[static_cast<std::size_t>(p)];
    // No RIZKU rows, no extra territories and no participants: the copies write only their RIZENI
    // row (and any PRERIZ types).
    q.withoutRizku = true;
    q.extraKus.clear();
    q.participants = 0;
    out.proceedings.push_back(std::move(q));
  }
  for (int d : documents) {
    documentAt[d] = static_cast<int>(out.documents.size());
    Document doc = from.documents[static_cast<std::size_t>(d)];
    if (doc.proceeding >= 0) doc.proceeding = proceedingAt.at(doc.proceeding);
    out.documents.push_back(std::move(doc));
  }
  for (const Right* rt : rights) {
    Right r = *rt;
    for (auto& d : r.docs)
      if (d.listin >= 0) d.listin = documentAt.at(d.listin);
    out.rights.push_back(std::move(r));
  }
  return out;
}

// The proceedings that the territory's records name (each in this
// territory): the parcels, BPEJ parts, protections, buildings, units, LVs,
// ownership and rights it writes, the documents its links name, and the
// objects that name a record of the file.
std::set<std::uint64_t> Generator::namedProceedings(const Territory& T) {
  // Zero IDs are ignored, so records without a proceeding add nothing.
  std::set<std::uint64_t> named;
  auto add = [&](std::uint64_t id) {
    if (id) named.insert(id);
  };
  auto docProceeding = [&](int doc) {
    if (doc >= 0 && T.documents[static_cast<std::size_t>(doc)].proceeding >= 0)
      add(T.proceedings[static_cast<std::size_t>(T.documents[static_cast<std::size_t>(doc)].proceeding)].id);
  };
  for (const auto& lv : T.lvs)
    if (!lv.deleted) add(lv.rizeni);
  for (const auto& p : T.parcels) {
    if (p.deleted) continue;
    add(p.ownRizeni ? p.ownRizeni : p.rizeni);
    for (const auto& b : p.bpej) add(b.rizeni ? b.rizeni : p.rizeni);
    // Protections use the parcel's shared proceeding, as writeTerritory writes their RZO rows.
    if (!p.protections.empty()) add(p.rizeni);
  }
  for (const auto& b : T.buildings)
    if (!b.deleted) add(b.rizeni);
  for (const auto& u : T.units)
    if (!u.deleted) add(u.rizeni);
  for (const auto& o : T.ownerships) {
    if (o.deleted) continue;
    add(o.rizeni);
    for (const auto& d : o.docs) docProceeding(d.listin);
  }
  for (const auto& rt : T.rights) {
    if (rt.deleted) continue;
    add(rt.rizeni);
    for (const auto& d : rt.docs) docProceeding(d.listin);
  }
  for (const auto& pd : T.parcelDocs)
    if (!T.parcels[static_cast<std::size_t>(pd.parcel)].deleted) docProceeding(pd.listin);
  for (const auto& o : T.objects) {
    const bool gone = (o.par >= 0 && T.parcels[static_cast<std::size_t>(o.par)].deleted) ||
                      (o.bud >= 0 && T.buildings[static_cast<std::size_t>(o.bud)].deleted);
    // An object counts only when it names a parcel, building or unit and that parcel or building
    // is still written.
    if (!gone && (o.par >= 0 || o.bud >= 0 || o.jed >= 0)) add(T.proceedings[static_cast<std::size_t>(o.proceeding)].id);
  }
  return named;
}

// The real mix: the proceedings of a territory also name the parcels they
// changed that the file no longer holds, about 78 objects per parcel of the
// territory, each earlier parcel in about three of them. About 42 in 100 are
// objects of the proceedings of other territories' objects (no RIZKU rows,
// Proceeding::foreign; parcels, and every tenth a building, that the file
// does not hold); the others belong to proceedings of the territory's own
// RIZKU rows, as in real exports: one (a renewal of the cadastral map) names
// nearly half of them, the others fewer and fewer. Of the foreign ones too a
// few proceedings have most of the objects, most of them tens.
void Generator::writeEarlierObjects(const Territory& T) {
  // Own proceedings are those with RIZKU rows; proceedings neither foreign nor with RIZKU receive
  // no earlier objects.
  std::vector<const Proceeding*> own, foreign;
  for (const auto& p : T.proceedings) {
    if (p.foreign) foreign.push_back(&p);
    else if (!p.withoutRizku) own.push_back(&p);
  }
  // Without own proceedings nothing is written, even when foreign ones exist.
  if (own.empty()) return;
  // Seeded from the run's seed and the territory, so each territory's objects are the same in
  // every run, whatever the other territories are.
  Rng rng(mixSeed(opt_.seed ^ 0x0B1E0B1EULL, static_cast<std::uint64_t>(T.index) + 1));
  std::size_t live = 0;
  for (const auto& p : T.parcels) live += !p.deleted;
  // 78 objects per live parcel: 50 parcels give 3900 objects.
  const std::uint64_t count = static_cast<std::uint64_t>(live) * 78;
  const std::size_t n = own.size();
  // The renewal is the middle proceeding, moved forward past ones with extra territories but no
  // further than the last; with six proceedings it starts at index 3.
  std::size_t renewal = n / 2;
  while (renewal + 1 < n && !own[renewal]->extraKus.empty()) ++renewal;
  // The first of every proceeding's objects, so that each has some.
  std::size_t unserved = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    // About 420 in 1000 objects go to foreign proceedings, when there are any.
    const bool elsewhere = !foreign.empty() && rng.chance(420);
    std::size_t pi = renewal;
    const double u = static_cast<double>(rng.below(1000000)) / 1000000.0;
    // The first foreign objects go one to each foreign proceeding in turn, so every one gets at
    // least one; after that u³ skews toward the first ones (u = 0.5 lands at an eighth of the
    // list).
    if (elsewhere) pi = unserved < foreign.size() ? unserved++ : std::min(foreign.size() - 1, static_cast<std::size_t>(u * u * u * static_cast<double>(foreign.size())));
    else if (!rng.chance(450)) pi = std::min(n - 1, static_cast<std::size_t>(u * u * u * static_cast<double>(n)));
    const Proceeding& p = elsewhere ? *foreign[pi] : *own[pi];
    Date removed = p.date;
    removed.d = std::min(28, removed.d + 9);
    auto r = w_.rec("OBJRIZ");
    r.id("ID", historyId(14, T.index, k)).id("RIZENI_ID", p.id);
    // Every tenth sequence among foreign objects names a building, all others a parcel; dividing
    // by 3 makes three consecutive sequences share one earlier ID (0, 1 and 2 all give 0).
    if (elsewhere && k % 10 == 0) r.id("BUD_ID", historyId(2, T.index, k / 3));
    else r.id("PAR_ID", historyId(1, T.index, k / 3));
    r.set("DATUM_PLOMBY", p.date.text()).set("DATUM_ODSTRANENI_PLOMBY", removed.text()).set("DATUM_HIST_OD", p.date.text());
    w_.emit(r);
  }
}

std::string Generator::assemble() {
  // Part files must be closed, and so flushed, before they are read back; a failed close throws.
  for (BlockOut* b : w_.blocks()) {
    if (std::fclose(b->file) != 0) throw std::runtime_error("Zápis pomocného souboru " + b->partPath + " selhal");
    b->file = nullptr;
  }
  std::FILE* out = std::fopen(opt_.out.c_str(), "wb");
  if (!out) throw std::runtime_error("Nelze vytvořit soubor " + opt_.out);
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  bool ok = true;
  // Header lines are encoded like the records; `ok` keeps the first failure without stopping the
  // writing, and is checked once at the end.
  auto put = [&](const std::string& utf8) {
    std::string bytes = w_.encode(utf8);
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  };
  Date vd = versionDate();
  // Creation time is the day after the version day, hour 7 to 9 and minute and second from the
  // seed: seed 125 gives 09:05:02.
  Date created = vd;
  created.d += 1;
  created.hh = 7 + static_cast<int>(opt_.seed % 3);
  created.mi = static_cast<int>(opt_.seed % 60);
  created.ss = static_cast<int>((opt_.seed / 60) % 60);
  const bool v32 = opt_.format == Format::V32;
  put(std::string("&HVERZE;\"") + (v32 ? "3.2" : "6.0") + "\"\r\n");
  put("&HVYTVORENO;\"" + created.text() + "\"\r\n");
  put("&HPUVOD;\"ISKN\"\r\n");
  // The codepage names of the header for the three encodings.
  const char* cp = w_.encoding() == Encoding::Utf8 ? "UTF-8" : w_.encoding() == Encoding::Cp1250 ? "EE8MSWIN1250" : "WE8ISO8859P2";
  put(std::string("&HCODEPAGE;\"") + cp + "\"\r\n");
  put("&HSKUPINA;\"NEMO\";\"JEDN\";\"BDPA\";\"VLST\";\"JPVZ\";\"RIZE\"\r\n");
  put("&HJMENO;\"ISKN\"\r\n");
  put("&HPLATNOST;\"" + vd.dayText() + "\";\"" + vd.dayText() + "\"\r\n");
  put("&HZMENY;0\r\n");
  // POLYG and OSOBDATA are written only in 6.0; OSOBDATA is 0 for anonymised files.
  if (!v32) {
    put("&HPOLYG;0\r\n");
    put(std::string("&HOSOBDATA;") + (opt_.anonymised ? "0" : "1") + "\r\n");
  }
  put("&HKATUZE" + w_.fieldList("KATUZE") + "\r\n");
  // The header repeats the KATUZE rows: all territories, or with --only the chosen one.
  for (const auto& k : geo_.kus)
    if (opt_.only <= 0 || &k == &geo_.kus[static_cast<std::size_t>(opt_.only - 1)])
      put("&DKATUZE;" + num(k.code) + ";" + num(geo_.obce[static_cast<std::size_t>(k.obec)].code) + ";\"" + k.name +
        "\";\"19.06.1991 00:00:00\";\"\";" + num(k.ordinal) + ";2\r\n");
  if (hasDamage(opt_, "empty-territory")) {
    if (addsEmptyTerritory()) {
      put("&DKATUZE;" + num(emptyTerritoryCode()) + ";" + num(geo_.obce.front().code) + ";\"" + kEmptyTerritoryName +
          "\";\"19.06.1991 00:00:00\";\"\";999;2\r\n");
    } else {
      // With --only, index `only` is the territory after the chosen one (only is 1-based) and
      // wraps to the first when the chosen one is the last.
      const auto& k = geo_.kus[static_cast<std::size_t>(opt_.only) % geo_.kus.size()];
      put("&DKATUZE;" + num(k.code) + ";" + num(geo_.obce[static_cast<std::size_t>(k.obec)].code) + ";\"" + k.name +
          "\";\"19.06.1991 00:00:00\";\"\";" + num(k.ordinal) + ";2\r\n");
    }
  }
  put("&HOPSUB" + w_.fieldList("OPSUB") + "\r\n");
  put("&HPAR" + w_.fieldList("PAR") + "\r\n");
  std::vector<char> buf(1 << 20);
  // Each block is its header line followed by the raw bytes of its part file, already encoded;
  // part files are removed as soon as they are copied.
  for (BlockOut* b : w_.blocks()) {
    put(w_.headerLine(b));
    std::FILE* in = std::fopen(b->partPath.c_str(), "rb");
    if (!in) throw std::runtime_error("Nelze číst pomocný soubor " + b->partPath);
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) ok = ok && std::fwrite(buf.data(), 1, n, out) == n;
    std::fclose(in);
    std::error_code ec;
    std::filesystem::remove(b->partPath, ec);
    result_.blockCounts.emplace_back(b->name, b->count);
  }
  // "&K" ends the file.
  put("&K\r\n");
  // The close is checked too, since buffered data is written at that point.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    // a half-written exchange file must not pass for a whole one
    std::error_code ec;
    std::filesystem::remove(opt_.out, ec);
    throw std::runtime_error("Zápis souboru " + opt_.out + " selhal");
  }
  std::error_code ec;
  // A size error is ignored and leaves the byte count as the error value of file_size.
  result_.bytes = std::filesystem::file_size(opt_.out, ec);
  return opt_.out;
}

Result Generator::run() {
  geo_ = makeGeography(opt_.territories);
  shared_ = makeSharedSubjects(opt_.seed, geo_);
  // The truth file is optional; an empty path writes none.
  if (!opt_.truth.empty()) {
    truth_ = std::fopen(opt_.truth.c_str(), "wb");
    if (!truth_) throw std::runtime_error("Nelze vytvořit soubor " + opt_.truth);
  }
  // Closes the truth file on any exit, exceptions included; it holds a reference, so nulling
  // truth_ below keeps it from closing twice.
  struct Closer {
    std::FILE*& f;
    ~Closer() { if (f) std::fclose(f); }
  } closer{truth_};
  const char* enc = w_.encoding() == Encoding::Utf8 ? "utf-8" : w_.encoding() == Encoding::Cp1250 ? "cp1250" : "iso-8859-2";
  Date vd = versionDate();
  char vid[8];
  // yymmdd of the version day: six digits and the terminator fit in eight bytes.
  std::snprintf(vid, sizeof vid, "%02d%02d%02d", vd.y % 100, vd.m, vd.d);
  truth("# ground truth of a generated exchange file; the format is described in tools/vfkgen/vfkgen.h");
  truth(std::string("FILE\t") + (opt_.format == Format::V32 ? "3.2" : "6.0") + "\t" + enc + "\t" + num(opt_.version) + "\t" + vid + "\t" + numU(opt_.seed));
  // A territory depends only on the seed, its number and the options, so calling this again for
  // the same number gives the same territory; awkward keys and bare go to the last one, the long
  // owner to the first.
  auto make = [&](int t) {
    return makeTerritory(opt_.seed, t, opt_.parcels, geo_, shared_, opt_.version == 2, opt_.realMix,
                         opt_.awkwardLast && t + 1 == opt_.territories, opt_.longOwner && t == 0,
                         opt_.bareLast && t + 1 == opt_.territories);
  };
  if (opt_.only > 0) {
    // One territory's own export: its records, the rights of the other
    // territories against its owners (in the file's order: those of the
    // territories before it first), and the shared subjects they name.
    const int k = opt_.only - 1;
    // Only the chosen territory and the rights of the others against its holders are kept; every
    // other territory is generated, filtered and dropped.
    const Territory T = make(k);
    const std::set<std::uint64_t> holders = holdersOf(T);
    std::vector<Territory> before, after;
    for (int j = 0; j < opt_.territories; ++j)
      if (j != k) {
        Territory rights = rightsAgainstHolders(make(j), T, holders);
        // Territories with no such rights add nothing; the others are split before and after the
        // chosen one to keep the file's order.
        if (!rights.rights.empty()) (j < k ? before : after).push_back(std::move(rights));
      }
    std::set<std::uint64_t> named;
    for (const auto& o : T.ownerships)
      if (!o.deleted) named.insert(o.subject);
    for (const auto& rt : T.rights)
      if (!rt.deleted) named.insert({rt.proSubj, rt.kSubj});
    for (const auto* parts : {&before, &after})
      for (const Territory& part : *parts)
        for (const auto& rt : part.rights) named.insert({rt.proSubj, rt.kSubj});
    // Partners of named couples are kept as well, so every couple's partner IDs point to written
    // subjects.
    for (const auto& sub : shared_.all)
      if (named.contains(sub.id)) named.insert({sub.partner1, sub.partner2});
    // Shared subjects nobody in this export names are dropped before the global blocks write them.
    std::erase_if(shared_.all, [&](const Subject& sub) { return !named.contains(sub.id); });
    writeGlobal();
    for (const Territory& part : before) writeTerritory(part);
    writeTerritory(T);
    for (const Territory& part : after) writeTerritory(part);
  } else {
    writeGlobal();
    for (int t = 0; t < opt_.territories; ++t) writeTerritory(make(t));
  }
  // Runs after every territory so sharedTerritories_ is complete.
  writeHeldElsewhere();
  // A block damage on a block with no records would leave the file unchanged, so the run fails;
  // the truth file is removed and the Writer's destructor removes the part files.
  if (const auto [kind, name] = w_.damagedWithoutRecords(); !name.empty()) {
    if (truth_) {  // no file made: no truth of it either
      std::fclose(std::exchange(truth_, nullptr));
      std::error_code ec;
      std::filesystem::remove(opt_.truth, ec);
    }
    throw std::runtime_error("Datový blok " + name + " nemá v souboru žádný záznam; poškození " + std::string(kind) +
                             platform::toLower(name) + " by soubor nezměnilo.");
  }
  // Shared subjects' truth comes last, when their territory lists are complete.
  for (const auto& s : shared_.all) subjectTruth(s, sharedTerritories_[s.id]);
  // The truth is flushed before assemble, so a truth write failure stops the run before the
  // exchange file exists.
  if (truth_ && std::fflush(truth_) != 0) throw std::runtime_error("Zápis souboru " + opt_.truth + " selhal");
  assemble();
  return result_;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  // Accepts digits only (no sign or blanks); stoll overflow is caught and refused, then the range
  // is checked.
  auto number = [&](const std::string& v, long long lo, long long hi, long long& out) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
      out = std::stoll(v);
    } catch (...) {
      return false;
    }
    return out >= lo && out <= hi;
  };
  // Flags take no value; every other option consumes the next argument whatever it looks like.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--anonymised" || a == "--anonymized") {
      o.anonymised = true;
      continue;
    }
    if (a == "--real-mix") {
      o.realMix = true;
      continue;
    }
    if (a == "--awkward-last") {
      o.awkwardLast = true;
      continue;
    }
    if (a == "--long-owner") {
      o.longOwner = true;
      continue;
    }
    if (a == "--bare-last") {
      o.bareLast = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "Chybí hodnota volby " + a + ".";
      return false;
    }
    // A repeated option overwrites the earlier value, except --damage, which accumulates.
    const std::string& v = args[++i];
    long long n = 0;
    if (a == "--out") o.out = v;
    else if (a == "--truth") o.truth = v;
    else if (a == "--territories") {
      if (!number(v, 1, 4000, n)) { error = "Počet katastrálních území musí být číslo od 1 do 4000."; return false; }
      o.territories = static_cast<int>(n);
    } else if (a == "--only") {
      if (!number(v, 1, 4000, n)) { error = "Pořadí katastrálního území musí být číslo od 1 do 4000."; return false; }
      o.only = static_cast<int>(n);
    } else if (a == "--parcels") {
      if (!number(v, 20, 20000, n)) { error = "Počet parcel musí být číslo od 20 do 20000."; return false; }
      o.parcels = static_cast<int>(n);
    } else if (a == "--seed") {
      // At most 19 digits, which always fit in 64 unsigned bits, so stoull cannot overflow here.
      if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) { error = "Semínko musí být nezáporné celé číslo."; return false; }
      o.seed = std::stoull(v);
    } else if (a == "--version") {
      if (v != "1" && v != "2") { error = "Verze musí být 1 nebo 2."; return false; }
      o.version = v == "1" ? 1 : 2;
    } else if (a == "--encoding") {
      if (v == "iso-8859-2") o.encoding = Encoding::Latin2;
      else if (v == "cp1250") o.encoding = Encoding::Cp1250;
      else if (v == "utf-8") o.encoding = Encoding::Utf8;
      else { error = "Neznámé kódování " + v + " (iso-8859-2, cp1250, utf-8)."; return false; }
      o.encodingGiven = true;
    } else if (a == "--damage") {
      if (!knownDamage(v)) {
        error = "Neznámý druh poškození " + v + " (duplicate-<blok>, repeat-header-<blok>, unknown-header-<blok>, lowercase-header-<blok>, trailing-space-header-<blok>, leading-space-header-<blok>, stray-quote, long-par-id, negative-par-id, empty-par-id, empty-objriz-id, nul-in-field, empty-territory).";
        return false;
      }
      o.damage.push_back(v);
    } else if (a == "--format") {
      if (v == "3.2") o.format = Format::V32;
      else if (v == "6.0") o.format = Format::V60;
      else { error = "Neznámý formát " + v + " (3.2, 6.0)."; return false; }
    } else {
      error = "Neznámá volba " + a + ".";
      return false;
    }
  }
  if (o.out.empty()) {
    error = "Chybí volba --out s cestou výstupního souboru.";
    return false;
  }
  // Checked after every option is read, so the order of --only and --territories does not matter;
  // 0 means the whole file.
  if (o.only > o.territories) {
    error = "Volba --only uvádí území, které soubor nemá (území je " + num(o.territories) + ").";
    return false;
  }
  return true;
}

// One Generator per call; the options must stay alive for the whole run, since the Generator and
// its Writer hold them by reference.
Result generate(const Options& options) {
  Generator g(options);
  return g.run();
}

std::uint64_t parseId(const std::string& text) {
  // Invalid text gives 0, the same value as "no ID"; 19 digits always fit, so stoull cannot
  // overflow.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoull(text);
}

}  // namespace velan::vfkgen
