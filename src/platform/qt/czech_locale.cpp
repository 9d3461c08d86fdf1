#include "platform/qt/czech_locale.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <clocale>

#include "platform/qt/window_helpers.h"

namespace velan::platform {

namespace {

// The texts of the file dialog that the toolkit's Czech translation lacks.
class MissingCzechTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    (void)disambiguation;
    (void)n;
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0) return {};
    static const struct {
      const char* source;
      const char* czech;
    } texts[] = {{"Folder", "Složka"}, {"Drive", "Jednotka"}, {"Shortcut", "Zástupce"}, {"Unknown", "Neznámý"}};
    for (const auto& t : texts)
      if (qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.czech);
    return {};
  }
};

// Fits every file dialog as it is shown: its side bar wide enough for its
// places ("Počí…" otherwise), and the columns of its detail view ("Velikost",
// "Typ", "Datum změny") as wide as their texts as the folder's files come
// in ("55,…KiB", "dok…PDF" otherwise), the dialog growing with them as far
// as its screen allows.
class FileDialogFit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
        fitSideBar(*dialog);
        watchColumns(*dialog);
      }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void fitSideBar(QFileDialog& dialog) {
    auto* bar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!bar || !splitter || !bar->model() || splitter->count() < 2) return;
    // The widest place with its icon and margins, and the frame.
    int widest = 0;
    for (int r = 0; r < bar->model()->rowCount(); ++r)
      widest = std::max(widest, bar->sizeHintForIndex(bar->model()->index(r, 0)).width());
    const int need = widest + 2 * bar->frameWidth() + 4;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2 || sizes[0] >= need) return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = need;
    sizes[1] = std::max(total - need, 0);
    splitter->setSizes(sizes);
  }

  // The files of a folder come in after the dialog is shown, and their sizes
  // and kinds after their names: the columns are fitted whenever the list
  // changes (once the changes of a moment are in).
  static void watchColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->model() || dialog.property(kWatched).toBool()) return;
    dialog.setProperty(kWatched, true);
    auto* pending = new QTimer(&dialog);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, &dialog, [d = &dialog, tree] { fitColumns(*d, *tree); });
    QAbstractItemModel* model = tree->model();
    const auto later = [pending] { pending->start(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, later);
    if (auto* files = qobject_cast<QFileSystemModel*>(model))
      QObject::connect(files, &QFileSystemModel::directoryLoaded, pending, later);
    pending->start();
  }

  static void fitColumns(QFileDialog& dialog, QTreeView& tree) {
    QHeaderView* header = tree.header();
    const QAbstractItemModel* model = tree.model();
    if (!model) return;
    // Every column but the name as wide as its widest shown text and its
    // caption; a column the user widened stays so.
    for (int c = 1; c < header->count(); ++c) {
      if (header->isSectionHidden(c)) continue;
      const int need = std::max(static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(c),
                                header->sectionSizeHint(c));
      if (header->sectionSize(c) < need) header->resizeSection(c, need);
    }
    // The dialog grows by what the columns lack of the list's width, at most
    // to its screen's width.
    const int lack = header->length() - tree.viewport()->width();
    const QScreen* screen = dialog.screen();
    if (lack <= 0 || !screen || !dialog.isVisible()) return;
    const int room = screen->availableGeometry().width() - (dialog.frameGeometry().width() - dialog.width());
    const int width = std::min(dialog.width() + lack, room);
    if (width <= dialog.width()) return;
    dialog.resize(width, dialog.height());
    centreOnOpener(&dialog);
  }

  static constexpr const char* kWatched = "velanColumnsWatched";
};

}  // namespace

void useCzechSystemLocale() {
  // The toolkit reads the machine's locale from the environment once, at its
  // first use, and keeps it for the run.
  const bool had = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray saved = qgetenv("LC_ALL");
  qputenv("LC_ALL", "cs_CZ.UTF-8");
  (void)QLocale::system();
  if (had) qputenv("LC_ALL", saved);
  else qunsetenv("LC_ALL");
}

bool loadCzechTranslations() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  const QLocale czech(QLocale::Czech, QLocale::Czechia);
  QLocale::setDefault(czech);
  // The application object has set the C library to the user's locale; its
  // numbers stay in the one form that files and parsers expect.
  std::setlocale(LC_NUMERIC, "C");
  // Each helper once, however often this runs.
  const auto once = [app](const char* name, auto make) {
    if (app->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly)) return;
    QObject* o = make();
    o->setObjectName(QLatin1String(name));
  };
  if (qobject_cast<QApplication*>(app))
    once("velanFileDialogFit", [app] {
      auto* f = new FileDialogFit(app);
      app->installEventFilter(f);
      return f;
    });
  // The missing texts first, so that the toolkit's translation, installed
  // after them, is asked first.
  once("velanMissingCzechTexts", [app] {
    auto* t = new MissingCzechTexts(app);
    QCoreApplication::installTranslator(t);
    return t;
  });
  auto* translator = new QTranslator(app);
  if (!translator->load(czech, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace velan::platform
