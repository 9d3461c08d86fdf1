#pragma once
// What a result window receives when it opens: one WindowContext holding a
// read-only view of the loaded data, the dialogs and the navigator.
//
//   NknForm f(ctx, lv);            // the program: main/navigator.h makes ctx
//   ctx.data.sada1().matTabPAR     // table set 1, read-only
//   ctx.data.indexes1()            // its LV indexes, built once per load
//   ctx.dialogs.message(...)       // every message goes through the dialogs
//   ctx.navigator.openLv(12)       // other windows open through the navigator
//
// A window that outlives a territory change keeps its rows; it notes the
// data generation when it fills (DataStamp) and refuses its links once the
// loaded territory or versions have changed (stamp.current() is false).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "results/navigator.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/places.h"
#include "store/table.h"
#include "store/table_set.h"
#include "store/territory.h"

namespace velan::results {

// Texts of the header boxes of the current territory: code, four blanks,
// name (boxText), and the report dates of the loaded versions (d.m.yyyy).
// The reports' label/value block writes code, one blank, name
// (reportText); the all-territory windows show the store's newest date.
struct HeaderTexts {
  std::string okres, obec, katUz;
  std::string obecNazev;  // the municipality's name alone
  std::string katUzKod;   // the territory's code alone
  std::string datumVerze, datumVerze2;
  std::string okresReport, obecReport, katUzReport;
  std::string datumPoslVerze;
};

// "3306    Prachatice".
std::string boxText(const std::string& code, const std::string& name);
// "3306 Prachatice".
std::string reportText(const std::string& code, const std::string& name);
// Both texts of the district, the municipality and the territory, each
// given as {code, name}, and the version date.
struct CodeName {
  std::string code, name;
};
HeaderTexts headerTextsOf(const CodeName& okres, const CodeName& obec, const CodeName& katUz,
                          std::string datumVerze);

// The message of a link in a window whose data are no longer the loaded
// ones (another territory or other versions were loaded since it filled):
// the window keeps its rows, its links open nothing.
inline constexpr const char* kOknoJinehoKU =
    "Okno patří k jinému katastrálnímu území nebo verzi; odkaz nelze otevřít.";

// The loaded data, read-only. The program implements it over its session
// (main/navigator.h); tests over tables of their own.
class DataView {
 public:
  virtual ~DataView() = default;
  // Table set 1 (the chosen version; every query reads it) and set 2 (the
  // second version of the comparisons).
  virtual const store::TableSet& sada1() const = 0;
  virtual const store::TableSet& sada2() const = 0;
  // The LV indexes of the sets, built on first use after each load.
  virtual const store::LvIndexes& indexes1() const = 0;
  virtual const store::LvIndexes& indexes2() const = 0;
  // Code lists ("cisel.dat" and the imported "cisel1.dat") and right types.
  virtual const store::CodeListCollection& colCiselniky() const = 0;
  virtual const store::CodeListCollection& colCiselniky1() const = 0;
  virtual const store::Table& matTypyPrav() const = 0;
  // The chosen and loaded territory, its version mode and version ids.
  virtual const store::TerritoryState& territory() const = 0;
  virtual HeaderTexts headerTexts() const = 0;
  // The folder of the report writer's scratch files (the user's own
  // temporary folder, report::reportScratchFolder).
  virtual std::filesystem::path reportFolder() const = 0;
  // The folders the session holds open (store/places.h): the store's data
  // folder is reached afresh through them (the all-territory tables, the
  // parts of towns), and the all-territory tables are read through a copy
  // among the user's own folders when the data root lies elsewhere. None:
  // the view has no store.
  virtual std::shared_ptr<const store::Places> places() const = 0;
  // The report writer's platform code (strPlatformaOS) and the parcel-number
  // prefixes by parcel kind (strPredponyParcel, 0..9).
  virtual std::string platformCode() const = 0;
  virtual const std::vector<std::string>& parcelPrefixes() const = 0;
  // Grows whenever the loaded territory or versions change (a load, a
  // territory made current), and when a choice or a switch ends with none
  // chosen (the tables loaded before stay, but nothing may reach them).
  virtual std::uint64_t generation() const = 0;
};

// The data generation a window was filled from.
class DataStamp {
 public:
  explicit DataStamp(const DataView& data) : data_(&data), generation_(data.generation()) {}
  // True while the loaded data are those the window was filled from.
  bool current() const { return data_->generation() == generation_; }
  // The window filled itself again from the data loaded now.
  void renew() { generation_ = data_->generation(); }
  std::uint64_t generation() const { return generation_; }

