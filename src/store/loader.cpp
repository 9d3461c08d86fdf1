#include "store/loader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_messages.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/lacking_sections.h"
#include "store/places.h"
#include "store/query_file.h"
#include "store/read_limits.h"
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

// The fields that name the territory of a query file's rows
// (checkTerritory): each section's column.
constexpr struct {
  int section, column;
} kTerritoryFields[] = {{table_no::PAR, col::PAR::KATUZE_KOD}, {table_no::TEL, col::TEL::KATUZE_KOD}};

// How a reading decodes a section: in the columns of the windows' load
// (loaderColumns), or only in what the checks of a whole version read
// (checkedColumns). Every block is walked to its end alike, whatever is
// decoded of it, and judged by the same checks: so every reading accepts
// exactly the files that the windows' load accepts.
enum class Decode { Loader, Checked };

// The fields of section `code` that the checks of a whole version read:
// those naming the territory, and, for a file walked without its section
// index, those naming rows of a section it may lack.
std::string checkedColumns(int code, bool walked) {
  std::vector<int> columns = walked ? linkColumns(code) : std::vector<int>{};
  for (const auto& f : kTerritoryFields)
    if (f.section == code && std::find(columns.begin(), columns.end(), f.column) == columns.end())
      columns.push_back(f.column);
  std::string list;
  for (int c : columns) list += (list.empty() ? "" : ",") + std::to_string(c);
  return list;
}

// Reads the block at the cursor into the set's table of `code` as `decode`
// says. An empty block gives the empty table.
void readSection(BlockReader& in, int code, TableSet& set, int setNumber, bool twoVersionMode, Decode decode,
                 bool walked) {
  Table& table = set.table(code);
  table = Table::emptyTable();
  if (decode == Decode::Checked) {
    const std::string columns = checkedColumns(code, walked);
    if (columns.empty())
      skipBlock(in);
    else
      readBlockColumns(in, table, columns);
    return;
  }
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

// How a load decodes each section, and from what size of the file on it
// reads them on several threads: the parcel statistics of the database read
// several territories at a time, each on one thread; a version judged
// whole is walked on one thread unless it is large (threads cost more than
// they save on the small files of most territories, whose many versions a
// deletion reads one after another).
struct Reading {
  Decode (*decode)(int code);
  std::size_t parallelFrom;
};
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
constexpr Reading kWholeVersion{[](int) { return Decode::Loader; }, 0};
constexpr Reading kStatistics{[](int code) {
                                return code == table_no::PAR || code == table_no::BUD || code == table_no::TEL ||
                                               code == table_no::VLA
                                           ? Decode::Loader
                                           : Decode::Checked;
                              },
                              kNever};
// Whether a version is whole: nothing decoded beyond what the checks read.
constexpr Reading kJudging{[](int) { return Decode::Checked; }, std::size_t{8} << 20};

// Reads the sections where the index places them (`walked`: placed by the
// walk of a file whose index is lost); every block must fill its span
// exactly. Throws TableError (the reason, without a file name) at the
// first section that does not.
void readSpans(std::string_view bytes, std::vector<SectionSpan> spans, TableSet& set, int setNumber,
               bool twoVersionMode, const Reading& reading, bool walked) {
  // The largest sections first, so that no thread is left with one at the end.
  std::sort(spans.begin(), spans.end(), [](const SectionSpan& a, const SectionSpan& b) {
    return a.end - a.block > b.end - b.block;
  });
  std::atomic<std::size_t> next{0};
  std::atomic<bool> whole{true};
  std::mutex lock;
  std::string reason;
  std::exception_ptr failure;  // anything but damage (no memory)
  auto stop = [&](std::string why, std::exception_ptr e) {
    std::lock_guard<std::mutex> guard(lock);
    if (!whole.exchange(false)) return;
    reason = std::move(why);
    failure = e;
  };
  auto work = [&] {
    for (std::size_t i = next++; i < spans.size() && whole; i = next++) {
      const SectionSpan& s = spans[i];
      const std::string name(tableName(s.code));
      try {
        BlockReader in(bytes.substr(s.block, s.end - s.block));
        readSection(in, s.code, set, setNumber, twoVersionMode, reading.decode(s.code), walked);
        if (in.position() != in.size())
          stop(s.end == bytes.size() ? "za poslední sekcí " + name + " následují další bajty"
                                     : "sekce " + name + " končí dříve, než podle indexu sekcí začíná další",
               nullptr);
      } catch (const TableError&) {
        stop("sekce " + name + " je poškozena nebo neúplná", nullptr);
      } catch (...) {
        stop({}, std::current_exception());
      }
    }
  };
  const unsigned threads = bytes.size() >= reading.parallelFrom
                               ? std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), 4u,
                                                     static_cast<unsigned>(spans.size())})
                               : 1u;
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
  if (!whole) throw TableError(reason);
}

