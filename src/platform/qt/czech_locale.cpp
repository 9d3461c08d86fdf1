#include "platform/qt/czech_locale.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QTranslator>
#include <clocale>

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

// Widens the side bar of every file dialog as it is shown, so that no place
// of it is cut ("Počí…").
class FileDialogSideBar : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) fit(*dialog);
    return QObject::eventFilter(watched, event);
  }

 private:
  static void fit(QFileDialog& dialog) {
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
    once("velanFileDialogSideBar", [app] {
      auto* f = new FileDialogSideBar(app);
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
