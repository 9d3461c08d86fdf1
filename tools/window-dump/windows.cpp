// The windows that window-dump opens: one entry each (window_dump.h).
#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/qt/bpej_forms.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "bpej_buildings/qt/building_windows.h"
#include "compare/owner_changes.h"
#include "compare/qt/frm_hor_bpej.h"
#include "compare/qt/frm_hor_par.h"
#include "compare/qt/frm_hor_vla.h"
#include "compare/qt/frm_hor_zm.h"
#include "compare_easements/qt/frm_hor_vbr.h"
#include "compare_lv/qt/frm_hor_nkn.h"
#include "lv/qt/nkn_form.h"
#include "owners/qt/frm_uhrn_lv.h"
#include "owners/qt/vla_form.h"
#include "owners/qt/vla_form_all.h"
#include "parcels/database_statistics.h"
#include "parcels/parcel_list_file.h"
#include "parcels/parcel_number.h"
#include "parcels/qt/frm_par_xls.h"
#include "parcels/qt/frm_soup_par.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "report/qt/print_target.h"
#include "results/all_territory_table.h"
#include "results/parcel_row.h"
#include "session/shared_checks.h"
#include "session/startup.h"
#include "store/parcel_lookup.h"
#include "window_dump.h"

namespace velan::tools {

namespace {

int printToPdf(DumpRun& run, QPushButton* tisk);

// The LV extract of one LV of table set 1, as the window shows it, and its
// printout with pdf=; an LV that the window does not open: its messages.
// `named`: a line "LV <n>" first (all=1).
int dumpLvExtract(DumpRun& run, std::int32_t lv, bool named) {
  const std::size_t before = run.dialogs.shown().size();
  if (named) run.out.line("LV " + std::to_string(lv));
  lv::NknForm form(run.context, lv);
  QApplication::processEvents();
  if (form.listVlast().empty()) {  // the LV did not open
    run.out.messages(run.dialogs, before);
    return 2;
  }
  run.out.caption(platform::fromQString(form.windowTitle()));
  for (const auto& [control, text] : form.shownTexts()) run.out.box(control, text);
  for (int k = 1; k <= lv::LvExtract::kSections; ++k) run.out.grid(k, form.extract().grid(k));
  run.out.messages(run.dialogs, before);
  return printToPdf(run, form.cmdTisk());
}

// nknForm, the LV extract: lngCisloLV=N (checked as the menu checks it), or
// all=1 for every LV; with pdf=FOLDER (an existing folder) each LV printed
// into FOLDER/lvN.pdf.
int dumpNknForm(DumpRun& run) {
  const auto& in = run.inputs;
  const bool all = in.count("all") && in.at("all") == "1";
  if (in.count("all") && !all) throw UsageError("all= bere jen hodnotu 1");
  // What the start-up said (a version list that cannot be read ...) comes
  // first: each LV then writes its own messages.
  const std::size_t startup = run.dialogs.shown().size();
  run.out.messages(run.dialogs);
  if (!all) {
    if (!in.count("lngCisloLV")) throw UsageError("nknForm potřebuje lngCisloLV= nebo all=1");
    const auto lv = static_cast<std::int32_t>(numberInput(in, "lngCisloLV"));
    if (!store::ExistujeLV(lv, run.context.data.sada1(), run.dialogs)) {
      run.out.messages(run.dialogs, startup);
      return 2;
    }
    return dumpLvExtract(run, lv, false);
  }
  const std::filesystem::path folder = run.pdf;
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    throw UsageError("pdf= s all=1 potřebuje existující adresář");
  int status = 0;
  for (const std::string& text : run.context.data.indexes1().lvNumbers) {
    const auto lv = platform::toLong(text);
    if (!lv) continue;
    if (!folder.empty()) {
      run.pdf = (folder / ("lv" + std::to_string(*lv) + ".pdf")).string();
      run.printInto(run.pdf);
    }
    status = std::max(status, dumpLvExtract(run, *lv, true));
  }
  return status;
}

// pdf=PATH: the window's "Tisk" into the PDF file PATH, as the program
// prints into a PDF file that the printer set-up names. The message that
// names the file is quiet; any other message of the printout is written.
// Returns 2 when no file was written.
int printToPdf(DumpRun& run, QPushButton* tisk) {
  if (run.pdf.empty()) return 0;
  std::error_code ec;
  if (std::filesystem::is_regular_file(run.pdf, ec)) std::filesystem::remove(run.pdf, ec);
  const std::size_t before = run.dialogs.shown().size();
  tisk->click();
  QApplication::processEvents();
  const auto& shown = run.dialogs.shown();
  for (std::size_t i = before; i < shown.size(); ++i)
    if (shown[i].kind == platform::FakeDialogs::Kind::Message && shown[i].text == report::savedToFileMessage(run.pdf))
      run.quietMessages.insert(i);
    else if (shown[i].kind == platform::FakeDialogs::Kind::Message)
      run.out.line("M\t" + escaped(shown[i].title) + "\t" + escaped(shown[i].text));
  return std::filesystem::is_regular_file(run.pdf, ec) ? 0 : 2;
}

// A window without a printout takes no pdf=.
void noPrintout(const DumpRun& run, const char* window) {
  if (!run.pdf.empty()) throw UsageError(std::string(window) + " nemá tisk (pdf=)");
}

// The caption, the boxes, the grid and the messages of a list window, and
// its printout with pdf=; of an empty answer (the program shows no window)
// the messages alone.
int dumpListWindow(DumpRun& run, results::ListWindow& w, std::size_t before) {
  if (w.emptyAnswer()) {
    run.out.messages(run.dialogs, before);
    return 2;
  }
  run.out.caption(platform::fromQString(w.windowTitle()));
  for (const auto& [control, text] : w.shownTexts()) run.out.box(control, text);
  run.out.grid(1, w.grid());
  run.out.messages(run.dialogs, before);
  return printToPdf(run, w.cmdTisk());
}

// A whole-number input, `fallback` when it is absent.
int intInput(const std::map<std::string, std::string>& in, const char* name, int fallback) {
  return in.count(name) ? static_cast<int>(numberInput(in, name)) : fallback;
}

// The parcel of a designation as the parcel number dialog takes it
// (`intRezim` 0 the parcel search, 1 the comparison list, KN parcels
// only): its "Hledej" with the designation's parts entered (refused:
// "Chyba v zadani: " and the designation), then the parcel looked up in the
// loaded version. The designation found, or nullopt after the messages.
std::optional<std::string> dialogParcel(DumpRun& run, int intRezim, const std::string& input,
                                        const std::string& designation) {
  const parcels::ParCisEntry entry = parcels::parCisEntryOf(designation);
  if (intRezim != 0 && entry.ze) throw UsageError(input + "= srovnávacího sestavení bere jen parcelu KN");
  const parcels::ParCisSearch found = parcels::HledejParCis(entry, run.dialogs, [&](const std::string& d) {
    return ui::ExistujeParcela(d, run.context.data.sada1(), run.dialogs);
  });
  if (found.found) return found.text;
  run.out.messages(run.dialogs);
  return std::nullopt;
}

// frmSoupPar, the parcel list: the filter's inputs (absent: every parcel,
// no restriction); ParCis= with intSelParOption1=10 for the comparison list.
int dumpFrmSoupPar(DumpRun& run) {
  const auto& in = run.inputs;
  parcels::SoupParInputs inputs;
  const auto text = [&](const char* name) { return in.count(name) ? in.at(name) : std::string(); };
  inputs.ParCis = text("ParCis");
  results::ParcelFilter& f = inputs.filter;
  f.intSelParOption1 = intInput(in, "intSelParOption1", 0);
  f.intSelParOption2 = intInput(in, "intSelParOption2", f.intSelParOption1 == 10 ? 10 : 0);
  f.intParcely = intInput(in, "intParcely", 0);
  f.strDruPo = text("strDruPo");
  f.strZpVyPo = text("strZpVyPo");
  f.strZpVyBu = text("strZpVyBu");
  f.strZpOchN = text("strZpOchN");
  if (f.cancelled()) throw UsageError("intSelParOption2=-1 znamená zrušený výběr");
  // The parcel of the comparison list, entered into the menu's parcel
  // dialog (absent: its empty number).
  if (f.comparison()) {
    const auto parcel = dialogParcel(run, 1, "ParCis", inputs.ParCis);
    if (!parcel) return 2;
    inputs.ParCis = *parcel;
  }
  parcels::FrmSoupPar form(run.context, inputs);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// frmParXls, the listed parcels of a list file: file=PATH.
int dumpFrmParXls(DumpRun& run) {
  if (!run.inputs.count("file")) throw UsageError("frmParXls potřebuje file=");
  const parcels::ParcelListEntries read = parcels::readParcelListFile(run.inputs.at("file"));
  if (!read.ok) {
    run.dialogs.message(read.message);
    run.out.messages(run.dialogs);
    return 2;
  }
  const parcels::ParcelListMatch match = parcels::matchParcelList(read.entries, run.context.data.sada1());
  parcels::FrmParXls form(run.context, match);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// pForm, the parcel information: strCisloParcely= the designation,
// entered into the menu's parcel dialog (absent: its empty number).
int dumpPForm(DumpRun& run) {
  const auto& in = run.inputs;
  const auto parcel =
      dialogParcel(run, 0, "strCisloParcely", in.count("strCisloParcely") ? in.at("strCisloParcely") : std::string());
  if (!parcel) return 2;
  parcels::PForm form(run.context, *parcel);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// psum, the parcel statistics of the territory: no input.
int dumpPsum(DumpRun& run) {
  const auto form = parcels::checkedParcelStatistics(run.context);
  if (!form) {
    run.out.messages(run.dialogs);
    return 2;
  }
  QApplication::processEvents();
  return dumpListWindow(run, *form, 0);
}

// StatistikaParcel, the parcel statistics of the whole store: out=PATH
// names the workbook written; its cells are printed read back, row by row,
// as "B\t<cell>\t<text>", then the report of the command (where the
// workbook lies) as "B\tZprava\t<text>". A report that names territories
// left out ("Nepřečteno: ...") is a message, as the program shows it, and
// so is a failure.
int dumpStatistikaParcel(DumpRun& run) {
  if (!run.inputs.count("out") || run.inputs.at("out").empty()) throw UsageError("StatistikaParcel potřebuje out=");
  noPrintout(run, "StatistikaParcel");
  const ui::Session& s = *run.session;
  const parcels::StatistikaParcelResult res = parcels::StatistikaParcel({s.places, run.inputs.at("out")});
  if (!res.ok) {
    run.dialogs.message(res.message);
    run.out.messages(run.dialogs);
    return 2;
  }
  const platform::SheetRead back = platform::readSheet(res.file);
  if (!back.ok) throw std::runtime_error(back.error);
  run.out.caption("Statistika parcel v databázi");
  for (std::size_t r = 0; r < back.rows.size(); ++r)
    for (std::size_t c = 0; c < back.rows[r].size(); ++c)
      if (!back.rows[r][c].text.empty())
        run.out.box(std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1), back.rows[r][c].text);
  // A workbook that lacks territories is no success for a script.
  if (!res.leftOut.empty()) {
    run.dialogs.message(res.message);
    run.out.messages(run.dialogs);
    return 2;
  }
  run.out.box("Zprava", res.message);
  run.out.messages(run.dialogs);
  return 0;
}

// vlaForm, the owner list: mode=1..4, key= (the name or RČ/IČO of modes 1 and 2).
int dumpVlaForm(DumpRun& run) {
  const auto& in = run.inputs;
  if (!in.count("mode")) throw UsageError("vlaForm potřebuje mode=1 až 4");
  const long long mode = numberInput(in, "mode");
  if (mode < 1 || mode > 4) throw UsageError("mode= bere hodnoty 1 až 4");
  if ((mode == 1 || mode == 2) != (in.count("key") > 0)) throw UsageError("key= patří k mode=1 a mode=2");
  auto search = owners::checkedOwnerSearch(static_cast<int>(mode), in.count("key") ? in.at("key") : "",
                                           run.context.data, run.dialogs);
  if (!search) {
    run.out.messages(run.dialogs);
    return 2;
  }
  owners::VlaForm form(run.context, std::move(*search));
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// vlaFormAll, the owner search over all territories: key=.
int dumpVlaFormAll(DumpRun& run) {
  if (!run.inputs.count("key")) throw UsageError("vlaFormAll potřebuje key=");
  const auto version =
      results::checkedAllTerritoryVersion(*run.session->places, results::AllTerritoryKind::Opsub, run.dialogs);
  if (!version) {
    run.out.messages(run.dialogs);
    return 2;
  }
  ui::NewestVersion newest;
  auto found = owners::checkedAllTerritorySearch(
      run.context.data, *version, run.inputs.at("key"), run.dialogs, {},
      [&](const platform::Folder& held) { newest = ui::newestVersionOf(held); });
  if (!found) {
    run.out.messages(run.dialogs);
    return 2;
  }
  ui::takeNewestVersion(*run.session, newest);
  ui::sayNewestDateUnknown(*run.session, run.dialogs);
  owners::VlaFormAll form(run.context, std::move(*found), run.inputs.at("key"));
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// frmUhrnLV, the LV summary: lngCisloLV=N; its boxes and owner lines.
int dumpFrmUhrnLV(DumpRun& run) {
  if (!run.inputs.count("lngCisloLV")) throw UsageError("frmUhrnLV potřebuje lngCisloLV=");
  const long long lv = numberInput(run.inputs, "lngCisloLV");
  if (!store::ExistujeLV(lv, run.context.data.sada1(), run.dialogs)) {
    run.out.messages(run.dialogs);
    return 2;
  }
  owners::FrmUhrnLV form(run.context, static_cast<std::int32_t>(lv));
  run.out.caption(platform::fromQString(form.windowTitle()));
  for (const auto& [control, text] : form.shownTexts()) run.out.box(control, text);
  run.out.messages(run.dialogs);
  return printToPdf(run, form.cmdTisk());
}

// The check of every command of "Časové horizonty": without --versions
// the program's message "Nejsou vybrána 2 katastrální území", and false.
bool twoVersionsChosen(DumpRun& run) {
  if (ui::twoVersionCheck(run.context.data.territory(), run.dialogs)) return true;
  run.out.messages(run.dialogs);
  return false;
}

// frmHorNkn, the LV comparison of the two versions of --versions:
// lngCisloLV=N. The LV is tested in both versions as the openers test it.
int dumpFrmHorNkn(DumpRun& run) {
  const auto& in = run.inputs;
  if (!twoVersionsChosen(run)) return 2;
  if (!in.count("lngCisloLV")) throw UsageError("frmHorNkn potřebuje lngCisloLV=");
  const auto lv = static_cast<std::int32_t>(numberInput(in, "lngCisloLV"));
  const results::DataView& data = run.context.data;
  // Checked as the menu checks it: an LV of version 1 alone shows its LV
  // extract after the message.
  const compare_lv::LvVeVerzich where = compare_lv::checkedLvInVersions(lv, data.sada1(), data.sada2(), run.dialogs);
  if (where != compare_lv::LvVeVerzich::Both) {
    run.out.messages(run.dialogs);
    if (where == compare_lv::LvVeVerzich::Only1) dumpLvExtract(run, lv, false);
    return 2;
  }
  compare_lv::FrmHorNkn form(run.context, lv);
  QApplication::processEvents();
  if (form.listVlast().empty()) {
    run.out.messages(run.dialogs);
    return 2;
  }
  run.out.caption(platform::fromQString(form.windowTitle()));
  for (const auto& [control, text] : form.shownTexts()) run.out.box(control, text);
  for (int k = 1; k <= compare_lv::HorNkn::kSections; ++k) run.out.grid(k, form.grids().grid(k));
  run.out.messages(run.dialogs);
  return printToPdf(run, form.cmdTisk());
}

// intTyp=1 (list, the default) or 2 (register).
int typInput(const DumpRun& run) {
  if (!run.inputs.count("intTyp")) return 1;
  const long long typ = numberInput(run.inputs, "intTyp");
  if (typ != 1 && typ != 2) throw UsageError("intTyp= bere hodnotu 1 nebo 2");
  return static_cast<int>(typ);
}

// bpejsum, the BPEJ statistics: no input; checked as the menu checks it.
int dumpBpejsum(DumpRun& run) {
  if (!bpej_buildings::bpejStatisticsExist(run.context.data.sada1(), run.dialogs)) {
    run.out.messages(run.dialogs);
    return 2;
  }
  bpej_buildings::Bpejsum form(run.context);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// frmSoupBud, the building list (intTyp=1) or register (intTyp=2), and
// frmSoupJed, the unit list or register: opened as their menu commands open
// them, after the command's check (bpej_buildings::checkedBuildingList,
// checkedUnitList).
template <class Window, bpej_buildings::ListCheck check>
int dumpBuildingOrUnitList(DumpRun& run) {
  const int typ = typInput(run);
  const auto parts = check(typ, run.context.data.sada1(), *run.session->places, run.dialogs);
  if (!parts) {
    run.out.messages(run.dialogs);
    return 2;
  }
  Window form(run.context, typ, *parts);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// The filter inputs of the BPEJ lists (absent: every parcel): the numbering
// and building/land choices, and the ticks of the code frames as codes
// joined by commas, druhy= (land kinds), vyuziti= (land uses), ochrany=
// (protections), taken as the dialog takes their captions.
results::ParcelFilter bpejFilterInputs(const DumpRun& run) {
  results::ParcelFilter f;
  f.intSelParOption1 = intInput(run.inputs, "intSelParOption1", 0);
  f.intSelParOption2 = intInput(run.inputs, "intSelParOption2", 0);
  f.intParcely = intInput(run.inputs, "intParcely", 0);
  const auto ticked = [&](const char* name, std::string_view list) {
    std::vector<std::string> captions;
    if (run.inputs.count(name))
      for (const std::string& code : platform::splitCopies(run.inputs.at(name), ','))
        if (const std::string c = platform::trim(code); !c.empty())
          captions.push_back(results::captionOrCode(run.context.data.colCiselniky1(), list, c));
    if (run.inputs.count(name) && captions.empty()) throw UsageError(std::string(name) + "= potřebuje kódy");
    return platform::join(captions, ';');
  };
  f.strDruPo = ticked("druhy", "DRUPOZ");
  f.strZpVyPo = ticked("vyuziti", "ZPVYPO");
  f.strZpOchN = ticked("ochrany", "ZPOCHN");
  return f;
}

// The selection: lngKodBPEJ=N as typed at the menu (0 all, 1 KN, 2 ZE,
// else a code), or vyber=all|KN|ZE.
bpej_buildings::BpejSelection bpejSelectionInput(const DumpRun& run) {
  using bpej_buildings::BpejSelection;
  const auto& in = run.inputs;
  if (in.count("vyber")) {
    const std::string& v = in.at("vyber");
    if (v == "all") return BpejSelection::typed(0);
    if (v == "KN") return BpejSelection::typed(1);
    if (v == "ZE") return BpejSelection::typed(2);
    throw UsageError("vyber= bere hodnotu KN, ZE nebo all");
  }
  if (!in.count("lngKodBPEJ")) throw UsageError("potřebuje lngKodBPEJ= nebo vyber=");
  const auto code = results::bpejCodeOf(in.at("lngKodBPEJ"));
  if (!code) throw UsageError(bpej_buildings::kChybnyKodBpej);
  return BpejSelection::typed(*code);
}

// bpejForm, the BPEJ parcel list of the territory, checked as the menu
// checks it: lngKodBPEJ= (and vyber=all, the code 0) as a typed code,
// vyber=KN|ZE as the menu's lists.
int dumpBpejForm(DumpRun& run) {
  const bool typed = !run.inputs.count("vyber") || run.inputs.at("vyber") == "all";
  if (!bpej_buildings::bpejListOpens(run.context.data.sada1(), bpejSelectionInput(run), typed, run.dialogs)) {
    run.out.messages(run.dialogs);
    return 2;
  }
  bpej_buildings::BpejForm form(run.context, bpejSelectionInput(run), bpejFilterInputs(run));
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// bpejFormAll, the BPEJ parcel list of all territories: the newest
// all-territory table of the store, read as the program reads it.
int dumpBpejFormAll(DumpRun& run) {
  const bpej_buildings::BpejSelection sel = bpejSelectionInput(run);
  const results::ParcelFilter filter = bpejFilterInputs(run);
  const auto& data = run.context.data;
  const auto version =
      results::checkedAllTerritoryVersion(*run.session->places, results::AllTerritoryKind::Bdp, run.dialogs);
  if (!version) {
    run.out.messages(run.dialogs);
    return 2;
  }
  bpej_buildings::AllBpejRead read;
  ui::NewestVersion newest;
  try {
    results::readAllTerritoryTable(
        data, results::AllTerritoryKind::Bdp, *version,
        [&](const platform::Location& file) {
          read = bpej_buildings::readAllTerritoryBpej(file, sel, filter, data.colCiselniky1());
        },
        [&](const platform::Folder& held) { newest = ui::newestVersionOf(held); });
  } catch (const results::AllTerritoryError& e) {
    run.dialogs.message(e.what());
    run.out.messages(run.dialogs);
    return 2;
  }
  ui::takeNewestVersion(*run.session, newest);
  ui::sayNewestDateUnknown(*run.session, run.dialogs);
  bpej_buildings::BpejFormAll form(run.context, sel, filter, read);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// The comparisons of two versions (--versions D1 D2): each opens as its
// menu command opens it, after the check of the two versions.
template <class W, class... Args>
int dumpComparison(DumpRun& run, Args... args) {
  if (!twoVersionsChosen(run)) return 2;
  W form(run.context, args...);
  QApplication::processEvents();
  return dumpListWindow(run, form, 0);
}

// frmHorVla: order=3 by LV (the default), order=1 by name.
int dumpFrmHorVla(DumpRun& run) {
  const int order = intInput(run.inputs, "order", compare::kPodleLV);
  if (order != compare::kPodleLV && order != compare::kPodleJmena)
    throw UsageError("order= bere 3 (podle LV) nebo 1 (podle jména)");
  return dumpComparison<compare::FrmHorVla>(run, order);
}

// frmHorVbr, the easement comparison of the two versions of --versions: no
// input.
int dumpFrmHorVbr(DumpRun& run) {
  if (!twoVersionsChosen(run)) return 2;
  compare_easements::FrmHorVbr form(run.context);
  QApplication::processEvents();
  if (form.emptyAnswer()) {  // nothing changed: the message alone
    run.out.messages(run.dialogs);
    return 2;
  }
  run.out.caption(platform::fromQString(form.windowTitle()));
  for (const auto& [control, text] : form.shownTexts()) run.out.box(control, text);
  if (form.lvText().empty()) {  // the comparison failed
    run.out.messages(run.dialogs);
    return 2;
  }
  run.out.grid(4, form.grids().grid());
  run.out.messages(run.dialogs);
  return printToPdf(run, form.cmdTisk());
}

}  // namespace

const std::vector<WindowEntry>& registeredWindows() {
  static const std::vector<WindowEntry> windows = {
      {"nknForm", true, {"lngCisloLV", "all"}, dumpNknForm},
      {"frmSoupPar",
       true,
       {"ParCis", "intSelParOption1", "intSelParOption2", "intParcely", "strDruPo", "strZpVyPo", "strZpVyBu",
        "strZpOchN"},
       dumpFrmSoupPar},
      {"frmParXls", true, {"file"}, dumpFrmParXls},
      {"pForm", true, {"strCisloParcely"}, dumpPForm},
      {"psum", true, {}, dumpPsum},
      {"StatistikaParcel", false, {"out"}, dumpStatistikaParcel},
      {"bpejForm",
       true,
       {"lngKodBPEJ", "vyber", "intSelParOption1", "intSelParOption2", "intParcely", "druhy", "vyuziti", "ochrany"},
       dumpBpejForm},
      // The table of all territories has no land kind or protection.
      {"bpejFormAll", false, {"lngKodBPEJ", "vyber", "intSelParOption1", "intSelParOption2", "intParcely", "vyuziti"},
       dumpBpejFormAll},
      {"bpejsum", true, {}, dumpBpejsum},
      {"frmSoupBud", true, {"intTyp"},
       dumpBuildingOrUnitList<bpej_buildings::FrmSoupBud, bpej_buildings::checkedBuildingList>},
      {"frmSoupJed", true, {"intTyp"},
       dumpBuildingOrUnitList<bpej_buildings::FrmSoupJed, bpej_buildings::checkedUnitList>},
      {"vlaForm", true, {"mode", "key"}, dumpVlaForm},
      {"vlaFormAll", false, {"key"}, dumpVlaFormAll},
      {"frmUhrnLV", true, {"lngCisloLV"}, dumpFrmUhrnLV},
      {"frmHorPar", true, {}, [](DumpRun& run) { return dumpComparison<compare::FrmHorPar>(run); }},
      {"frmHorBpej", true, {}, [](DumpRun& run) { return dumpComparison<compare::FrmHorBpej>(run); }},
      {"frmHorVla", true, {"order"}, dumpFrmHorVla},
      {"frmHorZm", true, {}, [](DumpRun& run) { return dumpComparison<compare::FrmHorZm>(run); }},
      {"frmHorNkn", true, {"lngCisloLV"}, dumpFrmHorNkn},
      {"frmHorVbr", true, {}, dumpFrmHorVbr},
  };
  return windows;
}

}  // namespace velan::tools