// The query file and its section index as they are read by name (the
// store's files; in server mode the cache copies are read open,
// readCopies) and as the messages name them (the store's files).
struct QueryFiles {
  platform::Location query, index;
  fs::path shownQuery, shownIndex;
  bool copied = false;  // server mode: cache copies are read
};

// A query file holds one territory's version: its parcels and title deeds
// name that territory by its code. A row that names another (the file of
// another territory under this one's name, restored into the wrong
// folder) throws TableError saying so, without a file name; rows without a
// code are not judged.
void checkTerritory(const TableSet& set, std::int64_t code) {
  const std::string own = std::to_string(code);
  for (const auto& n : kTerritoryFields)
    for (int r = 1; r <= set.table(n.section).lastRecord(); ++r) {
      const std::string& text = set.table(n.section).get(n.column, r);
      if (text == own || text.empty() || !platform::isDigits(text) || text.size() > 9 || std::stoll(text) == code)
        continue;
      throw TableError("je to verze katastrálního území " + territoryCodeText(std::stoll(text)) + " (záznam " +
                       std::to_string(r) + " sekce " + std::string(tableName(n.section)) + "), ne " +
                       territoryCodeText(code));
    }
}

// Reads the open query file `q` into the set only when it is whole: its
// section index (when there is one) agrees with it and every section
// fills its place (the walk from the start ends exactly at the end of the
// file and finds every section the index lists), and, with a `territory`,
// it is that territory's (checkTerritory). A file whose index is lost is
// placed by the strict walk from its start instead. Anything else throws
// TableError naming the store's file `shownQuery`.
void readWhole(const QueryFileReader& q, const std::optional<SectionIndex>& index, const fs::path& shownQuery,
               TableSet& set, int setNumber, bool twoVersionMode, const Reading& reading,
               std::optional<std::int64_t> territory) {
  // A file that changed while it was read is reported as changed, not as
  // damaged.
  q.readUnchanged([&] {
    try {
      const std::vector<SectionSpan> spans = placeSections(q.bytes(), index);
      readSpans(q.bytes(), spans, set, setNumber, twoVersionMode, reading, !index);
      // Walked, the file may lack only sections that nothing it holds names.
      if (!index) checkLackingSections(set, spans);
      if (territory) checkTerritory(set, *territory);
    } catch (const TableError& e) {
      throw TableError("Soubor " + shownQuery.string() + " je poškozen: " + e.what() + ".");
    }
  });
}

// The same of the query file and its section index by their paths (the
// index lost when no file of its name stands there at all).
void readChecked(const QueryFiles& f, TableSet& set, int setNumber, bool twoVersionMode, const Reading& reading,
                 std::optional<std::int64_t> territory) {
  std::optional<SectionIndex> index;
  if (!sectionIndexLost(f.index)) {
    // What stands in the index's place is said as the tables say it: a
    // link, a pipe or folder, a file too large to be an index.
    if (!platform::fileExists(f.index)) throw TableError(platform::missingFileText(f.index));
    std::string indexBytes;
    try {
      indexBytes = platform::readFile(f.index, {platform::Links::Refuse, kSectionIndexReadLimit});
    } catch (const platform::FileError& e) {
      throw TableError(e.what());
    }
    index = sectionIndexOfBytes(indexBytes, f.shownIndex);
  }
  readWhole(QueryFileReader::open(f.query), index, f.shownQuery, set, setNumber, twoVersionMode, reading, territory);
}

