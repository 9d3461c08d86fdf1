#include "parcels/database_statistics.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <map>

#include "platform/file_messages.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/import_lock.h"
#include "store/loader.h"
#include "store/store_layout.h"
#include "store/table_set.h"
#include "store/territory.h"

namespace velan::parcels {

namespace {

constexpr int kBlockRows = 56;
constexpr const char* kAreaFormat = "###0.0000";

// The first record (from `from`) whose column equals the text; 0 when none.
int rowWhere(const store::Table& t, int col, const std::string& value, int from = 1) {
  if (value.empty()) return 0;
  for (int r = from; r <= t.lastRecord(); ++r)
    if (t.get(col, r) == value) return r;
  return 0;
}

std::string joined(const std::string& code, const std::string& name) {
  return name.empty() ? code : code + " " + name;
}

void addFigures(Figures& to, const Figures& f) {
  to.area += f.area;
  to.parcels += f.parcels;
  to.parts += f.parts;
}

}  // namespace

BlockNames blockNames(const std::string& territoryCode, const store::Table& matTabKU,
                      const store::Table& matOkresObec, const store::Table& matOkresy) {
  using KU = store::col::TabKU;
  using OO = store::col::OkresObec;
  using OK = store::col::Okresy;
  BlockNames n;
  const int ku = rowWhere(matTabKU, KU::KOD, territoryCode);
  n.katUz = territoryCode + (ku ? "  " + matTabKU.get(KU::NAZEV, ku) : std::string());
  // Row 0 of the municipalities holds the chosen district: not one of them.
  const int obec = ku ? rowWhere(matOkresObec, OO::KOD, matTabKU.get(KU::OBEC, ku)) : 0;
  if (obec) n.obec = joined(matOkresObec.get(OO::KOD, obec), matOkresObec.get(OO::NAZEV, obec));
  const std::string okresKod = obec ? matOkresObec.get(OO::KOD_OKRESU, obec) : std::string();
  const int okres = rowWhere(matOkresy, OK::KOD, okresKod);
  if (!okresKod.empty()) n.okres = joined(okresKod, okres ? matOkresy.get(OK::NAZEV, okres) : std::string());
  return n;
}

void addStatistics(StatistikaKU& total, const StatistikaKU& s) {
  for (const auto& [kind, uses] : s.druhy)
    for (const auto& [use, f] : uses) addFigures(total.druhy[kind][use], f);
  for (const auto& [use, f] : s.vyuzitiBudov) addFigures(total.vyuzitiBudov[use], f);
  total.lngPocetParcelPZE += s.lngPocetParcelPZE;
  total.dblVymeraPZE += s.dblVymeraPZE;
  total.lngDomySPopCisly += s.lngDomySPopCisly;
  total.lngStavbySEvCisly += s.lngStavbySEvCisly;
  total.lngLV += s.lngLV;
  total.lngSpoluvlastnici += s.lngSpoluvlastnici;
}

// ---------------------------------------------------------------- the sheet

void StatisticsSheet::text(int row, int col, std::string t) {
  cells_.push_back({row, col, std::move(t), false, 0, false});
}

void StatisticsSheet::number(int row, int col, const std::string& shown, bool area) {
  const auto v = platform::toDouble(shown);
  if (!v) {
    text(row, col, shown);
    return;
  }
  cells_.push_back({row, col, shown, true, *v, area});
}

void StatisticsSheet::territoryBlock(const BlockNames& names, const std::string& versionId, const StatistikaKU& s) {
  block("Statistické údaje o katastrálním území k datu " + store::reportDate(versionId), names.okres, names.obec,
        "Kat. úz.: " + names.katUz, s);
}

void StatisticsSheet::totalsBlock(const BlockNames& last, int territories, const StatistikaKU& total) {
  block("Sumární údaje o katastrálních územích v databázi ", last.okres, "",
        "Počet katastrálních území: " + std::to_string(territories), total);
}

void StatisticsSheet::block(const std::string& title, const std::string& okres, const std::string& obec,
                            const std::string& third, const StatistikaKU& s) {
  const int d = row_;
  text(d, 0, title);
  text(d + 2, 0, "Okres: " + okres);
  text(d + 2, 4, "Obec: " + obec);
  text(d + 3, 4, third);
  text(d + 4, 2, " Počet ");
  text(d + 4, 6, "Počet");
  const std::vector<std::string> captions =
      platform::splitCopies("Druh pozemku,Výměra,parcel, dílů,Využití nemovitostí,Výměra,parcel, dílů", ',');
  for (std::size_t c = 0; c < captions.size(); ++c) text(d + 5, static_cast<int>(c), captions[c]);
  // The rows of the territory's statistics window ("Celkem" the last), the
  // decimal point for the number cells.
  const std::vector<std::vector<std::string>> rows = statisticsRows(s, lists_, '.');
  int r = d + 6;
  for (std::size_t i = 1; i < rows.size(); ++i, ++r)
    for (std::size_t c = 0; c < rows[i].size() && c < 8; ++c) {
      const std::string& cell = rows[i][c];
      if (cell.empty()) continue;
      if (c == 0 || c == 4) text(r, static_cast<int>(c), cell);
      else number(r, static_cast<int>(c), cell, c == 1 || c == 5);
    }
  const int celkem = r - 1;
  text(celkem + 2, 2, "Počet");
  text(celkem + 2, 6, "Počet");
  text(celkem + 3, 0, "Domy s čísly popisnými");
  number(celkem + 3, 2, std::to_string(s.lngDomySPopCisly), false);
  text(celkem + 3, 4, "Listy vlastnictví");
  number(celkem + 3, 6, std::to_string(s.lngLV), false);
  text(celkem + 4, 0, "Stavby s čísly evidenčními");
  number(celkem + 4, 2, std::to_string(s.lngStavbySEvCisly), false);
  text(celkem + 4, 4, "Spoluvlastníci");
  number(celkem + 4, 6, std::to_string(s.lngSpoluvlastnici), false);
  text(celkem + 5, 0, "Parcely ve zjednod. evidenci");
  number(celkem + 5, 2, std::to_string(s.lngPocetParcelPZE), false);
  text(celkem + 5, 4, "Výměra v ha");
  number(celkem + 5, 5, platform::hectaresText(s.dblVymeraPZE, '.'), true);
  // Whole blocks of 56 rows.
  const int lines = celkem + 5 - d + 1;
  row_ = d + kBlockRows * ((lines + kBlockRows - 1) / kBlockRows);
}

// ---------------------------------------------------------------- the command

StoreNames storeNamesIn(const platform::Folder& data) {
  const platform::Location here = data.here();
  StoreNames names;
  names.tables = ui::readTerritoryTables(here);
  const auto lists = platform::findNoCase(here, "cisel1.dat");
  if (!lists) throw platform::FileError(platform::missingFileText(data / "cisel1.dat"));
  store::NactiCiselniky(*lists, names.lists, store::CodeListFile::Imported);
  // Beside territories every import has written the right types.
  if (store::NactiTypyPrav(here, names.matTypyPrav) != 0 && names.tables.matTabKU.recordCount() > 0) {
    const platform::Location file = store::commonTablePath(here, store::table_no::TYPRAV);
    throw platform::FileError(platform::nothingAt(file) ? platform::missingFileText(file)
                                                        : store::damagedTableText(file, "typy práv nelze přečíst"));
  }
  return names;
}

namespace {
// Why a territory none of whose versions is whole is not counted.
constexpr const char* kNoWholeVersion = "katastrální území nemá celou verzi, do statistiky není započteno.";
}  // namespace

StatisticsSheet databaseSheet(const platform::Folder& data, const StoreNames& names, int& territories,
                              std::vector<store::LeftOut>& skipped) {
  // Six-digit territory folders with a dated version, in code order, each
  // opened through the data folder.
  struct Territory {
    std::string code, newest;
    platform::Folder folder;
    // The whole versions newest first, each with its query file's name as
    // it stands in the folder: the newest that loads is counted.
    std::vector<std::pair<std::string, std::string>> versions;
    StatistikaKU figures;
    std::string error;                // why it is not counted
    std::vector<std::string> passed;  // why each newer version is not whole
  };
  std::vector<Territory> all;
  for (const std::string& code : store::territoryFolders(data)) {
    // A territory that cannot be read (a link in place of its folder or of
    // a version file, a folder the user may not read or enter) is left
    // out, and said so, as a version that cannot be read is.
    // Placed: the statistics load the newest version and pass over to the
    // next one where the load refuses it.
    store::TerritoryVersions t = store::readTerritory(data.here(), code, true, store::VersionCheck::Placed);
    // A dated version not whole newer than the newest whole one (which is
    // counted) is named.
    std::vector<std::string> notWhole;
    for (const store::TerritoryVersions::Incomplete& v : t.incomplete)
      if (!v.id.empty() && (t.ids.empty() || v.id > t.ids.back())) notWhole.push_back(v.why);
    if (!t.leftOut.empty()) {
      all.push_back({code, {}, {}, {}, {}, t.leftOut, std::move(notWhole)});
    } else if (t.ids.empty() && !t.undated && !notWhole.empty()) {
      // Without a whole version the territory is not counted, and said so.
      all.push_back({code, {}, {}, {}, {}, kNoWholeVersion, std::move(notWhole)});
    } else if (t.ids.empty() && !t.undated && store::territoryRow(names.tables.matTabKU, std::stoll(code)) != 0) {
      // A territory of the store's list whose folder holds no version: a
      // deletion took its last one.
      all.push_back({code, {}, {}, {}, {}, "katastrální území nemá v databázi žádnou verzi.", {}});
    } else if (t.ids.empty()) {
      for (std::string& why : notWhole) skipped.push_back({code, std::move(why)});
    } else {
      std::vector<std::pair<std::string, std::string>> versions;
      for (auto id = t.ids.rbegin(); id != t.ids.rend(); ++id) {
        // Its name in any letter case, as the folder was listed.
        std::string name = "t" + *id + code + ".out";
        const auto found = std::find_if(t.files.begin(), t.files.end(),
                                        [&](const std::string& f) { return platform::equalsNoCase(f, name); });
        if (found != t.files.end()) name = *found;
        versions.emplace_back(*id, std::move(name));
      }
      all.push_back({code, t.ids.back(), std::move(t.folder), std::move(versions), {}, {}, std::move(notWhole)});
    }
  }

  // Each territory read into a table set of its own and counted; a few at
  // a time.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    store::TableSet set;
    for (std::size_t i = next++; i < all.size(); i = next++) {
      Territory& t = all[i];
      if (!t.error.empty()) continue;
      for (std::size_t k = 0; k < t.versions.size(); ++k) {
        t.newest = t.versions[k].first;
        try {
          store::NactiVerziStat(set, t.folder, t.versions[k].second, std::stoll(t.code));
          t.figures = spocitejStatistiku(set, names.matTypyPrav);
          break;
        } catch (const store::TableError& e) {
          // A version the load refuses is not whole: the next older one
          // that loads is counted, and this one named; where none loads,
          // the territory is not counted.
          std::string why = e.what();
          if (why.ends_with('.')) why.pop_back();
          t.passed.push_back(why + ": verze " + store::versionText(t.newest) + " není celá.");
          if (k + 1 == t.versions.size()) t.error = kNoWholeVersion;
        } catch (const std::exception& e) {
          t.error = e.what();
          break;
        }
      }
    }
  };
  const unsigned threads =
      std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), 4u, static_cast<unsigned>(all.size())});
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();

  // A territory that the version list names but whose folder is gone.
  for (store::LeftOut& gone : store::listedFoldersGone(data.here())) skipped.push_back(std::move(gone));

  StatisticsSheet sheet(names.lists);
  StatistikaKU total;
  BlockNames last;
  territories = 0;
  for (const Territory& t : all) {
    // A version passed over is said with the one counted instead.
    const std::string counted =
        t.error.empty() ? " Započtena je nejnovější celá verze " + store::versionText(t.newest) + "." : "";
    for (const std::string& why : t.passed) skipped.push_back({t.code, why + counted});
    if (!t.error.empty()) {
      skipped.push_back({t.code, t.error});
      continue;
    }
    addStatistics(total, t.figures);
    last = blockNames(t.code, names.tables.matTabKU, names.tables.matOkresObec, names.tables.matOkresy);
    sheet.territoryBlock(last, t.newest, t.figures);
    ++territories;
  }
  sheet.totalsBlock(last, territories, total);
  return sheet;
}

