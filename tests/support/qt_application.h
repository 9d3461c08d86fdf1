#pragma once
// The one application object of a test program that shows widgets or
// measures fonts: made on first use, headless (offscreen) unless the
// environment names another platform, speaking Czech as the program does
// whatever the machine's locale, and never destroyed (tearing Qt down in
// static destructors crashes after a test's windows have gone).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/czech_locale.h"

namespace velan::testing {

inline QApplication& testApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "velan-tests";
  static char* argv[] = {name, nullptr};
  platform::useCzechSystemLocale();
  auto* app = new QApplication(argc, argv);
  platform::loadCzechTranslations();
  return *app;
}

// Runs an action that shows a modal window (a preview) and closes that
// window as soon as it is up; true when one was shown.
inline bool modalShownBy(const std::function<void()>& action) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      shown = true;
      m->close();
    }
  });
  action();
  return shown;
}

}  // namespace velan::testing