// The same of the cache copies of server mode, open: each is read as it
// was opened, whatever their names name meanwhile (another run may put new
// copies in their place).
void readCopies(QueryFileCopies& copies, const QueryFiles& f, TableSet& set, int setNumber, bool twoVersionMode,
                const Reading& reading, std::int64_t territory) {
  std::optional<SectionIndex> index;
  if (copies.index) {
    std::string indexBytes;
    try {
      indexBytes = platform::readOpened(copies.index->file.release(), copies.index->at);
    } catch (const platform::FileError& e) {
      throw TableError(e.what());
    }
    index = sectionIndexOfBytes(indexBytes, f.shownIndex);
  }
  readWhole(QueryFileReader::openCopy(std::move(copies.query.file), copies.query.at), index, f.shownQuery, set,
            setNumber, twoVersionMode, reading, territory);
}

int numberingOf(const Table& par) {
  for (int r = 1; r <= par.lastRecord(); ++r)
    if (par.get(col::PAR::DRUH_CISLOVANI_PAR, r) == "1") return 2;
  return 1;
}

// The indexes and fix-ups of a set whose sections are read.
void completeSet(TableSet& set, int setNumber, bool twoVersionMode) {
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
  const std::shared_ptr<const Places> places = placesOf(site);
  // Every file of the version is read in one state of the store: the data
  // folder held for the whole load (an import that swaps in a new state
  // meanwhile leads to one more load, of the new state).
  auto loadFrom = [&](const platform::Folder& data) {
    set.clear();
    QueryFiles files;
    // The store's files as the messages name them.
    files.shownQuery = queryFilePath(data.here(), code, version).path();
    files.shownIndex = sectionIndexPath(data.here(), code, version).path();
    files.copied = places->serverMode();
    auto load = [&](bool copyAgain) {
      if (files.copied) {
        QueryFileCopies copies = openQueryFileCopies(*places, data, code, version, copyAgain);
        for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
        readCopies(copies, files, set, setNumber, twoVersionMode, kWholeVersion, code);
        return;
      }
      files.query = queryFileToRead(*places, data, code, version, copyAgain);
      files.index = sectionIndexBeside(files.query);
      for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
      readChecked(files, set, setNumber, twoVersionMode, kWholeVersion, code);
    };
    try {
      load(false);
    } catch (const TableError&) {
      // A cache copy that is not whole is copied again from the store once;
      // what is still damaged then is the store's file.
      if (!files.copied) throw;
      set.clear();
      load(true);
    }
    completeSet(set, setNumber, twoVersionMode);
  };
  try {
    places->readStore(loadFrom);
  } catch (...) {
    set.clear();
    throw;
  }
  set.kodKU = code;
  set.verze = version;
}

std::shared_ptr<const Places> placesOf(const StoreSite& site) {
  return site.places ? site.places : Places::open(site.programFolder, site.root);
}

void NactiVerziStat(TableSet& set, const platform::Location& queryFile) {
  set.clear();
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  try {
    const platform::Location index = sectionIndexBeside(queryFile);
    readChecked({queryFile, index, queryFile.path(), index.path()}, set, 1, false, kStatistics, std::nullopt);
  } catch (...) {
    set.clear();
    throw;
  }
}

void NactiVerziStat(TableSet& set, const platform::Folder& territory, const std::string& queryName,
                    std::int64_t code) {
  set.clear();
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  try {
    std::optional<SectionIndex> index;
    const std::string indexName = sectionIndexBeside(territory / queryName).filename().string();
    if (const auto found = platform::findNoCase(territory.here(), indexName)) {
      std::string bytes;
      try {
        bytes = platform::readFile(*found, {platform::Links::Refuse, kSectionIndexReadLimit});
      } catch (const platform::FileError& e) {
        throw TableError(e.what());
      }
      index = sectionIndexOfBytes(bytes, found->path());
    }
    readWhole(QueryFileReader::open(territory, queryName), index, territory.path() / queryName, set, 1, false,
              kStatistics, code);
  } catch (...) {
    set.clear();
    throw;
  }
}

void checkVersionWhole(const platform::Folder& territory, const std::string& queryName,
                       const std::optional<std::string>& indexName, std::int64_t code) {
  OpenedVersion v = openVersion(territory, queryName, indexName, platform::MappedFile::Pages::Whole);
  const QueryFileReader q(std::move(v.query));
  TableSet set;
  readWhole(q, v.index, (territory / queryName).path(), set, 1, false, kJudging, code);
}

}  // namespace velan::store