 private:
  const DataView* data_;
  std::uint64_t generation_;
};

// A data view over tables held elsewhere (tools, benchmarks, tests): the
// pointers name what the view shows; a missing one shows as empty.
struct TableDataView : DataView {
  const store::TableSet* set1 = nullptr;
  const store::TableSet* set2 = nullptr;
  const store::Table* typy = nullptr;                 // matTypyPrav
  const store::CodeListCollection* lists = nullptr;   // colCiselniky1
  const store::CodeListCollection* lists0 = nullptr;  // colCiselniky
  store::TerritoryState state;
  HeaderTexts header;
  // The store's folders (none: no store); a program folder that is the data
  // root reads the all-territory tables in place.
  std::shared_ptr<const store::Places> folders;
  std::filesystem::path report;  // the system's temporary folder when empty
  std::vector<std::string> prefixes;
  std::uint64_t gen = 1;

  const store::TableSet& sada1() const override { return set1 ? *set1 : empty_; }
  const store::TableSet& sada2() const override { return set2 ? *set2 : empty_; }
  const store::LvIndexes& indexes1() const override { return cache1_.get(sada1()); }
  const store::LvIndexes& indexes2() const override { return cache2_.get(sada2()); }
  const store::CodeListCollection& colCiselniky() const override { return lists0 ? *lists0 : noLists_; }
  const store::CodeListCollection& colCiselniky1() const override { return lists ? *lists : noLists_; }
  const store::Table& matTypyPrav() const override { return typy ? *typy : noTable_; }
  const store::TerritoryState& territory() const override { return state; }
  HeaderTexts headerTexts() const override { return header; }
  std::filesystem::path reportFolder() const override;
  std::shared_ptr<const store::Places> places() const override { return folders; }
  std::string platformCode() const override { return "2"; }
  const std::vector<std::string>& parcelPrefixes() const override { return prefixes; }
  std::uint64_t generation() const override { return gen; }

 private:
  store::TableSet empty_;
  store::CodeListCollection noLists_;
  store::Table noTable_;
  mutable store::LvIndexCache cache1_, cache2_;
};

// A navigator that opens nothing; opens() answers from `targets` (so that a
// headless fill paints the links that the program paints).
struct InertNavigator : Navigator {
  LinkTargets targets;
  bool opens(LinkTarget t) const override { return targets.on(t); }
  void openLv(std::int32_t) override {}
  void openParcel(const std::string&) override {}
  void openParcelChoice(const std::vector<std::string>&) override {}
  void openOwners(int, const std::string&) override {}
  void openBpejList(std::int32_t) override {}
  void openParcelStatistics() override {}
  void openLvSummary(std::int32_t) override {}
  void openLvComparison(std::int32_t) override {}
  bool makeTerritoryCurrent(std::int64_t) override { return false; }
};

// The LV number of a command or of "Nový výběr": "Zadej  číslo listu
// vlastnictví" (title "Výběr podle LV") until the answer is a whole number;
// nothing when the answer is empty (the user cancelled).
inline constexpr const char* kZadejLV = "Zadej  číslo listu vlastnictví";
inline constexpr const char* kVyberLV = "Výběr podle LV";
std::optional<std::int32_t> askLvNumber(platform::Dialogs& dialogs);

struct WindowContext {
  const DataView& data;
  platform::Dialogs& dialogs;
  Navigator& navigator;
  // "Tisk" and "Náhled" are offered (the headless window dump and some
  // tests leave them off).
  bool printing = true;
};

// "Nový výběr" of a window searches the data loaded now. In a window that
// outlived a change of them (`stamp` no longer current) it goes on only
// while a territory is chosen; otherwise the message "Není vybráno
// katastrální území." (the tables of a cancelled switch stay loaded, and
// nothing may reach them).
bool newChoiceAllowed(const DataStamp& stamp, const WindowContext& ctx);

// A result window whose answer is empty (nothing found, nothing changed)
// says so in a message and is not shown: its opener drops it, an open
// window of its kind staying as it was (ProgramNavigator), and window-dump
// writes the message alone. A window refilled in place ("Nový výběr") keeps
// its rows instead and only says it.
class EmptyAnswer {
 public:
  virtual ~EmptyAnswer() = default;
  bool emptyAnswer() const { return empty_; }

 protected:
  // Shows `text` (titled `title`, else the program's title) and marks the
  // answer empty.
  void sayEmptyAnswer(platform::Dialogs& dialogs, const std::string& text, const std::string& title = {});
  // Marks the answer empty when its message has been shown already.
  void markEmptyAnswer() { empty_ = true; }

 private:
  bool empty_ = false;
};

}  // namespace velan::results
