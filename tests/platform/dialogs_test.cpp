#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "platform/dialogs_fake.h"
#include "platform/qt/czech_locale.h"
#include "platform/qt/dialogs_qt.h"
#include "support/qt_application.h"

using namespace velan::platform;

TEST(FakeDialogs, AnswersFromTheQueueAndRecordsEverything) {
  FakeDialogs d;
  d.answerInput("123");
  d.answerMessage(MessageAnswer::Yes);
  d.answerQuestion(kAnswerYesAll);
  d.answerFile(std::string("/tmp/a.vfk"));

  EXPECT_EQ(d.input("Zadej  číslo listu vlastnictví", "Výběr podle LV"), "123");
  EXPECT_EQ(d.message("Chceš zrušit staré verze?", "Rušení starých verzí", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(d.question("Import", "Přepsat?"), kAnswerYesAll);
  EXPECT_EQ(d.openFile("Otevřít", "vfk|*.vfk"), "/tmp/a.vfk");
  d.message("Není vybráno katastrální území.");

  ASSERT_EQ(d.shown().size(), 5u);
  EXPECT_EQ(d.shown()[0].kind, FakeDialogs::Kind::Input);
  EXPECT_EQ(d.shown()[0].title, "Výběr podle LV");
  EXPECT_EQ(d.shown()[0].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(d.shown()[3].filter, "vfk|*.vfk");
  // A message without a title of its own shows the program's title.
  EXPECT_EQ(d.shown()[4].title, "Informační systém VELAN-KN");
  EXPECT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(d.pending(), 0u);
}

TEST(FakeDialogs, SafeDefaultsWhenNothingIsQueued) {
  FakeDialogs d;
  EXPECT_EQ(d.message("x"), MessageAnswer::Ok);
  EXPECT_EQ(d.message("x", "t", MessageButtons::OkCancel), MessageAnswer::Cancel);
  EXPECT_EQ(d.message("x", "t", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(d.input("p", "t"), "");
  EXPECT_EQ(d.question("c", "q"), kAnswerNo);
  EXPECT_FALSE(d.openFile("t", "").has_value());
  EXPECT_FALSE(d.saveFile("t", "").has_value());
  EXPECT_FALSE(d.printerSetup());
}

TEST(FakeDialogs, AnswerOfTheWrongKindFailsLoudly) {
  FakeDialogs d;
  d.answerInput("abc");
  EXPECT_THROW(d.message("x"), std::logic_error);
}

TEST(FileFilter, ParsesPairsAndMatchesAnyCase) {
  const auto f = parseFileFilter("vfk|*.vfk|xls;txt|*.xls;*.txt");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1].description, "xls;txt");
  EXPECT_EQ(f[1].patterns, "*.xls;*.txt");
  EXPECT_TRUE(matchesFilter("DATA.VFK", "*.vfk"));
  EXPECT_TRUE(matchesFilter("seznam.TxT", "*.xls;*.txt"));
  EXPECT_FALSE(matchesFilter("a.vfk.bak", "*.vfk"));
  EXPECT_TRUE(matchesFilter("Čáp.XLS", "*.xls"));
  EXPECT_TRUE(parseFileFilter("").empty());
}

TEST(FileFilter, QtFilterAddsUpperCasePatterns) {
  EXPECT_EQ(qtFileFilter("vfk|*.vfk"), QStringLiteral("vfk (*.vfk *.VFK)"));
  EXPECT_EQ(qtFileFilter("xls;txt|*.xls;*.txt|Soubory *.xlsx|*.xlsx"),
            QStringLiteral("xls;txt (*.xls *.XLS *.txt *.TXT);;Soubory *.xlsx (*.xlsx *.XLSX)"));
}

namespace {

// Runs `look` on the modal dialog as soon as it shows, then closes it
// unless `look` did.
void whenShown(const std::function<void(QWidget*)>& look) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, look] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    timer->stop();
    timer->deleteLater();
    look(w);
    if (!w->isVisible()) return;  // closed by `look`
    if (auto* box = qobject_cast<QMessageBox*>(w))
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    else if (auto* dialog = qobject_cast<QDialog*>(w))
      dialog->reject();
  });
  timer->start();
}

QStringList buttonTexts(QWidget* w) {
  QStringList out;
  for (auto* b : w->findChildren<QAbstractButton*>()) out << b->text();
  return out;
}

}  // namespace

