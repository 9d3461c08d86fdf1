#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <clocale>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "platform/dialogs_fake.h"
#include "platform/qt/czech_locale.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/file_folders.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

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
  EXPECT_EQ(d.openFile(FileKind::Vfk, "Otevřít", "vfk|*.vfk"), "/tmp/a.vfk");
  d.message("Není vybráno katastrální území.");

  ASSERT_EQ(d.shown().size(), 5u);
  EXPECT_EQ(d.shown()[0].kind, FakeDialogs::Kind::Input);
  EXPECT_EQ(d.shown()[0].title, "Výběr podle LV");
  EXPECT_EQ(d.shown()[0].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(d.shown()[3].filter, "vfk|*.vfk");
  EXPECT_EQ(d.shown()[3].fileKind, FileKind::Vfk);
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
  EXPECT_FALSE(d.openFile(FileKind::Vfk, "t", "").has_value());
  EXPECT_FALSE(d.saveFile(FileKind::Export, "t", "").has_value());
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
  EXPECT_EQ(d.saveFile(FileKind::Printout, "Uložit výpis jako PDF", "Soubory *.pdf|*.pdf"), std::nullopt);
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
  d.saveFile(FileKind::Export, "Export do sešitu", "Soubory *.xlsx|*.xlsx");
  whenShown(note);
  d.openFile(FileKind::ParcelList, "Seznam parcel", "xls|*.xls");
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

namespace {

// A scratch user: HOME and XDG_CONFIG_HOME in a temporary folder for the
// test's lifetime, the working directory elsewhere.
class ScratchUser {
 public:
  ScratchUser() : base_(QString::fromStdString(velan::testing::newTempFolder("velan-user-").string())) {
    QDir().mkpath(home());
    QDir().mkpath(config());
    QDir().mkpath(work());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) saved_.emplace_back(name, qgetenv(name));
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_CONFIG_HOME", config().toUtf8());
    oldCwd_ = QDir::currentPath();
    QDir::setCurrent(work());
  }
  ~ScratchUser() {
    QDir::setCurrent(oldCwd_);
    for (const auto& [name, value] : saved_) qputenv(name, value);
    QDir(base_).removeRecursively();
  }
  QString home() const { return base_ + QStringLiteral("/home"); }
  QString config() const { return base_ + QStringLiteral("/config"); }
  QString work() const { return base_ + QStringLiteral("/work"); }
  QString documents() const { return home() + QStringLiteral("/Documents"); }
  // Every file under the base, relative to it.
  QStringList files() const {
    QStringList out;
    QDirIterator it(base_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(base_).relativeFilePath(it.next());
    return out;
  }

 private:
  QString base_, oldCwd_;
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

}  // namespace

TEST(FileFolders, DocumentsElseHomeThenTheLastFolderOfEachKindKeptInTheUsersSettings) {
  velan::testing::testApplication();
  ScratchUser user;
  EXPECT_EQ(userSettingsFile(), user.config() + QStringLiteral("/VELAN-KN/velan-kn.ini"));
  // No documents folder: home; with one: there, never the working directory.
  EXPECT_EQ(startFolder(FileKind::Vfk), user.home());
  ASSERT_TRUE(QDir().mkpath(user.documents()));
  for (FileKind kind : {FileKind::Export, FileKind::Printout, FileKind::Vfk, FileKind::ParcelList})
    EXPECT_EQ(startFolder(kind), user.documents());
  EXPECT_EQ(offeredPath(FileKind::Printout, "VypisLV12.pdf"), user.documents() + QStringLiteral("/VypisLV12.pdf"));
  EXPECT_EQ(offeredPath(FileKind::Printout, "/jinde/Vypis.pdf"), QStringLiteral("/jinde/Vypis.pdf"));
  EXPECT_EQ(offeredPath(FileKind::Export, ""), user.documents());

  // Each kind remembers its own folder, in the user's settings file only.
  const QString vfk = user.home() + QStringLiteral("/výměnné soubory");
  const QString exports = user.home() + QStringLiteral("/exporty");
  QDir().mkpath(vfk);
  QDir().mkpath(exports);
  rememberFolder(FileKind::Vfk, vfk + QStringLiteral("/data.vfk"));
  rememberFolder(FileKind::Export, exports + QStringLiteral("/soupis.xlsx"));
  EXPECT_EQ(startFolder(FileKind::Vfk), vfk);
  EXPECT_EQ(startFolder(FileKind::Export), exports);
  EXPECT_EQ(startFolder(FileKind::ParcelList), user.documents());
  EXPECT_EQ(offeredPath(FileKind::Export, "a.xlsx"), exports + QStringLiteral("/a.xlsx"));
  EXPECT_EQ(user.files(), QStringList{QStringLiteral("config/VELAN-KN/velan-kn.ini")});
  // A later run reads them from there.
  const QSettings stored(user.config() + QStringLiteral("/VELAN-KN/velan-kn.ini"), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("slozky/vfk")).toString(), vfk);
  // A remembered folder that has gone: the documents folder again.
  QDir(exports).removeRecursively();
  EXPECT_EQ(startFolder(FileKind::Export), user.documents());
  // Without XDG_CONFIG_HOME the settings live in ~/.config.
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(userSettingsFile(), user.home() + QStringLiteral("/.config/VELAN-KN/velan-kn.ini"));
}

TEST(QtDialogs, FileDialogsStartInTheKindsFolderAndRememberTheFileChosen) {
  velan::testing::testApplication();
  ScratchUser user;
  ASSERT_TRUE(QDir().mkpath(user.documents()));
  const QString chosen = user.home() + QStringLiteral("/data/sample.vfk");
  QDir().mkpath(QFileInfo(chosen).absolutePath());
  QFile(chosen).open(QIODevice::WriteOnly);
  QtDialogs d;
  // The open dialog starts in the documents folder; the user picks a file
  // elsewhere.
  QString openedIn;
  whenShown([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    openedIn = dialog->directory().absolutePath();
    // The name typed into its box (a file selected in its list waits for
    // the folder to be read, which is the toolkit's own timing).
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(chosen);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(d.openFile(FileKind::Vfk, {}, "vfk|*.vfk"), std::optional<std::string>(chosen.toStdString()));
  EXPECT_EQ(openedIn, user.documents());
  // The next one of the kind starts there; another kind, and a save dialog
  // with its offered name, in the documents folder.
  QStringList seen;
  const auto note = [&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    seen << dialog->directory().absolutePath();
  };
  whenShown(note);
  d.openFile(FileKind::Vfk, {}, "vfk|*.vfk");
  whenShown(note);
  d.openFile(FileKind::ParcelList, {}, "xls;txt|*.xls;*.txt");
  whenShown(note);
  d.saveFile(FileKind::Printout, "Uložit výpis jako PDF", "Soubory *.pdf|*.pdf", "Vypis.pdf");
  EXPECT_EQ(seen, (QStringList{user.home() + QStringLiteral("/data"), user.documents(), user.documents()}));
}

// The printer set-up offers printing to a file where the printouts go (the
// documents folder at first), and the folder of the file chosen there is
// the printouts' folder from then on.
TEST(QtDialogs, PrinterSetUpOffersItsFileInThePrintoutsFolderAndRemembersIt) {
  velan::testing::testApplication();
  ScratchUser user;
  ASSERT_TRUE(QDir().mkpath(user.documents()));
  const QString elsewhere = user.home() + QStringLiteral("/tisky");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  QtDialogs d;
  QString offered;
  whenShown([&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(name, nullptr);
    offered = name->text();
    // Printing to a PDF file, named in another folder.
    auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    printers->setCurrentIndex(printers->count() - 1);
    name->setText(elsewhere + QStringLiteral("/vypis.pdf"));
    QMetaObject::invokeMethod(w, "accept");
  });
  EXPECT_TRUE(d.printerSetup());
  EXPECT_EQ(offered.toStdString(), (user.documents() + QStringLiteral("/print.pdf")).toStdString());
  EXPECT_EQ(d.printer().outputFileName().toStdString(), (elsewhere + QStringLiteral("/vypis.pdf")).toStdString());
  EXPECT_EQ(startFolder(FileKind::Printout).toStdString(), elsewhere.toStdString());
}

// The file dialog's list shows its sizes, kinds and dates whole ("55,…KiB",
// "dok…PDF" otherwise): its columns are as wide as their texts once the
// folder is read.
TEST(QtDialogs, FileDialogShowsItsColumnsWhole) {
  velan::testing::testApplication();
  ScratchUser user;
  ASSERT_TRUE(QDir().mkpath(user.documents() + QStringLiteral("/podklady")));
  const auto file = [&](const char* name, qint64 size) {
    QFile f(user.documents() + u'/' + QString::fromUtf8(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
  };
  file("výpis LV 12.pdf", 56'612);
  file("seznam parcel.txt", 1'234'567);
  file("soupis.xlsx", 0);
  QtDialogs d;
  std::vector<std::string> cut;
  whenShown([&](QWidget* w) {
    auto* tree = w->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    // The folder read, every file's kind known.
    const auto kindsKnown = [tree] {
      const QAbstractItemModel* m = tree->model();
      const QModelIndex root = tree->rootIndex();
      if (m->rowCount(root) < 4) return false;
      for (int r = 0; r < m->rowCount(root); ++r)
        if (m->index(r, 2, root).data().toString().isEmpty()) return false;
      return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(kindsKnown, 5000));
    QTest::qWait(50);
    const QHeaderView* header = tree->header();
    for (int c = 1; c < header->count(); ++c) {
      const int need = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(c);
      if (header->sectionSize(c) < need)
        cut.push_back(header->model()->headerData(c, Qt::Horizontal).toString().toStdString() + " " +
                      std::to_string(header->sectionSize(c)) + " < " + std::to_string(need));
    }
    EXPECT_LE(header->length(), tree->viewport()->width());
  });
  EXPECT_EQ(d.openFile(FileKind::ParcelList, {}, "Vše|*.*"), std::nullopt);
  EXPECT_EQ(cut, std::vector<std::string>{});
}
