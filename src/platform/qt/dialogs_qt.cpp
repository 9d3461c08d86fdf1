/*
 * Implements the dialog interface with Qt's modal dialogs. Each public method holds a
 * NormalPointer while it runs, builds its dialog over owner(), puts Czech texts on the standard
 * buttons and turns the Qt result into the interface's types. The file dialogs take their start
 * folder from file_folders and their filters from qtFileFilter. chosenFile records the chosen
 * file's folder only after an accepted, non-empty choice. The printer is made once and kept, so
 * what printerSetup sets stays for later printing.
 */
#include "platform/qt/dialogs_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include "platform/qt/file_folders.h"
#include "platform/qt/window_helpers.h"


namespace velan::platform {

// The explicit size means the view need not end in a null character.
QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string fromQString(const QString& s) { return s.toUtf8().toStdString(); }

namespace {
// "\r\n" in the program's texts is one line break on the screen.
QString screenText(std::string_view utf8) {
  QString s = toQString(utf8);
  // Only the pair is replaced; a lone "\n" or "\r" stays as it is, so "a\r\nb" becomes "a\nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// An empty title falls back to kProgramTitle.
QString titleOrProgram(std::string_view title) { return toQString(title.empty() ? kProgramTitle : title); }
}  // namespace

QString qtFileFilter(std::string_view filter) {
  QStringList parts;
  for (const auto& f : parseFileFilter(filter)) {
    QStringList patterns;
    // Each pattern is trimmed and kept once, followed by its upper-case form unless that form is
    // already there. For example "*.xls; *.txt" gives "*.xls *.XLS *.txt *.TXT", and "*" is kept
    // only once.
    for (const QString& p : toQString(f.patterns).split(u';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      if (!patterns.contains(t)) patterns << t;
      const QString upper = t.toUpper();
      if (!patterns.contains(upper)) patterns << upper;
    }
    // Each filter becomes "description (patterns)", and ";;" joins the filters.
    parts << toQString(f.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return parts.join(QStringLiteral(";;"));
}

NormalPointer::NormalPointer() {
  // The arrow is pushed only while some override cursor, such as the busy one, is active. The
  // destructor pops only what this object pushed, so the cursor stack stays balanced.
  if (QGuiApplication::overrideCursor()) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    pushed_ = true;
  }
}

NormalPointer::~NormalPointer() {
  // Popping the arrow brings back whatever cursor was beneath it.
  if (pushed_) QGuiApplication::restoreOverrideCursor();
}

namespace {
// Runs a file dialog; the chosen file's folder is remembered for its kind.
std::optional<std::string> chosenFile(QFileDialog& dlg, FileKind kind) {
  // Cancelling gives no file and records no folder; of several selected files, only the first is
  // used.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dlg.selectedFiles().front();
  if (path.isEmpty()) return std::nullopt;
  // The folder is stored before returning, so the next dialog of the same kind starts there.
  rememberFolder(kind, path);
  return fromQString(path);
}
}  // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

QWidget* QtDialogs::owner() const {
  // The stored parent is only the fallback, and it may be null: QPointer clears itself when its
  // widget is destroyed.
  if (QWidget* w = openingWindow()) return w;
  return parent_;
}
QtDialogs::~QtDialogs() = default;

QPrinter& QtDialogs::printer() {
  // The printer is created on the first call and kept for the object's lifetime.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

MessageAnswer QtDialogs::message(std::string_view text, std::string_view title, MessageButtons buttons) {
  // The pointer object lives to the end of the method, so the arrow stays until the box is closed.
  const NormalPointer pointer;
  QMessageBox box(owner());
  box.setWindowTitle(titleOrProgram(title));
  box.setText(screenText(text));
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      // Escape is mapped to the button that means declining; with Ok alone, that is Ok.
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
  }
  // button() gives null for a button the box lacks, so only the buttons present are renamed; Ok
  // keeps its own text.
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Storno"));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Ano"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("Ne"));
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    // Any other result is mapped by closedAnswer according to the button set.
    default:
      break;
  }
  return closedAnswer(buttons);
}

std::string QtDialogs::input(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  const NormalPointer pointer;
  QInputDialog dlg(owner());
  dlg.setWindowTitle(titleOrProgram(title));
  dlg.setLabelText(screenText(prompt));
  dlg.setTextValue(toQString(defaultText));
  dlg.setOkButtonText(QStringLiteral("OK"));
  dlg.setCancelButtonText(QStringLiteral("Storno"));
  // Cancelling gives an empty string, the same as accepting an empty text.
  if (dlg.exec() != QDialog::Accepted) return {};
  return fromQString(dlg.textValue());
}

int QtDialogs::question(std::string_view caption, std::string_view text) {
  const NormalPointer pointer;
  QMessageBox box(owner());
  box.setWindowTitle(toQString(caption));
  box.setText(screenText(text));
  // The array order fixes the return value, index plus one: Ano gives 1, Ne 2, Všechny KU 3 and
  // Žádné KU 4.
  QPushButton* buttons[4] = {
      box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole),
      box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole),
      box.addButton(QStringLiteral("Všechny KU"), QMessageBox::YesRole),
      box.addButton(QStringLiteral("Žádné KU"), QMessageBox::NoRole),
  };
  // Escape counts as Ne, so it returns 2.
  box.setEscapeButton(buttons[1]);
  box.exec();
  for (int i = 0; i < 4; ++i)
    if (box.clickedButton() == buttons[i]) return i + 1;
  // This is reached only when none of the four buttons was clicked.
  return kAnswerNo;
}

