#pragma once
// The dialog interface over Qt: QMessageBox, QInputDialog, QFileDialog and
// QPrintDialog, each shown modally over the parent window, with the normal
// pointer over it also while the program shows the busy one. The save
// dialog asks before it names an existing file.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/dialogs.h"

class QFileDialog;
class QPrinter;
class QString;

namespace velan::platform {

// UTF-8 <-> QString.
QString toQString(std::string_view utf8);
std::string fromQString(const QString& s);
// A filter text of the dialog interface ("xls;txt|*.xls;*.txt") as a Qt file
// dialog filter ("xls;txt (*.xls *.txt *.XLS *.TXT)"), upper-case forms of
// the patterns added; filters joined by ";;".
QString qtFileFilter(std::string_view filter);

// Sets up a save dialog for a filter of the dialog interface: a name typed
// without an extension gets the first filter's one ("*.pdf" gives ".pdf")
// before the dialog checks whether the file exists, and an existing file is
// named only after the dialog asked.
void prepareSaveDialog(QFileDialog& dialog, std::string_view filter);

// While a dialog is shown the normal pointer stands over it, also when the
// program has put up the busy pointer; the busy pointer comes back after.
class NormalPointer {
 public:
  NormalPointer();
  ~NormalPointer();
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;

 private:
  bool pushed_ = false;
};

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr);
  ~QtDialogs() override;

  // The window the dialogs are shown over when no other window of the
  // program is active.
  void setParent(QWidget* parent) { parent_ = parent; }
  QWidget* parent() const { return parent_; }
  // The window a dialog is shown over: the window that raises it (the
  // modal dialog on the screen, else the active window), else the parent.
  QWidget* owner() const;

  // The printer that the printer set-up configures and the program prints
  // on; created on first use.
  QPrinter& printer();

  MessageAnswer message(std::string_view text, std::string_view title = {},
                        MessageButtons buttons = MessageButtons::Ok) override;
  std::string input(std::string_view prompt, std::string_view title, std::string_view defaultText = {}) override;
  // A plain four-button box; the main program shows its own question window
  // instead (it overrides this).
  int question(std::string_view caption, std::string_view text) override;
  // The file dialogs start in the kind's folder (platform/qt/file_folders.h)
  // and remember the folder of the file chosen.
  std::optional<std::string> openFile(FileKind kind, std::string_view title, std::string_view filter) override;
  std::optional<std::string> saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                      std::string_view defaultName = {}) override;
  bool printerSetup() override;

 private:
  QPointer<QWidget> parent_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace velan::platform
