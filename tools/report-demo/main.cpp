// report_demo [--pdf FILE] [--auto FOLDER]
//
// Writes a parcel list of three pages through the report writer and shows it
// in the report preview. "Tisk" prints into FILE (a PDF; default
// "report-demo.pdf" in the working folder). With --auto the demo drives the
// window itself: every page move and message, then the print options with
// the pages "1,3"; it saves screenshots and the preview's text of pages 1 and
// 3 into FOLDER and ends.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

#include "platform/qt/czech_locale.h"
#include "platform/qt/dialogs_qt.h"
#include "report/qt/frm_nahled_report.h"
#include "report/qt/frm_vlast_tisk.h"
#include "report/qt/report_host_qt.h"
#include "report/report_writer.h"

using namespace velan;

namespace {

void writeReport(report::ReportWriter& w) {
  w.setPlatformCode("2");
  w.InitReport(1);
  w.BeginPageHeader();
  w.AddTitle("Soupis parcel v katastrálním území");
  w.AddTitle("Katastrální území: Kocourkov (789160)");
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetWidthString("2500|6000");
  w.AddRecord("Obec:|Kocourkov");
  w.AddRecord("Okres:|Horní Dolní");
  w.AddParagraph();
  w.EndPageHeader();
  w.AddParagraph(
      "Sestava uvádí parcely katastru nemovitostí vedené v katastrálním území, jejich druh pozemku, "
      "výměru a číslo listu vlastnictví. Znaky {závorky} a \\ se tisknou tak, jak byly zapsány.");
  w.AddParagraph();
  w.ResetTableFormat();
  w.SetColCount(4);
  w.SetRowCount(131);
  w.SetBoldRows(0);
  report::TextArray rows{{"Parcela", "Druh pozemku", "Výměra [m2]", "LV"}};
  const char* kinds[] = {"orná půda", "zahrada", "trvalý travní porost", "ostatní plocha", "zastavěná plocha a nádvoří"};
  for (int i = 1; i <= 130; ++i)
    rows.push_back({(i % 7 == 0 ? "st. " : "") + std::to_string(100 + i) + (i % 3 ? "/" + std::to_string(i % 5 + 1) : ""),
                    kinds[i % 5], std::to_string(137 * i % 9000 + 50), std::to_string(i % 40 + 1)});
  w.FitWidthsToArray(rows);
  w.SetStretchColumn(2);
  w.AddArrayRows(rows);
  w.AddParagraph();
  w.SetAlignment("right");
  w.AddParagraph("Konec sestavy");
  w.CloseLineFile();
}

// Steps run one after another from the event loop; a step that opens a modal
// window lets the next step run inside it.
struct Script {
  std::deque<std::function<void()>> steps;
  QString folder;
  int shot = 0;
  QStringList log;

  void next() {
    if (steps.empty()) return;
    auto step = std::move(steps.front());
    steps.pop_front();
    QTimer::singleShot(400, qApp, [this] { next(); });
    step();
  }
  void screenshot(const QString& name) {
    QApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString file = QStringLiteral("%1/%2-%3.png").arg(folder).arg(++shot, 2, 10, QChar('0')).arg(name);
    screen->grabWindow(0).save(file);
    log << QStringLiteral("screenshot ") + file;
  }
  report::FrmNahled* preview() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<report::FrmNahled*>(w); p && p->isVisible()) return p;
    return nullptr;
  }
  // Answers the message box on the screen, noting its text.
  void answerMessage() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      log << "no message box";
      return;
    }
    screenshot("zprava");
    log << QStringLiteral("message: ") + box->text();
    if (auto* yes = box->button(QMessageBox::Yes))
      yes->click();  // replacing the PDF of an earlier run
    else
      box->button(QMessageBox::Ok)->click();
  }
  void click(const char* name) {
    log << QStringLiteral("click ") + QString::fromLatin1(name);
    preview()->button(name)->click();
  }
  void page() {
    auto* p = preview();
    log << QStringLiteral("page %1 of %2").arg(p->pageNumberText(), p->pageCountText());
  }
  // The preview's text of the page shown, line by line from top to bottom.
  void dumpText(int pageNo) {
    auto texts = preview()->shownPage().texts();
    std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->y < b->y || (a->y == b->y && a->x < b->x); });
    QFile f(QStringLiteral("%1/preview-page%2.txt").arg(folder).arg(pageNo));
    f.open(QIODevice::WriteOnly);
    QTextStream out(&f);
    for (auto* t : texts) out << QString::fromStdString(t->text) << '\n';
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::useCzechSystemLocale();
  QApplication app(argc, argv);
  platform::loadCzechTranslations();
  QString pdf = QDir::current().filePath("report-demo.pdf");
  QString autoFolder;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--pdf") pdf = args[i + 1];
    if (args[i] == "--auto") autoFolder = args[i + 1];
  }
  platform::QtDialogs dialogs;
  dialogs.printer().setOutputFormat(QPrinter::PdfFormat);
  dialogs.printer().setOutputFileName(pdf);
  report::QtReportHost host(dialogs, dialogs.printer());
  // The report's work files in a folder of this run's own.
  const QTemporaryDir scratch(QDir::temp().filePath("report-demo-XXXXXX"));
  report::ReportWriter writer(host, scratch.path().toStdString());
  writeReport(writer);

  Script script;
  if (!autoFolder.isEmpty()) {
    QDir().mkpath(autoFolder);
    script.folder = autoFolder;
    auto& s = script.steps;
    s.push_back([&] { script.page(); script.screenshot("strana1"); script.dumpText(1); });
    s.push_back([&] { script.click("bttnPrevPage"); });
    s.push_back([&] { script.answerMessage(); });
    s.push_back([&] { script.page(); script.click("bttnNextPage"); script.page(); script.screenshot("strana2"); });
    s.push_back([&] { script.click("bttnNextPage"); script.page(); script.screenshot("strana3"); script.dumpText(3); });
    s.push_back([&] { script.click("bttnNextPage"); });
    s.push_back([&] { script.answerMessage(); });
    s.push_back([&] { script.page(); script.click("bttnFirstPage"); script.page(); });
    s.push_back([&] { script.click("bttnLastPage"); script.page(); });
    s.push_back([&] { script.click("bttnTisk"); });
    s.push_back([&] {
      auto* d = qobject_cast<report::FrmVlastTisk*>(QApplication::activeModalWidget());
      if (!d) { script.log << "no print dialog"; return; }
      d->option(3)->click();
      d->pageListBox()->setText("1,3");
      script.screenshot("tisk-nastaveni");
      script.log << "print pages 1,3";
      d->tiskButton()->click();
    });
    s.push_back([&] { script.answerMessage(); });
    s.push_back([&] { script.answerMessage(); });
    s.push_back([&] { script.page(); script.click("bttnKonec"); });
    QTimer::singleShot(800, &app, [&] { script.next(); });
  }
  writer.EndReport();
  for (const QString& line : script.log) std::printf("%s\n", line.toUtf8().constData());
  std::printf("page file removed: %s\n", writer.pageFileOpen() ? "no" : "yes");
  return 0;
}
