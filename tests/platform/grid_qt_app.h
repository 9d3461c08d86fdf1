#pragma once
// One QApplication for the tests that need widgets or fonts (headless with
// QT_QPA_PLATFORM=offscreen).
#include <QApplication>

namespace velan::testing {

inline QApplication* gridTestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  return new QApplication(argc, argv);
}

}  // namespace velan::testing
