// window-dump: fills a result window exactly as the program does, offscreen,
// and prints what it shows, so that a window can be checked from a script
// on any store.
//
//   window-dump --program-dir DIR [--territory CODE] [--versions DATE1 DATE2]
//               WINDOW [name=value ...]
//
// DIR is a program folder: its "cesty.dat" names the data root and the
// start-up runs over it as in the program. The territory's newest version
// is loaded, or the two versions given as the program shows dates
// ("05.11.21"; the same date may be given twice). The inputs are the
// window's public variables. Output (UTF-8, LF):
//   C\t<caption>
//   B\t<control>\t<text>            each box, label and list item filled
//   G<k>                            each grid shown, then its rows:
//   <row>\t<cell>\t<cell>...        from row 0 (captions), every column;
//                                   a link cell begins with "@"
//   M\t<title>\t<text>              each message shown
// Before each G<k> a line A<k>\t<L|R|C>... gives the grid's column
// alignment (left, right, centred). With pdf=PATH the window's "Tisk" then
// writes its printout into the PDF file PATH, as the program prints into a
// PDF file (the same report and page fitting); an existing file is
// replaced. The message that names the file is not written.
// In texts "\" is "\\", a tab "\t", a line break "\n", a leading "@" "\@".
// Exit status: 0 filled without a message; 2 a message was shown, whatever
// the window (it did not open, or opened with nothing found); 1 usage
// error, unknown window or bad input (message on standard error).
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "main/navigator.h"
#include "main/territory_choice_qt.h"
#include "platform/qt/czech_locale.h"
#include "platform/dialogs_fake.h"
#include "platform/values.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/territory_choice.h"
#include "store/catalogue.h"
#include "store/loader.h"
#include "store/store_layout.h"
#include "store/territory.h"
#include "window_dump.h"

namespace {

namespace fs = std::filesystem;
using velan::tools::UsageError;

constexpr const char* kUsage =
    "window-dump --program-dir DIR [--territory CODE] [--versions DATUM1 DATUM2] OKNO [jmeno=hodnota ...]";

struct Args {
  fs::path programDir;
  std::string territory;
  std::string version1, version2;
  std::string window;
  std::map<std::string, std::string> inputs;
};

Args parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) {
      if (i + 1 >= argc) throw UsageError(std::string("chybí hodnota ") + what);
      return std::string(argv[++i]);
    };
    if (arg == "--program-dir") a.programDir = value("--program-dir");
    else if (arg == "--territory") a.territory = value("--territory");
    else if (arg == "--versions") {
      a.version1 = value("--versions");
      a.version2 = value("--versions");
    } else if (arg.rfind("--", 0) == 0) throw UsageError("neznámá volba " + arg);
    else if (a.window.empty()) a.window = arg;
    else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("vstup není ve tvaru jmeno=hodnota: " + arg);
      a.inputs[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
  }
  if (a.programDir.empty() || a.window.empty()) throw UsageError(kUsage);
  return a;
}

// A version date as the program shows it ("05.11.21") as a version id.
std::string versionOf(const std::string& shown) {
  const std::string id = velan::store::versionIdFromText(shown);
  if (id.size() != 6) throw UsageError("chybné datum verze: " + shown);
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velan;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Czech numbers and dates, as in the program.
  platform::useCzechSystemLocale();
  QApplication app(argc, argv);
  platform::loadCzechTranslations();
  tools::Dump out(std::cout);
  std::unique_ptr<tools::DumpDialogs> dialogsHeld;
  try {
    const Args a = parse(argc, argv);
    const std::string pdf = a.inputs.count(tools::kPdfInput) ? a.inputs.at(tools::kPdfInput) : std::string();
    if (a.inputs.count(tools::kPdfInput) && pdf.empty()) throw UsageError("pdf= potřebuje jméno souboru");
    dialogsHeld = std::make_unique<tools::DumpDialogs>(pdf);
    tools::DumpDialogs& dialogs = *dialogsHeld;
    const tools::WindowEntry* entry = nullptr;
    for (const auto& w : tools::registeredWindows())
      if (a.window == w.name) entry = &w;
    if (!entry) throw UsageError("neznámé okno " + a.window);
    for (const auto& [name, value] : a.inputs) {
      bool known = name == tools::kPdfInput;
      for (const char* n : entry->inputs) known = known || name == n;
      if (!known) throw UsageError("okno " + a.window + " nemá vstup " + name);
    }

    ui::Session s;
    // The start-up as the program runs it (the territory list, the store's
    // newest version).
    ui::StartupHooks hooks;
    ui::addTerritoryHooks(hooks);
    const ui::StartupOutcome outcome = ui::runStartup(s, fs::absolute(a.programDir), dialogs, hooks);
    // A fatal start-up, or a database the start-up found damaged, ends here
    // with the start-up's message.
    if (outcome == ui::StartupOutcome::Fatal ||
        (outcome == ui::StartupOutcome::NoDatabase && !dialogs.shown().empty())) {
      out.messages(dialogs);
      return 2;
    }
    // A window over all territories takes a territory when one is given (its
    // links then follow it).
    if (entry->needsTerritory || !a.territory.empty()) {
      if (a.territory.empty()) throw UsageError("okno " + a.window + " potřebuje --territory");
      const auto code = platform::toDouble(a.territory);
      if (!code || *code < 1) throw UsageError("chybný kód území: " + a.territory);
      // The program starts in the newest-version mode: no version dialog.
      ui::NoVersionDialogs noDialogs;
      if (!ui::makeTerritoryCurrent(s, static_cast<std::int64_t>(*code), dialogs, noDialogs)) {
        out.messages(dialogs);
        return 2;
      }
      // The two versions of a comparison, as the two-version choice loads them.
      if (!a.version1.empty()) {
        versionOf(a.version1);
        versionOf(a.version2);
        if (!ui::loadTwoVersions(s, a.version1, a.version2, dialogs)) {
          out.messages(dialogs);
          return 2;
        }
      }
    }
    ui::ProgramNavigator program(s, dialogs);
    results::InertNavigator navigator;  // opens nothing; paints what the program paints
    navigator.targets = ui::kOpenedTargets;
    // "Tisk" and "Náhled" work only for a printout into pdf=.
    results::WindowContext ctx{program.data(), dialogs, navigator, !pdf.empty()};
    tools::DumpRun run{ctx, dialogs, a.inputs, out, &s, pdf, {}, [&dialogs](const std::string& file) {
                         dialogs.printInto(file);
                       }};
    const int status = entry->dump(run);
    // A message box says that the window does not show what was asked.
    const auto& shown = dialogs.shown();
    bool message = false;
    for (std::size_t i = 0; i < shown.size(); ++i)
      message = message || (shown[i].kind == platform::FakeDialogs::Kind::Message && !run.quietMessages.count(i));
    return status == 0 && message ? 2 : status;
  } catch (const UsageError& e) {
    std::cerr << e.what() << "\n" << kUsage << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
