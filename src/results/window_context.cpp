/*
 * Turns code/name pairs into the header texts of a territory and supplies helpers that result
 * windows share. It gives the report folder of a table-backed view and asks for an LV number. It
 * also decides whether "Nový výběr" may proceed and marks an empty answer.
 */
#include "results/window_context.h"

#include "platform/values.h"
#include "report/report_writer.h"

namespace velan::results {

std::string boxText(const std::string& code, const std::string& name) { return code + "    " + name; }

std::string reportText(const std::string& code, const std::string& name) { return code + " " + name; }

// datumVerze2 and datumPoslVerze are not set here and stay empty.
HeaderTexts headerTextsOf(const CodeName& okres, const CodeName& obec, const CodeName& katUz,
                          std::string datumVerze) {
  HeaderTexts h;
  h.okres = boxText(okres.code, okres.name);
  h.obec = boxText(obec.code, obec.name);
  h.obecNazev = obec.name;
  h.katUzKod = katUz.code;
  h.katUz = boxText(katUz.code, katUz.name);
  h.okresReport = reportText(okres.code, okres.name);
  h.obecReport = reportText(obec.code, obec.name);
  h.katUzReport = reportText(katUz.code, katUz.name);
  h.datumVerze = std::move(datumVerze);
  return h;
}

std::filesystem::path TableDataView::reportFolder() const {
  // An empty `report` path falls back to the report writer's scratch folder.
  return report.empty() ? report::reportScratchFolder() : report;
}

std::optional<std::int32_t> askLvNumber(platform::Dialogs& dialogs) {
  // A non-numeric answer, or one toLong yields no value for, shows the dialog again.
  while (true) {
    const std::string answer = dialogs.input(kZadejLV, kVyberLV);
    if (answer.empty()) return std::nullopt;
    if (platform::isNumeric(answer))
      if (const auto lv = platform::toLong(answer)) return *lv;
  }
}

bool newChoiceAllowed(const DataStamp& stamp, const WindowContext& ctx) {
  // Short-circuit: territoryCheck runs, and may show its message, only when the stamp is stale.
  return stamp.current() || store::territoryCheck(ctx.data.territory(), ctx.dialogs);
}

void EmptyAnswer::sayEmptyAnswer(platform::Dialogs& dialogs, const std::string& text, const std::string& title) {
  markEmptyAnswer();
  dialogs.message(text, title);
}

}  // namespace velan::results
