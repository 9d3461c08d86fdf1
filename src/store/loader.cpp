#include "store/loader.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "store/columns.h"
#include "store/query_file.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

// "0,3,4": the column list of a column-reading loader.
std::string columnList(std::initializer_list<int> columns) {
  std::string list;
  for (int c : columns) list += (list.empty() ? "" : ",") + std::to_string(c);
  return list;
}

}  // namespace

std::string loaderColumns(int code, int setNumber, bool twoVersionMode) {
  switch (code) {
    case table_no::PAR: {
      using C = col::PAR;
      return columnList({C::ID, C::KODY_OCHRANY, C::CISLO_LV_BUDOVY, C::OZNACENI_RIZENI, C::CISLO_PKN, C::PAR_TYPE,
                         C::KATUZE_KOD, C::KATUZE_KOD_PUV, C::DRUH_CISLOVANI_PAR, C::KMENOVE_CISLO_PAR, C::ZDPAZE_KOD,
                         C::PODDELENI_CISLA_PAR, C::DIL_PARCELY, C::MAPOVY_LIST, C::ZPURVY_KOD, C::DRUPOZ_KOD,
                         C::ZPVYPA_KOD, C::VYMERA_PARCELY, C::KODY_BPEJ, C::CISLO_LV, C::PAR_ID, C::RADEK_BUD,
                         C::IDENT_BUD});
    }
    case table_no::BUD: {
      using C = col::BUD;
      return columnList({C::ID, C::DATUM_ZANIKU, C::SEZNAM_LV_PARCEL, C::RIZENI_ID_ZANIKU, C::TYPBUD_KOD,
                         C::CAOBCE_KOD, C::CISLO_DOMOVNI, C::ZPVYBU_KOD, C::CISLO_LV});
    }
    case table_no::RZO: {
      using C = col::RZO;
      return columnList({C::CISLO_LV, C::DATUM_ZANIKU, C::ZPOCHR_KOD, C::RADEK_PAR, C::RADEK_BUD});
    }
    case table_no::JED: {
      using C = col::JED;
      return columnList({C::ID, C::RIZENI_ID_ZANIKU, C::RADEK_BUD, C::TYPJED_KOD, C::CISLO_JEDNOTKY, C::ZPVYJE_KOD,
                         C::CISLO_LV, C::PODIL_CITATEL, C::PODIL_JMENOVATEL});
    }
    case table_no::OPSUB: {
      using C = col::OPSUB;
      return columnList({C::ID, C::KATUZE_KOD, C::SEZNAM_LV, C::DATUM_ZANIKU, C::SEZNAM_RIZENI,
                         C::ID_JE_1_PARTNER_BSM, C::ID_JE_2_PARTNER_BSM, C::OPSUB_TYPE, C::CHAROS_KOD, C::ICO,
                         C::DOPLNEK_ICO, C::NAZEV, C::NAZEV_U, C::RODNE_CISLO, C::TITUL_PRED_JMENEM, C::JMENO,
                         C::PRIJMENI, C::TITUL_ZA_JMENEM, C::CISLO_DOMOVNI, C::CISLO_ORIENTACNI, C::NAZEV_ULICE,
                         C::CAST_OBCE, C::OBEC, C::STAT, C::PSC});
    }
    case table_no::VLA: {
      using C = col::VLA;
      return columnList({C::ID, C::OZNACENI_RIZENI, C::RIZENI_ID_ZANIKU, C::RADEK_OPSUB, C::TYPRAV_KOD, C::CISLO_LV,
                         C::PODIL_CITATEL, C::PODIL_JMENOVATEL});
    }
    case table_no::TEL: {
      using C = col::TEL;
      if (setNumber == 2 || twoVersionMode) return columnList({C::ID, C::OZNACENI_RIZENI, C::KATUZE_KOD, C::CISLO_TEL});
      return columnList({C::OZNACENI_RIZENI, C::KATUZE_KOD, C::CISLO_TEL});
    }
    case table_no::LISTIN: {
      using C = col::LISTIN;
      return columnList({C::ID, C::TYPLIST_KOD, C::POPIS, C::DATUM_VYHOTOVENI, C::ZHOTOVITEL,
                         C::PORADOVE_CISLO_ZHOTOVITELE, C::ROK_ZHOTOVITELE, C::DOPLNENI_ZHOTOVITELE,
                         C::PISMENO_RIZENI, C::RIZENI_ID, C::SEZNAM_LV, C::DATUM_PRAV_MOCI, C::KODY_LDU}) +
             "," + std::string(kLastFieldToken);  // the register prefix, appended by the import
    }
    case table_no::RL: {
      using C = col::RL;
      return columnList({C::ID, C::SEZNAM_LV, C::DATUM_ZANIKU, C::OZNACENI_RIZENI, C::RADEK_LISTIN, C::RADEK_PAR,
                         C::RADEK_BUD, C::RADEK_JED, C::RADEK_OPSUB, C::RADEK_JPV});
    }
    case table_no::RIZENI: {
      using C = col::RIZENI;
      return columnList({C::ID, C::TYPRIZ_KOD, C::PORADOVE_CISLO, C::ROK, C::PRACOVISTE});
    }
    case table_no::OBJRIZ: {
      using C = col::OBJRIZ;
      return columnList({C::RADEK_PAR, C::RADEK_BUD, C::JED_ID, C::DATUM_PLOMBY, C::DATUM_ODSTRANENI_PLOMBY});
    }
    default: return {};  // BDP, JPV, LDU: all fields
  }
}

