#pragma once
// "Statistika parcel v databázi": the parcel statistics of every territory
// of the store in its newest version, written to the workbook
// "StatistikaParcel.xlsx" in the data folder: one block per territory, in
// territory-code order, then a block of totals over all of them.
//
// Each territory is read into a table set of its own (the loaded territory
// stays as it is) and counted by the rules of the territory's statistics
// window (parcel_statistics.h), whose rows the block shows as they stand
// there: every land kind with its area, its land uses and, for kind 13, its
// building uses, then "Celkem". Areas are number cells in hectares shown
// with four decimals, counts number cells.
//
// Block layout (d its first row): d the title; d+2 "Okres: " district,
// E "Obec: " municipality; d+3 E the territory ("Kat. úz.: ") or the number
// of territories; d+4 and d+5 the two caption rows; the body from d+6; then
// the closing rows: "Celkem", the counts of houses, registration-number
// buildings, simplified-evidence parcels, LVs, co-owners and the area of the
// simplified evidence. A block takes 56 rows, or as many times 56 as it
// needs whole.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parcels/parcel_statistics.h"
#include "session/startup.h"
#include "platform/folder.h"
#include "store/catalogue.h"
#include "store/codelists.h"
#include "store/places.h"
#include "store/table.h"

namespace velan::parcels {

inline constexpr const char* kStatistikaParcelFile = "StatistikaParcel.xlsx";

// One cell of the sheet, rows and columns from 0 (row 0 is the sheet's 1).
struct StatCell {
  int row = 0, col = 0;
  std::string text;
  bool number = false;
  double value = 0;
  bool area = false;  // shown with four decimals
};

// The names a block shows: district and municipality as code and name,
// the territory as code, two blanks and name.
struct BlockNames {
  std::string okres, obec, katUz;
};
BlockNames blockNames(const std::string& territoryCode, const store::Table& matTabKU,
                      const store::Table& matOkresObec, const store::Table& matOkresy);

// Adds the figures of one territory into the totals.
void addStatistics(StatistikaKU& total, const StatistikaKU& s);

// The cells of the sheet, block by block.
class StatisticsSheet {
 public:
  explicit StatisticsSheet(const store::CodeListCollection& lists) : lists_(lists) {}
  // A territory block; `versionId` yymmdd gives the title's date.
  void territoryBlock(const BlockNames& names, const std::string& versionId, const StatistikaKU& s);
  // The totals block over `territories` territories (the district of the last one).
  void totalsBlock(const BlockNames& last, int territories, const StatistikaKU& total);
  const std::vector<StatCell>& cells() const { return cells_; }
  // The first row of the next block (0-based).
  int nextRow() const { return row_; }

 private:
  void block(const std::string& title, const std::string& okres, const std::string& obec, const std::string& third,
             const StatistikaKU& s);
  void text(int row, int col, std::string t);
  void number(int row, int col, const std::string& shown, bool area);

  const store::CodeListCollection& lists_;
  std::vector<StatCell> cells_;
  int row_ = 0;
};

// What the command needs of the session: the folders it holds open (the
// store's data folder is reached afresh through them), and the workbook.
struct StatistikaParcelInputs {
  std::shared_ptr<const store::Places> places;
  std::filesystem::path file;  // the workbook; empty: StatistikaParcel.xlsx of the data folder
};

// What the statistics take of the state of the store they count besides
// its territories, read in the same data folder: the tables of territories,
// municipalities and districts that name each block (as the start-up makes
// them), the code lists of the imported data that name the rows, and the
// right types that tell the ownerships.
struct StoreNames {
  ui::TerritoryTables tables;
  store::CodeListCollection lists;
  store::Table matTypyPrav;
};
// Those of the data folder held open as `data`. Throws (Czech, naming the
// file) where one of them is damaged, or where the code lists are missing;
// a store without territories may lack the tables (their names are empty).
StoreNames storeNamesIn(const platform::Folder& data);

struct StatistikaParcelResult {
  bool ok = false;
  std::filesystem::path file;
  int territories = 0;
  // The territories left out of the workbook, and why (each named in the
  // message: "Nepřečteno: ...", store::leftOutText).
  std::vector<store::LeftOut> leftOut;
  std::string message;  // success or failure, with the file's path
};

// The sheet of the whole store in the data folder held open as `data`
// (every six-digit territory folder with a dated version, in code order),
// named by `names` (storeNamesIn of the same folder); `skipped` gets the
// territories left out, with the reason: those that could not be read
// (store::readTerritory), those whose newest version could not be, and
// those without a whole version ("katastrální území nemá celou verzi, ...")
// or, where the store's territory table names it, without any
// ("katastrální území nemá v databázi žádnou verzi.", a deletion took its
// last one); and each version not whole newer than the
// one counted, said with the one counted ("Započtena je nejnovější celá
// verze DD.MM.YY.").
StatisticsSheet databaseSheet(const platform::Folder& data, const StoreNames& names, int& territories,
                              std::vector<store::LeftOut>& skipped);

// StatistikaParcel: the sheet written to the workbook (StatistikaParcel.xlsx
// of the data folder, reached as every command reaches it, unless another
// file is given); the message says where, or why it failed. Every figure
// and name is of the one state of the store that was counted: a count that
// an import swapped the store under is made again
// (store::Places::readStore). The store's workbook is saved under the
// import lock of the data root, into the data folder reached afresh then,
// so that it is in the store when the message says so (no import swaps in
// a state copied before it); while another run holds the lock it is not
// saved, and the message says what that run does
// (store::importLockRefusal). It is made
// and renamed into the data folder through the folder held open, and takes
// the group and rights that the data folder gives what is made in it.
StatistikaParcelResult StatistikaParcel(const StatistikaParcelInputs& in);

}  // namespace velan::parcels
