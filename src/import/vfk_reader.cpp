#include "import/vfk_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "import/progress.h"
#include "import/protocol.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/columns.h"

namespace velan::import {

const std::array<std::string_view, block::kCount + 1> kBlockNames = [] {
  std::array<std::string_view, block::kCount + 1> names{};
  for (int b = 1; b <= block::kCount; ++b) names[static_cast<std::size_t>(b)] = store::tableName(b);
  return names;
}();

int blockNumber(std::string_view name) {
  for (int b = 1; b <= block::kCount; ++b)
    if (kBlockNames[static_cast<std::size_t>(b)] == name) return b;
  return 0;
}

std::string missingLduQuestion() {
  return "V souboru .VFK chybí datový blok Listiny_další_údaje\r\nÚdaje o listinách nemusí být úplné\r\n"
         "Pokračovat v importu? ";
}

std::string missingBdpQuestion() {
  return "V souboru .VFK chybí datový blok Bonitní_díly_parcel\r\nInformace o bonitách nebudou zobrazovány ve "
         "výpise LV\r\nPokračovat v importu? ";
}

std::function<bool(std::string_view, std::string_view)> askWithDialogs(platform::Dialogs& dialogs) {
  return [&dialogs](std::string_view title, std::string_view text) {
    return dialogs.message(text, title, platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
  };
}

namespace {

constexpr std::uint64_t kSideBit = std::uint64_t{1} << 63;
constexpr std::size_t kMaxFieldBytes = 32767;
constexpr std::size_t kDropChunk = std::size_t{32} << 20;
constexpr std::size_t kMaxKeyColumns = 12;

// Columns kept as exact keys, per block: the columns that the territory split
// follows (the parcels, buildings, units, title deeds, proceedings and
// documents a record names), the ID of the blocks whose records are named so,
// and the partner and kind columns of the subjects. Store columns
// (store/columns.h). Other columns are answered from the file (key()).
const std::array<std::vector<int>, block::kCount + 1>& keyColumnTable() {
  namespace c = store::col;
  static const std::array<std::vector<int>, block::kCount + 1> t = {{
      {},
      {c::PAR::ID, c::PAR::KATUZE_KOD, c::PAR::BUD_ID, c::PAR::KATUZE_KOD_PUV},
      {c::BUD::ID, c::BUD::RIZENI_ID_VZNIKU, c::BUD::TEL_ID},
      {c::RZO::RIZENI_ID_VZNIKU, c::RZO::PAR_ID, c::RZO::BUD_ID, c::RZO::JED_ID},
      {c::JED::ID, c::JED::RIZENI_ID_VZNIKU, c::JED::BUD_ID, c::JED::TEL_ID},
      {c::BDP::PAR_ID},
      {c::OPSUB::ID, c::OPSUB::RIZENI_ID_VZNIKU, c::OPSUB::ID_JE_1_PARTNER_BSM, c::OPSUB::ID_JE_2_PARTNER_BSM,
       c::OPSUB::CHAROS_KOD},
      {c::VLA::RIZENI_ID_VZNIKU, c::VLA::TEL_ID, c::VLA::OPSUB_ID},
      {c::TEL::ID, c::TEL::KATUZE_KOD},
      {c::JPV::ID, c::JPV::RIZENI_ID_VZNIKU, c::JPV::PAR_ID_PRO, c::JPV::BUD_ID_PRO, c::JPV::JED_ID_PRO,
       c::JPV::PAR_ID_K, c::JPV::BUD_ID_K, c::JPV::JED_ID_K, c::JPV::TEL_ID, c::JPV::OPSUB_ID_PRO},
      {c::LISTIN::ID, c::LISTIN::RIZENI_ID},
      {c::LDU::LISTIN_ID},
      {c::RL::RIZENI_ID_VZNIKU, c::RL::LISTIN_ID, c::RL::PAR_ID, c::RL::BUD_ID, c::RL::JED_ID, c::RL::JPV_ID},
      {c::RIZENI::ID},
      {c::OBJRIZ::RIZENI_ID, c::OBJRIZ::PAR_ID, c::OBJRIZ::BUD_ID, c::OBJRIZ::JED_ID},
      {c::RIZKU::KATUZE_KOD, c::RIZKU::RIZENI_ID},
      {},
      {},
      {c::KATUZE::KOD},
      {},
      {},
      {},
  }};
  for ([[maybe_unused]] const auto& columns : t) assert(columns.size() <= kMaxKeyColumns);
  return t;
}

// The fields that the import (territory split, section builders), the
// version loader or a window reads from each block: a file whose block
// lacks one of them is refused. All of them are in every format of the
// exchange file since 3.2; the derived columns that the import writes in
// place of a field are not among them.
const std::array<std::vector<int>, block::kCount + 1>& requiredColumnTable() {
  namespace c = store::col;
  static const std::array<std::vector<int>, block::kCount + 1> t = {{
      {},
      {c::PAR::ID, c::PAR::RIZENI_ID_VZNIKU, c::PAR::PKN_ID, c::PAR::PAR_TYPE, c::PAR::KATUZE_KOD,
       c::PAR::KATUZE_KOD_PUV, c::PAR::DRUH_CISLOVANI_PAR, c::PAR::KMENOVE_CISLO_PAR, c::PAR::ZDPAZE_KOD,
       c::PAR::PODDELENI_CISLA_PAR, c::PAR::DIL_PARCELY, c::PAR::MAPLIS_KOD, c::PAR::ZPURVY_KOD, c::PAR::DRUPOZ_KOD,
       c::PAR::ZPVYPA_KOD, c::PAR::VYMERA_PARCELY, c::PAR::TEL_ID, c::PAR::PAR_ID, c::PAR::BUD_ID, c::PAR::IDENT_BUD},
      {c::BUD::ID, c::BUD::RIZENI_ID_VZNIKU, c::BUD::TYPBUD_KOD, c::BUD::CISLO_DOMOVNI, c::BUD::ZPVYBU_KOD,
       c::BUD::TEL_ID},
      {c::RZO::RIZENI_ID_VZNIKU, c::RZO::ZPOCHR_KOD, c::RZO::PAR_ID, c::RZO::BUD_ID, c::RZO::JED_ID},
      {c::JED::ID, c::JED::RIZENI_ID_VZNIKU, c::JED::BUD_ID, c::JED::TYPJED_KOD, c::JED::CISLO_JEDNOTKY,
       c::JED::ZPVYJE_KOD, c::JED::TEL_ID, c::JED::PODIL_CITATEL, c::JED::PODIL_JMENOVATEL},
      {c::BDP::RIZENI_ID_VZNIKU, c::BDP::PAR_ID, c::BDP::BPEJ_KOD, c::BDP::VYMERA},
      {c::OPSUB::ID, c::OPSUB::RIZENI_ID_VZNIKU, c::OPSUB::ID_JE_1_PARTNER_BSM, c::OPSUB::ID_JE_2_PARTNER_BSM,
       c::OPSUB::OPSUB_TYPE, c::OPSUB::CHAROS_KOD, c::OPSUB::ICO, c::OPSUB::DOPLNEK_ICO, c::OPSUB::NAZEV,
       c::OPSUB::RODNE_CISLO, c::OPSUB::TITUL_PRED_JMENEM, c::OPSUB::JMENO, c::OPSUB::PRIJMENI,
       c::OPSUB::TITUL_ZA_JMENEM, c::OPSUB::CISLO_DOMOVNI, c::OPSUB::CISLO_ORIENTACNI, c::OPSUB::NAZEV_ULICE,
       c::OPSUB::CAST_OBCE, c::OPSUB::OBEC, c::OPSUB::STAT, c::OPSUB::PSC},
      {c::VLA::ID, c::VLA::RIZENI_ID_VZNIKU, c::VLA::OPSUB_ID, c::VLA::TYPRAV_KOD, c::VLA::TEL_ID,
       c::VLA::PODIL_CITATEL, c::VLA::PODIL_JMENOVATEL},
      {c::TEL::ID, c::TEL::RIZENI_ID_VZNIKU, c::TEL::KATUZE_KOD, c::TEL::CISLO_TEL},
      {c::JPV::ID, c::JPV::RIZENI_ID_VZNIKU, c::JPV::PAR_ID_PRO, c::JPV::BUD_ID_PRO, c::JPV::JED_ID_PRO,
       c::JPV::PAR_ID_K, c::JPV::BUD_ID_K, c::JPV::JED_ID_K, c::JPV::TYPRAV_KOD, c::JPV::POPIS_PRAVNIHO_VZTAHU,
       c::JPV::TEL_ID, c::JPV::OPSUB_ID_PRO, c::JPV::OPSUB_ID_K},
      {c::LISTIN::ID, c::LISTIN::TYPLIST_KOD, c::LISTIN::POPIS, c::LISTIN::DATUM_VYHOTOVENI, c::LISTIN::ZHOTOVITEL,
       c::LISTIN::PORADOVE_CISLO_ZHOTOVITELE, c::LISTIN::ROK_ZHOTOVITELE, c::LISTIN::DOPLNENI_ZHOTOVITELE,
       c::LISTIN::ZKRATKA, c::LISTIN::RIZENI_ID, c::LISTIN::ZMENA_PRAV_VZTAHU, c::LISTIN::DATUM_PRAV_MOCI},
      {c::LDU::LISTIN_ID, c::LDU::DUL_KOD},
      {c::RL::ID, c::RL::RIZENI_ID_VZNIKU, c::RL::LISTIN_ID, c::RL::PAR_ID, c::RL::BUD_ID, c::RL::JED_ID,
       c::RL::OPSUB_ID, c::RL::JPV_ID},
      {c::RIZENI::ID, c::RIZENI::TYPRIZ_KOD, c::RIZENI::PORADOVE_CISLO, c::RIZENI::ROK, c::RIZENI::DATUM,
       c::RIZENI::POPIS},
      {c::OBJRIZ::RIZENI_ID, c::OBJRIZ::PAR_ID, c::OBJRIZ::BUD_ID, c::OBJRIZ::JED_ID, c::OBJRIZ::DATUM_PLOMBY,
       c::OBJRIZ::DATUM_ODSTRANENI_PLOMBY},
      {c::RIZKU::KATUZE_KOD, c::RIZKU::RIZENI_ID},
      {c::TYPRAV::KOD, c::TYPRAV::NAZEV, c::TYPRAV::SEKCE},
      {c::MAPLIS::ID, c::MAPLIS::OZNACENI_MAPOVEHO_LISTU},
      {c::KATUZE::KOD, c::KATUZE::OBCE_KOD, c::KATUZE::NAZEV},
      {c::CASOBC::KOD, c::CASOBC::OBCE_KOD, c::CASOBC::NAZEV},
      {c::OBCE::KOD, c::OBCE::OKRESY_KOD, c::OBCE::NAZEV},
      {c::OKRESY::KOD, c::OKRESY::KRAJE_KOD, c::OKRESY::NAZEV},
  }};
  return t;
}

// Byte tables of the single-byte code pages.
struct Codecs {
  std::array<std::string, 256> cp1250Utf8, latin2Utf8;
  std::array<char, 256> latin2ToCp1250{};
  Codecs() {
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      cp1250Utf8[static_cast<std::size_t>(b)] = platform::cp1250ToUtf8(one);
      latin2Utf8[static_cast<std::size_t>(b)] = platform::latin2ToUtf8(one);
      const std::string back = platform::utf8ToCp1250(latin2Utf8[static_cast<std::size_t>(b)]);
      latin2ToCp1250[static_cast<std::size_t>(b)] = back.size() == 1 ? back[0] : '?';
    }
  }
};

const Codecs& codecs() {
  static const Codecs c;
  return c;
}

bool isNumeric(unsigned char c) { return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == '-'; }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool isDataLine(std::string_view s) { return s.size() >= 2 && s[0] == '&' && (s[1] == 'D' || s[1] == 'd'); }

std::size_t utf8Chars(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` characters of a field.
std::string_view firstChars(std::string_view s, std::size_t count, bool utf8) {
  if (!utf8) return s.substr(0, count);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == count) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

// One field cut out of a data line.
struct Cut {
  std::string_view content;  // between the quotes of a quoted field
  bool quoted = false;
};

// Walks the fields of a data line ("&D" + name + ";" + fields).
class FieldSplitter {
 public:
  enum Status { Ok, Missing, Unclosed };
  explicit FieldSplitter(std::string_view line) {
    const void* semi = std::memchr(line.data(), ';', line.size());
    end_ = line.data() + line.size();
    if (semi) {
      p_ = static_cast<const char*>(semi) + 1;
      more_ = true;
    } else {
      p_ = end_;
      more_ = false;
    }
  }
  Status next(Cut& f) {
    if (!more_) return Missing;
    if (p_ < end_ && *p_ == '"') {
      const char* q = p_ + 1;
      for (;;) {
        // Most texts are short: a plain loop beats a library search.
        const char* c = q;
        while (c < end_ && *c != '"') ++c;
        if (c == end_) return Unclosed;
        if (c + 1 == end_) {
          f = {{p_ + 1, static_cast<std::size_t>(c - p_ - 1)}, true};
          p_ = end_;
          more_ = false;
          return Ok;
        }
        if (c[1] == ';') {
          f = {{p_ + 1, static_cast<std::size_t>(c - p_ - 1)}, true};
          p_ = c + 2;
          more_ = true;
          return Ok;
        }
        if (c[1] == '"') {
          if (c + 2 == end_) {  // a doubled quote that ends the line closes the text
            f = {{p_ + 1, static_cast<std::size_t>(c + 1 - p_ - 1)}, true};
            p_ = end_;
            more_ = false;
            return Ok;
          }
          q = c + 2;
          continue;
        }
        q = c + 1;  // a lone quote inside the text
      }
    }
    // Unquoted fields are short: a plain loop beats a library search.
    const char* c = p_;
    while (c < end_ && *c != ';') ++c;
    if (c == end_) {
      f = {{p_, static_cast<std::size_t>(end_ - p_)}, false};
      p_ = end_;
      more_ = false;
    } else {
      f = {{p_, static_cast<std::size_t>(c - p_)}, false};
      p_ = c + 1;
    }
    return Ok;
  }

 private:
  const char* p_;
  const char* end_;
  bool more_;
};

// The part of a field's content that its stored form is made of (before the
// text mapping and decoding).
std::string_view storedSlice(FieldKind kind, std::string_view content, bool utf8) {
  switch (kind) {
    case FieldKind::Number: {
      std::size_t i = 0;
      while (i < content.size() && isNumeric(static_cast<unsigned char>(content[i]))) ++i;
      return content.substr(0, i);
    }
    case FieldKind::Date:
      return firstChars(content, 10, utf8);
    case FieldKind::Text:
      break;
  }
  return content;
}

// True when the slice is stored as it stands: plain ASCII, and no quote or
// ";" in a text.
bool storedAsItStands(std::string_view slice, bool text) {
  for (char c : slice)
    if (static_cast<unsigned char>(c) >= 0x80 || (text && (c == '"' || c == ';'))) return false;
  return true;
}

// Stored form as UTF-8.
void appendUtf8(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  const bool text = kind == FieldKind::Text;
  if (storedAsItStands(slice, text)) {  // the common case
    out.append(slice);
    return;
  }
  if (enc == VfkEncoding::Utf8) {
    if (!text) {
      out += slice;
      return;
    }
    for (char c : slice) out += (c == '"' || c == ';') ? ' ' : c;
    return;
  }
  const auto& table = enc == VfkEncoding::Cp1250 ? codecs().cp1250Utf8 : codecs().latin2Utf8;
  for (char c : slice) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += (text && (c == '"' || c == ';')) ? ' ' : c;
    } else {
      out += table[b];
    }
  }
}

// Stored form as code page 1250 bytes.
void appendCp1250(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  const bool text = kind == FieldKind::Text;
  if (storedAsItStands(slice, text)) {  // the common case
    out.append(slice);
    return;
  }
  auto mapped = [text](char c) { return (text && (c == '"' || c == ';')) ? ' ' : c; };
  switch (enc) {
    case VfkEncoding::Cp1250:
      for (char c : slice) out += mapped(c);
      return;
    case VfkEncoding::Latin2:
      for (char c : slice) {
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x80 ? mapped(c) : codecs().latin2ToCp1250[b];
      }
      return;
    case VfkEncoding::Utf8: {
      bool ascii = true;
      for (char c : slice)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
      if (ascii) {
        for (char c : slice) out += mapped(c);
        return;
      }
      std::string u;
      appendUtf8(u, kind, slice, enc);
      out += platform::utf8ToCp1250(u);
      return;
    }
  }
}

// Length of the stored form in code page 1250 bytes.
std::size_t storedLength(std::string_view slice, VfkEncoding enc) {
  return enc == VfkEncoding::Utf8 ? utf8Chars(slice) : slice.size();
}

std::string lineText(std::uint64_t n) { return "Řádek " + std::to_string(n) + " souboru .VFK"; }

[[noreturn]] void fail(const std::string& message) {
  throw VfkError(std::string(kFileErrorTitle), message + "\r\nV importu nelze pokračovat.");
}

// Why a file cannot be opened, from the system's error number.
std::string openFailure(const std::filesystem::path& path, int error) {
  const std::string name = "Soubor " + path.string();
  switch (error) {
    case ENOENT:
    case ENOTDIR: return name + " neexistuje.";
    case ELOOP: return name + " nelze otevřít: jeho cesta vede smyčkou symbolických odkazů.";
    case EACCES:
    case EPERM: return name + " nelze číst: chybí oprávnění ke čtení.";
    case ENAMETOOLONG: return name + " nelze otevřít: jeho cesta je příliš dlouhá.";
    default: return name + " nelze otevřít.";
  }
}

// A path that is not a regular file.
std::string notRegularFile(const std::filesystem::path& path, mode_t mode) {
  const char* what = S_ISDIR(mode)    ? "adresář"
                     : S_ISFIFO(mode) ? "pojmenovaná roura"
                     : S_ISSOCK(mode) ? "soket"
                     : (S_ISCHR(mode) || S_ISBLK(mode)) ? "zařízení"
                                                         : "zvláštní soubor";
  return path.string() + " není soubor, ale " + what + "; importovat lze jen soubor .VFK.";
}

// Version id yymmdd of a header date "dd.mm.yyyy[ time]"; empty when the
// text is not such a date.
std::string versionOfDate(std::string_view s) {
  std::size_t i = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& v) {
    std::size_t d = 0;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && d < maxDigits) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++d;
    }
    return d >= minDigits;
  };
  int day, month, year;
  if (!number(1, 2, day) || i >= s.size() || s[i++] != '.') return {};
  if (!number(1, 2, month) || i >= s.size() || s[i++] != '.') return {};
  if (!number(4, 4, year)) return {};
  if (i < s.size() && s[i] != ' ' && s[i] != 'T') return {};
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return {};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return {};
  std::string v(6, '0');
  const int parts[3] = {year % 100, month, day};
  for (int i = 0; i < 3; ++i) {
    v[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + parts[i] / 10);
    v[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + parts[i] % 10);
  }
  return v;
}

// Item `n` (0-based) of a line split at ";".
std::string_view item(std::string_view line, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t semi = line.find(';', start);
    if (semi == std::string_view::npos) return {};
    start = semi + 1;
  }
  const std::size_t semi = line.find(';', start);
  return line.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
}

std::string unquote(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '"') r += c;
  return platform::trim(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// The bytes of the input: a read-only mapping of the file, or owned bytes.

struct VfkData::Source {
  void* map = nullptr;
  std::size_t size = 0;
  std::string owned;
  ~Source() {
    if (map) munmap(map, size);
  }
  // Maps the pages of [from, to) in one call instead of one fault each
  // (a kernel without this leaves them to be faulted in as they are read).
  void populate(std::size_t from, std::size_t to) const {
#ifdef MADV_POPULATE_READ
    if (!map) return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    from = from / page * page;
    to = std::min(to, size);
    if (to > from) madvise(static_cast<char*>(map) + from, to - from, MADV_POPULATE_READ);
#else
    (void)from;
    (void)to;
#endif
  }
  void release(std::size_t from, std::size_t to) const {
    if (!map) return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    from = (from + page - 1) / page * page;
    to = std::min(to, size) / page * page;
    if (to > from) madvise(static_cast<char*>(map) + from, to - from, MADV_DONTNEED);
  }
};

VfkData::VfkData() : keys_(std::make_unique<KeyPool>()) {
  for (int b = 1; b <= block::kCount; ++b) {
    auto& blk = blocks_[static_cast<std::size_t>(b)];
    blk.data_ = this;
    blk.number_ = b;
    blk.name_ = kBlockNames[static_cast<std::size_t>(b)];
  }
}

VfkData::~VfkData() = default;

std::string_view VfkData::text(std::uint64_t offset, std::uint32_t length) const {
  if (offset & kSideBit) return std::string_view(side_).substr(offset & ~kSideBit, length);
  return bytes_.substr(offset, length);
}

void VfkData::releasePages() const {
  if (source_) source_->release(0, bytes_.size());
}

void VfkData::releasePages(std::uint64_t from, std::uint64_t to) const {
  if (source_ && from < to) source_->release(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void VfkData::holdPages(std::uint64_t from, std::uint64_t to) const {
  if (source_ && from < to) source_->populate(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void VfkData::writeCodeListFile(const std::filesystem::path& folder) const {
  platform::writeFileAtomic(folder / "cisel1.dat", codeList_);
}

// ---------------------------------------------------------------------------
// Blocks.

struct VfkBlock::RawField {
  std::string_view content;
  bool quoted = false;
};

int VfkBlock::column(std::string_view fieldName) const {
  const auto names = store::col::columnNames(number_);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == fieldName) return static_cast<int>(i);
  return -1;
}

bool VfkBlock::has(int column) const {
  return column >= 0 && column < static_cast<int>(position_.size()) && position_[static_cast<std::size_t>(column)] >= 0;
}

std::uint32_t VfkBlock::lineNumber(std::size_t record) const {
  if (record >= size()) return 0;
  if (const auto it = rebuiltLineNumber_.find(static_cast<std::uint32_t>(record)); it != rebuiltLineNumber_.end())
    return it->second;
  const std::string_view before = data_->bytes_.substr(0, lineOffset_[record]);
  return static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n')) + 1;
}

std::string_view VfkBlock::line(std::size_t record) const {
  return data_->text(lineOffset_[record], lineLength_[record]);
}

bool VfkBlock::rawField(std::size_t record, int column, RawField& out) const {
  if (record >= size() || !has(column)) return false;
  const int position = position_[static_cast<std::size_t>(column)];
  FieldSplitter split(line(record));
  Cut cut;
  for (int c = 0; c <= position; ++c)
    if (split.next(cut) != FieldSplitter::Ok) return false;
  out = {cut.content, cut.quoted};
  return true;
}

std::string VfkBlock::field(std::size_t record, int column) const {
  RawField f;
  std::string out;
  if (!rawField(record, column, f)) return out;
  const FieldKind kind = fields_[static_cast<std::size_t>(position_[static_cast<std::size_t>(column)])].kind;
  const bool utf8 = data_->encoding_ == VfkEncoding::Utf8;
  appendUtf8(out, kind, storedSlice(kind, f.content, utf8), data_->encoding_);
  return out;
}

std::string VfkBlock::field(std::size_t record, std::string_view fieldName) const {
  return field(record, column(fieldName));
}

void VfkBlock::appendStored(std::size_t record, int column, std::string& out) const {
  RawField f;
  if (!rawField(record, column, f)) return;
  const FieldKind kind = fields_[static_cast<std::size_t>(position_[static_cast<std::size_t>(column)])].kind;
  const bool utf8 = data_->encoding_ == VfkEncoding::Utf8;
  appendCp1250(out, kind, storedSlice(kind, f.content, utf8), data_->encoding_);
}

template <typename F>
void VfkBlock::forEachField(std::size_t record, std::size_t count, F&& f) const {
  if (record >= size()) return;
  // The fields of the line in the file's order, then taken in column order.
  thread_local std::vector<Cut> cuts;
  cuts.clear();
  FieldSplitter split(line(record));
  Cut cut;
  for (int c = 0; c <= maxPosition_ && split.next(cut) == FieldSplitter::Ok; ++c) cuts.push_back(cut);
  const bool utf8 = data_->encoding_ == VfkEncoding::Utf8;
  for (std::size_t c = 0; c < count && c < position_.size(); ++c) {
    const int p = position_[c];
    if (p < 0 || p >= static_cast<int>(cuts.size())) continue;
    const FieldKind kind = fields_[static_cast<std::size_t>(p)].kind;
    f(c, kind, storedSlice(kind, cuts[static_cast<std::size_t>(p)].content, utf8));
  }
}

std::vector<std::string> VfkBlock::record(std::size_t record) const {
  std::vector<std::string> out(static_cast<std::size_t>(std::max(lastField_ + 1, 0)));
  forEachField(record, out.size(), [&](std::size_t c, FieldKind kind, std::string_view slice) {
    appendUtf8(out[c], kind, slice, data_->encoding_);
  });
  return out;
}

std::pair<std::uint64_t, std::uint64_t> VfkBlock::fileRange(std::span<const std::uint32_t> records) const {
  // Lines lie in the file in block order; rebuilt lines lie in memory.
  std::size_t first = 0, last = records.size();
  while (first < last && (lineOffset_[records[first]] & kSideBit)) ++first;
  while (last > first && (lineOffset_[records[last - 1]] & kSideBit)) --last;
  if (first == last) return {0, 0};
  const std::uint32_t end = records[last - 1];
  return {lineOffset_[records[first]], lineOffset_[end] + lineLength_[end]};
}

void VfkBlock::holdRecords(std::span<const std::uint32_t> records) const {
  // Only a range that the records fill mostly: the pages between scattered
  // records are not mapped for nothing.
  const auto [from, to] = fileRange(records);
  std::uint64_t bytes = 0;
  for (std::uint32_t r : records) bytes += lineLength_[r];
  if (to - from <= 2 * bytes) data_->holdPages(from, to);
}

void VfkBlock::releaseRecords(std::span<const std::uint32_t> records) const {
  const auto [from, to] = fileRange(records);
  data_->releasePages(from, to);
}

void VfkBlock::appendStoredRecord(std::size_t record, std::size_t count, std::string& text,
                                  std::vector<std::uint32_t>& ends) const {
  std::size_t next = 0;
  auto upTo = [&](std::size_t c) {
    for (; next < c; ++next) ends.push_back(static_cast<std::uint32_t>(text.size()));
  };
  forEachField(record, count, [&](std::size_t c, FieldKind kind, std::string_view slice) {
    upTo(c);
    appendCp1250(text, kind, slice, data_->encoding_);
    ends.push_back(static_cast<std::uint32_t>(text.size()));
    next = c + 1;
  });
  upTo(count);
}

store::Table VfkBlock::table(std::span<const std::uint32_t> records) const {
  if (!present_ || lastField_ < 0 || records.empty()) return store::Table::emptyTable();
  store::Table t;
  t.dimension(lastField_, static_cast<int>(records.size()));
  int r = 1;
  for (std::uint32_t rec : records) {
    auto fields = record(rec);
    for (int f = 0; f <= lastField_; ++f) t.at(f, r) = std::move(fields[static_cast<std::size_t>(f)]);
    ++r;
  }
  return t;
}

store::Table VfkBlock::table() const {
  std::vector<std::uint32_t> all(size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  return table(all);
}

KeyColumn VfkBlock::keys(int column) const {
  for (std::size_t i = 0; i < keyColumns_.size(); ++i)
    if (keyColumns_[i] == column) return KeyColumn(&keys_[i]);
  return {};
}

KeyValue VfkBlock::key(std::size_t record, int column) const {
  const auto k = keys(column);
  if (!k.empty()) return record < k.size() ? k[record] : kNoKey;
  if (record >= size()) return kNoKey;
  return data_->keys_->find(field(record, column));
}

// ---------------------------------------------------------------------------
// The reader.

class VfkReader {
 public:
  VfkReader(VfkData& d, Progress& pr, Protocol& pt, const VfkReadOptions& o)
      : d_(d), progress_(pr), protocol_(pt), options_(o), bytes_(d.bytes_) {}

  void run();

 private:
  // Reads the next line into line_ (false at the end of the input).
  bool readLine();
  bool readPhysical(std::string_view& line, bool& rebuilt);
  // Position of the first 0x1A in [from, limit), or npos.
  std::size_t nextCtrlZ(std::size_t from, std::size_t limit);
  void checkEncodingOfLine();
  void detectEncoding();
  void headerLine();
  bool territoryList();
  bool blockHeader();
  bool knownBlock(int number, std::vector<FieldDef> fields, std::uint32_t headerLine);
  bool codeListBlock();
  bool ignoredBlock();
  void addRecord(VfkBlock& blk, std::string_view rec, bool rebuilt, std::uint32_t lineNo);
  void copyCodeListLine(std::string_view line);
  void finish();
  std::string blockText(const VfkBlock& blk, std::uint64_t lineNo) const {
    return lineText(lineNo) + " (datový blok " + blk.name() + ")";
  }

  VfkData& d_;
  Progress& progress_;
  Protocol& protocol_;
  const VfkReadOptions& options_;
  std::string_view bytes_;

  std::size_t pos_ = 0;
  std::size_t dropped_ = 0, populated_ = 0;
  std::size_t zPos_ = std::string_view::npos, zScanned_ = 0;
  bool eof_ = false;
  std::uint32_t lineNo_ = 0;       // physical lines read
  std::uint32_t lineStartNo_ = 0;  // number of the first physical line of line_
  std::string_view line_;
  bool rebuilt_ = false;
  std::string scratch_, joined_;
  bool sawEnd_ = false;
  bool multibyte_ = false, invalidUtf8_ = false;
  std::uint64_t firstInvalidLine_ = 0;
  std::string declaredCodePage_;
  std::unordered_set<KeyValue> filter_;
  std::vector<std::string> filterItems_;
};

std::size_t VfkReader::nextCtrlZ(std::size_t from, std::size_t limit) {
  // The input is searched ahead in windows, so that a file without Ctrl-Z
  // bytes costs a few long searches instead of one per line. Invariant:
  // [from, zScanned_) holds no 0x1A other than zPos_.
  if (zPos_ != std::string_view::npos && zPos_ >= from) return zPos_ < limit ? zPos_ : std::string_view::npos;
  constexpr std::size_t kWindow = std::size_t{1} << 20;
  std::size_t s = std::max(from, zScanned_);
  while (s < limit) {
    const std::size_t e = std::min(bytes_.size(), std::max(limit, s + kWindow));
    const void* hit = std::memchr(bytes_.data() + s, 0x1A, e - s);
    if (hit) {
      zPos_ = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_.data());
      zScanned_ = zPos_ + 1;
      return zPos_ < limit ? zPos_ : std::string_view::npos;
    }
    zScanned_ = e;
    s = e;
  }
  zPos_ = std::string_view::npos;
  return std::string_view::npos;
}

bool VfkReader::readPhysical(std::string_view& line, bool& rebuilt) {
  if (eof_ || pos_ >= bytes_.size()) return false;
  const char* base = bytes_.data();
  const std::size_t n = bytes_.size();
  auto lineAt = [&](std::size_t s, std::size_t& textEnd, std::size_t& next) {
    const auto* nl = static_cast<const char*>(std::memchr(base + s, '\n', n - s));
    const std::size_t e = nl ? static_cast<std::size_t>(nl - base) : n;
    next = nl ? e + 1 : n;
    textEnd = (e > s && base[e - 1] == '\r') ? e - 1 : e;
    ++lineNo_;
    if (textEnd - s > options_.maxLineBytes)
      fail(lineText(lineNo_) + " je delší než " + std::to_string(options_.maxLineBytes) +
           " bajtů; soubor je poškozen nebo to není soubor .VFK.");
  };
  std::size_t s = pos_, te, next;
  lineStartNo_ = lineNo_ + 1;
  lineAt(s, te, next);
  const bool hasZ = nextCtrlZ(s, te) != std::string_view::npos;
  const bool nextZ = next < n && base[next] == 0x1A;
  if (!hasZ && !nextZ) {
    line = {base + s, te - s};
    rebuilt = false;
    pos_ = next;
    return true;
  }
  // Ctrl-Z: dropped inside a line; one at the start of a line joins that line
  // to the line before; one followed by fewer than three bytes ends the input.
  scratch_.clear();
  for (;;) {
    for (std::size_t i = s; i < te; ++i) {
      if (base[i] == 0x1A) {
        if (n - (i + 1) < 3) {
          eof_ = true;
          break;
        }
        continue;
      }
      scratch_ += base[i];
    }
    if (eof_) break;
    if (next < n && base[next] == 0x1A) {
      if (n - (next + 1) < 3) {
        eof_ = true;
        break;
      }
      s = next + 1;
      lineAt(s, te, next);
      if (scratch_.size() + (te - s) > options_.maxLineBytes)
        fail(lineText(lineStartNo_) + " je delší než " + std::to_string(options_.maxLineBytes) +
             " bajtů; soubor je poškozen nebo to není soubor .VFK.");
      continue;
    }
    break;
  }
  pos_ = next;
  line = scratch_;
  rebuilt = true;
  return true;
}

void VfkReader::checkEncodingOfLine() {
  if (invalidUtf8_) return;
  if (!platform::isValidUtf8(line_, multibyte_)) {
    invalidUtf8_ = true;
    firstInvalidLine_ = lineStartNo_;
    if (d_.encoding_ == VfkEncoding::Utf8)
      fail(lineText(lineStartNo_) + " není zapsán v kódování UTF-8, které uvádí hlavička souboru (&HCODEPAGE).");
  }
}

bool VfkReader::readLine() {
  if (!readPhysical(line_, rebuilt_)) return false;
  checkEncodingOfLine();
  if (startsWith(line_, "&K")) sawEnd_ = true;
  progress_.update1(static_cast<std::int64_t>(pos_));
  if (d_.source_) {
    if (pos_ + kDropChunk / 2 > populated_ && populated_ < bytes_.size()) {
      d_.source_->populate(populated_, populated_ + kDropChunk);
      populated_ += kDropChunk;
    }
    if (pos_ - dropped_ > 2 * kDropChunk) {
      d_.source_->release(dropped_, pos_ - kDropChunk);
      dropped_ = pos_ - kDropChunk;
    }
  }
  return true;
}

void VfkReader::detectEncoding() {
  // The code page is named in the header, before the first block.
  std::size_t s = pos_;
  while (s < bytes_.size()) {
    const auto* nl = static_cast<const char*>(std::memchr(bytes_.data() + s, '\n', bytes_.size() - s));
    const std::size_t e = nl ? static_cast<std::size_t>(nl - bytes_.data()) : bytes_.size();
    std::string_view line = bytes_.substr(s, e - s);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!startsWith(line, "&H")) break;
    if (startsWith(line, "&HCODEPAGE")) declaredCodePage_ = unquote(item(line, 1));
    s = e + 1;
  }
  const std::string cp = platform::toUpper(declaredCodePage_);
  if (cp.empty() || cp == "WE8ISO8859P2" || cp == "EE8ISO8859P2" || cp == "ISO-8859-2" || cp == "ISO8859-2")
    d_.encoding_ = VfkEncoding::Latin2;
  else if (cp == "EE8MSWIN1250" || cp == "WINDOWS-1250" || cp == "CP1250")
    d_.encoding_ = VfkEncoding::Cp1250;
  else if (cp == "UTF-8" || cp == "UTF8" || cp == "AL32UTF8")
    d_.encoding_ = VfkEncoding::Utf8;
  else
    fail("Hlavička souboru .VFK uvádí kódování \"" + std::string(declaredCodePage_.substr(0, 40)) +
         "\", které program nezná (&HCODEPAGE).");
}

void VfkReader::headerLine() {
  const bool created = startsWith(line_, "&HVYTVORENO");
  if (created || startsWith(line_, "&HPLATNOST")) {
    const std::string date = unquote(item(line_, 1));
    if (date.empty()) return;  // an empty date sets nothing
    const std::string v = versionOfDate(date);
    if (v.empty())
      fail(lineText(lineStartNo_) + ": datum " + (created ? "vytvoření" : "platnosti") + " \"" +
           date.substr(0, 40) + "\" nelze přečíst.");
    d_.versionId_ = v;
  } else if (startsWith(line_, "&HVERZE")) {
    d_.formatVersion_ = unquote(item(line_, 1));
  }
}

bool VfkReader::territoryList() {
  // "&HKATUZE" is followed by the data lines of the territories whose
  // KATUZE rows are taken.
  for (;;) {
    if (!readLine()) break;
    if (!startsWith(line_, "&DKATUZE")) {
      if (!filterItems_.empty()) {
        d_.filterText_.clear();
        for (std::size_t i = 0; i < filterItems_.size(); ++i) d_.filterText_ += (i ? "," : "") + filterItems_[i];
      }
      return true;
    }
    const std::string code = unquote(item(line_, 1));
    // The header names the territories whose rows are taken: a code that
    // cannot be one is refused here, not left to match no row.
    if (!validTerritoryCode(code)) fail(invalidTerritoryCodeText(code, lineStartNo_));
    filterItems_.push_back(code);
    filter_.insert(d_.keys_->key(code));
  }
  if (!filterItems_.empty()) {
    d_.filterText_.clear();
    for (std::size_t i = 0; i < filterItems_.size(); ++i) d_.filterText_ += (i ? "," : "") + filterItems_[i];
  }
  return false;
}

void VfkReader::copyCodeListLine(std::string_view line) {
  switch (d_.encoding_) {
    case VfkEncoding::Cp1250:
      d_.codeList_ += line;
      break;
    case VfkEncoding::Latin2:
      for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        d_.codeList_ += b < 0x80 ? c : codecs().latin2ToCp1250[b];
      }
      break;
    case VfkEncoding::Utf8:
      d_.codeList_ += platform::utf8ToCp1250(line);
      break;
  }
  d_.codeList_ += "\r\n";
}

bool VfkReader::codeListBlock() {
  copyCodeListLine(line_);
  for (;;) {
    if (!readLine()) return false;
    if (startsWith(line_, "&B")) return true;
    copyCodeListLine(line_);
  }
}

bool VfkReader::ignoredBlock() {
  for (;;) {
    if (!readLine()) return false;
    if (startsWith(line_, "&B")) return true;
  }
}

bool VfkReader::blockHeader() {
  const std::uint32_t headerLine = lineStartNo_;
  std::string_view rest = line_.substr(2);
  const std::size_t semi = rest.find(';');
  const std::string name(rest.substr(0, semi));
  std::vector<FieldDef> fields;
  while (semi != std::string_view::npos && !rest.empty()) {
    const std::size_t at = rest.find(';');
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
    const std::string_view def = rest.substr(0, rest.find(';'));
    const std::string t = platform::trim(def);
    if (t.empty()) continue;
    FieldDef f;
    const std::size_t blank = t.find(' ');
    f.name = t.substr(0, blank);
    f.type = blank == std::string::npos ? std::string() : platform::trim(t.substr(blank + 1));
    const char k = f.type.empty() ? 'T' : f.type[0];
    f.kind = (k == 'N' || k == 'n') ? FieldKind::Number : (k == 'D' || k == 'd') ? FieldKind::Date : FieldKind::Text;
    fields.push_back(std::move(f));
  }
  if (const int b = blockNumber(name)) return knownBlock(b, std::move(fields), headerLine);
  if (fields.size() >= 2 && startsWith(fields[0].name, "KOD") && startsWith(fields[1].name, "NAZEV"))
    return codeListBlock();
  return ignoredBlock();
}

void VfkReader::addRecord(VfkBlock& blk, std::string_view rec, bool rebuilt, std::uint32_t lineNo) {
  // The data line must belong to this block.
  const std::size_t semi = rec.find(';');
  const std::string_view name = rec.substr(2, semi == std::string_view::npos ? std::string_view::npos : semi - 2);
  if (name != blk.name())
    fail(lineText(lineNo) + ": datový řádek bloku " + std::string(name.substr(0, 40)) + " stojí uvnitř datového bloku " +
         blk.name() + ".");

  const bool utf8 = d_.encoding_ == VfkEncoding::Utf8;
  const bool isKatuze = blk.number() == block::KATUZE;
  const bool filtered = isKatuze && !filter_.empty();
  std::string_view territoryCode;
  FieldSplitter split(rec);
  Cut cut;
  const auto& keyCols = blk.keyColumns_;
  KeyValue keyValues[kMaxKeyColumns] = {};
  const std::vector<int>& keySlot = blk.keySlot_;
  const std::size_t declared = blk.fields_.size();
  for (std::size_t c = 0; c < declared; ++c) {
    const auto st = split.next(cut);
    if (st == FieldSplitter::Unclosed)
      fail(blockText(blk, lineNo) + ": text v uvozovkách není ukončen uvozovkou.");
    if (st == FieldSplitter::Missing)
      fail(blockText(blk, lineNo) + " má méně položek (" + std::to_string(c) + "), než uvádí hlavička bloku (" +
           std::to_string(declared) + ").");
    const FieldKind kind = blk.fields_[c].kind;
    if (cut.content.size() > kMaxFieldBytes) {
      const std::string_view slice = storedSlice(kind, cut.content, utf8);
      if (storedLength(slice, d_.encoding_) > kMaxFieldBytes)
        fail(blockText(blk, lineNo) + ": položka " + blk.fields_[c].name + " je delší než 32767 znaků.");
    }
    if (const int k = keySlot[c]; k >= 0) {
      if (isKatuze) territoryCode = cut.content;  // KATUZE's one key column: its code
      const std::string_view slice = storedSlice(kind, cut.content, utf8);
      bool plain = true;
      if (kind == FieldKind::Text || d_.encoding_ != VfkEncoding::Utf8)
        for (char ch : slice)
          if (static_cast<unsigned char>(ch) >= 0x80 || ch == '"' || ch == ';') plain = false;
      if (plain) {
        keyValues[k] = d_.keys_->key(slice);
      } else {
        std::string v;
        appendUtf8(v, kind, slice, d_.encoding_);
        keyValues[k] = d_.keys_->key(v);
      }
    }
  }
  // Territory codes become folder and file names: a code that cannot be
  // one is refused as such, also where the header's list leaves its row out.
  if (isKatuze && !validTerritoryCode(territoryCode)) {
    std::string shown;
    appendUtf8(shown, FieldKind::Text, territoryCode.substr(0, 40), d_.encoding_);
    fail(invalidTerritoryCodeText(shown, lineNo));
  }
  if (filtered && !filter_.contains(keyValues[0])) return;  // a territory outside the header's list
  if (blk.size() >= 0xFFFFFFF0u) fail("Datový blok " + blk.name() + " má příliš mnoho záznamů.");

  std::uint64_t offset;
  if (rebuilt) {
    offset = kSideBit | d_.side_.size();
    d_.side_ += rec;
  } else {
    offset = static_cast<std::uint64_t>(rec.data() - bytes_.data());
  }
  blk.lineOffset_.push_back(offset);
  blk.lineLength_.push_back(static_cast<std::uint32_t>(rec.size()));
  if (rebuilt) blk.rebuiltLineNumber_.emplace(static_cast<std::uint32_t>(blk.size() - 1), lineNo);
  for (std::size_t k = 0; k < keyCols.size(); ++k) blk.keys_[k].push_back(keyValues[k]);
}

bool VfkReader::knownBlock(int number, std::vector<FieldDef> fields, std::uint32_t headerLine) {
  VfkBlock& blk = d_.blocks_[static_cast<std::size_t>(number)];
  if (blk.present_)
    fail("Datový blok " + blk.name() + " je v souboru .VFK uveden dvakrát (řádek " + std::to_string(headerLine) + ").");
  if (fields.empty())
    fail("Hlavička datového bloku " + blk.name() + " (řádek " + std::to_string(headerLine) +
         ") neuvádí žádné položky.");
  blk.present_ = true;
  blk.fields_ = std::move(fields);
  // The fields onto the store's columns by their names.
  const auto names = store::col::columnNames(number);
  blk.position_.assign(names.size(), -1);
  for (std::size_t f = 0; f < blk.fields_.size(); ++f) {
    const int c = blk.column(blk.fields_[f].name);
    if (c < 0) continue;  // a field the store does not keep
    int& position = blk.position_[static_cast<std::size_t>(c)];
    if (position >= 0)
      fail("Hlavička datového bloku " + blk.name() + " (řádek " + std::to_string(headerLine) + ") uvádí položku " +
           blk.fields_[f].name + " dvakrát.");
    position = static_cast<int>(f);
    blk.maxPosition_ = std::max(blk.maxPosition_, position);
    blk.lastField_ = std::max(blk.lastField_, c);
  }
  std::string missing;
  for (int c : requiredColumnTable()[static_cast<std::size_t>(number)])
    if (!blk.has(c)) missing += (missing.empty() ? "" : ", ") + std::string(names[static_cast<std::size_t>(c)]);
  if (!missing.empty())
    fail("Datový blok " + blk.name() + " (hlavička na řádku " + std::to_string(headerLine) +
         ") nemá položky, které program potřebuje: " + missing + ".");
  if (number == block::OPSUB) blk.lastField_ = std::max(blk.lastField_, 32);
  blk.keySlot_.assign(blk.fields_.size(), -1);
  for (int c : keyColumnTable()[static_cast<std::size_t>(number)]) {
    if (!blk.has(c)) continue;
    blk.keySlot_[static_cast<std::size_t>(blk.position_[static_cast<std::size_t>(c)])] =
        static_cast<int>(blk.keyColumns_.size());
    blk.keyColumns_.push_back(c);
  }
  blk.keys_.resize(blk.keyColumns_.size());
  progress_.set1Label2(number, blk.name());

  const std::string_view marker = d_.encoding_ == VfkEncoding::Utf8 ? "\xC2\xA4" : "\xA4";
  bool more;
  for (;;) {
    more = readLine();
    if (more && line_.empty()) continue;  // a blank line does not end the block
    if (!more || !isDataLine(line_)) break;
    const std::uint32_t lineNo = lineStartNo_;
    std::string_view rec = line_;
    bool rebuilt = rebuilt_;
    if (rec.ends_with(marker)) {
      // Continuation: the mark becomes one blank and the next line follows.
      joined_.assign(rec);
      while (std::string_view(joined_).ends_with(marker)) {
        joined_.resize(joined_.size() - marker.size());
        joined_ += ' ';
        if (!readLine()) break;
        joined_ += line_;
        if (joined_.size() > options_.maxLineBytes)
          fail(lineText(lineNo) + " je i s pokračovacími řádky delší než " + std::to_string(options_.maxLineBytes) +
               " bajtů; soubor je poškozen.");
      }
      rec = joined_;
      rebuilt = true;
    }
    addRecord(blk, rec, rebuilt, lineNo);
  }
  protocol_.record({"Datovy blok ", std::string_view(blk.name()), static_cast<std::int64_t>(blk.size())});
  return more;
}

void VfkReader::finish() {
  if (d_.encoding_ != VfkEncoding::Utf8 && !invalidUtf8_ && multibyte_)
    fail("Soubor .VFK je zapsán v kódování UTF-8, ale jeho hlavička " +
         (declaredCodePage_.empty() ? std::string("kódování neuvádí (platí ISO 8859-2)")
                                    : "uvádí kódování \"" + declaredCodePage_ + "\"") +
         " (&HCODEPAGE).");
  if (!sawEnd_)
    fail("Soubor .VFK je neúplný: chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen).");
  if (d_.versionId_.empty())
    fail("Soubor .VFK neuvádí datum vytvoření ani datum platnosti (&HVYTVORENO, &HPLATNOST).\r\n"
         "Bez data nelze určit verzi importovaných katastrálních území.");

  std::string missing;
  for (int b = 1; b <= block::kCount; ++b) {
    if (b == block::JED || b == block::OBJRIZ || b == block::TYPRAV || b == block::CASOBC) continue;
    if (d_.blocks_[static_cast<std::size_t>(b)].size() > 0) continue;
    if (b == block::LDU || b == block::BDP) {
      const std::string q = b == block::LDU ? missingLduQuestion() : missingBdpQuestion();
      if (options_.askContinue && options_.askContinue(kIncompleteFileTitle, q)) continue;
    }
    if (!missing.empty()) missing += ',';
    missing += kBlockNames[static_cast<std::size_t>(b)];
  }
  if (!missing.empty())
    throw VfkError(std::string(kFileErrorTitle),
                   "V souboru .VFK nebyly nalezeny datové bloky: \r\n" + missing + "\r\nV importu nelze pokracovat");
}

void VfkReader::run() {
  // An optional byte order mark.
  if (startsWith(bytes_, "\xEF\xBB\xBF")) pos_ = 3;
  if (!startsWith(bytes_.substr(pos_), "&H"))
    fail("Soubor " + d_.fileName_ + " není výměnným souborem .VFK: nezačíná hlavičkou (&H).");
  detectEncoding();

  progress_.setLabel1("Fáze 1 - čtení dat ze souboru " + d_.fileName_);
  progress_.setUpdate1(static_cast<std::int64_t>(bytes_.size()));

  bool have = readLine();
  while (have) {
    if (startsWith(line_, "&HKATUZE")) {
      have = territoryList();
    } else if (startsWith(line_, "&H")) {
      headerLine();
      have = readLine();
    } else if (startsWith(line_, "&B")) {
      have = blockHeader();
    } else {
      if (isDataLine(line_)) {
        // Data of a known block outside its block would be lost unseen.
        const std::string_view name = line_.substr(2, line_.find(';') == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : line_.find(';') - 2);
        if (blockNumber(name) != 0)
          fail(lineText(lineStartNo_) + ": datový řádek bloku " + std::string(name) +
               " stojí mimo svůj datový blok (před ním chybí hlavička &B" + std::string(name) + ").");
      }
      have = readLine();
    }
  }
  finish();
  d_.releasePages();
}

namespace {
std::unique_ptr<VfkData> readWith(std::unique_ptr<VfkData> d, Progress& progress, Protocol& protocol,
                                  const VfkReadOptions& options) {
  VfkReader reader(*d, progress, protocol, options);
  reader.run();
  return d;
}
}  // namespace

bool validTerritoryCode(std::string_view code) {
  if (code.empty() || code.size() > 6) return false;
  bool nonZero = false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line) {
  return "Soubor .VFK obsahuje katastrální území s chybným kódem \"" + std::string(code.substr(0, 40)) + "\" (řádek " +
         std::to_string(line) + ").\r\nKód katastrálního území musí mít nejvýše šest číslic.";
}

std::string vfkFileProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return openFailure(path, errno);
  if (!S_ISREG(st.st_mode)) return notRegularFile(path, st.st_mode);
  if (::access(path.c_str(), R_OK) != 0) return openFailure(path, errno);
  return {};
}

std::unique_ptr<VfkData> readVfkFile(const std::filesystem::path& path, Progress& progress, Protocol& protocol,
                                     const VfkReadOptions& options) {
  auto d = std::make_unique<VfkData>();
  d->fileName_ = path.filename().string();
  d->source_ = std::make_unique<VfkData::Source>();
  // Only a regular file (links followed) is read. The file is opened without
  // waiting, so that a named pipe or a device cannot hold the import, and is
  // tested again once open, for it may have been replaced meanwhile.
  if (const std::string problem = vfkFileProblem(path); !problem.empty()) fail(problem);
  struct stat st {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fail(openFailure(path, errno));
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fail(notRegularFile(path, st.st_mode));
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > 0) {
    void* m = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m == MAP_FAILED) {
      ::close(fd);
      fail("Soubor " + path.string() + " nelze číst.");
    }
    madvise(m, size, MADV_SEQUENTIAL);
    d->source_->map = m;
    d->source_->size = size;
    d->bytes_ = {static_cast<const char*>(m), size};
  }
  ::close(fd);
  return readWith(std::move(d), progress, protocol, options);
}

std::unique_ptr<VfkData> readVfkBytes(std::string bytes, std::string_view fileName, Progress& progress,
                                      Protocol& protocol, const VfkReadOptions& options) {
  auto d = std::make_unique<VfkData>();
  d->fileName_ = fileName;
  d->source_ = std::make_unique<VfkData::Source>();
  d->source_->owned = std::move(bytes);
  d->bytes_ = d->source_->owned;
  return readWith(std::move(d), progress, protocol, options);
}

}  // namespace velan::import
