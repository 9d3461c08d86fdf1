/*
 * Checks the progress window's starting texts, its labels and bars after updates, its layout, and
 * that calls made from a worker thread show in the window only once the window thread handles its
 * events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include "main/progress_window.h"
#include "support/qt_application.h"

namespace velan::ui {
namespace {

QApplication& app() { return velan::testing::testApplication(); }

TEST(ProgressWindow, ShowsWhatTheOperationsCompute) {
  app();
  ProgressWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Program VELAN - Katastr nemovitostí"));
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Import dat"));
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Fáze 1"));
  w.show();
  w.setLabel1("Fáze 1 - čtení dat ze souboru 789160.vfk");
  w.setUpdate1(20000);
  w.set1Label2(1, "PAR");
  // The last value, 999 × 15 = 14985, is 74.925 % of the 20000 set above, and pBar2 keeps that
  // fraction. Label2 ends with 1000, the number of calls.
  for (int i = 0; i < 1000; ++i) w.update1(i * 15);
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Fáze 1 - čtení dat ze souboru 789160.vfk"));
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Datový blok  PAR   1000"));
  EXPECT_DOUBLE_EQ(ProgressWindow::percent(w.pBar1), 1.0);
  EXPECT_NEAR(ProgressWindow::percent(w.pBar2), 74.93, 0.01);  // fractions are kept
  // A value past the end, 150, reads as 100 %.
  w.setPbar1(150);
  EXPECT_DOUBLE_EQ(ProgressWindow::percent(w.pBar1), 100.0);
  // Laid out as designed: the lower bar below the upper one, inside the window.
  EXPECT_LT(w.pBar1->geometry().bottom(), w.pBar2->geometry().top());
  EXPECT_LE(w.pBar2->geometry().bottom(), w.height());
}

TEST(ProgressWindow, WorkerThreadUpdatesArriveInTheWindowThread) {
  app();
  ProgressWindow w;
  QThread* worker = QThread::create([&w] {
    w.setLabel1("Fáze 2 - třídění dat podle katastrálních území");
    w.setPbar2(42.5);
  });
  worker->start();
  worker->wait();
  delete worker;
  // The worker's changes wait in the event queue until this call, so the checks below would still
  // see the old texts without it.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Fáze 2 - třídění dat podle katastrálních území"));
  EXPECT_DOUBLE_EQ(ProgressWindow::percent(w.pBar2), 42.5);
}

}  // namespace
}  // namespace velan::ui