namespace {

// Reads the block at the cursor into `table` with the set's columns. An
// empty block gives the empty table.
void readSection(BlockReader& in, int code, TableSet& set, int setNumber, bool twoVersionMode) {
  Table& table = set.table(code);
  table = Table::emptyTable();
  if (code == table_no::OBJRIZ) {
    readBlockProceedingMarks(in, table, loaderColumns(code, setNumber, twoVersionMode));
    return;
  }
  const std::string columns = loaderColumns(code, setNumber, twoVersionMode);
  if (columns.empty())
    readBlock(in, table);
  else
    readBlockColumns(in, table, columns);
}

// The file from its start, section after section.
void readSequentially(QueryFileReader& q, TableSet& set, int setNumber, bool twoVersionMode) {
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  while (const int code = q.nextSection()) {
    if (code < 1 || code > kLastSectionCode) continue;
    readSection(q.block(), code, set, setNumber, twoVersionMode);
  }
}

// A section as the section index places it: its code and the bytes of its
// table block.
struct Span {
  int code;
  std::size_t block, end;
};

std::int32_t int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}

// The sections of the query file by its section index, when the index
// describes the file whole: the first section at the start, each at its own
// code word, each block ending where the next section begins and the last
// at the end of the file (the blocks' own lengths are checked as they are
// read). Nothing when the index is missing, damaged or does not fit.
std::vector<Span> sectionsByIndex(std::string_view bytes, const std::filesystem::path& queryFile) {
  const std::string name = queryFile.filename().string();
  if (name.size() < 5) return {};
  const auto indexFile = platform::findNoCase(queryFile.parent_path(), "s" + name.substr(1, name.size() - 5) + ".sek");
  if (!indexFile) return {};
  SectionIndex index;
  try {
    index = readSectionIndex(*indexFile);
  } catch (const TableError&) {
    return {};
  }
  std::vector<std::pair<std::int64_t, int>> starts;
  for (int code = 1; code <= kLastSectionCode; ++code)
    if (const std::int32_t p = index.position(code); p != 0) starts.emplace_back(p, code);
  std::sort(starts.begin(), starts.end());
  std::vector<Span> spans;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const auto [position, code] = starts[i];
    const auto at = static_cast<std::size_t>(position - 1);
    if (position < 1 || (i == 0 && position != 1) || at + 4 > bytes.size() || int32At(bytes, at) != code) return {};
    const std::size_t end = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1].first - 1) : bytes.size();
    if (end < at + 4) return {};
    spans.push_back({code, at + 4, end});
  }
  return spans;
}