TEST(QtDialogs, StandardDialogsSpeakCzech) {
  velan::testing::testApplication();
  ASSERT_TRUE(loadCzechTranslations());
  QtDialogs d;
  QStringList buttons;
  whenShown([&](QWidget* w) { buttons = buttonTexts(w); });
  EXPECT_EQ(d.saveFile("Uložit výpis jako PDF", "Soubory *.pdf|*.pdf"), std::nullopt);
  EXPECT_TRUE(buttons.contains(QStringLiteral("Zrušit"))) << buttons.join(u'|').toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("&Uložit"))) << buttons.join(u'|').toStdString();
  // The toolkit's own texts in any standard box.
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard);
  EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("Uložit"));
}

// The test application is set up as the program's (whatever the locale of
// the machine that runs the tests): Czech numbers and dates, also where the
// toolkit reads the machine's locale, and C numbers in the C library.
TEST(QtDialogs, CzechWhateverTheMachinesLocale) {
  velan::testing::testApplication();
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
  EXPECT_EQ(QLocale().territory(), QLocale::Czechia);
  EXPECT_EQ(QLocale::system().language(), QLocale::Czech);
  EXPECT_EQ(QLocale::system().standaloneMonthName(3), QStringLiteral("březen"));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1.5");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // What the toolkit's Czech translation lacks.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Složka"));
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Název"));
}

// The side bar of a file dialog shows each of its places whole.
TEST(QtDialogs, FileDialogSideBarShowsItsPlacesWhole) {
  velan::testing::testApplication();
  QFileDialog dialog(nullptr, QStringLiteral("Otevřít"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setSidebarUrls({QUrl::fromLocalFile(QDir::rootPath()), QUrl::fromLocalFile(QDir::homePath()),
                         QUrl(QStringLiteral("file:"))});
  dialog.resize(560, 400);  // as small as it opens on a screen of its own
  int checked = 0;
  whenShown([&](QWidget* w) {
    auto* bar = w->findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(bar, nullptr);
    for (int r = 0; r < bar->model()->rowCount(); ++r) {
      const QModelIndex i = bar->model()->index(r, 0);
      EXPECT_LE(bar->sizeHintForIndex(i).width(), bar->viewport()->width()) << i.data().toString().toStdString();
      ++checked;
    }
  });
  dialog.exec();
  EXPECT_GE(checked, 3);
}

TEST(QtDialogs, TheNormalPointerStandsOverEveryDialog) {
  velan::testing::testApplication();
  QtDialogs d;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);  // the program is busy
  std::vector<Qt::CursorShape> during;
  const auto note = [&](QWidget*) {
    during.push_back(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::BlankCursor);
  };
  whenShown(note);
  d.message("Zpráva");
  whenShown(note);
  d.input("Číslo LV", "Výběr");
  whenShown(note);
  d.saveFile("Export do sešitu", "Soubory *.xlsx|*.xlsx");
  whenShown(note);
  d.openFile("Seznam parcel", "xls|*.xls");
  EXPECT_EQ(during, std::vector<Qt::CursorShape>(4, Qt::ArrowCursor));
  // Busy again afterwards.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Not busy: the dialogs put up no pointer of their own.
  whenShown(note);
  d.message("Zpráva");
  EXPECT_EQ(during.back(), Qt::BlankCursor);
}

TEST(QtDialogs, TheSaveDialogAddsTheExtensionAndAsksBeforeNamingAnExistingFile) {
  velan::testing::testApplication();
  // The set-up of the dialog is checked rather than driven through the
  // toolkit's own accept, whose timing under a loaded machine is not ours.
  struct Case {
    const char* filter;
    const char* suffix;
  };
  for (const Case& c : {Case{"Soubory *.pdf|*.pdf", "pdf"}, Case{"Soubory *.xlsx|*.xlsx", "xlsx"},
                        Case{"xls;txt|*.xls;*.txt", "xls"}, Case{"Vše|*.*", ""}, Case{"", ""}}) {
    QFileDialog dialog;
    prepareSaveDialog(dialog, c.filter);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave) << c.filter;
    EXPECT_EQ(dialog.defaultSuffix(), QString::fromUtf8(c.suffix)) << c.filter;
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << c.filter;
  }
}