std::optional<std::string> QtDialogs::openFile(FileKind kind, std::string_view title, std::string_view filter) {
  const NormalPointer pointer;
  // ExistingFile accepts only a file that already exists.
  QFileDialog dlg(owner(), toQString(title), startFolder(kind), qtFileFilter(filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  return chosenFile(dlg, kind);
}

void prepareSaveDialog(QFileDialog& dlg, std::string_view filter) {
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // The option is cleared explicitly, so the dialog asks before overwriting an existing file.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
  const auto filters = parseFileFilter(filter);
  if (!filters.empty()) {
    // The first pattern of the first filter is taken, up to its first ';': "*.pdf;*.txt" gives
    // "*.pdf".
    const std::string first = filters.front().patterns.substr(0, filters.front().patterns.find(';'));
    // Only a plain "*.ext" gives a suffix: the pattern must start with "*." and have no wildcard
    // after that. So "*.pdf" gives "pdf", while "*.*" gives none.
    if (first.rfind("*.", 0) == 0 && first.find_first_of("*?", 2) == std::string::npos)
      dlg.setDefaultSuffix(toQString(std::string_view(first).substr(2)));
  }
}

std::optional<std::string> QtDialogs::saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                               std::string_view defaultName) {
  const NormalPointer pointer;
  // offeredPath puts the default name in the kind's folder, or gives the folder alone when there
  // is no name.
  QFileDialog dlg(owner(), toQString(title), offeredPath(kind, defaultName), qtFileFilter(filter));
  prepareSaveDialog(dlg, filter);
  return chosenFile(dlg, kind);
}

bool QtDialogs::printerSetup() {
  const NormalPointer pointer;
  QPrinter& p = printer();
  // The dialog edits the kept printer in place, so its choices stay for later printing.
  QPrintDialog dlg(&p, owner());
  // Printing to a file proposes its name where the printouts go (the
  // folder of the last printout, else the documents folder), not the
  // toolkit's home or working folder; the printer keeps a name once given.
  if (p.outputFileName().isEmpty())
    if (auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("filename")))
      name->setText(offeredPath(FileKind::Printout, "print.pdf"));
  if (dlg.exec() != QDialog::Accepted) return false;
  // A folder is recorded only for PDF output; for a real printer nothing is stored, and an empty
  // file name stores nothing either.
  if (p.outputFormat() == QPrinter::PdfFormat) rememberFolder(FileKind::Printout, p.outputFileName());
  return true;
}

}  // namespace velan::platform
