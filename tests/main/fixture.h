#pragma once
// The main-window tests: the program folder fixture and the application
// object with the program's version.
#include "support/program_fixture.h"
#include "support/qt_application.h"

namespace velan::testing {

inline void ensureApp() {
  testApplication();
  QApplication::setApplicationVersion(QStringLiteral("1.3.4"));
}

}  // namespace velan::testing