// Reads the sections by the index, several at a time. False (the set's
// tables as they may be) when a block does not end where the index says or
// cannot be read: the caller then reads the file from its start.
bool readInParallel(std::string_view bytes, std::vector<Span> spans, TableSet& set, int setNumber,
                    bool twoVersionMode) {
  // The largest sections first, so that no thread is left with one at the end.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.end - a.block > b.end - b.block; });
  std::atomic<std::size_t> next{0};
  std::atomic<bool> fits{true};
  auto work = [&] {
    for (std::size_t i = next++; i < spans.size() && fits; i = next++) {
      const Span& s = spans[i];
      try {
        BlockReader in(bytes.substr(s.block, s.end - s.block));
        readSection(in, s.code, set, setNumber, twoVersionMode);
        if (in.position() != in.size()) fits = false;
      } catch (...) {
        fits = false;
      }
    }
  };
  const unsigned threads = std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), 4u,
                                               static_cast<unsigned>(spans.size())});
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  return fits;
}

int numberingOf(const Table& par) {
  for (int r = 1; r <= par.lastRecord(); ++r)
    if (par.get(col::PAR::DRUH_CISLOVANI_PAR, r) == "1") return 2;
  return 1;
}

void loadInto(TableSet& set, int setNumber, bool twoVersionMode, const std::filesystem::path& file) {
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  QueryFileReader q = QueryFileReader::open(file);
  // The sections are read side by side where the section index places them;
  // the file read from its start decides in every other case.
  q.readUnchanged([&] {
    const std::vector<Span> spans = sectionsByIndex(q.bytes(), file);
    if (spans.empty() || !readInParallel(q.bytes(), spans, set, setNumber, twoVersionMode))
      readSequentially(q, set, setNumber, twoVersionMode);
  });
  // Indexes and fix-ups in three groups side by side: no group writes a
  // cell that another reads (BDP column 0, PAR columns 1 and 3, BUD column
  // 10 and the units' columns are written; the indexes read column 0 of
  // their own tables).
  const bool allIndexes = setNumber == 2 || twoVersionMode;
  auto subjects = std::async(std::launch::async, [&] {
    set.OPSUB = IndexTabulky(set.matTabOPSUB);
    set.RIZENI = IndexTabulky(set.matTabRIZENI);
    if (allIndexes) {
      set.VLA = IndexTabulky(set.matTabVLA);
      set.JPV = IndexTabulky(set.matTabJPV);
      set.LISTIN = IndexTabulky(set.matTabLISTIN);
    }
  });
  auto soil = std::async(std::launch::async, [&] {
    IndexLV(set);
    KlicBDP(set.matTabBDP, set.matTabPAR);
    set.BDP = IndexTabulky(set.matTabBDP);
  });
  if (setNumber == 1) set.intCislovaniPAR = numberingOf(set.matTabPAR);
  if (allIndexes) {
    set.PAR = IndexTabulky(set.matTabPAR);
    set.BUD = IndexTabulky(set.matTabBUD);
  }
  DoplnOchranu(set.matTabPAR, set.matTabRZO);
  DoplnKlicBudov(set.matTabPAR, set.matTabBUD);
  DoplnJednotky(set);
  subjects.get();
  soil.get();
}

}  // namespace

void NactiVerziKU(TableSet& set, int setNumber, std::int64_t code, const std::string& version, bool twoVersionMode,
                  const StoreSite& site) {
  set.clear();
  try {
    const auto file = queryFileToRead(site.programFolder, site.root, code, version);
    loadInto(set, setNumber, twoVersionMode, file);
  } catch (...) {
    set.clear();
    throw;
  }
  set.kodKU = code;
  set.verze = version;
}

void NactiVerziStat(TableSet& set, const std::filesystem::path& queryFile) {
  set.clear();
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  try {
    QueryFileReader q = QueryFileReader::open(queryFile);
    q.readUnchanged([&] {
      while (const int code = q.nextSection()) {
        if (code == table_no::PAR || code == table_no::BUD || code == table_no::TEL || code == table_no::VLA)
          readSection(q.block(), code, set, 1, false);
      }
    });
  } catch (...) {
    set.clear();
    throw;
  }
}

}  // namespace velan::store
