/*
 * Carries out the "Databáze KN" commands of the main window. The two imports get an
 * ImportEnvironment built from the session, with callbacks that show or hide the progress window
 * and put the elapsed time into status panel 1. The maintenance commands get a smaller
 * environment: the session's places, the dialogs and a busy switch. wireImportCommands registers
 * each command under its menu name.
 */
#include "main/import_menu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>

#include "import/deletion_commands.h"
#include "import/import_commands.h"
#include "main/frm_rus_verze.h"
#include "main/frm_seznam_ku.h"
#include "main/frm_katastr.h"
#include "main/progress_window.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"

namespace velan::ui {

void FrmKatastr::setStatusPanel1(const std::string& text) { panel1_->setText(platform::toQString(text)); }

namespace {

// The wait pointer, on and off in pairs.
std::function<void(bool)> hourglass() { return platform::waitCursorSwitch(); }

// With add true the import adds territories through addTerritories; with add false it builds a new
// database through newDatabase.
void runImport(FrmKatastr& w, bool add) {
  Session& s = w.session();
  ProgressWindow progress(&w);
  import::ImportEnvironment env{s.vCestaProgramu, std::filesystem::path(s.strCestaKoren), w.dialogs(), progress,
                                {}, hourglass(), {}, {}, {}};
  env.showProgress = [&progress] {
    progress.show();
    // The event loop runs without user input, so the progress window paints while the import holds
    // the thread, yet no click or key is handled mid-import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  env.hideProgress = [&progress] {
    progress.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  env.showTime = [&w](long seconds) { w.setStatusPanel1(import::timeText(seconds)); };
  env.places = s.places;
  // No command may start while the import runs.
  w.menuBar()->setEnabled(false);
  const import::ImportResult r = add ? import::addTerritories(env) : import::newDatabase(env);
  // The progress window is hidden again in case the import ended with it showing.
  progress.hide();
  // After the unlock, a run that started ends the program through endProgram, with exit code 0
  // when Done and 1 otherwise; NotStarted, or an empty endProgram, leaves the program running.
  w.menuBar()->setEnabled(true);
  // Every import that ran ends the program: it starts again on the new data.
  if (r.outcome != import::ImportOutcome::NotStarted && w.endProgram)
    w.endProgram(r.outcome == import::ImportOutcome::Done ? 0 : 1);
}

import::MaintenanceEnvironment maintenance(FrmKatastr& w, const std::function<void(bool)>& busy) {
  return {w.session().places, w.dialogs(), busy};
}

}  // namespace

void wireImportCommands(FrmKatastr& w) {
  w.setCommand("mnuNknImport", [&w] { runImport(w, false); });
  w.setCommand("mnuAddKU", [&w] { runImport(w, true); });
  w.setCommand("mnuSezKURus", [&w] {
    // Each command gets its own wait-cursor switch from hourglass.
    const auto env = maintenance(w, hourglass());
    FrmSeznamKU dialog(env, &w);
    dialog.exec();
  });
  w.setCommand("mnuRusPodleSeznamu", [&w] { import::rusPodleSeznamu(maintenance(w, hourglass())); });
  w.setCommand("mnuRuseniAzNaPocet", [&w] { import::rusAzNaPocet(maintenance(w, hourglass())); });
  w.setCommand("mnuRusZadVerze", [&w] {
    const auto env = maintenance(w, hourglass());
    FrmRusVerze dialog(env, &w);
    // The dialog runs only when its versions loaded; otherwise the command ends without showing
    // it.
    if (dialog.loaded()) dialog.exec();
  });
}

}  // namespace velan::ui