StatistikaParcelResult StatistikaParcel(const StatistikaParcelInputs& in) {
  StatistikaParcelResult res;
  res.file = in.file;
  platform::WorkbookWriter w;
  try {
    // The territories, their names and figures of one state of the store:
    // where an import swapped a new state in meanwhile, they are counted
    // again over the state that now stands (a version the import removed is
    // no territory left out).
    struct Counted {
      std::vector<StatCell> cells;
      int territories = 0;
      std::vector<store::LeftOut> skipped;
    };
    Counted counted = in.places->readStore(
        [](const platform::Folder& held) {
          Counted c;
          const StoreNames names = storeNamesIn(held);
          c.cells = databaseSheet(held, names, c.territories, c.skipped).cells();
          return c;
        },
        store::kReadAgainWhereSwapped);
    res.territories = counted.territories;
    res.leftOut = std::move(counted.skipped);
    for (const StatCell& c : counted.cells) {
      if (!c.number) w.setText(c.row, c.col, c.text);
      else if (c.area) w.setNumber(c.row, c.col, c.value, kAreaFormat);
      else w.setNumber(c.row, c.col, c.value);
    }
  } catch (const std::exception& e) {
    res.message = "Statistiku parcel nelze sestavit.\r\n" + std::string(e.what());
    return res;
  }
  w.setFont("Arial Narrow", 11);
  w.setFitColumns(true);
  if (!in.file.empty()) {
    if (!w.save(res.file)) {
      res.message = w.error();
      return res;
    }
  } else {
    // The store's own file goes into the store under the import lock, into
    // the data folder as it stands then: no import swaps in a state copied
    // before it was saved. It takes what the data folder shares, as the
    // store's files do.
    const platform::Folder& root = in.places->root();
    const store::ImportLock lock(root, store::LockWork::Statistics);
    if (!lock.held()) {
      res.message =
          store::importLockRefusal(lock, root.here(), "Statistika parcel nebyla uložena; zvolte ji znovu, až skončí.");
      return res;
    }
    platform::Folder data;
    try {
      data = in.places->data();
    } catch (const std::exception& e) {
      res.message = "Statistiku parcel nelze uložit.\r\n" + std::string(e.what());
      return res;
    }
    res.file = data.path() / kStatistikaParcelFile;
    if (!w.save(data, kStatistikaParcelFile)) {
      res.message = w.error();
      return res;
    }
  }
  res.ok = true;
  res.message = "Statistika parcel " +
                platform::countedNoun(res.territories, "katastrálního území", "katastrálních území",
                                      "katastrálních území") +
                " je uložena v souboru " + res.file.string() + ".";
  res.message += store::leftOutText(res.leftOut);
  return res;
}

}  // namespace velan::parcels
