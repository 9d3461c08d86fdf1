// VELAN-KN: the program starts with its main window; the start-up checks
// the program folder, "cesty.dat" and the data folder over it.
#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "main/app_dialogs.h"
#include "main/frm_katastr.h"
#include "platform/qt/czech_locale.h"
#include "session/session.h"

int main(int argc, char** argv) {
  // The program speaks Czech whatever the machine's locale.
  velan::platform::useCzechSystemLocale();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VELAN-KN"));
  QApplication::setApplicationVersion(QStringLiteral("1.3.4"));
  // Czech numbers and dates; the standard dialogs (files, printing,
  // questions) and context menus speak Czech.
  velan::platform::loadCzechTranslations();

  velan::ui::Session session;
  velan::ui::AppDialogs dialogs;
  velan::ui::FrmKatastr window(session, dialogs);
  dialogs.setParent(&window);

  const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
  // The window is shown first, so that every start-up message stands over it.
  window.show();
  QCoreApplication::processEvents();
  if (window.start(programFolder, velan::ui::startupHooks(window)) == velan::ui::StartupOutcome::Fatal) return 1;
  return app.exec();
}
